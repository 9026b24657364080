#pragma once
// Lays out and draws rich text for a Painter with SDL_ttf. Private to engine_render.
// Layouts are cached by (text, size, wrap width) with a least-recently-used cap; glyph textures
// are rendered white once and tinted at draw, so a colour change or a fade costs nothing.
// Numbers (brick health, scores, counts) change all the time: they are drawn from glyphs rendered
// once per font size, so a new number never lays out, renders or allocates anything.
#include <array>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "RenderTypes.h"
#include "sdl/SdlHandles.h"

namespace engine::sdl {

class TextPainter {
public:
    // The renderer must outlive this object.
    explicit TextPainter(SDL_Renderer* renderer);

    void Draw(const std::string& utf8, Vector2 pos, float pixelSize, Color color, TextAlign align,
              TextVAlign valign, float wrapWidth);
    Vector2 Measure(const std::string& utf8, float pixelSize, float wrapWidth);

    TextCacheStats Stats() const;
    void SetCapacity(size_t capacity);

    // Font sizes are rounded to a few buckets so that a tween on a size opens few fonts.
    static int SizeBucket(float pixelSize);

    // Set by a Painter on a software frame: copies `texture` (a render target, dst.w x dst.h) to
    // `dst` under `tint` itself, blending it straight into the frame; false where it cannot, and
    // the text painter draws through SDL (a null texture only asks for that, so that what was
    // blended straight lands first). `forget` is told of every such texture before it goes.
    std::function<bool(SDL_Texture* texture, const SDL_Rect& dst, SDL_Color tint)> straight;
    std::function<void(SDL_Texture* texture)> forget;

private:
    struct Font {
        FontPtr font;
        float ascent = 0, height = 0, lineSkip = 0;
    };
    // One character of a number, white, with its copies at the few sizes it is drawn at.
    struct Glyph {
        TexturePtr texture;
        int w = 0, h = 0;
        int left = 0;  // where the image starts, from the pen
        int advance = 0;
        bool made = false;
        struct Copy {
            int w = 0, h = 0;
            TexturePtr texture;
        };
        std::array<Copy, 4> copies;
        int nextCopy = 0;
    };
    struct GlyphSet {
        const Font* font = nullptr;
        std::array<Glyph, 128> glyphs;  // by character
    };
    // A number laid out in glyphs: at most this many characters take the glyph path.
    static constexpr size_t kMaxGlyphRun = 24;
    struct GlyphRun {
        GlyphSet* set = nullptr;
        float scale = 1;
        std::array<Glyph*, kMaxGlyphRun> glyphs{};
        std::array<int, kMaxGlyphRun> x{};  // each image's left edge from the run's
        size_t count = 0;
        int width = 0, height = 0;  // unscaled pixels
        float lineHeight = 0;       // scaled, as a laid-out line of the same font
    };
    struct Piece {
        std::string text;
        const Font* font = nullptr;
        float scale = 1;
        float x = 0, y = 0, w = 0, h = 0;
        int line = 0;
        bool colorTagged = false;
        Color color;
        TexturePtr texture;
        bool failed = false;
    };
    struct Layout {
        std::vector<Piece> pieces;
        std::vector<float> lineWidths;
        Vector2 size;
    };
    struct Key {
        std::string text;
        float size;
        float wrap;
    };
    struct KeyView {
        std::string_view text;
        float size;
        float wrap;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(const KeyView& k) const;
        size_t operator()(const Key& k) const { return (*this)(KeyView{k.text, k.size, k.wrap}); }
    };
    struct KeyEqual {
        using is_transparent = void;
        static KeyView View(const Key& k) { return {k.text, k.size, k.wrap}; }
        static KeyView View(const KeyView& k) { return k; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            KeyView x = View(a), y = View(b);
            return x.text == y.text && x.size == y.size && x.wrap == y.wrap;
        }
    };
    using Entry = std::pair<Key, Layout>;

    // Null when no font could be opened (logged once).
    const Font* FontFor(int bucket);
    // Null when no text can be laid out at all (no font).
    Layout* LayoutFor(const std::string& utf8, float pixelSize, float wrapWidth);
    void Build(Layout& layout, const std::string& utf8, float pixelSize, float wrapWidth);
    float TextWidth(const Font& font, const std::string& text) const;
    // Whether the text is a number drawn from glyphs, laid out in `run` if so.
    bool GlyphRunFor(const std::string& utf8, float pixelSize, float wrapWidth, GlyphRun& run);
    Glyph* GlyphFor(GlyphSet& set, unsigned char c);
    void DrawGlyphRun(const GlyphRun& run, Vector2 pos, Color color, TextAlign align,
                      TextVAlign valign);

    SDL_Renderer* renderer;
    std::string fontPath;
    bool fontMissing = false;
    std::map<int, Font> fonts;
    std::map<int, std::unique_ptr<GlyphSet>> glyphSets;  // by font size bucket
    std::list<Entry> lru;                                // most recently used first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash, KeyEqual> index;
    size_t capacity = 512;
    long layoutsBuilt = 0;
    long rasterised = 0;
};

}  // namespace engine::sdl
