/*
 * Reads scripts line by line and converts words to and from their written forms.
 * ScriptReader::next pulls a raw line through readLine, drops blanks and comments, splits the rest
 * into words and passes them to checkScriptLine before handing them out. Errors are thrown as
 * ScriptError with the line's number, which is why that number travels through the splitting
 * helpers. quoteText goes the other way, from text to a quoted word in ASCII.
 */
#include "app/Script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/ScriptCommands.h"
#include "platform/render/Utf8.h"

namespace app {

namespace utf8 = render::utf8;

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Reads the four hexadecimal digits of a \u escape at `i`.
char32_t hexUnit(const std::string& line, std::size_t& i, int number) {
    char32_t code = 0;
    for (int k = 0; k < 4; ++k) {
        // The end of the line counts as a bad digit, so a cut-off escape gets the same error.
        const int d = i < line.size() ? hexDigit(line[i]) : -1;
        if (d < 0) throw ScriptError(number, "\\u needs four hexadecimal digits");
        // Each digit shifts the earlier ones up by four bits: 00E9 gives 0, 0, 14, then 14 * 16 +
        // 9 = 233.
        code = code * 16 + char32_t(d);
        ++i;
    }
    return code;
}

// A \u escape: one unit, or a surrogate pair written as two.
void appendEscapedUnit(std::string& word, const std::string& line, std::size_t& i, int number) {
    char32_t code = hexUnit(line, i, number);
    // A high surrogate looks ahead with its own index j, and i moves only if a low one follows.
    // For D83D and DE00 the sum is 0x10000 + 0xF400 + 0x200 = 0x1F600. Otherwise the lone half
    // stays in code and is refused below.
    if (code >= 0xD800 && code <= 0xDBFF && line.compare(i, 2, "\\u") == 0) {
        std::size_t j = i + 2;
        const char32_t low = hexUnit(line, j, number);
        if (low >= 0xDC00 && low <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            i = j;
        }
    }
    if (!utf8::append(word, code)) throw ScriptError(number, "\\u names half a surrogate pair");
}

// The quoted word that starts after the opening quote at `i`.
std::string quotedWord(const std::string& line, std::size_t& i, int number) {
    std::string word;
    while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
            // Only white space or the end of the line may follow the closing quote, so "a"b is an
            // error and not two words.
            if (i < line.size() && !isSpace(line[i])) throw ScriptError(number, "a quoted word runs into the next");
            return word;
        }
        if (c != '\\') {
            word += c;
            continue;
        }
        if (i >= line.size()) throw ScriptError(number, "a quoted word ends in a backslash");
        const char e = line[i++];
        switch (e) {
            case '"': word += '"'; break;
            case '\\': word += '\\'; break;
            case 'n': word += '\n'; break;
            case 't': word += '\t'; break;
            case 'u': appendEscapedUnit(word, line, i, number); break;
            default: {
                // quoteText makes even an unprintable character showable; substr then takes off
                // the quotes it adds.
                const std::string shown = quoteText(std::string(1, e));
                throw ScriptError(number, "unknown escape \\" + shown.substr(1, shown.size() - 2));
            }
        }
    }
    throw ScriptError(number, "a quoted word is not closed");
}

std::vector<std::string> splitWords(const std::string& line, int number) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (isSpace(line[i])) {
            ++i;
        } else if (line[i] == '"') {
            ++i;
            words.push_back(quotedWord(line, i, number));
        } else {
            // A quote opens a quoted word only at the word's start; further in, it is an ordinary
            // character.
            const std::size_t start = i;
            while (i < line.size() && !isSpace(line[i])) ++i;
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

void appendUnit(std::string& out, unsigned unit) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "\\u%04X", unit);
    out += buf;
}

}  // namespace

bool ScriptReader::readLine(std::string& text) {
    text.clear();
    // Reading from the buffer directly leaves the stream's own state flags untouched at the end of
    // input.
    std::streambuf* in = in_.rdbuf();
    if (!in) return false;
    bool any = false, ended = false;
    for (int c = in->sbumpc(); c != std::char_traits<char>::eof(); c = in->sbumpc()) {
        any = true;
        // Counts newlines too, and runs on over the whole script. The number is one ahead because
        // next() raises number_ only after the line is read.
        if (++bytes_ > maxScriptBytes)
            throw ScriptError(number_ + 1, "the script is longer than " + std::to_string(maxScriptBytes) + " bytes");
        if (c == '\n') {
            ended = true;
            break;
        }
        // Tested before the byte is added, so a line of exactly the limit passes; its newline has
        // already been handled and does not count.
        if (text.size() == maxScriptLineBytes)
            throw ScriptError(number_ + 1, "the line is longer than " + std::to_string(maxScriptLineBytes) + " bytes");
        text += char(c);
    }
    // An empty line still returns true, since its newline was read; false means the end. A last
    // line without a newline is copied without one.
    if (any && copy_) *copy_ << text << (ended ? "\n" : "");
    return any;
}

std::optional<ScriptLine> ScriptReader::next() {
    std::string text;
    while (readLine(text)) {
        // Counts blank and comment lines as well, so errors name the line as an editor shows it.
        ++number_;
        // A byte-order mark, as some editors write at the start of a file.
        if (number_ == 1 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
        // A # starts a comment only as the first character after white space; later in a line it
        // belongs to a word.
        const std::size_t first = text.find_first_not_of(" \t\r");
        if (first == std::string::npos || text[first] == '#') continue;
        ScriptLine line{number_, splitWords(text, number_)};
        if (line.words.empty()) continue;
        checkScriptLine(line);
        return line;
    }
    return std::nullopt;
}

std::vector<ScriptLine> parseScript(std::istream& in) {
    std::vector<ScriptLine> lines;
    ScriptReader reader(in);
    while (auto line = reader.next()) lines.push_back(std::move(*line));
    return lines;
}

bool isValidPath(const std::string& path) {
    if (path.empty()) return false;
    std::size_t start = 0;
    while (true) {
        // Takes one segment between dots at a time. Empty segments fail, so "a..b" and "a." are
        // refused, and * must be a segment of its own: "a.*.b" passes, "a.b*" does not.
        const std::size_t dot = path.find('.', start);
        const std::string segment = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (segment.empty()) return false;
        for (unsigned char c : segment)
            if (!(std::isalnum(c) || c == '_' || c == '*' || c == '$' || c == '-')) return false;
        if (segment.find('*') != std::string::npos && segment != "*") return false;
        if (dot == std::string::npos) return true;
        start = dot + 1;
    }
}

bool parseInteger(const std::string& word, long long& out) {
    // The whole word must be used up: "12x" stops at the x and is refused. out may have been set
    // even then, so it counts only on true.
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size();
}

bool parseNumber(const std::string& word, double& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    // from_chars also accepts "inf" and "nan", which isfinite turns away.
    return ec == std::errc() && end == word.data() + word.size() && std::isfinite(out);
}

std::string shortestDecimal(double value) {
    char buf[64];
    // Without a format or precision, to_chars picks the shortest form that reads back exactly,
    // which fits easily in 64 bytes.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    return std::string(buf, end);
}

std::string quoteText(const std::string& s) {
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size();) {
        const utf8::Decoded d = utf8::decode(s, i);
        // A length of 0 marks a byte that does not decode; stepping over just that byte keeps the
        // loop moving and lets decoding resume at the next.
        if (d.length == 0) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "\\x%02X", unsigned(static_cast<unsigned char>(s[i])));
            out += buf;
            ++i;
            continue;
        }
        i += d.length;
        const char32_t code = d.code;
        if (code == '"') out += "\\\"";
        else if (code == '\\') out += "\\\\";
        else if (code == '\n') out += "\\n";
        else if (code == '\t') out += "\\t";
        else if (code >= 0x20 && code < 0x7F) out += char(code);
        else if (code > 0xFFFF) {  // written as a surrogate pair
            // Reverses the sum in appendEscapedUnit: 0x1F600 less 0x10000 is 0xF600, whose upper
            // bits 0x3D give D83D and lower ten bits 0x200 give DE00.
            appendUnit(out, unsigned(0xD800 + ((code - 0x10000) >> 10)));
            appendUnit(out, unsigned(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            appendUnit(out, unsigned(code));
        }
    }
    return out + "\"";
}

}  // namespace app
