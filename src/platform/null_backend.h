/*
 * Declares a graphics device whose setters overwrite one States record and whose textures, buffers
 * and snapshots sit in maps from id to record. A draw is checked against the bound buffer, counted
 * and, if recording is on, stored together with the states of that moment. Besides the device
 * interface, the class offers accessors to the states, draws and resource records, and switches
 * for recording and for forced texture failure.
 */
#pragma once
#include "platform/gfx_backend.h"

#include <array>
#include <map>

namespace z3 {

// Everything the engine asks of a graphics device, kept as plain records and nothing drawn: the
// match and the banks run headless on it, and tests read back what the renderer set.
class NullBackend final : public GfxBackend {
public:
    // `pixels` holds width times height entries, row after row, zero until WriteTexture fills
    // them. `dynamic` is kept as asked for and changes nothing here.
    struct TextureRecord {
        std::uint32_t width = 0, height = 0;
        bool dynamic = false;
        std::vector<std::uint32_t> pixels;
    };
    // `format` tells which of the two vectors is filled; the other stays empty. CreateVertexBuffer
    // sets both together, and VertexCount relies on that.
    struct BufferRecord {
        VertexFormat format = VertexFormat::Textured;
        std::vector<TexturedVertex> textured;
        std::vector<ColouredVertex> coloured;
        std::size_t VertexCount() const { return format == VertexFormat::Textured ? textured.size() : coloured.size(); }
    };
    // The states in force, as the last calls left them.
    struct States {
        // The initialisers below are the states in force before any setter is called; the
        // constructor then replaces the viewport with the full back buffer.
        Material material;
        bool lighting = true;
        bool blend = false;
        BlendFactor blendSource = BlendFactor::One;
        BlendFactor blendDestination = BlendFactor::Zero;
        BlendOp blendOp = BlendOp::Add;
        std::array<StageState, kTextureStages> stages{};
        std::uint32_t textureFactor = 0;
        // 0 is not handed out as an id, so it means that no texture is bound.
        GfxTexture texture = 0;
        TextureFilter filter = TextureFilter::Point;
        CullMode cull = CullMode::None;
        bool alphaTest = false;
        StencilMode stencil = StencilMode::Off;
        std::uint8_t stencilReference = 1;
        // With 0 here, or the id of a destroyed buffer, FindBuffer finds nothing and Draw returns
        // false.
        GfxBuffer stream = 0;
        glm::mat4 world{1.0f}, view{1.0f}, projection{1.0f};
        GfxViewport viewport;
    };
    // One draw with the states it was made under.
    struct DrawRecord {
        // A full copy, though the ids in it may name a texture or buffer destroyed since the draw.
        States states;
        Primitive primitive = Primitive::TriangleStrip;
        std::uint32_t firstVertex = 0;
        std::uint32_t primitiveCount = 0;
    };

    NullBackend(std::uint32_t width, std::uint32_t height);

    std::uint32_t BackBufferWidth() const override { return width_; }
    std::uint32_t BackBufferHeight() const override { return height_; }
    bool ResizeBackBuffer(std::uint32_t width, std::uint32_t height) override;
    // Reports success without doing anything, as there is no display to wait for.
    bool SetVSync(bool) override { return true; }
    void SetViewport(const GfxViewport& viewport) override { states_.viewport = viewport; }
    void SetPixelGrid(std::uint32_t, std::uint32_t) override {}
    void Clear(std::uint32_t argb, std::uint8_t stencil) override;
    bool BeginScene() override;
    // Clears the flag whether or not a scene was open, so an extra call does no harm.
    void EndScene() override { inScene_ = false; }
    bool Present() override;
    std::vector<std::uint32_t> ReadBackBuffer(const GfxViewport& rect) override;

    bool AcceptsTextureSize(std::uint32_t width, std::uint32_t height) const override;
    GfxTexture CreateTexture(std::uint32_t width, std::uint32_t height, bool dynamic) override;
    bool WriteTexture(GfxTexture texture, std::span<const std::uint32_t> pixels) override;
    std::vector<std::uint32_t> ReadTexture(GfxTexture texture) override;
    // An unknown id is ignored. A bound texture's id stays in the states after its record is gone.
    void DestroyTexture(GfxTexture texture) override { textures_.erase(texture); }

    GfxBuffer CreateVertexBuffer(std::span<const TexturedVertex> vertices) override;
    GfxBuffer CreateVertexBuffer(std::span<const ColouredVertex> vertices) override;
    void DestroyVertexBuffer(GfxBuffer buffer) override { buffers_.erase(buffer); }
    bool SetStream(GfxBuffer buffer) override;
    bool Draw(Primitive primitive, std::uint32_t firstVertex, std::uint32_t primitiveCount) override;

    void SetTransform(TransformKind kind, const glm::mat4& matrix) override;
    void SetMaterial(const Material& material) override { states_.material = material; }
    void SetLighting(bool on) override { states_.lighting = on; }
    void SetBlendEnabled(bool on) override { states_.blend = on; }
    void SetBlendFunc(BlendFactor source, BlendFactor destination, BlendOp op) override;
    void SetTextureStage(int stage, const StageState& state) override;
    void SetTextureFactor(std::uint32_t argb) override { states_.textureFactor = argb; }
    void SetTexture(GfxTexture texture) override;
    void SetSampler(TextureFilter filter) override { states_.filter = filter; }
    void SetCull(CullMode mode) override { states_.cull = mode; }
    void SetAlphaTest(bool on) override { states_.alphaTest = on; }
    // Default arguments follow the static type of the call, so the 1 here applies to calls made
    // through NullBackend itself.
    void SetStencil(StencilMode mode, std::uint8_t reference = 1) override {
        states_.stencil = mode;
        states_.stencilReference = reference;
    }

    GfxSnapshot CreateSnapshot() override;
    bool SaveSnapshot(GfxSnapshot snapshot) override;
    bool RestoreSnapshot(GfxSnapshot snapshot) override;
    void DestroySnapshot(GfxSnapshot snapshot) override { snapshots_.erase(snapshot); }
    std::size_t SnapshotCount() const { return snapshots_.size(); }

    // Refers to the live record, which later setters change; copy it to compare states before and
    // after a call.
    const States& states() const { return states_; }
    const std::vector<DrawRecord>& draws() const { return draws_; }
    // Drops the recorded draws alone; the counters and the recording switch stay as they are.
    void ClearDraws() { draws_.clear(); }
    // Tests that read the draws back switch recording on; the game on `--video none` and the
    // headless runs draw for hours, and a record of every draw would grow without end.
    void RecordDraws(bool on) { recordDraws_ = on; }
    // Null for an unknown id. The pointer stays good while other entries come and go, since
    // std::map does not move its elements, and ends when this entry is destroyed.
    const TextureRecord* FindTexture(GfxTexture texture) const;
    const BufferRecord* FindBuffer(GfxBuffer buffer) const;
    // Counts the textures that exist now, not those ever created, so a test can compare it before
    // and after to find ones left undestroyed.
    std::size_t TextureCount() const { return textures_.size(); }
    std::size_t BufferCount() const { return buffers_.size(); }
    // Makes the next texture creations fail (tests of half-built entries).
    void FailTextureCreation(bool fail) { failTextures_ = fail; }

private:
    std::uint32_t width_, height_;
    // One ARGB value per pixel, row by row; its size has to stay width_ times height_, which the
    // index arithmetic in Clear and ReadBackBuffer relies on.
    std::vector<std::uint32_t> backBuffer_;
    States states_;
    std::map<GfxTexture, TextureRecord> textures_;
    std::map<GfxBuffer, BufferRecord> buffers_;
    std::vector<DrawRecord> draws_;
    struct SnapshotRecord {
        // The size is stored with the pixels so that RestoreSnapshot can tell whether they still
        // fit the back buffer.
        std::uint32_t width = 0, height = 0; // 0 until saved
        std::vector<std::uint32_t> pixels;
    };
    std::map<GfxSnapshot, SnapshotRecord> snapshots_;
    // One counter serves textures, buffers and snapshots, so an id of one kind does not turn up as
    // another. It starts at 1 because 0 reports failure.
    std::uint32_t nextId_ = 1;
    bool inScene_ = false;
    bool recordDraws_ = false;
    // Stays in force until FailTextureCreation(false); CreateTexture then returns 0 without using
    // up an id.
    bool failTextures_ = false;
};

} // namespace z3
