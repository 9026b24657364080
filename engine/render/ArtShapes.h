#pragma once
// Signed distances (in pixels, negative inside) of the shapes our procedural art is made of, and
// the colour helpers it paints them with. Distances make anti-aliasing exact: a pixel's coverage
// is how far its centre lies inside the edge.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "Math.h"

namespace engine::art {

using V = Vector2;

constexpr float kPi = 3.14159265358979f;

inline float Length(V p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
}
inline float Smoothstep(float e0, float e1, float x) {
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// p turned by `degrees` about `center`, counter-clockwise on screen (y down).
inline V Turn(V p, V center, float degrees) {
    float r = -degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    V d = p - center;
    return {center.x + d.x * c - d.y * s, center.y + d.x * s + d.y * c};
}

inline float Circle(V p, V c, float r) {
    return Length(p - c) - r;
}

// A rectangle of half extents `half` with corners rounded by `radius`.
inline float Box(V p, V c, V half, float radius = 0) {
    radius = std::min({radius, half.x, half.y});
    float qx = std::fabs(p.x - c.x) - half.x + radius;
    float qy = std::fabs(p.y - c.y) - half.y + radius;
    float outside = Length({std::max(qx, 0.f), std::max(qy, 0.f)});
    return outside + std::min(std::max(qx, qy), 0.f) - radius;
}

// An ellipse; the distance is only approximate away from the edge, which is all coverage needs.
inline float Ellipse(V p, V c, V radii) {
    V q{(p.x - c.x) / radii.x, (p.y - c.y) / radii.y};
    float k = Length(q);
    if (k < 1e-6f) return -std::min(radii.x, radii.y);
    // Divide by the gradient length to turn the implicit value into pixels near the edge.
    V g{q.x / (radii.x * k), q.y / (radii.y * k)};
    return (k - 1) / std::max(Length(g), 1e-6f);
}

// Distance to the segment a-b (never negative); subtract a half width to get a capsule.
inline float Segment(V p, V a, V b) {
    V pa = p - a, ba = b - a;
    float denom = Vector2::Dot(ba, ba);
    float h = denom > 0 ? Clamp01(Vector2::Dot(pa, ba) / denom) : 0.f;
    return Length(pa - ba * h);
}

// Distance to a circular arc about c of radius r from angle a0 to a1 (degrees, measured with y
// down, so increasing angles run clockwise on screen), with round ends.
inline float Arc(V p, V c, float r, float a0, float a1) {
    V d = p - c;
    float angle = std::atan2(d.y, d.x) * kRad2Deg;
    float span = a1 - a0;
    float rel = std::fmod(angle - a0, 360.f);
    if (rel < 0) rel += 360.f;
    if (rel <= span) return std::fabs(Length(d) - r);
    V e0{c.x + r * std::cos(a0 * kDeg2Rad), c.y + r * std::sin(a0 * kDeg2Rad)};
    V e1{c.x + r * std::cos(a1 * kDeg2Rad), c.y + r * std::sin(a1 * kDeg2Rad)};
    return std::min(Length(p - e0), Length(p - e1));
}

// Signed distance to a simple polygon given by its corners in order.
inline float Polygon(V p, const V* v, size_t n) {
    float d = Vector2::Dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        V e = v[j] - v[i], w = p - v[i];
        float t = Clamp01(Vector2::Dot(w, e) / std::max(Vector2::Dot(e, e), 1e-9f));
        V b = w - e * t;
        d = std::min(d, Vector2::Dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
inline float Polygon(V p, const std::vector<V>& v) {
    return Polygon(p, v.data(), v.size());
}
// Corners written in place live on the stack: no allocation per pixel.
inline float Polygon(V p, std::initializer_list<V> v) {
    return Polygon(p, v.begin(), v.size());
}

// The corners of a star with `points` tips, the first pointing up (turned by `degrees`).
inline std::vector<V> StarCorners(V c, float outer, float inner, int points, float degrees = 0) {
    std::vector<V> v;
    for (int i = 0; i < points * 2; ++i) {
        float a = (-90.f + degrees + 180.f * i / points) * kDeg2Rad;
        float r = (i % 2 == 0) ? outer : inner;
        v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return v;
}

// Signed distance to the star StarCorners would give, looking only at the edges around the
// point's own sector: the same shape near its edge at a fraction of the cost.
inline float Star(V p, V c, float outer, float inner, int points, float degrees = 0) {
    const int n = points * 2;
    const float step = 360.f / n;
    auto corner = [&](int k) {
        float a = (-90.f + degrees + step * k) * kDeg2Rad;
        float r = (((k % n) + n) % 2 == 0) ? outer : inner;
        return V{c.x + r * std::cos(a), c.y + r * std::sin(a)};
    };
    V d = p - c;
    float rel = std::atan2(d.y, d.x) * kRad2Deg - (-90.f + degrees);
    rel = std::fmod(rel, 360.f);
    if (rel < 0) rel += 360.f;
    int k = static_cast<int>(rel / step);
    V a = corner(k - 1), b = corner(k), e = corner(k + 1), f = corner(k + 2);
    float dist = std::min({Segment(p, a, b), Segment(p, b, e), Segment(p, e, f)});
    // Inside when on the centre's side of this sector's edge.
    V edge = e - b;
    float side = edge.x * (p.y - b.y) - edge.y * (p.x - b.x);
    float centreSide = edge.x * (c.y - b.y) - edge.y * (c.x - b.x);
    return (side * centreSide > 0) ? -dist : dist;
}

// A segment from a to b drawn `width` pixels wide with round ends.
inline float Capsule(V p, V a, V b, float width) {
    return Segment(p, a, b) - width * 0.5f;
}

inline float Union(float a, float b) {
    return std::min(a, b);
}
inline float Subtract(float a, float b) {
    return std::max(a, -b);
}
inline float Intersect(float a, float b) {
    return std::max(a, b);
}

// Colours.
inline Color Hex(uint32_t rgb, float alpha = 1) {
    return {((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f, alpha};
}
inline Color Mix(Color a, Color b, float t) {
    return Color::Lerp(a, b, Clamp01(t));
}
inline Color Lighten(Color c, float t) {
    return Mix(c, Color{1, 1, 1, c.a}, t);
}
inline Color Darken(Color c, float t) {
    return Mix(c, Color{0, 0, 0, c.a}, t);
}
// Darkens towards a deeper shade of the same hue, which looks richer than mixing in black.
inline Color Deepen(Color c, float t) {
    Color deep{c.r * c.r, c.g * c.g, c.b * c.b, c.a};
    return Mix(c, Darken(deep, 0.1f), t);
}

// A vertical gradient paint between two colours over [y0, y1].
inline auto Vertical(Color top, Color bottom, float y0, float y1) {
    return [=](V p) { return Mix(top, bottom, (p.y - y0) / (y1 - y0)); };
}

// The colour at t in 0..1 along `count` (2 or more) evenly spaced stops, mixed straight.
inline Color AlongStops(const Color* stops, int count, float t) {
    t = Clamp01(t) * (count - 1);
    int i = std::min(static_cast<int>(t), count - 2);
    return Mix(stops[i], stops[i + 1], t - i);
}

struct Hsv {
    float h, s, v;  // hue in degrees
};
inline Hsv ToHsv(Color c) {
    float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b}), d = mx - mn;
    float h = 0;
    if (d > 0) {
        if (mx == c.r)
            h = 60.f * std::fmod((c.g - c.b) / d + 6.f, 6.f);
        else if (mx == c.g)
            h = 60.f * ((c.b - c.r) / d + 2.f);
        else
            h = 60.f * ((c.r - c.g) / d + 4.f);
    }
    return {h, mx > 0 ? d / mx : 0.f, mx};
}
inline Color FromHsv(Hsv c, float alpha) {
    float h = std::fmod(c.h + 360.f, 360.f) / 60.f;
    float k = c.v * c.s, x = k * (1 - std::fabs(std::fmod(h, 2.f) - 1)), m = c.v - k;
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
        case 0:
            r = k, g = x;
            break;
        case 1:
            r = x, g = k;
            break;
        case 2:
            g = k, b = x;
            break;
        case 3:
            g = x, b = k;
            break;
        case 4:
            r = x, b = k;
            break;
        default:
            r = k, b = x;
            break;
    }
    return {r + m, g + m, b + m, alpha};
}

// Like AlongStops, but through hue, so that neighbouring stops blend through clean colours
// (green to yellow passes lime, not olive).
inline Color AlongHues(const Color* stops, int count, float t) {
    t = Clamp01(t) * (count - 1);
    int i = std::min(static_cast<int>(t), count - 2);
    float f = t - i;
    Hsv a = ToHsv(stops[i]), b = ToHsv(stops[i + 1]);
    float dh = std::fmod(b.h - a.h + 540.f, 360.f) - 180.f;
    return FromHsv({a.h + dh * f, Lerp(a.s, b.s, f), Lerp(a.v, b.v, f)},
                   Lerp(stops[i].a, stops[i + 1].a, f));
}

}  // namespace engine::art
