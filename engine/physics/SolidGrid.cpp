/*
 * Marks the grid cells touched by the boxes of enabled bodies' shapes, so that a path through
 * empty cells can skip its ray cast. Build walks the world twice, first for the extent and then to
 * mark; MayHit looks up the cells under the path's bounding box. False means no marked cell was
 * met, while true means only that a cast is needed. The grid is a snapshot, so Build must run
 * again after solids move or change.
 */
#include "SolidGrid.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Every enabled solid's bounding box, shape child by shape child.
template <typename Visit>
void ForEachBox(const b2World& world, const std::function<bool(const b2Fixture&)>* keep,
                Visit visit) {
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        if (!b->IsEnabled()) continue;
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            if (keep && !(*keep)(*f)) continue;
            // A chain has one child per segment, so it marks the cells around its segments and not
            // its whole bounding box.
            for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                b2AABB box;
                f->GetShape()->ComputeAABB(&box, b->GetTransform(), i);
                visit(box);
            }
        }
    }
}
}  // namespace

void SolidGrid::Build(const b2World& world) {
    BuildOf(world, nullptr);
}

void SolidGrid::Build(const b2World& world, const std::function<bool(const b2Fixture&)>& keep) {
    BuildOf(world, &keep);
}

void SolidGrid::BuildOf(const b2World& world, const std::function<bool(const b2Fixture&)>* keep) {
    // MayHit takes 0 columns as no grid and answers true, so an empty world or an early return
    // leads to a cast and not to a missed hit.
    columns = rows = 0;
    float lx = 0, ly = 0, hx = 0, hy = 0;
    bool any = false;
    ForEachBox(world, keep, [&](const b2AABB& box) {
        lx = any ? std::min(lx, box.lowerBound.x) : box.lowerBound.x;
        ly = any ? std::min(ly, box.lowerBound.y) : box.lowerBound.y;
        hx = any ? std::max(hx, box.upperBound.x) : box.upperBound.x;
        hy = any ? std::max(hy, box.upperBound.y) : box.upperBound.y;
        any = true;
    });
    if (!any) return;
    x0 = lx - kCell;
    y0 = ly - kCell;
    float w = hx + kCell - x0, h = hy + kCell - y0;
    if (!std::isfinite(w) || !std::isfinite(h) || w / kCell > kMaxSide || h / kCell > kMaxSide)
        return;  // never gridded: every path casts
    int c = static_cast<int>(std::ceil(w / kCell)), r = static_cast<int>(std::ceil(h / kCell));
    marked.assign(static_cast<size_t>(c) * r, 0);
    columns = c;
    rows = r;
    ForEachBox(world, keep, [&](const b2AABB& box) {
        // kMargin widens the boxes here and the path in MayHit, so a near miss still counts as a
        // touch.
        int cx0 = std::max(0, static_cast<int>((box.lowerBound.x - kMargin - x0) / kCell));
        int cy0 = std::max(0, static_cast<int>((box.lowerBound.y - kMargin - y0) / kCell));
        int cx1 = std::min(c - 1, static_cast<int>((box.upperBound.x + kMargin - x0) / kCell));
        int cy1 = std::min(r - 1, static_cast<int>((box.upperBound.y + kMargin - y0) / kCell));
        for (int y = cy0; y <= cy1; ++y)
            for (int x = cx0; x <= cx1; ++x) marked[static_cast<size_t>(y) * c + x] = 1;
    });
}

bool SolidGrid::MayHit(Vector2 a, Vector2 b) const {
    if (columns == 0) return true;
    float lx = std::min(a.x, b.x) - kMargin, hx = std::max(a.x, b.x) + kMargin;
    float ly = std::min(a.y, b.y) - kMargin, hy = std::max(a.y, b.y) + kMargin;
    // Beyond the grid (or not a number) the path may meet anything.
    if (!(lx >= x0 && ly >= y0 && hx < x0 + columns * kCell && hy < y0 + rows * kCell)) return true;
    // The bounds check above leaves no negative offsets, so truncation rounds down as needed.
    int cx0 = static_cast<int>((lx - x0) / kCell), cx1 = static_cast<int>((hx - x0) / kCell);
    int cy0 = static_cast<int>((ly - y0) / kCell), cy1 = static_cast<int>((hy - y0) / kCell);
    // Rounding in the division can still give an index one past the last cell.
    cx1 = std::min(cx1, columns - 1);
    cy1 = std::min(cy1, rows - 1);
    for (int y = cy0; y <= cy1; ++y)
        for (int x = cx0; x <= cx1; ++x)
            if (marked[static_cast<size_t>(y) * columns + x]) return true;
    return false;
}

}  // namespace engine
