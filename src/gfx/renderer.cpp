/*
 * Turns an object's attributes into device states and a world matrix, then draws a mesh frame
 * under them. LoadRenderAttributes fills g_renderAttributes, which DrawMesh reads, so it has to
 * run before DrawImageFrame or DrawMesh. Texture, filter and stream switches are skipped when
 * g_rendererCaches says the value is already set, so the cache must match the device.
 * DrawObjectsBatched takes the same lookups but feeds a Batcher, which gathers consecutive sprites
 * with equal states, places their vertices on the CPU and draws each run when the state changes or
 * the list ends.
 */
#include "gfx/renderer.h"

#include <cmath>
#include <numbers>
#include <vector>

#include <glm/vec4.hpp>

#include "gfx/graphics_device.h"
#include "gfx/mesh.h"
#include "gfx/screen_object.h"
#include "gfx/texture_bank.h"

namespace z3 {

RenderAttributes g_renderAttributes;
RendererCaches g_rendererCaches;

// The switch and batch counters go back to zero together with the cached values.
void ResetRendererCaches() { g_rendererCaches = {}; }

// If a deleted texture's id were handed out again, the stale cache entry would make the new
// texture look already set. Id 0 stands for no texture and is never forgotten here.
void ForgetTexture(GfxTexture texture) {
    if (texture != 0 && g_rendererCaches.lastTexture == texture) g_rendererCaches.lastTexture = kUnknownTexture;
}

void ForgetStream(GfxBuffer buffer) {
    if (buffer != 0 && g_rendererCaches.lastStream == buffer) g_rendererCaches.lastStream = kUnknownBuffer;
}

bool BindStream(GfxBuffer buffer) {
    if (buffer == g_rendererCaches.lastStream) return true;
    if (!g_gfx.backend || !g_gfx.backend->SetStream(buffer)) return false;
    // Recorded only after the backend accepted the buffer, so a failed switch is tried again by
    // the next draw.
    g_rendererCaches.lastStream = buffer;
    ++g_rendererCaches.streamSwitches;
    return true;
}

// Copies all drawing attributes, so nothing of the previously loaded object remains. The position
// comes from either the float position or the animated one, and the pivot offset is added to
// whichever was taken.
void LoadRenderAttributes(const ScreenObject& o) {
    RenderAttributes& a = g_renderAttributes;
    if (o.useFloatPos) {
        a.x = o.floatPos[0];
        a.y = o.floatPos[1];
        a.z = o.floatPos[2];
    } else {
        a.x = static_cast<float>(o.posX.current);
        a.y = static_cast<float>(o.posY.current);
        a.z = static_cast<float>(o.posZ.current);
    }
    if (o.usePivotOffset) {
        a.x += o.pivotOffset[0];
        a.y += o.pivotOffset[1];
        a.z += o.pivotOffset[2];
    }
    a.scaleX = static_cast<float>(o.scale.current);
    // Without separate scales the one scale serves all three axes.
    a.scaleY = static_cast<float>(o.separateScale ? o.scaleY.current : o.scale.current);
    a.scaleZ = static_cast<float>(o.separateScale ? o.scaleZ.current : o.scale.current);
    a.rotX = static_cast<float>(o.rotX.current);
    a.rotY = static_cast<float>(o.rotY.current);
    a.rotZ = static_cast<float>(o.rotZ.current);
    a.rotationOrder = o.rotationOrder;
    a.opacity = static_cast<float>(o.opacity.current);
    a.brightness = static_cast<float>(o.brightness.current);
    a.colour = o.colour;
    a.colourMode = o.colourMode;
    a.blendMode = o.blendMode;
    a.alwaysBlend = o.alwaysBlend;
    a.screenCoords = o.screenCoords;
    a.screenSpace = o.screenSpace;
    a.noWorldTransform = o.noWorldTransform;
    a.alphaTest = o.alphaTest;
    a.stencilWriter = o.stencilWriter;
    a.stencilMasked = o.stencilMasked;
    a.stencilReference = o.stencilReference;
    a.lit = o.lit;
    a.flipX = o.flipX;
    a.flipY = o.flipY;
}

namespace {

float Radians(float degrees) { return degrees / 180.0f * std::numbers::pi_v<float>; }

// Mode 1 mixes by source alpha, mode 2 adds to the target and mode 3 subtracts the source from it.
// Any other mode leaves the blend states as the previous draw set them.
void SetBlendStates(GfxBackend& b, std::int32_t mode, bool opaque) {
    if (mode < 1 || mode > 3) return;
    // An opaque mode 1 draw replaces the target outright, so blending is switched off instead of
    // set to a trivial mix.
    if (mode == 1 && opaque) {
        b.SetBlendEnabled(false);
        return;
    }
    b.SetBlendEnabled(true);
    BlendFactor source = opaque ? BlendFactor::One : BlendFactor::SrcAlpha;
    switch (mode) {
    case 1: b.SetBlendFunc(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, BlendOp::Add); break;
    case 2: b.SetBlendFunc(source, BlendFactor::One, BlendOp::Add); break;
    case 3: b.SetBlendFunc(source, BlendFactor::One, BlendOp::ReverseSubtract); break;
    }
}

// A stage that passes one colour and one alpha argument through unchanged; the second arguments
// are not used by SelectArg1.
StageState Select(StageArg colour, StageArg alpha) {
    return {StageOp::SelectArg1, colour, StageArg::Current, StageOp::SelectArg1, alpha, StageArg::Current};
}

} // namespace

glm::mat4 AttributesWorldMatrix(const RenderAttributes& a, std::uint16_t screenW, std::uint16_t screenH) {
    if (a.noWorldTransform) return glm::mat4(1.0f);
    // Screen-space objects ignore their own z and lie at depth 1, the far end of the 0 to 1 range
    // SetProjection gives them.
    float z = a.screenSpace ? 1.0f : a.z;
    float x = a.x - 0.5f;
    float y = a.y - 0.5f;
    // Screen coordinates start at the top left with y down, while the world has its origin in the
    // centre with y up. On a 640 x 480 screen the point (0, 0) becomes (-320.5, 239.5), half a
    // unit included.
    if (a.screenCoords) {
        x = a.x - static_cast<float>(screenW / 2) - 0.5f;
        y = static_cast<float>(screenH / 2) - a.y - 0.5f;
    }
    glm::mat4 rotation(1.0f);
    if (a.rotX != 0 || a.rotY != 0 || a.rotZ != 0) {
        glm::mat4 rx = a.rotX != 0 ? RotationX(Radians(a.rotX)) : glm::mat4(1.0f);
        glm::mat4 ry = a.rotY != 0 ? RotationY(Radians(a.rotY)) : glm::mat4(1.0f);
        glm::mat4 rz = a.rotZ != 0 ? RotationZ(Radians(a.rotZ)) : glm::mat4(1.0f);
        // Row-vector order first-applied-first; GLM reads it backwards.
        switch (a.rotationOrder) {
        // An unknown order is treated as 0.
        default:
        case 0: rotation = rz * ry * rx; break; // X, Y, Z
        case 1: rotation = ry * rz * rx; break; // X, Z, Y
        case 2: rotation = rz * rx * ry; break; // Y, X, Z
        case 3: rotation = rx * rz * ry; break; // Y, Z, X
        case 4: rotation = ry * rx * rz; break; // Z, X, Y
        case 5: rotation = rx * ry * rz; break; // Z, Y, X
        }
    }
    // Read from the right: the vertices are scaled first, then rotated, then moved, so scaling and
    // rotation act around the object's own origin. Scales are percentages, 100 leaving the size
    // alone.
    return TranslationMatrix(x, y, z) * rotation * ScalingMatrix(a.scaleX / 100.0f, a.scaleY / 100.0f, a.scaleZ / 100.0f);
}

namespace {

// The projection an object asks for, set before its draw (the scene camera's stays otherwise).
void SetProjection(GfxBackend& b, const RenderAttributes& a) {
    // Tested before noWorldTransform here and in RestoreProjection; the two must agree on the
    // order, or an object with both flags would leave the wrong transforms behind.
    if (a.screenSpace) {
        b.SetTransform(TransformKind::Projection, OrthoLH(g_gfx.screenW, g_gfx.screenH, 0.0f, 1.0f));
    } else if (a.noWorldTransform) {
        glm::mat4 view = g_gfx.cameraView;
        // Clearing the translation keeps the camera's rotation but not its place, so the object
        // stays around the viewer however far the camera moves.
        view[3] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
        b.SetTransform(TransformKind::View, view);
        b.SetTransform(TransformKind::Projection,
                       PerspectiveFovLH(std::numbers::pi_v<float> / 2,
                                        static_cast<float>(g_gfx.screenW) / static_cast<float>(g_gfx.screenH), 1.0f, 10000.0f));
    }
}

void RestoreProjection(GfxBackend& b, const RenderAttributes& a) {
    if (a.screenSpace) {
        b.SetTransform(TransformKind::Projection, g_gfx.projection);
    } else if (a.noWorldTransform) {
        // The view goes back to identity, not to the camera's view; draws that set no transforms
        // of their own rely on this and on g_gfx.projection.
        b.SetTransform(TransformKind::View, glm::mat4(1.0f));
        b.SetTransform(TransformKind::Projection, g_gfx.projection);
    }
}

// The texture an object's draw uses: the grey copy for the grey colour modes.
GfxTexture TextureOf(const RenderAttributes& a, const TextureEntry* entry) {
    if (!entry) return 0;
    const bool grey = a.colourMode >= 5 && a.colourMode <= 8;
    // Falls back to the plain texture when the entry has no grey copy.
    return grey && entry->greyTexture ? entry->greyTexture.get() : entry->texture.get();
}

// Nearest and bilinear filtering read the same texel wherever pixel centres fall on texel centres:
// a frame drawn in screen space at its own size, unturned, its corners on pixel corners, on a game
// screen shown pixel for pixel. Point sampling costs a CPU rasteriser (Mesa) about a third less
// per pixel, and the still panels, frames and blocks of every screen are drawn this way.
bool DrawnPixelForPixel(const RenderAttributes& a, const Mesh& mesh, const TextureEntry* entry) {
    if (!entry || !a.screenSpace || a.noWorldTransform) return false;
    if (a.scaleX != 100 || a.scaleY != 100 || a.rotX != 0 || a.rotY != 0 || a.rotZ != 0) return false;
    if (a.x != std::floor(a.x) || a.y != std::floor(a.y)) return false;
    const GfxViewport& v = g_gfx.gameViewport;
    // The screen size must be even because the world matrix halves it in integers: a width of 641
    // gives 320 instead of 320.5, and corners would land half a pixel off.
    if (v.width != g_gfx.screenW || v.height != g_gfx.screenH || g_gfx.screenW % 2 != 0 || g_gfx.screenH % 2 != 0) return false;
    return TexelAligned(mesh, entry->texWidth, entry->texHeight);
}

void SetFilter(GfxBackend& b, const RenderAttributes& a, const Mesh& mesh, const TextureEntry* entry) {
    const TextureFilter filter =
        g_gfx.bilinearAllowed && !DrawnPixelForPixel(a, mesh, entry) ? TextureFilter::Linear : TextureFilter::Point;
    // The cached filter is empty at the start of a frame and an empty optional equals no filter,
    // so the first draw always sets it.
    if (g_rendererCaches.lastFilter == filter) return;
    b.SetSampler(filter);
    g_rendererCaches.lastFilter = filter;
}

// Every state of a draw but the world transform and the projection: texture stages, material,
// brightness, texture, filter, lighting, culling, alpha test and stencil.
void SetSurfaceStates(GfxBackend& b, const RenderAttributes& a, const Mesh& mesh, const TextureEntry* entry) {
    const float f = a.opacity / 100.0f;
    // Stages are cleared first because the previous draw may have used more of them, such as stage
    // 1 for brightness.
    for (int s = 0; s < kTextureStages; ++s) b.SetTextureStage(s, StageState{});

    std::int32_t colourMode = a.colourMode;
    // Modes 5 to 8 are modes 1 to 4 on the grey texture, which TextureOf picks from the unreduced
    // mode.
    if (colourMode >= 5 && colourMode <= 8) colourMode -= 4;
    const float cr = static_cast<float>((a.colour >> 16) & 0xFF) / 255.0f;
    const float cg = static_cast<float>((a.colour >> 8) & 0xFF) / 255.0f;
    const float cb = static_cast<float>(a.colour & 0xFF) / 255.0f;
    const std::uint32_t colourAlpha = a.colour >> 24;
    // Opacity travels as the material's alpha and reaches the stages as Diffuse. The colour's own
    // alpha is not in the material; it matters only in mode 1, through the texture factor below.
    Material material = colourMode != 0 ? Material{cr, cg, cb, f} : Material{1, 1, 1, f};

    bool stage0Used = true;
    const bool unlit = a.stencilWriter || !a.lit;
    if (unlit) {
        // With lighting off the material has no effect, so Diffuse is the vertex colour and
        // neither opacity nor the object's colour shows.
        b.SetTextureStage(0, Select(StageArg::Diffuse, StageArg::Diffuse));
    } else if (mesh.vertexColoured) {
        // Lighting replaces vertex colours by the material, so the mesh's colour goes into it.
        const auto channel = [&](int shift) { return static_cast<float>((mesh.vertexColour >> shift) & 0xFF) / 255.0f; };
        // For example, a vertex colour of 0x80FF0000 at opacity 50 in colour mode 0 gives pure red
        // with an alpha of about 0.25.
        material = Material{channel(16) * material.r, channel(8) * material.g, channel(0) * material.b, channel(24) * f};
        b.SetTextureStage(0, Select(StageArg::Diffuse, StageArg::Diffuse));
    } else if (colourMode >= 1 && colourMode <= 4) {
        StageState s;
        s.colourArg1 = StageArg::Texture;
        s.colourArg2 = StageArg::Diffuse;
        // BlendFactorAlpha weighs the texture by the factor's alpha and the material colour by the
        // rest.
        s.colourOp = colourMode == 1   ? StageOp::BlendFactorAlpha
                     : colourMode == 2 ? StageOp::Add
                     : colourMode == 3 ? StageOp::Modulate
                                       : StageOp::Modulate2x;
        // Below full opacity the texture's alpha is multiplied by the material's; at full opacity
        // the texture's alpha is enough.
        if (f < 1.0f) {
            s.alphaOp = StageOp::Modulate;
            s.alphaArg1 = StageArg::Texture;
            s.alphaArg2 = StageArg::Diffuse;
        } else {
            s.alphaOp = StageOp::SelectArg1;
            s.alphaArg1 = StageArg::Texture;
        }
        b.SetTextureStage(0, s);
    } else if (f < 1.0f) {
        b.SetTextureStage(0, {StageOp::SelectArg1, StageArg::Texture, StageArg::Current, StageOp::Modulate,
                              StageArg::Texture, StageArg::Diffuse});
    } else if (a.brightness == 0) {
        b.SetTextureStage(0, Select(StageArg::Texture, StageArg::Texture));
    } else {
        // Only brightness is left to apply, so it can take stage 0 and read the texture directly.
        stage0Used = false;
    }

    std::uint32_t k = 0;
    if (a.brightness != 0) {
        // Brightness 200 maps to 255 and 100 to 127, as the fraction is dropped. Larger values are
        // capped so that they cannot spill into the neighbouring channel when packed below.
        k = static_cast<std::uint32_t>(std::fabs(a.brightness) / 200.0f * 255.0f);
        if (k > 255) k = 255;
        // Brightness works on the result of stage 0 when there is one. Alpha passes through
        // untouched, so brightening never changes transparency.
        StageArg previous = stage0Used ? StageArg::Current : StageArg::Texture;
        b.SetTextureStage(stage0Used ? 1 : 0, {a.brightness > 0 ? StageOp::Add : StageOp::Subtract, previous,
                                               StageArg::TFactor, StageOp::SelectArg1, previous, StageArg::Current});
    }
    if (a.brightness != 0 || colourMode == 1) {
        // One factor serves two uses: its alpha mixes colour mode 1 and its colour channels hold
        // the brightness. The alpha is inverted because it weighs the texture: a colour alpha of
        // 64 gives 191, about three quarters texture, and 255 gives 0, the plain colour.
        std::uint32_t factorAlpha = colourMode == 1 ? 255 - colourAlpha : 0;
        b.SetTextureFactor(factorAlpha << 24 | k << 16 | k << 8 | k);
    }

    const GfxTexture texture = TextureOf(a, entry);
    if (texture != g_rendererCaches.lastTexture) {
        b.SetTexture(texture);
        g_rendererCaches.lastTexture = texture;
        ++g_rendererCaches.textureSwitches;
    }
    SetFilter(b, a, mesh, entry);

    b.SetLighting(!unlit);
    b.SetMaterial(material);
    b.SetCull(mesh.cull ? CullMode::Clockwise : CullMode::None);
    b.SetAlphaTest(a.alphaTest && g_gfx.alphaTestAllowed);
    // Writing the stencil wins over being masked by it when an object asks for both.
    b.SetStencil(a.stencilWriter ? StencilMode::Write : a.stencilMasked ? StencilMode::Masked : StencilMode::Off,
                 a.stencilReference);
}

} // namespace

// Draws under whatever g_renderAttributes holds at the time. False without a backend or when the
// mesh could not draw the frame.
bool DrawMesh(const Mesh& mesh, const TextureEntry* entry, std::int32_t frame) {
    if (!g_gfx.backend) return false;
    GfxBackend& b = *g_gfx.backend;
    const RenderAttributes& a = g_renderAttributes;
    // Opacity below 100 always needs blending; at 100 it is skipped unless the object insists on
    // it.
    SetBlendStates(b, a.blendMode, !a.alwaysBlend && a.opacity >= 100.0f);
    b.SetTransform(TransformKind::World, AttributesWorldMatrix(a, g_gfx.screenW, g_gfx.screenH));
    SetProjection(b, a);
    SetSurfaceStates(b, a, mesh, entry);
    const bool drawn = mesh.Draw(frame, a.flipX, a.flipY);
    // Undone even when the draw failed, since the next object may set no projection of its own.
    RestoreProjection(b, a);
    return drawn;
}

namespace {

// What must be equal for two sprites to share one draw: everything the states above read.
struct BatchKey {
    // Position, scale, rotation and mirroring are left out on purpose: AppendFrame works them into
    // the vertices, so sprites may differ in them and still share a draw. A new attribute that
    // changes a device state has to be added here, or sprites would be drawn with the first one's
    // value.
    const Mesh* mesh = nullptr;   // same vertex layout and culling; the texture follows from it
    GfxTexture texture = 0;
    std::int32_t blendMode = 0, colourMode = 0;
    std::uint32_t colour = 0;
    float opacity = 0, brightness = 0;
    bool alwaysBlend = false, screenSpace = false, noWorldTransform = false, alphaTest = false;
    bool stencilWriter = false, stencilMasked = false, lit = false;
    std::uint8_t stencilReference = 1;
    bool pixelForPixel = false;   // the filter follows from it
    bool operator==(const BatchKey&) const = default;
};

BatchKey KeyOf(const RenderAttributes& a, const Mesh& mesh, const TextureEntry* entry) {
    // The values are matched to the fields by position, so this list must follow the order of the
    // declarations in BatchKey.
    return {&mesh, TextureOf(a, entry), a.blendMode, a.colourMode, a.colour, a.opacity, a.brightness, a.alwaysBlend,
            a.screenSpace, a.noWorldTransform, a.alphaTest, a.stencilWriter, a.stencilMasked, a.lit,
            a.stencilReference, DrawnPixelForPixel(a, mesh, entry)};
}

// One sprite waiting for its batch: its attributes, mesh, texture and frame.
struct Pending {
    // A copy, because g_renderAttributes is overwritten by the next object before this sprite is
    // drawn.
    RenderAttributes attributes;
    const Mesh* mesh;
    const TextureEntry* entry;
    std::int32_t frame;
};

// A frame of a sprite mesh whose vertices the renderer may place itself: four as a strip or six
// as a list, of a mesh that keeps a copy of them.
bool Batchable(const Mesh& mesh) {
    // Vertex-coloured meshes and those without a vertex copy are drawn alone.
    if (mesh.vertexColoured || mesh.vertices.empty()) return false;
    return (mesh.primitive == Primitive::TriangleStrip && mesh.verticesPerFrame == 4) ||
           (mesh.primitive == Primitive::TriangleList && mesh.verticesPerFrame == 6);
}

// The frame's two triangles, placed by the sprite's world matrix.
void AppendFrame(std::vector<TexturedVertex>& out, const Pending& p) {
    const Mesh& mesh = *p.mesh;
    const RenderAttributes& a = p.attributes;
    const std::uint32_t variant = mesh.variants == 4 ? (a.flipX ? 1u : 0u) + (a.flipY ? 2u : 0u) : 0u;
    // With four variants, four vertices per frame and firstVertex 0, frame 2 mirrored in x starts
    // at (2 * 4 + 1) * 4 = 36. The frame must have been checked against frameCount already, as Add
    // does.
    const std::uint32_t first = mesh.firstVertex + (static_cast<std::uint32_t>(p.frame) * mesh.variants + variant) * mesh.verticesPerFrame;
    const glm::mat4 world = AttributesWorldMatrix(a, g_gfx.screenW, g_gfx.screenH);
    auto place = [&](std::uint32_t i) {
        TexturedVertex v = mesh.vertices[first + i];
        const glm::vec4 w = world * glm::vec4(v.x, v.y, v.z, 1.0f);
        v.x = w.x;
        v.y = w.y;
        v.z = w.z;
        out.push_back(v);
    };
    if (mesh.primitive == Primitive::TriangleStrip) {
        // Turns the strip into a list so that separate sprites can follow each other in one
        // buffer. The second triangle is 2, 1, 3 to keep the winding of the first, which culling
        // depends on.
        for (std::uint32_t i : {0u, 1u, 2u, 2u, 1u, 3u}) place(i);
    } else {
        for (std::uint32_t i = 0; i < 6; ++i) place(i);
    }
}

// Collects a run of sprites with equal keys and draws it on Flush. Only the first sprite is kept
// whole; the others survive just as placed vertices. A sprite that cannot be batched forms a run
// of its own, so a count above one implies a batchable run.
class Batcher {
public:
    void Add(const Pending& p) {
        const BatchKey key = KeyOf(p.attributes, *p.mesh, p.entry);
        const bool fits = p.frame >= 0 && static_cast<std::uint32_t>(p.frame) < p.mesh->frameCount && Batchable(*p.mesh);
        // The waiting run is drawn before the new sprite is taken in, which keeps the objects'
        // order on screen. Sprites with keys A, A, B, A make three draws, since equal keys join
        // only when adjacent.
        if (count_ > 0 && !(fits && batchable_ && key == key_)) Flush();
        if (count_ == 0) {
            first_ = p;
            key_ = key;
            batchable_ = fits;
            vertices_.clear();
        }
        if (fits) AppendFrame(vertices_, p);
        ++count_;
    }

    void Flush() {
        // Without a backend the run is dropped, so that it cannot turn up in a later call.
        if (count_ == 0 || !g_gfx.backend) {
            count_ = 0;
            return;
        }
        if (count_ == 1 || !batchable_) {
            // The global already holds the attributes of a later sprite by now, and DrawMesh reads
            // the global. A lone sprite uses its mesh's own buffer and needs no temporary one.
            g_renderAttributes = first_.attributes;
            DrawMesh(*first_.mesh, first_.entry, first_.frame);
        } else {
            GfxBackend& b = *g_gfx.backend;
            const RenderAttributes& a = first_.attributes;
            g_renderAttributes = a;
            SetBlendStates(b, a.blendMode, !a.alwaysBlend && a.opacity >= 100.0f);
            b.SetTransform(TransformKind::World, glm::mat4(1.0f));   // the vertices are placed already
            SetProjection(b, a);
            SetSurfaceStates(b, a, *first_.mesh, first_.entry);
            // The buffer lives only until the end of this block. If it cannot be made, the whole
            // run is not drawn, but the projection is still restored.
            VertexBufferHandle buffer = MakeVertexBuffer(std::span<const TexturedVertex>(vertices_));
            if (buffer && BindStream(buffer.get())) {
                // Three sprites hold 18 vertices and are drawn as 6 triangles.
                b.Draw(Primitive::TriangleList, 0, static_cast<std::uint32_t>(vertices_.size() / 3));
                ++g_rendererCaches.batches;
            }
            RestoreProjection(b, a);
        }
        count_ = 0;
    }

private:
    Pending first_{};
    BatchKey key_;
    bool batchable_ = false;
    std::size_t count_ = 0;
    std::vector<TexturedVertex> vertices_;
};

} // namespace

bool g_batchSprites = true;

void DrawObjectsBatched(std::span<const ScreenObject> objects) {
    if (!g_batchSprites) {
        for (const ScreenObject& o : objects)
            if (o.visible) DrawObjectImage(o);
        return;
    }
    // Static so that the vertex storage is reused from call to call. This makes the function unfit
    // for nested or concurrent calls.
    static Batcher batcher;
    for (const ScreenObject& o : objects) {
        // These checks mirror those of DrawImageFrame and have to stay in step with it, or batched
        // and single drawing would differ.
        if (!o.visible || o.image.name.empty() || o.image.frame < 0) continue;
        const SpriteGroup* group = FindSpriteGroup(o.image.name);
        if (!group || static_cast<std::size_t>(o.image.frame) >= group->frames.size()) continue;
        const SpriteFrame& f = group->frames[static_cast<std::size_t>(o.image.frame)];
        const Mesh* mesh = g_meshBank.Find(f.textureName);
        if (!mesh) continue;
        const TextureEntry* entry = mesh->textureName.empty() ? nullptr : FindTexture(mesh->textureName);
        // An empty texture name is a valid untextured mesh; a name that finds no entry means the
        // texture is missing, and the object is skipped.
        if (!entry && !mesh->textureName.empty()) continue;
        LoadRenderAttributes(o);
        // The object's frame selects an entry of the sprite group, while f.index is the frame
        // within the mesh.
        batcher.Add({g_renderAttributes, mesh, entry, f.index});
    }
    // Draws the last run. The batcher holds plain pointers to meshes and textures, so no run may
    // wait beyond this call.
    batcher.Flush();
}

// Uses the attributes as loaded; the caller runs LoadRenderAttributes first.
void DrawImageFrame(const std::string& imageName, std::int32_t frame) {
    if (imageName.empty() || frame < 0) return;
    const SpriteGroup* group = FindSpriteGroup(imageName);
    if (!group || static_cast<std::size_t>(frame) >= group->frames.size()) return;
    const SpriteFrame& f = group->frames[static_cast<std::size_t>(frame)];
    const Mesh* mesh = g_meshBank.Find(f.textureName);
    if (!mesh) return;
    // A mesh without a texture (a quad) draws in its own colour.
    const TextureEntry* entry = mesh->textureName.empty() ? nullptr : FindTexture(mesh->textureName);
    if (!entry && !mesh->textureName.empty()) return;
    DrawMesh(*mesh, entry, f.index);
}

} // namespace z3
