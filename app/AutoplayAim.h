#pragma once
// The autoplayer's eyes and thumb: what a person sees on the screen that is worth shooting (live
// soldiers' heads first, then their bodies, then car parts, each only if in front of the camera,
// on screen and not hidden behind something else), and a finger that drags the crosshair onto it
// a few pixels a frame. It reads the scene; it writes nothing but touches.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace rb {

class Camera;
class CarPart;
class Collider;
class Enemy;
class EnemyPart;
class PlayerAim;
class Scene;
class Transform;

// How good a player the autoplayer is: one place for a person's reaction time and drag speed.
struct AutoplaySkill {
    // Seconds between a new target coming into view and the thumb starting to move onto it.
    float reactionSeconds = 0.0f;
    // The farthest the finger travels in one frame, in pixels.
    float maxDragPixels = 14.0f;
    // Pixels of finger travel per radian still between the crosshair's ray and the target.
    float pixelsPerRadian = 420.0f;
};

// What is worth shooting, and where a thumb must go to shoot it.
struct AimTarget {
    Collider* collider = nullptr;
    Vector3 point{0.0f};
    int rank = 0;  // 0 a head, 1 a soldier's other part, 2 a car part
};

class AutoplayAim {
public:
    explicit AutoplayAim(AutoplaySkill skill) : _skill(skill) {}

    // The best target in view now, or none. Prefers the one already chased while it stays in view.
    bool FindTarget(Scene& scene, const Camera& camera, const PlayerAim& aim, AimTarget& out);
    // The finger's next place on the screen for this frame (the finger is already down at `finger`).
    Vector2 Steer(const Camera& camera, const PlayerAim& aim, const AimTarget& target, Vector2 finger,
                  float frameSeconds);
    // Forgets the chase (a new level, the finger lifted).
    void Reset();

private:
    bool InView(const Camera& camera, const PlayerAim& aim, const Collider& collider, Vector3& point) const;

    AutoplaySkill _skill;
    // Kept between frames so that looking around allocates nothing once warm.
    std::vector<Enemy*> _soldiers;
    std::vector<EnemyPart*> _parts;
    std::vector<CarPart*> _carParts;
    Ref<Collider> _chased;
    float _seenFor = 0.0f;
};

}  // namespace rb
