/*
 * Estimates text sizes from width tables and breaks lines by those estimates, without asking the
 * renderer. textWidth sums table entries, breakLines measures each candidate line with it, and
 * joinLines and fontName turn the outcome into strings for the renderer. The tables, the line
 * height and the font name must describe the same typeface, or the breaks no longer match what is
 * drawn.
 */
#include "tools/coursec/builders/ConversationText.h"

#include <array>
#include <cmath>
#include <sstream>

namespace coursec::conversation {

namespace {

// Advance widths of ASCII 32…126 in thousandths of an em, as Pango reports
// them for DejaVu Sans Book and Bold with unhinted metrics.
constexpr std::array<short, 95> regularWidths = {
    318,  401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361, 318, 337,  //
    636,  636, 636, 636, 636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 531,  //
    1000, 684, 686, 698, 770, 632, 575, 775, 752, 295, 295, 656, 557, 863, 748, 787,  //
    603,  787, 695, 635, 611, 732, 684, 989, 685, 611, 685, 390, 337, 390, 838, 500,  //
    500,  613, 635, 550, 635, 615, 352, 635, 634, 278, 278, 579, 278, 974, 634, 612,  //
    635,  635, 411, 521, 392, 634, 592, 818, 592, 592, 525, 636, 337, 636, 838};
constexpr std::array<short, 95> boldWidths = {
    348,  456, 521, 838, 696, 1002, 872, 306,  457, 457, 523, 838, 380, 415,  380, 365,  //
    696,  696, 696, 696, 696, 696,  696, 696,  696, 696, 400, 400, 838, 838,  838, 580,  //
    1000, 774, 762, 734, 830, 683,  683, 821,  837, 372, 372, 775, 637, 995,  837, 850,  //
    733,  850, 770, 720, 682, 812,  774, 1103, 771, 724, 725, 457, 365, 457,  838, 500,  //
    500,  675, 716, 593, 716, 678,  435, 716,  712, 343, 343, 665, 343, 1042, 712, 687,  //
    716,  716, 493, 595, 478, 712,  652, 924,  645, 652, 582, 712, 365, 712,  838};

// Ascent plus descent of DejaVu Sans, in ems.
constexpr double lineHeightEm = 1.1640625;

double charWidth(unsigned char c, Weight weight) {
    // Must come before the lookup, since the tables cover only 32 to 126. Control bytes count a
    // full em too.
    if (c < 32 || c > 126) return 1000;
    return (weight == Weight::Bold ? boldWidths : regularWidths)[c - 32];
}

std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    // Extraction with >> splits at any whitespace, so line breaks already in the text vanish along
    // with runs of spaces.
    std::istringstream in{std::string(text)};
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

}  // namespace

double textWidth(std::string_view text, Weight weight, double pixelSize) {
    double units = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A multi-byte character counts once, by its lead byte.
        if ((c & 0xC0) == 0x80) continue;
        // In UTF-8 "é" is the bytes C3 A9: C3 adds 1000 units here and A9 has been skipped.
        units += charWidth(c, weight);
    }
    // "Hi" in Regular at size 32 is 752 + 278 = 1030 units, so 32.96 pixels.
    return units / 1000.0 * pixelSize;
}

double textHeight(int lines, double pixelSize) { return lines * lineHeightEm * pixelSize; }

std::vector<std::string> breakLines(std::string_view text, Weight weight, double pixelSize, double width) {
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& word : words(text)) {
        const std::string longer = line.empty() ? word : line + ' ' + word;
        // An empty line takes a word whatever its width; without that test an overlong first word
        // would push an empty line ahead of it.
        if (line.empty() || textWidth(longer, weight, pixelSize) <= width) {
            line = longer;
        } else {
            lines.push_back(line);
            line = word;
        }
    }
    // Text without words leaves nothing to push and gives an empty list.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) {
        // Testing the output instead of an index works because breakLines returns no empty lines.
        if (!out.empty()) out += '\n';
        out += l;
    }
    return out;
}

std::string fontName(Weight weight, double pixelSize, bool italic) {
    std::ostringstream name;
    // Streaming prints 32.0 as "32", where std::to_string would give "32.000000".
    name << "DejaVu Sans" << (weight == Weight::Bold ? " Bold" : "") << (italic ? " Italic" : "") << ' ' << pixelSize;
    return name.str();
}

}  // namespace coursec::conversation
