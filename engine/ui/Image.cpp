#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/UiPainter.h"

namespace rb {

namespace {
const ComponentRegistration<Image> kRegistration{"Image"};

// The largest rectangle of the sprite's shape inside `rect`, centred.
Rect Fit(const Rect& rect, Vector2 spriteSize) {
    if (spriteSize.x <= 0.0f || spriteSize.y <= 0.0f || rect.size.x <= 0.0f || rect.size.y <= 0.0f) return rect;
    const float scale = std::min(rect.size.x / spriteSize.x, rect.size.y / spriteSize.y);
    const Vector2 size = spriteSize * scale;
    return {rect.center() - size * 0.5f, size};
}

// Texture coordinates of a point given as a fraction of the rectangle (y up; textures start at
// the top).
Vector2 UvAt(Vector2 fraction) { return {fraction.x, 1.0f - fraction.y}; }
}  // namespace

void Image::SetFillAmount(float amount) { _fillAmount = std::clamp(std::isnan(amount) ? 0.0f : amount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
    if (!_sprite) return;
    RectTransform& rt = rectTransform();
    rt.SetAnchorMax(rt.anchorMin());
    rt.SetSizeDelta(_sprite->size());
}

void Image::Populate(UiPainter& painter, const Rect& rect, const Color& color) {
    const ImageData* texture = _sprite ? _sprite->texture().get() : nullptr;
    switch (_type) {
        case ImageType::Sliced:
            if (_sprite && _sprite->HasBorder()) {
                Sliced(painter, rect, color);
                return;
            }
            break;
        case ImageType::Filled:
            Filled(painter, _preserveAspect && _sprite ? Fit(rect, _sprite->size()) : rect, color);
            return;
        case ImageType::Simple: break;
    }
    const Rect r = _preserveAspect && _sprite ? Fit(rect, _sprite->size()) : rect;
    painter.Quad(texture, r.min, r.max(), {0, 1}, {1, 0}, color);
}

void Image::Sliced(UiPainter& painter, const Rect& rect, const Color& color) const {
    const ImageData* texture = _sprite->texture().get();
    const Vector2 px = _sprite->size();
    const Vector4 border = _sprite->border();  // left, bottom, right, top
    // Borders shrink together when the rectangle is smaller than both of them.
    const float sx = std::min(1.0f, rect.size.x / std::max(border.x + border.z, 1e-6f));
    const float sy = std::min(1.0f, rect.size.y / std::max(border.y + border.w, 1e-6f));
    const float xs[4] = {rect.min.x, rect.min.x + border.x * sx, rect.max().x - border.z * sx, rect.max().x};
    const float ys[4] = {rect.min.y, rect.min.y + border.y * sy, rect.max().y - border.w * sy, rect.max().y};
    const float us[4] = {0.0f, border.x / px.x, 1.0f - border.z / px.x, 1.0f};
    const float vs[4] = {1.0f, 1.0f - border.y / px.y, border.w / px.y, 0.0f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            painter.Quad(texture, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color);
}

void Image::Filled(UiPainter& painter, const Rect& rect, const Color& color) const {
    if (_fillAmount <= 0.0f) return;
    const ImageData* texture = _sprite ? _sprite->texture().get() : nullptr;
    Vector2 lo{0.0f}, hi{1.0f};  // the filled part, as fractions of the rectangle
    switch (_fillMethod) {
        case FillMethod::Horizontal:
            if (_fillOrigin == kFillOriginRight) lo.x = 1.0f - _fillAmount;
            else hi.x = _fillAmount;
            break;
        case FillMethod::Vertical:
            if (_fillOrigin == kFillOriginTop) lo.y = 1.0f - _fillAmount;
            else hi.y = _fillAmount;
            break;
        case FillMethod::Radial360: Radial(painter, rect, color); return;
    }
    painter.Quad(texture, rect.min + rect.size * lo, rect.min + rect.size * hi, UvAt(lo), UvAt(hi), color);
}

// A fan from the centre sweeping fillAmount of a full turn from the origin side. Angles are taken
// in the rectangle's unit square, so the sweep meets the corners at 45-degree steps however the
// rectangle is stretched.
void Image::Radial(UiPainter& painter, const Rect& rect, const Color& color) const {
    const ImageData* texture = _sprite ? _sprite->texture().get() : nullptr;
    static constexpr float kStart[] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
    const float start = kStart[std::clamp(_fillOrigin, 0, 3)];
    const float sweep = 360.0f * _fillAmount * (_fillClockwise ? -1.0f : 1.0f);

    // The square's boundary point in direction `degrees`, as a fraction of the rectangle.
    const auto boundary = [](float degrees) {
        const float r = glm::radians(degrees);
        const Vector2 d{std::cos(r), std::sin(r)};
        const float m = std::max(std::abs(d.x), std::abs(d.y));
        return Vector2(0.5f) + d / m * 0.5f;
    };
    const auto vertex = [&](Vector2 fraction) {
        return OverlayVertex{rect.min + rect.size * fraction, UvAt(fraction), color};
    };

    // Boundary points: the start, every corner the sweep passes, the end.
    Vector2 points[7];
    int count = 0;
    points[count++] = boundary(start);
    const float step = sweep < 0.0f ? -90.0f : 90.0f;
    // The first corner past the start in the sweep's direction (corners sit at 45 + k * 90 degrees).
    float corner = sweep < 0.0f ? std::floor((start - 45.0f) / 90.0f) * 90.0f + 45.0f
                                : std::ceil((start - 45.0f) / 90.0f) * 90.0f + 45.0f;
    if (corner == start) corner += step;
    while (count < 6 && (sweep < 0.0f ? corner > start + sweep : corner < start + sweep)) {
        points[count++] = boundary(corner);
        corner += step;
    }
    points[count++] = boundary(start + sweep);

    std::vector<OverlayVertex>& mesh = painter.scratch();
    const OverlayVertex centre = vertex(Vector2(0.5f));
    for (int i = 0; i + 1 < count; ++i) {
        mesh.push_back(centre);
        mesh.push_back(vertex(points[i]));
        mesh.push_back(vertex(points[i + 1]));
    }
    painter.Triangles(texture, mesh);
}

}  // namespace rb
