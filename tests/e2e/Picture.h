#pragma once
// A PNG the game saved, read back for the end-to-end tests that probe it by colour.
#include <stb_image.h>

#include <cstddef>
#include <filesystem>
#include <memory>

namespace rb::test {

struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};

    explicit Picture(const std::filesystem::path& file) {
        int channels = 0;
        pixels.reset(stbi_load(file.string().c_str(), &width, &height, &channels, 3));
    }
    // Pixels in the box (fractions of the screen, y down) that pass `test`.
    template <class Test>
    int Count(float x0, float y0, float x1, float y1, Test test) const {
        int n = 0;
        for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y)
            for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
                const unsigned char* p = pixels.get() + (static_cast<size_t>(y) * width + x) * 3;
                n += test(p[0], p[1], p[2]) ? 1 : 0;
            }
        return n;
    }
};

}  // namespace rb::test
