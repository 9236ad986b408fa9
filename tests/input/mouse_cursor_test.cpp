/*
 * Drives the three stacked cursor objects through the globals that feed them: the test writes
 * g_framePointer and g_clock.frameDelta, calls layer.Update(), then reads position, rotation and
 * scale back from the objects. The first part sets the pointer by hand, the last takes it from a
 * MouseDevice through PointerForFrame.
 */
#include <gtest/gtest.h>

#include "core/frame_clock.h"
#include "gfx/object_layer.h"
#include "input/input_system.h"
#include "input/mouse_cursor.h"
#include "input/mouse_device.h"

namespace z3 {
namespace {

TEST(MouseCursor, ThreeLayersFollowThePointerSpinAndPulse) {
    ObjectLayer layer;
    g_framePointer = {100, 50, false};
    BuildMouseCursor(layer);
    ASSERT_EQ(layer.size(), 3u);
    const std::int32_t frames[] = {0, 2, 1};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(layer.GetAt(i)->image.name, "MOUSE");
        EXPECT_EQ(layer.GetAt(i)->image.frame, frames[i]);
        EXPECT_EQ(layer.GetAt(i)->blendMode, i == 0 ? 1 : 2);
    }
    g_clock.frameDelta = 30;
    layer.Update(); // nothing animates in the frame objects are made
    g_framePointer = {200, 150, false};
    layer.Update();
    const std::int32_t angles[] = {6, 55, 6};
    const std::int32_t scales[] = {100, 99, 100};
    for (std::size_t i = 0; i < 3; ++i) {
        const ScreenObject& object = *layer.GetAt(i);
        EXPECT_EQ(object.posX.current, 200);
        EXPECT_EQ(object.posY.current, 150);
        EXPECT_EQ(object.rotZ.current, angles[i]) << i;
        EXPECT_EQ(object.scale.current, scales[i]) << i;
    }
    for (int frame = 0; frame < 400; ++frame) {
        layer.Update();
        EXPECT_GE(layer.GetAt(1)->scale.target, 40);
        EXPECT_LE(layer.GetAt(1)->scale.target, 80);
        EXPECT_GE(layer.GetAt(2)->scale.target, 80);
        EXPECT_LE(layer.GetAt(2)->scale.target, 150);
        EXPECT_LT(layer.GetAt(0)->rotZ.current, 360);
    }
    // Layer 1 stood at 99 after the first animated update while its targets stay within 40..80, so
    // 80 or less shows that current followed them down.
    EXPECT_LE(layer.GetAt(1)->scale.current, 80) << "the glow has reached its range";

    InputSystem input;
    MouseDevice mouse(input);
    mouse.SetScreenSize(640, 480);
    g_framePointer = PointerForFrame(mouse);
    layer.Update();
    EXPECT_EQ(layer.GetAt(0)->posX.current, 320);
    mouse.EnterMouseSteering(60, 200);
    g_framePointer = PointerForFrame(mouse);
    EXPECT_TRUE(g_framePointer.captured);
    layer.Update();
    EXPECT_EQ(layer.GetAt(2)->posX.current, kNowhere);
    EXPECT_EQ(layer.GetAt(2)->posY.current, kNowhere);
    // Both globals outlive the test: the delta of 30 and the captured pointer would otherwise
    // carry into later tests of the process.
    g_clock.frameDelta = 0;
    g_framePointer = {};
}

} // namespace
} // namespace z3
