#pragma once
// Settings asset of one weapon type: what its bullets do (damage, flight, spread, target layers),
// its clip and reserve, and what owning it costs (cards, price, unlock flag). Its Type is the
// weapon's identity everywhere: bullet-pool key, damage kind, card key. The asset's name (its file
// name) is part of its saved keys: "IsUnlocked" + name and "UnlockedCardsAmount" + name.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/ui/Sprite.h"
#include "game/core/BulletType.h"
#include "game/economy/SavableValues.h"

namespace rb {

class Bullet;

class BulletData final : public Asset {
public:
    static constexpr std::string_view kIsUnlockedKey = "IsUnlocked";
    static constexpr std::string_view kUnlockedCardsAmountKey = "UnlockedCardsAmount";

    BulletData();
    ~BulletData() override;

    void Fields(FieldVisitor& v) override;
    void CheckContent(ContentCheck& check) const override;

    // The projectile the pool copies for this weapon (a Bullet inside a template tree).
    Ref<Bullet> Template;
    BulletType Type = BulletType::Rifle;
    // Shop figures, display only.
    std::string FakeDamage;
    std::string FakeSpeed;
    // One bullet's damage (one blast's, for shells).
    int Damage = 0;
    // Longest time a fired bullet stays out before it returns itself; a tracer still moving then
    // is returned in mid-flight and its hit is lost, so it must exceed ShootLength / Speed.
    float FlyTime = 0.0f;
    // Tracer speed in units per second; for shells the size of the launch impulse.
    float Speed = 0.0f;
    float DelayBetweenBullets = 0.0f;
    float ReloadTime = 0.0f;
    int BulletsInOneClip = 0;
    int BulletsForOneLevel = 0;
    bool InfiniteBullets = false;
    int AmountInPool = 0;
    // Seconds of continuous fire after which the spread is full.
    float MaxSpreadTime = 0.0f;
    Vector3 Spread{0.0f};
    float SpreadImpact = 0.0f;
    float RecoilImpact = 0.0f;
    // What the rifle ray or the shell's blast can hit.
    LayerMask TargetLayer = LayerMask::None();
    // Length of the firing ray; also scales the ricochet.
    float ShootLength = 0.0f;
    float BouncePower = 0.0f;
    // Owned from the first run: every enable rewrites the saved card count and unlock flag.
    bool IsAvailableFromStart = false;
    std::shared_ptr<Sprite> WeaponActiveImage;
    std::shared_ptr<Sprite> WeaponDisabledImage;
    std::shared_ptr<Sprite> WeaponOutlineImage;
    int CardsToUnlockCount = 0;
    int StartCost = 0;
    int CostPerLevel = 0;
    float RandomUnlockChance = 0.0f;
    bool FastRecharge = false;
    std::string Name;

    // Makes the two saved values under this asset's keys (reloaded from the store on their first
    // read) and, for a weapon owned from the start, writes the full card count and the unlock flag.
    // Content has no enable hook for assets, so the first use of either saved value enables the
    // asset; call it again where the game re-enables its settings.
    void OnEnable();

    // Whether the player owns the weapon (saved).
    BoolDataValueSavable& IsUnlocked();
    // Cards collected so far (saved).
    IntDataValueSavable& CurrentUnlockedCardsAmount();

    // StartCost + cards collected × CostPerLevel.
    int CurrentCardCost();
    // A random deviation within ±Spread on each axis (drawn x, y, z), scaled by how far
    // `shootTime` is into MaxSpreadTime: zero at a shoot time of 0 or less, full from
    // MaxSpreadTime on (and at once after 0 when MaxSpreadTime is 0).
    Vector3 GetSpread(float shootTime) const;
    // Adds cards and saves the count at once.
    void AddCard(int amount);
    // True once the cards reach CardsToUnlockCount; then also sets and saves the unlock flag.
    // Never clears the flag.
    bool IsWeaponUnlocked();

private:
    void EnableIfNeeded();

    std::unique_ptr<BoolDataValueSavable> _isUnlocked;
    std::unique_ptr<IntDataValueSavable> _currentUnlockedCardsAmount;
};

}  // namespace rb
