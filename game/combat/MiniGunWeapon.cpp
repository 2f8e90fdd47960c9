#include "game/combat/MiniGunWeapon.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"

namespace rb {

namespace {
const ComponentRegistration<MiniGunWeapon> kRegistration{"MiniGunWeapon"};
}

void MiniGunWeapon::Fields(FieldVisitor& v) {
    Weapon::Fields(v);
    v("_transforms", _transforms);  // barrel spawn points
    v("_particles", _particles);    // their flashes, in the same order
}

// Every shot draws one of the barrels and plays the flash at the same place in the other list.
void MiniGunWeapon::CheckContent(ContentCheck& check) const {
    check.NotEmpty("_transforms", _transforms);
    check.SameLength("_transforms", _transforms, "_particles", _particles);
}

// Drawn afresh every shot, so the same barrel may fire twice running.
Vector3 MiniGunWeapon::GetSpawnPoint() {
    if (_transforms.empty()) return Weapon::GetSpawnPoint();
    _index = Random::Range(0, static_cast<int>(_transforms.size()));
    const Transform* barrel = _transforms[static_cast<size_t>(_index)].Get();
    return barrel ? barrel->position() : Weapon::GetSpawnPoint();
}

void MiniGunWeapon::PlayMuzzleFlash() {
    if (_index < 0 || static_cast<size_t>(_index) >= _particles.size()) return;
    if (ParticleSystem* flash = _particles[static_cast<size_t>(_index)].Get()) flash->Play(true);
}

void MiniGunWeapon::StopMuzzleFlash() {
    for (const Ref<ParticleSystem>& flash : _particles)
        if (flash) flash->Stop(true, StopBehavior::StopEmitting);
}

void MiniGunWeapon::ClearMuzzleFlash() {
    Weapon::ClearMuzzleFlash();
    for (const Ref<ParticleSystem>& flash : _particles)
        if (flash) flash->Stop(true, StopBehavior::StopEmittingAndClear);
}

}  // namespace rb
