#pragma once
// A fight's test bench: the real scene, loop and physics with the combat content of content/
// (pool, bullets, effects, props, soldier), an empty store in memory and recording haptics. Helpers
// build walls and damageable targets and count what reaches them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/Haptics.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SavedStore.h"
#include "game/combat/BulletData.h"
#include "game/combat/BulletPool.h"
#include "game/combat/DestructableObject.h"
#include "game/combat/HitParticle.h"
#include "game/combat/HitParticleData.h"
#include "game/core/IDamageable.h"
#include "tests/game/core/FieldWiring.h"
#include "tests/support/TestWorld.h"

namespace rb::test {

// Every hit an IDamageable accepted (its OnTakeDamage), in order.
struct HitLog {
    struct Hit {
        int damage;
        BulletType type;
    };
    std::vector<Hit> hits;

    void Listen(IDamageable& target) {
        target.OnTakeDamage.Add(this, [this](int damage, BulletType type) { hits.push_back({damage, type}); });
    }
    int Total() const {
        int sum = 0;
        for (const Hit& h : hits) sum += h.damage;
        return sum;
    }
    int Count() const { return static_cast<int>(hits.size()); }
};

class CombatTest : public ::testing::Test {
protected:
    CombatTest() { Random::Seed(11); }

    KeyValueStore store;
    SavedStore::Scope useStore{store};
    RecordingHaptics haptics;
    Haptics::Scope useHaptics{haptics};
    TestWorld world;
    ContentLibrary& library = world.scene.System<ContentLibrary>();

    // A settings asset of the combat content, loaded into this world (tests may retune it before
    // the pool is built: the pool's lists share the loaded assets).
    template <class T = BulletData>
    std::shared_ptr<T> Asset(const std::string& name) {
        ContentErrors errors;
        auto asset = std::dynamic_pointer_cast<T>(library.LoadAsset(name, errors));
        EXPECT_TRUE(errors.empty()) << errors.ToString();
        EXPECT_NE(asset, nullptr) << name;
        return asset;
    }

    GameObject& Place(const std::string& templateName, const Vector3& position = Vector3(0.0f)) {
        ContentErrors errors;
        GameObject* original = library.LoadTemplate(templateName, errors);
        EXPECT_TRUE(errors.empty()) << errors.ToString();
        if (!original) {
            ADD_FAILURE() << "no template " << templateName;
            return world.Create("missing " + templateName);
        }
        // Placed as it is made: a collider moved later would only reach queries after a physics step.
        return world.scene.Instantiate(*original, position, Quaternion(1, 0, 0, 0));
    }

    BulletPool& Pool(const std::string& templateName = "combat_bullet_pool") {
        return *Place(templateName).GetComponent<BulletPool>();
    }

    // A static box, the way a road-side wall is.
    GameObject& Wall(const Vector3& center, const Vector3& size, int layer = 0, const std::string& name = "Wall") {
        GameObject& wall = world.Create(name);
        wall.SetLayer(layer);
        wall.transform().SetPosition(center);
        wall.AddComponent<BoxCollider>().SetSize(size);
        return wall;
    }

    // A static damageable box that never breaks in a test's lifetime.
    DestructableObject& Target(const Vector3& center, const Vector3& size, int layer = 0, int hitPoints = 100000) {
        GameObject& box = Wall(center, size, layer, "Target");
        auto& target = box.AddComponent<DestructableObject>();
        SetValue(target, "_hitPoints", hitPoints);
        return target;
    }

    // Effects of the pool that are out playing (pooled ones are inactive).
    static int ActiveEffects(const BulletPool& pool) {
        int n = 0;
        for (Transform* child : pool.transform().children())
            if (child->gameObject().activeSelf() && child->gameObject().GetComponent<HitParticle>()) ++n;
        return n;
    }
    template <class T>
    static int ChildrenWith(const BulletPool& pool) {
        int n = 0;
        for (Transform* child : pool.transform().children())
            if (child->gameObject().GetComponent<T>()) ++n;
        return n;
    }
};

}  // namespace rb::test
