/*
 * Holds digits, "x" and "+" as line segments and arcs, and measures how far a point lies from text
 * built of them. Distance places the glyphs from left to right, using Width to centre them, and
 * keeps the smallest distance to any stroke.
 */
#include "render/StrokeFont.h"

#include <limits>
#include <vector>

namespace engine {

namespace {

using art::V;

// Glyph space: y from 0 (top of a digit) to 1 (baseline), x from 0 to the glyph's width.
struct Stroke {
    bool arc;
    V a, b;           // segment ends
    V c;              // arc centre
    float r, a0, a1;  // arc radius and angles (degrees, y down)
};

struct Glyph {
    float width;
    std::vector<Stroke> strokes;
};

Stroke Seg(float x0, float y0, float x1, float y1) {
    return {false, {x0, y0}, {x1, y1}, {}, 0, 0, 0};
}
// With y pointing down, 270 degrees is the top, so 180 to 360 is an upper half circle. Angles may
// run past 360, as in 195 to 380.
Stroke Arc(float cx, float cy, float r, float a0, float a1) {
    return {true, {}, {}, {cx, cy}, r, a0, a1};
}

const Glyph* GlyphFor(char ch) {
    // Indexed by digit value, so the order must stay 0 to 9. In the zero, the arcs about y 0.31
    // and 0.69 with radius 0.31 just touch 0 and 1.
    static const Glyph digits[10] = {
        {0.62f,
         {Arc(0.31f, 0.31f, 0.31f, 180, 360), Arc(0.31f, 0.69f, 0.31f, 0, 180),
          Seg(0, 0.31f, 0, 0.69f), Seg(0.62f, 0.31f, 0.62f, 0.69f)}},
        {0.40f, {Seg(0.30f, 0, 0.30f, 1), Seg(0.30f, 0, 0.04f, 0.2f)}},
        {0.62f,
         {Arc(0.31f, 0.3f, 0.28f, 195, 380), Seg(0.573f, 0.396f, 0.03f, 1),
          Seg(0.03f, 1, 0.62f, 1)}},
        {0.60f, {Arc(0.29f, 0.26f, 0.25f, 200, 450), Arc(0.29f, 0.73f, 0.27f, 270, 520)}},
        {0.66f, {Seg(0.46f, 0, 0, 0.68f), Seg(0, 0.68f, 0.66f, 0.68f), Seg(0.46f, 0, 0.46f, 1)}},
        {0.62f,
         {Seg(0.58f, 0, 0.09f, 0), Seg(0.09f, 0, 0.07f, 0.46f), Seg(0.07f, 0.46f, 0.13f, 0.43f),
          Arc(0.31f, 0.68f, 0.31f, 232, 500)}},
        {0.62f, {Arc(0.31f, 0.69f, 0.3f, 0, 360), Arc(0.62f, 0.69f, 0.6f, 180, 252)}},
        {0.62f, {Seg(0.02f, 0, 0.62f, 0), Seg(0.62f, 0, 0.2f, 1)}},
        {0.62f, {Arc(0.31f, 0.25f, 0.24f, 0, 360), Arc(0.31f, 0.71f, 0.29f, 0, 360)}},
        {0.62f, {Arc(0.31f, 0.31f, 0.3f, 0, 360), Arc(0, 0.31f, 0.6f, 0, 72)}},
    };
    static const Glyph times{0.46f, {Seg(0, 0.42f, 0.46f, 1), Seg(0.46f, 0.42f, 0, 1)}};
    static const Glyph plus{0.6f, {Seg(0.3f, 0.2f, 0.3f, 0.8f), Seg(0, 0.5f, 0.6f, 0.5f)}};
    if (ch >= '0' && ch <= '9') return &digits[ch - '0'];
    if (ch == 'x' || ch == 'X') return &times;
    if (ch == '+') return &plus;
    return nullptr;
}

constexpr float kSpacing = 0.22f;
constexpr float kBlank = 0.4f;

float Advance(char ch) {
    const Glyph* g = GlyphFor(ch);
    return g ? g->width : kBlank;
}

}  // namespace

// Gaps go only between characters: "10" is 0.40 + 0.22 + 0.62 = 1.24, or 62 pixels at height 50.
float StrokeFont::Width(const std::string& text) {
    float w = 0;
    for (size_t i = 0; i < text.size(); ++i)
        w += Advance(text[i]) + (i + 1 < text.size() ? kSpacing : 0);
    return w;
}

float StrokeFont::Distance(const std::string& text, Vector2 p, Vector2 center, float height,
                           float stroke) {
    // Avoids dividing by the height below and reads as far outside the text.
    if (height <= 0) return std::numeric_limits<float>::max();
    float x = center.x - Width(text) * height * 0.5f;
    float top = center.y - height * 0.5f;
    float best = std::numeric_limits<float>::max();
    for (char ch : text) {
        if (const Glyph* g = GlyphFor(ch)) {
            // Measure in glyph units, then scale back to pixels.
            V q{(p.x - x) / height, (p.y - top) / height};
            for (const Stroke& s : g->strokes) {
                float d = s.arc ? art::Arc(q, s.c, s.r, s.a0, s.a1) : art::Segment(q, s.a, s.b);
                best = std::min(best, d);
            }
        }
        x += (Advance(ch) + kSpacing) * height;
    }
    // Half the stroke width turns the distance to the centre line into one to the edge: 0.1 at
    // height 50 with stroke 10 gives 0. Text with no drawable character stays hugely far away.
    return best * height - stroke * 0.5f;
}

}  // namespace engine
