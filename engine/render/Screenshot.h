#pragma once
// Writing pictures to disk: PNG through stb_image_write.
#include <string>

namespace rb {

class ImageData;

// False, with the reason, when the file cannot be written.
bool WritePng(const std::string& path, const ImageData& image, std::string* error);

}  // namespace rb
