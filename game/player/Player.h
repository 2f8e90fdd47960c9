#pragma once
// The player as the soldiers see it: a target with hit points, a point their shots go to when they
// are meant to hit, and points around it for the shots meant to miss. Hits land on the body's hit
// zones (PlayerPart), which hand them on here with their side.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "game/core/IDamageable.h"

namespace rb {

class CharacterData;
class DamageTaker;
class PlayerPart;

class Player : public Component, public IDamageable {
public:
    Player();
    ~Player() override;

    void Fields(FieldVisitor& v) override;
    // A soldier told to miss aims at one of the miss targets: without any its shot has nowhere to go.
    void CheckContent(ContentCheck& check) const override;

    int MaxHitPoints() const override;
    int CurrentHitPoints() const override;
    bool IsAlive() const override { return CurrentHitPoints() > 0; }
    // Straight to the damage taker (which moves the hit point bar and the hit indicator). No event:
    // the death is noticed by the player's behaviour.
    void TakeDamage(int damage, BulletType bulletType) override;

    // Where a shot meant to hit goes: the shoot target's world position.
    Vector3 HitTarget() const;
    // Where a shot meant to miss goes: one of the miss targets, drawn anew at every read.
    Vector3 MissTarget() const;

    const std::vector<Ref<PlayerPart>>& playerParts() const { return _playerParts; }

protected:
    void Awake() override;

private:
    std::shared_ptr<CharacterData> _playerData;
    Ref<Transform> _shootTarget;
    std::vector<Ref<Transform>> _missTargets;
    Ref<DamageTaker> _damageTaker;
    std::vector<Ref<PlayerPart>> _playerParts;
};

}  // namespace rb
