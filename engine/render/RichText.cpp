/*
 * Splits marked-up text into runs of one colour and one size each, or strips the tags and keeps
 * the rest. Both jobs share a single walk, which keeps a stack of open colours and another of open
 * sizes and hands over the literal text between tags. A closing tag pops only its own stack, so
 * colours and sizes may overlap without nesting properly. A tag that cannot be read, or that
 * closes nothing, stays in the text as typed.
 */
#include "render/internal/RichText.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Values may be written bare or in quotes, as people type them either way.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Takes six or eight hex digits after the '#'; without the last two, alpha is 255. "#ff8000" gives
// 1, 128/255 (about 0.5), 0 and 1. `out` is written only on success.
bool ParseHexColor(std::string_view v, Color& out) {
    v = Unquote(v);
    if (v.empty() || v[0] != '#') return false;
    v.remove_prefix(1);
    if (v.size() != 6 && v.size() != 8) return false;
    int bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < v.size(); i += 2) {
        int hi = HexDigit(v[i]), lo = HexDigit(v[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes[i / 2] = hi * 16 + lo;
    }
    out = {bytes[0] / 255.f, bytes[1] / 255.f, bytes[2] / 255.f, bytes[3] / 255.f};
    return true;
}

bool ParseSize(std::string_view v, float& out) {
    v = Unquote(v);
    if (v.empty() || v.size() > 16) return false;
    // Digits and at most one dot: no signs, exponents, hex or "inf" that strtof would take.
    int dots = 0;
    for (char c : v) {
        if (c == '.') {
            if (++dots > 1) return false;
        } else if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    if (v == ".") return false;
    std::string buffer(v);
    float size = std::strtof(buffer.c_str(), nullptr);
    // Digits alone can still spell zero, as in "0.0", which fails here. The tag then stays visible
    // as plain text.
    if (!(size > 0.f) || size > RichText::kMaxSize) return false;
    out = size;
    return true;
}

enum class TagKind { None, ColorOpen, ColorClose, SizeOpen, SizeClose };

struct Tag {
    TagKind kind = TagKind::None;
    Color color;
    float size = 0;
};

// Reads the tag body between '<' and '>'. Anything not recognised is TagKind::None.
Tag ReadTag(std::string_view body) {
    Tag tag;
    if (EqualsNoCase(body, "/color")) {
        tag.kind = TagKind::ColorClose;
    } else if (EqualsNoCase(body, "/size")) {
        tag.kind = TagKind::SizeClose;
    } else if (body.size() > 6 && EqualsNoCase(body.substr(0, 6), "color=")) {
        if (ParseHexColor(body.substr(6), tag.color)) tag.kind = TagKind::ColorOpen;
    } else if (body.size() > 5 && EqualsNoCase(body.substr(0, 5), "size=")) {
        if (ParseSize(body.substr(5), tag.size)) tag.kind = TagKind::SizeOpen;
    }
    return tag;
}

// Walks the markup once, calling `text(piece, colorStack, sizeStack)` for every literal piece.
template <class OnText>
void Walk(std::string_view s, OnText&& text) {
    std::vector<Color> colors;
    std::vector<float> sizes;
    size_t literalStart = 0, i = 0;
    while (i < s.size()) {
        if (s[i] != '<') {
            ++i;
            continue;
        }
        // A '<' starts a tag only if a '>' follows before the next '<'.
        size_t close = s.find_first_of("<>", i + 1);
        // In "a < b <size=20>" the first '<' meets another '<' before any '>', so it is literal
        // and the scan moves on by one character.
        if (close == std::string_view::npos || s[close] != '>') {
            ++i;
            continue;
        }
        Tag tag = ReadTag(s.substr(i + 1, close - i - 1));
        bool consumed = true;
        switch (tag.kind) {
            case TagKind::ColorOpen:
                break;
            case TagKind::SizeOpen:
                break;
            case TagKind::ColorClose:
                // With no colour open there is nothing to pop, so a stray closing tag is kept as
                // text. This also guards the pop_back below.
                consumed = !colors.empty();
                break;
            case TagKind::SizeClose:
                consumed = !sizes.empty();
                break;
            case TagKind::None:
                consumed = false;
                break;
        }
        if (!consumed) {
            ++i;
            continue;
        }
        // The text before the tag goes out before the stacks change, because it belongs to the
        // styles in force until here. The piece is empty when two tags touch.
        text(s.substr(literalStart, i - literalStart), colors, sizes);
        switch (tag.kind) {
            case TagKind::ColorOpen:
                colors.push_back(tag.color);
                break;
            case TagKind::SizeOpen:
                sizes.push_back(tag.size);
                break;
            case TagKind::ColorClose:
                colors.pop_back();
                break;
            case TagKind::SizeClose:
                sizes.pop_back();
                break;
            case TagKind::None:
                break;
        }
        i = close + 1;
        literalStart = i;
    }
    // The rest after the last tag. Tags still open apply up to the end of the string.
    text(s.substr(literalStart), colors, sizes);
}

}  // namespace

// The innermost open tag of each kind decides a run's style, and the base values fill in where
// none is open.
std::vector<TextRun> RichText::Parse(const std::string& utf8, Color baseColor, float baseSize) {
    std::vector<TextRun> runs;
    Walk(utf8, [&](std::string_view piece, const std::vector<Color>& colors,
                   const std::vector<float>& sizes) {
        if (piece.empty()) return;
        TextRun run;
        run.colorTagged = !colors.empty();
        run.color = baseColor;
        if (run.colorTagged) {
            run.color = colors.back();
            // A tag replaces the base colour but still fades with it: tag alpha 0.5 on base alpha
            // 0.5 gives 0.25.
            run.color.a *= baseColor.a;
        }
        run.size = sizes.empty() ? baseSize : sizes.back();
        // Pieces of equal style are joined, so "a<size=20></size>b" gives the single run "ab". The
        // tagged flag must match too, since a tagged run may happen to have the base colour.
        if (!runs.empty() && runs.back().color == run.color && runs.back().size == run.size &&
            runs.back().colorTagged == run.colorTagged) {
            runs.back().text.append(piece);
            return;
        }
        run.text.assign(piece);
        runs.push_back(std::move(run));
    });
    return runs;
}

std::string RichText::Strip(const std::string& utf8) {
    std::string out;
    Walk(utf8, [&](std::string_view piece, const std::vector<Color>&, const std::vector<float>&) {
        out.append(piece);
    });
    return out;
}

}  // namespace engine
