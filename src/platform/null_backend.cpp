/*
 * Answers graphics calls from memory and reports refusal as false, 0, null or an empty vector.
 * Creation calls hand out ids that later calls look up in maps; a vertex buffer has to be created
 * and bound with SetStream before Draw accepts anything. Draw checks and counts but leaves the
 * back buffer alone, which changes through Clear, RestoreSnapshot and resizing. An open scene
 * matters to BeginScene and Present, not to Draw.
 */
#include "platform/null_backend.h"

#include <algorithm>

namespace z3 {

// The width is widened to size_t before multiplying, so the pixel count is not cut to 32 bits. The
// buffer starts opaque black.
NullBackend::NullBackend(std::uint32_t width, std::uint32_t height)
    : width_(width), height_(height), backBuffer_(std::size_t{width} * height, 0xFF000000u) {
    states_.viewport = {0, 0, width, height};
}

// A zero side is refused and the old buffer stays. On success the old pixels are lost, while the
// viewport keeps its values until SetViewport is called.
bool NullBackend::ResizeBackBuffer(std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0) return false;
    width_ = width;
    height_ = height;
    backBuffer_.assign(std::size_t{width} * height, 0xFF000000u);
    return true;
}

// Fills the viewport, clipped to the buffer: on an 8 by 8 buffer a viewport at 4,4 of size 8 by 8
// fills columns and rows 4 to 7. The stencil value is ignored.
void NullBackend::Clear(std::uint32_t argb, std::uint8_t) {
    const GfxViewport& v = states_.viewport;
    for (std::uint32_t y = v.y; y < std::min(v.y + v.height, height_); ++y) {
        for (std::uint32_t x = v.x; x < std::min(v.x + v.width, width_); ++x) {
            backBuffer_[std::size_t{y} * width_ + x] = argb;
        }
    }
}

// Scenes do not nest: a second call fails until EndScene has run.
bool NullBackend::BeginScene() {
    if (inScene_) return false;
    inScene_ = true;
    return true;
}

// The call is counted even when an open scene makes it return false.
bool NullBackend::Present() {
    ++counters_.presents;
    return !inScene_;
}

// The rectangle must lie wholly inside the buffer; it is not clipped. Rows are packed without
// gaps: a 2 by 2 rectangle at 1,1 in a buffer 4 wide copies from offsets 5 and 9.
std::vector<std::uint32_t> NullBackend::ReadBackBuffer(const GfxViewport& rect) {
    if (rect.width == 0 || rect.height == 0 || rect.x + rect.width > width_ || rect.y + rect.height > height_) return {};
    std::vector<std::uint32_t> out;
    out.reserve(std::size_t{rect.width} * rect.height);
    for (std::uint32_t y = rect.y; y < rect.y + rect.height; ++y) {
        auto row = backBuffer_.begin() + static_cast<std::ptrdiff_t>(std::size_t{y} * width_ + rect.x);
        out.insert(out.end(), row, row + rect.width);
    }
    return out;
}

bool NullBackend::AcceptsTextureSize(std::uint32_t width, std::uint32_t height) const {
    return IsPowerOfTwo(width) && IsPowerOfTwo(height) && width <= kMaxTextureSide && height <= kMaxTextureSide;
}

GfxTexture NullBackend::CreateTexture(std::uint32_t width, std::uint32_t height, bool dynamic) {
    if (failTextures_ || !AcceptsTextureSize(width, height)) return 0;
    GfxTexture id = nextId_++;
    textures_[id] = TextureRecord{width, height, dynamic, std::vector<std::uint32_t>(std::size_t{width} * height, 0)};
    return id;
}

// Replaces the whole image; the span must hold exactly width times height pixels.
bool NullBackend::WriteTexture(GfxTexture texture, std::span<const std::uint32_t> pixels) {
    auto it = textures_.find(texture);
    if (it == textures_.end() || pixels.size() != it->second.pixels.size()) return false;
    std::copy(pixels.begin(), pixels.end(), it->second.pixels.begin());
    return true;
}

std::vector<std::uint32_t> NullBackend::ReadTexture(GfxTexture texture) {
    auto it = textures_.find(texture);
    return it == textures_.end() ? std::vector<std::uint32_t>{} : it->second.pixels;
}

GfxBuffer NullBackend::CreateVertexBuffer(std::span<const TexturedVertex> vertices) {
    if (vertices.empty()) return 0;
    GfxBuffer id = nextId_++;
    BufferRecord& b = buffers_[id];
    b.format = VertexFormat::Textured;
    b.textured.assign(vertices.begin(), vertices.end());
    return id;
}

GfxBuffer NullBackend::CreateVertexBuffer(std::span<const ColouredVertex> vertices) {
    if (vertices.empty()) return 0;
    GfxBuffer id = nextId_++;
    BufferRecord& b = buffers_[id];
    b.format = VertexFormat::Coloured;
    b.coloured.assign(vertices.begin(), vertices.end());
    return id;
}

// An unknown id leaves the current stream bound and is not counted.
bool NullBackend::SetStream(GfxBuffer buffer) {
    if (!buffers_.contains(buffer)) return false;
    states_.stream = buffer;
    ++counters_.streamBinds;
    return true;
}

bool NullBackend::Draw(Primitive primitive, std::uint32_t firstVertex, std::uint32_t primitiveCount) {
    const BufferRecord* b = FindBuffer(states_.stream);
    if (!b || primitiveCount == 0) return false;
    // A strip needs two vertices more than it has triangles, a list three for each: two triangles
    // take 4 or 6 vertices.
    std::size_t needed = primitive == Primitive::TriangleStrip ? primitiveCount + 2 : primitiveCount * 3;
    if (firstVertex + needed > b->VertexCount()) return false;
    ++counters_.draws;
    counters_.primitives += primitiveCount;
    // Stores a copy of the states, so later setter calls do not alter the record.
    if (recordDraws_) draws_.push_back({states_, primitive, firstVertex, primitiveCount});
    return true;
}

void NullBackend::SetTransform(TransformKind kind, const glm::mat4& matrix) {
    switch (kind) {
    case TransformKind::World: states_.world = matrix; break;
    case TransformKind::View: states_.view = matrix; break;
    case TransformKind::Projection: states_.projection = matrix; break;
    }
}

void NullBackend::SetBlendFunc(BlendFactor source, BlendFactor destination, BlendOp op) {
    states_.blendSource = source;
    states_.blendDestination = destination;
    states_.blendOp = op;
}

void NullBackend::SetTextureStage(int stage, const StageState& state) {
    if (stage >= 0 && stage < kTextureStages) states_.stages[static_cast<std::size_t>(stage)] = state;
}

// Unlike SetStream, this takes the id unchecked and counts the bind even if the texture is already
// set.
void NullBackend::SetTexture(GfxTexture texture) {
    states_.texture = texture;
    ++counters_.textureBinds;
}

GfxSnapshot NullBackend::CreateSnapshot() {
    GfxSnapshot id = nextId_++;
    snapshots_[id] = {};
    return id;
}

bool NullBackend::SaveSnapshot(GfxSnapshot snapshot) {
    auto it = snapshots_.find(snapshot);
    if (it == snapshots_.end()) return false;
    it->second = {width_, height_, backBuffer_};
    return true;
}

// The sizes must agree, so a snapshot saved before a resize to another size is refused. A restore
// adds to the draw counter but leaves no entry in draws_.
bool NullBackend::RestoreSnapshot(GfxSnapshot snapshot) {
    auto it = snapshots_.find(snapshot);
    if (it == snapshots_.end() || it->second.width != width_ || it->second.height != height_) return false;
    backBuffer_ = it->second.pixels;
    ++counters_.draws;
    return true;
}

const NullBackend::TextureRecord* NullBackend::FindTexture(GfxTexture texture) const {
    auto it = textures_.find(texture);
    return it == textures_.end() ? nullptr : &it->second;
}

const NullBackend::BufferRecord* NullBackend::FindBuffer(GfxBuffer buffer) const {
    auto it = buffers_.find(buffer);
    return it == buffers_.end() ? nullptr : &it->second;
}

std::unique_ptr<GfxBackend> CreateNullBackend(std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0) return nullptr;
    return std::make_unique<NullBackend>(width, height);
}

} // namespace z3
