#include "ui/Utf8.h"

namespace engine {

namespace {
bool Continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}
}  // namespace

std::size_t Utf8CharLength(std::string_view s, std::size_t at) {
    if (at >= s.size()) return 0;
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[at + i]); };
    unsigned char c = b(0);
    std::size_t n;
    unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;  // no overlong forms
        if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (at + n > s.size() || b(1) < lo || b(1) > hi) return 0;
    for (std::size_t i = 2; i < n; ++i)
        if (!Continuation(b(i))) return 0;
    return n;
}

std::size_t Utf8Length(std::string_view s) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++count) {
        std::size_t n = Utf8CharLength(s, i);
        i += n ? n : 1;
    }
    return count;
}

void Utf8PopBack(std::string& s) {
    if (s.empty()) return;
    // Step back over continuation bytes to the lead byte, at most three of them.
    std::size_t start = s.size() - 1;
    while (start > 0 && s.size() - start < 4 && Continuation(static_cast<unsigned char>(s[start])))
        --start;
    if (Utf8CharLength(s, start) != s.size() - start) start = s.size() - 1;  // a stray byte
    s.erase(start);
}

}  // namespace engine
