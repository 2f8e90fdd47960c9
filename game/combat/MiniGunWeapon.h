#pragma once
// A weapon with several barrels: each shot leaves from a barrel drawn at random, and that
// barrel's own flash plays.
#include <vector>

#include "game/combat/Weapon.h"

namespace rb {

class MiniGunWeapon final : public Weapon {
public:
    void Fields(FieldVisitor& v) override;
    void CheckContent(ContentCheck& check) const override;

    // Every barrel's flash stops emitting; what they emitted finishes.
    void StopMuzzleFlash() override;

    // The barrel of the latest shot.
    int index() const { return _index; }

protected:
    Vector3 GetSpawnPoint() override;
    void PlayMuzzleFlash() override;
    // The end of every wait ends the barrels' flashes too: they loop, and no other stop reaches them.
    void ClearMuzzleFlash() override;

private:
    std::vector<Ref<Transform>> _transforms;
    std::vector<Ref<ParticleSystem>> _particles;
    int _index = 0;
};

}  // namespace rb
