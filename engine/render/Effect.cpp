/*
 * Spreads play, stop and clear over an object's subtree, and keeps stored positions fixed in the
 * world when their simulation space changes. Each public call hands ForEach a lambda that runs the
 * matching Self hook. A change of space reads the old matrix to world, switches, then gives Rebase
 * the map from old to new.
 */
#include "engine/render/Effect.h"

#include <array>

#include "engine/core/Scene.h"

namespace rb {

namespace {
constexpr std::array<EnumEntry, 3> kSpaces{{
    {static_cast<int64_t>(SimulationSpace::Local), "Local"},
    {static_cast<int64_t>(SimulationSpace::World), "World"},
    {static_cast<int64_t>(SimulationSpace::Custom), "Custom"},
}};

// Parents come before children, and an object with no effect of its own is still searched below.
template <class F>
void VisitTree(Transform& t, F& f) {
    for (const auto& c : t.gameObject().components())
        if (auto* effect = dynamic_cast<Effect*>(c.get())) f(*effect);
    for (Transform* child : t.children()) VisitTree(*child, f);
}
}  // namespace

std::span<const EnumEntry> EnumEntriesOf(SimulationSpace) { return kSpaces; }

template <class F>
void Effect::ForEach(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    // The effects on this object (this one among them), then those below it, depth-first.
    VisitTree(transform(), f);
}

void Effect::Play(bool withChildren) {
    ForEach(withChildren, [](Effect& e) { e.PlaySelf(); });
}

void Effect::Stop(bool withChildren, StopBehavior behavior) {
    ForEach(withChildren, [behavior](Effect& e) { e.StopSelf(behavior); });
}

void Effect::Clear(bool withChildren) {
    ForEach(withChildren, [](Effect& e) { e.ClearSelf(); });
}

Matrix4 Effect::SimulationToWorld() const {
    switch (_simulationSpace) {
        case SimulationSpace::Local:
            return transform().localToWorldMatrix();
        case SimulationSpace::Custom:
            if (Transform* space = _customSimulationSpace.Get()) return space->localToWorldMatrix();
            return Matrix4(1.0f);
        case SimulationSpace::World:
            break;
    }
    return Matrix4(1.0f);
}

// While the space lives, its pose is saved here, because SimulationToWorld yields only identity
// once it is gone.
void Effect::FollowCustomSpace() {
    if (_simulationSpace != SimulationSpace::Custom) return;
    if (Transform* space = _customSimulationSpace.Get()) {
        _customSpaceToWorld = space->localToWorldMatrix();
        return;
    }
    _simulationSpace = SimulationSpace::World;
    // A point stored at (1,0,0) in an unrotated, unscaled space last seen at (10,0,0) maps to
    // (11,0,0).
    Rebase(_customSpaceToWorld);  // from the gone space into the world, where they already were
}

void Effect::SetSimulationSpace(SimulationSpace space) {
    if (space == _simulationSpace) return;
    const Matrix4 oldToWorld = SimulationToWorld();
    _simulationSpace = space;
    // The right-hand matrix applies first: old space to world, then world to new.
    Rebase(glm::inverse(SimulationToWorld()) * oldToWorld);
}

void Effect::SetCustomSimulationSpace(Transform* space) {
    // Must be read before the reference and the mode change, as SimulationToWorld uses both.
    const Matrix4 oldToWorld = SimulationToWorld();
    _customSimulationSpace.Reset(space);
    // Saved at once, so a space destroyed before the next FollowCustomSpace still leaves its pose.
    if (space) _customSpaceToWorld = space->localToWorldMatrix();
    _simulationSpace = space ? SimulationSpace::Custom : SimulationSpace::World;
    Rebase(glm::inverse(SimulationToWorld()) * oldToWorld);
}

float Effect::FrameDelta() const {
    const TimeState& t = scene().time();
    return _useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime;
}

void Effect::EffectFields(FieldVisitor& v) {
    v("_simulationSpace", _simulationSpace);
    v("_customSimulationSpace", _customSimulationSpace);
    v("_useUnscaledTime", _useUnscaledTime);
}

}  // namespace rb
