#pragma once
// A test's thumb on the crosshair, as the run's play-through tests use it: the first car of a level
// still fighting that has a part to shoot at, and a finger that turns the view's ray towards a
// target a few pixels a frame and is put down again mid-screen when it nears an edge (the aim stops
// at its limits, the finger does not). Each Steer runs the frame it touches in.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Camera.h"
#include "game/core/Helper.h"
#include "game/player/PlayerAim.h"
#include "game/road/CarPart.h"
#include "game/road/RoadCar.h"
#include "tests/support/RunWorld.h"

namespace rb::test {

class ThumbOnTheCrosshair {
public:
    explicit ThumbOnTheCrosshair(RunWorld& run) : _run(run) {}

    // The first car under `level`, in its order, that is fighting and has a part left to hit.
    static CarPart* NextTarget(const GameObject& level) {
        std::vector<RoadCar*> cars;
        level.GetComponentsInChildren(cars);
        for (RoadCar* car : cars) {
            if (!car->IsAlive() || car->IsMoving) continue;
            for (const Ref<CarPart>& part : car->carParts())
                if (part && part->gameObject().activeInHierarchy() && part->IsAlive()) return part.Get();
        }
        return nullptr;
    }

    // One frame of the finger down, moved by the angle still left between the aim's ray and the
    // target (none: it rests).
    void Steer(const PlayerAim& aim, const Transform* target) {
        if (target) {
            const Camera& camera = *Helper::Camera();
            const Quaternion toView = glm::inverse(camera.transform().rotation());
            const Vector3 ray = toView * aim.ray().direction;
            const Vector3 want = toView * (target->position() - camera.transform().position());
            const float yaw = std::atan2(want.x, want.z) - std::atan2(ray.x, ray.z);
            const float pitch = std::atan2(want.y, want.z) - std::atan2(ray.y, ray.z);
            constexpr float kPixelsPerRadian = 400.0f, kMaxStep = 12.0f;
            _finger.x += std::clamp(yaw * kPixelsPerRadian, -kMaxStep, kMaxStep);
            _finger.y += std::clamp(pitch * kPixelsPerRadian, -kMaxStep, kMaxStep);
        }
        if (_finger.x < 300.0f || _finger.x > 1620.0f || _finger.y < 250.0f || _finger.y > 830.0f) {
            _run.input.Push(ScriptedFrame::Up());
            _run.world.Frame();
            _finger = kHome;
        }
        _run.input.Push(ScriptedFrame::Down(_finger));
        _run.world.Frame();
    }

private:
    static constexpr Vector2 kHome{960.0f, 540.0f};
    RunWorld& _run;
    Vector2 _finger = kHome;
};

}  // namespace rb::test
