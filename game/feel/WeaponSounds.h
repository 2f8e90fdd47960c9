#pragma once
// The sounds of one gun, from what the gun already tells: a shot when it reports a bullet fired, the
// reload when it starts reloading, a dry click when a gun without infinite bullets is spent. The
// player's guns are heard flat; soldiers' guns from where they stand. SoundHooks puts one beside
// every Weapon; nothing of the weapon changes.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace rb {

class Weapon;

class WeaponSounds final : public Component {
public:
    void Fields(FieldVisitor& v) override;

    Weapon* weapon() const { return _weapon.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void OnAmount(int clip, int reserve, bool infinite);
    void OnEnd();
    bool IsEnemyGun() const;

    Ref<Weapon> _weapon;
    bool _wasReloading = false;
};

}  // namespace rb
