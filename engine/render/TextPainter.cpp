/*
 * Measures and draws UTF-8 text with SDL_ttf in one of two ways. Short unwrapped strings of number
 * characters are put together from cached single glyphs, so a changing number needs no new layout.
 * Other text, or a number with a glyph that fails, is parsed into runs and laid out as pieces kept
 * in a least recently used cache. Both ways share fonts opened once per size bucket and scale them
 * to the size asked for. Once a font fails to open, fontMissing stays set and no more text is
 * drawn.
 */
#include "sdl/TextPainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Log.h"
#include "RichText.h"
#include "sdl/ScaledCopy.h"

namespace engine::sdl {

namespace {

const char* const kFontPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// Sizes beyond these are drawn by scaling the nearest font, never by opening huge fonts.
constexpr float kMinPixelSize = 1.f;
constexpr float kMaxPixelSize = 1024.f;

size_t FloatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// The characters of numbers as the game shows them: "12", "+5", "x3", "1,250", "50%".
bool NumberCharacter(unsigned char c) {
    // strchr also finds the string's closing zero, so a zero byte has to be ruled out first. '<',
    // space and newline are not in the set, which keeps markup and multi-line text off the glyph
    // path.
    return (c >= '0' && c <= '9') || (c != 0 && std::strchr("+-.,:x%/", c) != nullptr);
}

void TrimTrailingSpaces(std::string& s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
}

}  // namespace

// Mixes the text's hash with the bits of both floats, so one string at several sizes or wrap
// widths spreads over the table.
size_t TextPainter::KeyHash::operator()(const KeyView& k) const {
    size_t h = std::hash<std::string_view>{}(k.text);
    h ^= FloatBits(k.size) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= FloatBits(k.wrap) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

TextPainter::TextPainter(SDL_Renderer* renderer_) : renderer(renderer_) {}

// Picks the font size to open, in steps that widen as sizes grow: 20 stays 20, 45 becomes 46, 70
// becomes 72. Everything above 256 uses 256 and everything below 6 uses 6, so at most 75 sizes are
// ever opened. Callers make up the difference by scaling; size 3 is drawn from bucket 6 at 0.5.
int TextPainter::SizeBucket(float pixelSize) {
    int p = static_cast<int>(std::lround(std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize)));
    if (p < 6) return 6;
    if (p <= 32) return p;
    if (p <= 64) return (p + 1) / 2 * 2;
    if (p <= 128) return (p + 2) / 4 * 4;
    if (p <= 256) return (p + 4) / 8 * 8;
    return 256;
}

// Opens a bucket's font on first use and returns a pointer into `fonts`. Pieces and glyph sets
// keep such pointers, so entries must neither move nor be removed while those exist.
const TextPainter::Font* TextPainter::FontFor(int bucket) {
    if (fontMissing) return nullptr;
    auto found = fonts.find(bucket);
    if (found != fonts.end()) return &found->second;
    if (!TTF_WasInit()) {
        fontMissing = true;
        Log::Error("Text: the font library did not start; text is not drawn");
        return nullptr;
    }
    FontPtr font;
    if (!fontPath.empty()) {
        font.reset(TTF_OpenFont(fontPath.c_str(), bucket));
    } else {
        for (const char* path : kFontPaths) {
            font.reset(TTF_OpenFont(path, bucket));
            if (font) {
                // The first path that opens is remembered, so that later sizes come from the same
                // typeface.
                fontPath = path;
                break;
            }
        }
    }
    if (!font) {
        // One failure, even for a single size, switches all text off. The error is therefore
        // logged once and not every frame.
        fontMissing = true;
        Log::Error(std::string("Text: no font could be opened (") + TTF_GetError() +
                   "); text is not drawn");
        return nullptr;
    }
    // The entry is made only after the font has opened, so a font found in the map is never null.
    Font& f = fonts[bucket];
    f.ascent = static_cast<float>(TTF_FontAscent(font.get()));
    f.height = static_cast<float>(TTF_FontHeight(font.get()));
    f.lineSkip = static_cast<float>(TTF_FontLineSkip(font.get()));
    f.font = std::move(font);
    return &f;
}

float TextPainter::TextWidth(const Font& font, const std::string& text) const {
    if (text.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font.font.get(), text.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

// Fills the layout with pieces, each a stretch of one style on one line, with x from the line's
// left edge and y from the layout's top. The runs are parsed with white as the base, and untagged
// pieces get their colour only when drawn, so one layout serves every draw colour.
void TextPainter::Build(Layout& layout, const std::string& utf8, float pixelSize, float wrapWidth) {
    struct Line {
        float ascent = 0, descent = 0, skip = 0;
    };
    std::vector<Line> lines;
    const std::vector<TextRun> runs = RichText::Parse(utf8, Color{1, 1, 1, 1}, pixelSize);

    // `lines` and `lineWidths` grow together, so a piece's line number indexes both.
    auto startLine = [&](const Font& font, float scale) {
        lines.push_back(
            {font.ascent * scale, (font.height - font.ascent) * scale, font.lineSkip * scale});
        layout.lineWidths.push_back(0);
    };
    auto grow = [&](const Font& font, float scale) {
        Line& l = lines.back();
        l.ascent = std::max(l.ascent, font.ascent * scale);
        l.descent = std::max(l.descent, (font.height - font.ascent) * scale);
        l.skip = std::max(l.skip, font.lineSkip * scale);
    };
    // The last piece of a line loses its trailing spaces so that centred and right-aligned
    // lines sit where the eye expects.
    auto endLine = [&]() {
        auto& pieces = layout.pieces;
        int line = static_cast<int>(lines.size()) - 1;
        if (!pieces.empty() && pieces.back().line == line) {
            Piece& last = pieces.back();
            std::string trimmed = last.text;
            TrimTrailingSpaces(trimmed);
            if (trimmed.size() != last.text.size()) {
                last.text = trimmed;
                last.w = TextWidth(*last.font, last.text) * last.scale;
            }
            if (last.text.empty()) pieces.pop_back();
        }
        float width = 0;
        for (const Piece& p : pieces)
            if (p.line == line) width = std::max(width, p.x + p.w);
        layout.lineWidths.back() = width;
    };

    // The first line starts with the base font's height, so text made only of tags still measures
    // one line tall. Giving up without a font leaves the layout unfinished; LayoutFor then returns
    // null because fontMissing is set.
    const Font* baseFont = FontFor(SizeBucket(pixelSize));
    if (!baseFont) return;
    float baseSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    startLine(*baseFont, baseSize / SizeBucket(pixelSize));
    bool lineHasRun = false;  // whether the line's height already follows a run on it
    float cursor = 0;

    for (const TextRun& run : runs) {
        float size = std::clamp(run.size, kMinPixelSize, kMaxPixelSize);
        int bucket = SizeBucket(size);
        const Font* font = FontFor(bucket);
        if (!font) return;
        float scale = size / static_cast<float>(bucket);

        // Text of this run waiting to become one piece, and so one texture. pendingX is where it
        // will start on the line.
        std::string pending;
        float pendingX = cursor;
        auto flush = [&]() {
            if (pending.empty()) return;
            Piece piece;
            piece.text = std::move(pending);
            // A moved-from string has unspecified content, so it is emptied before it is used
            // again.
            pending.clear();
            piece.font = font;
            piece.scale = scale;
            piece.x = pendingX;
            piece.w = TextWidth(*font, piece.text) * scale;
            piece.h = font->height * scale;
            piece.line = static_cast<int>(lines.size()) - 1;
            piece.colorTagged = run.colorTagged;
            piece.color = run.color;
            cursor = pendingX + piece.w;
            pendingX = cursor;
            if (lineHasRun) {
                grow(*font, scale);
            } else {
                // The first piece on the first line replaces the base height instead of adding to
                // it. Text of base size 40 set wholly in size 20 thus gets a line of size 20.
                Line& l = lines.back();
                l = {font->ascent * scale, (font->height - font->ascent) * scale,
                     font->lineSkip * scale};
                lineHasRun = true;
            }
            layout.pieces.push_back(std::move(piece));
        };
        auto breakLine = [&]() {
            // The waiting text must become a piece of the old line before that line is trimmed and
            // measured, and both must happen before the new line is added.
            flush();
            endLine();
            startLine(*font, scale);
            lineHasRun = true;
            cursor = 0;
            pendingX = 0;
        };

        size_t pos = 0;
        const std::string& text = run.text;
        // Each newline ends a line, so "a\n" gives two lines, the second of them empty.
        while (pos <= text.size()) {
            size_t newline = text.find('\n', pos);
            size_t end = newline == std::string::npos ? text.size() : newline;
            std::string segment = text.substr(pos, end - pos);
            if (wrapWidth <= 0) {
                pending += segment;
            } else {
                // Words are a run of non-spaces with the spaces after them.
                size_t w = 0;
                while (w < segment.size()) {
                    size_t wordEnd = segment.find(' ', w);
                    if (wordEnd == std::string::npos) wordEnd = segment.size();
                    size_t tokenEnd = segment.find_first_not_of(' ', wordEnd);
                    if (tokenEnd == std::string::npos) tokenEnd = segment.size();
                    std::string word = segment.substr(w, wordEnd - w);
                    // The first word on a line never wraps, so a word wider than the limit sticks
                    // out on its own line instead of leaving an empty one above it. After a style
                    // change the cursor is past 0, so a break can fall inside a word whose parts
                    // differ in style.
                    bool lineHasContent = !pending.empty() || cursor > 0;
                    // Measured together with the waiting text, which counts kerning across the
                    // join, but without the spaces after the word. With a limit of 100, a word
                    // ending at 98 stays even if its trailing space would reach 104.
                    float right = pendingX + TextWidth(*font, pending + word) * scale;
                    if (lineHasContent && right > wrapWidth && !word.empty()) breakLine();
                    pending += segment.substr(w, tokenEnd - w);
                    w = tokenEnd;
                }
            }
            if (newline == std::string::npos) break;
            breakLine();
            pos = newline + 1;
        }
        flush();
    }
    endLine();

    float top = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Pieces of different sizes share a baseline: in a line with ascent 30, a piece with
        // ascent 15 sits 15 below the line's top.
        float baseline = top + lines[i].ascent;
        for (Piece& p : layout.pieces)
            if (p.line == static_cast<int>(i)) p.y = baseline - p.font->ascent * p.scale;
        top += std::max(lines[i].skip, lines[i].ascent + lines[i].descent);
    }
    float width = 0;
    for (float w : layout.lineWidths) width = std::max(width, w);
    layout.size = {width, top};
}

// Finds or builds the layout for this exact text, size and wrap width; sizes 20.2 and 20.4 are
// separate entries though they share a font. The pointer holds only until the entry is dropped,
// which a later call may do.
TextPainter::Layout* TextPainter::LayoutFor(const std::string& utf8, float pixelSize,
                                            float wrapWidth) {
    if (fontMissing) return nullptr;
    // std::clamp lets a NaN through, and rounding it to a font size would give an unspecified
    // result.
    if (!std::isfinite(pixelSize) || !std::isfinite(wrapWidth)) return nullptr;
    if (wrapWidth < 0) wrapWidth = 0;
    auto found = index.find(KeyView{utf8, pixelSize, wrapWidth});
    if (found != index.end()) {
        // splice moves the list node without invalidating iterators, so the index entry stays
        // right.
        lru.splice(lru.begin(), lru, found->second);
        return &found->second->second;
    }
    lru.emplace_front(Key{utf8, pixelSize, wrapWidth}, Layout{});
    Build(lru.front().second, utf8, pixelSize, wrapWidth);
    ++layoutsBuilt;
    index.emplace(lru.front().first, lru.begin());
    // The newest layout sits at the front and is never dropped, since it is about to be returned.
    // The index entry goes first because its key is read from the list node.
    while (lru.size() > capacity && lru.size() > 1) {
        index.erase(lru.back().first);
        lru.pop_back();
    }
    // A font may have failed during Build, leaving a partial layout that must not be drawn.
    if (fontMissing) return nullptr;
    return &lru.front().second;
}

TextPainter::Glyph* TextPainter::GlyphFor(GlyphSet& set, unsigned char c) {
    Glyph& g = set.glyphs[c];
    if (g.made) return g.texture ? &g : nullptr;
    // Set before the attempt, so a glyph that fails is not tried and logged again on every draw.
    // Its strings go through the layout path instead.
    g.made = true;
    TTF_Font* font = set.font->font.get();
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    const char text[2] = {static_cast<char>(c), 0};
    SurfacePtr surface;
    if (TTF_GlyphMetrics32(font, c, &minX, &maxX, &minY, &maxY, &advance) == 0)
        surface.reset(TTF_RenderUTF8_Blended(font, text, {255, 255, 255, 255}));
    if (surface) g.texture.reset(SDL_CreateTextureFromSurface(renderer, surface.get()));
    if (!g.texture) {
        Log::Warning(std::string("Text: could not render \"") + text + "\": " + SDL_GetError());
        return nullptr;
    }
    ++rasterised;
    SDL_SetTextureBlendMode(g.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(g.texture.get(), SDL_ScaleModeLinear);
    g.w = surface->w;
    g.h = surface->h;
    // A glyph's image starts at the pen, or left of it where the glyph reaches back.
    g.left = std::min(minX, 0);
    g.advance = advance;
    return &g;
}

// Lines up cached glyphs for a short number string, or returns false to send the text to the
// layout path. The length limit matters because glyphs and positions are stored below by index
// with no further check.
bool TextPainter::GlyphRunFor(const std::string& utf8, float pixelSize, float wrapWidth,
                              GlyphRun& run) {
    if (wrapWidth > 0 || utf8.empty() || utf8.size() > kMaxGlyphRun || fontMissing ||
        !std::isfinite(pixelSize))
        return false;
    for (unsigned char c : utf8)
        if (!NumberCharacter(c)) return false;
    float size = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    int bucket = SizeBucket(size);
    auto found = glyphSets.find(bucket);
    if (found == glyphSets.end()) {
        const Font* font = FontFor(bucket);
        if (!font) return false;
        // The sets sit behind pointers, so `run.set` stays valid when the map grows.
        found = glyphSets.emplace(bucket, std::make_unique<GlyphSet>()).first;
        found->second->font = font;
    }
    GlyphSet& set = *found->second;
    TTF_Font* font = set.font->font.get();
    bool kerning = TTF_GetFontKerning(font) != 0;
    run.set = &set;
    run.scale = size / static_cast<float>(bucket);
    run.count = 0;
    run.height = 0;
    // Laid out as the font library lays out a line: each glyph's image at the pen plus its
    // reach, the pen moved by the advance and the pair's kerning.
    int pen = 0, minX = 0, maxX = 0;
    unsigned char previous = 0;
    for (unsigned char c : utf8) {
        Glyph* g = GlyphFor(set, c);
        if (!g) return false;
        if (previous && kerning) pen += TTF_GetFontKerningSizeGlyphs32(font, previous, c);
        int x = pen + g->left;
        run.glyphs[run.count] = g;
        run.x[run.count++] = x;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x + g->w);
        run.height = std::max(run.height, g->h);
        pen += g->advance;
        previous = c;
    }
    // Shifts the run so that its leftmost pixel is at 0. If the first glyph reaches back by 2,
    // minX is -2, every x gains 2 and so does the width.
    for (size_t i = 0; i < run.count; ++i) run.x[i] -= minX;
    run.width = std::max(maxX, pen) - minX;
    const Font& f = *set.font;
    // The same height a one-line layout gets, so a text keeps its vertical place whichever path
    // draws it.
    run.lineHeight = std::max(f.lineSkip, f.height) * run.scale;
    return true;
}

void TextPainter::DrawGlyphRun(const GlyphRun& run, Vector2 pos, Color color, TextAlign align,
                               TextVAlign valign) {
    float width = static_cast<float>(run.width) * run.scale;
    float ox = pos.x, oy = pos.y;
    if (align == TextAlign::Center) ox -= width * 0.5f;
    if (align == TextAlign::Right) ox -= width;
    if (valign == TextVAlign::Middle) oy -= run.lineHeight * 0.5f;
    if (valign == TextVAlign::Bottom) oy -= run.lineHeight;
    SDL_Color sc = ToSdlColor(color.r, color.g, color.b, color.a);
    for (size_t i = 0; i < run.count; ++i) {
        Glyph& g = *run.glyphs[i];
        SDL_Texture* texture = g.texture.get();
        SDL_Rect dst{0, 0, g.w, g.h};
        if (run.scale == 1.f) {
            // Unscaled text keeps its hinted pixels only on whole-pixel positions.
            dst.x = static_cast<int>(std::round(ox + static_cast<float>(run.x[i])));
            dst.y = static_cast<int>(std::round(oy));
        } else {
            // Scaled text is drawn from copies of its glyphs scaled once to the size drawn, so a
            // number that sits at one size costs plain copies.
            // The whole run's box in whole pixels, as a stretched draw of the run would cover
            // it, and each glyph at its place in that box.
            int left = static_cast<int>(ox), top = static_cast<int>(oy);
            // The ratio is taken from the box after truncation: width 50 at scale 0.95 covers 47
            // whole pixels, so sx is 0.94 and not 0.95.
            float sx = static_cast<float>(static_cast<int>(run.width * run.scale)) / run.width;
            float sy = static_cast<float>(static_cast<int>(run.height * run.scale)) / run.height;
            float x = ox + static_cast<float>(run.x[i]) * run.scale;
            int x0 = left + static_cast<int>(std::lround(run.x[i] * sx));
            // Both edges are rounded rather than the width, so neighbours neither gap nor overlap.
            // With sx 0.94 a glyph from 20 to 30 covers 19 to 28, and the next one starts at 28.
            int x1 = left + static_cast<int>(std::lround((run.x[i] + g.w) * sx));
            dst = {x0, top, x1 - x0, static_cast<int>(std::lround(g.h * sy))};
            if (dst.w <= 0 || dst.h <= 0) continue;
            Glyph::Copy* copy = nullptr;
            for (Glyph::Copy& c : g.copies)
                if (c.texture && c.w == dst.w && c.h == dst.h) copy = &c;
            if (!copy) {
                // Slots are reused in turn, so the copy replaced is the one made longest ago, even
                // if it is still in use at its size. `forget` hears of the old texture before the
                // assignment destroys it.
                Glyph::Copy& c = g.copies[g.nextCopy];
                g.nextCopy = (g.nextCopy + 1) % static_cast<int>(g.copies.size());
                if (c.texture && forget) forget(c.texture.get());
                c.texture = MakeScaledCopy(renderer, texture, {0, 0, g.w, g.h}, dst.w, dst.h);
                c.w = dst.w;
                c.h = dst.h;
                // A failed copy leaves the slot without a texture, which the search above skips,
                // so a later draw tries again.
                if (c.texture) copy = &c;
            }
            if (copy) {
                texture = copy->texture.get();
                // A kept copy is a render target, which a software frame blends straight.
                if (straight && straight(texture, dst, sc)) continue;
            } else {
                if (straight) straight(nullptr, dst, sc);
                // With no copy to use, the full-size glyph is stretched in place at fractional
                // positions.
                SDL_SetTextureColorMod(texture, sc.r, sc.g, sc.b);
                SDL_SetTextureAlphaMod(texture, sc.a);
                SDL_FRect at{x, oy, g.w * run.scale, g.h * run.scale};
                SDL_RenderCopyF(renderer, texture, nullptr, &at);
                continue;
            }
        }
        // Reached by unscaled glyphs and by copies that `straight` did not draw.
        SDL_SetTextureColorMod(texture, sc.r, sc.g, sc.b);
        SDL_SetTextureAlphaMod(texture, sc.a);
        SDL_RenderCopy(renderer, texture, nullptr, &dst);
    }
}

// `pos` is the anchor that the two alignments refer to: the left, centre or right of the text and
// its top, middle or bottom.
void TextPainter::Draw(const std::string& utf8, Vector2 pos, float pixelSize, Color color,
                       TextAlign align, TextVAlign valign, float wrapWidth) {
    if (utf8.empty() || color.a <= 0.f) return;
    GlyphRun run;
    if (GlyphRunFor(utf8, pixelSize, wrapWidth, run)) {
        DrawGlyphRun(run, pos, color, align, valign);
        return;
    }
    Layout* layout = LayoutFor(utf8, pixelSize, wrapWidth);
    if (!layout) return;

    float ox = pos.x, oy = pos.y;
    if (align == TextAlign::Center) ox -= layout->size.x * 0.5f;
    if (align == TextAlign::Right) ox -= layout->size.x;
    if (valign == TextVAlign::Middle) oy -= layout->size.y * 0.5f;
    if (valign == TextVAlign::Bottom) oy -= layout->size.y;

    for (Piece& p : layout->pieces) {
        if (p.failed) continue;
        // Textures of pieces are made on the first draw, so a layout that is only measured renders
        // none. A failed piece is marked and skipped while its layout stays cached.
        if (!p.texture) {
            SurfacePtr surface(
                TTF_RenderUTF8_Blended(p.font->font.get(), p.text.c_str(), {255, 255, 255, 255}));
            if (surface) p.texture.reset(SDL_CreateTextureFromSurface(renderer, surface.get()));
            if (!p.texture) {
                p.failed = true;
                Log::Warning(std::string("Text: could not render \"") + p.text +
                             "\": " + SDL_GetError());
                continue;
            }
            ++rasterised;
            SDL_SetTextureBlendMode(p.texture.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(p.texture.get(), SDL_ScaleModeLinear);
            int tw = 0, th = 0;
            SDL_QueryTexture(p.texture.get(), nullptr, nullptr, &tw, &th);
            // The rendered image may differ in size from the measured text, and drawing it at any
            // other size would stretch it.
            p.w = tw * p.scale;
            p.h = th * p.scale;
        }
        float lineWidth = layout->lineWidths[p.line];
        float lx = 0;
        if (align == TextAlign::Center) lx = (layout->size.x - lineWidth) * 0.5f;
        if (align == TextAlign::Right) lx = layout->size.x - lineWidth;

        Color c = color;
        if (p.colorTagged) c = {p.color.r, p.color.g, p.color.b, p.color.a * color.a};
        SDL_Color sc = ToSdlColor(c.r, c.g, c.b, c.a);
        // Set on every draw, since the cached texture still has the tint of whichever draw used it
        // last.
        SDL_SetTextureColorMod(p.texture.get(), sc.r, sc.g, sc.b);
        SDL_SetTextureAlphaMod(p.texture.get(), sc.a);
        SDL_FRect dst{ox + lx + p.x, oy + p.y, p.w, p.h};
        // Unscaled text keeps its hinted pixels only on whole-pixel positions.
        if (p.scale == 1.f) {
            dst.x = std::round(dst.x);
            dst.y = std::round(dst.y);
        }
        SDL_RenderCopyF(renderer, p.texture.get(), nullptr, &dst);
    }
}

// Chooses between the two paths just as Draw does, so the size matches what will be drawn. Empty
// text, or text without a font, measures zero.
Vector2 TextPainter::Measure(const std::string& utf8, float pixelSize, float wrapWidth) {
    if (utf8.empty()) return {};
    GlyphRun run;
    if (GlyphRunFor(utf8, pixelSize, wrapWidth, run))
        return {static_cast<float>(run.width) * run.scale, run.lineHeight};
    Layout* layout = LayoutFor(utf8, pixelSize, wrapWidth);
    return layout ? layout->size : Vector2{};
}

// `entries` and `layouts` leave out strings drawn from glyphs, while `rasterised` counts glyph and
// piece textures alike but not the scaled copies.
TextCacheStats TextPainter::Stats() const {
    TextCacheStats s;
    s.entries = lru.size();
    s.capacity = capacity;
    s.layouts = layoutsBuilt;
    s.rasterised = rasterised;
    return s;
}

void TextPainter::SetCapacity(size_t newCapacity) {
    // At least one entry must fit, because LayoutFor returns a pointer to the layout it has just
    // stored.
    capacity = std::max<size_t>(newCapacity, 1);
    while (lru.size() > capacity) {
        index.erase(lru.back().first);
        lru.pop_back();
    }
}

}  // namespace engine::sdl
