#pragma once
// A picture or a plain colour in the element's rectangle: drawn whole (simple), nine-sliced (the
// sprite's border keeps its size), or filled part-way (horizontally, vertically or radially) by a
// fill amount kept within [0, 1] — bars, timers and clip counters.
#include <memory>
#include <span>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace rb {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
std::span<const EnumEntry> EnumEntriesOf(ImageType);
std::span<const EnumEntry> EnumEntriesOf(FillMethod);

// Where a fill starts: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 0 bottom,
// 1 right, 2 top, 3 left.
inline constexpr int kFillOriginLeft = 0, kFillOriginRight = 1;
inline constexpr int kFillOriginBottom = 0, kFillOriginTop = 1;
inline constexpr int kRadialOriginBottom = 0, kRadialOriginRight = 1, kRadialOriginTop = 2, kRadialOriginLeft = 3;

class Image final : public Graphic {
public:
    Image() : Graphic(true) {}

    void Fields(FieldVisitor& v) override {
        Graphic::Fields(v);
        v("_sprite", _sprite);
        v("_type", _type);
        v("_preserveAspect", _preserveAspect);
        v("_fillMethod", _fillMethod);
        v("_fillOrigin", _fillOrigin, Range{0, 3});
        v("_fillAmount", _fillAmount, Range{0.0f, 1.0f});
        v("_fillClockwise", _fillClockwise);
    }

    // Null draws the plain colour.
    const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
    ImageType type() const { return _type; }
    void SetType(ImageType type) { _type = type; }
    bool preserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }

    FillMethod fillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    int fillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    bool fillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }

    // Sizes the rectangle to the sprite's pixels (anchors drawn together at their lower-left).
    void SetNativeSize();

    void Populate(UiPainter& painter, const Rect& rect, const Color& color) override;

private:
    void Sliced(UiPainter& painter, const Rect& rect, const Color& color) const;
    void Filled(UiPainter& painter, const Rect& rect, const Color& color) const;
    void Radial(UiPainter& painter, const Rect& rect, const Color& color) const;

    std::shared_ptr<Sprite> _sprite;
    ImageType _type = ImageType::Simple;
    bool _preserveAspect = false;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    float _fillAmount = 1.0f;
    bool _fillClockwise = true;
};

}  // namespace rb
