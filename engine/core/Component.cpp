/*
 * Forwards a component's requests to its scene: enabling goes to the scene itself, while sequences
 * and delayed calls go to the scene's scheduler with this component as owner. The scene is reached
 * through _gameObject, so most calls here need a component that is already attached.
 */
#include "engine/core/Component.h"

#include <typeinfo>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace rb {

Component::~Component() = default;

Transform& Component::transform() const { return _gameObject->transform(); }
Scene& Component::scene() const { return _gameObject->scene(); }

// Reached only by classes without a phase of their own: the scene stops calling it for them.
void Component::FixedUpdate() { LeavePhase(kFixedUpdateBit); }
void Component::Update() { LeavePhase(kUpdateBit); }
void Component::LateUpdate() { LeavePhase(kLateUpdateBit); }

// Clears one bit and tells the scene once; later calls return early. Leaving Update turns 7 into
// 5, which keeps the fixed and late phases.
void Component::LeavePhase(PhaseBits bit) {
    if (!(_phases & bit)) return;
    _phases = static_cast<uint8_t>(_phases & ~bit);
    if (_gameObject) scene().OnPhasesChanged();
}

void Component::SetEnabled(bool enabled) { scene().ApplyEnabled(*this, enabled); }

std::string_view Component::TypeName() const {
    if (const auto* entry = ComponentRegistry::Instance().Find(std::type_index(typeid(*this)))) return entry->name;
    return typeid(*this).name();
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    // The enabled flag is not asked for, in line with sequences running on while a component is
    // disabled.
    if (!IsAlive() || !_gameObject->activeInHierarchy()) {
        Log().warn("a sequence cannot start on '{}': the object is not active", _gameObject->name());
        return {};
    }
    return scene().sequences().Start(*this, std::move(sequence));
}

void Component::StopSequence(SequenceHandle& handle) {
    scene().sequences().Stop(handle);
    // Emptied so that the caller does not keep a handle to a stopped sequence.
    handle = {};
}

void Component::StopAllSequences() { scene().sequences().StopAll(*this); }

void Component::Invoke(float seconds, SequenceScheduler::Callback callback) {
    // A destroyed component's delayed calls were already cancelled; a new one would outlive it.
    if (!IsAlive()) return;
    // Unlike StartSequence, this also accepts a component on an inactive object.
    scene().sequences().Invoke(this, seconds, std::move(callback));
}

bool Component::IsInvoking() const { return scene().sequences().IsInvoking(*this); }

}  // namespace rb
