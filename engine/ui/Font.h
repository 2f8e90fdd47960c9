#pragma once
// A TrueType font and its glyph atlas: glyphs are rasterised on first use at the exact pixel size
// they appear on screen (so text stays sharp at every canvas scale), with an optional outline, and
// packed into one CPU image that the overlay draws from.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Overlay2D.h"

namespace rb {

class Font : public Asset {
public:
    static constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Null with `error` set when the file is missing or not a font.
    static std::shared_ptr<Font> Load(const std::string& path, std::string* error = nullptr);
    // The font of labels that name none: DejaVu Sans unless another path was set. Null (logged
    // once) when that file cannot be read; labels then draw nothing.
    static std::shared_ptr<Font> Default();
    static void SetDefaultPath(std::string path);
    static const std::string& DefaultPath();

    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    struct Glyph {
        int index = 0;            // the font's glyph number (kerning pairs use it)
        Vector2 offset{0.0f};     // lower-left of the bitmap from the pen on the baseline, pixels, y up
        Vector2 size{0.0f};       // bitmap size in pixels (zero for spaces)
        Vector2Int atlasMin{0};   // top-left pixel of the bitmap in the atlas
        float advance = 0.0f;     // pen movement in pixels
    };
    struct Metrics {
        float ascent = 0.0f;   // above the baseline, pixels
        float descent = 0.0f;  // below the baseline (negative), pixels
        float lineGap = 0.0f;
        float LineHeight() const { return ascent - descent + lineGap; }
    };

    // `pixelSize` is the em size in screen pixels; `outline` widens the glyph by that many pixels.
    Glyph GetGlyph(uint32_t codepoint, int pixelSize, int outline = 0);
    float Kerning(const Glyph& left, const Glyph& right, int pixelSize) const;
    Metrics MetricsAt(int pixelSize) const;

    const ImageData& atlas() const;
    // Grows when the atlas was full and its glyphs were dropped: laid-out text must be laid out again.
    uint32_t generation() const;

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace rb
