#include "Renderer.h"

#include <algorithm>

namespace engine {

// The registry behind Renderer::InOrder: one bucket per sorting order in use, lowest first, each
// holding its renderers by enable serial. A disabled renderer leaves a hole, filled in when a
// bucket is more holes than renderers, so that a despawn costs no search.
class RendererBuckets {
public:
    void Add(Renderer* r) {
        Bucket& b = BucketFor(r->sortingOrder);
        r->bucketOrder = b.order;
        // Serials only grow, so a newly enabled renderer goes last.
        if (!b.list.empty() && b.list.back() && b.list.back()->enableSerial > r->enableSerial) {
            Insert(b, r);
            return;
        }
        r->slot = b.list.size();
        b.list.push_back(r);
    }

    void Remove(Renderer* r) {
        Bucket* b = Find(r->bucketOrder);
        if (!b || r->slot >= b->list.size() || b->list[r->slot] != r) return;
        b->list[r->slot] = nullptr;
        if (++b->holes * 2 > b->list.size()) Compact(*b);
    }

    const std::vector<Renderer*>& InOrder() {
        ordered.clear();
        moved.clear();
        for (Bucket& b : buckets)
            for (Renderer*& r : b.list) {
                if (!r) continue;
                if (r->sortingOrder == b.order) {
                    ordered.push_back(r);
                    continue;
                }
                moved.push_back(r);
                r = nullptr;
                ++b.holes;
            }
        if (moved.empty()) return ordered;
        for (Bucket& b : buckets) Compact(b);
        for (Renderer* r : moved) Insert(BucketFor(r->sortingOrder), r);
        ordered.clear();
        for (Bucket& b : buckets)
            for (Renderer* r : b.list)
                if (r) ordered.push_back(r);
        return ordered;
    }

private:
    struct Bucket {
        int order = 0;
        std::vector<Renderer*> list;
        size_t holes = 0;
    };

    Bucket* Find(int order) {
        auto at = std::lower_bound(buckets.begin(), buckets.end(), order,
                                   [](const Bucket& b, int o) { return b.order < o; });
        return at != buckets.end() && at->order == order ? &*at : nullptr;
    }

    Bucket& BucketFor(int order) {
        auto at = std::lower_bound(buckets.begin(), buckets.end(), order,
                                   [](const Bucket& b, int o) { return b.order < o; });
        if (at == buckets.end() || at->order != order) {
            at = buckets.insert(at, Bucket{});
            at->order = order;
        }
        return *at;
    }

    // By serial, among the renderers already there (a renderer whose order changed).
    static void Insert(Bucket& b, Renderer* r) {
        Compact(b);
        r->bucketOrder = b.order;
        auto at = std::lower_bound(
            b.list.begin(), b.list.end(), r->enableSerial,
            [](const Renderer* x, long serial) { return x->enableSerial < serial; });
        at = b.list.insert(at, r);
        for (auto i = at; i != b.list.end(); ++i) (*i)->slot = static_cast<size_t>(i - b.list.begin());
    }

    static void Compact(Bucket& b) {
        if (b.holes == 0) return;
        size_t n = 0;
        for (Renderer* r : b.list)
            if (r) {
                r->slot = n;
                b.list[n++] = r;
            }
        b.list.resize(n);
        b.holes = 0;
    }

    std::vector<Bucket> buckets;
    std::vector<Renderer*> ordered, moved;
};

namespace {
RendererBuckets& Registry() {
    static RendererBuckets all;
    return all;
}
long serial = 0;
}  // namespace

void Renderer::OnEnable() {
    enableSerial = ++serial;
    Registry().Add(this);
}

void Renderer::OnDisable() {
    Registry().Remove(this);
}

const std::vector<Renderer*>& Renderer::InOrder() {
    return Registry().InOrder();
}

}  // namespace engine
