#pragma once
// Draws one frame into an SDL renderer: a window's (see Window) or a software renderer on a
// memory surface, which needs no display and no SDL_Init (headless screenshots, tests).
// Everything is in screen pixels, origin at the top left, y down. Angles are in degrees and turn
// counter-clockwise on screen for positive values, the same sense as a world z rotation, so a
// camera passes a transform's rotation through unchanged.
//
// Not thread-safe: use a Painter from the thread that made it. Textures belong to the Painter
// that made them and die with it. Bad arguments (unknown texture, empty sizes, NaN) are logged
// or ignored and the call returns.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Math.h"
#include "render/RenderTypes.h"

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

class Window;

class Painter {
public:
    // A painter on an off-screen RGBA surface of the given size; null (logged) if it cannot be
    // made, for example for a zero or absurd size.
    static std::unique_ptr<Painter> CreateSoftware(int width, int height);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // The size of the frame in pixels (the window's drawable size for a window painter).
    Vector2 OutputSize() const;

    // Textures. `rgba` is w*h pixels, bytes R, G, B, A in memory order, straight alpha (see
    // PackRgba). Returns 0 (logged) when the size and the data disagree or the renderer refuses.
    TextureId CreateTexture(int w, int h, const std::vector<uint32_t>& rgba);
    TextureId CreateTexture(const Image& image) {
        return CreateTexture(image.w, image.h, image.rgba);
    }
    void DestroyTexture(TextureId id);
    // {0, 0} for an unknown id.
    Vector2 TextureSize(TextureId id) const;

    // Fills the whole frame, ignoring the clip.
    void Clear(Color color);

    // The texture stretched to `size`, centred on `center`, turned by `angleDegrees` about its
    // centre; `tint` multiplies its colour and alpha. A negative width or height mirrors it.
    void DrawTexture(TextureId id, Vector2 center, Vector2 size, float angleDegrees = 0,
                     Color tint = {});
    // Many copies of one image at one size (balls, shadows): the image is scaled to `size` once,
    // kept, and copied pixel for pixel, unturned. A size that keeps changing (an animation)
    // costs a scaled copy per size; past a few hundred sizes the copies are dropped and remade.
    void DrawTextureScaledOnce(TextureId id, Vector2 center, Vector2 size, Color tint = {});
    // Makes now what DrawTextureScaledOnce needs to draw the image at `size` (its copy at that
    // size and the pixels blended from it), so that its first draws there allocate nothing.
    void PrewarmScaledOnce(TextureId id, Vector2 size);
    // A 9-slice: the corners keep their size (border in texture pixels times `borderScale`),
    // the edges stretch one way and the middle both. When `size` is smaller than the two
    // borders, the borders shrink to fit. Not rotated (UI panels and buttons). A middle of one
    // opaque colour under an opaque tint is drawn as a plain fill.
    void DrawTextureSliced(TextureId id, Vector2 center, Vector2 size, SliceBorder border,
                           float borderScale = 1, Color tint = {});
    // Only the part of the texture given by `fillAmount` (0..1) and `method` (see FillMethod);
    // the image is not squeezed, it is revealed.
    void DrawTextureFilled(TextureId id, Vector2 center, Vector2 size, float fillAmount,
                           FillMethod method, Color tint = {});

    void FillRect(Vector2 center, Vector2 size, Color color, float angleDegrees = 0);
    // A thick line through `points`, `width` pixels across with mitred joins and softened edges;
    // the colour (alpha included) runs from `start` to `end` along its length.
    void DrawPolyline(const std::vector<Vector2>& points, float width, Color start, Color end);
    // An anti-aliased disc.
    void FillCircle(Vector2 center, float radius, Color color);

    // Rich text (see RichText) in DejaVu Sans Bold. `pos` is the anchor: its x is the left edge,
    // the centre or the right edge of the text by `align`, its y the top, the middle or the bottom
    // by `valign`. Lines break at '\n' and, when `wrapWidth` > 0, between words to stay inside
    // it. Layouts and glyph textures are cached, so drawing the same text every frame is cheap.
    // Without any font, the first call logs an error and no text is ever drawn.
    void DrawText(const std::string& utf8, Vector2 pos, float pixelSize, Color color,
                  TextAlign align = TextAlign::Left, TextVAlign valign = TextVAlign::Top,
                  float wrapWidth = 0);
    // The size DrawText would cover; {0, 0} for empty text or without a font.
    Vector2 MeasureText(const std::string& utf8, float pixelSize, float wrapWidth = 0);

    // Limits drawing to a rectangle (UI masks, scroll views) until ClearClip.
    void SetClip(Vector2 topLeft, Vector2 size);
    void ClearClip();
    // Moves the origin of every later call to `topLeft` and limits drawing to `size` from there
    // (the game's screen inside a window of another shape) until ClearViewport. Clear still fills
    // the whole frame, and a clip is relative to the viewport.
    void SetViewport(Vector2 topLeft, Vector2 size);
    void ClearViewport();

    // The frame as drawn so far. Read it before Present: after Present a window's back buffer
    // is undefined.
    Image ReadPixels();
    // Writes the frame as drawn so far to a PNG file; false (logged) on failure.
    bool SavePng(const std::string& path);
    // Shows the frame (a window painter); harmless on a software painter.
    void Present();

    // Between BeginSum and EndSum the drawing calls draw nothing: their arguments are summed
    // into a 64-bit value instead. Two frames that sum alike make the same calls, so they draw
    // the same pixels (texture ids are never reused), and a still screen need not be drawn again.
    void BeginSum();
    uint64_t EndSum();

    // Where two summed frames differ, so that a screen where a little moves redraws a little.
    // A part of the frame in whole pixels: x0 <= x < x1, y0 <= y < y1.
    struct Area {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
        long Pixels() const { return Empty() ? 0 : long(x1 - x0) * (y1 - y0); }
        bool operator==(const Area&) const = default;
    };
    // One call of a summed frame: the sum of its own arguments and the pixels it may touch.
    struct SummedCall {
        uint64_t sum;
        Area area;
        bool operator==(const SummedCall&) const = default;
    };
    // As BeginSum, and every call of the frame is also listed in `calls` (emptied first).
    void BeginSum(std::vector<SummedCall>* calls);
    // The parts of a frame drawn as `before` that must be drawn again to show `after`: none when
    // they are alike, the whole frame when they differ in too many places to be worth it.
    // At most kMostAreas parts, apart.
    static constexpr int kMostAreas = 4;
    std::vector<Area> Damage(const std::vector<SummedCall>& before,
                             const std::vector<SummedCall>& after);
    // Until ClearDamage every call draws inside `area` only, and Clear fills only it: drawing a
    // frame then redraws that part of it.
    void SetDamage(Area area);
    void ClearDamage();
    // Whether PresentAreas can show a part of the frame (a window drawn in software).
    bool PresentsAreas() const;
    // Shows only these parts of the frame; the rest of the window keeps what it showed.
    void PresentAreas(const std::vector<Area>& areas);

    TextCacheStats GetTextCacheStats() const;
    // At least 1; shrinking drops the least recently used layouts at once.
    void SetTextCacheCapacity(size_t layouts);

private:
    friend class Window;
    struct Impl;
    explicit Painter(std::unique_ptr<Impl> impl);
    // For Window: a painter that owns `renderer` (which must draw into the window). With
    // `software`, the renderer is SDL's software one drawing into that window's surface, and
    // the painter blends into the surface itself as a software painter does.
    static std::unique_ptr<Painter> ForRenderer(SDL_Renderer* renderer,
                                                SDL_Window* software = nullptr);
    void ClearDamaged(Color color);  // Clear under SetDamage

    std::unique_ptr<Impl> impl;
};

}  // namespace engine
