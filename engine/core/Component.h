#pragma once
// A piece of behaviour or data on a game object. The engine calls the life-cycle methods at fixed
// points: Awake and OnEnable when the object first becomes active, Start before the first update,
// FixedUpdate/Update/LateUpdate each frame, OnDisable and OnDestroy at the end.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/ContentCheck.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/sequence/Sequence.h"
#include "engine/sequence/SequenceScheduler.h"

namespace rb {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return _enableApplied; }

    // Editor-set fields, by the names content uses.
    virtual void Fields(FieldVisitor&) {}
    // The component's own shape rules, run after its content is loaded and its references are
    // resolved (an empty list that must not be empty, a clip its animator lacks): each error is a
    // content error naming the file and field. Not run on Instantiate: templates were checked at load.
    virtual void CheckContent(ContentCheck&) const {}
    // Components run by ascending order, then in scene order, within every frame phase.
    virtual int ExecutionOrder() const { return 0; }
    // The registered type name ("Rigidbody", "WarningLight"), or the C++ name when unregistered.
    std::string_view TypeName() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Timed sequences hosted by this component: ended by StopSequence, StopAllSequences, by the
    // object leaving the active hierarchy and by destruction; not by disabling the component.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle& handle);
    void StopAllSequences();
    // A call `seconds` of scaled time from now; only destruction of this component cancels it.
    void Invoke(float seconds, SequenceScheduler::Callback callback);
    bool IsInvoking() const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A class that does not override a frame phase is left out of it after its first frame: the
    // base versions tell the scene so (call them from an override only to leave the phase too).
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    // Physics callbacks, delivered after the physics step to the components of both objects.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}

private:
    friend class GameObject;
    friend class Scene;

    enum PhaseBits : uint8_t { kFixedUpdateBit = 1, kUpdateBit = 2, kLateUpdateBit = 4, kAllPhaseBits = 7 };
    void LeavePhase(PhaseBits bit);

    GameObject* _gameObject = nullptr;
    int _order = 0;
    uint8_t _phases = kAllPhaseBits;  // the frame phases this component's class takes part in
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableApplied = false;  // OnEnable has run and OnDisable has not yet
    bool _startQueued = false;
    bool _destroyRequested = false;
};

}  // namespace rb

// Lookups forward to the game object: Transform.h brings GameObject.h, which completes them.
#include "engine/core/Transform.h"
