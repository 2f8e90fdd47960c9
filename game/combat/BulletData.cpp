/*
 * Holds a weapon type's settings, checks them as content, and manages the saved card count and
 * unlock flag. The saved values are made on first use through EnableIfNeeded, so the methods reach
 * them through the accessors, not the pointers. Cards drive both the price and the unlocking.
 */
#include "game/combat/BulletData.h"

#include <algorithm>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "engine/content/AssetRegistry.h"
#include "engine/math/Random.h"
#include "game/combat/Bullet.h"
#include "game/combat/RifleBullet.h"

namespace rb {

namespace {
const AssetRegistration<BulletData> kRegistration{"BulletData"};
}

BulletData::BulletData() = default;
BulletData::~BulletData() = default;

void BulletData::Fields(FieldVisitor& v) {
    v("Template", Template, Required{});
    v("Type", Type);
    v("FakeDamage", FakeDamage);
    v("FakeSpeed", FakeSpeed);
    v("Damage", Damage, Min{0});
    v("FlyTime", FlyTime, Min{0});
    v("Speed", Speed, Min{0});
    v("DelayBetweenBullets", DelayBetweenBullets, Min{0});
    v("ReloadTime", ReloadTime, Min{0});
    v("BulletsInOneClip", BulletsInOneClip, Min{0});
    v("BulletsForOneLevel", BulletsForOneLevel, Min{0});
    v("InfiniteBullets", InfiniteBullets);
    v("AmountInPool", AmountInPool, Min{0});
    // Takes no minimum: GetSpread treats zero and below as no build-up.
    v("MaxSpreadTime", MaxSpreadTime);
    v("Spread", Spread);
    v("SpreadImpact", SpreadImpact, Range{0, 1});
    v("RecoilImpact", RecoilImpact, Range{0, 0.1f});
    v("TargetLayer", TargetLayer);
    v("ShootLength", ShootLength, Min{0});
    v("BouncePower", BouncePower, Range{0, 1});
    v("IsAvailableFromStart", IsAvailableFromStart);
    v("WeaponActiveImage", WeaponActiveImage);
    v("WeaponDisabledImage", WeaponDisabledImage);
    v("WeaponOutlineImage", WeaponOutlineImage);
    v("CardsToUnlockCount", CardsToUnlockCount, Range{0, 100});
    v("StartCost", StartCost, Min{0});
    v("CostPerLevel", CostPerLevel, Min{0});
    v("RandomUnlockChance", RandomUnlockChance, Range{0, 1});
    v("FastRecharge", FastRecharge);
    v("Name", Name);
}

// A tracer still flying when FlyTime runs out goes back to its pool and its hit is lost: a rifle's
// FlyTime must outlast a flight over the whole ShootLength.
void BulletData::CheckContent(ContentCheck& check) const {
    // Other kinds of bullet, and a missing template, are not checked here.
    if (!dynamic_cast<const RifleBullet*>(Template.Get())) return;
    // ShootLength 100 at Speed 200 gives 0.5 s: a FlyTime of 0.5 is reported, 0.6 passes. Speed 0
    // gives infinity, so every finite FlyTime is reported.
    const float flight = Speed > 0.0f ? ShootLength / Speed : std::numeric_limits<float>::infinity();
    if (FlyTime > flight) return;
    check.Error("FlyTime", fmt::format("{} s does not outlast a tracer's flight over ShootLength {} at Speed {}: hits "
                                       "at full range would be lost",
                                       FlyTime, ShootLength, Speed));
}

// Each call replaces both objects, so references handed out earlier by the accessors become
// invalid. The keys contain the asset's name, so renaming the asset leaves its saved progress
// under the old keys.
void BulletData::OnEnable() {
    _isUnlocked = std::make_unique<BoolDataValueSavable>(std::string(kIsUnlockedKey) + name());
    _currentUnlockedCardsAmount =
        std::make_unique<IntDataValueSavable>(std::string(kUnlockedCardsAmountKey) + name());
    if (!IsAvailableFromStart) return;
    // Whatever was saved: a starting weapon is always fully owned.
    _currentUnlockedCardsAmount->SetValue(CardsToUnlockCount);
    _currentUnlockedCardsAmount->Save();
    _isUnlocked->SetValue(true);
    _isUnlocked->Save();
}

void BulletData::EnableIfNeeded() {
    // OnEnable works on the pointers directly; going through the accessors before both are set
    // would lead back here.
    if (!_isUnlocked || !_currentUnlockedCardsAmount) OnEnable();
}

BoolDataValueSavable& BulletData::IsUnlocked() {
    EnableIfNeeded();
    return *_isUnlocked;
}

IntDataValueSavable& BulletData::CurrentUnlockedCardsAmount() {
    EnableIfNeeded();
    return *_currentUnlockedCardsAmount;
}

// StartCost 100, CostPerLevel 50 and 3 cards cost 250. The price follows the collected cards, so
// it rises with each one added.
int BulletData::CurrentCardCost() { return StartCost + CurrentUnlockedCardsAmount().Value() * CostPerLevel; }

Vector3 BulletData::GetSpread(float shootTime) const {
    // All three numbers are drawn even when the scale turns out to be zero, so each call takes the
    // same number of draws.
    const float x = Random::Range(-Spread.x, Spread.x);
    const float y = Random::Range(-Spread.y, Spread.y);
    const float z = Random::Range(-Spread.z, Spread.z);
    // A weapon tuned with no build-up (MaxSpreadTime 0) spreads fully from the first moment of a
    // burst; 0 / 0 must not turn the aim into NaN at the burst's start.
    const float k = MaxSpreadTime > 0.0f ? std::clamp(shootTime / MaxSpreadTime, 0.0f, 1.0f)
                                         : (shootTime > 0.0f ? 1.0f : 0.0f);
    // With Spread.x 2 and MaxSpreadTime 4, a shoot time of 1 gives k = 0.25, so x stays within
    // ±0.5.
    return Vector3(x, y, z) * k;
}

// The count is not capped at CardsToUnlockCount, and the unlock flag is left alone until
// IsWeaponUnlocked is called.
void BulletData::AddCard(int amount) {
    IntDataValueSavable& cards = CurrentUnlockedCardsAmount();
    cards.SetValue(cards.Value() + amount);
    cards.Save();
}

// Not a plain query: each call that succeeds writes and saves the flag. The answer comes from the
// card count alone, so a flag already set does not help while cards are short, and a
// CardsToUnlockCount of 0 unlocks with no cards.
bool BulletData::IsWeaponUnlocked() {
    if (CurrentUnlockedCardsAmount().Value() < CardsToUnlockCount) return false;
    IsUnlocked().SetValue(true);
    IsUnlocked().Save();
    return true;
}

}  // namespace rb
