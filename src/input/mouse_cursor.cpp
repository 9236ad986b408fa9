/*
 * Builds three objects from a table, each with a behaviour that moves it. The behaviours take
 * their position from g_framePointer alone, so what PointerForFrame returns has to be stored there
 * before they run. Timer steps drive the turning and, for pulsing layers, the scale.
 */
#include "input/mouse_cursor.h"

#include "core/random_generator.h"
#include "gfx/object_layer.h"
#include "gfx/texture_bank.h"
#include "input/mouse_device.h"

namespace z3 {

namespace {

struct CursorPart {
    std::int32_t frame;        // of the picture "MOUSE"
    std::uint32_t spinTickMs;  // one degree per tick
    std::int32_t startAngle;
    std::uint32_t pulseStepMs; // 0: no pulse
    std::int32_t pulseLow, pulseHigh;
};

constexpr CursorPart kCursorLayers[] = {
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
    // Steps count as degrees and wrap at 360: a 5 ms period gives a full turn in 1800 ms, a 3 ms
    // one in 1080 ms.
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

// "MOUSE": three frames of 19 x 19, each centred on the pointer.
void LoadCursorPicture() {
    if (FindSpriteGroup("MOUSE")) return;
    SheetGrid grid;
    grid.columns = grid.count = 3;
    grid.frameWidth = grid.frameHeight = 19;
    SheetOptions options;
    options.border = true;
    options.centred = true;
    LoadSpriteSheet("TEXTURE/MENU/", "MOUSE", "", "MOUSE", grid, options);
}

} // namespace

FramePointer PointerForFrame(const MouseDevice& mouse) {
    if (mouse.steering()) return {kNowhere, kNowhere, true};
    return {mouse.x(), mouse.y(), false};
}

void BuildMouseCursor(ObjectLayer& cursorLayer) {
    LoadCursorPicture();
    for (const CursorPart& part : kCursorLayers) {
        ScreenObject* object = cursorLayer.Make();
        object->SetImage("MOUSE", part.frame);
        object->screenSpace = true;
        object->timer1.period = part.spinTickMs;
        object->rotZ.Set(part.startAngle);
        // CursorGlow needs timer2 and the scale limits set here; the first layer has step 0 and
        // gets CursorBase.
        if (part.pulseStepMs) {
            object->blendMode = 2;
            object->timer2.period = part.pulseStepMs;
            object->scale.speed = 1;
            object->scale.limitA = part.pulseLow;
            object->scale.limitB = part.pulseHigh;
            // Random first target, both ends included: for 40 to 80 the remainder by 41 adds 0 to
            // 40. With pulseHigh one below pulseLow the divisor would be 0.
            object->scale.target = part.pulseLow +
                static_cast<std::int32_t>(LocalRandom.Next() % static_cast<std::uint32_t>(part.pulseHigh - part.pulseLow + 1));
            object->behaviour = &CursorGlow;
        } else {
            object->behaviour = &CursorBase;
        }
        // Places the layer at once, before its behaviour first runs.
        FollowPointer(*object);
    }
}

} // namespace z3
