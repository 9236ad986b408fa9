/*
 * Draws with OpenGL 3.3 core through a pipeline of texture stages, one material and optional
 * lighting. Some setters pass their state straight to GL; the others record it and set dirty_, and
 * the next Draw uploads it as uniforms. The recorded stages, the presence of a texture and the
 * alpha test together pick a generated fragment shader, compiled on first use and kept. Drawing
 * goes to an offscreen framebuffer that Present copies to the window. The context must be current
 * on the calling thread throughout.
 */
#include "platform/gfx_backend.h"
#include "platform/gl_objects.h"
#include "platform/gl_pipeline_variant.h"
#include "platform/gl_shader_source.h"

#include <SDL.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <unordered_map>

namespace z3 {

namespace {

// SDL's context is an opaque pointer, so a unique_ptr to void can own it. The deleter does not run
// for null, so a failed creation needs no cleanup.
struct GlContextDeleter {
    void operator()(void* context) const { SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context)); }
};
using GlContext = std::unique_ptr<void, GlContextDeleter>;

// A compiled shader, or an empty handle (the log goes to stderr).
GlShader CompileShader(GLenum kind, const char* source) {
    // The handle owns the name from here on, so the failure return below also deletes the shader.
    GlShader shader(glCreateShader(kind));
    glShaderSource(shader.get(), 1, &source, nullptr);
    glCompileShader(shader.get());
    GLint ok = 0;
    glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // GL counts the terminator in the size it is given, so a longer log is cut to 1023
        // characters.
        std::array<char, 1024> log{};
        glGetShaderInfoLog(shader.get(), static_cast<GLsizei>(log.size()), nullptr, log.data());
        std::fprintf(stderr, "OpenGL shader: %s\n", log.data());
        return {};
    }
    return shader;
}

GLenum ToGl(BlendFactor f) {
    switch (f) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    }
    // Reached when the value matches no case above; it then blends as One.
    return GL_ONE;
}

// Turns 0xAARRGGBB into floats from 0 to 1 in r, g, b, a order: 0x80FF0000 gives (1, 0, 0, 0.502).
// Alpha needs no mask, since the shift leaves only its eight bits.
glm::vec4 UnpackArgb(std::uint32_t argb) {
    return {static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f};
}

class GlBackend final : public GfxBackend {
public:
    // Only stores its arguments; the GL work that can fail is in Init, which must succeed before
    // any other call.
    GlBackend(SDL_Window* window, GlContext context, std::uint32_t maxTextureSide)
        : window_(window), context_(std::move(context)), maxTextureSide_(maxTextureSide) {}
    ~GlBackend() override {
        // Every GL name must go while its context is current; the handles are members released
        // before context_ (declared first), so only make sure it is current.
        SDL_GL_MakeCurrent(window_, context_.get());
    }

    bool Init() {
        vertexShader_ = CompileShader(GL_VERTEX_SHADER, kPipelineVertexShader);
        // The vertex shader comes first because every variant links against it. Building the
        // variant without texture and alpha test here makes a shader failure show at startup and
        // not at the first draw.
        if (!vertexShader_ || !UseVariant(MakePipelineVariantKey(stages_, false, false))) return false;

        sampler_ = GlSampler(GenSampler());
        glSamplerParameteri(sampler_.get(), GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(sampler_.get(), GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(sampler_.get(), GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
        // A sampler object on unit 0 overrides the parameters of whichever texture is bound there,
        // so wrap and filter are set once for all textures.
        glBindSampler(0, sampler_.get());
        SetSampler(TextureFilter::Point);
        glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f); // meshes without vertex colours are white
        glDisable(GL_DEPTH_TEST);
        // SetCull relies on this winding when it chooses between front and back faces.
        glFrontFace(GL_CCW);

        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        // The back buffer must exist before SetViewport, which needs height_ to turn the rectangle
        // over.
        if (w <= 0 || h <= 0 || !ResizeBackBuffer(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h))) return false;
        SetViewport({0, 0, width_, height_});
        dirty_ = true;
        // A GL error stays pending until it is read, so this one check covers the calls above.
        return glGetError() == GL_NO_ERROR;
    }

    std::uint32_t BackBufferWidth() const override { return width_; }
    std::uint32_t BackBufferHeight() const override { return height_; }

    // The frame is drawn into our own framebuffer with a stencil, then copied to the window at
    // Present: the window's own buffer may lack a stencil, and the last frame stays readable for
    // captures after it was shown.
    bool ResizeBackBuffer(std::uint32_t width, std::uint32_t height) override {
        // The new objects are built in local handles, so a failure deletes them and leaves the old
        // buffer, its size and its contents in use. viewport_ is not touched here; Init sets it
        // right after.
        if (width == 0 || height == 0 || width > 16384 || height > 16384) return false;
        GlFramebuffer fbo(GenFramebuffer());
        GlRenderbuffer colour(GenRenderbuffer());
        GlRenderbuffer stencil(GenRenderbuffer());
        glBindRenderbuffer(GL_RENDERBUFFER, colour.get());
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
        glBindRenderbuffer(GL_RENDERBUFFER, stencil.get());
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
        glBindFramebuffer(GL_FRAMEBUFFER, fbo.get());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour.get());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil.get());
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // On the very first call fbo_ is still empty, and this binds framebuffer 0, the
            // window's own.
            glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
            return false;
        }
        // Each move deletes the object held before. The new framebuffer is already bound, so
        // deleting the old one does not disturb the binding.
        fbo_ = std::move(fbo);
        colour_ = std::move(colour);
        depthStencil_ = std::move(stencil);
        width_ = width;
        height_ = height;
        // Fresh renderbuffer storage has undefined contents, so colour and stencil are cleared
        // before anything can read or draw on them.
        glClearColor(0, 0, 0, 1);
        glClearStencil(0);
        // glClear obeys the stencil write mask, so all eight bits are opened first; ApplyStencil
        // then sets the chosen mode again.
        glStencilMask(0xFF);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        ApplyStencil();
        return true;
    }

    // SDL returns 0 when the interval was accepted, so false means the driver kept its own
    // setting.
    bool SetVSync(bool on) override { return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

    void SetViewport(const GfxViewport& v) override {
        viewport_ = v;
        // Viewports count y from the top, GL from the bottom. With a back buffer 600 high, y = 100
        // and height = 200 give a lower edge at 600 - 300 = 300.
        glViewport(static_cast<GLint>(v.x), static_cast<GLint>(height_) - static_cast<GLint>(v.y + v.height),
                   static_cast<GLsizei>(v.width), static_cast<GLsizei>(v.height));
        // Normalised device space is 2 units wide, so 1 / width is half a pixel: 0.00125 at 800
        // pixels. The y part is negative because y points up there. An empty viewport keeps the
        // previous shift and so avoids a division by zero.
        if (v.width > 0 && v.height > 0) {
            pixelShift_ = {1.0f / static_cast<float>(v.width), -1.0f / static_cast<float>(v.height)};
        }
        dirty_ = true;
    }

    // Replaces the half-pixel shift without moving the viewport. The next SetViewport with a
    // non-empty size overwrites it, so this call has to come after that one.
    void SetPixelGrid(std::uint32_t w, std::uint32_t h) override {
        if (w == 0 || h == 0) return;
        pixelShift_ = {1.0f / static_cast<float>(w), -1.0f / static_cast<float>(h)};
        dirty_ = true;
    }

    void Clear(std::uint32_t argb, std::uint8_t stencil) override {
        glm::vec4 c = UnpackArgb(argb);
        // glClear ignores the viewport but obeys the scissor, so the scissor confines the clear to
        // the viewport's rectangle. It must be off again afterwards, or it would also cut later
        // draws and the copy in Present.
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(viewport_.x), static_cast<GLint>(height_) - static_cast<GLint>(viewport_.y + viewport_.height),
                  static_cast<GLsizei>(viewport_.width), static_cast<GLsizei>(viewport_.height));
        glClearColor(c.r, c.g, c.b, c.a);
        glClearStencil(stencil);
        glStencilMask(0xFF);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        ApplyStencil();
    }

    bool BeginScene() override {
        // Uniform values are stored in the program itself, so binding it again needs no new
        // upload.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
        if (program_) glUseProgram(program_->program.get());
        return true;
    }
    void EndScene() override {}

    bool Present() override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_.get());
        // Framebuffer 0 is the window's own buffer.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Equal sizes copy pixel for pixel; if the window's drawable size differs from the back
        // buffer, the image is stretched with linear filtering.
        glBlitFramebuffer(0, 0, static_cast<GLint>(width_), static_cast<GLint>(height_), 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                          (static_cast<std::uint32_t>(w) == width_ && static_cast<std::uint32_t>(h) == height_) ? GL_NEAREST : GL_LINEAR);
        SDL_GL_SwapWindow(window_);
        // Without this the next frame would be drawn straight into the window's buffer.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
        ++counters_.presents;
        // Draw does not read GL errors, so one raised by an earlier draw can surface here as a
        // failed present.
        return glGetError() == GL_NO_ERROR;
    }

    // Returns rows from top to bottom, with each pixel as 0xAARRGGBB on a little-endian machine. A
    // rectangle that is empty or reaches outside the back buffer is refused, not clipped; that and
    // a GL error both give an empty vector.
    std::vector<std::uint32_t> ReadBackBuffer(const GfxViewport& r) override {
        if (r.width == 0 || r.height == 0 || r.x + r.width > width_ || r.y + r.height > height_) return {};
        std::vector<std::uint32_t> bottomUp(std::size_t{r.width} * r.height);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_.get());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(static_cast<GLint>(r.x), static_cast<GLint>(height_ - r.y - r.height), static_cast<GLsizei>(r.width),
                     static_cast<GLsizei>(r.height), GL_BGRA, GL_UNSIGNED_BYTE, bottomUp.data());
        if (glGetError() != GL_NO_ERROR) return {};
        std::vector<std::uint32_t> out(bottomUp.size());
        // GL delivers the bottom row first. For a height of 200, output row 0 is taken from row
        // 199 and row 199 from row 0.
        for (std::uint32_t y = 0; y < r.height; ++y) {
            std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(std::size_t{r.height - 1 - y} * r.width), r.width,
                        out.begin() + static_cast<std::ptrdiff_t>(std::size_t{y} * r.width));
        }
        return out;
    }

    bool AcceptsTextureSize(std::uint32_t w, std::uint32_t h) const override {
        // The side limit is the one handed to CreateGlBackend; GL's own maximum is not asked.
        return IsPowerOfTwo(w) && IsPowerOfTwo(h) && w <= maxTextureSide_ && h <= maxTextureSide_;
    }

    // The handle is the GL name itself. GL never generates 0, so 0 can mean failure here and "no
    // texture" in SetTexture.
    GfxTexture CreateTexture(std::uint32_t w, std::uint32_t h, bool dynamic) override {
        if (!AcceptsTextureSize(w, h)) return 0;
        GlTexture tex(GenTexture());
        glBindTexture(GL_TEXTURE_2D, tex.get());
        // Only level 0 is ever supplied; without this limit a filter that uses mipmaps would find
        // the texture incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        // The null pointer allocates storage only, so the contents are undefined until
        // WriteTexture fills them.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(w), static_cast<GLsizei>(h), 0, GL_BGRA,
                     GL_UNSIGNED_BYTE, nullptr);
        // Creating a texture must not change what the next draw samples, so the selected texture
        // is bound again, even on failure.
        glBindTexture(GL_TEXTURE_2D, boundTexture_);
        if (glGetError() != GL_NO_ERROR) return 0;
        // The name is read before the move below, which leaves tex empty.
        GfxTexture id = tex.get();
        textures_.emplace(id, TextureSlot{std::move(tex), w, h, dynamic});
        return id;
    }

    // Replaces the whole texture, so the span must hold exactly width * height pixels. Rows go in
    // as given and ReadTexture returns them in the same order; unlike the back buffer, nothing is
    // turned over.
    bool WriteTexture(GfxTexture texture, std::span<const std::uint32_t> pixels) override {
        auto it = textures_.find(texture);
        if (it == textures_.end() || pixels.size() != std::size_t{it->second.width} * it->second.height) return false;
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(it->second.width), static_cast<GLsizei>(it->second.height),
                        GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        glBindTexture(GL_TEXTURE_2D, boundTexture_);
        return glGetError() == GL_NO_ERROR;
    }

    std::vector<std::uint32_t> ReadTexture(GfxTexture texture) override {
        auto it = textures_.find(texture);
        if (it == textures_.end()) return {};
        std::vector<std::uint32_t> out(std::size_t{it->second.width} * it->second.height);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, out.data());
        glBindTexture(GL_TEXTURE_2D, boundTexture_);
        if (glGetError() != GL_NO_ERROR) return {};
        return out;
    }

    void DestroyTexture(GfxTexture texture) override {
        // Deselecting first keeps boundTexture_ from holding a deleted name, which the other
        // texture methods would try to bind again.
        if (texture == boundTexture_) SetTexture(0);
        textures_.erase(texture);
    }

    GfxBuffer CreateVertexBuffer(std::span<const TexturedVertex> v) override {
        return MakeBuffer(v.data(), v.size(), sizeof(TexturedVertex), VertexFormat::Textured);
    }
    GfxBuffer CreateVertexBuffer(std::span<const ColouredVertex> v) override {
        return MakeBuffer(v.data(), v.size(), sizeof(ColouredVertex), VertexFormat::Coloured);
    }

    void DestroyVertexBuffer(GfxBuffer buffer) override {
        // With stream_ at 0 the lookup in Draw finds nothing, so draws return false until
        // SetStream picks another buffer.
        if (buffer == stream_) stream_ = 0;
        buffers_.erase(buffer);
    }

    bool SetStream(GfxBuffer buffer) override {
        auto it = buffers_.find(buffer);
        if (it == buffers_.end()) return false;
        // The vertex array remembers both the buffer and its attribute layout, so this one bind
        // switches both. An unknown handle returns above and leaves the old stream in place.
        glBindVertexArray(it->second.vao.get());
        stream_ = buffer;
        ++counters_.streamBinds;
        return true;
    }

    // count is in primitives and first in vertices. Two triangles take 4 vertices as a strip and 6
    // as a list, so a list of two starting at vertex 6 needs a buffer of at least 12.
    bool Draw(Primitive primitive, std::uint32_t first, std::uint32_t count) override {
        auto it = buffers_.find(stream_);
        if (it == buffers_.end() || count == 0) return false;
        std::uint32_t vertices = primitive == Primitive::TriangleStrip ? count + 2 : count * 3;
        if (first + vertices > it->second.vertexCount) return false;
        // Draws with no state change between them share one upload. If the needed variant does not
        // compile, nothing is drawn and dirty_ stays set.
        if (dirty_ && !UploadUniforms()) return false;
        glDrawArrays(primitive == Primitive::TriangleStrip ? GL_TRIANGLE_STRIP : GL_TRIANGLES, static_cast<GLint>(first),
                     static_cast<GLsizei>(vertices));
        ++counters_.draws;
        counters_.primitives += count;
        return true;
    }

    // The matrix is only stored; GL sees it at the next Draw.
    void SetTransform(TransformKind kind, const glm::mat4& m) override {
        switch (kind) {
        case TransformKind::World: world_ = m; break;
        case TransformKind::View: view_ = m; break;
        case TransformKind::Projection: projection_ = m; break;
        }
        dirty_ = true;
    }

    void SetMaterial(const Material& m) override { material_ = m; dirty_ = true; }
    void SetLighting(bool on) override { lighting_ = on; dirty_ = true; }
    // Blend state lives in GL and not in the shader, so this and SetBlendFunc leave dirty_ alone.
    void SetBlendEnabled(bool on) override { on ? glEnable(GL_BLEND) : glDisable(GL_BLEND); }
    void SetBlendFunc(BlendFactor s, BlendFactor d, BlendOp op) override {
        glBlendFunc(ToGl(s), ToGl(d));
        // Reverse subtract is destination minus source: with both factors One, a source of 0.25
        // over 0.75 leaves 0.5.
        glBlendEquation(op == BlendOp::Add ? GL_FUNC_ADD : GL_FUNC_REVERSE_SUBTRACT);
    }
    void SetTextureStage(int stage, const StageState& s) override {
        // A stage number out of range is ignored without a report.
        if (stage < 0 || stage >= kTextureStages) return;
        stages_[static_cast<std::size_t>(stage)] = s;
        dirty_ = true;
    }
    void SetTextureFactor(std::uint32_t argb) override { factor_ = argb; dirty_ = true; }
    void SetTexture(GfxTexture texture) override {
        // An unknown handle counts as no texture, so the next upload picks a variant without one.
        if (texture != 0 && !textures_.contains(texture)) texture = 0;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        boundTexture_ = texture;
        ++counters_.textureBinds;
        // Whether a texture is bound is part of the variant key, so the program may have to
        // change.
        dirty_ = true;
    }
    void SetSampler(TextureFilter f) override {
        // Neither mode uses mipmaps, in line with textures that have level 0 only.
        GLint mode = f == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST;
        glSamplerParameteri(sampler_.get(), GL_TEXTURE_MIN_FILTER, mode);
        glSamplerParameteri(sampler_.get(), GL_TEXTURE_MAG_FILTER, mode);
    }
    void SetCull(CullMode mode) override {
        // Winding is judged as the viewer sees it, the same in both conventions; GL's front faces
        // are counter-clockwise.
        if (mode == CullMode::None) {
            glDisable(GL_CULL_FACE);
            return;
        }
        glEnable(GL_CULL_FACE);
        // glCullFace names the faces to drop, and mode names the winding to drop. Clockwise faces
        // are back faces here, so that mode culls GL_BACK.
        glCullFace(mode == CullMode::Clockwise ? GL_BACK : GL_FRONT);
    }
    // Core GL has no fixed alpha test, so the flag goes into the variant key and is compiled into
    // the shader.
    void SetAlphaTest(bool on) override { alphaTest_ = on; dirty_ = true; }
    void SetStencil(StencilMode mode, std::uint8_t reference = 1) override {
        stencil_ = mode;
        stencilReference_ = reference;
        ApplyStencil();
    }

    // Only reserves a number. The slot has no storage until the first SaveSnapshot, and
    // RestoreSnapshot returns false for it until then.
    GfxSnapshot CreateSnapshot() override {
        GfxSnapshot id = nextSnapshot_++;
        snapshots_.emplace(id, SnapshotSlot{});
        return id;
    }

    // The copy lives in a framebuffer of its own; copying between two framebuffers of one size
    // moves the pixels as they are.
    bool SaveSnapshot(GfxSnapshot snapshot) override {
        auto it = snapshots_.find(snapshot);
        if (it == snapshots_.end()) return false;
        SnapshotSlot& s = it->second;
        // Storage is made at the first save and again after the back buffer changed size; other
        // saves reuse it.
        if (s.width != width_ || s.height != height_) {
            SnapshotSlot made{GlFramebuffer(GenFramebuffer()), GlRenderbuffer(GenRenderbuffer()), width_, height_};
            glBindRenderbuffer(GL_RENDERBUFFER, made.colour.get());
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_));
            glBindFramebuffer(GL_FRAMEBUFFER, made.fbo.get());
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, made.colour.get());
            const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
            glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
            if (!complete) {
                // Emptying the slot drops the older copy too, so a later restore fails and does
                // not bring back a stale picture.
                s = SnapshotSlot{};
                return false;
            }
            s = std::move(made);
        }
        CopyColour(fbo_.get(), s.fbo.get());
        return glGetError() == GL_NO_ERROR;
    }

    // Brings back colour only; the stencil stays as it is. A snapshot taken at another back buffer
    // size is refused, not scaled. A successful copy counts as one draw but adds no primitives.
    bool RestoreSnapshot(GfxSnapshot snapshot) override {
        auto it = snapshots_.find(snapshot);
        if (it == snapshots_.end() || !it->second.fbo || it->second.width != width_ || it->second.height != height_) return false;
        CopyColour(it->second.fbo.get(), fbo_.get());
        ++counters_.draws;
        return glGetError() == GL_NO_ERROR;
    }

    void DestroySnapshot(GfxSnapshot snapshot) override { snapshots_.erase(snapshot); }

private:
    // A new slot has size 0, which never matches a back buffer made by ResizeBackBuffer, so the
    // first save always allocates.
    struct SnapshotSlot {
        GlFramebuffer fbo;
        GlRenderbuffer colour;
        std::uint32_t width = 0, height = 0;
    };

    // The whole colour buffer from one framebuffer to another of the same size; the game's
    // framebuffer is bound again afterwards. Only the scissor would cut a blit, and it is off
    // outside Clear.
    void CopyColour(GLuint from, GLuint to) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
        glBlitFramebuffer(0, 0, static_cast<GLint>(width_), static_cast<GLint>(height_), 0, 0, static_cast<GLint>(width_),
                          static_cast<GLint>(height_), GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
    }

    struct TextureSlot {
        GlTexture texture;
        std::uint32_t width = 0, height = 0;
        bool dynamic = false;
    };
    // The vertex array refers to the buffer, so the two are kept and released together;
    // vertexCount is the limit Draw checks against.
    struct BufferSlot {
        GlBuffer buffer;
        GlVertexArray vao;
        std::uint32_t vertexCount = 0;
    };

    // Uploads the vertices once and records their layout in a vertex array. Returns 0 for no
    // vertices, for more than 16,777,216 or on a GL error; the local slot then deletes both
    // objects.
    GfxBuffer MakeBuffer(const void* data, std::size_t count, std::size_t stride, VertexFormat format) {
        if (count == 0 || count > (1u << 24)) return 0;
        BufferSlot slot{GlBuffer(GenBuffer()), GlVertexArray(GenVertexArray()), static_cast<std::uint32_t>(count)};
        glBindVertexArray(slot.vao.get());
        // glVertexAttribPointer captures the buffer bound at the time of the call, so this bind
        // must come before the attribute setup.
        glBindBuffer(GL_ARRAY_BUFFER, slot.buffer.get());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * stride), data, GL_STATIC_DRAW);
        auto s = static_cast<GLsizei>(stride);
        glEnableVertexAttribArray(0);
        // Both formats start with two groups of three floats, at bytes 0 and 12. What follows at
        // byte 24 differs: two floats or a packed colour. A change to either vertex struct must be
        // matched here.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, s, reinterpret_cast<const void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, s, reinterpret_cast<const void*>(12));
        // Textured meshes leave attribute 3 disabled and so read the constant white set in Init.
        if (format == VertexFormat::Textured) {
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, s, reinterpret_cast<const void*>(24));
        } else {
            glEnableVertexAttribArray(3);
            // GL_BGRA as the size swaps red and blue while reading, and GL_TRUE scales bytes to
            // 0..1, so a little-endian 0xAARRGGBB colour arrives as r, g, b, a.
            glVertexAttribPointer(3, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, s, reinterpret_cast<const void*>(24));
        }
        // Leave the previous stream bound: a new buffer is not a stream change.
        auto current = buffers_.find(stream_);
        glBindVertexArray(current == buffers_.end() ? 0 : current->second.vao.get());
        if (glGetError() != GL_NO_ERROR) return 0;
        GfxBuffer id = slot.buffer.get();
        buffers_.emplace(id, std::move(slot));
        return id;
    }

    // Brings GL in line with stencil_ and stencilReference_. It changes no recorded state, so the
    // clears can call it to return to the current mode.
    void ApplyStencil() {
        switch (stencil_) {
        case StencilMode::Off:
            glDisable(GL_STENCIL_TEST);
            break;
        case StencilMode::Write:
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_ALWAYS, stencilReference_, 0xFF);
            glStencilMask(0xFF);
            // The third operation applies when stencil and depth both pass. Depth testing is off,
            // so each fragment that gets this far writes the reference.
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            break;
        case StencilMode::Masked:
            glEnable(GL_STENCIL_TEST);
            // Draws only where the stored value equals the reference, and keeps the stencil so
            // that further draws meet the same mask.
            glStencilFunc(GL_EQUAL, stencilReference_, 0xFF);
            glStencilMask(0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            break;
        }
    }

    // GL ignores a write to location -1, so a uniform that the linker dropped from a variant needs
    // no check at upload.
    struct ProgramVariant {
        GlProgram program;
        GLint uWorld = -1, uView = -1, uProjection = -1, uPixelShift = -1, uLighting = -1, uMaterial = -1, uFactor = -1;
    };

    // Compiles a variant the first time it is needed and makes it the current program. A variant
    // that does not compile is remembered as such, so a bad one costs one attempt.
    bool UseVariant(PipelineVariantKey key) {
        auto [it, isNew] = programs_.try_emplace(key);
        if (isNew) it->second = CompileVariant(key);
        if (!it->second.program) return false;
        // Skips the GL call when the variant is already current, which is common when only a
        // matrix or colour changed.
        if (program_ != &it->second) {
            program_ = &it->second;
            glUseProgram(program_->program.get());
        }
        return true;
    }

    // Returns a variant with an empty program when compiling or linking fails; UseVariant takes
    // that as the mark of a bad key.
    ProgramVariant CompileVariant(PipelineVariantKey key) {
        ProgramVariant v;
        const std::string source = PipelineFragmentShaderSource(key);
        GlShader fs = CompileShader(GL_FRAGMENT_SHADER, source.c_str());
        if (!fs) return v;
        GlProgram program(glCreateProgram());
        glAttachShader(program.get(), vertexShader_.get());
        // The fragment shader's handle deletes it on return, but GL keeps an attached shader alive
        // until its program goes.
        glAttachShader(program.get(), fs.get());
        glLinkProgram(program.get());
        GLint ok = 0;
        glGetProgramiv(program.get(), GL_LINK_STATUS, &ok);
        if (!ok) return v;
        auto loc = [&](const char* n) { return glGetUniformLocation(program.get(), n); };
        v.uWorld = loc("uWorld");
        v.uView = loc("uView");
        v.uProjection = loc("uProjection");
        v.uPixelShift = loc("uPixelShift");
        v.uLighting = loc("uLighting");
        v.uMaterial = loc("uMaterial");
        v.uFactor = loc("uFactor");
        // glUniform1i acts on the current program, so the new one is made current briefly and the
        // old one put back. That keeps program_ in step with GL.
        GLint current = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        glUseProgram(program.get());
        // Textures are bound to unit 0 only, so the sampler uniform is set once per program and
        // never uploaded again.
        glUniform1i(loc("uTexture"), 0);
        glUseProgram(static_cast<GLuint>(current));
        v.program = std::move(program);
        return v;
    }

    bool UploadUniforms() {
        // The variant must be chosen first, since the uniform calls write to the current program.
        // Each program has its own values, so all of them are sent after any change.
        if (!UseVariant(MakePipelineVariantKey(stages_, boundTexture_ != 0, alphaTest_))) return false;
        const ProgramVariant& p = *program_;
        // GLM stores matrices by column as GL expects, hence no transpose.
        glUniformMatrix4fv(p.uWorld, 1, GL_FALSE, glm::value_ptr(world_));
        glUniformMatrix4fv(p.uView, 1, GL_FALSE, glm::value_ptr(view_));
        glUniformMatrix4fv(p.uProjection, 1, GL_FALSE, glm::value_ptr(projection_));
        glUniform2f(p.uPixelShift, pixelShift_.x, pixelShift_.y);
        glUniform1i(p.uLighting, lighting_ ? 1 : 0);
        glUniform4f(p.uMaterial, material_.r, material_.g, material_.b, material_.a);
        glm::vec4 f = UnpackArgb(factor_);
        glUniform4f(p.uFactor, f.r, f.g, f.b, f.a);
        dirty_ = false;
        return true;
    }

    // Not owned; it must outlive the backend, whose destructor still uses it.
    SDL_Window* window_;
    GlContext context_; // first member: destroyed last
    std::uint32_t maxTextureSide_;
    GlShader vertexShader_;
    std::unordered_map<PipelineVariantKey, ProgramVariant> programs_;
    // Points into programs_. Entries of an unordered_map keep their address when it grows, and
    // none is erased, so the pointer stays valid.
    const ProgramVariant* program_ = nullptr;
    GlSampler sampler_;
    GlFramebuffer fbo_;
    GlRenderbuffer colour_, depthStencil_;
    std::unordered_map<GfxTexture, TextureSlot> textures_;
    std::unordered_map<GfxBuffer, BufferSlot> buffers_;
    std::unordered_map<GfxSnapshot, SnapshotSlot> snapshots_;
    GfxSnapshot nextSnapshot_ = 1;
    // Size of the offscreen back buffer, not of the window; the two can differ until
    // ResizeBackBuffer is called.
    std::uint32_t width_ = 0, height_ = 0;
    GfxViewport viewport_;
    glm::vec2 pixelShift_{0.0f};
    glm::mat4 world_{1.0f}, view_{1.0f}, projection_{1.0f};
    Material material_;
    bool lighting_ = true;
    std::array<StageState, kTextureStages> stages_{};
    std::uint32_t factor_ = 0;
    GfxTexture boundTexture_ = 0;
    GfxBuffer stream_ = 0;
    bool alphaTest_ = false;
    StencilMode stencil_ = StencilMode::Off;
    std::uint8_t stencilReference_ = 1;
    // Starts set so that the first Draw uploads everything.
    bool dirty_ = true;
};

} // namespace

// Returns null on any failure. The window stays the caller's, while the context belongs to the
// backend and is deleted with it.
std::unique_ptr<GfxBackend> CreateGlBackend(SDL_Window* window, std::uint32_t maxTextureSide) {
    if (!window) return nullptr;
    // These attributes only affect contexts created later, so they must come before
    // SDL_GL_CreateContext.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    GlContext context(SDL_GL_CreateContext(window));
    if (!context) return nullptr;
    if (SDL_GL_MakeCurrent(window, context.get()) != 0) return nullptr;
    // epoxy reports version 3.3 as 33 and needs a current context to ask, hence the order.
    if (epoxy_gl_version() < 33) return nullptr;
    auto backend = std::make_unique<GlBackend>(window, std::move(context), maxTextureSide);
    // On failure the backend's destructor deletes the GL objects made so far and then the context.
    if (!backend->Init()) return nullptr;
    return backend;
}

} // namespace z3
