// What a soldier needs of the player: hit points from its settings, a chest to hit, miss targets
// drawn at every read (none is a load error), and hit zones that report their side.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/core/DamageTaker.h"
#include "game/player/PlayerPart.h"
#include "tests/game/core/ContentFaults.h"
#include "tests/game/enemies/SoldierFixture.h"

namespace rb {
namespace {

using PlayerTargetTest = test::SoldierTest;

// The kinds a hit zone hands on, as its owner hears them.
class KindLog final : public Component, public IDamageable {
public:
    // One entry per call, in order of arrival, so comparing the whole list checks the order and
    // the number of hits as well as their kinds.
    std::vector<BulletType> kinds;
    // The hit point answers are fixed and damage amounts are dropped, so no number of hits can
    // make this owner count as dead.
    int MaxHitPoints() const override { return 0; }
    int CurrentHitPoints() const override { return 0; }
    bool IsAlive() const override { return true; }
    void TakeDamage(int, BulletType type) override { kinds.push_back(type); }
};

TEST_F(PlayerTargetTest, HitPointsComeFromTheSettingsAndEveryZoneBelongsToThePlayer) {
    EXPECT_EQ(player->MaxHitPoints(), 100);
    EXPECT_EQ(player->CurrentHitPoints(), 100);
    ASSERT_EQ(player->playerParts().size(), 1u);
    PlayerPart& body = *player->playerParts()[0];
    EXPECT_EQ(body.Parent(), player);
    // A hit on the zone is taken from its owner: 100 - 30 = 70. The player and the DamageTaker on
    // its object must then report the same number.
    body.TakeDamage(30, BulletType::EnemyBullet);
    EXPECT_EQ(player->CurrentHitPoints(), 70);
    EXPECT_EQ(player->gameObject().GetComponent<DamageTaker>()->CurrentHitPoints(), 70);
    player->TakeDamage(80, BulletType::EnemyBullet);
    // 70 - 80 = -10: the count is not held at zero, so code reading it after a death must expect a
    // negative value.
    EXPECT_EQ(player->CurrentHitPoints(), -10);
    EXPECT_FALSE(player->IsAlive());
    EXPECT_EQ(body.CurrentHitPoints(), 0) << "a zone keeps no hit points";
    EXPECT_FALSE(body.IsAlive());
}

TEST_F(PlayerTargetTest, AZoneReportsItsSideWhateverTheBullet) {
    PlayerPart& zone = *player->playerParts()[0];
    // The log takes the player's place as the zone's owner, so what the zone hands on can be read
    // back unchanged.
    auto& log = run.world.Create("Owner").AddComponent<KindLog>();
    EXPECT_EQ(&zone.SetParent(log), &zone);
    // Rifle is no side, yet it must come through too: the zone passes on whatever `_side` holds
    // and does not check it.
    for (const BulletType side : {BulletType::Left, BulletType::Right, BulletType::Down, BulletType::Rifle}) {
        test::SetValue(zone, "_side", side);
        zone.TakeDamage(10, BulletType::EnemyBullet);
        zone.TakeDamage(10, BulletType::Explosive);
    }
    // Four settings with two hits each give eight entries. Neither EnemyBullet nor Explosive is
    // among them, because the zone's own side replaces the kind that came in.
    EXPECT_EQ(log.kinds, (std::vector<BulletType>{BulletType::Left, BulletType::Left, BulletType::Right,
                                                  BulletType::Right, BulletType::Down, BulletType::Down,
                                                  BulletType::Rifle, BulletType::Rifle}));
}

TEST_F(PlayerTargetTest, TheMissTargetIsDrawnAtEveryReadAndTargetsFollowThePlayer) {
    // Moved off the origin, so that targets left behind would show: the chest is expected 1.2
    // above the player, and the miss points 4 to either side, at x = 1 and x = 9.
    player->transform().SetPosition({5, 2, 20});
    EXPECT_EQ(player->HitTarget(), Vector3(5, 3.2f, 20));
    // A multiset keeps repeated values, so count(x) tells how often each point was drawn.
    std::multiset<float> seen;
    for (int i = 0; i < 200; ++i) {
        const Vector3 miss = player->MissTarget();
        EXPECT_FLOAT_EQ(miss.y, 3.2f);
        seen.insert(miss.x);
    }
    EXPECT_EQ(seen.size(), 200u);
    // An even draw gives about 100 of each in 200 reads, with a spread of about 7, so a bound of
    // 60 fails only when the draw is clearly lopsided.
    EXPECT_GT(seen.count(1.0f), 60u);
    EXPECT_GT(seen.count(9.0f), 60u);
    EXPECT_EQ(seen.count(1.0f) + seen.count(9.0f), 200u) << "only the listed points";
}

TEST(PlayerContentChecks, APlayerWithoutMissTargetsIsALoadError) {
    // The argument is spliced between the brackets of `_missTargets`: an empty string gives an
    // empty list, not an absent field.
    auto playerWith = [](const char* missTargets) {
        return std::string(R"({"name": "Player", "components": [
                   {"type": "DamageTaker"},
                   {"type": "Player", "_playerData": {"asset": "few_PlayerData"}, "_shootTarget": {"id": "chest"},
                    "_missTargets": [)") + missTargets + R"(]}],
                   "children": [{"name": "Chest", "id": "chest"}, {"name": "Miss", "id": "miss"}]})";
    };
    // The player's settings must resolve, or a second error would join the one under test and
    // break the count of 1.
    const test::WrittenFile data{"assets/few_PlayerData.json", R"({"type": "CharacterData", "HitPoints": 100})"};
    {
        const auto errors = test::ErrorsInWrittenFiles({data, {"templates/few_player.json", playerWith("")}});
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].file, "templates/few_player.json");
        // Components count from 0, so index 1 is the Player, after the DamageTaker.
        EXPECT_EQ(errors[0].path, "/components/1/_missTargets");
        EXPECT_NE(errors[0].message.find("must not be empty"), std::string::npos) << errors[0].message;
    }
    // The same template with one miss target loads without errors, which pins the error above on
    // the empty list alone.
    EXPECT_TRUE(test::ErrorsInWrittenFiles({data, {"templates/few_player.json", playerWith(R"({"id": "miss"})")}}).empty());
}

}  // namespace
}  // namespace rb
