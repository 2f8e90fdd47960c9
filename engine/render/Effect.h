#pragma once
// What particle systems and trails have in common: play, stop (emitting only, or clearing what was
// emitted), clear, with or without the effects on child objects, and the space their particles or
// trail points live in. World: they stay where they were emitted. Local: they move with the effect's
// own object. Custom: they move with another transform (skid marks that ride the road piece).
// Effects simulate in their LateUpdate, late in the order (kSimulationOrder), after game code moved
// their objects; headless runs simulate exactly as windowed ones.
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace rb {

enum class SimulationSpace { Local, World, Custom };
std::span<const EnumEntry> EnumEntriesOf(SimulationSpace);

enum class StopBehavior { StopEmitting, StopEmittingAndClear };

class Effect : public Component {
public:
    static constexpr int kSimulationOrder = 30000;

    // Starts (or restarts, when stopped) emitting.
    void Play(bool withChildren = true);
    // Ends emission; with StopEmittingAndClear also removes what was already emitted.
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    // Removes what was emitted; emission goes on if it was on.
    void Clear(bool withChildren = true);

    // Emitting, or stopped from emitting while emitted particles or points are still alive.
    virtual bool isPlaying() const = 0;
    virtual bool isEmitting() const = 0;
    // The configured main duration in seconds (a particle system's cycle, a trail's point lifetime).
    virtual float duration() const = 0;

    SimulationSpace simulationSpace() const { return _simulationSpace; }
    // Existing particles keep their place in the world when the space changes.
    void SetSimulationSpace(SimulationSpace space);
    Transform* customSimulationSpace() const { return _customSimulationSpace.Get(); }
    // Makes `space` the custom simulation space (and selects Custom); null selects World.
    void SetCustomSimulationSpace(Transform* space);

    bool useUnscaledTime() const { return _useUnscaledTime; }
    void SetUseUnscaledTime(bool unscaled) { _useUnscaledTime = unscaled; }

    int ExecutionOrder() const override { return kSimulationOrder; }

    // Where stored positions live, as a matrix to world. A destroyed custom space counts as World.
    Matrix4 SimulationToWorld() const;
    // Called once a frame before simulating: when the custom space has been destroyed, what was
    // simulated in it stays where it was in the world, and the effect goes on in world space.
    void FollowCustomSpace();

protected:
    virtual void PlaySelf() = 0;
    virtual void StopSelf(StopBehavior behavior) = 0;
    virtual void ClearSelf() = 0;
    // Re-expresses stored positions after a change of space: `oldToNew` maps old space to new.
    virtual void Rebase(const Matrix4& oldToNew) = 0;

    float FrameDelta() const;
    void EffectFields(FieldVisitor& v);

    SimulationSpace _simulationSpace = SimulationSpace::Local;
    Matrix4 _customSpaceToWorld{1.0f};  // the custom space's pose when last seen alive
    Ref<Transform> _customSimulationSpace;
    bool _useUnscaledTime = false;

private:
    template <class F>
    void ForEach(bool withChildren, F&& f);
};

}  // namespace rb
