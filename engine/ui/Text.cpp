#include "ui/Text.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "render/RenderContext.h"

namespace engine {

namespace {

// A zero-width space after '<' keeps the painter from reading a tag there and shows nothing.
constexpr const char* kZeroWidthSpace = "\xE2\x80\x8B";

bool StartsWithNoCase(const std::string& s, size_t at, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i) {
        if (at + i >= s.size()) return false;
        if (std::tolower(static_cast<unsigned char>(s[at + i])) != prefix[i]) return false;
    }
    return true;
}

// Copies `s` with every well-formed <size=N> given in pixels instead of canvas units; anything
// else is copied as is and left for the painter to judge.
void ScaleSizeTags(const std::string& s, float scale, std::string& out) {
    out.clear();
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '<' && StartsWithNoCase(s, i + 1, "size=")) {
            size_t start = i + 6, close = s.find('>', start);
            if (close != std::string::npos) {
                std::string_view v(s.data() + start, close - start);
                bool quoted = v.size() >= 2 && v.front() == '"' && v.back() == '"';
                if (quoted) v = v.substr(1, v.size() - 2);
                bool numeric = !v.empty() && v.size() <= 16;
                for (char c : v)
                    numeric = numeric && (std::isdigit(static_cast<unsigned char>(c)) || c == '.');
                if (numeric) {
                    std::string digits(v);
                    float n = std::strtof(digits.c_str(), nullptr) * scale;
                    if (n > 0) {
                        char buffer[32];
                        std::snprintf(buffer, sizeof buffer, "<size=%.2f>",
                                      n < 1000.f ? n : 1000.f);
                        out += buffer;
                        i = close + 1;
                        continue;
                    }
                }
            }
        }
        out += s[i++];
    }
}

void DefuseTags(const std::string& s, std::string& out) {
    out.clear();
    for (char c : s) {
        out += c;
        if (c == '<') out += kZeroWidthSpace;
    }
}

}  // namespace

Text::Text() {
    raycastTarget = false;
}

const std::string& Text::Prepared(float pixelsPerUnit) {
    if (preparedFrom == text && preparedScale == pixelsPerUnit && preparedRich == richText)
        return prepared;
    preparedFrom = text;
    preparedScale = pixelsPerUnit;
    preparedRich = richText;
    if (!richText)
        DefuseTags(text, prepared);
    else if (text.find('<') == std::string::npos)
        prepared = text;
    else
        ScaleSizeTags(text, pixelsPerUnit, prepared);
    return prepared;
}

void Text::Draw(const DrawArgs& a) {
    if (text.empty()) return;
    Color c = DrawColor(a.alpha);
    // A label grows and shrinks with the object it sits on, so a button popping in from scale 0
    // brings its caption with it instead of showing it early.
    float px = fontSize * a.pixelsPerUnit * a.scale;
    if (c.a <= 0.001f || !(px >= 1)) return;
    const Rect& r = a.screenRect;
    int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    TextAlign h = column == 0   ? TextAlign::Left
                  : column == 1 ? TextAlign::Center
                                : TextAlign::Right;
    TextVAlign v = row == 0 ? TextVAlign::Top : row == 1 ? TextVAlign::Middle : TextVAlign::Bottom;
    Vector2 at{column == 0   ? r.x
               : column == 1 ? r.center().x
                             : r.xMax(),
               row == 0   ? r.y
               : row == 1 ? r.center().y
                          : r.yMax()};
    a.context.painter.DrawText(Prepared(a.pixelsPerUnit * a.scale), at, px, c, h, v,
                               wrap && r.width > 0 ? r.width : 0);
}

void Text::Fields(FieldVisitor& v) {
    v.Field("text", text);
    v.Field("alpha", color.a);
}

}  // namespace engine
