/*
 * Breaks a label into lines, places its glyphs as quads and hands them to the painter. Populate
 * gathers what shapes the text into a LayoutKey and calls Layout only when the key differs from
 * the last one; Layout uses BreakLines, which relies on Measure. Work is done in screen pixels,
 * then stored in the element's own units. PreferredSize overwrites the shared _lines, but drawing
 * reads only _placed, so a cached layout survives it.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/Utf8.h"

namespace rb {

namespace {
const ComponentRegistration<Text> kRegistration{"Text"};

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// Both helpers depend on TextAnchor's order, row by row with three columns: MiddleRight is 5,
// giving column 2 and row 1.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower
}  // namespace

void Text::SetText(std::string_view text) {
    // No layout is triggered here; Populate notices the new text by comparing it with _lastText.
    if (text == _text) return;
    _text.assign(text);
}

Font* Text::ResolveFont() {
    if (_font) return _font.get();
    return Font::Default().get();  // kept alive by Font::Default itself
}

// Advances and kerning must add up as they do in Layout, or centred and right-aligned lines would
// be misplaced.
float Text::Measure(Font& font, int pixelSize, size_t begin, size_t end) const {
    const std::string_view s(_text);
    float pen = 0.0f;
    Font::Glyph previous;
    bool hasPrevious = false;
    for (size_t i = begin; i < end;) {
        // NextCodepoint moves i forward; the loop has no other step.
        const uint32_t cp = NextCodepoint(s, i);
        const Font::Glyph g = font.GetGlyph(cp, pixelSize);
        if (hasPrevious) pen += font.Kerning(previous, g, pixelSize);
        pen += g.advance;
        previous = g;
        hasPrevious = true;
    }
    return pen;
}

// Greedy word wrap: a word goes to the next line when it would cross the right edge; a word wider
// than the whole line stays on a line of its own.
void Text::BreakLines(Font& font, int pixelSize, float maxWidth, bool wrap) {
    _lines.clear();
    const size_t n = _text.size();
    size_t lineBegin = 0;
    size_t i = 0;
    size_t lastWordEnd = 0;  // end of the last word on the current line; lineBegin when none yet
    // Running to n inclusive treats the end like a newline, so even empty text yields one line and
    // _lines.size() - 1 cannot wrap around. "a\n" yields two lines, the second empty.
    while (i <= n) {
        if (i == n || _text[i] == '\n') {
            _lines.push_back({lineBegin, i, Measure(font, pixelSize, lineBegin, i)});
            lineBegin = lastWordEnd = i + 1;
            ++i;
            continue;
        }
        if (IsSpace(_text[i])) {
            ++i;
            continue;
        }
        // Scanning bytes works for UTF-8, since bytes of multi-byte characters never equal a
        // space, tab or newline.
        size_t wordEnd = i;
        while (wordEnd < n && !IsSpace(_text[wordEnd]) && _text[wordEnd] != '\n') ++wordEnd;
        // Breaks only if the line already has a word. At width 100, with "aaa" measuring 60 and
        // "aaa bbb" 130, the line ends after "aaa" and the next starts at "bbb"; the space between
        // belongs to neither.
        if (wrap && lastWordEnd > lineBegin && Measure(font, pixelSize, lineBegin, wordEnd) > maxWidth) {
            _lines.push_back({lineBegin, lastWordEnd, Measure(font, pixelSize, lineBegin, lastWordEnd)});
            lineBegin = i;
        }
        lastWordEnd = wordEnd;
        i = wordEnd;
    }
}

void Text::Layout(Font& font, const LayoutKey& key) {
    _placed.clear();
    // Counters change length as they run (9, 10, -100): a label has room for a short text's glyphs
    // (twice, with an outline) from its first layout, so a number growing mid-fight stays off the heap.
    constexpr size_t kGlyphRoom = 32;
    const size_t room = (key.outline > 0 ? 2 : 1) * std::max(_text.size(), kGlyphRoom);
    if (_placed.capacity() < room) _placed.reserve(room);
    const int px = key.pixelSize;
    const float s = key.scale;
    const Rect r{key.rect.min * s, key.rect.size * s};  // the rectangle in pixels
    // Half a pixel of slack keeps a line that just fits from wrapping over a rounding difference.
    BreakLines(font, px, r.size.x + 0.5f, key.wrap);

    const Font::Metrics m = font.MetricsAt(px);
    const float lineHeight = std::round(m.LineHeight() * key.lineSpacing);
    // Height from the first ascent to the last descent. Three lines at line height 40, ascent 28
    // and descent -8 take 80 + 36 = 116; centred, the top is 58 above the middle and the first
    // baseline 30 above it.
    const float block = static_cast<float>(_lines.size() - 1) * lineHeight + (m.ascent - m.descent);
    float top = r.max().y;
    if (Row(key.alignment) == 1) top = r.center().y + block * 0.5f;
    else if (Row(key.alignment) == 2) top = r.min.y + block;
    const float firstBaseline = std::round(top - m.ascent);

    const std::string_view s8(_text);
    // All outlines are placed before any fill, so no outline covers a neighbouring letter. Without
    // an outline the first pass is skipped.
    for (int pass = key.outline > 0 ? 0 : 1; pass < 2; ++pass) {
        const bool outline = pass == 0;
        for (size_t li = 0; li < _lines.size(); ++li) {
            const Line& line = _lines[li];
            float pen = r.min.x;
            if (Column(key.alignment) == 1) pen = r.center().x - line.width * 0.5f;
            else if (Column(key.alignment) == 2) pen = r.max().x - line.width;
            pen = std::round(pen);
            const float baseline = firstBaseline - static_cast<float>(li) * lineHeight;
            Font::Glyph previous;
            bool hasPrevious = false;
            for (size_t i = line.begin; i < line.end;) {
                const uint32_t cp = NextCodepoint(s8, i);
                const Font::Glyph g = font.GetGlyph(cp, px);
                if (hasPrevious) pen += font.Kerning(previous, g, px);
                // Only the picture comes from the outlined glyph; advance and kerning use the
                // plain one, so both passes line up.
                const Font::Glyph drawn = outline ? font.GetGlyph(cp, px, key.outline) : g;
                // Glyphs without a picture, such as a space, add no quad but still advance the
                // pen.
                if (drawn.size.x > 0.0f) {
                    // Only the drawn position is rounded; pen keeps its fraction, so rounding
                    // errors do not build up along the line.
                    const Vector2 lo{std::round(pen) + drawn.offset.x, baseline + drawn.offset.y};
                    _placed.push_back({lo / s, (lo + drawn.size) / s, drawn.atlasMin,
                                       Vector2Int(drawn.size), outline});
                }
                pen += g.advance;
                previous = g;
                hasPrevious = true;
            }
        }
    }
}

Vector2 Text::PreferredSize() {
    Font* font = ResolveFont();
    if (!font) return Vector2(0.0f);
    float s = Affine2D::FromMatrix(transform().localToWorldMatrix()).ScaleX();
    // A zero scale would break the division at the end, so the text is measured at scale 1.
    if (s <= 0.0f) s = 1.0f;
    const int px = static_cast<int>(std::lround(_fontSize * s));
    if (px < 1) return Vector2(0.0f);
    // Width 0 is ignored because wrapping is off.
    BreakLines(*font, px, 0.0f, false);
    float width = 0.0f;
    for (const Line& line : _lines) width = std::max(width, line.width);
    const Font::Metrics m = font->MetricsAt(px);
    const float height = static_cast<float>(_lines.size() - 1) * std::round(m.LineHeight() * _lineSpacing) + (m.ascent - m.descent);
    // At scale 1.5, font size 36 is measured at 54 pixels, and a width of 270 pixels returns as
    // 180 units.
    return Vector2(width, height) / s;
}

void Text::Populate(UiPainter& painter, const Rect& rect, const Color& color) {
    if (_text.empty()) return;
    Font* font = ResolveFont();
    if (!font) return;
    const float s = painter.transform().ScaleX();
    const int px = static_cast<int>(std::lround(_fontSize * s));
    // Also catches a zero scale, before anything divides by s.
    if (px < 1) return;

    if (_text != _lastText) {
        _lastText = _text;
        ++_textVersion;
    }
    // Colours are not in the key, so changing them costs no layout. A positive outline is at least
    // one pixel: 0.3 units at scale 1 rounds to 0 and is raised to 1.
    LayoutKey key{font, font->generation(), _textVersion, px,
                  _outlineWidth > 0.0f ? std::max(1, static_cast<int>(std::lround(_outlineWidth * s))) : 0,
                  rect, s, _alignment, _wrap, _lineSpacing};
    if (!(key == _laidOut)) {
        Layout(*font, key);
        // Packing new glyphs may have emptied a full atlas under the first ones: lay out afresh.
        if (font->generation() != key.generation) {
            key.generation = font->generation();
            Layout(*font, key);
        }
        // If the font's generation changes after this, even through another label, the next
        // Populate finds a mismatch and lays out again.
        _laidOut = key;
    }

    // Whole screen pixels keep the glyphs as crisp as they were rasterised.
    Vector2 snap{0.0f};
    if (painter.transform().IsAxisAligned()) {
        const Vector2 origin = painter.transform().origin;
        // An origin at 100.3 needs -0.3 pixels, which at scale 1.5 is -0.2 units. Rotated text is
        // not snapped.
        snap = (glm::round(origin) - origin) / s;
    }
    const ImageData& atlas = font->atlas();
    const Vector2 atlasSize{static_cast<float>(atlas.width), static_cast<float>(atlas.height)};
    Color outline = _outlineColor;
    // The outline fades with the label: alpha 0.8 under a label alpha of 0.5 draws at 0.4.
    outline.a *= color.a;
    for (const Placed& p : _placed) {
        const Vector2 uvLo = Vector2(p.atlasMin) / atlasSize;
        const Vector2 uvHi = Vector2(p.atlasMin + p.atlasSize) / atlasSize;
        // The v coordinates are swapped because atlas rows run downwards while the element's y
        // runs upwards.
        painter.Quad(&atlas, p.min + snap, p.max + snap, {uvLo.x, uvHi.y}, {uvHi.x, uvLo.y}, p.outline ? outline : color);
    }
}

}  // namespace rb
