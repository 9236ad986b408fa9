/*
 * Connects screen objects to the renderer and the texture bank, so that the object code needs
 * neither. Drawing and matrix building both pass the object's fields through LoadRenderAttributes
 * into the shared g_renderAttributes, which each call overwrites.
 */
#include "gfx/graphics_device.h"
#include <algorithm>
#include "gfx/hit_test.h"
#include "gfx/renderer.h"
#include "gfx/screen_object.h"
#include "gfx/texture_bank.h"

namespace z3 {

void DrawObjectImage(const ScreenObject& object) {
    if (object.image.name.empty()) return;
    LoadRenderAttributes(object);
    DrawImageFrame(object.image.name, object.image.frame);
}

bool FindImageGroup(const std::string& name, ImageGroupInfo& info) {
    const SpriteGroup* group = name.empty() ? nullptr : FindSpriteGroup(name);
    if (!group) return false;
    info.frameCount = static_cast<std::uint32_t>(group->frames.size());
    info.perFrameTiming = group->perFrameTiming;
    return true;
}

std::uint32_t ImageFrameDuration(const std::string& name, std::int32_t frame) {
    const SpriteGroup* group = FindSpriteGroup(name);
    if (!group || frame < 0 || std::size_t(frame) >= group->frames.size()) return 0;
    // A negative stored duration is raised to 0, since the unsigned result would turn it into a
    // huge time.
    return static_cast<std::uint32_t>(std::max(group->frames[std::size_t(frame)].duration, 0));
}

std::int32_t LogicalScreenWidth() { return g_gfx.screenW; }
std::int32_t LogicalScreenHeight() { return g_gfx.screenH; }

glm::mat4 ObjectWorldMatrix(const ScreenObject& object, bool withScale) {
    LoadRenderAttributes(object);
    RenderAttributes attributes = g_renderAttributes;
    // The scale is neutralised in a local copy, where 100 percent means unscaled, so
    // g_renderAttributes keeps the object's real scale.
    if (!withScale) attributes.scaleX = attributes.scaleY = attributes.scaleZ = 100.0f;
    return AttributesWorldMatrix(attributes, g_gfx.screenW, g_gfx.screenH);
}

} // namespace z3
