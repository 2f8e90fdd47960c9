/*
 * Turns codepoints into bitmaps packed in one CPU atlas, using stb_truetype. A glyph request is
 * clamped, looked up by a packed key and, on a miss, rasterised, widened if it has an outline,
 * given a slot on the current shelf and copied into the atlas. The glyph map, shelf cursor and
 * pixels belong together: when the atlas can grow no further they are reset as one and the
 * generation rises, so positions handed out earlier no longer hold.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <vector>

#include <stb_truetype.h>

#include "engine/core/Log.h"

namespace rb {

namespace {
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasStartHeight = 256;
constexpr int kAtlasMaxHeight = 2048;
constexpr int kPadding = 1;  // keeps linear filtering from bleeding neighbours into a glyph
constexpr int kMaxPixelSize = 512;
constexpr int kMaxOutline = 16;

// Packs three values into separate bit ranges: codepoint in bits 0-20, enough for Unicode's
// 0x10FFFF, size in 21-30, outline from 31. Size 512 needs ten bits, so raising kMaxPixelSize past
// 1023 would let keys collide.
uint64_t Key(uint32_t codepoint, int pixelSize, int outline) {
    return static_cast<uint64_t>(codepoint) | static_cast<uint64_t>(pixelSize) << 21 |
           static_cast<uint64_t>(outline) << 31;
}

std::string& DefaultPathStorage() {
    static std::string path = Font::kDejaVuSans;
    return path;
}
}  // namespace

struct Font::Impl {
    // stbtt_fontinfo keeps a pointer into these bytes, so they must stay unchanged and outlive
    // `info`.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    std::unordered_map<uint64_t, Glyph> glyphs;
    ImageData atlas;
    uint32_t generation = 0;
    int shelfY = 0, shelfHeight = 0, cursorX = 0;
    std::vector<unsigned char> bitmap, widened;  // scratch for rasterising

    float Scale(int pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize)); }

    void ResetAtlas() {
        atlas.width = kAtlasWidth;
        atlas.height = kAtlasStartHeight;
        atlas.rgba.assign(static_cast<size_t>(kAtlasWidth) * kAtlasStartHeight * 4, 0);
        // White everywhere with zero alpha: coverage goes into alpha alone, so filtering at a
        // glyph's edge blends no dark colour in.
        for (size_t i = 0; i < atlas.rgba.size(); i += 4) atlas.rgba[i] = atlas.rgba[i + 1] = atlas.rgba[i + 2] = 255;
        ++atlas.version;
        shelfY = shelfHeight = cursorX = 0;
    }

    // The height changes but the generation does not: atlasMin still holds, while texture
    // coordinates already divided by the old height do not.
    void Grow() {
        const int newHeight = atlas.height * 2;
        // Rows are added below: every packed glyph keeps its pixel position.
        atlas.rgba.resize(static_cast<size_t>(atlas.width) * static_cast<size_t>(newHeight) * 4, 0);
        for (size_t i = static_cast<size_t>(atlas.width) * static_cast<size_t>(atlas.height) * 4; i < atlas.rgba.size(); i += 4)
            atlas.rgba[i] = atlas.rgba[i + 1] = atlas.rgba[i + 2] = 255;
        atlas.height = newHeight;
    }

    // Space for a w x h bitmap; drops every glyph when the largest atlas is full.
    Vector2Int Allocate(int w, int h) {
        // Glyphs fill a shelf left to right, and the next shelf starts below the tallest of them.
        // With the cursor at 1000, a 30-pixel glyph needs 1031 columns, so it opens a new shelf.
        if (cursorX + w + kPadding > atlas.width) {
            shelfY += shelfHeight;
            cursorX = 0;
            shelfHeight = 0;
        }
        while (shelfY + h + kPadding > atlas.height) {
            if (atlas.height >= kAtlasMaxHeight) {
                if (shelfY == 0) break;  // already empty: the glyph is as large as the atlas allows
                glyphs.clear();
                ++generation;
                ResetAtlas();
                continue;  // the fresh atlas grows again as far as this glyph needs
            }
            Grow();
        }
        const Vector2Int at{cursorX, shelfY};
        cursorX += w + kPadding;
        shelfHeight = std::max(shelfHeight, h + kPadding);
        return at;
    }

    // Coverage widened by a disc of `radius` pixels, with a soft rim: the outline's shape.
    void Widen(int w, int h, int radius) {
        const int ow = w + 2 * radius, oh = h + 2 * radius;
        widened.assign(static_cast<size_t>(ow) * static_cast<size_t>(oh), 0);
        for (int y = 0; y < oh; ++y)
            for (int x = 0; x < ow; ++x) {
                float best = 0.0f;
                for (int dy = -radius; dy <= radius; ++dy) {
                    const int sy = y - radius + dy;
                    if (sy < 0 || sy >= h) continue;
                    for (int dx = -radius; dx <= radius; ++dx) {
                        const int sx = x - radius + dx;
                        if (sx < 0 || sx >= w) continue;
                        // At radius 2, a source pixel 1 away counts fully, one 2 away counts 0.5
                        // and the diagonal (2, 2), about 2.83 away, counts nothing. The maximum is
                        // kept, not the sum, so overlapping contributions never exceed full
                        // coverage.
                        const float reach = std::clamp(static_cast<float>(radius) + 0.5f - std::hypot(float(dx), float(dy)), 0.0f, 1.0f);
                        best = std::max(best, reach * bitmap[static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(sx)] / 255.0f);
                    }
                }
                widened[static_cast<size_t>(y) * static_cast<size_t>(ow) + static_cast<size_t>(x)] =
                    static_cast<unsigned char>(std::lround(best * 255.0f));
            }
    }

    Glyph Rasterise(uint32_t codepoint, int pixelSize, int outline) {
        Glyph g;
        // A codepoint the font lacks gives index 0, its missing-glyph shape, which goes through
        // the same steps.
        g.index = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
        const float scale = Scale(pixelSize);
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, g.index, &advance, &bearing);
        g.advance = static_cast<float>(advance) * scale;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&info, g.index, scale, scale, &x0, &y0, &x1, &y1);
        int w = x1 - x0, h = y1 - y0;
        if (w <= 0 || h <= 0) return g;  // a space: advance only

        bitmap.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        stbtt_MakeGlyphBitmap(&info, bitmap.data(), w, h, w, scale, scale, g.index);
        const unsigned char* pixels = bitmap.data();
        if (outline > 0) {
            Widen(w, h, outline);
            w += 2 * outline;
            h += 2 * outline;
            pixels = widened.data();
        }
        // The box is y down, so y1 is the bottom edge and negating flips it. With y0 = -20, y1 = 5
        // and outline 2, offset.y is -7 and the height 29, putting the top at 22.
        g.offset = {static_cast<float>(x0 - outline), static_cast<float>(-(y1 + outline))};
        g.size = {static_cast<float>(w), static_cast<float>(h)};
        // Tested before Allocate, since a new shelf is no wider; the glyph keeps its advance but
        // has no bitmap.
        if (w + kPadding > atlas.width) return Glyph{g.index, {}, {}, {}, g.advance};  // larger than the atlas
        // May enlarge or clear the atlas, so pixel indices are worked out only after it returns.
        g.atlasMin = Allocate(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t at = (static_cast<size_t>(g.atlasMin.y + y) * static_cast<size_t>(atlas.width) +
                                   static_cast<size_t>(g.atlasMin.x + x)) * 4;
                atlas.rgba[at + 3] = pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
            }
        ++atlas.version;
        return g;
    }
};

Font::Font(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, std::string* error) {
    auto impl = std::make_unique<Impl>();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot open font file";
        return nullptr;
    }
    impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    if (impl->data.empty() || offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
        if (error) *error = path + ": not a TrueType font";
        return nullptr;
    }
    impl->ResetAtlas();
    impl->atlas.SetName(std::filesystem::path(path).stem().string() + " atlas");
    auto font = std::shared_ptr<Font>(new Font(std::move(impl)));
    font->SetName(std::filesystem::path(path).stem().string());
    return font;
}

void Font::SetDefaultPath(std::string path) { DefaultPathStorage() = std::move(path); }
const std::string& Font::DefaultPath() { return DefaultPathStorage(); }

// Loads only when the path differs from the loaded one, and does not retry the path that failed
// last. If A is loaded and B fails, B gives null, yet A stays cached and returns without a reload
// once the path is A again.
std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font;
    static std::string loadedPath;
    static std::string failedPath;
    const std::string& path = DefaultPath();
    if (font && loadedPath == path) return font;
    if (failedPath == path) return nullptr;
    std::string error;
    auto loaded = Load(path, &error);
    if (!loaded) {
        failedPath = path;
        Log().error("{}; text labels will not be drawn", error);
        return nullptr;
    }
    font = std::move(loaded);  // the font before stays alive for whoever still holds it
    loadedPath = path;
    return font;
}

Font::Glyph Font::GetGlyph(uint32_t codepoint, int pixelSize, int outline) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    outline = std::clamp(outline, 0, kMaxOutline);
    // Built after clamping, so sizes 600 and 512 share one entry.
    const uint64_t key = Key(codepoint, pixelSize, outline);
    if (auto it = _impl->glyphs.find(key); it != _impl->glyphs.end()) return it->second;
    const Glyph g = _impl->Rasterise(codepoint, pixelSize, outline);
    // Inserted only now because Rasterise may clear the map, which would drop an entry added
    // before it.
    _impl->glyphs.emplace(key, g);
    return g;
}

// The adjustment comes in font units and takes the glyphs' em scale to become pixels, so pass the
// size they were requested at.
float Font::Kerning(const Glyph& left, const Glyph& right, int pixelSize) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&_impl->info, left.index, right.index)) *
           _impl->Scale(std::clamp(pixelSize, 1, kMaxPixelSize));
}

Font::Metrics Font::MetricsAt(int pixelSize) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&_impl->info, &ascent, &descent, &gap);
    const float s = _impl->Scale(std::clamp(pixelSize, 1, kMaxPixelSize));
    return {static_cast<float>(ascent) * s, static_cast<float>(descent) * s, static_cast<float>(gap) * s};
}

const ImageData& Font::atlas() const { return _impl->atlas; }
uint32_t Font::generation() const { return _impl->generation; }

}  // namespace rb
