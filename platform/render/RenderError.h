#pragma once
// What went wrong writing a picture out (a screenshot file that cannot be
// written), with the file named in the message.

#include <stdexcept>
#include <string>

namespace render {

class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace render
