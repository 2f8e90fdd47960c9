/*
 * Ties a GL id to the function that deletes it, making each kind of object its own move-only type,
 * so a texture cannot be passed where a buffer is expected although both hold a GLuint.
 */
#pragma once
// Owning handles of GL objects (engine-internal): each deletes its object when it goes, so the
// device never leaks buffers, textures or programs. The context must be current when they die.
#include <utility>

#include "engine/render/gl/GlApi.h"

namespace rb::gl {

template <void (*Delete)(GLuint)>
class Handle {
public:
    Handle() = default;
    // Takes ownership: the id must not be deleted elsewhere or wrapped twice.
    explicit Handle(GLuint id) : _id(id) {}
    ~Handle() { Reset(); }
    Handle(Handle&& o) noexcept : _id(std::exchange(o._id, 0)) {}
    Handle& operator=(Handle&& o) noexcept {
        // Without this test, self-move would delete the object and leave the handle at 0.
        if (this != &o) {
            Reset();
            _id = std::exchange(o._id, 0);
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    GLuint id() const { return _id; }
    explicit operator bool() const { return _id != 0; }
    void Reset() {
        // Id 0 means empty, so moved-from and default handles make no GL call when destroyed.
        if (_id) Delete(_id);
        _id = 0;
    }

private:
    GLuint _id = 0;
};

// Adapts GL's count-and-array call to the one-id signature Handle needs.
inline void DeleteBuffer(GLuint id) { glDeleteBuffers(1, &id); }
inline void DeleteVertexArray(GLuint id) { glDeleteVertexArrays(1, &id); }
inline void DeleteTexture(GLuint id) { glDeleteTextures(1, &id); }
inline void DeleteFramebuffer(GLuint id) { glDeleteFramebuffers(1, &id); }
inline void DeleteRenderbuffer(GLuint id) { glDeleteRenderbuffers(1, &id); }
inline void DeleteProgram(GLuint id) { glDeleteProgram(id); }

using Buffer = Handle<DeleteBuffer>;
using VertexArray = Handle<DeleteVertexArray>;
using Texture = Handle<DeleteTexture>;
using Framebuffer = Handle<DeleteFramebuffer>;
using Renderbuffer = Handle<DeleteRenderbuffer>;
using Program = Handle<DeleteProgram>;

inline Buffer MakeBuffer() {
    // Stays 0, giving an empty handle, if GL writes no name.
    GLuint id = 0;
    glGenBuffers(1, &id);
    return Buffer(id);
}
inline VertexArray MakeVertexArray() {
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    return VertexArray(id);
}
inline Texture MakeTexture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    return Texture(id);
}

}  // namespace rb::gl
