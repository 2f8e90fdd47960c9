/*
 * Encodes an RGBA picture as a PNG file, refusing one whose bytes cannot fill its size.
 */
#include "engine/render/Screenshot.h"

#include <cerrno>
#include <cstring>

#include "engine/render/Overlay2D.h"

// Static linkage keeps our copy of the writer private, whatever other modules link in.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace rb {

bool WritePng(const std::string& path, const ImageData& image, std::string* error) {
    // The writer reads width * height * 4 bytes unchecked, so a shorter buffer has to be turned
    // away here.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        if (error) *error = "the picture is empty";
        return false;
    }
    // Cleared so an earlier call's leftover cannot pass for this failure's reason; if it is still
    // zero afterwards, the message names only the path.
    errno = 0;
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        if (error) *error = "cannot write " + path + (errno ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}

}  // namespace rb
