/*
 * Supplies sprites from image files and from shapes computed in code. Files are decoded to RGBA on
 * each call, while shapes go through Cached, which paints a picture only the first time its key is
 * asked for. Each shape is a signed distance function that Paint samples per pixel and turns into
 * alpha. BuiltinSprite maps a content name, with an optional number after a colon, to one of the
 * shape functions.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>

#include <stb_image.h>

#include "engine/core/NumberText.h"

namespace rb {

std::shared_ptr<ImageData> LoadImageFile(const std::string& path, std::string* error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 forces four channels per pixel whatever the file holds, which the copy below
    // relies on; channels only receives the file's own count.
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        if (error) *error = path + ": cannot read image (" + stbi_failure_reason() + ")";
        return nullptr;
    }
    auto image = std::make_shared<ImageData>();
    image->width = w;
    image->height = h;
    // Widening before multiplying keeps the byte count out of int arithmetic. The pixels are
    // copied because stb's buffer is freed next.
    image->rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    image->SetName(std::filesystem::path(path).stem().string());
    return image;
}

std::shared_ptr<Sprite> LoadSprite(const std::string& path, std::string* error) {
    auto image = LoadImageFile(path, error);
    // LoadImageFile has already filled in the error.
    if (!image) return nullptr;
    auto sprite = std::make_shared<Sprite>(image);
    sprite->SetName(image->name());
    return sprite;
}

namespace {

// A white picture whose alpha is the coverage of a shape given by its signed distance (pixels,
// negative inside), with a one-pixel soft edge.
template <class Distance>
std::shared_ptr<ImageData> Paint(int w, int h, Distance distance, std::string name) {
    auto image = std::make_shared<ImageData>();
    image->width = w;
    image->height = h;
    image->rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Samples at the pixel's centre, hence the half.
            const float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // Distance -0.5 or less is opaque, 0 gives half coverage (alpha 128), and 0.5 or more
            // is transparent.
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            uint8_t* p = &image->rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            // Colour stays white even at zero alpha, so blending neighbouring pixels brings no
            // dark fringe into the edge.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(coverage * 255.0f));
        }
    image->SetName(std::move(name));
    return image;
}

constexpr int kRoundSize = 256;  // circles and rings: big enough to stay smooth on a full-height ring

std::map<std::string, std::shared_ptr<Sprite>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> cache;
    return cache;
}

// Callers with the same key share one Sprite, so changing its border changes it for all of them.
// Nothing here removes entries.
template <class Make>
std::shared_ptr<Sprite> Cached(const std::string& key, Make make) {
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto sprite = make();
    sprite->SetName(key);
    cache.emplace(key, sprite);
    return sprite;
}

}  // namespace

std::shared_ptr<Sprite> SolidSprite() {
    return Cached("solid", [] {
        // A constant distance of -1 makes every pixel opaque.
        return std::make_shared<Sprite>(Paint(4, 4, [](float, float) { return -1.0f; }, "solid"));
    });
}

std::shared_ptr<Sprite> RoundedRectSprite(int radius) {
    // Clamped before the key is built, so 300 and 256 share one entry.
    radius = std::clamp(radius, 1, 256);
    return Cached("rounded:" + std::to_string(radius), [radius] {
        // Radius 16 gives a 34-pixel picture: 16 + 2 + 16.
        const int size = 2 * radius + 2;  // a two-pixel middle stretches; the corners stay round
        const float r = static_cast<float>(radius);
        const float half = static_cast<float>(size) * 0.5f;
        auto image = Paint(
            size, size,
            [=](float x, float y) {
                // Distance to a rounded box filling the picture.
                const float qx = std::abs(x - half) - (half - r);
                const float qy = std::abs(y - half) - (half - r);
                const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
                // For radius 16, the corner pixel has qx = qy = 15.5 and a distance near 5.9, so
                // it is transparent. Halfway up the left side qx is 15.5 and qy is -0.5, giving
                // -0.5: straight sides are opaque right to the picture's edge.
                return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
            },
            "rounded");
        return std::make_shared<Sprite>(image, Vector4(r));
    });
}

std::shared_ptr<Sprite> CircleSprite() {
    return Cached("circle", [] {
        // The circle's radius is 127 in a 128-pixel half, leaving room for the soft edge.
        const float c = kRoundSize * 0.5f;
        return std::make_shared<Sprite>(Paint(
            kRoundSize, kRoundSize,
            [c](float x, float y) { return std::hypot(x - c, y - c) - (c - 1.0f); }, "circle"));
    });
}

std::shared_ptr<Sprite> RingSprite(float thickness) {
    thickness = std::clamp(thickness, 0.01f, 1.0f);
    // The key rounds to thousandths, so 0.2 and 0.2001 share the sprite made first.
    const int permille = static_cast<int>(std::lround(thickness * 1000.0f));
    return Cached("ring:" + std::to_string(permille), [thickness] {
        const float c = kRoundSize * 0.5f;
        const float outer = c - 1.0f;
        const float inner = outer * (1.0f - thickness);
        return std::make_shared<Sprite>(Paint(
            kRoundSize, kRoundSize,
            [=](float x, float y) {
                const float r = std::hypot(x - c, y - c);
                // The larger distance keeps what is inside the outer circle and outside the inner
                // one. At thickness 0.2 the radii are 127 and 101.6; at 1 the inner radius is 0
                // and the ring becomes a full disc.
                return std::max(r - outer, inner - r);
            },
            "ring"));
    });
}

std::shared_ptr<Sprite> BuiltinSprite(std::string_view name) {
    const size_t colon = name.find(':');
    const std::string_view kind = name.substr(0, colon);
    const std::string_view arg = colon == std::string_view::npos ? std::string_view{} : name.substr(colon + 1);
    float value = 0.0f;
    bool hasValue = false;
    // A bare colon, as in "ring:", counts as no value and takes the default.
    if (!arg.empty()) {
        const std::optional<float> parsed = ParseFloat(arg);
        if (!parsed) return nullptr;
        value = *parsed;
        hasValue = true;
    }
    if (kind == "solid" && !hasValue) return SolidSprite();
    if (kind == "circle" && !hasValue) return CircleSprite();
    if (kind == "ring") {
        if (!hasValue) return RingSprite(0.2f);
        // Out-of-range names give null here, whereas calling RingSprite directly clamps.
        return value > 0.0f && value <= 1.0f ? RingSprite(value) : nullptr;
    }
    if (kind == "rounded") {
        if (!hasValue) return RoundedRectSprite(16);
        // The cast drops fractions: 16.9 becomes radius 16.
        return value >= 1.0f && value <= 256.0f ? RoundedRectSprite(static_cast<int>(value)) : nullptr;
    }
    return nullptr;
}

}  // namespace rb
