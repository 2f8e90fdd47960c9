#include "app/AutoplayAim.h"

#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyHead.h"
#include "game/enemies/EnemyPart.h"
#include "game/hud/CrossHair.h"
#include "game/player/PlayerAim.h"
#include "game/road/CarPart.h"

namespace rb {

namespace {

// Where the crosshair is on the screen now (its home when it has no aim point).
Vector2 CrosshairPoint(const Camera& camera, const PlayerAim& aim) {
    if (const CrossHair* crosshair = aim.crosshair())
        if (const RectTransform* point = crosshair->AimPoint()) {
            const Vector3 at = point->transform().position();
            return {at.x, at.y};
        }
    const Vector2Int size = camera.pixelSize();
    return {static_cast<float>(size.x) * 0.5f, static_cast<float>(size.y) * 0.5f};
}

// The angles (yaw, pitch) of a world direction in the camera's own frame.
Vector2 ViewAngles(const Camera& camera, const Vector3& worldDirection) {
    const Vector3 d = glm::inverse(camera.transform().rotation()) * worldDirection;
    return {std::atan2(d.x, d.z), std::atan2(d.y, d.z)};
}

}  // namespace

void AutoplayAim::Reset() {
    _chased = Ref<Collider>();
    _seenFor = 0.0f;
    _framesToGlance = 0;
}

void AutoplayAim::Glance(Scene& scene) {
    _candidates.clear();
    // The engine's searches append: the kept lists are emptied first.
    _soldiers.clear();
    scene.FindObjectsOfType(_soldiers);
    for (Enemy* soldier : _soldiers) {
        if (!soldier->IsAlive()) continue;
        _parts.clear();
        soldier->gameObject().GetComponentsInChildren(_parts);
        for (EnemyPart* part : _parts)
            if (Collider* collider = part->GetComponent<Collider>())
                _candidates.push_back({Ref<Collider>(collider), Ref<EnemyPart>(part), Ref<CarPart>(),
                                       &soldier->transform(), dynamic_cast<EnemyHead*>(part) ? 0 : 1});
    }
    _carParts.clear();
    scene.FindObjectsOfType(_carParts);
    for (CarPart* part : _carParts)
        if (Collider* collider = part->GetComponent<Collider>())
            _candidates.push_back({Ref<Collider>(collider), Ref<EnemyPart>(), Ref<CarPart>(part), nullptr, 2});
    _framesToGlance = kGlanceFrames;
}

bool AutoplayAim::Candidate::Alive() const {
    if (const EnemyPart* part = soldierPart.Get()) return part->IsAlive();
    const CarPart* part = carPart.Get();
    return part && part->IsAlive();
}

// A collider a bullet can hit now.
static bool Shootable(const Collider& collider) {
    return collider.enabled() && collider.gameObject().activeInHierarchy() && !collider.isTrigger();
}

bool AutoplayAim::InView(const Camera& camera, const PlayerAim& aim, const Collider& collider, const Transform* soldier,
                         Vector3& point) const {
    if (!Shootable(collider)) return false;
    point = collider.transform().TransformPoint(collider.center());
    const Vector3 screen = camera.WorldToScreenPoint(point);
    const Vector2Int size = camera.pixelSize();
    if (screen.z <= camera.nearClipPlane() || screen.x < 0.0f || screen.y < 0.0f ||
        screen.x > static_cast<float>(size.x) || screen.y > static_cast<float>(size.y))
        return false;
    // Seen only when nothing else stands between the eye and it.
    const Vector3 eye = camera.transform().position();
    const Vector3 toPoint = point - eye;
    const float distance = glm::length(toPoint);
    if (distance < 1e-3f) return false;
    RaycastHit hit;
    if (!Physics::Raycast(eye, toPoint / distance, hit, distance + 0.5f, aim.checkLayer())) return false;
    if (hit.collider == &collider) return true;
    // A soldier's own armour or another of his parts in the way takes the shot for him: worth it.
    return soldier && hit.collider && hit.collider->transform().IsChildOf(*soldier);
}

bool AutoplayAim::FindTarget(Scene& scene, const Camera& camera, const PlayerAim& aim, float frameSeconds,
                             AimTarget& out) {
    const float reach = aim.aimDistance();
    const Vector3 eye = camera.transform().position();
    AimTarget best;
    float bestScore = 0.0f;
    bool found = false;
    auto consider = [&](Collider* collider, const Transform* soldier, int rank) {
        Vector3 point;
        if (!collider || !InView(camera, aim, *collider, soldier, point)) return;
        if (glm::length(point - eye) > reach) return;
        // The one already chased keeps its place while it is in view; else rank, then nearness on
        // the screen to where the crosshair already is.
        const Vector2 off = ViewAngles(camera, point - eye) - ViewAngles(camera, aim.ray().direction);
        float score = static_cast<float>(rank) * 10.0f + glm::length(off);
        if (collider == _chased.Get()) score -= 100.0f;
        if (!found || score < bestScore) {
            best = {collider, point, rank};
            bestScore = score;
            found = true;
        }
    };

    if (--_framesToGlance <= 0) Glance(scene);
    for (const Candidate& candidate : _candidates)
        if (candidate.Alive()) consider(candidate.collider.Get(), candidate.soldier, candidate.rank);

    // Nothing in sight: a person turns the view towards where the shooting is, the nearest on the
    // screen's edge of what is alive ahead within reach (the view follows the aim).
    if (!found)
        for (const Candidate& candidate : _candidates) {
            Collider* collider = candidate.collider.Get();
            if (!candidate.Alive() || !collider || !Shootable(*collider)) continue;
            const Vector3 point = collider->transform().TransformPoint(collider->center());
            if (camera.WorldToScreenPoint(point).z <= camera.nearClipPlane() || glm::length(point - eye) > reach)
                continue;
            const Vector2 off = ViewAngles(camera, point - eye) - ViewAngles(camera, aim.ray().direction);
            const float score = glm::length(off) - (collider == _chased.Get() ? 100.0f : 0.0f);
            if (!found || score < bestScore) {
                best = {collider, point, kOutOfSight};
                bestScore = score;
                found = true;
            }
        }
    if (!found) {
        Reset();
        return false;
    }
    // Another target (the one chased died, went out of sight, or none was chased) is seen only
    // from now: the thumb waits out the reaction time again, however near it is.
    if (best.collider != _chased.Get()) {
        _chased = Ref<Collider>(*best.collider);
        _seenFor = 0.0f;
    } else {
        _seenFor += frameSeconds;
    }
    out = best;
    return true;
}

Vector2 AutoplayAim::Steer(const Camera& camera, const PlayerAim& aim, const AimTarget& target, Vector2 finger,
                           float frameSeconds) {
    if (_seenFor < _skill.reactionSeconds) return finger;
    const Ray ray = camera.ScreenPointToRay(CrosshairPoint(camera, aim));
    const Vector2 off = ViewAngles(camera, target.point - camera.transform().position()) - ViewAngles(camera, ray.direction);
    // The thumb's pace holds along its path, a slant drag no faster than a straight one.
    const Vector2 wanted = off * _skill.pixelsPerRadian;
    const float limit = _skill.dragPixelsPerSecond * frameSeconds;
    const float length = glm::length(wanted);
    return finger + (length > limit ? wanted * (limit / length) : wanted);
}

}  // namespace rb
