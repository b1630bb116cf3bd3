#include "content/ManifestParts.h"

namespace content {

namespace {

// Steps through JSON text by its punctuation alone.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    std::size_t at() const { return at_; }
    void skipBlanks() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
            ++at_;
    }
    bool atEnd() {
        skipBlanks();
        return at_ == text_.size();
    }
    bool take(char c) {
        skipBlanks();
        if (at_ == text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    // A string, its text (escapes as written) without the quotes.
    bool string(std::string_view& raw) {
        skipBlanks();
        if (at_ == text_.size() || text_[at_] != '"') return false;
        const std::size_t from = ++at_;
        // The closing quote is the first one after an even run of
        // backslashes (an odd run escapes it).
        for (;; ++at_) {
            at_ = text_.find('"', at_);
            if (at_ == std::string_view::npos) return false;
            std::size_t backslashes = 0;
            while (at_ - backslashes > from && text_[at_ - backslashes - 1] == '\\') ++backslashes;
            if (backslashes % 2 == 0) break;
        }
        raw = text_.substr(from, at_ - from);
        ++at_;
        return true;
    }
    // One value of any kind: a string whole, an object or list to its
    // closing bracket, anything else to the comma or bracket after it.
    bool value() {
        skipBlanks();
        int depth = 0;
        while ((at_ = text_.find_first_of("\"{}[],", at_)) < text_.size()) {
            const char c = text_[at_];
            if (c == '"') {
                std::string_view skipped;
                if (!string(skipped)) return false;
                if (depth == 0) return true;
                continue;
            }
            if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (depth == 0) return true;
                if (--depth == 0) {
                    ++at_;
                    return true;
                }
            } else if (c == ',' && depth == 0) {
                return true;
            }
            ++at_;
        }
        at_ = text_.size();
        return depth == 0;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// The symbols' texts, from just inside the list's opening bracket through
// its closing one.
bool symbolList(Scanner& s, std::string_view text, std::vector<std::string_view>& symbols) {
    if (s.take(']')) return true;
    do {
        s.skipBlanks();
        const std::size_t from = s.at();
        if (!s.value()) return false;
        symbols.push_back(text.substr(from, s.at() - from));
    } while (s.take(','));
    return s.take(']');
}

}  // namespace

std::optional<ManifestParts> splitManifest(std::string_view text) {
    Scanner s(text);
    std::optional<std::size_t> listFrom, listTo;  // inside the symbols' brackets
    std::vector<std::string_view> symbols;
    if (!s.take('{')) return std::nullopt;
    if (!s.take('}')) {
        do {
            std::string_view key;
            // A key written with escapes could spell "symbols" unseen.
            if (!s.string(key) || key.find('\\') != std::string_view::npos || !s.take(':')) return std::nullopt;
            if (key != "symbols") {
                if (!s.value()) return std::nullopt;
                continue;
            }
            if (listFrom || !s.take('[')) return std::nullopt;
            listFrom = s.at();
            if (!symbolList(s, text, symbols)) return std::nullopt;
            listTo = s.at() - 1;
        } while (s.take(','));
        if (!s.take('}')) return std::nullopt;
    }
    if (!s.atEnd() || !listFrom) return std::nullopt;
    ManifestParts parts;
    parts.top.reserve(text.size() - (*listTo - *listFrom));
    parts.top.append(text.substr(0, *listFrom)).append(text.substr(*listTo));
    parts.symbols = std::move(symbols);
    return parts;
}

}  // namespace content
