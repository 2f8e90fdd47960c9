#pragma once
// Draws DrawLists with OpenGL 3.3 core into an offscreen target the size of the window, then shows
// it in the window (engine-internal). Meshes go up once per mesh (again when changed), instances
// stream per frame: one draw call per mesh, submesh and opacity; one for all particles, one for all
// trails, one per overlay batch. The offscreen target is what screenshots read.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/RenderDevice.h"
#include "engine/render/gl/GlObjects.h"

namespace rb {

class Window;
class Mesh;

class GlDevice final : public RenderDevice {
public:
    // Null, with the reason, when the programs do not build.
    static std::unique_ptr<GlDevice> Create(Window& window, std::string* error);
    ~GlDevice() override;

    Vector2Int drawableSize() const override;
    void Draw(const DrawList& list) override;
    bool ReadPixels(ImageData& out, std::string* error) override;

private:
    explicit GlDevice(Window& window) : _window(window) {}
    bool Build(std::string* error);
    void EnsureTarget(Vector2Int size);
    void SetSceneUniforms(GLuint program, const DrawList& list);
    struct GpuMesh;
    GpuMesh& Upload(const Mesh& mesh);
    GLuint TextureFor(const ImageData* image);
    void DrawMeshes(const DrawList& list, bool transparent);
    void DrawParticles(const DrawList& list);
    void DrawRibbons(const DrawList& list);
    void DrawOverlay(const DrawList& list);

    Window& _window;
    gl::Program _meshProgram, _particleProgram, _ribbonProgram, _overlayProgram;
    gl::Buffer _instances;
    struct GpuMesh {
        gl::VertexArray vao;
        gl::Buffer vertices, indices;
        uint32_t version = 0;
        uint64_t lastFrame = 0;
    };
    std::unordered_map<uint64_t, GpuMesh> _meshes;
    gl::VertexArray _particleVao, _ribbonVao, _overlayVao;
    gl::Buffer _particleCorners, _particleInstances, _ribbonVertices, _overlayVertices;
    struct GpuTexture {
        gl::Texture texture;
        uint32_t version = 0;
        uint64_t lastFrame = 0;
    };
    std::unordered_map<const ImageData*, GpuTexture> _textures;
    gl::Texture _white;
    gl::Framebuffer _target;
    gl::Texture _targetColor;
    gl::Renderbuffer _targetDepth;
    Vector2Int _targetSize{0, 0};
    uint64_t _frame = 0;
    bool _drawn = false;
};

}  // namespace rb
