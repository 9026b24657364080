/*
 * Copies the edges and circles of a Box2D world's enabled bodies into flat arrays behind a uniform
 * grid, and answers ray casts from those copies. Build must run before Cast, and again once shapes
 * or transforms change. Cast visits the cells under the path's box, tests each solid there once
 * and keeps the nearest hit. A false return means the answer cannot be settled here; true with an
 * empty hit means nothing was struck.
 */
#include "physics/internal/GrownShapes.h"

#include <algorithm>
#include <cmath>

#include "physics/Collider2D.h"

namespace engine {

namespace {
// Round shapes' boxes and rounding are covered by this much more in the grid.
constexpr float kMargin = 0.02f;

Vector2 V2(b2Vec2 v) {
    return {v.x, v.y};
}

// The nearest and the next nearest accepted fraction.
void Keep(GrownShapes::Hit& best, float& runnerUp, const GrownShapes::Hit& h) {
    if (!best.fixture || h.fraction < best.fraction) {
        // The old best becomes a candidate for second place: fractions 0.5, 0.3 and 0.4, in that
        // order, leave best at 0.3 and runnerUp at 0.4.
        if (best.fixture) runnerUp = std::min(runnerUp, best.fraction);
        best = h;
    } else {
        runnerUp = std::min(runnerUp, h.fraction);
    }
}
}  // namespace

void GrownShapes::Build(const b2World& query) {
    shapes.clear();
    solids.clear();
    everySolid.clear();
    columns = rows = 0;
    float lx = 1e30f, ly = 1e30f, hx = -1e30f, hy = -1e30f;
    std::vector<b2AABB> boxes;
    for (const b2Body* body = query.GetBodyList(); body; body = body->GetNext()) {
        if (!body->IsEnabled()) continue;
        // A solid is one body's unbroken run in shapes, from first on; count grows with each edge
        // or circle stored.
        Solid s{static_cast<int>(shapes.size()), 0, nullptr};
        b2AABB box;
        box.lowerBound = {1e30f, 1e30f};
        box.upperBound = {-1e30f, -1e30f};
        const b2Transform& xf = body->GetTransform();
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            s.owner = reinterpret_cast<const Collider2D*>(
                const_cast<b2Fixture*>(f)->GetUserData().pointer);
            Shape shape{};
            shape.xf = xf;
            shape.fixture = f;
            if (f->GetShape()->GetType() == b2Shape::e_edge) {
                auto* e = static_cast<const b2EdgeShape*>(f->GetShape());
                shape.edge = true;
                shape.v1 = e->m_vertex1;
                shape.v2 = e->m_vertex2;
                b2Vec2 along = e->m_vertex2 - e->m_vertex1;
                // Box2D's ray cast makes this normal afresh each time, the same way.
                shape.normal = {along.y, -along.x};
                shape.normal.Normalize();
                b2Vec2 local{along.y, -along.x};
                local.Normalize();
                // The outward side lies to the right when going from v1 to v2: an edge from (0, 0)
                // to (2, 0) has the local normal (0, -1). The result needs it in world space,
                // while shape.normal stays local for the cast.
                shape.outward = V2(b2Mul(xf.q, local));
            } else if (f->GetShape()->GetType() == b2Shape::e_circle) {
                auto* c = static_cast<const b2CircleShape*>(f->GetShape());
                shape.edge = false;
                shape.centre = xf.p + b2Mul(xf.q, c->m_p);
                shape.radius = c->m_radius;
            } else {
                // Other shape types are not copied, and a body with nothing else is dropped below.
                continue;
            }
            b2AABB fb;
            f->GetShape()->ComputeAABB(&fb, xf, 0);
            box.Combine(fb);
            shapes.push_back(shape);
            ++s.count;
        }
        if (s.count == 0) continue;
        solids.push_back(s);
        boxes.push_back(box);
        lx = std::min(lx, box.lowerBound.x);
        ly = std::min(ly, box.lowerBound.y);
        hx = std::max(hx, box.upperBound.x);
        hy = std::max(hy, box.upperBound.y);
    }
    seen.assign(solids.size(), castNumber);
    if (solids.empty()) return;
    x0 = lx - kCell;
    y0 = ly - kCell;
    float w = hx + kCell - x0, h = hy + kCell - y0;
    // An extent that is not finite or is too large is never gridded: columns stays 0 and Cast
    // tests everySolid. The check precedes the conversions to int, which are undefined for
    // infinity and NaN.
    if (!std::isfinite(w) || !std::isfinite(h) || w / kCell > kMaxSide || h / kCell > kMaxSide) {
        for (size_t i = 0; i < solids.size(); ++i) everySolid.push_back(static_cast<int>(i));
        return;
    }
    columns = static_cast<int>(std::ceil(w / kCell));
    rows = static_cast<int>(std::ceil(h / kCell));
    // Counted, then filled: one flat list of solids, cell after cell.
    std::vector<int> count(static_cast<size_t>(columns) * rows + 1, 0);
    // Visits the cells under a box widened by kMargin, cut to the grid. Counting and filling both
    // use it, so they agree on every cell.
    auto span = [&](const b2AABB& b, auto visit) {
        int cx0 = std::max(0, static_cast<int>((b.lowerBound.x - kMargin - x0) / kCell));
        int cy0 = std::max(0, static_cast<int>((b.lowerBound.y - kMargin - y0) / kCell));
        int cx1 = std::min(columns - 1, static_cast<int>((b.upperBound.x + kMargin - x0) / kCell));
        int cy1 = std::min(rows - 1, static_cast<int>((b.upperBound.y + kMargin - y0) / kCell));
        for (int y = cy0; y <= cy1; ++y)
            for (int x = cx0; x <= cx1; ++x) visit(static_cast<size_t>(y) * columns + x);
    };
    for (const b2AABB& b : boxes) span(b, [&](size_t cell) { ++count[cell + 1]; });
    // Counts sit one slot to the right, so the running sum turns them into start offsets: cells
    // with 2, 0 and 3 solids give 0, 2, 2, 5, the last being the total.
    for (size_t i = 1; i < count.size(); ++i) count[i] += count[i - 1];
    // Copied before the fill, which moves each count[cell] on past the solids it writes.
    cellStart = count;
    cellSolids.assign(static_cast<size_t>(count.back()), 0);
    for (size_t i = 0; i < boxes.size(); ++i)
        span(boxes[i], [&](size_t cell) {
            cellSolids[static_cast<size_t>(count[cell]++)] = static_cast<int>(i);
        });
}

bool GrownShapes::Cast(Vector2 a, Vector2 b, Vector2 dir, std::uint16_t category,
                       std::uint16_t mask, Hit& hit) const {
    hit = {};
    float runnerUp = 2;
    const b2Vec2 p1in{a.x, a.y}, p2in{b.x, b.y};
    // A solid that spans several cells comes up repeatedly; the stamp lets a cast test it once
    // without clearing seen. Because this state changes even in a const method, two casts on one
    // object must not overlap.
    const std::uint32_t stamp = ++castNumber;
    auto test = [&](int si) {
        if (seen[static_cast<size_t>(si)] == stamp) return;
        seen[static_cast<size_t>(si)] = stamp;
        const Solid& s = solids[static_cast<size_t>(si)];
        // The filter of the solid's own shape, as the query world's callback reads it.
        const b2Fixture* source = s.owner ? s.owner->Fixture() : nullptr;
        if (!source) return;
        const b2Filter& f = source->GetFilterData();
        // Both sides must accept: a solid with category 2 and mask 4 is met by a cast with
        // category 4 and mask 6.
        if (!(f.categoryBits & mask) || !(f.maskBits & category)) return;
        for (int k = s.first; k < s.first + s.count; ++k) {
            const Shape& sh = shapes[static_cast<size_t>(k)];
            if (sh.edge) {
                // Edges answer from either side; only the outer one is a surface, and a path
                // that does not head into it is not asked about it at all.
                if (Vector2::Dot(sh.outward, dir) >= 0) continue;
                // b2EdgeShape::RayCast, two-sided, with the ray's full length.
                b2Vec2 p1 = b2MulT(sh.xf.q, p1in - sh.xf.p);
                b2Vec2 p2 = b2MulT(sh.xf.q, p2in - sh.xf.p);
                b2Vec2 d = p2 - p1;
                // Worked case: edge (0, 0) to (2, 0) with normal (0, -1), path (1, -1) to (1, 1).
                // The numerator is -1 and the denominator -2, so t is 0.5; q is (1, 0) and along
                // is 0.5, inside the edge.
                float numerator = b2Dot(sh.normal, sh.v1 - p1);
                float denominator = b2Dot(sh.normal, d);
                if (denominator == 0.0f) continue;
                float t = numerator / denominator;
                if (t < 0.0f || 1.0f < t) continue;
                b2Vec2 q = p1 + t * d;
                b2Vec2 r = sh.v2 - sh.v1;
                float rr = b2Dot(r, r);
                if (rr == 0.0f) continue;
                float along = b2Dot(q - sh.v1, r) / rr;
                if (along < 0.0f || 1.0f < along) continue;
                Keep(hit, runnerUp, {sh.fixture, sh.outward, t});
            } else {
                // b2CircleShape::RayCast.
                b2Vec2 s0 = p1in - sh.centre;
                float c0 = b2Dot(s0, s0) - sh.radius * sh.radius;
                b2Vec2 r = p2in - p1in;
                float c = b2Dot(s0, r);
                float rr = b2Dot(r, r);
                float sigma = c * c - rr * c0;
                if (sigma < 0.0f || rr < b2_epsilon) continue;
                // The nearer root, still scaled by rr. For a unit circle at the origin and a path
                // from (-3, 0) to (1, 0), c is -12, rr 16 and sigma 16, so at is 8 and the
                // fraction 0.5. A path that starts inside the circle gives a negative root and is
                // skipped.
                float at = -(c + b2Sqrt(sigma));
                if (!(0.0f <= at && at <= 1.0f * rr)) continue;
                at /= rr;
                b2Vec2 n = s0 + at * r;
                n.Normalize();
                if (Vector2::Dot(V2(n), dir) >= 0) continue;
                Keep(hit, runnerUp, {sh.fixture, V2(n), at});
            }
        }
    };
    if (columns == 0) {
        for (int si : everySolid) test(si);
    } else {
        float lx = std::min(a.x, b.x) - kMargin, hx = std::max(a.x, b.x) + kMargin;
        float ly = std::min(a.y, b.y) - kMargin, hy = std::max(a.y, b.y) + kMargin;
        if (!(lx == lx && ly == ly && hx == hx && hy == hy)) return false;  // Box2D settles NaN
        // Cells beyond the grid hold nothing: the range is cut to it.
        auto cell = [](float v, int n) {
            // Clamped while still a float, since converting a value beyond int's range is
            // undefined.
            return static_cast<int>(std::clamp(v / kCell, 0.f, static_cast<float>(n - 1)));
        };
        int cx0 = cell(lx - x0, columns), cx1 = cell(hx - x0, columns);
        int cy0 = cell(ly - y0, rows), cy1 = cell(hy - y0, rows);
        for (int y = cy0; y <= cy1; ++y)
            for (int x = cx0; x <= cx1; ++x) {
                size_t at = static_cast<size_t>(y) * columns + x;
                for (int i = cellStart[at]; i < cellStart[at + 1]; ++i)
                    test(cellSolids[static_cast<size_t>(i)]);
            }
    }
    // Two shapes struck at the same fraction, to a few roundings: Box2D's pick depends on its
    // tree. Anything further apart is the nearest in any order.
    if (hit.fixture && runnerUp - hit.fraction <= hit.fraction * 1e-6f + 1e-8f) return false;
    return true;
}

}  // namespace engine
