#pragma once
// Lays out and draws rich text for a Painter with SDL_ttf. Private to engine_render.
// Layouts are cached by (text, size, wrap width) with a least-recently-used cap; glyph textures
// are rendered white once and tinted at draw, so a colour change or a fade costs nothing.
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

private:
    struct Font {
        FontPtr font;
        float ascent = 0, height = 0, lineSkip = 0;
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

    SDL_Renderer* renderer;
    std::string fontPath;
    bool fontMissing = false;
    std::map<int, Font> fonts;
    std::list<Entry> lru;  // most recently used first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash, KeyEqual> index;
    size_t capacity = 512;
    long layoutsBuilt = 0;
    long rasterised = 0;
};

}  // namespace engine::sdl
