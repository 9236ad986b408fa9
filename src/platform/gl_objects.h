/*
 * A move-only wrapper takes its delete function as a template argument, so each kind of object
 * becomes a type of its own and a texture handle cannot be assigned to a buffer handle. Name 0
 * means empty and is never deleted. Deleting calls GL, so the context must be current whenever a
 * filled handle is reset, overwritten or destroyed.
 */
#pragma once
// Owning handles for OpenGL objects: each name is deleted with its own kind's call when the handle
// goes, so no path through the backend leaks a texture, buffer or framebuffer.
#include <epoxy/gl.h>

#include <utility>

namespace z3 {

template <void (*Delete)(GLuint)>
class GlHandle {
public:
    GlHandle() = default;
    explicit GlHandle(GLuint name) : name_(name) {}
    // The source is left at 0, so only one handle ever deletes the name.
    GlHandle(GlHandle&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
    GlHandle& operator=(GlHandle&& other) noexcept {
        // Without this check a self-move would delete the object it is meant to keep.
        if (this != &other) {
            reset();
            name_ = std::exchange(other.name_, 0);
        }
        return *this;
    }
    GlHandle(const GlHandle&) = delete;
    GlHandle& operator=(const GlHandle&) = delete;
    ~GlHandle() { reset(); }

    GLuint get() const { return name_; }
    explicit operator bool() const { return name_ != 0; }
    void reset() {
        if (name_ != 0) Delete(name_);
        name_ = 0;
    }

private:
    GLuint name_ = 0;
};

namespace gl_delete {
// These give the delete calls one common signature. epoxy's entry points are function pointers set
// at run time, which cannot be template arguments.
inline void Texture(GLuint n) { glDeleteTextures(1, &n); }
inline void Buffer(GLuint n) { glDeleteBuffers(1, &n); }
inline void VertexArray(GLuint n) { glDeleteVertexArrays(1, &n); }
inline void Framebuffer(GLuint n) { glDeleteFramebuffers(1, &n); }
inline void Renderbuffer(GLuint n) { glDeleteRenderbuffers(1, &n); }
inline void Sampler(GLuint n) { glDeleteSamplers(1, &n); }
inline void Shader(GLuint n) { glDeleteShader(n); }
inline void Program(GLuint n) { glDeleteProgram(n); }
} // namespace gl_delete

using GlTexture = GlHandle<gl_delete::Texture>;
using GlBuffer = GlHandle<gl_delete::Buffer>;
using GlVertexArray = GlHandle<gl_delete::VertexArray>;
using GlFramebuffer = GlHandle<gl_delete::Framebuffer>;
using GlRenderbuffer = GlHandle<gl_delete::Renderbuffer>;
using GlSampler = GlHandle<gl_delete::Sampler>;
using GlShader = GlHandle<gl_delete::Shader>;
using GlProgram = GlHandle<gl_delete::Program>;

// If GL generates nothing, n stays 0 and the handle made from it is empty.
inline GLuint GenTexture() { GLuint n = 0; glGenTextures(1, &n); return n; }
inline GLuint GenBuffer() { GLuint n = 0; glGenBuffers(1, &n); return n; }
inline GLuint GenVertexArray() { GLuint n = 0; glGenVertexArrays(1, &n); return n; }
inline GLuint GenFramebuffer() { GLuint n = 0; glGenFramebuffers(1, &n); return n; }
inline GLuint GenRenderbuffer() { GLuint n = 0; glGenRenderbuffers(1, &n); return n; }
inline GLuint GenSampler() { GLuint n = 0; glGenSamplers(1, &n); return n; }

} // namespace z3
