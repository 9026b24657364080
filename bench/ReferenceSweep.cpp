/*
 * Moves balls through a field of fixed boxes by casting each centre's path against the boxes grown
 * by the ball radius, and counts the hits on each box. The constructor builds the grown shapes,
 * links corners to neighbouring boxes, files the boxes in a grid and ends by rewinding the balls.
 * Step then takes the balls one at a time: it frees a ball flagged as sunk, casts, stops short of
 * the hit, bounces, and casts again with what is left of the move. The flag set at the end of one
 * step decides whether the next begins with a push.
 */
#include "ReferenceSweep.h"

#include <algorithm>
#include <cmath>

using engine::Vector2;

namespace {
constexpr float kSkin = 1e-4f;  // as the swept path: stop this short of a hit
constexpr float kCell = 0.25f;

Vector2 V2(b2Vec2 v) {
    return {v.x, v.y};
}

template <class Hit>
void Keep(Hit& best, float& runnerUp, const Hit& h) {
    if (h.fraction <= best.fraction) {
        runnerUp = std::min(runnerUp, best.fraction);
        best = h;
    } else {
        runnerUp = std::min(runnerUp, h.fraction);
    }
}
}  // namespace

ReferenceSweep::ReferenceSweep(const FieldLayout& field, float radius, float minBounceDegrees,
                               int maxHitsPerStep)
    : r(radius), minBounce(minBounceDegrees), maxHits(maxHitsPerStep), start(field.balls) {
    // The boxes as a box collider makes them, and their grown copies as the swept path's query
    // world holds them.
    for (const FieldBox& fb : field.boxes) {
        b2PolygonShape poly;
        poly.SetAsBox(fb.size.x * 0.5f, fb.size.y * 0.5f, {0, 0}, 0);
        polygons.push_back(poly);
        Box b;
        b.xf.Set({fb.centre.x, fb.centre.y}, 0);
        for (int i = 0; i < 4; ++i) {
            b2Vec2 a = poly.m_vertices[i], c = poly.m_vertices[(i + 1) % 4];
            b.v1[i] = a + r * poly.m_normals[i];
            b.v2[i] = c + r * poly.m_normals[i];
            // Box2D winds vertices counter-clockwise, so (e.y, -e.x) points outward: the bottom
            // edge runs along (1, 0) and gives (0, -1). Taking it from the grown ends matters,
            // since other rounding here would shift the paths.
            b2Vec2 e = b.v2[i] - b.v1[i];
            b.normal[i] = {e.y, -e.x};
            b.normal[i].Normalize();
            b2Vec2 local{e.y, -e.x};
            local.Normalize();
            b.outward[i] = V2(b2Mul(b.xf.q, local));
            b.centre[i] = b.xf.p + b2Mul(b.xf.q, a);
            Corner& k = b.corners[i];
            k.local = a;
            k.world = V2(b2Mul(b.xf, a));
            // Face prev ends at vertex i and face i starts there; each beyond direction follows
            // its face out past the corner. At the bottom left corner the left face has normal
            // (-1, 0) and beyond (0, -1), the bottom face the two swapped.
            int prev = (i + 3) % 4, next = (i + 1) % 4;
            k.faces[0] = {
                V2(b2Mul(b.xf.q, poly.m_normals[prev])),
                V2(b2Mul(b.xf.q, poly.m_vertices[i] - poly.m_vertices[prev])).Normalized()};
            k.faces[1] = {
                V2(b2Mul(b.xf.q, poly.m_normals[i])),
                V2(b2Mul(b.xf.q, poly.m_vertices[i] - poly.m_vertices[next])).Normalized()};
        }
        boxes.push_back(b);
    }
    hits.assign(boxes.size(), 0);
    FindSeams();

    // Cells marked by each grown box, with a margin for rounding.
    float lx = 1e30f, ly = 1e30f, hx = -1e30f, hy = -1e30f;
    for (const FieldBox& fb : field.boxes) {
        lx = std::min(lx, fb.centre.x - fb.size.x * 0.5f - r);
        ly = std::min(ly, fb.centre.y - fb.size.y * 0.5f - r);
        hx = std::max(hx, fb.centre.x + fb.size.x * 0.5f + r);
        hy = std::max(hy, fb.centre.y + fb.size.y * 0.5f + r);
    }
    gx0 = lx - kCell;
    gy0 = ly - kCell;
    // One spare cell surrounds the grown field. Grown bounds from 0 to 1 put gx0 at -0.25 and give
    // ceil(1.5 / 0.25) = 6 columns.
    columns = static_cast<int>(std::ceil((hx + kCell - gx0) / kCell));
    rows = static_cast<int>(std::ceil((hy + kCell - gy0) / kCell));
    std::vector<std::vector<int>> cells(static_cast<size_t>(columns) * rows);
    for (size_t i = 0; i < field.boxes.size(); ++i) {
        const FieldBox& fb = field.boxes[i];
        const float m = r + 0.01f;
        int cx0 = static_cast<int>((fb.centre.x - fb.size.x * 0.5f - m - gx0) / kCell);
        int cx1 = static_cast<int>((fb.centre.x + fb.size.x * 0.5f + m - gx0) / kCell);
        int cy0 = static_cast<int>((fb.centre.y - fb.size.y * 0.5f - m - gy0) / kCell);
        int cy1 = static_cast<int>((fb.centre.y + fb.size.y * 0.5f + m - gy0) / kCell);
        for (int cy = std::max(cy0, 0); cy <= std::min(cy1, rows - 1); ++cy)
            for (int cx = std::max(cx0, 0); cx <= std::min(cx1, columns - 1); ++cx)
                cells[static_cast<size_t>(cy) * columns + cx].push_back(static_cast<int>(i));
    }
    // Cell c owns the entries of cellBoxes from cellStart[c] up to cellStart[c + 1], so there is
    // one more start than there are cells. Cells holding 2, 0 and 3 boxes give starts 0, 2, 2, 5.
    cellStart.push_back(0);
    for (const auto& c : cells) {
        cellBoxes.insert(cellBoxes.end(), c.begin(), c.end());
        cellStart.push_back(static_cast<int>(cellBoxes.size()));
    }
    Rewind();
}

void ReferenceSweep::FindSeams() {
    // The field never moves, so each corner's neighbours across a narrow gap are found once: the
    // other box that holds a point just inside the face's line, two radii past the corner, and
    // not the point just outside it.
    const float level = r * 0.25f;
    for (size_t i = 0; i < boxes.size(); ++i)
        for (Corner& k : boxes[i].corners)
            for (Face& face : k.faces) {
                // With a radius of 0.2 the probe lies 0.4 past the corner and is tested 0.05 to
                // either side of the face's line. A neighbour must therefore be nearly flush with
                // this face; a step in level of more than a quarter radius is no seam.
                Vector2 probe = k.world + face.beyond * (2 * r);
                b2Vec2 in{(probe - face.normal * level).x, (probe - face.normal * level).y};
                b2Vec2 out{(probe + face.normal * level).x, (probe + face.normal * level).y};
                for (size_t j = 0; j < boxes.size(); ++j)
                    if (j != i && polygons[j].TestPoint(boxes[j].xf, in) &&
                        !polygons[j].TestPoint(boxes[j].xf, out)) {
                        face.neighbour = static_cast<int>(j);
                        break;
                    }
            }
}

// Leaves the hit and tie counts alone; ClearHits resets those.
void ReferenceSweep::Rewind() {
    const size_t n = start.size();
    x.resize(n);
    y.resize(n);
    vx.resize(n);
    vy.resize(n);
    speed.resize(n);
    lowestVy.resize(n);
    for (size_t i = 0; i < n; ++i) {
        x[i] = start[i].position.x;
        y[i] = start[i].position.y;
        vx[i] = start[i].velocity.x;
        vy[i] = start[i].velocity.y;
        speed[i] = start[i].velocity.Magnitude();
        // A speed of 10 with a minimum angle of 30 degrees gives a least vertical speed of 5. A
        // negative angle counts as zero, which turns the rule off.
        lowestVy[i] = speed[i] * std::sin(std::max(minBounce, 0.f) * engine::kDeg2Rad);
    }
    // Moved by hand: each looks for faces to leave at its next step, as a teleported circle does.
    sunk.assign(n, 1);
}

void ReferenceSweep::ClearHits() {
    std::fill(hits.begin(), hits.end(), 0);
    ties = 0;
}

std::vector<BallState> ReferenceSweep::Balls() const {
    std::vector<BallState> out;
    for (size_t i = 0; i < x.size(); ++i) out.push_back({{x[i], y[i]}, {vx[i], vy[i]}});
    return out;
}

// Writes each box once, though it may be listed in several cells, and drops those past `most`. A
// square wholly outside the grid by a cell or more makes an empty range and returns 0.
int ReferenceSweep::Near(Vector2 p, float half, int* out, int most) const {
    int cx0 = std::max(0, static_cast<int>((p.x - half - gx0) / kCell));
    int cx1 = std::min(columns - 1, static_cast<int>((p.x + half - gx0) / kCell));
    int cy0 = std::max(0, static_cast<int>((p.y - half - gy0) / kCell));
    int cy1 = std::min(rows - 1, static_cast<int>((p.y + half - gy0) / kCell));
    int n = 0;
    for (int cy = cy0; cy <= cy1; ++cy)
        for (int cx = cx0; cx <= cx1; ++cx) {
            size_t cell = static_cast<size_t>(cy) * columns + cx;
            for (int at = cellStart[cell]; at < cellStart[cell + 1]; ++at)
                if (std::find(out, out + n, cellBoxes[at]) == out + n && n < most)
                    out[n++] = cellBoxes[at];
        }
    return n;
}

bool ReferenceSweep::Penetration(int bi, Vector2 p, float& depth, Vector2& out) const {
    const b2Transform& xf = boxes[bi].xf;
    const b2PolygonShape& poly = polygons[bi];
    b2Vec2 q = b2MulT(xf, b2Vec2{p.x, p.y});
    float maxSep = -1e30f;
    int face = 0;
    for (int i = 0; i < 4; ++i) {
        float s = b2Dot(poly.m_normals[i], q - poly.m_vertices[i]);
        if (s > maxSep) {
            maxSep = s;
            face = i;
        }
    }
    // The centre is inside the box or on its edge, so the way out is through the nearest face.
    // With radius 0.2 and the centre 0.05 inside, maxSep is -0.05 and the depth 0.25.
    if (maxSep <= 0) {
        depth = r - maxSep;
        out = V2(b2Mul(xf.q, poly.m_normals[face]));
        return true;
    }
    // The largest face separation is never more than the true distance to the box, so this can
    // reject early without missing a contact.
    if (maxSep >= r + kSkin * 0.5f) return false;
    float best = 1e30f;
    b2Vec2 closest = q;
    for (int i = 0; i < 4; ++i) {
        b2Vec2 a = poly.m_vertices[i], b = poly.m_vertices[(i + 1) % 4];
        b2Vec2 e = b - a;
        float t = b2Clamp(b2Dot(q - a, e) / b2Max(b2Dot(e, e), 1e-12f), 0.f, 1.f);
        b2Vec2 c = a + t * e;
        float d = b2DistanceSquared(q, c);
        if (d < best) {
            best = d;
            closest = c;
        }
    }
    float dist = std::sqrt(best);
    // A distance near zero gives no usable direction to divide out. The depth returned below can
    // be slightly negative, down to half a skin.
    if (dist >= r + kSkin * 0.5f || dist < 1e-6f) return false;
    depth = r - dist;
    out = V2(b2Mul(xf.q, (1.f / dist) * (q - closest)));
    return true;
}

// Each round leaves only the deepest box, because moving out of one can push the ball into
// another; three rounds bound the work in a tight spot.
void ReferenceSweep::PushOut(Vector2& p) const {
    for (int round = 0; round < 3; ++round) {
        int near[16];
        int n = Near(p, 0, near, 16);
        float deepest = -1;
        Vector2 way;
        for (int k = 0; k < n; ++k) {
            float depth;
            Vector2 out;
            if (Penetration(near[k], p, depth, out) && depth > deepest) {
                deepest = depth;
                way = out;
            }
        }
        // Penetration reports nothing below minus half a skin, so this is true only when no box
        // was found and deepest is still -1.
        if (deepest < -kSkin) return;
        p = p + way * (deepest + kSkin);
    }
}

bool ReferenceSweep::Sunk(Vector2 p) const {
    int near[16];
    int n = Near(p, 0, near, 16);
    for (int k = 0; k < n; ++k) {
        float depth;
        Vector2 out;
        if (Penetration(near[k], p, depth, out)) return true;
    }
    return false;
}

ReferenceSweep::Hit ReferenceSweep::Cast(Vector2 from, Vector2 to, Vector2 dir) const {
    Hit best;
    // Larger than any fraction on the path, so it cannot pass for a tie by itself.
    float runnerUp = 2;
    const float margin = 0.01f;
    float lx = std::min(from.x, to.x) - margin, hx = std::max(from.x, to.x) + margin;
    float ly = std::min(from.y, to.y) - margin, hy = std::max(from.y, to.y) + margin;
    int cx0 = std::max(0, static_cast<int>((lx - gx0) / kCell));
    int cx1 = std::min(columns - 1, static_cast<int>((hx - gx0) / kCell));
    int cy0 = std::max(0, static_cast<int>((ly - gy0) / kCell));
    int cy1 = std::min(rows - 1, static_cast<int>((hy - gy0) / kCell));
    int seen[16];
    int nSeen = 0;
    const b2Vec2 P1{from.x, from.y}, P2{to.x, to.y};
    for (int cy = cy0; cy <= cy1; ++cy)
        for (int cx = cx0; cx <= cx1; ++cx) {
            size_t cell = static_cast<size_t>(cy) * columns + cx;
            for (int at = cellStart[cell]; at < cellStart[cell + 1]; ++at) {
                int bi = cellBoxes[at];
                // A box spanning several cells must be tested once: a second test would find the
                // same hit again and make it look like a tie.
                if (std::find(seen, seen + nSeen, bi) != seen + nSeen) continue;
                if (nSeen < 16) seen[nSeen++] = bi;
                const Box& b = boxes[bi];
                b2Vec2 p1 = b2MulT(b.xf.q, P1 - b.xf.p), p2 = b2MulT(b.xf.q, P2 - b.xf.p);
                b2Vec2 d = p2 - p1;
                for (int i = 0; i < 4; ++i) {
                    // The grown edge, two-sided, as Box2D casts it.
                    float numerator = b2Dot(b.normal[i], b.v1[i] - p1);
                    float denominator = b2Dot(b.normal[i], d);
                    // A zero denominator means the path runs parallel to the edge. Faces the ball
                    // is moving away from are ignored, so one it has just bounced off does not
                    // stop it again.
                    if (denominator != 0.0f && Vector2::Dot(b.outward[i], dir) < 0) {
                        float t = numerator / denominator;
                        if (t >= 0.0f && t <= 1.0f) {
                            b2Vec2 q = p1 + t * d, e = b.v2[i] - b.v1[i];
                            float rr = b2Dot(e, e);
                            // Where the crossing falls along the edge, 0 at v1 and 1 at v2. An
                            // edge of no length gets -1 and so counts as missed.
                            float s = rr != 0.0f ? b2Dot(q - b.v1[i], e) / rr : -1.0f;
                            if (s >= 0.0f && s <= 1.0f)
                                Keep(best, runnerUp, {bi, -1, t, b.outward[i]});
                        }
                    }
                    // The corner circle.
                    b2Vec2 s = P1 - b.centre[i];
                    float c0 = b2Dot(s, s) - r * r;
                    b2Vec2 ray = P2 - P1;
                    float c = b2Dot(s, ray), rr = b2Dot(ray, ray);
                    float sigma = c * c - rr * c0;
                    if (sigma < 0.0f || rr < b2_epsilon) continue;
                    // The nearer root, still scaled by rr. From s = (-1, 0) along ray (2, 0) with
                    // radius 0.2, c0 is 0.96, sigma 0.16 and a 1.6; divided by rr = 4 that is
                    // fraction 0.4, with the centre 0.2 from the corner. A start inside the circle
                    // gives a negative root and no hit.
                    float a = -(c + std::sqrt(sigma));
                    if (0.0f <= a && a <= rr) {
                        a /= rr;
                        b2Vec2 n = s + a * ray;
                        n.Normalize();
                        if (Vector2::Dot(V2(n), dir) < 0) Keep(best, runnerUp, {bi, i, a, V2(n)});
                    }
                }
            }
        }
    // Box2D takes whichever of two shapes struck at the same fraction its tree gives last; a
    // plain loop cannot know that order.
    best.tie = best.box >= 0 && runnerUp - best.fraction <= best.fraction * 1e-6f + 1e-8f;
    return best;
}

void ReferenceSweep::Step(float dt) {
    const size_t n = x.size();
    for (size_t i = 0; i < n; ++i) {
        Vector2 p{x[i], y[i]}, v{vx[i], vy[i]};
        if (sunk[i]) PushOut(p);
        const float sp = speed[i];
        const float minVy = lowestVy[i];
        float left = 1;
        for (int h = 0;; ++h) {
            Vector2 d = v * (dt * left);
            float length = d.Magnitude();
            // Also keeps the division below from meeting a zero length.
            if (length < 1e-6f) break;
            Vector2 dir = d / length;
            Vector2 end = p + d;
            Hit hit = Cast(p, end, dir);
            ties += hit.tie;
            if (hit.box < 0) {
                p = end;
                break;
            }
            float f = hit.fraction;
            Vector2 contact = p + d * f;
            // The skin is a distance, so it is divided by the length to become a fraction: 0.0005
            // of a move of 0.2. The clamp keeps a ball already within the skin from stepping
            // backwards.
            p = p + d * std::max(0.f, f - kSkin / length);
            // With a cap of 4, four hits bounce and are counted. A fifth ends the step with the
            // ball short of the surface, its velocity unchanged and the hit uncounted.
            if (h >= maxHits) break;
            Vector2 nrm = hit.normal;
            int neighbour = -1;
            if (hit.corner >= 0) {
                const Corner& k = boxes[hit.box].corners[hit.corner];
                // A copy, since the order is swapped for this hit only: the face turned more
                // towards the ball is tried first.
                Face faces[2] = {k.faces[0], k.faces[1]};
                Vector2 toCentre = (contact - k.world).Normalized();
                if (Vector2::Dot(faces[1].normal, toCentre) >
                    Vector2::Dot(faces[0].normal, toCentre))
                    std::swap(faces[0], faces[1]);
                for (const Face& face : faces) {
                    // A corner on a seam acts as part of one flat face, so it takes that face's
                    // normal. If neither face qualifies, the round corner's normal stands.
                    if (Vector2::Dot(face.normal, toCentre) <= 0 || face.neighbour < 0) continue;
                    nrm = face.normal;
                    neighbour = face.neighbour;
                    break;
                }
            }
            Vector2 bounced = Vector2::Reflect(v, nrm);
            Vector2 bdir = bounced.Normalized();
            Vector2 kept = bdir * sp;
            // Too flat a bounce is steepened and the sideways part shortened to keep the speed: at
            // speed 10 with a minimum of 5, (9.95, 1) becomes about (8.66, 5). A vertical speed of
            // exactly zero is sent downwards.
            if (std::fabs(kept.y) < minVy) {
                float nvy = kept.y > 0 ? minVy : -minVy;
                float nvx =
                    std::sqrt(std::max(sp * sp - nvy * nvy, 0.f)) * (kept.x < 0 ? -1.f : 1.f);
                kept = {nvx, nvy};
            }
            // Steepening can turn the ball back into the surface it struck; then the plain
            // reflection is used, even if it is shallow.
            v = Vector2::Dot(kept, nrm) > 0 ? kept : bdir * sp;
            ++hits[static_cast<size_t>(hit.box)];
            if (neighbour >= 0) ++hits[static_cast<size_t>(neighbour)];
            // f is a share of the current move, not of the whole step: two hits at 0.5 each leave
            // a quarter of the step.
            left *= 1 - f;
        }
        x[i] = p.x;
        y[i] = p.y;
        sunk[i] = Sunk(p);
        vx[i] = v.x;
        vy[i] = v.y;
    }
}
