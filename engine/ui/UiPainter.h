#pragma once
// Turns a UI element's triangles, given in its own rectangle space, into screen-space triangles
// of the overlay. One painter serves the whole UI; it keeps its scratch memory between frames.
#include <span>
#include <vector>

#include "engine/render/Overlay2D.h"
#include "engine/ui/Affine2D.h"

namespace rb {

class UiPainter {
public:
    explicit UiPainter(Overlay2D& overlay) : _overlay(overlay) {}

    void SetTransform(const Affine2D& toScreen) { _toScreen = toScreen; }
    const Affine2D& transform() const { return _toScreen; }

    // A rectangle from its lower-left to its upper-right corner; `uvMin` is the texture point at
    // the lower-left corner (the whole picture: uvMin (0, 1), uvMax (1, 0)).
    void Quad(const ImageData* texture, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, const Color& color);
    // Triangles (three vertices each) in local coordinates.
    void Triangles(const ImageData* texture, std::span<const OverlayVertex> local);
    // Room to build a larger mesh in before handing it to Triangles.
    std::vector<OverlayVertex>& scratch() {
        _scratch.clear();
        return _scratch;
    }

    Overlay2D& overlay() const { return _overlay; }

private:
    Overlay2D& _overlay;
    Affine2D _toScreen;
    std::vector<OverlayVertex> _scratch;
    std::vector<OverlayVertex> _out;
};

}  // namespace rb
