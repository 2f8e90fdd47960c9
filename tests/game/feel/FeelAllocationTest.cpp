// A fight's sounds in steady state allocate nothing: cues played every frame, guns heard, engines
// followed, the mixer run, a pause and a resume.
#include <gtest/gtest.h>

#include "game/feel/EngineSound.h"
#include "game/feel/FeelSignals.h"
#include "game/feel/SoundCues.h"
#include "tests/game/feel/FeelWorld.h"
#include "tests/support/AllocationCount.h"

namespace rb {
namespace {

TEST(FeelAllocations, PlayingCuesAndMixingAllocateNothingPerFrame) {
    test::FeelWorld f;
    // Explosions last long and may overlap sixteen at once here: with the rest, more than the mixer's voices.
    for (SoundCue& cue : f.world.scene.System<ContentLibrary>().LoadAsset<SoundCues>("feel_Cues")->Cues)
        if (cue.Event == FeelCue::Explosion) cue.MaxVoices = 16;
    GameObject& car = f.world.Create("Car");
    EngineSound& engine = car.AddComponent<EngineSound>();
    const FeelCue cues[] = {FeelCue::ShotRifle, FeelCue::ShotEnemy, FeelCue::HitTick, FeelCue::Explosion,
                            FeelCue::KillConfirm, FeelCue::Coin};
    const auto fight = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            for (int c = 0; c < 6; ++c) f.board().PlayAt(cues[(i + c) % 6], Vector3(static_cast<float>(c * 3 - 8), 0, 12));
            FeelSignals::EnemyKilled.Raise(i % 2 ? BulletType::Headshot : BulletType::Rifle);
            car.transform().SetPosition(Vector3(0, 0, 10.0f + static_cast<float>(i % 40)));
            if (i == frames / 2) f.pause().Pause();
            if (i == frames / 2 + 10) f.pause().Resume();
            f.world.Frame();
        }
    };
    fight(120);  // warm-up: every clip the system keeps alive has been seen once
    const uint64_t allocations = test::AllocationsDuring([&] { fight(300); });
    EXPECT_EQ(allocations, 0u);
    EXPECT_TRUE(f.audio().IsPlaying(engine.voice()));
    EXPECT_GT(f.audio().mixer().stolenCount(), 0u) << "the voices were full: stealing was measured too";
}

}  // namespace
}  // namespace rb
