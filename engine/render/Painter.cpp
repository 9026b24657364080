#include "render/Painter.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <unordered_map>

#include "core/Log.h"
#include "render/internal/PixelBlend.h"
#include "render/sdl/ScaledCopy.h"
#include "render/sdl/SdlHandles.h"
#include "render/sdl/TextPainter.h"

namespace engine {

namespace {

constexpr int kMaxSurfaceSide = 16384;
constexpr float kPi = 3.14159265358979f;
// The largest copy kept scaled once, in pixels: thin panel rims and small sprites, never a
// whole panel.
constexpr long kMaxScaledPixels = 256 * 256;
constexpr long kMaxStraightPixels = 1024 * 1024;
constexpr int kMaxLargeCopies = 8;
bool KeepsScaled(int w, int h) {
    return static_cast<long>(w) * h <= kMaxScaledPixels;
}

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

SDL_Color ToSdl(Color c) {
    return sdl::ToSdlColor(c.r, c.g, c.b, c.a);
}

SDL_Vertex Vertex(Vector2 p, SDL_Color c, Vector2 uv = {}) {
    return SDL_Vertex{{p.x, p.y}, c, {uv.x, uv.y}};
}

}  // namespace

struct Painter::Impl {
    // An image to blend straight into a software frame: its pixels and, for each row, where the
    // pixels with any alpha start and end, and the first run of opaque ones between, so that a
    // disc costs a copy of its middle and a blend of its rim only.
    struct Straight {
        struct Row {
            int first, opaqueFirst, opaqueLast, last;
        };
        std::vector<uint32_t> pixels;
        std::vector<Row> rows;
        // For an image narrow enough that each row's bits fit one 64-bit word read from the byte
        // its left edge falls in: per bit offset of that edge in the byte (0-7) and per row, the
        // bits of the row's pixels with any alpha and of its opaque run.
        struct RowBits {
            uint64_t any, opaque;
        };
        std::vector<RowBits> bits;
        static constexpr int kMaxBitsWidth = 64 - 7;
    };
    // `swapRedBlue` for a frame whose bytes go B, G, R (a window's surface).
    static Straight MakeStraight(std::vector<uint32_t> pixels, int w, int h, bool swapRedBlue) {
        if (swapRedBlue)
            for (uint32_t& p : pixels) p = (p & 0xff00ff00u) | (p >> 16 & 0xffu) | (p & 0xffu) << 16;
        Straight image;
        image.rows.resize(static_cast<size_t>(h));
        for (int y = 0; y < h; ++y) {
            const uint32_t* p = pixels.data() + static_cast<size_t>(y) * w;
            auto alpha = [p](int x) { return p[x] >> 24; };
            int first = 0, last = w;
            while (first < w && alpha(first) == 0) ++first;
            while (last > first && alpha(last - 1) == 0) --last;
            int opaqueFirst = first;
            while (opaqueFirst < last && alpha(opaqueFirst) != 255) ++opaqueFirst;
            int opaqueLast = opaqueFirst;
            while (opaqueLast < last && alpha(opaqueLast) == 255) ++opaqueLast;
            image.rows[static_cast<size_t>(y)] = {first, opaqueFirst, opaqueLast, last};
        }
        if (w <= Straight::kMaxBitsWidth) {
            auto span = [](int from, int to, int shift) {
                return to > from ? ((1ull << (to - from)) - 1) << (from + shift) : 0;
            };
            image.bits.resize(static_cast<size_t>(h) * 8);
            for (int shift = 0; shift < 8; ++shift)
                for (int y = 0; y < h; ++y) {
                    const Straight::Row& r = image.rows[static_cast<size_t>(y)];
                    image.bits[static_cast<size_t>(shift) * h + y] = {
                        span(r.first, r.last, shift), span(r.opaqueFirst, r.opaqueLast, shift)};
                }
        }
        image.pixels = std::move(pixels);
        return image;
    }

    struct Texture {
        sdl::TexturePtr texture;
        int w = 0, h = 0;
        // Small images keep their pixels, to tell whether a slice's middle is one opaque colour;
        // the answer is kept for the border last asked about.
        std::vector<uint32_t> pixels;
        SliceBorder plainChecked{-1, -1, -1, -1};
        bool plainMiddle = false;
        uint32_t middleColor = 0;
        int insetX = 0, insetY = 0;
        Straight straight;  // made the first time the image is blended straight
    };
    // Copies of (part of) an image scaled once to one size: the texture, the part of it, the
    // size drawn.
    struct ScaledKey {
        TextureId id;
        SDL_Rect src;
        int w, h;
        bool operator==(const ScaledKey& o) const {
            return id == o.id && src.x == o.src.x && src.y == o.src.y && src.w == o.src.w &&
                   src.h == o.src.h && w == o.w && h == o.h;
        }
    };
    struct ScaledHash {
        size_t operator()(const ScaledKey& k) const {
            uint64_t a = (uint64_t(k.id) << 32) ^ (uint64_t(k.w) << 16) ^ uint64_t(k.h);
            uint64_t b = (uint64_t(k.src.x) << 48) ^ (uint64_t(k.src.y) << 32) ^
                         (uint64_t(k.src.w) << 16) ^ uint64_t(k.src.h);
            return std::hash<uint64_t>()(a ^ (b * 0x9E3779B97F4A7C15ull));
        }
    };
    // Sizes asked for once lately: a copy is made the second time a size is asked for, so that
    // sizes that only pass by (a panel scaling in) are drawn directly and never kept.
    std::array<ScaledKey, 64> recent{};
    size_t recentNext = 0;
    ScaledKey lastKey{};
    SDL_Texture* lastScaled = nullptr;
    static constexpr size_t kMaxScaledCopies = 256;
    static constexpr int kMaxKeptPixels = 128 * 128;

    // Declaration order is destruction order reversed: fonts and textures go before the
    // renderer, the renderer before its surface, and SDL_ttf last of all.
    sdl::TtfLibrary ttf;
    sdl::SurfacePtr surface;  // only for a software painter
    sdl::RendererPtr renderer;
    std::unordered_map<TextureId, Texture> textures;
    std::unordered_map<ScaledKey, sdl::TexturePtr, ScaledHash> scaled;
    // The pixels of kept copies, read back once, to blend them straight into a software frame;
    // dropped with the copies.
    std::unordered_map<SDL_Texture*, Straight> copyPixels;
    // The last one asked for: balls come in runs of one copy. Forgotten with any of them.
    SDL_Texture* lastPixelsOf = nullptr;
    const Straight* lastPixels = nullptr;
    void ForgetPixels() {
        lastPixelsOf = nullptr;
        lastPixels = nullptr;
    }
    TextureId nextId = 1;
    std::unique_ptr<sdl::TextPainter> text;
    // Scratch buffers for geometry, kept so steady frames do not allocate.
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    explicit Impl(sdl::SurfacePtr target, sdl::RendererPtr r)
        : surface(std::move(target)), renderer(std::move(r)) {
        if (!ttf.Ok()) Log::Error(std::string("Text: SDL_ttf did not start: ") + TTF_GetError());
        SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
        text = std::make_unique<sdl::TextPainter>(renderer.get());
        text->straight = [this](SDL_Texture* texture, const SDL_Rect& dst, SDL_Color tint) {
            if (texture && BlendsStraight()) {
                const Straight* image = PixelsOf(texture, dst.w, dst.h);
                if (image && BlendStraight(*image, dst.w, dst.h, dst.x, dst.y, tint)) return true;
            }
            FlushStraight();  // SDL draws what follows: the queue goes first
            return false;
        };
        text->forget = [this](SDL_Texture* texture) {
            FlushStraight();
            copyPixels.erase(texture);
            ForgetPixels();
        };
    }

    Texture* Find(TextureId id) {
        auto found = textures.find(id);
        return found == textures.end() ? nullptr : &found->second;
    }

    void Geometry(SDL_Texture* texture) {
        if (vertices.empty() || indices.empty()) return;
        SDL_RenderGeometry(renderer.get(), texture, vertices.data(),
                           static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
    }

    // Whether the slices' middle (with a pixel around it, which linear filtering reads) is one
    // opaque colour, and how far in from the image's sides that colour starts along the middle
    // band (insetX) and the middle column (insetY): the edge pieces are that colour too past
    // their outer rim.
    static bool PlainMiddle(Texture& t, const int sx[4], const int sy[4]) {
        if (t.pixels.empty()) return false;
        SliceBorder border{static_cast<float>(sx[1]), static_cast<float>(sy[1]),
                           static_cast<float>(sx[2]), static_cast<float>(sy[2])};
        const SliceBorder& seen = t.plainChecked;
        if (seen.left == border.left && seen.top == border.top && seen.right == border.right &&
            seen.bottom == border.bottom)
            return t.plainMiddle;
        t.plainChecked = border;
        t.plainMiddle = false;
        int x0 = std::max(sx[1] - 1, 0), x1 = std::min(sx[2] + 1, t.w);
        int y0 = std::max(sy[1] - 1, 0), y1 = std::min(sy[2] + 1, t.h);
        if (x1 <= x0 || y1 <= y0) return false;
        uint32_t first = t.pixels[static_cast<size_t>(y0) * t.w + x0];
        if (reinterpret_cast<const uint8_t*>(&first)[3] != 255) return false;
        auto plain = [&](int ax, int ay, int bx, int by) {
            for (int y = ay; y < by; ++y)
                for (int x = ax; x < bx; ++x)
                    if (t.pixels[static_cast<size_t>(y) * t.w + x] != first) return false;
            return true;
        };
        if (!plain(x0, y0, x1, y1)) return false;
        // Grow the band out to the sides while it stays the same colour, keeping it symmetric
        // with the slices (left and right insets alike) only when the borders are.
        int ix = sx[1], iy = sy[1];
        while (ix > 0 && plain(ix - 1, y0, ix, y1) && plain(t.w - ix, y0, t.w - ix + 1, y1)) --ix;
        while (iy > 0 && plain(x0, iy - 1, x1, iy) && plain(x0, t.h - iy, x1, t.h - iy + 1)) --iy;
        t.middleColor = first;
        t.insetX = ix;
        t.insetY = iy;
        t.plainMiddle = true;
        return true;
    }

    // The part `src` of the image at `w` x `h`, scaled once and kept; null the first time a size
    // is asked for, or when it cannot be made.
    // With `now`, it is made the first time too.
    SDL_Texture* ScaledCopy(TextureId id, Texture& t, SDL_Rect src, int w, int h,
                            bool now = false) {
        ScaledKey key{id, src, w, h};
        // Balls come in runs of one image at one size.
        if (lastScaled && lastKey == key) return lastScaled;
        auto found = scaled.find(key);
        if (found != scaled.end()) {
            lastKey = key;
            return lastScaled = found->second.get();
        }
        if (!now && std::find(recent.begin(), recent.end(), key) == recent.end()) {
            recent[recentNext++ % recent.size()] = key;
            return nullptr;
        }
        if (scaled.size() >= kMaxScaledCopies) {  // sizes that never settle
            FlushStraight();  // the queue may still point at their pixels
            scaled.clear();
            copyPixels.clear();
            ForgetPixels();
        }
        lastScaled = nullptr;
        sdl::TexturePtr copy = sdl::MakeScaledCopy(renderer.get(), t.texture.get(), src, w, h);
        if (!copy) return nullptr;
        return scaled.emplace(key, std::move(copy)).first->second.get();
    }

    const Straight* PixelsOf(SDL_Texture* copy, int w, int h) {
        if (copy == lastPixelsOf && lastPixels) return lastPixels;
        auto found = copyPixels.find(copy);
        if (found != copyPixels.end()) {
            lastPixelsOf = copy;
            return lastPixels = &found->second;
        }
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
        SDL_Renderer* r = renderer.get();
        SDL_Texture* before = SDL_GetRenderTarget(r);
        if (SDL_SetRenderTarget(r, copy) != 0) return nullptr;
        int read = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4);
        SDL_SetRenderTarget(r, before);
        if (read != 0) return nullptr;
        return &copyPixels.emplace(copy, MakeStraight(std::move(pixels), w, h, swapRedBlue))
                    .first->second;
    }

    // Blends the image at the whole pixel (x, y) straight into the software frame, with the
    // very arithmetic of SDL's own blended copy but without its set-up for every copy: a
    // thousand balls are a thousand small copies. False where only SDL can draw it (a window, a
    // target texture, a render scale).
    bool BlendStraight(const Straight& image, int w, int h, int x, int y, SDL_Color tint) {
        // The frame, viewport and clip are looked up for the first blend of a run only: every
        // call that could change them empties the queue first.
        if (pending.empty() && !StartRun()) return false;
        if (runClipped) return true;
        SDL_Rect at{x + runView.x, y + runView.y, w, h}, part;
        if (!SDL_IntersectRect(&at, &runClip, &part)) return true;
        if (swapRedBlue) std::swap(tint.r, tint.b);
        pending.push_back({&image, w, at, part, tint});
        return true;
    }

    // Where a run of straight blends lands: false where only SDL can draw.
    bool StartRun() {
        SDL_Renderer* r = renderer.get();
        frame = Frame();
        if (!frame || SDL_GetRenderTarget(r)) return false;
        float scaleX = 1, scaleY = 1;
        SDL_RenderGetScale(r, &scaleX, &scaleY);
        if (scaleX != 1.f || scaleY != 1.f) return false;
        SDL_Rect view, clip;
        SDL_RenderGetViewport(r, &view);
        clip = view;
        runView = {view.x, view.y};
        runClipped = true;
        if (SDL_RenderIsClipEnabled(r)) {
            SDL_Rect c;
            SDL_RenderGetClipRect(r, &c);
            c.x += view.x;
            c.y += view.y;
            if (!SDL_IntersectRect(&c, &view, &clip)) return true;
        }
        SDL_Rect whole{0, 0, frame->w, frame->h};
        if (!SDL_IntersectRect(&clip, &whole, &runClip)) return true;
        runClipped = false;
        return true;
    }
    SDL_Point runView{};
    SDL_Rect runClip{};
    bool runClipped = false;  // nothing of the frame is left to draw on

    // Straight blends wait in a queue until anything else is drawn (every other call of the
    // painter empties it first), so that a run of them can drop the copies that later ones hide
    // entirely: in a volley of thousands, most balls lie under the opaque middles of balls drawn
    // after them, and a pixel an opaque pixel lands on does not depend on what was under it.
    struct Pending {
        const Straight* image;
        int w;
        SDL_Rect at, part;
        SDL_Color tint;
    };
    std::vector<Pending> pending;
    std::vector<uint8_t> shown;
    // For a copy the cull went through: where its rows start in `trims`, four a row, the two
    // runs of its pixels that no later opaque pixel covers ([0], [1]) and ([2], [3]), relative
    // to the image; a run is empty when its start is not below its end.
    static constexpr uint32_t kWhole = ~0u;
    std::vector<uint32_t> trimAt;
    std::vector<int16_t> trims;
    // One bit a frame pixel: covered by the opaque middle of a copy later in the queue.
    std::vector<uint64_t> covered;
    static constexpr size_t kFewToCull = 32;
    static constexpr int kWorthAGap = 16;

    // The pixels straight blends land in: the software painter's own surface, or the surface of
    // the window a software renderer draws into (fetched anew, since a resize replaces it). Null
    // where only SDL can draw: a GPU window, or a frame in a byte order the blend does not know.
    SDL_Window* window = nullptr;
    SDL_Surface* frame = nullptr;  // the one the queued blends go to
    bool swapRedBlue = false;
    SDL_Surface* Frame() {
        SDL_Surface* f = surface ? surface.get() : window ? SDL_GetWindowSurface(window) : nullptr;
        if (!f || f->format->BytesPerPixel != 4 || SDL_MUSTLOCK(f)) return nullptr;
        const Uint32 format = f->format->format;
        if (format == SDL_PIXELFORMAT_ABGR8888 && !swapRedBlue) return f;
        // B, G, R in memory, and alpha (or nothing) last: the images are kept swapped to match.
        const bool bgr = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
        if (bgr && swapRedBlue) return f;
        return nullptr;
    }

    bool BlendsStraight() { return !pending.empty() || Frame() != nullptr; }

    bool FewLargeCopies() const {
        int large = 0;
        for (const auto& [key, copy] : scaled) large += !KeepsScaled(key.w, key.h);
        return large < kMaxLargeCopies;
    }

    // While a frame is only summed (see Painter::BeginSum), every drawing call adds its
    // arguments here instead of drawing; with `calls`, it is also listed with its pixels.
    bool summing = false;
    uint64_t sum = 0;
    std::vector<Painter::SummedCall>* calls = nullptr;
    template <class... Args>
    bool Summed(int kind, const Args&... args) {
        if (!summing) return false;
        uint64_t own = 0xcbf29ce484222325ull;
        auto add = [&own](const void* data, size_t n) {
            auto* b = static_cast<const unsigned char*>(data);
            for (size_t i = 0; i < n; ++i) own = (own ^ b[i]) * 0x100000001b3ull;
        };
        auto one = [&](const auto& a) {
            using T = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<T, std::string>) {
                add(a.data(), a.size());
                size_t n = a.size();
                add(&n, sizeof n);
            } else if constexpr (std::is_same_v<T, std::vector<Vector2>>) {
                add(a.data(), a.size() * sizeof(Vector2));
                size_t n = a.size();
                add(&n, sizeof n);
            } else {
                static_assert(std::is_trivially_copyable_v<T>);
                add(&a, sizeof a);
            }
        };
        one(kind);
        (one(args), ...);
        sum = (sum ^ own) * 0x100000001b3ull;
        if (calls) ListCall(kind, own, args...);
        return true;
    }

    // The listed frame's viewport and clip as its calls set them, for the pixels of each call.
    SDL_Rect sumView{}, sumClip{};
    bool sumClipped = false;
    // A part of the frame every call is held to (Painter::SetDamage), and the caller's clip
    // inside the viewport, which it narrows.
    SDL_Rect damage{}, userClip{};
    bool damaged = false, userClipped = false;

    static SDL_Rect ToRect(Painter::Area a) { return {a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0}; }
    static Painter::Area ToArea(const SDL_Rect& r) { return {r.x, r.y, r.x + r.w, r.y + r.h}; }
    SDL_Rect WholeFrame() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer.get(), &w, &h);
        return {0, 0, w, h};
    }
    // Pixels a call may touch: a box about `center` turned by `angle`, with a margin for the
    // rounding and the softened edges, inside the viewport and the clip.
    Painter::Area Box(Vector2 center, Vector2 size, float angle = 0) {
        float hw = std::fabs(size.x) * 0.5f, hh = std::fabs(size.y) * 0.5f;
        if (std::fmod(angle, 360.f) != 0.f) {
            float c = std::fabs(std::cos(angle * kPi / 180.f)),
                  sn = std::fabs(std::sin(angle * kPi / 180.f));
            float ex = hw * c + hh * sn, ey = hw * sn + hh * c;
            hw = ex;
            hh = ey;
        }
        if (!Finite(center) || !std::isfinite(hw) || !std::isfinite(hh))
            return ToArea(WholeFrame());
        auto lo = [](float v) { return static_cast<int>(std::max(std::floor(v), -1e8f)) - 2; };
        auto hi = [](float v) { return static_cast<int>(std::min(std::ceil(v), 1e8f)) + 2; };
        SDL_Rect r{lo(center.x - hw) + sumView.x, lo(center.y - hh) + sumView.y, 0, 0};
        r.w = hi(center.x + hw) + sumView.x - r.x;
        r.h = hi(center.y + hh) + sumView.y - r.y;
        SDL_Rect out{};
        if (!SDL_IntersectRect(&r, &sumView, &out)) return {};
        if (sumClipped) {
            SDL_Rect clip{sumClip.x + sumView.x, sumClip.y + sumView.y, sumClip.w, sumClip.h};
            if (!SDL_IntersectRect(&out, &clip, &out)) return {};
        }
        return ToArea(out);
    }
    Painter::Area AreaOf(int, TextureId, Vector2 c, Vector2 s, float angle, Color) {
        return Box(c, s, angle);
    }
    Painter::Area AreaOf(int, TextureId, Vector2 c, Vector2 s, Color) { return Box(c, s); }
    Painter::Area AreaOf(int, TextureId, Vector2 c, Vector2 s, SliceBorder, float, Color) {
        return Box(c, s);
    }
    Painter::Area AreaOf(int, TextureId, Vector2 c, Vector2 s, float, FillMethod, Color) {
        return Box(c, s);
    }
    Painter::Area AreaOf(int, Vector2 c, Vector2 s, Color, float angle) { return Box(c, s, angle); }
    Painter::Area AreaOf(int, const std::vector<Vector2>& points, float width, Color, Color) {
        if (points.empty()) return {};
        Vector2 lo = points[0], hi = points[0];
        for (Vector2 p : points) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        float pad = std::isfinite(width) ? std::fabs(width) * 3 + 2 : 0;  // mitred joins
        return Box((lo + hi) * 0.5f, hi - lo + Vector2{pad, pad} * 2);
    }
    Painter::Area AreaOf(int, Vector2 c, float radius, Color) {
        return Box(c, {radius * 2 + 2, radius * 2 + 2});
    }
    Painter::Area AreaOf(int, const std::string& utf8, Vector2 pos, float px, Color,
                         TextAlign align, TextVAlign valign, float wrap) {
        Vector2 size = text->Measure(utf8, px, wrap);
        Vector2 c = pos;
        c.x += align == TextAlign::Left    ? size.x * 0.5f
               : align == TextAlign::Right ? -size.x * 0.5f
                                           : 0;
        c.y += valign == TextVAlign::Top      ? size.y * 0.5f
               : valign == TextVAlign::Bottom ? -size.y * 0.5f
                                              : 0;
        // Glyphs may reach past their advance and line box.
        return Box(c, size + Vector2{px, px});
    }
    // Clear fills the whole frame; anything else unknown is taken to touch it all.
    template <class... Args>
    Painter::Area AreaOf(int, const Args&...) {
        return ToArea(WholeFrame());
    }
    template <class... Args>
    void ListCall(int kind, uint64_t own, const Args&... args) {
        Painter::Area area;
        if (kind == 10 || kind == 12) {  // SetClip, SetViewport: state for the calls after them
            auto rect = [](Vector2 topLeft, Vector2 size) {
                int x = static_cast<int>(std::lround(topLeft.x)),
                    y = static_cast<int>(std::lround(topLeft.y));
                return SDL_Rect{x, y, static_cast<int>(std::lround(topLeft.x + size.x)) - x,
                                static_cast<int>(std::lround(topLeft.y + size.y)) - y};
            };
            if constexpr (std::is_same_v<std::tuple<std::decay_t<Args>...>,
                                         std::tuple<Vector2, Vector2>>) {
                SDL_Rect r = rect(args...);
                if (kind == 10) {
                    sumClip = r;
                    sumClipped = true;
                } else {
                    sumView = r;
                }
            }
        } else if (kind == 11) {
            sumClipped = false;
        } else if (kind == 13) {
            sumView = WholeFrame();
        } else {
            area = AreaOf(kind, args...);
        }
        calls->push_back({own, area});
    }

    // The caller's clip, narrowed to the damage; SDL keeps a clip relative to the viewport.
    void ApplyClip() {
        SDL_Renderer* r = renderer.get();
        if (!damaged) {
            SDL_RenderSetClipRect(r, userClipped ? &userClip : nullptr);
            return;
        }
        SDL_Rect view;
        SDL_RenderGetViewport(r, &view);
        SDL_Rect d{damage.x - view.x, damage.y - view.y, damage.w, damage.h};
        if (userClipped && !SDL_IntersectRect(&userClip, &d, &d)) d = {-2, -2, 1, 1};
        SDL_RenderSetClipRect(r, &d);
    }

    void FlushStraight() {
        if (pending.empty()) return;
        SDL_RenderFlush(renderer.get());  // what was drawn before lies under these
        // Grown with the queue's own room, so a run longer than any before allocates once.
        shown.reserve(pending.capacity());
        trimAt.reserve(pending.capacity());
        shown.assign(pending.size(), 1);
        trimAt.assign(pending.size(), kWhole);
        trims.clear();
        if (pending.size() >= kFewToCull) Cull();
        for (size_t i = 0; i < pending.size(); ++i)
            if (shown[i]) Blend(pending[i], trimAt[i]);
        pending.clear();
    }

    // From the last copy back: a copy every pixel of which lies under the opaque middle of a
    // later untinted one is never seen, and of the others only what no later one covers is
    // drawn: each row's first uncovered run and the rest after the next covered one (a shadow's
    // rims beside the brick drawn over it, the two ends of a ball's row under another).
    void Cull() {
        const int words = (frame->w + 63) / 64;
        // A word more, for the last row's unaligned reads.
        covered.resize(static_cast<size_t>(words) * static_cast<size_t>(frame->h) + 1);
        int top = frame->h, bottom = 0;
        auto rowBits = [&](int y) { return covered.data() + static_cast<size_t>(y) * words; };
        // The first pixel in [x, x1) that is uncovered (`open`) or covered, else x1.
        auto next = [](const uint64_t* bits, int x, int x1, bool open) {
            while (x < x1) {
                uint64_t word = open ? ~bits[x >> 6] : bits[x >> 6];
                word &= ~0ull << (x & 63);
                if (word) return std::min((x & ~63) + std::countr_zero(word), x1);
                x = (x & ~63) + 64;
            }
            return x1;
        };
        // One past the last uncovered pixel in [x0, x1), of which there is one.
        auto lastOpen = [](const uint64_t* bits, int x0, int x1) {
            for (int x = x1 - 1; x >= x0;) {
                const int bit = x & 63;
                uint64_t word = ~bits[x >> 6] & (bit == 63 ? ~0ull : (2ull << bit) - 1);
                if (word) return (x & ~63) + 64 - std::countl_zero(word);
                x = (x & ~63) - 1;
            }
            return x0;
        };
        auto set = [](uint64_t* bits, int x0, int x1) {
            for (int x = x0; x < x1;) {
                int bit = x & 63, n = std::min(64 - bit, x1 - x);
                bits[x >> 6] |= (n == 64 ? ~0ull : ((1ull << n) - 1)) << bit;
                x += n;
            }
        };
        for (size_t i = pending.size(); i-- > 0;) {
            const Pending& p = pending[i];
            const bool tinted =
                p.tint.r != 255 || p.tint.g != 255 || p.tint.b != 255 || p.tint.a != 255;
            const size_t mark = trims.size();
            trims.resize(mark + 4 * static_cast<size_t>(p.part.h));
            int16_t* trim = trims.data() + mark;
            bool hidden = true;
            // A whole small copy (a ball): a load and a mask a row.
            const bool small = !p.image->bits.empty() && p.part.w == p.at.w && p.part.h == p.at.h;
            if (small) {
                const int shift = p.at.x & 7;
                const auto* rows = p.image->bits.data() + static_cast<size_t>(shift) * p.at.h;
                auto* first =
                    reinterpret_cast<uint8_t*>(rowBits(p.at.y)) + static_cast<size_t>(p.at.x >> 3);
                const size_t pitch = static_cast<size_t>(words) * 8;
                const uint8_t* at = first;
                for (int row = 0; row < p.at.h; ++row, at += pitch) {
                    uint64_t word;
                    std::memcpy(&word, at, 8);
                    const uint64_t open = rows[row].any & ~word;
                    int16_t* t = trim + 4 * row;
                    if (!open) {
                        t[0] = t[1] = t[2] = t[3] = 0;
                        continue;
                    }
                    hidden = false;
                    const int a = std::countr_zero(open);
                    const int m1 = a + std::countr_zero(~(open >> a));
                    const uint64_t rest = m1 < 64 ? open >> m1 : 0;
                    const int m2 = rest ? m1 + std::countr_zero(rest) : m1;
                    const int e = rest ? 64 - std::countl_zero(open) : m1;
                    t[0] = static_cast<int16_t>(a - shift);
                    t[1] = static_cast<int16_t>(m1 - shift);
                    t[2] = static_cast<int16_t>(m2 - shift);
                    t[3] = static_cast<int16_t>(e - shift);
                }
            } else {
                const int from = p.part.x - p.at.x, to = from + p.part.w;
                auto clamp = [&](int v) { return std::clamp(v, from, to) + p.at.x; };
                for (int row = p.part.y; row < p.part.y + p.part.h; ++row) {
                    const Straight::Row& span = p.image->rows[static_cast<size_t>(row - p.at.y)];
                    const uint64_t* bits = rowBits(row);
                    const int x0 = clamp(span.first), x1 = clamp(span.last);
                    int16_t* t = trim + 4 * (row - p.part.y);
                    const int a = next(bits, x0, x1, true);
                    if (a == x1) {
                        t[0] = t[1] = t[2] = t[3] = 0;
                        continue;
                    }
                    hidden = false;
                    const int m1 = next(bits, a, x1, false);
                    int m2 = next(bits, m1, x1, true), e = m1;
                    if (m2 < x1)
                        e = lastOpen(bits, m2, x1);
                    else
                        m2 = m1;
                    t[0] = static_cast<int16_t>(a - p.at.x);
                    t[1] = static_cast<int16_t>(m1 - p.at.x);
                    t[2] = static_cast<int16_t>(m2 - p.at.x);
                    t[3] = static_cast<int16_t>(e - p.at.x);
                }
            }
            if (hidden) {
                shown[i] = 0;
                trims.resize(mark);
                continue;
            }
            trimAt[i] = static_cast<uint32_t>(mark);
            if (tinted) continue;
            if (small) {
                const auto* rows =
                    p.image->bits.data() + static_cast<size_t>(p.at.x & 7) * p.at.h;
                auto* to =
                    reinterpret_cast<uint8_t*>(rowBits(p.at.y)) + static_cast<size_t>(p.at.x >> 3);
                for (int row = 0; row < p.at.h; ++row, to += static_cast<size_t>(words) * 8) {
                    uint64_t word;
                    std::memcpy(&word, to, 8);
                    word |= rows[row].opaque;
                    std::memcpy(to, &word, 8);
                }
            } else {
                const int from = p.part.x - p.at.x, to = from + p.part.w;
                auto clamp = [&](int v) { return std::clamp(v, from, to) + p.at.x; };
                for (int row = p.part.y; row < p.part.y + p.part.h; ++row) {
                    const Straight::Row& span = p.image->rows[static_cast<size_t>(row - p.at.y)];
                    set(rowBits(row), clamp(span.opaqueFirst), clamp(span.opaqueLast));
                }
            }
            top = std::min(top, p.part.y);
            bottom = std::max(bottom, p.part.y + p.part.h);
        }
        if (bottom > top)
            std::fill(covered.begin() + static_cast<long>(top) * words,
                      covered.begin() + static_cast<long>(bottom) * words, 0);
    }

    void Blend(const Pending& p, uint32_t trimmed) {
        const Straight& image = *p.image;
        const int16_t* trim = trimmed == kWhole ? nullptr : trims.data() + trimmed;
        const SDL_Rect at = p.at, part = p.part;
        const int w = p.w;
        const SDL_Color tint = p.tint;
        const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
        const bool vectorBlend = PixelBlend::Active() != PixelBlend::Path::Scalar;
        const int from = part.x - at.x, to = from + part.w;
        auto* base = static_cast<uint8_t*>(frame->pixels);
        for (int row = part.y; row < part.y + part.h; ++row) {
            const Straight::Row& span = image.rows[static_cast<size_t>(row - at.y)];
            const uint32_t* s = image.pixels.data() + static_cast<size_t>(row - at.y) * w;
            auto* d =
                reinterpret_cast<uint32_t*>(base + static_cast<size_t>(row) * frame->pitch) +
                at.x;
            // [a, e) of the row, or two runs of it with a covered gap between.
            auto run = [&](int a, int e) {
                if (a >= e) return;
                if (tinted) {
                    PixelBlend::OverTinted(s + a, d + a, e - a, {tint.r, tint.g, tint.b, tint.a});
                    return;
                }
                // The vector code copies whole blocks of opaque pixels itself, so a short row
                // is best done in one call; plain code copies the opaque run faster apart.
                if (vectorBlend) {
                    PixelBlend::Over(s + a, d + a, e - a);
                    return;
                }
                const int b = std::clamp(span.opaqueFirst, a, e),
                          c = std::clamp(span.opaqueLast, a, e);
                PixelBlend::Over(s + a, d + a, b - a);
                std::memcpy(d + b, s + b, sizeof(uint32_t) * static_cast<size_t>(c - b));
                PixelBlend::Over(s + c, d + c, e - c);
            };
            if (trim) {
                const int16_t* t = trim + 4 * (row - part.y);
                // A gap of less than a vector block saves less than a second call costs; the
                // covered pixels in it are drawn over later anyway.
                if (t[2] - t[1] < kWorthAGap) {
                    run(t[0], t[3]);
                    continue;
                }
                run(t[0], t[1]);
                run(t[2], t[3]);
                continue;
            }
            run(std::clamp(span.first, from, to), std::clamp(span.last, from, to));
        }
    }

    void Quad(int a, int b, int c, int d) {  // a-b along one side, c-d along the other
        indices.insert(indices.end(), {a, b, c, b, d, c});
    }
};

Painter::Painter(std::unique_ptr<Impl> impl_) : impl(std::move(impl_)) {}
Painter::~Painter() = default;

std::unique_ptr<Painter> Painter::CreateSoftware(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) {
        Log::Error("Painter: bad software surface size " + std::to_string(width) + "x" +
                   std::to_string(height));
        return nullptr;
    }
    sdl::SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        Log::Error(std::string("Painter: cannot make a surface: ") + SDL_GetError());
        return nullptr;
    }
    sdl::RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) {
        Log::Error(std::string("Painter: cannot make a software renderer: ") + SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<Painter>(
        new Painter(std::make_unique<Impl>(std::move(surface), std::move(renderer))));
}

std::unique_ptr<Painter> Painter::ForRenderer(SDL_Renderer* renderer, SDL_Window* software) {
    if (!renderer) return nullptr;
    auto impl = std::make_unique<Impl>(sdl::SurfacePtr{}, sdl::RendererPtr(renderer));
    if (software) {
        impl->window = software;
        SDL_Surface* f = SDL_GetWindowSurface(software);
        impl->swapRedBlue = f && (f->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                                  f->format->format == SDL_PIXELFORMAT_RGB888);
    }
    return std::unique_ptr<Painter>(new Painter(std::move(impl)));
}

Vector2 Painter::OutputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl->renderer.get(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

TextureId Painter::CreateTexture(int w, int h, const std::vector<uint32_t>& rgba) {
    if (w <= 0 || h <= 0 || w > kMaxSurfaceSide || h > kMaxSurfaceSide ||
        rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) {
        Log::Error("Painter: texture data does not match its size " + std::to_string(w) + "x" +
                   std::to_string(h));
        return 0;
    }
    sdl::TexturePtr texture(SDL_CreateTexture(impl->renderer.get(), SDL_PIXELFORMAT_RGBA32,
                                              SDL_TEXTUREACCESS_STATIC, w, h));
    if (!texture || SDL_UpdateTexture(texture.get(), nullptr, rgba.data(), w * 4) != 0) {
        Log::Error(std::string("Painter: cannot make a texture: ") + SDL_GetError());
        return 0;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    TextureId id = impl->nextId++;
    Impl::Texture& made = impl->textures[id];
    made.texture = std::move(texture);
    made.w = w;
    made.h = h;
    if (w * h <= Impl::kMaxKeptPixels) made.pixels = rgba;
    return id;
}

void Painter::DestroyTexture(TextureId id) {
    impl->FlushStraight();
    impl->textures.erase(id);
    std::erase_if(impl->scaled, [id](const auto& entry) { return entry.first.id == id; });
    impl->copyPixels.clear();
    impl->ForgetPixels();
    impl->lastScaled = nullptr;
}

Vector2 Painter::TextureSize(TextureId id) const {
    Impl::Texture* t = impl->Find(id);
    if (!t) return {};
    return {static_cast<float>(t->w), static_cast<float>(t->h)};
}

void Painter::Clear(Color color) {
    if (impl->Summed(1, color, OutputSize())) return;
    impl->FlushStraight();
    if (impl->damaged) {
        ClearDamaged(color);
        return;
    }
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(impl->renderer.get(), c.r, c.g, c.b, c.a);
    SDL_RenderClear(impl->renderer.get());
}

namespace {
void ApplyTint(SDL_Texture* texture, Color tint) {
    SDL_Color c = ToSdl(tint);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
}
}  // namespace

void Painter::DrawTexture(TextureId id, Vector2 center, Vector2 size, float angleDegrees,
                          Color tint) {
    if (impl->Summed(2, id, center, size, angleDegrees, tint)) return;
    Impl::Texture* t = impl->Find(id);
    if (!t || tint.a <= 0.f || !Finite(center) || !Finite(size) || !std::isfinite(angleDegrees))
        return;
    // A negative size mirrors the image on that axis, as a negative scale does in the world.
    int flip = SDL_FLIP_NONE;
    if (size.x < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (size.y < 0) flip |= SDL_FLIP_VERTICAL;
    float w = std::fabs(size.x), h = std::fabs(size.y);
    if (w <= 0 || h <= 0) return;
    SDL_FRect dst{center.x - w * 0.5f, center.y - h * 0.5f, w, h};
    ApplyTint(t->texture.get(), tint);
    float angle = std::fmod(angleDegrees, 360.f);
    if (angle == 0.f && flip == SDL_FLIP_NONE) {
        // A small image stretched to a size it keeps (a button's icon) is scaled once: SDL's
        // software renderer draws whole pixels, and a blended stretch allocates inside it on
        // every draw.
        int iw = static_cast<int>(w), ih = static_cast<int>(h);
        // On a software frame a large stretched image (a haze behind a screen) is kept too, a
        // few of them, since blending the kept copy costs a fraction of SDL's stretched blend.
        bool keep = KeepsScaled(iw, ih) || (static_cast<long>(iw) * ih <= kMaxStraightPixels &&
                                            impl->BlendsStraight() && impl->FewLargeCopies());
        SDL_Texture* kept = (iw != t->w || ih != t->h) && iw > 0 && ih > 0 && keep
                                ? impl->ScaledCopy(id, *t, {0, 0, t->w, t->h}, iw, ih)
                                : nullptr;
        if (kept) {
            SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), iw, ih};
            if (impl->BlendsStraight()) {
                const Impl::Straight* image = impl->PixelsOf(kept, iw, ih);
                if (image && impl->BlendStraight(*image, iw, ih, at.x, at.y, ToSdl(tint))) return;
            }
            impl->FlushStraight();
            ApplyTint(kept, tint);
            SDL_RenderCopy(impl->renderer.get(), kept, nullptr, &at);
            return;
        }
        impl->FlushStraight();
        SDL_RenderCopyF(impl->renderer.get(), t->texture.get(), nullptr, &dst);
    } else {
        impl->FlushStraight();
        // SDL turns clockwise on screen; ours turns counter-clockwise.
        SDL_RenderCopyExF(impl->renderer.get(), t->texture.get(), nullptr, &dst, -angle, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
    }
}

void Painter::DrawTextureScaledOnce(TextureId id, Vector2 center, Vector2 size, Color tint) {
    if (impl->Summed(3, id, center, size, tint)) return;
    Impl::Texture* t = impl->Find(id);
    if (!t || tint.a <= 0.f || !Finite(center) || !Finite(size)) return;
    int w = static_cast<int>(std::lround(size.x)), h = static_cast<int>(std::lround(size.y));
    if (w <= 0 || h <= 0) return;
    bool ownSize = w == t->w && h == t->h;
    // Whole pixels, so the copy lands pixel for pixel.
    SDL_Rect dst{static_cast<int>(std::lround(center.x - w * 0.5f)),
                 static_cast<int>(std::lround(center.y - h * 0.5f)), w, h};
    if (ownSize && !t->pixels.empty() && impl->BlendsStraight()) {
        if (t->straight.pixels.empty())
            t->straight = Impl::MakeStraight(t->pixels, w, h, impl->swapRedBlue);
        if (impl->BlendStraight(t->straight, w, h, dst.x, dst.y, ToSdl(tint))) return;
    }
    SDL_Texture* copy = ownSize || !KeepsScaled(w, h)
                            ? nullptr
                            : impl->ScaledCopy(id, *t, {0, 0, t->w, t->h}, w, h);
    if (!copy) {
        DrawTexture(id, center, size, 0, tint);
        return;
    }
    if (impl->BlendsStraight()) {
        const Impl::Straight* image = impl->PixelsOf(copy, w, h);
        if (image && impl->BlendStraight(*image, w, h, dst.x, dst.y, ToSdl(tint))) return;
    }
    impl->FlushStraight();
    ApplyTint(copy, tint);
    SDL_RenderCopy(impl->renderer.get(), copy, nullptr, &dst);
}

void Painter::PrewarmScaledOnce(TextureId id, Vector2 size) {
    Impl::Texture* t = impl->Find(id);
    if (!t || !Finite(size)) return;
    // The same whole sizes and the same choices as DrawTextureScaledOnce.
    int w = static_cast<int>(std::lround(size.x)), h = static_cast<int>(std::lround(size.y));
    if (w <= 0 || h <= 0) return;
    if (w == t->w && h == t->h) {
        if (!t->pixels.empty() && t->straight.pixels.empty() && impl->BlendsStraight())
            t->straight = Impl::MakeStraight(t->pixels, w, h, impl->swapRedBlue);
        return;
    }
    if (!KeepsScaled(w, h)) return;
    SDL_Texture* copy = impl->ScaledCopy(id, *t, {0, 0, t->w, t->h}, w, h, true);
    if (copy && impl->BlendsStraight()) impl->PixelsOf(copy, w, h);
}

void Painter::DrawTextureSliced(TextureId id, Vector2 center, Vector2 size, SliceBorder border,
                                float borderScale, Color tint) {
    if (impl->Summed(4, id, center, size, border, borderScale, tint)) return;
    impl->FlushStraight();
    Impl::Texture* t = impl->Find(id);
    if (!t || tint.a <= 0.f || !Finite(center) || !Finite(size) || size.x <= 0 || size.y <= 0)
        return;
    if (!std::isfinite(borderScale) || borderScale < 0) borderScale = 1;
    // Source borders can not overlap inside the texture.
    auto clampPair = [](float& a, float& b, float limit) {
        a = std::max(0.f, a);
        b = std::max(0.f, b);
        if (a + b > limit && a + b > 0) {
            float f = limit / (a + b);
            a *= f;
            b *= f;
        }
    };
    float sl = border.left, sr = border.right, st = border.top, sb = border.bottom;
    clampPair(sl, sr, static_cast<float>(t->w));
    clampPair(st, sb, static_cast<float>(t->h));
    float dl = sl * borderScale, dr = sr * borderScale, dt = st * borderScale,
          db = sb * borderScale;
    clampPair(dl, dr, size.x);
    clampPair(dt, db, size.y);

    // Whole-pixel edges shared by neighbouring cells, so no seam opens between them.
    float left = center.x - size.x * 0.5f, top = center.y - size.y * 0.5f;
    const float dx[4] = {std::round(left), std::round(left + dl), std::round(left + size.x - dr),
                         std::round(left + size.x)};
    const float dy[4] = {std::round(top), std::round(top + dt), std::round(top + size.y - db),
                         std::round(top + size.y)};
    const int sx[4] = {0, static_cast<int>(std::lround(sl)),
                       t->w - static_cast<int>(std::lround(sr)), t->w};
    const int sy[4] = {0, static_cast<int>(std::lround(st)),
                       t->h - static_cast<int>(std::lround(sb)), t->h};
    ApplyTint(t->texture.get(), tint);
    SDL_Renderer* r = impl->renderer.get();
    // A middle of one opaque colour under an opaque tint is a plain fill, and so are the edge
    // pieces past their rims when they are drawn at their own width: the same pixels as the
    // stretched copies, without blending the texture across the whole panel.
    SDL_Color tintSdl = ToSdl(tint);
    const bool straight = impl->BlendsStraight();
    bool plain = tintSdl.a == 255 && Impl::PlainMiddle(*t, sx, sy);
    bool ownWidth = dx[1] - dx[0] == sx[1] && dx[3] - dx[2] == t->w - sx[2] &&
                    dy[1] - dy[0] == sy[1] && dy[3] - dy[2] == t->h - sy[2];
    auto copy = [&](SDL_Rect src, SDL_FRect dst) {
        if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return;
        // A stretched piece of a panel that keeps its size is scaled once (the edges are whole
        // pixels already).
        int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
        bool stretched = w != src.w || h != src.h;
        // On a software frame an unstretched piece is kept as well, to be blended straight.
        bool keep = stretched || straight;
        if (SDL_Texture* kept =
                keep && KeepsScaled(w, h) ? impl->ScaledCopy(id, *t, src, w, h) : nullptr) {
            if (straight) {
                const Impl::Straight* image = impl->PixelsOf(kept, w, h);
                if (image && impl->BlendStraight(*image, w, h, static_cast<int>(dst.x),
                                                 static_cast<int>(dst.y), tintSdl))
                    return;
            }
            impl->FlushStraight();
            ApplyTint(kept, tint);
            SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), w, h};
            SDL_RenderCopy(r, kept, nullptr, &at);
            return;
        }
        impl->FlushStraight();
        SDL_RenderCopyF(r, t->texture.get(), &src, &dst);
    };
    auto fill = [&](float x0, float y0, float x1, float y1) {
        if (x1 <= x0 || y1 <= y0) return;
        impl->FlushStraight();
        SDL_FRect rect{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderFillRectF(r, &rect);
    };
    if (plain) {
        // SDL's colour modulation: each channel times the tint's, over 255.
        const uint8_t* c = reinterpret_cast<const uint8_t*>(&t->middleColor);
        SDL_SetRenderDrawColor(r, c[0] * tintSdl.r / 255, c[1] * tintSdl.g / 255,
                               c[2] * tintSdl.b / 255, 255);
        // Opaque: written, not blended (a blended fill costs far more per pixel).
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    }
    if (plain && ownWidth) {
        const int ix = t->insetX, iy = t->insetY;
        const float fx = static_cast<float>(ix), fy = static_cast<float>(iy);
        fill(dx[0] + fx, dy[1], dx[3] - fx, dy[2]);
        fill(dx[1], dy[0] + fy, dx[2], dy[1]);
        fill(dx[1], dy[2], dx[2], dy[3] - fy);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        for (int row : {0, 2})
            for (int col : {0, 2})
                copy({sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]},
                     {dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]});
        const int midW = sx[2] - sx[1], midH = sy[2] - sy[1];
        copy({sx[1], 0, midW, iy}, {dx[1], dy[0], dx[2] - dx[1], fy});
        copy({sx[1], t->h - iy, midW, iy}, {dx[1], dy[3] - fy, dx[2] - dx[1], fy});
        copy({0, sy[1], ix, midH}, {dx[0], dy[1], fx, dy[2] - dy[1]});
        copy({t->w - ix, sy[1], ix, midH}, {dx[3] - fx, dy[1], fx, dy[2] - dy[1]});
        return;
    }
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            SDL_Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            SDL_FRect dst{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
            if (plain && row == 1 && col == 1) {
                fill(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
                continue;
            }
            copy(src, dst);
        }
    }
    if (plain) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

void Painter::DrawTextureFilled(TextureId id, Vector2 center, Vector2 size, float fillAmount,
                                FillMethod method, Color tint) {
    if (impl->Summed(5, id, center, size, fillAmount, method, tint)) return;
    impl->FlushStraight();
    Impl::Texture* t = impl->Find(id);
    if (!t || tint.a <= 0.f || !Finite(center) || !Finite(size) || !std::isfinite(fillAmount))
        return;
    float amount = Clamp01(fillAmount);
    if (amount <= 0.f || size.x <= 0 || size.y <= 0) return;
    if (amount >= 1.f) {
        DrawTexture(id, center, size, 0, tint);
        return;
    }
    SDL_Renderer* r = impl->renderer.get();
    float left = center.x - size.x * 0.5f, top = center.y - size.y * 0.5f;
    ApplyTint(t->texture.get(), tint);
    if (method == FillMethod::Horizontal) {
        int srcW = static_cast<int>(std::lround(amount * t->w));
        if (srcW <= 0) return;
        SDL_Rect src{0, 0, srcW, t->h};
        SDL_FRect dst{left, top, size.x * srcW / t->w, size.y};
        SDL_RenderCopyF(r, t->texture.get(), &src, &dst);
        return;
    }
    if (method == FillMethod::Vertical) {
        int srcH = static_cast<int>(std::lround(amount * t->h));
        if (srcH <= 0) return;
        SDL_Rect src{0, t->h - srcH, t->w, srcH};
        float dstH = size.y * srcH / t->h;
        SDL_FRect dst{left, top + size.y - dstH, size.x, dstH};
        SDL_RenderCopyF(r, t->texture.get(), &src, &dst);
        return;
    }
    // Radial: a fan from the centre to the rectangle's edge, clockwise from twelve o'clock.
    // Points are found in the unit square so the sweep follows the image, whatever its aspect.
    SDL_Color c = ToSdl(tint);
    SDL_SetTextureColorMod(t->texture.get(), 255, 255, 255);
    SDL_SetTextureAlphaMod(t->texture.get(), 255);
    auto edgePoint = [](float angle) {
        Vector2 d{std::sin(angle), -std::cos(angle)};
        float m = std::max(std::fabs(d.x), std::fabs(d.y));
        return Vector2{d.x * 0.5f / m, d.y * 0.5f / m};
    };
    auto& v = impl->vertices;
    auto& idx = impl->indices;
    v.clear();
    idx.clear();
    auto add = [&](Vector2 unit) {
        v.push_back(Vertex({left + (unit.x + 0.5f) * size.x, top + (unit.y + 0.5f) * size.y}, c,
                           {unit.x + 0.5f, unit.y + 0.5f}));
    };
    add({0, 0});
    float end = amount * 2 * kPi;
    add(edgePoint(0));
    for (int corner = 0; corner < 4; ++corner) {
        float a = (corner * 0.5f + 0.25f) * kPi;
        if (a >= end) break;
        add(edgePoint(a));
    }
    add(edgePoint(end));
    for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
    impl->Geometry(t->texture.get());
}

void Painter::FillRect(Vector2 center, Vector2 size, Color color, float angleDegrees) {
    if (impl->Summed(6, center, size, color, angleDegrees)) return;
    impl->FlushStraight();
    if (color.a <= 0.f || !Finite(center) || !Finite(size) || !std::isfinite(angleDegrees)) return;
    if (size.x <= 0 || size.y <= 0) return;
    SDL_Color c = ToSdl(color);
    if (std::fmod(angleDegrees, 360.f) == 0.f) {
        SDL_SetRenderDrawColor(impl->renderer.get(), c.r, c.g, c.b, c.a);
        SDL_FRect rect{center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
        SDL_RenderFillRectF(impl->renderer.get(), &rect);
        return;
    }
    auto& v = impl->vertices;
    auto& idx = impl->indices;
    v.clear();
    idx.clear();
    // Screen y points down, so a counter-clockwise turn on screen is a negative maths angle.
    for (Vector2 corner :
         {Vector2{-0.5f, -0.5f}, Vector2{0.5f, -0.5f}, Vector2{-0.5f, 0.5f}, Vector2{0.5f, 0.5f}}) {
        Vector2 p = Rotate({corner.x * size.x, corner.y * size.y}, -angleDegrees);
        v.push_back(Vertex(center + p, c));
    }
    impl->Quad(0, 1, 2, 3);
    impl->Geometry(nullptr);
}

void Painter::DrawPolyline(const std::vector<Vector2>& points, float width, Color start,
                           Color end) {
    if (impl->Summed(7, points, width, start, end)) return;
    impl->FlushStraight();
    if (points.size() < 2 || !std::isfinite(width) || width <= 0) return;
    // Points closer than this add nothing but would break the joins' normals.
    std::vector<Vector2> pts;
    pts.reserve(points.size());
    for (Vector2 p : points) {
        if (!Finite(p)) return;
        if (pts.empty() || Vector2::Distance(pts.back(), p) > 1e-3f) pts.push_back(p);
    }
    if (pts.size() < 2) return;
    std::vector<float> along(pts.size(), 0.f);
    for (size_t i = 1; i < pts.size(); ++i)
        along[i] = along[i - 1] + Vector2::Distance(pts[i - 1], pts[i]);
    float total = along.back();

    // A core of full alpha and a one-pixel fade on each side, which stands in for anti-aliasing.
    float half = width * 0.5f;
    float core = std::max(half - 0.5f, 0.f);
    float outer = half + 0.5f;
    float thinFade = width < 1.f ? width : 1.f;  // hairlines fade instead of thinning

    auto& v = impl->vertices;
    auto& idx = impl->indices;
    v.clear();
    idx.clear();
    auto normalOf = [](Vector2 a, Vector2 b) {
        Vector2 d = (b - a).Normalized();
        return Vector2{-d.y, d.x};
    };
    for (size_t i = 0; i < pts.size(); ++i) {
        Vector2 n;
        float miter = 1;
        if (i == 0) {
            n = normalOf(pts[0], pts[1]);
        } else if (i + 1 == pts.size()) {
            n = normalOf(pts[i - 1], pts[i]);
        } else {
            Vector2 n0 = normalOf(pts[i - 1], pts[i]), n1 = normalOf(pts[i], pts[i + 1]);
            Vector2 m = n0 + n1;
            if (m.Magnitude() < 1e-3f) {
                n = n1;  // the line doubles back on itself
            } else {
                n = m.Normalized();
                miter = std::min(1.f / std::max(Vector2::Dot(n, n1), 1e-3f), 3.f);
            }
        }
        Color col = Color::Lerp(start, end, total > 0 ? along[i] / total : 0.f);
        col.a *= thinFade;
        SDL_Color solid = ToSdl(col);
        SDL_Color clear = solid;
        clear.a = 0;
        v.push_back(Vertex(pts[i] + n * (outer * miter), clear));
        v.push_back(Vertex(pts[i] + n * (core * miter), solid));
        v.push_back(Vertex(pts[i] - n * (core * miter), solid));
        v.push_back(Vertex(pts[i] - n * (outer * miter), clear));
    }
    for (int i = 0; i + 1 < static_cast<int>(pts.size()); ++i) {
        int a = i * 4, b = (i + 1) * 4;
        for (int k = 0; k < 3; ++k) impl->Quad(a + k, b + k, a + k + 1, b + k + 1);
    }
    impl->Geometry(nullptr);
}

void Painter::FillCircle(Vector2 center, float radius, Color color) {
    if (impl->Summed(8, center, radius, color)) return;
    impl->FlushStraight();
    if (color.a <= 0.f || !Finite(center) || !std::isfinite(radius) || radius <= 0) return;
    int segments = std::clamp(static_cast<int>(2 * kPi * radius / 4.f), 12, 128);
    float core = std::max(radius - 0.5f, 0.f), outer = radius + 0.5f;
    SDL_Color solid = ToSdl(color);
    if (radius < 0.5f) solid.a = static_cast<Uint8>(solid.a * radius * 2);
    SDL_Color clear = solid;
    clear.a = 0;
    auto& v = impl->vertices;
    auto& idx = impl->indices;
    v.clear();
    idx.clear();
    v.push_back(Vertex(center, solid));
    for (int i = 0; i < segments; ++i) {
        float a = 2 * kPi * i / segments;
        Vector2 d{std::cos(a), std::sin(a)};
        v.push_back(Vertex(center + d * core, solid));
        v.push_back(Vertex(center + d * outer, clear));
    }
    for (int i = 0; i < segments; ++i) {
        int in0 = 1 + i * 2, in1 = 1 + ((i + 1) % segments) * 2;
        idx.insert(idx.end(), {0, in0, in1});
        impl->Quad(in0, in1, in0 + 1, in1 + 1);
    }
    impl->Geometry(nullptr);
}

void Painter::DrawText(const std::string& utf8, Vector2 pos, float pixelSize, Color color,
                       TextAlign align, TextVAlign valign, float wrapWidth) {
    if (impl->Summed(9, utf8, pos, pixelSize, color, align, valign, wrapWidth)) return;
    impl->FlushStraight();
    if (!Finite(pos)) return;
    impl->text->Draw(utf8, pos, pixelSize, color, align, valign, wrapWidth);
}

Vector2 Painter::MeasureText(const std::string& utf8, float pixelSize, float wrapWidth) {
    return impl->text->Measure(utf8, pixelSize, wrapWidth);
}

void Painter::SetClip(Vector2 topLeft, Vector2 size) {
    if (impl->Summed(10, topLeft, size)) return;
    impl->FlushStraight();
    if (!Finite(topLeft) || !Finite(size)) return;
    int x0 = static_cast<int>(std::lround(topLeft.x)),
        y0 = static_cast<int>(std::lround(topLeft.y));
    int x1 = static_cast<int>(std::lround(topLeft.x + std::max(size.x, 0.f)));
    int y1 = static_cast<int>(std::lround(topLeft.y + std::max(size.y, 0.f)));
    SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    // SDL reads an empty rectangle as "no clip"; an empty clip must hide everything instead.
    if (rect.w <= 0 || rect.h <= 0) rect = {-2, -2, 1, 1};
    impl->userClip = rect;
    impl->userClipped = true;
    impl->ApplyClip();
}

void Painter::ClearClip() {
    if (impl->Summed(11)) return;
    impl->FlushStraight();
    impl->userClipped = false;
    impl->ApplyClip();
}

void Painter::SetViewport(Vector2 topLeft, Vector2 size) {
    if (impl->Summed(12, topLeft, size)) return;
    impl->FlushStraight();
    if (!Finite(topLeft) || !Finite(size)) return;
    SDL_Rect rect{static_cast<int>(std::lround(topLeft.x)),
                  static_cast<int>(std::lround(topLeft.y)),
                  static_cast<int>(std::lround(std::max(size.x, 1.f))),
                  static_cast<int>(std::lround(std::max(size.y, 1.f)))};
    SDL_RenderSetViewport(impl->renderer.get(), &rect);
    impl->ApplyClip();
}

void Painter::ClearViewport() {
    if (impl->Summed(13)) return;
    impl->FlushStraight();
    SDL_RenderSetViewport(impl->renderer.get(), nullptr);
    impl->ApplyClip();
}

Image Painter::ReadPixels() {
    impl->FlushStraight();
    Image image;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(impl->renderer.get(), &w, &h) != 0 || w <= 0 || h <= 0) {
        Log::Error(std::string("Painter: no frame to read: ") + SDL_GetError());
        return image;
    }
    image.rgba.resize(static_cast<size_t>(w) * h);
    if (SDL_RenderReadPixels(impl->renderer.get(), nullptr, SDL_PIXELFORMAT_RGBA32,
                             image.rgba.data(), w * 4) != 0) {
        Log::Error(std::string("Painter: cannot read the frame: ") + SDL_GetError());
        image.rgba.clear();
        return image;
    }
    image.w = w;
    image.h = h;
    return image;
}

bool Painter::SavePng(const std::string& path) {
    Image image = ReadPixels();
    if (image.Empty()) return false;
    sdl::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
        image.rgba.data(), image.w, image.h, 32, image.w * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface || IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        Log::Error("Painter: cannot save " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

void Painter::Present() {
    impl->FlushStraight();
    SDL_RenderPresent(impl->renderer.get());
}

void Painter::BeginSum() {
    BeginSum(nullptr);
}

uint64_t Painter::EndSum() {
    impl->summing = false;
    impl->calls = nullptr;
    return impl->sum;
}

// ---- redrawing a part of the frame ------------------------------------------------------------

void Painter::BeginSum(std::vector<SummedCall>* calls) {
    impl->summing = true;
    impl->sum = 0xcbf29ce484222325ull;
    impl->calls = calls;
    if (calls) calls->clear();
    impl->sumView = impl->WholeFrame();
    impl->sumClipped = false;
}

std::vector<Painter::Area> Painter::Damage(const std::vector<SummedCall>& before,
                                           const std::vector<SummedCall>& after) {
    const Area whole = Impl::ToArea(impl->WholeFrame());
    // Calls alike at the same place in both frames draw alike; a pixel no differing call
    // touches in either frame is drawn by the same calls in the same order, so it is unchanged.
    if (before.size() != after.size()) return {whole};
    std::vector<Area> parts;
    auto addPart = [&](Area a) {
        if (a.Empty()) return;
        a = {std::max(a.x0, whole.x0), std::max(a.y0, whole.y0), std::min(a.x1, whole.x1),
             std::min(a.y1, whole.y1)};
        if (!a.Empty()) parts.push_back(a);
    };
    for (size_t i = 0; i < after.size(); ++i)
        if (!(before[i] == after[i])) {
            if (before[i].area == whole || after[i].area == whole) return {whole};
            addPart(before[i].area);
            addPart(after[i].area);
        }
    auto join = [](Area a, Area b) {
        return Area{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
                    std::max(a.y1, b.y1)};
    };
    auto touch = [](Area a, Area b) {
        return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
    };
    // Parts that touch become one; then, while there are too many, the two whose join adds
    // least. (Parts that overlap after that are drawn twice there, which is still right.)
    for (size_t i = 0; i < parts.size();) {
        size_t j = i + 1;
        while (j < parts.size() && !touch(parts[i], parts[j])) ++j;
        if (j == parts.size()) {
            ++i;
            continue;
        }
        parts[i] = join(parts[i], parts[j]);
        parts.erase(parts.begin() + static_cast<long>(j));
        i = 0;
    }
    while (parts.size() > static_cast<size_t>(kMostAreas)) {
        size_t bi = 0, bj = 1;
        long best = -1;
        for (size_t i = 0; i < parts.size(); ++i)
            for (size_t j = i + 1; j < parts.size(); ++j) {
                long extra =
                    join(parts[i], parts[j]).Pixels() - parts[i].Pixels() - parts[j].Pixels();
                if (best < 0 || extra < best) {
                    best = extra;
                    bi = i;
                    bj = j;
                }
            }
        parts[bi] = join(parts[bi], parts[bj]);
        parts.erase(parts.begin() + static_cast<long>(bj));
    }
    long pixels = 0;
    for (const Area& a : parts) pixels += a.Pixels();
    // Past half the frame, the passes cost more than one whole frame.
    if (pixels * 2 > whole.Pixels()) return {whole};
    return parts;
}

void Painter::SetDamage(Area area) {
    impl->FlushStraight();
    impl->damage = Impl::ToRect(area);
    impl->damaged = true;
    impl->ApplyClip();
}

void Painter::ClearDamage() {
    impl->FlushStraight();
    impl->damaged = false;
    impl->ApplyClip();
}

void Painter::ClearDamaged(Color color) {
    SDL_Renderer* r = impl->renderer.get();
    SDL_Rect view;
    SDL_RenderGetViewport(r, &view);
    SDL_RenderSetViewport(r, nullptr);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(r, &impl->damage);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_Rect whole = impl->WholeFrame();
    bool full = view.x == 0 && view.y == 0 && view.w == whole.w && view.h == whole.h;
    SDL_RenderSetViewport(r, full ? nullptr : &view);
    impl->ApplyClip();
}

bool Painter::PresentsAreas() const {
    return impl->window != nullptr;
}

void Painter::PresentAreas(const std::vector<Area>& areas) {
    if (!impl->window) {
        Present();
        return;
    }
    impl->FlushStraight();
    SDL_RenderFlush(impl->renderer.get());
    std::vector<SDL_Rect> rects;
    for (const Area& a : areas) rects.push_back(Impl::ToRect(a));
    SDL_UpdateWindowSurfaceRects(impl->window, rects.data(), static_cast<int>(rects.size()));
}

TextCacheStats Painter::GetTextCacheStats() const {
    return impl->text->Stats();
}

void Painter::SetTextCacheCapacity(size_t layouts) {
    impl->text->SetCapacity(layouts);
}

}  // namespace engine
