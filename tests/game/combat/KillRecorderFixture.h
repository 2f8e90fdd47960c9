#pragma once
// The kill recorder in a small level of the run's content (templates/run_kill_level.json): the
// recorder with its banner, twelve soldiers and one in reserve (inactive), a road car with a
// driver and two gunners, and a boss car and a boss helicopter whose crews are boss parts. The
// level sits under a holder, as the level host places it, with a real Level on its object. Every
// payment into the money is logged in order; the banner is read from its pictures and reward line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/KillRecorder.h"
#include "game/core/Level.h"
#include "game/economy/AchievementsUI.h"
#include "game/economy/ResourceHandler.h"
#include "game/enemies/Enemy.h"
#include "game/road/RoadCar.h"
#include "tests/support/RunWorld.h"

namespace rb::test {

// The banner's pictures, by the names of run_kill_banner.
inline const std::vector<std::string>& BannerPictures() {
    static const std::vector<std::string> names{"FirstBlood", "DoubleKill", "TripleKill", "ComboKill",
                                                "HeadShot",   "BossKill",   "BossKillCar"};
    return names;
}

class KillRecorderTest : public ::testing::Test {
protected:
    KillRecorderTest() {
        Random::Seed(11);
        levelObject.AddComponent<Level>();
        root = &run.Place("run_kill_level", &levelObject.transform());
        recorder = &RunWorld::Get<KillRecorder>(*root, "Recorder");
        banner = &RunWorld::Get<AchievementsUI>(*root, "Hud/Banner");
        ResourceHandler::OnValueAdded.Add(&holder, [this](Enums::ResourceType type, int amount, Vector3) {
            if (type == Enums::ResourceType::Money) payments.push_back(amount);
        });
    }

    RunWorld run;
    TestWorld& world = run.world;
    GameObject& holder = world.Create("Levels");
    GameObject& levelObject = world.Create("Level", &holder.transform());
    GameObject* root = nullptr;
    KillRecorder* recorder = nullptr;
    AchievementsUI* banner = nullptr;
    std::vector<int> payments;  // the amounts added to the money, in order

    Enemy& Soldier(int number) const { return RunWorld::Get<Enemy>(*root, "Soldiers/Soldier " + std::to_string(number)); }
    Enemy& Reserve() const { return RunWorld::Get<Enemy>(*root, "Soldiers/Reserve"); }
    RoadCar& Car(const std::string& name = "Car") const { return RunWorld::Get<RoadCar>(*root, name); }
    static Enemy& Crew(RoadCar& car, const std::string& seat) { return RunWorld::Get<Enemy>(car.gameObject(), seat); }

    static void Kill(Enemy& soldier, BulletType kind) { soldier.TakeDamage(soldier.MaxHitPoints(), kind); }
    // The car's hit points are gone; its crew dies with the explosion on its next frame.
    void Blow(RoadCar& car, BulletType kind = BulletType::Rifle) {
        car.TakeDamage(RoadCar::kDeadlyDamage, kind);
        world.Frame();
    }

    Image& Picture(const std::string& name) const { return RunWorld::Get<Image>(*root, "Hud/Banner/" + name); }
    float Alpha(const std::string& picture) const { return Picture(picture).color().a; }
    std::string RewardLine() const { return RunWorld::Get<Text>(*root, "Hud/Banner/Reward").text(); }
    // The picture on screen, or "" when the banner is empty.
    std::string Shown() const {
        for (const std::string& picture : BannerPictures())
            if (Alpha(picture) > 0.0f) return picture;
        return "";
    }
    int Money() const { return run.Money(); }
};

}  // namespace rb::test
