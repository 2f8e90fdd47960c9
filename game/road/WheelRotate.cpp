#include "game/road/WheelRotate.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "game/road/CarPart.h"

namespace rb {

namespace {
const ComponentRegistration<WheelRotate> kRegistration{"WheelRotate"};
}

void WheelRotate::Fields(FieldVisitor& v) {
    v("_wheels", _wheels);
    v("_rotationSpeed", _rotationSpeed);
}

// Leaving the active hierarchy ends the spin and the handle with it, so a car shown again spins
// again; a component only disabled and enabled keeps its one spin instead of adding another.
void WheelRotate::OnEnable() {
    if (!_spin) _spin = StartSequence(Spin());
}

void WheelRotate::Init() {
    for (const Ref<CarPart>& wheel : _wheels) {
        if (!wheel) continue;
        wheel->OnDeath.Remove(this, &WheelRotate::RemoveWheel);
        wheel->OnDeath.Add(this, &WheelRotate::RemoveWheel);
    }
}

void WheelRotate::RemoveWheel(IDamageable& wheel, BulletType) {
    wheel.OnDeath.Remove(this, &WheelRotate::RemoveWheel);
    std::erase_if(_wheels, [&wheel](const Ref<CarPart>& w) { return static_cast<IDamageable*>(w.Get()) == &wheel; });
}

Sequence WheelRotate::Spin() {
    for (;;) {
        co_await NextFrame{};
        for (const Ref<CarPart>& wheel : _wheels)
            if (wheel) wheel->RotateAround(_rotationSpeed);
    }
}

}  // namespace rb
