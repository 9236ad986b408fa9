#pragma once
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "gfx/anim_timer.h"
#include "gfx/screen_object.h"
#include "gfx/value_animator.h"

namespace z3 {

class ObjectLayer;

// One motion channel of the camera: a value moving towards its target. It accelerates by
// `acceleration` units/s² up to `maxSpeed` units/s and slows down over the last `easeDistance`
// units, so that swings and flights start and end softly. Without a maximum speed it jumps.
struct CameraMotion {
    glm::vec3 current{0.0f};
    glm::vec3 target{0.0f};
    float maxSpeed = 0.0f;
    float acceleration = 0.0f;
    float easeDistance = 0.0f;
    float speed = 0.0f;

    void SetParameters(float maxSpeedPerSecond, float accelerationPerSecond2, float ease) {
        maxSpeed = maxSpeedPerSecond;
        acceleration = accelerationPerSecond2;
        easeDistance = ease;
    }
    // True once at the target.
    bool Step(float seconds);
    bool Arrived() const { return current == target; }
};

// The one scene camera through which every object not drawn in screen space is seen. Matrices
// are GLM's column order: viewProjection = projection * view.
struct SceneCamera {
    glm::vec3 position{0.0f, 0.0f, 0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 look{0.0f, 0.0f, 1.0f};
    float fovXDegrees = 45.0f;
    float aspect = 4.0f / 3.0f;
    float nearPlane = 1.0f;
    float farPlane = 10000.0f;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    // What ApplyCamera last handed to the device: the view with this frame's shake in it.
    glm::mat4 appliedView{1.0f};
    glm::mat4 appliedViewProjection{1.0f};

    // Motion channels: eye position, looked-at point, and pitch, yaw, roll in degrees.
    CameraMotion positionMotion;
    CameraMotion lookAtMotion;
    CameraMotion angleMotion; // x pitch, y yaw, z roll

    // All channels one step towards their targets; true when all have arrived.
    bool StepMotion(float seconds);
    // Rebuilds the view (and axes) from the channels, the eye and the looked-at point moved by
    // `offset`.
    void BuildView(const glm::vec3& offset = glm::vec3(0.0f));
};
extern SceneCamera g_sceneCamera;

// Flags the match scene and the camera's intro flight share.
struct MatchIntroFlags {
    bool stageReached = false; // set by the match scene: the camera may turn round
    bool done = false;         // set by the camera: the flight has ended
};
extern MatchIntroFlags g_matchIntro;

// Perspective (45° across, aspect of the logical screen, planes 1 and 10000) and a view from eye
// to target; every motion channel rests on the new view.
void ResetCamera(const glm::vec3& eye, const glm::vec3& target);

// A short random shake of the camera along one axis.
struct CameraShake {
    ValueAnimator amplitude; // falls by 1 per decay period
    AnimTimer decay;
    AnimTimer jitter;        // a new random offset per jitter period
    std::int32_t offset = 0;
    std::int32_t axis = 0;   // 0 x, 1 y, 2 z
    std::int32_t amplitudeLevel = 0, jitterLevel = 0, durationLevel = 0;
};

enum class CameraMode : std::int32_t { Static = 0, Swing = 2, MatchIntro = 3 };

// The invisible object whose behaviour moves the camera and hands it to the device once a frame.
class CameraObject : public ScreenObject {
public:
    CameraObject();
    void Draw() override {} // never drawn

    std::vector<CameraShake> shakes;
    bool freeFly = false;
};

// Keys the developer free-fly reads, filled by the input update while it is on (the camera cannot
// reach the input module).
struct FreeFlyKeys {
    bool toggle = false; // pressed this frame
    bool forward = false, back = false, left = false, right = false, rise = false, sink = false;
    bool turnLeft = false, turnRight = false, turnUp = false, turnDown = false;
};
extern FreeFlyKeys g_freeFlyKeys;
extern bool g_freeFlyAllowed; // the developer marker file exists

// Makes the camera object of a screen in `cameraLayer` (which owns it), resets the camera for the
// mode and installs the mode's behaviour.
CameraObject* CreateCameraObject(ObjectLayer& cameraLayer, CameraMode mode);

// Levels index the tables: amplitude 2, 5, 10, 15 units; jitter 60, 40, 20, 10 ms; duration
// 500, 1000, 2000, 9 ms. Out-of-range levels are clamped.
void AddCameraShake(CameraObject& camera, std::int32_t axis, std::int32_t amplitudeLevel,
                    std::int32_t jitterLevel, std::int32_t durationLevel);

// The per-frame step of every mode: shakes, then the camera to the device.
void ApplyCamera(CameraObject& camera);

// Hands the camera's matrices to the device (projection = view x projection, view alone).
void SetDeviceCamera(const glm::mat4& viewProjection, const glm::mat4& projection, const glm::mat4& view);

} // namespace z3
