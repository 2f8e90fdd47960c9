#pragma once
// An enemy soldier's hit points and death. It owns a DamageTaker, an animation front and the body
// parts below it, which forward their hits to its TakeDamage. Dying freezes the animation, throws
// every part as a free rigid body and raises OnDeath once, with the kind of the killing hit (a
// head shot pays its own reward).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/IDamageable.h"

namespace rb {

class CharacterData;
class DamageTaker;
class EnemyPart;
class IEnemyAnimator;
class Weapon;

class Enemy : public Component, public IDamageable {
public:
    // Each part is thrown up by (up + a random point of the unit circle in x and y) × this.
    static constexpr float kFallOffForce = 4.5f;

    Enemy();
    ~Enemy() override;

    void Fields(FieldVisitor& v) override;

    int MaxHitPoints() const override;
    int CurrentHitPoints() const override;
    bool IsAlive() const override { return CurrentHitPoints() > 0; }
    // Ignored once dead. Otherwise raises OnTakeDamage (before the hit is applied), takes the hit
    // points, marks IsTakingHit, asks for a haptic pulse (medium for a head shot, else light) and,
    // when the hit points are gone, dies.
    void TakeDamage(int damage, BulletType bulletType) override;

    // The soldier belongs to a boss: the kill recorder does not count it.
    bool IsBossPart = false;
    // Set by every accepted hit; the behaviour's flinch clears it.
    bool IsTakingHit = false;

    const std::vector<Ref<EnemyPart>>& enemyParts() const { return _enemyParts; }
    Weapon* weapon() const;
    float hitChance() const { return _hitChance; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Die(BulletType bulletType);

    float _hitChance = 0.0f;
    std::shared_ptr<CharacterData> characterData;
    Ref<Weapon> _weapon;
    Ref<IEnemyAnimator> _enemyAnimator;
    Ref<DamageTaker> _damageTaker;
    std::vector<Ref<EnemyPart>> _enemyParts;  // the active parts at creation, heads and guns included
    bool _subscribed = false;
};

}  // namespace rb
