/*
 * Steps through, repairs, decodes and encodes UTF-8 held as plain bytes. sequenceLength() alone
 * judges what is well formed, and stepping, sanitized() and decode() rest on it, so they agree on
 * where a code point ends. Stepping treats a malformed byte as a unit of its own, which lets
 * previous() and next() make progress through broken text too.
 */
#include "platform/render/Utf8.h"

namespace render::utf8 {

namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed sequence at `at`, or 0 when it is malformed
// (overlong forms, surrogates and values past U+10FFFF included).
std::size_t sequenceLength(std::string_view s, std::size_t at) {
    const auto c = static_cast<unsigned char>(s[at]);
    std::size_t len = 0;
    // Range allowed for the second byte. Four leads narrow it: after E0 or F0 a low second byte
    // would be an overlong form, after ED a high one would be a surrogate, and after F4 a high one
    // would pass U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (c < 0x80) return 1;
    // C0 and C1 could only begin overlong forms of ASCII, so they fall through to 0.
    if (c >= 0xC2 && c <= 0xDF) len = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else return 0;
    // A sequence cut off by the end is malformed; this check also keeps the reads below inside the
    // text.
    if (at + len > s.size()) return 0;
    const auto second = static_cast<unsigned char>(s[at + 1]);
    if (second < lo || second > hi) return 0;
    for (std::size_t i = 2; i < len; ++i)
        if (!isContinuation(static_cast<unsigned char>(s[at + i]))) return 0;
    return len;
}

}  // namespace

std::size_t previous(std::string_view text, std::size_t at) {
    at = boundaryAtOrBefore(text, at);
    if (at == 0) return 0;
    return boundaryAtOrBefore(text, at - 1);
}

std::size_t next(std::string_view text, std::size_t at) {
    at = boundaryAtOrBefore(text, at);
    if (at >= text.size()) return text.size();
    const std::size_t len = sequenceLength(text, at);
    return at + (len == 0 ? 1 : len);
}

std::size_t boundaryAtOrBefore(std::string_view text, std::size_t at) {
    if (at >= text.size()) return text.size();
    std::size_t start = at;
    // A code point is at most four bytes: look back no further than that.
    while (start > 0 && at - start < 3 && isContinuation(static_cast<unsigned char>(text[start]))) --start;
    const std::size_t len = sequenceLength(text, start);
    // The start counts only if its sequence covers `at`. In the bytes 61 80 with `at` 1, the
    // search reaches 0, but that sequence is one byte long, so the stray 80 is its own boundary.
    if (len != 0 && start + len > at) return start;
    return at;
}

std::string sanitized(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = sequenceLength(text, i);
        if (len == 0) {
            out += "\xEF\xBF\xBD";
            // Skips one byte only, so a good character after a broken lead survives: E2 41 becomes
            // U+FFFD and "A".
            ++i;
        } else {
            out.append(text.substr(i, len));
            i += len;
        }
    }
    return out;
}

Decoded decode(std::string_view text, std::size_t at) {
    if (at >= text.size()) return {};
    const std::size_t len = sequenceLength(text, at);
    if (len == 0) return {};
    const auto byte = [&](std::size_t i) { return char32_t(static_cast<unsigned char>(text[at + i])); };
    // Indexed by sequence length, keeps the lead's payload bits. For C3 A9 the lead gives 3, and
    // shifting in 29 from the second byte makes U+00E9.
    static constexpr char32_t leadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t code = byte(0) & leadMask[len];
    for (std::size_t i = 1; i < len; ++i) code = (code << 6) | (byte(i) & 0x3F);
    return {code, len};
}

bool append(std::string& out, char32_t code) {
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // U+20AC, for example, splits into 2, 02 and 2C, written as E2 82 AC.
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
    return true;
}

}  // namespace render::utf8
