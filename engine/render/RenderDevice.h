#pragma once
// What draws a DrawList: the GL device of a window (engine/render/gl), or nothing at all in headless
// runs. The Renderer owns one when a window is attached.
#include <string>

#include "engine/math/Types.h"

namespace rb {

struct DrawList;
class ImageData;

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    // Size in pixels of what the device draws into (the window's drawable area).
    virtual Vector2Int drawableSize() const = 0;
    // Draws the frame and shows it.
    virtual void Draw(const DrawList& list) = 0;
    // The last frame drawn, RGBA8, first row at the top. False (with a reason) when there is none.
    virtual bool ReadPixels(ImageData& out, std::string* error) = 0;
};

}  // namespace rb
