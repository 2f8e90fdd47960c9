/*
 * Draws a DrawList with OpenGL into an offscreen target, then copies the picture to the window and
 * swaps. Build links the four programs and records the vertex layouts once; Draw then runs opaque
 * meshes, see-through meshes, ribbons, particles and the overlay in that order, because each stage
 * relies on the depth, blend and cull state set before it. Meshes and images are uploaded on first
 * use, refreshed when their version changes and dropped after long disuse. Per-frame data goes
 * through stream buffers that the vertex arrays already point to. ReadPixels reads the offscreen
 * target, so it needs one earlier Draw.
 */
#include "engine/render/gl/GlDevice.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/Window.h"

namespace rb {

namespace {

// GPU objects unused this many frames are let go (meshes and images made and dropped at run time).
constexpr uint64_t kEvictAfterFrames = 600;

// Returns 0 on failure, with the compiler's log in `error` and the shader already deleted, so the
// caller has nothing to release.
GLuint Compile(GLenum type, const std::string& source, std::string* error) {
    const GLuint shader = glCreateShader(type);
    // The build's language version first: the sources themselves are the same for both.
    const char* parts[3] = {gl::shaders::kVersion, gl::shaders::kPrecision, source.c_str()};
    // GL joins the three strings into one source; null lengths mean each is read up to its
    // terminating zero.
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero-filled and passed one byte short, so the log stays terminated even when it is cut
        // off.
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
        if (error) *error = std::string("shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Gives an empty Program when a stage does not compile or the link fails; Build tests for that.
gl::Program Link(const std::string& vertex, const std::string& fragment, std::string* error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return {};
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return {};
    }
    gl::Program program(glCreateProgram());
    glAttachShader(program.id(), vs);
    glAttachShader(program.id(), fs);
    glLinkProgram(program.id());
    // An attached shader is only marked for deletion and lives on until its program lets go, so
    // both can be given up before the link status is read.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program.id(), GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program.id(), sizeof log - 1, nullptr, log);
        if (error) *error = std::string("shader program does not link: ") + log;
        return {};
    }
    return program;
}

std::string WithFog(const char* body) { return std::string(gl::shaders::kFogFunction) + body; }

GLint At(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

// Records the buffer now bound to GL_ARRAY_BUFFER into the vertex array now bound, so both must be
// bound before the call. A divisor of 1 steps the attribute once per instance instead of once per
// vertex.
void FloatAttribute(GLuint index, int components, size_t stride, size_t offset, bool perInstance) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(index, perInstance ? 1 : 0);
}

// Streams `bytes` into `buffer`, letting the driver hand out fresh memory instead of waiting for the
// previous draw to finish with the old contents.
void Stream(GLuint buffer, const void* data, size_t bytes) {
    // The buffer keeps its name while its storage is replaced, so vertex arrays that refer to it
    // need no new setup.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

std::unique_ptr<GlDevice> GlDevice::Create(Window& window, std::string* error) {
    std::unique_ptr<GlDevice> device(new GlDevice(window));
    // A failed Build destroys the half-made device on return, and the reason is left in `error`.
    if (!device->Build(error)) return nullptr;
    return device;
}

GlDevice::~GlDevice() = default;

bool GlDevice::Build(std::string* error) {
    // All four links run before the check, and each failure overwrites `error`, so the message
    // belongs to the last program that failed.
    _meshProgram = Link(gl::shaders::kMeshVertex, WithFog(gl::shaders::kMeshFragment), error);
    _particleProgram = Link(gl::shaders::kParticleVertex, WithFog(gl::shaders::kParticleFragment), error);
    _ribbonProgram = Link(gl::shaders::kRibbonVertex, WithFog(gl::shaders::kRibbonFragment), error);
    _overlayProgram = Link(gl::shaders::kOverlayVertex, gl::shaders::kOverlayFragment, error);
    if (!_meshProgram || !_particleProgram || !_ribbonProgram || !_overlayProgram) return false;

    // Must exist before the first Upload, which ties every mesh's vertex array to it.
    _instances = gl::MakeBuffer();

    // Particles: one quad of corners, instanced per particle.
    _particleVao = gl::MakeVertexArray();
    _particleCorners = gl::MakeBuffer();
    _particleInstances = gl::MakeBuffer();
    glBindVertexArray(_particleVao.id());
    // Ordered for a triangle strip: bottom left, bottom right, top left, top right, so four
    // vertices make the two triangles of a unit square centred on zero.
    const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glBindBuffer(GL_ARRAY_BUFFER, _particleCorners.id());
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    FloatAttribute(0, 2, 2 * sizeof(float), 0, false);
    // Attribute 0 keeps the corner buffer it was recorded with; this binding affects only the
    // three per-particle attributes that follow.
    glBindBuffer(GL_ARRAY_BUFFER, _particleInstances.id());
    FloatAttribute(1, 3, sizeof(ParticleInstance), offsetof(ParticleInstance, position), true);
    FloatAttribute(2, 1, sizeof(ParticleInstance), offsetof(ParticleInstance, size), true);
    FloatAttribute(3, 4, sizeof(ParticleInstance), offsetof(ParticleInstance, color), true);

    _ribbonVao = gl::MakeVertexArray();
    _ribbonVertices = gl::MakeBuffer();
    glBindVertexArray(_ribbonVao.id());
    glBindBuffer(GL_ARRAY_BUFFER, _ribbonVertices.id());
    FloatAttribute(0, 3, sizeof(RibbonVertex), offsetof(RibbonVertex, position), false);
    FloatAttribute(1, 4, sizeof(RibbonVertex), offsetof(RibbonVertex, color), false);

    _overlayVao = gl::MakeVertexArray();
    _overlayVertices = gl::MakeBuffer();
    glBindVertexArray(_overlayVao.id());
    glBindBuffer(GL_ARRAY_BUFFER, _overlayVertices.id());
    FloatAttribute(0, 2, sizeof(OverlayVertex), offsetof(OverlayVertex, position), false);
    FloatAttribute(1, 2, sizeof(OverlayVertex), offsetof(OverlayVertex, uv), false);
    FloatAttribute(2, 4, sizeof(OverlayVertex), offsetof(OverlayVertex, color), false);
    glBindVertexArray(0);

    // A single white texel stands in for a missing or unusable image, so TextureFor always has a
    // texture to return.
    _white = gl::MakeTexture();
    glBindTexture(GL_TEXTURE_2D, _white.id());
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // GL holds an error until it is asked for, so one check here covers the setup calls above.
    const GLenum status = glGetError();
    if (status != GL_NO_ERROR) {
        if (error) *error = "OpenGL error while setting up: " + std::to_string(status);
        return false;
    }
    return true;
}

// A window with no area still reports 1x1, so the final copy never gets an empty rectangle.
Vector2Int GlDevice::drawableSize() const { return glm::max(_window.drawableSize(), Vector2Int(1, 1)); }

// Rebuilds the colour texture, depth buffer and framebuffer together when the size changes, since
// attachments of one target should match. Draw passes a size of at least 1x1, and ReadPixels later
// relies on _targetSize.
void GlDevice::EnsureTarget(Vector2Int size) {
    if (size == _targetSize && _target) return;
    _targetSize = size;
    _targetColor = gl::MakeTexture();
    glBindTexture(GL_TEXTURE_2D, _targetColor.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and this texture has only its base level.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    GLuint depth = 0;
    glGenRenderbuffers(1, &depth);
    _targetDepth = gl::Renderbuffer(depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    _target = gl::Framebuffer(fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _targetColor.id(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
}

// Returns the mesh's GPU copy, sending data only when it is new or its version has changed. Edits
// to a mesh therefore show only after its version moves.
GlDevice::GpuMesh& GlDevice::Upload(const Mesh& mesh) {
    GpuMesh& gpu = _meshes[mesh.id()];
    // Stamped on cache hits too, so a mesh that is drawn but never changes is not evicted.
    gpu.lastFrame = _frame;
    if (gpu.vao && gpu.version == mesh.version()) return gpu;
    gpu.version = mesh.version();
    if (!gpu.vao) {
        gpu.vao = gl::MakeVertexArray();
        gpu.vertices = gl::MakeBuffer();
        gpu.indices = gl::MakeBuffer();
    }
    glBindVertexArray(gpu.vao.id());
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    FloatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position), false);
    FloatAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal), false);
    FloatAttribute(2, 2, sizeof(MeshVertex), offsetof(MeshVertex, uv), false);
    // The index buffer binding is stored in the vertex array, so this has to happen while that
    // array is bound; DrawMeshes then binds the array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // Instances come from the one shared stream buffer.
    glBindBuffer(GL_ARRAY_BUFFER, _instances.id());
    // A matrix attribute takes one location per column: locations 3 to 6 here, with column 2 at
    // location 5, 32 bytes into the model matrix.
    for (int column = 0; column < 4; ++column)
        FloatAttribute(static_cast<GLuint>(3 + column), 4, sizeof(MeshInstance),
                       offsetof(MeshInstance, model) + static_cast<size_t>(column) * sizeof(Vector4), true);
    FloatAttribute(7, 4, sizeof(MeshInstance), offsetof(MeshInstance, color), true);
    FloatAttribute(8, 4, sizeof(MeshInstance), offsetof(MeshInstance, emission), true);
    glBindVertexArray(0);
    return gpu;
}

// Falls back to white for a null image, an empty one or one with too few bytes, which would make
// the upload read past the end. Others are cached by address and sent again when their version
// changes.
GLuint GlDevice::TextureFor(const ImageData* image) {
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->rgba.size() < static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4)
        return _white.id();
    GpuTexture& gpu = _textures[image];
    gpu.lastFrame = _frame;
    if (gpu.texture && gpu.version == image->version) return gpu.texture.id();
    if (!gpu.texture) gpu.texture = gl::MakeTexture();
    gpu.version = image->version;
    glBindTexture(GL_TEXTURE_2D, gpu.texture.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows go up in order, so texture row 0 (v = 0) is the picture's top row, as overlay uvs expect.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image->rgba.data());
    // The filter is read only during an upload, so changing filterLinear takes effect once the
    // image's version changes as well.
    const GLint filter = image->filterLinear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return gpu.texture.id();
}

// Shared by the mesh, particle and ribbon programs. A uniform the program lacks gets location -1,
// which GL silently ignores, so no per-program variant is needed. The program must be in use
// first, as glUniform writes to the current one.
void GlDevice::SetSceneUniforms(GLuint program, const DrawList& list) {
    glUseProgram(program);
    const FrameView& v = list.view;
    const FrameLighting& l = list.lighting;
    glUniformMatrix4fv(At(program, "uViewProjection"), 1, GL_FALSE, &v.viewProjection[0][0]);
    glUniform3fv(At(program, "uCameraPosition"), 1, &v.cameraPosition[0]);
    glUniform3fv(At(program, "uCameraRight"), 1, &v.cameraRight[0]);
    glUniform3fv(At(program, "uCameraUp"), 1, &v.cameraUp[0]);
    glUniform3f(At(program, "uLightDirection"), l.lightDirection.x, l.lightDirection.y, l.lightDirection.z);
    glUniform3f(At(program, "uLightColor"), l.lightColor.r, l.lightColor.g, l.lightColor.b);
    glUniform3f(At(program, "uAmbient"), l.ambient.r, l.ambient.g, l.ambient.b);
    glUniform3f(At(program, "uFogColor"), l.fogColor.r, l.fogColor.g, l.fogColor.b);
    // Keeps the end beyond the start: a start of 50 and an end of 20 are sent as 50 and 50.001.
    glUniform2f(At(program, "uFogRange"), l.fogStart, std::max(l.fogEnd, l.fogStart + 1e-3f));
    glUniform1i(At(program, "uFogOn"), l.fog ? 1 : 0);
}

// Draws one of the two passes, picked by `transparent`, with one instanced call per batch. Empty
// batches and submesh numbers the mesh does not have are skipped.
void GlDevice::DrawMeshes(const DrawList& list, bool transparent) {
    SetSceneUniforms(_meshProgram.id(), list);
    for (const MeshBatch& batch : list.batches) {
        if (batch.instances.empty() || batch.transparent != transparent) continue;
        const Mesh& mesh = *batch.mesh;
        if (batch.submesh >= mesh.submeshes.size()) continue;
        GpuMesh& gpu = Upload(mesh);
        // Every batch reuses the same buffer; each Stream call gives it new storage, so draws
        // already issued keep their own instances.
        Stream(_instances.id(), batch.instances.data(), batch.instances.size() * sizeof(MeshInstance));
        glBindVertexArray(gpu.vao.id());
        const Submesh& sub = mesh.submeshes[batch.submesh];
        // The offset is in bytes, not indices: a firstIndex of 300 becomes 1200.
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(static_cast<size_t>(sub.firstIndex) * sizeof(uint32_t)),
                                static_cast<GLsizei>(batch.instances.size()));
    }
}

void GlDevice::DrawParticles(const DrawList& list) {
    if (list.particles.empty()) return;
    SetSceneUniforms(_particleProgram.id(), list);
    Stream(_particleInstances.id(), list.particles.data(), list.particles.size() * sizeof(ParticleInstance));
    glBindVertexArray(_particleVao.id());
    // Four corners per instance; the particle's own attributes advance once per quad.
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(list.particles.size()));
}

void GlDevice::DrawRibbons(const DrawList& list) {
    if (list.ribbons.empty()) return;
    SetSceneUniforms(_ribbonProgram.id(), list);
    Stream(_ribbonVertices.id(), list.ribbons.data(), list.ribbons.size() * sizeof(RibbonVertex));
    glBindVertexArray(_ribbonVao.id());
    // The vertices are plain triangles, three each without indices, so the list must already hold
    // the ribbons as world geometry.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(list.ribbons.size()));
}

void GlDevice::DrawOverlay(const DrawList& list) {
    const Overlay2D* overlay = list.overlay;
    if (!overlay || overlay->vertices().empty()) return;
    glUseProgram(_overlayProgram.id());
    glUniform2f(At(_overlayProgram.id(), "uScreen"), static_cast<float>(list.view.size.x),
                static_cast<float>(list.view.size.y));
    glUniform1i(At(_overlayProgram.id(), "uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    // All overlay vertices go up once and each batch draws its own range. Batches run in list
    // order with depth testing off, so later ones cover earlier ones.
    Stream(_overlayVertices.id(), overlay->vertices().data(), overlay->vertices().size() * sizeof(OverlayVertex));
    glBindVertexArray(_overlayVao.id());
    for (const OverlayBatch& batch : overlay->batches()) {
        glBindTexture(GL_TEXTURE_2D, TextureFor(batch.texture));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.firstVertex), static_cast<GLsizei>(batch.vertexCount));
    }
}

void GlDevice::Draw(const DrawList& list) {
    ++_frame;
    const Vector2Int size = glm::max(list.view.size, Vector2Int(1, 1));
    EnsureTarget(size);
    glBindFramebuffer(GL_FRAMEBUFFER, _target.id());
    glViewport(0, 0, size.x, size.y);
    const Color sky = list.view.clearColor;
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    // glClear obeys the depth mask, so writing must be on or the old depth values would survive.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Opaque meshes: front faces wind clockwise in our left-handed space.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    DrawMeshes(list, false);

    // See-through things test depth but do not write it.
    glEnable(GL_BLEND);
    // Alpha is blended separately to keep the target opaque: a source alpha of 0.25 over 1 gives
    // 0.25 + 0.75 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawMeshes(list, true);
    // Ribbons and particles have no back side to hide, so they are drawn whichever way they wind.
    // Culling stays off for the overlay too.
    glDisable(GL_CULL_FACE);
    DrawRibbons(list);
    DrawParticles(list);

    // The overlay must cover the scene whatever depth was left behind.
    glDisable(GL_DEPTH_TEST);
    DrawOverlay(list);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);

    // Show it: the offscreen picture is copied to the window.
    const Vector2Int window = drawableSize();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _target.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Stretches the picture when the list's view size differs from the window's. Only colour is
    // copied; the depth buffer stays offscreen.
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, window.x, window.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    _window.Swap();
    _drawn = true;

    // Sweeps once every 600 frames, after drawing, so anything used this frame is current. An
    // entry last used in frame 599 survives the sweep at 1200 only if idle for 600 frames or
    // fewer; at 601 it goes.
    if (_frame % kEvictAfterFrames == 0) {
        std::erase_if(_meshes, [this](const auto& e) { return _frame - e.second.lastFrame > kEvictAfterFrames; });
        std::erase_if(_textures, [this](const auto& e) { return _frame - e.second.lastFrame > kEvictAfterFrames; });
    }
}

// Reads the offscreen target, not the window, so the picture has the size of the last drawn view.
// It binds GL objects, so the device's context must be current.
bool GlDevice::ReadPixels(ImageData& out, std::string* error) {
    if (!_drawn) {
        if (error) *error = "no frame has been drawn yet";
        return false;
    }
    out.width = _targetSize.x;
    out.height = _targetSize.y;
    const size_t row = static_cast<size_t>(out.width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(out.height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _target.id());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows start at the bottom; pictures start at the top.
    out.rgba.resize(bottomUp.size());
    // With a height of 720, picture row 0 comes from GL row 719 and row 719 from GL row 0.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(&out.rgba[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(out.height - 1 - y) * row], row);
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // the frame is opaque
    // Marks the pixels as changed, so TextureFor uploads them again if this image is also drawn.
    ++out.version;
    if (const GLenum status = glGetError(); status != GL_NO_ERROR) {
        if (error) *error = "OpenGL error while reading the frame: " + std::to_string(status);
        return false;
    }
    return true;
}

}  // namespace rb
