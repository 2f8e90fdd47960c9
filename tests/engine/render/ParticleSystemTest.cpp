/*
 * Checks particle effects through the frame loop: when they emit, how long they play, in which
 * space particles live, and how they move, fade, stop and copy. A test makes a world, sets up an
 * effect, then lets time run or calls Emit, and finally reads counts, flags or the particles
 * themselves. The shared helper emits nothing by itself, so each count comes from what the test
 * switched on. Particle positions are stored in the simulation space and need SimulationToWorld
 * before they can be compared with world positions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/ParticleSystem.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

using test::TestWorld;

// A still emitter of long-lived particles: only emission decides the count.
ParticleSystem& Emitter(TestWorld& w, const std::string& name = "Emitter", Transform* parent = nullptr) {
    GameObject& go = w.Create(name, parent);
    auto& ps = go.AddComponent<ParticleSystem>();
    // Longer than any run in these tests, so particles go only when a test shortens this or clears
    // them.
    ps.SetStartLifetime(100.0f, 100.0f);
    ps.SetStartSpeed(0.0f, 0.0f);
    ps.SetRateOverTime(0.0f);
    ps.SetDuration(5.0f);
    return ps;
}

TEST(ParticleSystem, EmitsItsRateOverTime) {
    struct Case {
        float rate, seconds;
        int expected;
    };
    // Fractions of a particle carry over from frame to frame: 7 per second is far less than one
    // per frame, yet two seconds give 14. The last case shows that a particle comes only when a
    // whole one is due, as 0.9 gives none.
    for (auto [rate, seconds, expected] : {Case{10, 1, 10}, Case{60, 0.5f, 30}, Case{7, 2, 14}, Case{1, 0.9f, 0}}) {
        TestWorld w;
        ParticleSystem& ps = Emitter(w);
        ps.SetRateOverTime(rate);
        w.RunFor(seconds);
        EXPECT_EQ(ps.particleCount(), expected) << rate << " per second for " << seconds << " s";
    }
}

// A one-shot effect ends on exactly rate x duration particles, whatever the frame steps add up to.
TEST(ParticleSystem, AOneShotEffectEmitsItsWholeRateTimesDuration) {
    struct Case {
        float rate, duration;
        int expected;
    };
    // A rate times duration that is not whole is rounded down: 7 * 0.25 = 1.75 gives 1.
    for (auto [rate, duration, expected] : {Case{10, 5, 50}, Case{20, 0.5f, 10}, Case{100, 10, 1000}, Case{7, 0.25f, 1}}) {
        TestWorld w;
        ParticleSystem& ps = Emitter(w);
        // Has to be above the largest case, 1000 particles, or the cap would decide the count.
        ps.SetMaxParticles(2000);
        ps.SetLooping(false);
        ps.SetDuration(duration);
        ps.SetRateOverTime(rate);
        // The extra half second would reveal particles emitted after the end.
        w.RunFor(duration + 0.5f);
        EXPECT_EQ(ps.particleCount(), expected) << rate << " per second for " << duration << " s";
    }
}

TEST(ParticleSystem, BurstsFireAtTheirTimesInEveryCycle) {
    TestWorld w;
    ParticleSystem& ps = Emitter(w);
    ps.SetDuration(2.0f);
    // The fields are time, count, repeats and interval. The first burst fires 20 at 0.5, 0.75 and
    // 1.0 s, the second fires 5 at 0. They are listed out of time order, so the effect may not
    // rely on a sorted list.
    ps.SetBursts({ParticleBurst{0.5f, 20, 3, 0.25f}, ParticleBurst{0.0f, 5, 1, 0.01f}});
    struct Case {
        float at;
        int expected;
    };
    // One cycle adds 5 + 3 * 20 = 65. At 2.0 s the next begins and its burst at time 0 makes 70,
    // then the one at 0.5 s into it makes 90.
    for (auto [at, expected] : {Case{0.01f, 5}, Case{0.45f, 5}, Case{0.55f, 25}, Case{0.8f, 45}, Case{1.05f, 65},
                                Case{1.9f, 65}, Case{2.02f, 70}, Case{2.55f, 90}}) {
        w.RunUntil(at);
        EXPECT_EQ(ps.particleCount(), expected) << "at " << at << " s";
    }
}

TEST(ParticleSystem, ANonLoopingEffectStopsEmittingThenStopsPlayingWhenItsLastParticleDies) {
    TestWorld w;
    ParticleSystem& ps = Emitter(w);
    ps.SetLooping(false);
    ps.SetDuration(1.0f);
    // Emission ends at 1.0 s, and a particle born then lives until 1.5 s. So at 1.2 s the effect
    // plays without emitting, and at 1.6 s it is over.
    ps.SetStartLifetime(0.5f, 0.5f);
    ps.SetRateOverTime(20.0f);
    w.RunUntil(0.9f);
    EXPECT_TRUE(ps.isEmitting());
    w.RunUntil(1.2f);
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying()) << "its particles still fly";
    EXPECT_GT(ps.particleCount(), 0);
    w.RunUntil(1.6f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
}

TEST(ParticleSystem, StopEmittingKeepsWhatFliesStopAndClearRemovesIt) {
    struct Case {
        StopBehavior behavior;
        int countAfterStop;
        bool playingAfterStop;
    };
    // One second at 10 per second leaves 10 particles. Stopping alone keeps them, and since they
    // live 100 s they are still there when Play adds 10 more; with clearing the count starts again
    // from 0.
    for (auto [behavior, countAfterStop, playingAfterStop] :
         {Case{StopBehavior::StopEmitting, 10, true}, Case{StopBehavior::StopEmittingAndClear, 0, false}}) {
        TestWorld w;
        ParticleSystem& ps = Emitter(w);
        ps.SetRateOverTime(10.0f);
        w.RunFor(1.0f);
        ps.Stop(true, behavior);
        EXPECT_EQ(ps.particleCount(), countAfterStop) << static_cast<int>(behavior);
        EXPECT_EQ(ps.isPlaying(), playingAfterStop) << static_cast<int>(behavior);
        EXPECT_FALSE(ps.isEmitting());
        w.RunFor(1.0f);
        EXPECT_EQ(ps.particleCount(), countAfterStop) << "no more are emitted";
        ps.Play();
        w.RunFor(1.0f);
        EXPECT_EQ(ps.particleCount(), countAfterStop + 10) << "play starts emitting again";
    }
}

TEST(ParticleSystem, PlayAndStopReachTheChildEffectsOnlyWhenAsked) {
    TestWorld w;
    ParticleSystem& parent = Emitter(w, "Parent");
    // Three levels deep, because stopping and playing must reach all descendants, not just direct
    // children.
    ParticleSystem& child = Emitter(w, "Child", &parent.transform());
    ParticleSystem& grandchild = Emitter(w, "Grandchild", &child.transform());
    for (ParticleSystem* ps : {&parent, &child, &grandchild}) ps->SetRateOverTime(10.0f);
    w.RunFor(0.5f);
    parent.Stop(false, StopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(parent.isPlaying());
    EXPECT_TRUE(child.isEmitting()) << "without children only the effect itself stops";
    // The parent has already stopped, but the call must still pass on to the children.
    parent.Stop(true, StopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(child.isPlaying());
    EXPECT_FALSE(grandchild.isPlaying());
    EXPECT_EQ(grandchild.particleCount(), 0);
    parent.Play(false);
    EXPECT_TRUE(parent.isEmitting());
    EXPECT_FALSE(child.isEmitting());
    parent.Play(true);
    EXPECT_TRUE(grandchild.isEmitting());
}

// Particles emitted at the origin, then the emitter (and the custom space) move 10 along +X.
TEST(ParticleSystem, ParticlesLiveInTheirSimulationSpace) {
    struct Case {
        SimulationSpace space;
        float particleX;  // world x of the particles after the move
    };
    for (auto [space, particleX] : {Case{SimulationSpace::World, 0.0f}, Case{SimulationSpace::Local, 10.0f},
                                    Case{SimulationSpace::Custom, 10.0f}}) {
        TestWorld w;
        GameObject& ground = w.Create("Ground");
        ParticleSystem& ps = Emitter(w);
        // A radius of 0 puts each particle exactly at the emitter, so its x after the move depends
        // on the space alone.
        ps.SetShape(EmitterShape::Sphere, 0.0f, 0.0f);
        if (space == SimulationSpace::Custom) ps.SetCustomSimulationSpace(&ground.transform());
        else ps.SetSimulationSpace(space);
        ps.Emit(3);
        // For a custom space the ground moves and the emitter stays put, which shows that the
        // particles follow the space and not the emitter.
        if (space == SimulationSpace::Custom) ground.transform().SetPosition({10, 0, 0});
        else ps.transform().SetPosition({10, 0, 0});
        w.Frame();
        const Matrix4 toWorld = ps.SimulationToWorld();
        for (const Particle& p : ps.particles()) {
            // The fourth component of 1 makes the matrix apply its translation as well; with 0
            // only turn and scale would count.
            const Vector3 world = Vector3(toWorld * Vector4(p.position, 1.0f));
            EXPECT_NEAR(world.x, particleX, 1e-4f) << "space " << static_cast<int>(space);
        }
    }
}

// An effect popping in from scale 0 (a pickup, a window) emits while its space has no size yet:
// its particles stay numbers and show once it grows.
TEST(ParticleSystem, AnEffectUnderAParentOfScaleZeroStillMakesSoundParticles) {
    for (SimulationSpace space : {SimulationSpace::Local, SimulationSpace::World}) {
        SCOPED_TRACE(static_cast<int>(space));
        TestWorld w;
        GameObject& parent = w.Create("Popping");
        // A matrix with scale 0 has no inverse. Bringing a world direction such as gravity into
        // this space by plain inversion would give infinities or NaN, and a particle that once
        // holds them never recovers.
        parent.transform().SetLocalScale(Vector3(0.0f));
        ParticleSystem& ps = Emitter(w, "Emitter", &parent.transform());
        ps.SetSimulationSpace(space);
        // Gravity and a start speed make the velocities pass through the space conversion too, not
        // only the positions.
        ps.SetGravityModifier(1.0f);
        ps.SetStartSpeed(1.0f, 1.0f);
        ps.Emit(5);
        w.RunFrames(3);
        parent.transform().SetLocalScale(Vector3(1.0f));
        w.RunFrames(3);
        // Stops the test if particles were lost, as the loop below would otherwise have nothing to
        // check.
        ASSERT_EQ(ps.particleCount(), 5);
        for (const Particle& p : ps.particles()) {
            EXPECT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.position.y) && std::isfinite(p.position.z));
            EXPECT_TRUE(std::isfinite(p.velocity.y));
        }
    }
}

// Particles riding a road piece stay where they are when the piece is destroyed (skid smoke must
// not jump to the world's origin), and the effect goes on in world space.
TEST(ParticleSystem, ParticlesOfADestroyedCustomSpaceStayWhereTheyWere) {
    TestWorld w;
    GameObject& road = w.Create("Road piece");
    // Road and emitter share a place, so the particles are stored at 0 relative to the road. If
    // those numbers were kept without conversion when the road goes, the particles would land at
    // world z 0 instead of 100.
    road.transform().SetPosition({0, 0, 100});
    ParticleSystem& ps = Emitter(w);
    ps.transform().SetPosition({0, 0, 100});
    ps.SetShape(EmitterShape::Sphere, 0.0f, 0.0f);
    ps.SetCustomSimulationSpace(&road.transform());
    ps.Emit(3);
    w.Frame();
    w.scene.Destroy(road);
    w.RunFrames(2);
    // With its transform gone the custom space cannot be used any longer, so the effect has
    // switched itself to world space.
    EXPECT_EQ(ps.simulationSpace(), SimulationSpace::World);
    const Matrix4 toWorld = ps.SimulationToWorld();
    for (const Particle& p : ps.particles())
        EXPECT_NEAR(Vector3(toWorld * Vector4(p.position, 1.0f)).z, 100.0f, 1e-3f);
}

TEST(ParticleSystem, ChangingTheSpaceLeavesParticlesWhereTheyAre) {
    TestWorld w;
    GameObject& road = w.Create("Road");
    road.transform().SetPosition({0, 0, 50});
    ParticleSystem& ps = Emitter(w);
    ps.transform().SetPosition({3, 0, 0});
    ps.SetShape(EmitterShape::Sphere, 0.0f, 0.0f);
    ps.Emit(1);
    // The particle at world (3, 0, 0) is stored anew relative to the road at z 50, as (3, 0, -50).
    // No frame runs here, so the setter itself must convert. Once the road is at z 40 the same
    // numbers mean world z -10.
    ps.SetCustomSimulationSpace(&road.transform());
    const Vector3 world = Vector3(ps.SimulationToWorld() * Vector4(ps.particles()[0].position, 1.0f));
    EXPECT_NEAR(glm::distance(world, Vector3(3, 0, 0)), 0.0f, 1e-4f);
    road.transform().SetPosition({0, 0, 40});
    const Vector3 moved = Vector3(ps.SimulationToWorld() * Vector4(ps.particles()[0].position, 1.0f));
    EXPECT_NEAR(glm::distance(moved, Vector3(3, 0, -10)), 0.0f, 1e-4f) << "now it rides the road";
}

TEST(ParticleSystem, GravityPullsParticlesDown) {
    TestWorld w;
    ParticleSystem& ps = Emitter(w);
    // In world space, with the emitter at the origin, the stored y is the distance fallen.
    ps.SetSimulationSpace(SimulationSpace::World);
    ps.SetShape(EmitterShape::Sphere, 0.0f, 0.0f);
    ps.SetGravityModifier(1.0f);
    ps.Emit(1);
    w.RunFor(1.0f);
    // Fallen about g t^2 / 2 in one second (frame steps add a little).
    EXPECT_NEAR(ps.particles()[0].position.y, -0.5f * ParticleSystem::kGravity, 0.15f);
}

TEST(ParticleSystem, ConeParticlesLeaveAlongTheEmitterForwardWithinTheAngle) {
    TestWorld w;
    ParticleSystem& ps = Emitter(w);
    ps.SetSimulationSpace(SimulationSpace::World);
    ps.transform().SetEulerAngles({-90, 0, 0});  // +Z turned to point up
    ps.SetShape(EmitterShape::Cone, 20.0f, 0.5f);
    ps.SetStartSpeed(4.0f, 4.0f);
    ps.Emit(200);
    // No frame has run since Emit, so these are the values at birth. The emitter points up, which
    // makes x and z the plane of the cone's base: the start must lie within its radius of 0.5 and
    // the direction within 20 degrees of up.
    for (const Particle& p : ps.particles()) {
        EXPECT_NEAR(glm::length(p.velocity), 4.0f, 1e-3f);
        EXPECT_LE(math::Angle(p.velocity, math::kUp), 20.0f + 1e-3f);
        EXPECT_LE(glm::length(Vector2(p.position.x, p.position.z)), 0.5f + 1e-4f);
    }
}

TEST(ParticleSystem, ColourAndSizeFollowTheirLifetimeCurves) {
    TestWorld w;
    ParticleSystem& ps = Emitter(w);
    ps.SetStartLifetime(2.0f, 2.0f);
    ps.SetStartColor({1, 0.5f, 0.5f, 1});
    ps.SetStartSize(2.0f, 2.0f);
    ps.SetColorOverLifetime({ColorKey{0.0f, Color::White()}, ColorKey{1.0f, Color{1, 0, 1, 0}}});
    ps.SetSizeOverLifetime(1.0f, 0.0f);
    ps.Emit(1);
    // Half of the 2 s lifetime. The colour curve is then at (1, 0.5, 1, 0.5) and multiplies the
    // start colour, so green is 0.5 * 0.5 = 0.25 and alpha 0.5. The size is 2 * 0.5 = 1.
    w.RunFor(1.0f);
    const Particle& p = ps.particles()[0];
    const Color c = ps.CurrentColor(p);
    EXPECT_NEAR(c.g, 0.25f, 0.01f);
    EXPECT_NEAR(c.a, 0.5f, 0.01f);
    EXPECT_NEAR(ps.CurrentSize(p), 1.0f, 0.02f);
}

TEST(ParticleSystem, ThePoolCapsTheCountAtMaxParticles) {
    TestWorld w;
    ParticleSystem& ps = Emitter(w);
    ps.SetMaxParticles(50);
    ps.SetRateOverTime(1000.0f);
    // A thousand particles come due and none dies in this time, so no place in the pool is freed
    // and the count stays at the cap.
    w.RunFor(1.0f);
    EXPECT_EQ(ps.particleCount(), 50);
}

TEST(ParticleSystem, APutAwayEffectComesBackEmptyAndPlaysOnWake) {
    TestWorld w;
    ParticleSystem& ps = Emitter(w);
    ps.SetRateOverTime(10.0f);
    w.RunFor(1.0f);
    ps.gameObject().SetActive(false);
    // Read without a frame in between: deactivating clears the particles at once, and activating
    // starts emission anew without bringing the old ones back.
    EXPECT_EQ(ps.particleCount(), 0);
    ps.gameObject().SetActive(true);
    EXPECT_TRUE(ps.isEmitting()) << "plays on wake again";
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST(ParticleSystem, ACopyEmitsLikeItsOriginal) {
    TestWorld w;
    GameObject& prefab = w.scene.CreateTemplate("Sparks");
    auto& ps = prefab.AddComponent<ParticleSystem>();
    // Leaves the burst at time 0 as the only source, so the first frame of the copy must give
    // exactly 12.
    ps.SetRateOverTime(0.0f);
    ps.SetBursts({ParticleBurst{0.0f, 12, 1, 0.01f}});
    ps.SetStartLifetime(3.0f, 3.0f);
    ps.SetMaxParticles(40);
    // The space points at the template's own transform. The copy has to point at its own instead,
    // or its particles would ride on the template.
    ps.SetCustomSimulationSpace(&prefab.transform());
    GameObject& copy = w.scene.Instantiate(prefab);
    w.Frame();
    auto* copied = copy.GetComponent<ParticleSystem>();
    EXPECT_EQ(copied->particleCount(), 12);
    EXPECT_EQ(copied->simulationSpace(), SimulationSpace::Custom);
    EXPECT_EQ(copied->customSimulationSpace(), &copy.transform()) << "a space inside the copy is the copy's";
}

}  // namespace
}  // namespace rb
