#pragma once
// The autoplayer's eyes and thumb: what a person sees on the screen that is worth shooting (live
// soldiers' heads first, then their bodies, then car parts, each only if in front of the camera,
// on screen and not hidden behind something else), and a thumb that drags the crosshair onto it
// no faster than a person's, after a person's moment of reaction to each new target. It reads the
// scene; it writes nothing but touches.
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

// How good a player the autoplayer is: one place for a person's reaction time and drag speed, so
// that what it wins (the balance report's curve) is what a person playing on a phone can win.
// Both are real time: the thumb keeps its pace through a hitstop, and a faster or slower frame
// rate changes nothing but the size of each frame's step.
struct AutoplaySkill {
    // Seconds between a new target coming into view and the thumb starting to move onto it: a
    // person's reaction to something seen, a quarter to a third of a second.
    float reactionSeconds = 0.3f;
    // The fastest the thumb drags, in pixels per second of the 1280x720 screen: on a phone held
    // sideways (about 14 cm across) some 6 cm a second, the pace of a thumb that aims rather than
    // swipes.
    float dragPixelsPerSecond = 600.0f;
    // Pixels of finger travel per radian still between the crosshair's ray and the target: how far
    // the player judges the thumb must go.
    float pixelsPerRadian = 420.0f;
};

// What is worth shooting, and where a thumb must go to shoot it.
struct AimTarget {
    Collider* collider = nullptr;
    Vector3 point{0.0f};
    int rank = 0;  // 0 a head, 1 a soldier's other part, 2 a car part, kOutOfSight: off the screen
};

// A target the view must turn to before it can be aimed at.
constexpr int kOutOfSight = 3;

class AutoplayAim {
public:
    explicit AutoplayAim(AutoplaySkill skill) : _skill(skill) {}

    // The best target in view now, or none. Prefers the one already chased while it stays in view.
    // Called once a frame with that frame's real seconds: a target in view that long has been seen.
    bool FindTarget(Scene& scene, const Camera& camera, const PlayerAim& aim, float frameSeconds, AimTarget& out);
    // The finger's next place on the screen for this frame (the finger is already down at `finger`):
    // where it is until the target has been seen for the reaction time, then a step towards it.
    Vector2 Steer(const Camera& camera, const PlayerAim& aim, const AimTarget& target, Vector2 finger,
                  float frameSeconds);
    // Forgets the chase (a new level, the finger lifted).
    void Reset();

private:
    // Something worth shooting: a soldier's part (with the soldier, whose own helmet, vest or other
    // parts may stand in front of it and take the shot just as well) or a car's part.
    struct Candidate {
        Ref<Collider> collider;
        Ref<EnemyPart> soldierPart;
        Ref<CarPart> carPart;
        const Transform* soldier = nullptr;  // read only while soldierPart is alive
        int rank = 0;
        bool Alive() const;
    };
    // A person glances over the whole road a few times a second, not every frame: the list of what
    // could be shot is gathered anew every kGlanceFrames frames (and when a new level starts).
    static constexpr int kGlanceFrames = 6;

    void Glance(Scene& scene);
    bool InView(const Camera& camera, const PlayerAim& aim, const Collider& collider, const Transform* soldier,
                Vector3& point) const;

    AutoplaySkill _skill;
    // Kept between frames so that looking around allocates nothing once warm.
    std::vector<Enemy*> _soldiers;
    std::vector<EnemyPart*> _parts;
    std::vector<CarPart*> _carParts;
    std::vector<Candidate> _candidates;
    int _framesToGlance = 0;
    Ref<Collider> _chased;
    float _seenFor = 0.0f;  // real seconds the chased target has been in view
};

}  // namespace rb
