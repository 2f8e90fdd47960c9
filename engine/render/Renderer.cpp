/*
 * Turns the scene's cameras, lights, environments, mesh renderers, particle systems and trails
 * into one DrawList a frame and hands it to the device, if one is attached. OnRender drives this:
 * it takes the drawable size, updates the smoothed frame time and calls BuildDrawList, whose steps
 * fill the shared _list. The view must be built first, because mesh culling reads its frustum
 * planes and trails read its camera position; the statistics come last because they count the
 * finished list. Without a device the list and statistics are still built, but nothing is drawn.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>

#include <glm/ext/matrix_clip_space.hpp>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screenshot.h"

namespace rb {

namespace {
// A scene without a light is lit from high in front, slightly from the left.
const Vector3 kDefaultLightDirection = math::Normalized(Vector3{0.3f, -1.0f, 0.5f});
constexpr Color kDefaultSky{0.53f, 0.74f, 0.92f, 1.0f};
constexpr float kStatsSmoothing = 0.1f;
}  // namespace

Renderer::Renderer(Scene& scene) : SceneSystem(scene) {
    // The overlay exists before anything fills it, so the UI never creates a system mid-phase.
    scene.System<Overlay2D>();
}

Renderer::~Renderer() = default;

// Passing null detaches the device; the screen size then keeps its last value.
void Renderer::AttachDevice(std::unique_ptr<RenderDevice> device) {
    _device = std::move(device);
    if (_device) SetScreenSize(_device->drawableSize());
}

// At least 1 x 1, so the aspect ratio in BuildView never divides by a zero height.
void Renderer::SetScreenSize(Vector2Int size) { _screenSize = glm::max(size, Vector2Int(1, 1)); }

Camera* Renderer::taggedMainCamera() const {
    for (Camera* c : _cameras)
        if (c->gameObject().CompareTag(Camera::kMainCameraTag)) return c;
    return nullptr;
}

// A tagged camera wins over list order; without one the first camera in the list serves, and null
// means there is none.
Camera* Renderer::mainCamera() const {
    if (Camera* tagged = taggedMainCamera()) return tagged;
    return _cameras.empty() ? nullptr : _cameras.front();
}

void Renderer::Add(MeshRenderer& r) {
    r._rendererSlot = _meshRenderers.size();
    _meshRenderers.push_back(&r);
}

// Removes in constant time by moving the last renderer into the freed slot, so list order is not
// kept: removing A from [A, B, C] leaves [C, B], with C's slot now 0.
void Renderer::Remove(MeshRenderer& r) {
    const size_t slot = r._rendererSlot;
    // A renderer that was never added still has slot 0, so without the identity check it would
    // push out whichever renderer is there.
    if (slot >= _meshRenderers.size() || _meshRenderers[slot] != &r) return;
    _meshRenderers[slot] = _meshRenderers.back();
    _meshRenderers[slot]->_rendererSlot = slot;
    _meshRenderers.pop_back();
}

// --- the frame ---------------------------------------------------------------------------------------

void Renderer::OnRender() {
    using Clock = std::chrono::steady_clock;
    if (_device) SetScreenSize(_device->drawableSize());
    const float frame = scene().time().unscaledDeltaTime;
    // The first frame seeds the average; later ones move it a tenth of the way: from 0.016 s, a
    // 0.026 s frame gives 0.017 s.
    _stats.frameSeconds = _stats.frameSeconds <= 0.0f ? frame : math::Lerp(_stats.frameSeconds, frame, kStatsSmoothing);
    // Runs before the list is built so that its triangles are part of this frame; _stats still
    // holds the previous frame's counts here.
    if (_statsVisible) DrawStatsOverlay();
    const auto start = Clock::now();
    BuildDrawList();
    _stats.buildSeconds = std::chrono::duration<float>(Clock::now() - start).count();
    if (_device) _device->Draw(_list);
}

// Returns the shared _list, which the next call overwrites. The overlay is held by pointer, not
// copied, so it must not be cleared before the list is drawn.
const DrawList& Renderer::BuildDrawList() {
    BuildView(mainCamera());
    BuildLighting();
    BuildMeshes();
    BuildParticles();
    BuildTrails();
    _list.overlay = scene().FindSystem<Overlay2D>();
    CountStats();
    return _list;
}

void Renderer::BuildView(Camera* camera) {
    FrameView& v = _list.view;
    v.size = _screenSize;
    if (camera) {
        v.view = camera->worldToCameraMatrix();
        v.projection = camera->projectionMatrix();
        v.cameraPosition = camera->transform().position();
        v.cameraRight = camera->transform().right();
        v.cameraUp = camera->transform().up();
        v.clearColor = camera->backgroundColor();
    } else {
        v.view = Matrix4(1.0f);
        v.projection = glm::perspectiveLH_NO(60.0f * math::kDeg2Rad,
                                             static_cast<float>(_screenSize.x) / static_cast<float>(_screenSize.y),
                                             0.3f, 1000.0f);
        v.cameraPosition = Vector3(0.0f);
        v.cameraRight = math::kRight;
        v.cameraUp = math::kUp;
        v.clearColor = kDefaultSky;
    }
    v.viewProjection = v.projection * v.view;

    // Frustum planes (inside: dot(plane, (p, 1)) >= 0), from the rows of the view-projection.
    const Matrix4& m = v.viewProjection;
    // glm stores matrices by column, so row i is gathered from element i of each column.
    const auto row = [&m](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const Vector4 planes[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        const float len = glm::length(Vector3(planes[i]));
        // Unit normals make the plane test a distance in world units, which Culled compares with a
        // radius.
        _frustum[i] = len > 0.0f ? planes[i] / len : planes[i];
    }
}

// True only when the sphere lies wholly outside one plane: a centre 2 units outside is kept with
// radius 3 and culled with radius 1. A sphere near a frustum corner can pass although it is out of
// view.
bool Renderer::Culled(const Vector3& centre, float radius) const {
    for (const Vector4& p : _frustum)
        if (glm::dot(Vector3(p), centre) + p.w < -radius) return true;
    return false;
}

void Renderer::BuildLighting() {
    FrameLighting& l = _list.lighting;
    // Just the first light and the first environment in their lists count; further ones have no
    // effect here.
    const Light* light = _lights.empty() ? nullptr : _lights.front();
    l.lightDirection = light ? math::Normalized(light->direction()) : kDefaultLightDirection;
    l.lightColor = light ? light->color() * light->intensity() : Color::White();
    l.lightColor.a = 1.0f;
    const Environment* env = _environments.empty() ? nullptr : _environments.front();
    l.ambient = env ? env->ambientColor() : Environment::kDefaultAmbient;
    // Fog needs an end beyond its start, so an empty or reversed range turns it off.
    l.fog = env && env->fog() && env->fogEnd() > env->fogStart();
    l.fogColor = env ? env->fogColor() : kDefaultSky;
    l.fogStart = env ? env->fogStart() : 0.0f;
    l.fogEnd = env ? env->fogEnd() : 1.0f;
}

// Finds or creates the batch for a mesh, submesh and transparency. Returns an index, not a
// reference, because adding a batch can move the others in memory.
size_t Renderer::BatchFor(const Mesh* mesh, uint32_t submesh, bool transparent) {
    // Transparency takes bit 0, the submesh the next seven bits and the mesh id the rest: id 5,
    // submesh 2, opaque gives 5 * 256 + 2 * 2 = 1284.
    const uint64_t key = mesh->id() << 8 | static_cast<uint64_t>(std::min<uint32_t>(submesh, 127)) << 1 |
                         (transparent ? 1u : 0u);
    auto it = _batchIndex.find(key);
    if (it == _batchIndex.end()) {
        it = _batchIndex.emplace(key, _list.batches.size()).first;
        _list.batches.push_back({});
    }
    MeshBatch& batch = _list.batches[it->second];
    batch.mesh = mesh;
    batch.submesh = submesh;
    batch.transparent = transparent;
    return it->second;
}

void Renderer::BuildMeshes() {
    // Batches outlive the frame and lose just their instances, so the indices in _batchIndex stay
    // valid and instance storage is reused.
    for (MeshBatch& b : _list.batches) b.instances.clear();
    int visible = 0, culled = 0;
    const Mesh* lastMesh = nullptr;  // renderers of one mesh often come in a row
    bool lastTransparent = false;
    size_t lastBatch = 0;
    for (const MeshRenderer* r : _meshRenderers) {
        const Mesh* mesh = r->mesh().get();
        if (!mesh || mesh->indices.empty()) continue;
        const Matrix4& model = r->transform().localToWorldMatrix();
        const Vector3 centre = Vector3(model * Vector4(mesh->boundsCenter(), 1.0f));
        // The longest axis scales the bounding radius: a scale of (1, 2, 3) turns radius 0.5 into
        // 1.5.
        const float scale = std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])),
                                      glm::length(Vector3(model[2]))});
        if (Culled(centre, mesh->boundsRadius() * scale)) {
            ++culled;
            continue;
        }
        ++visible;
        const int submeshes = mesh->submeshCount();
        for (int s = 0; s < submeshes; ++s) {
            const Material& m = r->MaterialForSubmesh(s);
            const bool transparent = m.transparent();
            size_t batch = lastBatch;
            // The map lookup is skipped when a single-submesh mesh repeats with the same
            // transparency. A mesh with several submeshes resets lastMesh to null, so the next
            // renderer looks its batch up again.
            if (submeshes != 1 || mesh != lastMesh || transparent != lastTransparent) {
                batch = BatchFor(mesh, static_cast<uint32_t>(s), transparent);
                lastMesh = submeshes == 1 ? mesh : nullptr;
                lastTransparent = transparent;
                lastBatch = batch;
            }
            // Colour and emission travel with the instance, so renderers with different colours
            // can still share a batch.
            _list.batches[batch].instances.push_back({model, m.color().ToVector4(), m.emission().ToVector4()});
        }
    }
    _stats.meshRenderers = visible;
    _stats.culledRenderers = culled;
}

void Renderer::BuildParticles() {
    _list.particles.clear();
    for (const ParticleSystem* ps : _particleSystems) {
        if (ps->particleCount() == 0) continue;
        const Matrix4 toWorld = ps->SimulationToWorld();
        for (const Particle& p : ps->particles()) {
            // Particles are stored in their simulation space; the position is converted here,
            // while the size is passed on as it is.
            const Vector3 world = Vector3(toWorld * Vector4(p.position, 1.0f));
            _list.particles.push_back({world, ps->CurrentSize(p), ps->CurrentColor(p).ToVector4()});
        }
    }
    _stats.particles = static_cast<int>(_list.particles.size());
}

void Renderer::BuildTrails() {
    _list.ribbons.clear();
    const Vector3 eye = _list.view.cameraPosition;
    for (const TrailRenderer* trail : _trails) {
        trail->SampleRibbon(_trailScratch);
        const size_t n = _trailScratch.size();
        if (n < 2) continue;
        Vector3 lastSide{1, 0, 0};
        // Gives half the ribbon's width as a sideways offset at sample i. The tangent spans both
        // neighbours, or one at either end. If it is parallel to the facing direction or has no
        // length, the last good side is reused, so samples must be visited in ascending order.
        const auto sideAt = [&](size_t i) {
            const Vector3 tangent = _trailScratch[std::min(i + 1, n - 1)].position - _trailScratch[i > 0 ? i - 1 : 0].position;
            const Vector3 across = trail->alignment() == TrailAlignment::Ground ? math::kUp : eye - _trailScratch[i].position;
            Vector3 side = glm::cross(tangent, across);
            const float len = glm::length(side);
            if (len > 1e-6f) lastSide = side / len;
            return lastSide * (_trailScratch[i].width * 0.5f);
        };
        Vector3 prevSide = sideAt(0);
        for (size_t i = 0; i + 1 < n; ++i) {
            const Vector3 nextSide = sideAt(i + 1);
            const TrailSample& a = _trailScratch[i];
            const TrailSample& b = _trailScratch[i + 1];
            const RibbonVertex al{a.position - prevSide, a.color.ToVector4()}, ar{a.position + prevSide, a.color.ToVector4()};
            const RibbonVertex bl{b.position - nextSide, b.color.ToVector4()}, br{b.position + nextSide, b.color.ToVector4()};
            // Two triangles per segment, so 4 samples give 3 segments and 18 vertices. Reusing
            // nextSide as the following prevSide makes neighbouring segments meet without a gap.
            _list.ribbons.insert(_list.ribbons.end(), {al, ar, br, al, br, bl});
            prevSide = nextSide;
        }
    }
}

void Renderer::CountStats() {
    int calls = 0;
    int64_t triangles = 0;
    for (const MeshBatch& b : _list.batches) {
        // An unused batch may hold a mesh pointer from an earlier frame, so it is skipped before
        // the mesh is read.
        if (b.instances.empty()) continue;
        ++calls;
        triangles += static_cast<int64_t>(b.mesh->triangleCount(static_cast<int>(b.submesh))) *
                     static_cast<int64_t>(b.instances.size());
    }
    if (!_list.particles.empty()) {
        ++calls;
        // Each particle counts as a quad, and all of them as one call: 100 particles add 200
        // triangles.
        triangles += 2 * static_cast<int64_t>(_list.particles.size());
    }
    if (!_list.ribbons.empty()) {
        ++calls;
        triangles += static_cast<int64_t>(_list.ribbons.size() / 3);
    }
    if (_list.overlay) {
        calls += static_cast<int>(_list.overlay->batches().size());
        triangles += static_cast<int64_t>(_list.overlay->vertices().size() / 3);
    }
    _stats.drawCalls = calls;
    _stats.triangles = triangles;
}

// --- screenshots -------------------------------------------------------------------------------------

bool Renderer::ReadPixels(ImageData& out, std::string* error) const {
    if (!_device) {
        if (error) *error = "nothing has been drawn: no window is attached";
        return false;
    }
    return _device->ReadPixels(out, error);
}

// Stops at the first step that fails, and passes error to both so that either can give the reason.
bool Renderer::SaveScreenshot(const std::string& path, std::string* error) const {
    ImageData image;
    if (!ReadPixels(image, error)) return false;
    return WritePng(path, image, error);
}

}  // namespace rb
