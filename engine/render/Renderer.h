#pragma once
// The scene's renderer: knows every live camera, light, mesh renderer, particle system and trail,
// turns them into a DrawList each frame (frame phase 7) and hands it to its device. Without a device
// (headless) it still builds the list, so submission can be tested and measured; screen size
// defaults to 1280x720 so cameras answer screen-space questions headless.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/SceneSystem.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TrailRenderer.h"

namespace rb {

class Camera;
class Light;
class Environment;
class MeshRenderer;
class ParticleSystem;
class ImageData;
class Mesh;

class Renderer final : public SceneSystem {
public:
    explicit Renderer(Scene& scene);
    ~Renderer() override;

    // After every other system's OnRender (the UI fills the overlay there).
    int Priority() const override { return 1000; }
    void OnRender() override;

    // --- the device and the screen ------------------------------------------------------------------
    void AttachDevice(std::unique_ptr<RenderDevice> device);
    RenderDevice* device() const { return _device.get(); }
    Vector2Int screenSize() const { return _screenSize; }
    void SetScreenSize(Vector2Int size);

    // The camera that draws: the first enabled camera tagged "MainCamera", else the first enabled
    // camera, else null.
    Camera* mainCamera() const;
    // The camera tagged "MainCamera" (null when there is none).
    Camera* taggedMainCamera() const;

    // --- frames -------------------------------------------------------------------------------------
    // Builds this frame's draw list from the scene (no GL). OnRender calls it, then the device.
    const DrawList& BuildDrawList();
    const DrawList& drawList() const { return _list; }
    const FrameStats& stats() const { return _stats; }

    // The frame-statistics overlay (F3 in the window).
    bool statsVisible() const { return _statsVisible; }
    void SetStatsVisible(bool visible) { _statsVisible = visible; }
    void ToggleStats() { _statsVisible = !_statsVisible; }

    // Reads the last drawn frame back from the device.
    bool ReadPixels(ImageData& out, std::string* error) const;
    // Writes the last drawn frame to a PNG file.
    bool SaveScreenshot(const std::string& path, std::string* error) const;

    // --- registration, by the components themselves when enabled / disabled -------------------------
    void Add(Camera& c) { _cameras.push_back(&c); }
    void Remove(Camera& c) { Erase(_cameras, &c); }
    void Add(Light& l) { _lights.push_back(&l); }
    void Remove(Light& l) { Erase(_lights, &l); }
    void Add(Environment& e) { _environments.push_back(&e); }
    void Remove(Environment& e) { Erase(_environments, &e); }
    void Add(MeshRenderer& r);
    void Remove(MeshRenderer& r);
    void Add(ParticleSystem& p) { _particleSystems.push_back(&p); }
    void Remove(ParticleSystem& p) { Erase(_particleSystems, &p); }
    void Add(TrailRenderer& t) { _trails.push_back(&t); }
    void Remove(TrailRenderer& t) { Erase(_trails, &t); }

    const std::vector<Camera*>& cameras() const { return _cameras; }
    const std::vector<MeshRenderer*>& meshRenderers() const { return _meshRenderers; }

private:
    template <class T>
    static void Erase(std::vector<T*>& list, T* item) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == item) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
    void BuildView(Camera* camera);
    void BuildLighting();
    void BuildMeshes();
    size_t BatchFor(const Mesh* mesh, uint32_t submesh, bool transparent);
    void BuildParticles();
    void BuildTrails();
    void CountStats();
    void DrawStatsOverlay();
    bool Culled(const Vector3& centre, float radius) const;

    std::unique_ptr<RenderDevice> _device;
    Vector2Int _screenSize{1280, 720};
    DrawList _list;
    FrameStats _stats;
    bool _statsVisible = false;
    std::vector<float> _statsQuads;  // text geometry scratch for the statistics overlay

    std::vector<Camera*> _cameras;
    std::vector<Light*> _lights;
    std::vector<Environment*> _environments;
    std::vector<MeshRenderer*> _meshRenderers;  // swap-removed: each knows its slot
    std::vector<ParticleSystem*> _particleSystems;
    std::vector<TrailRenderer*> _trails;

    Vector4 _frustum[6];
    std::unordered_map<uint64_t, size_t> _batchIndex;  // (mesh id, submesh, see-through) -> batch
    std::vector<TrailSample> _trailScratch;
};

}  // namespace rb
