/*
 * Moves the one scene camera and hands it to the device. A moving mode waits for 10 ms to gather,
 * steps the channels of g_sceneCamera towards their targets, rebuilds the view and then calls
 * ApplyCamera, which puts the shakes into a separate applied view so that they never build up in
 * the camera itself. The match intro walks through its stages by replacing the object's behaviour
 * pointer. Creating another camera object resets the shared g_sceneCamera.
 */
#include "gfx/camera.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>

#include "core/random_generator.h"
#include "gfx/hit_test.h"
#include "gfx/object_layer.h"
#include "platform/gfx_backend.h"

namespace z3 {

SceneCamera g_sceneCamera;
MatchIntroFlags g_matchIntro;
FreeFlyKeys g_freeFlyKeys;
bool g_freeFlyAllowed = false;

namespace {

constexpr float kPi = 3.14159265358979323846f;
float Radians(float degrees) { return degrees / 180.0f * kPi; }

const glm::vec3 kStandardEye{-0.3f, -0.75f, -530.5f};
const glm::vec3 kStandardTarget{-0.3f, -0.75f, 500.0f};
const glm::vec3 kMatchStartEye{-0.3f, -0.75f, -800.0f};

constexpr std::int32_t kShakeAmplitude[4] = {2, 5, 10, 15};
constexpr std::uint32_t kShakeJitterMs[4] = {60, 40, 20, 10};
constexpr std::uint32_t kShakeDurationMs[4] = {500, 1000, 2000, 9};

// Every mode acts only once 10 ms have gathered on timer1 (a tenth of its 100 ms period); the
// return is the gathered time in ms, 0 when not yet.
float GatheredMs(ScreenObject& o) { return o.timer1.ReachedFraction(0.1f) * float(std::max(o.timer1.period, 1u)); }

CameraObject& AsCamera(ScreenObject& o) { return static_cast<CameraObject&>(o); }

// The offset moves the eye and the looked-at point alike, so a shake slides the picture without
// turning it. An eye lying on its target has no direction to normalise, so it looks along +z
// instead.
glm::mat4 ViewFrom(const SceneCamera& c, const glm::vec3& offset) {
    glm::vec3 eye = c.positionMotion.current + offset;
    glm::vec3 target = c.lookAtMotion.current + offset;
    if (glm::length(target - eye) < 1e-6f) target = eye + glm::vec3(0.0f, 0.0f, 1.0f);
    glm::vec3 upHint{0.0f, 1.0f, 0.0f};
    // Looking straight up or down makes the cross product with +y zero, from which lookAtLH could
    // build no right axis; -z then serves as the hint.
    if (glm::length(glm::cross(upHint, glm::normalize(target - eye))) < 1e-6f) upHint = {0.0f, 0.0f, -1.0f};
    glm::mat4 base = glm::lookAtLH(eye, target, upHint);
    const glm::vec3& a = c.angleMotion.current; // pitch, yaw, roll
    if (a == glm::vec3(0.0f)) return base;
    // The camera turns within its own frame, yaw then pitch then roll; the view undoes that turn.
    glm::mat4 turn = RotationY(Radians(a.y)) * RotationX(Radians(a.x)) * RotationZ(Radians(a.z));
    return glm::transpose(turn) * base;
}

// Clears the toggle once used, so that one key press flips the mode once. Opposite keys cancel to
// 0. A step of 10 ms moves 5 units and turns 1 degree.
void FreeFly(CameraObject& cam, float ms) {
    if (!g_freeFlyAllowed) return;
    if (g_freeFlyKeys.toggle) {
        cam.freeFly = !cam.freeFly;
        g_freeFlyKeys.toggle = false;
    }
    if (!cam.freeFly) return;
    SceneCamera& c = g_sceneCamera;
    const FreeFlyKeys& k = g_freeFlyKeys;
    float travel = 0.5f * ms, turn = 0.1f * ms; // units and degrees per ms
    glm::vec3 move = c.look * float(k.forward - k.back) + c.right * float(k.right - k.left) +
                     c.up * float(k.rise - k.sink);
    glm::vec3 angles{float(k.turnUp - k.turnDown), float(k.turnRight - k.turnLeft), 0.0f};
    for (CameraMotion* m : {&c.positionMotion, &c.lookAtMotion}) {
        m->current += move * travel;
        m->target = m->current;
    }
    c.angleMotion.current += angles * turn;
    c.angleMotion.target = c.angleMotion.current;
    c.BuildView();
}

void StaticBehaviour(ScreenObject& o) {
    float ms = GatheredMs(o);
    if (ms <= 0.0f) return;
    FreeFly(AsCamera(o), ms);
    ApplyCamera(AsCamera(o));
}

// Moves the camera by the time gathered and hands it to the device: whether every channel has
// arrived, or nothing when the 10 ms have not gathered yet.
std::optional<bool> MoveAndApply(ScreenObject& o) {
    float ms = GatheredMs(o);
    if (ms <= 0.0f) return std::nullopt;
    bool arrived = g_sceneCamera.StepMotion(ms / 1000.0f);
    g_sceneCamera.BuildView();
    ApplyCamera(AsCamera(o));
    return arrived;
}

void SwingBehaviour(ScreenObject& o) {
    // The eye and looked-at channels already rest on their targets, so arrival means the yaw has
    // reached 5 or -5 degrees, and the next leg heads for the opposite sign.
    if (MoveAndApply(o).value_or(false)) {
        g_sceneCamera.angleMotion.target.y = -g_sceneCamera.angleMotion.target.y;
    }
}

void IntroFlightBehaviour(ScreenObject& o) {
    if (!MoveAndApply(o).value_or(false)) return;
    ResetCamera(kStandardEye, kStandardTarget);
    o.behaviour = &StaticBehaviour;
    g_matchIntro.done = true;
}

void IntroTurnBehaviour(ScreenObject& o) {
    if (!MoveAndApply(o).value_or(false)) return;
    g_sceneCamera.positionMotion.target = kStandardEye;
    o.behaviour = &IntroFlightBehaviour;
}

void IntroWaitBehaviour(ScreenObject& o) {
    if (GatheredMs(o) <= 0.0f) return;
    // Until the match scene sets stageReached nothing moves and nothing goes to the device; the
    // view applied by the start stage stays.
    if (!g_matchIntro.stageReached) return;
    g_sceneCamera.angleMotion.target.y = 0.0f; // turn round to face the boards
    o.behaviour = &IntroTurnBehaviour;
}

void IntroStartBehaviour(ScreenObject& o) {
    // Tests that a step took place, not its result: the backward view has to reach the device once
    // before the wait, which applies nothing.
    if (MoveAndApply(o)) o.behaviour = &IntroWaitBehaviour;
}

} // namespace

bool CameraMotion::Step(float seconds) {
    glm::vec3 toGo = target - current;
    float distance = glm::length(toGo);
    if (distance <= 1e-4f || maxSpeed <= 0.0f) {
        current = target;
        speed = 0.0f;
        return true;
    }
    speed = acceleration > 0.0f ? std::min(maxSpeed, speed + acceleration * seconds) : maxSpeed;
    if (easeDistance > 0.0f && distance < easeDistance) {
        // Slow down near the end, but never below a twentieth of full speed: it must arrive.
        speed = std::min(speed, std::max(maxSpeed * distance / easeDistance, maxSpeed / 20.0f));
    }
    float travel = speed * seconds;
    if (travel >= distance) {
        current = target;
        speed = 0.0f;
        return true;
    }
    current += toGo * (travel / distance);
    return false;
}

bool SceneCamera::StepMotion(float seconds) {
    // Each channel steps before the results are joined; calling Step inside the && would hold
    // later channels back while an earlier one is still moving.
    bool a = positionMotion.Step(seconds);
    bool b = lookAtMotion.Step(seconds);
    bool c = angleMotion.Step(seconds);
    return a && b && c;
}

void SceneCamera::BuildView(const glm::vec3& offset) {
    view = ViewFrom(*this, offset);
    viewProjection = projection * view;
    // GLM indexes column first, so each axis is a row of the view's rotation read across three
    // columns: the camera's axes in world space.
    right = glm::vec3(view[0][0], view[1][0], view[2][0]);
    up = glm::vec3(view[0][1], view[1][1], view[2][1]);
    look = glm::vec3(view[0][2], view[1][2], view[2][2]);
    position = positionMotion.current + offset;
}

void ResetCamera(const glm::vec3& eye, const glm::vec3& target) {
    SceneCamera& c = g_sceneCamera;
    // Clears motion parameters and angles too, so callers set theirs after this call.
    c = SceneCamera{};
    c.aspect = float(LogicalScreenWidth()) / float(std::max(LogicalScreenHeight(), 1));
    // Turns the horizontal angle into the vertical one: 45 degrees across at 4:3 gives tan 22.5 =
    // 0.414, divided by 1.333 = 0.311, so about 34.5 degrees.
    float fovY = 2.0f * std::atan(std::tan(Radians(c.fovXDegrees / 2.0f)) / c.aspect);
    c.projection = PerspectiveFovLH(fovY, c.aspect, c.nearPlane, c.farPlane);
    c.positionMotion.current = c.positionMotion.target = eye;
    c.lookAtMotion.current = c.lookAtMotion.target = target;
    c.BuildView();
}

CameraObject::CameraObject() {
    visible = false;
    timer1.period = 100;
}

CameraObject* CreateCameraObject(ObjectLayer& cameraLayer, CameraMode mode) {
    auto* camera = cameraLayer.Make<CameraObject>();
    SceneCamera& c = g_sceneCamera;
    switch (mode) {
    case CameraMode::Swing:
        ResetCamera(kStandardEye, kStandardTarget);
        c.angleMotion.SetParameters(30.0f, 10.0f, 5.0f);
        c.angleMotion.target.y = 5.0f;
        camera->behaviour = &SwingBehaviour;
        break;
    case CameraMode::MatchIntro:
        ResetCamera(kMatchStartEye, kStandardTarget);
        // Current and target are both 180 so that the camera rests until the turn stage sets a new
        // yaw. The view ResetCamera built still has yaw 0, hence the second BuildView below.
        c.angleMotion.current.y = c.angleMotion.target.y = 180.0f; // looking backwards
        for (CameraMotion* m : {&c.positionMotion, &c.lookAtMotion, &c.angleMotion}) {
            m->SetParameters(240.0f, 80.0f, 40.0f);
        }
        c.BuildView();
        g_matchIntro = MatchIntroFlags{};
        camera->behaviour = &IntroStartBehaviour;
        break;
    case CameraMode::Static:
    default:
        ResetCamera(kStandardEye, kStandardTarget);
        camera->behaviour = &StaticBehaviour;
        break;
    }
    return camera;
}

void AddCameraShake(CameraObject& camera, std::int32_t axis, std::int32_t amplitudeLevel,
                    std::int32_t jitterLevel, std::int32_t durationLevel) {
    auto level = [](std::int32_t v) { return std::clamp(v, 0, 3); };
    CameraShake s;
    s.axis = std::clamp(axis, 0, 2);
    s.amplitudeLevel = level(amplitudeLevel);
    s.jitterLevel = level(jitterLevel);
    s.durationLevel = level(durationLevel);
    std::int32_t amplitude = kShakeAmplitude[s.amplitudeLevel];
    s.amplitude.current = amplitude;
    s.amplitude.target = 0;
    s.amplitude.speed = 1;
    std::uint32_t duration = kShakeDurationMs[s.durationLevel];
    // The amplitude falls by 1 per period, so the duration is split over that many steps, rounded
    // up: 500 ms at amplitude 15 gives 514 / 15 = 34 ms a step. Rounding up also keeps the period
    // above 0.
    s.decay.period = (duration + std::uint32_t(amplitude) - 1) / std::uint32_t(amplitude);
    s.jitter.period = kShakeJitterMs[s.jitterLevel];
    s.decay.skipNext = s.jitter.skipNext = true; // a shake never acts in the frame it was added
    camera.shakes.push_back(s);
}

void ApplyCamera(CameraObject& camera) {
    glm::vec3 offset{0.0f};
    bool shaking = !camera.shakes.empty();
    for (auto it = camera.shakes.begin(); it != camera.shakes.end();) {
        CameraShake& s = *it;
        if (std::uint32_t n = s.decay.Step()) s.amplitude.MoveToward(n);
        if (s.jitter.Step() != 0 && s.amplitude.current > 0) {
            std::int32_t sign = (LocalRandom.Next() % 2 == 0) ? 1 : -1;
            std::uint32_t r2 = LocalRandom.Next();
            // The remainder stays below the amplitude: at 5 the offset lies between -4 and 4. It
            // is held until the next jitter period.
            s.offset = std::int32_t(r2 % std::uint32_t(s.amplitude.current)) * sign;
        }
        // A spent shake goes before its last offset is added; erase yields the next element, so
        // the iterator must not advance again.
        if (s.amplitude.current <= 0) {
            it = camera.shakes.erase(it);
            continue;
        }
        offset[s.axis] += float(s.offset);
        ++it;
    }
    SceneCamera& c = g_sceneCamera;
    c.appliedView = shaking ? ViewFrom(c, offset) : c.view;
    c.appliedViewProjection = c.projection * c.appliedView;
    SetDeviceCamera(c.appliedViewProjection, c.projection, c.appliedView);
}

} // namespace z3
