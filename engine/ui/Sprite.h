#pragma once
// A picture an image shows: a CPU image (PNG file or a shape drawn in code) and the border a
// sliced image keeps at its native size while the middle stretches.
#include <memory>
#include <string>

#include "engine/render/Overlay2D.h"

namespace rb {

class Sprite : public Asset {
public:
    Sprite() = default;
    Sprite(std::shared_ptr<ImageData> image, Vector4 border = Vector4(0.0f)) : _texture(std::move(image)), _border(border) {}

    const std::shared_ptr<ImageData>& texture() const { return _texture; }
    // Left, bottom, right, top, in pixels.
    Vector4 border() const { return _border; }
    void SetBorder(Vector4 border) { _border = border; }
    bool HasBorder() const { return _border != Vector4(0.0f); }
    // Size in pixels, which is also its native size in canvas units.
    Vector2 size() const {
        return _texture ? Vector2(static_cast<float>(_texture->width), static_cast<float>(_texture->height)) : Vector2(0.0f);
    }

private:
    std::shared_ptr<ImageData> _texture;
    Vector4 _border{0.0f};
};

// An RGBA picture from a PNG (or any format stb_image reads); null with `error` set on failure.
std::shared_ptr<ImageData> LoadImageFile(const std::string& path, std::string* error = nullptr);
// A sprite of a whole PNG, named after the file.
std::shared_ptr<Sprite> LoadSprite(const std::string& path, std::string* error = nullptr);

// Shapes drawn in code, white so that an image's colour tints them; shared between callers.
std::shared_ptr<Sprite> SolidSprite();
// A square with rounded corners, sliced so that the corners keep their radius at any size.
std::shared_ptr<Sprite> RoundedRectSprite(int radius);
std::shared_ptr<Sprite> CircleSprite();
// A circle outline; `thickness` is a fraction of the radius, in (0, 1].
std::shared_ptr<Sprite> RingSprite(float thickness);
// A shape by content name: "solid", "circle", "ring" or "ring:<thickness>", "rounded" or
// "rounded:<radius>"; null for any other name.
std::shared_ptr<Sprite> BuiltinSprite(std::string_view name);

}  // namespace rb
