#pragma once
// One frame of drawing as plain data, built on the CPU by the Renderer (headless too) and handed to
// the GL device: the view, the light, instance batches of meshes, particle billboards, trail ribbons
// and the 2D overlay. Nothing here knows about GL.
#include <cstdint>
#include <vector>

#include "engine/math/Types.h"

namespace rb {

class Mesh;
class Overlay2D;

// Per-instance data of a mesh draw; laid out as the GL device streams it.
struct MeshInstance {
    Matrix4 model;
    Vector4 color;
    Vector4 emission;
};

// Every visible instance of one submesh of one mesh, opaque or see-through: one instanced draw.
struct MeshBatch {
    const Mesh* mesh = nullptr;
    uint32_t submesh = 0;
    bool transparent = false;
    std::vector<MeshInstance> instances;
};

struct ParticleInstance {
    Vector3 position;  // world
    float size;
    Vector4 color;
};

struct RibbonVertex {
    Vector3 position;  // world
    Vector4 color;
};

struct FrameView {
    Vector2Int size{1280, 720};
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    Matrix4 viewProjection{1.0f};
    Vector3 cameraPosition{0.0f};
    Vector3 cameraRight{1, 0, 0};
    Vector3 cameraUp{0, 1, 0};
    Color clearColor;
};

struct FrameLighting {
    Vector3 lightDirection{0, -1, 0};  // the way the light travels, world
    Color lightColor = Color::White();
    Color ambient;
    bool fog = false;
    Color fogColor;
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
};

struct DrawList {
    FrameView view;
    FrameLighting lighting;
    // Batches persist from frame to frame to keep their memory; empty ones draw nothing.
    std::vector<MeshBatch> batches;
    std::vector<ParticleInstance> particles;
    std::vector<RibbonVertex> ribbons;  // triangles, three vertices each
    const Overlay2D* overlay = nullptr;
};

// What the last frame cost, for the statistics overlay and benchmarks.
struct FrameStats {
    int drawCalls = 0;
    int64_t triangles = 0;
    int meshRenderers = 0;      // visible this frame
    int culledRenderers = 0;    // outside the view
    int particles = 0;
    float frameSeconds = 0.0f;  // smoothed wall time of a whole frame
    float buildSeconds = 0.0f;  // CPU time to build the draw list
};

}  // namespace rb
