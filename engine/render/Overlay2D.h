#pragma once
// Screen-space triangles drawn after the 3D scene in one batched pass: the UI (and any overlay such
// as the frame statistics) fills it every frame; the renderer draws it and clears it. Positions are
// pixels with the origin at the bottom-left, y up.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/SceneSystem.h"
#include "engine/math/Types.h"

namespace rb {

// An RGBA8 picture kept on the CPU (sprites, font atlases, shapes drawn in code). The renderer
// uploads it on first use and again whenever `version` changes.
class ImageData : public Asset {
public:
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, first row at the top
    uint32_t version = 1;
    bool filterLinear = true;

    uint32_t PixelAt(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return static_cast<uint32_t>(rgba[i]) << 24 | static_cast<uint32_t>(rgba[i + 1]) << 16 |
               static_cast<uint32_t>(rgba[i + 2]) << 8 | rgba[i + 3];
    }
};

struct OverlayVertex {
    Vector2 position;  // screen pixels, origin bottom-left
    Vector2 uv;        // (0, 0) is the image's top-left
    Color color;
};

struct OverlayBatch {
    const ImageData* texture = nullptr;  // null: plain colour
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
};

class Overlay2D final : public SceneSystem {
public:
    explicit Overlay2D(Scene& scene) : SceneSystem(scene) {}

    // Triangles (three vertices each) with one texture; consecutive calls with the same texture
    // share a batch.
    void AddTriangles(const ImageData* texture, std::span<const OverlayVertex> vertices) {
        if (vertices.empty()) return;
        if (_batches.empty() || _batches.back().texture != texture)
            _batches.push_back({texture, static_cast<uint32_t>(_vertices.size()), 0});
        _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
        _batches.back().vertexCount += static_cast<uint32_t>(vertices.size());
    }
    // A quad from its bottom-left and top-right corners.
    void AddQuad(const ImageData* texture, Vector2 min, Vector2 max, Color color, Vector2 uvMin = {0, 1},
                 Vector2 uvMax = {1, 0}) {
        const OverlayVertex v[6] = {
            {{min.x, min.y}, {uvMin.x, uvMin.y}, color}, {{max.x, min.y}, {uvMax.x, uvMin.y}, color},
            {{max.x, max.y}, {uvMax.x, uvMax.y}, color}, {{min.x, min.y}, {uvMin.x, uvMin.y}, color},
            {{max.x, max.y}, {uvMax.x, uvMax.y}, color}, {{min.x, max.y}, {uvMin.x, uvMax.y}, color},
        };
        AddTriangles(texture, v);
    }

    // Filled anew every frame: emptied at the end of each one, drawn or not, so headless runs
    // (which never draw) do not pile triangles up.
    void OnEndOfFrame() override { Clear(); }

    const std::vector<OverlayVertex>& vertices() const { return _vertices; }
    const std::vector<OverlayBatch>& batches() const { return _batches; }
    void Clear() {
        _vertices.clear();
        _batches.clear();
    }

private:
    std::vector<OverlayVertex> _vertices;
    std::vector<OverlayBatch> _batches;
};

}  // namespace rb
