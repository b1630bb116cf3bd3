// Words heard: a clip over the sentence strip with a frame per page, which
// puts a mark under each word of that page's sentence, where the strip
// draws it. A mark rests empty; it shows a solid green bar when the
// recogniser heard the word and a thin broken coral line when it did not,
// so the two differ in shape as well as colour.

#include <cmath>
#include <map>

#include "content/Layouts.h"
#include "content/Names.h"
#include "tools/coursec/ArtKit.h"
#include "tools/coursec/builders/ConversationParts.h"
#include "tools/coursec/builders/ConversationStrip.h"
#include "tools/coursec/builders/ConversationText.h"

namespace coursec::conversation {

namespace {

namespace N = content::names;
namespace W = content::layout::wordsHeard;

constexpr clips::Rgba heardInk{96, 214, 128, 255};
constexpr clips::Rgba notHeardInk{255, 128, 108, 255};
constexpr double barHeight = 5, lineHeight = 2, dash = 7, dashGap = 4;

// One mark symbol per word width (whole pixels), shared by every word of
// that width.
std::string markSymbol(LibraryBuilder& library, std::map<int, std::string>& made, double width) {
    const int w = std::max(4, int(std::lround(width)));
    if (auto it = made.find(w); it != made.end()) return it->second;
    const std::string name = std::string(N::wordsHeard) + ".mark" + std::to_string(w);
    auto& mark = library.symbol(name, W::frames).startsStopped();
    mark.shape(W::heard, W::heard, art::roundRect(0, 0, w, barHeight, barHeight / 2, art::solid(heardInk)));
    for (double x = 0; x < w; x += dash + dashGap)
        mark.shape(
            W::notHeard, W::notHeard,
            art::rect(x, (barHeight - lineHeight) / 2, std::min(dash, w - x), lineHeight, art::solid(notHeardInk)));
    made.emplace(w, name);
    return name;
}

}  // namespace

void buildWordsHeard(LibraryBuilder& library, const CourseData& course) {
    namespace L = content::layout;
    using namespace strip;
    auto& heard = library.symbol(std::string(N::wordsHeard), L::strip::pages).startsStopped();
    library.symbol(std::string(N::wordsHeardBeat), W::beatFrames);
    heard.child(std::string(N::wordsHeardBeat.substr(N::wordsHeard.size() + 1)), std::string(N::wordsHeardBeat), 1,
                L::strip::pages);
    std::map<int, std::string> marks;
    for (int n = 1; n <= L::strip::pages; ++n) {
        const SentenceText sentence = laySentence(course.page(n).text, n);
        const double lineStep = textHeight(2, sentence.pixelSize) - textHeight(1, sentence.pixelSize);
        const double space = textWidth(" ", Weight::Regular, sentence.pixelSize);
        int word = 0;
        std::size_t at = 0;
        for (int row = 0; at <= sentence.text.size(); ++row) {
            const std::size_t end = std::min(sentence.text.find('\n', at), sentence.text.size());
            const std::string line = sentence.text.substr(at, end - at);
            double x = textLeft + (sentenceWidth - textWidth(line, Weight::Regular, sentence.pixelSize)) / 2;
            const double y = sentence.top + row * lineStep + textHeight(1, sentence.pixelSize) - 1;
            std::size_t from = 0;
            while (from < line.size()) {
                const std::size_t stop = std::min(line.find(' ', from), line.size());
                const double w = textWidth(line.substr(from, stop - from), Weight::Regular, sentence.pixelSize);
                heard.childAt(std::string(N::wordMarkName(++word)), markSymbol(library, marks, w), n, n, x, y);
                x += w + space;
                from = stop + 1;
            }
            at = end + 1;
        }
    }
}

}  // namespace coursec::conversation
