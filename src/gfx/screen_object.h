#pragma once
#include <cstdint>
#include <string>

#include "gfx/anim_timer.h"
#include "gfx/behaviour.h"
#include "gfx/value_animator.h"

namespace z3 {

// A box in pixels: offset from the object's position, then size.
struct ObjectRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool operator==(const ObjectRect&) const = default;
};

// How an object follows its parent (FollowParent).
struct Attachment {
    PositionAnimator offsetX, offsetY, offsetZ; // added to the parent's position
    bool followScale[3] = {false, false, false}; // scale, scaleY, scaleZ taken from the parent...
    float scaleFactor[3] = {1.0f, 1.0f, 1.0f};   // ...times these
    std::int32_t ownScale[3] = {100, 100, 100};  // used for an axis that does not follow
    bool attachEnabled = true;
};

// The current picture: a sprite group of the texture bank and a frame of it.
struct ObjectImage {
    std::string name;
    std::int32_t frame = 0;
};

// Everything visible, and many invisible controllers. Screens set the fields, give the object a
// behaviour and put it into an ObjectLayer, which owns it.
class ScreenObject {
public:
    ScreenObject();
    virtual ~ScreenObject() = default;
    ScreenObject(const ScreenObject&) = default;
    ScreenObject& operator=(const ScreenObject&) = default;

    // Runs the behaviour, if any.
    virtual void Update();
    // When visible: the render attributes go to the renderer and the image's frame is drawn.
    virtual void Draw();

    void SetImage(const std::string& name, std::int32_t frame = 0);
    void NextFrame();
    void AnimateFrames();
    void SetSizePercent(std::int32_t px, std::int32_t py);
    // Screen-space objects test their pixel box; others cast a ray through the scene camera.
    bool HitTest(std::int32_t x, std::int32_t y) const;
    // HitTest at this frame's mouse position (g_framePointer).
    bool MouseOver() const;
    void FollowParent();

    std::int32_t id = 0;
    std::int32_t tag = 0;
    ScreenObject* parent = nullptr; // followed, not owned
    Attachment attachment;
    bool visible = true;
    AnimTimer timer1, timer2, timer3;
    ObjectImage image;
    AnimTimer frameTimer; // period = ms per frame
    bool screenCoords = true;
    float referenceDepth = 1.0f; // depth at which one unit is one pixel
    bool alphaTest = true;
    bool stencilWriter = false;
    bool stencilMasked = false;
    std::uint8_t stencilReference = 1;   // the window a writer marks or a masked object keeps to
    bool lit = true;
    std::int32_t spare1 = 0;
    bool screenSpace = false;
    bool noWorldTransform = false;
    PositionAnimator posX, posY, posZ;
    float floatPos[3] = {0.0f, 0.0f, 0.0f};
    bool useFloatPos = false;
    float pivotOffset[3] = {0.0f, 0.0f, 0.0f};
    bool usePivotOffset = false;
    bool flipX = false;
    bool flipY = false;
    ValueAnimator rotX, rotY, rotZ; // degrees
    std::int32_t rotationOrder = 0; // 0 XYZ, 1 XZY, 2 YXZ, 3 YZX, 4 ZXY, 5 ZYX
    ValueAnimator extra1, extra2, extra3;
    std::int32_t spare2 = 0;
    std::int32_t spare3 = 0;
    ValueAnimator spareAnimator;
    std::int32_t spare4 = 0;
    std::int32_t spare5 = 0;
    ValueAnimator scale;          // percent; x only when separateScale
    ValueAnimator scaleY, scaleZ; // percent, with separateScale
    ValueAnimator brightness;     // -200..200
    ValueAnimator opacity;        // 0..100 percent
    ValueAnimator user1, user2, user3, user4;
    bool separateScale = false;
    bool alwaysBlend = true;
    BehaviourHolder behaviour;     // every frame; empty = finished
    BehaviourHolder exitBehaviour; // installed by the layer's SwitchToExit
    BehaviourHolder nextBehaviour; // installed by the object's own behaviours
    std::uint32_t colour = 0xFFFFFFFFu;
    std::int32_t colourMode = 0;
    std::int32_t blendMode = 1;
    AnimTimer timer4;
    ObjectRect bounds;
    bool boundsScaled = true;
    std::int32_t group = 0;
    std::int32_t spare6 = 0;

    // Places the object: position animators start, current and target all at (x, y, z).
    void Place(std::int32_t x, std::int32_t y, std::int32_t z = 1) {
        posX.Place(x);
        posY.Place(y);
        posZ.Place(z);
    }
};

// Draws an object's current image with its render attributes. The one place where screen objects
// meet the renderer.
void DrawObjectImage(const ScreenObject& object);

// Frame information of the sprite group an image names, from the texture bank.
struct ImageGroupInfo {
    std::uint32_t frameCount = 0;
    bool perFrameTiming = false;
};
bool FindImageGroup(const std::string& name, ImageGroupInfo& info);
// The stored time of one frame in ms, 0 when the group or frame does not exist.
std::uint32_t ImageFrameDuration(const std::string& name, std::int32_t frame);

} // namespace z3
