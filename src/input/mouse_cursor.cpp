#include "input/mouse_cursor.h"

#include "core/random_generator.h"
#include "gfx/object_layer.h"
#include "input/mouse_device.h"

namespace z3 {

namespace {

struct CursorLayerSpec {
    std::int32_t frame;        // of the picture "MOUSE"
    std::uint32_t spinTickMs;  // one degree per tick
    std::int32_t startAngle;
    std::uint32_t pulseStepMs; // 0: no pulse
    std::int32_t pulseLow, pulseHigh;
};

constexpr CursorLayerSpec kCursorLayers[] = {
    {0, 5, 0, 0, 0, 0},
    {2, 3, 45, 30, 40, 80},
    {1, 5, 0, 50, 80, 150},
};

void FollowPointer(ScreenObject& object) {
    const bool away = g_framePointer.captured;
    object.posX.Set(away ? kNowhere : g_framePointer.x);
    object.posY.Set(away ? kNowhere : g_framePointer.y);
}

void Spin(ScreenObject& object) {
    ValueAnimator::AdvanceCyclic(object.rotZ.current, object.timer1.Step(), 1, 0, 360);
    object.rotZ.target = object.rotZ.current;
}

void CursorBase(ScreenObject& object) {
    FollowPointer(object);
    Spin(object);
}

void CursorGlow(ScreenObject& object) {
    FollowPointer(object);
    Spin(object);
    object.scale.Wander(object.timer2.Step(), LocalRandom);
}

} // namespace

FramePointer PointerForFrame(const MouseDevice& mouse) {
    if (mouse.steering()) return {kNowhere, kNowhere, true};
    return {mouse.x(), mouse.y(), false};
}

void BuildMouseCursor(ObjectLayer& cursorLayer) {
    for (const CursorLayerSpec& spec : kCursorLayers) {
        ScreenObject* object = cursorLayer.Make();
        object->SetImage("MOUSE", spec.frame);
        object->screenSpace = true;
        object->timer1.period = spec.spinTickMs;
        object->rotZ.Set(spec.startAngle);
        if (spec.pulseStepMs) {
            object->blendMode = 2;
            object->timer2.period = spec.pulseStepMs;
            object->scale.speed = 1;
            object->scale.limitA = spec.pulseLow;
            object->scale.limitB = spec.pulseHigh;
            object->scale.target = spec.pulseLow +
                static_cast<std::int32_t>(LocalRandom.Next() % static_cast<std::uint32_t>(spec.pulseHigh - spec.pulseLow + 1));
            object->behaviour = &CursorGlow;
        } else {
            object->behaviour = &CursorBase;
        }
        FollowPointer(*object);
    }
}

} // namespace z3
