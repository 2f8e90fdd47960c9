/*
 * Builds a random world from a seed, changes it for up to 240 frames, and checks now and then that
 * overlap queries agree with what the scene says is live. Storm applies random operations before
 * each frame, while Vandal components act from inside the physics callbacks. Both draw from the
 * one generator that Storm seeds, so adding or moving a draw changes everything that follows it.
 * The run stops at the first frame that leaves a failure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "engine/math/Random.h"
#include "tests/engine/physics/PhysicsTestKit.h"

namespace rb {
namespace {

using test::MakeBox;
using test::MakeSphere;
using test::TestWorld;

// Now and then switches off or destroys what touches it, from inside the callbacks.
int gVandalCalls = 0;

class Vandal final : public Component {
public:
    void OnTriggerEnter(Collider& other) override { Act(other); }
    void OnTriggerExit(Collider& other) override { Act(other); }
    void OnCollisionEnter(const Collision& c) override { Act(*c.collider); }

private:
    // Range leaves out its upper bound, so the draw is 0 to 7 and three values in eight only count
    // the call. Case 3 destroys the collider at once, so nothing after the switch may touch
    // `other`.
    void Act(Collider& other) {
        ++gVandalCalls;
        switch (Random::Range(0, 8)) {
            case 0: other.SetEnabled(false); break;
            case 1: other.gameObject().SetActive(false); break;
            case 2: Destroy(other.gameObject()); break;
            case 3: DestroyImmediate(other); break;
            case 4: other.SetTrigger(!other.isTrigger()); break;
            default: break;
        }
    }
};

// Starts at the collider's own object and climbs to the root. A disabled or inactive body is
// passed over, so the answer may be a body further up, or null when no live one is left.
Rigidbody* NearestEnabledBody(const Collider& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (const auto& component : t->gameObject().components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && body->isActiveAndEnabled()) return body;
    return nullptr;
}

// Colliders the scene says are live must be found where they are; no others may be.
void ExpectWorldMatchesScene(TestWorld& w, int frame) {
    Physics::SyncTransforms();
    std::vector<Collider*> all;
    // `true` brings in disabled and inactive colliders too; the loop needs them to check that
    // queries do not find them.
    w.scene.FindObjectsOfType(all, true);
    std::array<Collider*, 256> found{};
    for (Collider* c : all) {
        const Vector3 at = c->transform().TransformPoint(c->center());
        const int n = Physics::OverlapSphereNonAlloc(at, 0.01f, found, LayerMask::All(), QueryTriggers::Collide);
        const bool listed = std::find(found.begin(), found.begin() + n, c) != found.begin() + n;
        EXPECT_EQ(listed, c->isActiveAndEnabled()) << "frame " << frame << ": " << c->gameObject().name();
        if (c->isActiveAndEnabled()) {
            EXPECT_EQ(c->attachedRigidbody(), NearestEnabledBody(*c))
                << "frame " << frame << ": " << c->gameObject().name();
        }
    }
}

void Storm(uint64_t seed) {
    TestWorld w;
    Random::Seed(seed);
    // The floor is not in `things`, so the random operations never pick it, but a Vandal that
    // touches it can still disable or destroy it.
    MakeBox(w, "floor", {0, -1, 0}, {40, 1, 40}).AddComponent<Vandal>();
    std::vector<Ref<GameObject>> things;
    auto spawn = [&](int i) {
        const Vector3 at{Random::Range(-8.0f, 8.0f), Random::Range(0.0f, 6.0f), Random::Range(-8.0f, 8.0f)};
        GameObject& go = i % 3 == 0 ? MakeBox(w, "box" + std::to_string(i), at, Vector3(Random::Range(0.3f, 2.0f)))
                                    : MakeSphere(w, "ball" + std::to_string(i), at, Random::Range(0.2f, 1.0f));
        // The index decides the mix: 20 gives a ball with a kinematic body and a trigger collider,
        // 30 a box with a dynamic body and a trigger, 21 a box with a Vandal and no body.
        if (i % 2 == 0) go.AddComponent<Rigidbody>().SetKinematic(i % 4 == 0);
        if (i % 5 == 0) go.GetComponent<Collider>()->SetTrigger(true);
        if (i % 7 == 0) go.AddComponent<Vandal>();
        MakeBox(w, "part" + std::to_string(i), at + Vector3(0, 0.5f, 0), Vector3(0.3f), 0, &go.transform());
        things.emplace_back(&go);
    };
    for (int i = 0; i < 40; ++i) spawn(i);

    for (int frame = 0; frame < 240; ++frame) {
        for (int op = 0; op < 6; ++op) {
            GameObject* go = things[static_cast<size_t>(Random::Range(0, static_cast<int>(things.size())))].Get();
            if (!go) {
                // The size of `things` is the next unused index, so names stay unique; the dead
                // entry keeps its slot.
                spawn(static_cast<int>(things.size()));
                continue;
            }
            GameObject* other = things[static_cast<size_t>(Random::Range(0, static_cast<int>(things.size())))].Get();
            Collider* collider = go->GetComponentInChildren<Collider>(true);
            Rigidbody* body = go->GetComponent<Rigidbody>();
            switch (Random::Range(0, 12)) {
                case 0: go->SetActive(!go->activeSelf()); break;
                case 1: if (collider) collider->SetEnabled(!collider->enabled()); break;
                case 2:
                    // Parenting an object to itself or to its own descendant would close a loop in
                    // the hierarchy.
                    if (other && other != go && !other->transform().IsChildOf(go->transform()))
                        go->transform().SetParent(&other->transform());
                    break;
                case 3: go->transform().SetParent(nullptr); break;
                case 4: go->transform().SetPosition({Random::Range(-8.0f, 8.0f), 3, Random::Range(-8.0f, 8.0f)}); break;
                case 5: go->SetLayer(Random::Range(0, 3)); break;
                case 6: if (body) body->SetKinematic(!body->isKinematic()); break;
                case 7: if (body) body->SetEnabled(!body->enabled()); else go->AddComponent<Rigidbody>(); break;
                case 8: if (body) body->AddExplosionImpulse(20.0f, {0, 0, 0}, 10.0f, 1.0f); break;
                case 9: Destroy(*go); break;
                case 10: if (collider) collider->SetTrigger(!collider->isTrigger()); break;
                default: go->transform().SetLocalScale(Vector3(Random::Range(0.5f, 1.5f))); break;
            }
        }
        // Layers 1 and 2 ignore each other for the first 30 frames of every 60, so the rule flips
        // while objects may be touching. Frame 75 gives 15 and ignores; the last frame, 239, gives
        // 59, so a full storm ends with the pair colliding again.
        Physics::IgnoreLayerCollision(1, 2, frame % 60 < 30);
        w.Frame();
        if (frame % 20 == 0) ExpectWorldMatchesScene(w, frame);
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(PhysicsStress, StaysConsistentThroughAStormOfChangesFromCodeAndCallbacks) {
    gVandalCalls = 0;
    for (uint64_t seed : {11, 12, 13, 14, 15}) {
        SCOPED_TRACE(seed);
        Storm(seed);
        if (HasFailure()) return;
    }
    EXPECT_GT(gVandalCalls, 100) << "callbacks took part in the storm";
}

}  // namespace
}  // namespace rb
