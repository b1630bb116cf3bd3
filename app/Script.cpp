#include "app/Script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

namespace app {

namespace {

void appendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::vector<std::string> splitWords(const std::string& line, int number) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        std::string word;
        if (line[i] != '"') {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
            words.push_back(word);
            continue;
        }
        ++i;
        bool closed = false;
        while (i < line.size()) {
            char c = line[i++];
            if (c == '"') {
                closed = true;
                break;
            }
            if (c != '\\') {
                word += c;
                continue;
            }
            if (i >= line.size()) throw ScriptError(number, "a quoted word ends in a backslash");
            char e = line[i++];
            switch (e) {
                case '"': word += '"'; break;
                case '\\': word += '\\'; break;
                case 'n': word += '\n'; break;
                case 't': word += '\t'; break;
                case 'u': {
                    unsigned code = 0;
                    for (int k = 0; k < 4; ++k) {
                        int d = i < line.size() ? hexDigit(line[i]) : -1;
                        if (d < 0) throw ScriptError(number, "\\u needs four hexadecimal digits");
                        code = code * 16 + unsigned(d);
                        ++i;
                    }
                    appendUtf8(word, code);
                    break;
                }
                default: throw ScriptError(number, std::string("unknown escape \\") + e);
            }
        }
        if (!closed) throw ScriptError(number, "a quoted word is not closed");
        if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            throw ScriptError(number, "a quoted word runs into the next");
        words.push_back(word);
    }
    return words;
}

enum class Arg { Path, Int, Number, Word, Text, AnyText, FrameOrLabel, Field };

struct Signature {
    std::vector<Arg> args;
    bool optionalLast = false;  // tick's count
    bool restAreFields = false;  // expect
};

const std::map<std::string, Signature>& commands() {
    static const std::map<std::string, Signature> table = {
        {"tick", {{Arg::Int}, true}},
        {"click", {{Arg::Path}}},
        {"enter", {{Arg::Path}}},
        {"leave", {{Arg::Path}}},
        {"tap", {{Arg::Number, Arg::Number}}},
        {"drag", {{Arg::Path, Arg::Number}}},
        {"set", {{Arg::Path, Arg::Number}}},
        {"type", {{Arg::Path, Arg::AnyText}}},
        {"key", {{Arg::Word}}},
        {"focus", {{Arg::Word}}},
        {"permission", {{Arg::Word}}},
        {"mic", {{Arg::Int}}},
        {"out", {{Arg::Int}}},
        {"goto", {{Arg::Path, Arg::FrameOrLabel}}},
        {"gotoplay", {{Arg::Path, Arg::FrameOrLabel}}},
        {"play", {{Arg::Path}}},
        {"stop", {{Arg::Path}}},
        {"next", {{Arg::Path}}},
        {"prev", {{Arg::Path}}},
        {"show", {{Arg::Path}}},
        {"hide", {{Arg::Path}}},
        {"print", {{Arg::Path}}},
        {"expect", {{Arg::Path}, false, true}},
        {"labels", {{Arg::Path}}},
        {"screenshot", {{Arg::Text}}},
    };
    return table;
}

void checkArgument(Arg kind, const std::string& word, const std::string& command, int number) {
    long long i = 0;
    double d = 0;
    switch (kind) {
        case Arg::Path:
            if (!isValidPath(word)) throw ScriptError(number, "bad path \"" + word + "\"");
            break;
        case Arg::Int:
            if (!parseInteger(word, i) || i < 0) throw ScriptError(number, "bad number \"" + word + "\"");
            break;
        case Arg::Number:
            if (!parseNumber(word, d)) throw ScriptError(number, "bad number \"" + word + "\"");
            break;
        case Arg::Word:
        case Arg::Text:
        case Arg::FrameOrLabel:
            if (word.empty()) throw ScriptError(number, command + " needs a non-empty word");
            break;
        case Arg::AnyText:
            break;
        case Arg::Field:
            if (word.find('=') == std::string::npos || word.front() == '=')
                throw ScriptError(number, "expected FIELD=VALUE, got \"" + word + "\"");
            break;
    }
}

void checkLine(const ScriptLine& line) {
    const std::string& command = line.words.front();
    auto it = commands().find(command);
    if (it == commands().end()) throw ScriptError(line.number, "unknown command \"" + command + "\"");
    const Signature& sig = it->second;
    const std::size_t given = line.words.size() - 1;
    const std::size_t needed = sig.args.size();
    const bool countOk = sig.restAreFields ? given >= needed + 1
                                           : (given == needed || (sig.optionalLast && given + 1 == needed));
    if (!countOk) throw ScriptError(line.number, command + ": wrong number of arguments");
    for (std::size_t k = 0; k < given; ++k)
        checkArgument(k < needed ? sig.args[k] : Arg::Field, line.words[k + 1], command, line.number);
    if (command == "focus" && line.words[1] != "lost" && line.words[1] != "gained")
        throw ScriptError(line.number, "focus takes lost or gained");
    if (command == "permission" && line.words[1] != "granted" && line.words[1] != "denied" &&
        line.words[1] != "undetermined")
        throw ScriptError(line.number, "permission takes granted, denied or undetermined");
}

}  // namespace

bool isValidPath(const std::string& path) {
    if (path.empty()) return false;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = path.find('.', start);
        std::string segment = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (segment.empty()) return false;
        for (unsigned char c : segment)
            if (!(std::isalnum(c) || c == '_' || c == '*' || c == '$' || c == '-')) return false;
        if (segment.find('*') != std::string::npos && segment != "*") return false;
        if (dot == std::string::npos) return true;
        start = dot + 1;
    }
}

bool parseInteger(const std::string& word, long long& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size();
}

bool parseNumber(const std::string& word, double& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size() && std::isfinite(out);
}

std::string shortestDecimal(double value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    return std::string(buf, end);
}

std::string quoteText(const std::string& s) {
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        unsigned code = c;
        std::size_t len = 1;
        if (c >= 0xF0 && i + 3 < s.size()) {
            code = ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3Fu);
            len = 4;
        } else if (c >= 0xE0 && i + 2 < s.size()) {
            code = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
            len = 3;
        } else if (c >= 0xC0 && i + 1 < s.size()) {
            code = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
            len = 2;
        }
        i += len;
        if (code == '"') out += "\\\"";
        else if (code == '\\') out += "\\\\";
        else if (code == '\n') out += "\\n";
        else if (code == '\t') out += "\\t";
        else if (code >= 0x20 && code < 0x7F) out += char(code);
        else {
            auto unit = [&](unsigned u) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04X", u);
                out += buf;
            };
            if (code > 0xFFFF) {  // written as a surrogate pair
                code -= 0x10000;
                unit(0xD800 + (code >> 10));
                unit(0xDC00 + (code & 0x3FF));
            } else {
                unit(code);
            }
        }
    }
    return out + "\"";
}

std::vector<ScriptLine> parseScript(std::istream& in) {
    std::vector<ScriptLine> lines;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        std::size_t first = text.find_first_not_of(" \t\r");
        if (first == std::string::npos || text[first] == '#') continue;
        ScriptLine line{number, splitWords(text, number)};
        if (line.words.empty()) continue;
        checkLine(line);
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace app
