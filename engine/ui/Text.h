#pragma once
// A text label: UTF-8 text in a TrueType font, a size in canvas units, a colour, an alignment in
// its rectangle, word wrapping and an optional outline. Laid out again only when something that
// shapes it changes.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace rb {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
std::span<const EnumEntry> EnumEntriesOf(TextAnchor);

class Text final : public Graphic {
public:
    // Labels let touches through unless asked: a caption over free screen must not stop aiming.
    Text() : Graphic(false) {}

    void Fields(FieldVisitor& v) override {
        Graphic::Fields(v);
        v("_text", _text);
        v("_font", _font);
        v("_fontSize", _fontSize, Range{1.0f, 500.0f});
        v("_alignment", _alignment);
        v("_wrap", _wrap);
        v("_lineSpacing", _lineSpacing, Range{0.1f, 10.0f});
        v("_outlineColor", _outlineColor);
        v("_outlineWidth", _outlineWidth, Range{0.0f, 16.0f});
    }

    const std::string& text() const { return _text; }
    void SetText(std::string_view text);
    // Null: the default font (DejaVu Sans unless configured otherwise).
    const std::shared_ptr<Font>& font() const { return _font; }
    void SetFont(std::shared_ptr<Font> font) { _font = std::move(font); }
    float fontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
    bool wrap() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }
    float lineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing) { _lineSpacing = spacing; }
    const Color& outlineColor() const { return _outlineColor; }
    float outlineWidth() const { return _outlineWidth; }
    // Width in canvas units; 0 draws no outline.
    void SetOutline(const Color& color, float width) {
        _outlineColor = color;
        _outlineWidth = width;
    }

    // The size the text takes unwrapped, in canvas units, at the element's current screen scale.
    Vector2 PreferredSize();

    void Populate(UiPainter& painter, const Rect& rect, const Color& color) override;

private:
    struct Placed {
        Vector2 min, max;    // own space
        Vector2Int atlasMin;
        Vector2Int atlasSize;
        bool outline;
    };
    struct Line {
        size_t begin, end;
        float width;  // pixels
    };
    struct LayoutKey {
        const Font* font = nullptr;
        uint32_t generation = 0;
        uint64_t textVersion = 0;
        int pixelSize = 0;
        int outline = 0;
        Rect rect;
        float scale = 0.0f;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = false;
        float lineSpacing = 0.0f;
        bool operator==(const LayoutKey&) const = default;
    };

    Font* ResolveFont();
    float Measure(Font& font, int pixelSize, size_t begin, size_t end) const;
    void BreakLines(Font& font, int pixelSize, float maxWidth, bool wrap);
    void Layout(Font& font, const LayoutKey& key);

    std::string _text;
    std::shared_ptr<Font> _font;
    float _fontSize = 36.0f;
    TextAnchor _alignment = TextAnchor::MiddleCenter;
    bool _wrap = true;
    float _lineSpacing = 1.0f;
    Color _outlineColor = Color::Black();
    float _outlineWidth = 0.0f;

    uint64_t _textVersion = 0;
    LayoutKey _laidOut;
    std::vector<Placed> _placed;
    std::vector<Line> _lines;
    std::string _lastText;  // what the cached layout was made from (content may set _text directly)
};

}  // namespace rb
