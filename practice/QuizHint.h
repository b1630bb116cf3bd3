#pragma once
// The line under an item's field after a wrong check. When the typed text
// differs from the key only in its form (capital letters, spaces, a closing
// full stop or question mark, a typographic apostrophe, the space before a
// closing "!"), it names that difference; otherwise it sends the learner to
// the example in the grammar lesson that teaches the item.

#include <string>
#include <string_view>

namespace practice {

std::string hintFor(std::string_view typed, std::string_view key, std::string_view lesson);

}  // namespace practice
