/*
 * Builds box and sphere objects in a TestWorld, records the contacts an object receives, and runs
 * frames until a condition holds. Tests create objects first, let frames run, and then read the
 * log or the objects.
 */
#pragma once
// Builders and a contact recorder shared by the physics tests.
#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

namespace rb::test {

// The position is in world space even with a parent, because it is set after parenting. The
// collider comes last, so it starts out on the right layer and in the right place.
inline GameObject& MakeBox(TestWorld& w, const std::string& name, const Vector3& position, const Vector3& size,
                           int layer = 0, Transform* parent = nullptr) {
    GameObject& go = w.Create(name, parent);
    go.SetLayer(layer);
    go.transform().SetPosition(position);
    go.AddComponent<BoxCollider>().SetSize(size);
    return go;
}

inline GameObject& MakeSphere(TestWorld& w, const std::string& name, const Vector3& position, float radius,
                              int layer = 0, Transform* parent = nullptr) {
    GameObject& go = w.Create(name, parent);
    go.SetLayer(layer);
    go.transform().SetPosition(position);
    go.AddComponent<SphereCollider>().SetRadius(radius);
    return go;
}

// Writes down every physics callback its object receives.
class ContactLog final : public Component {
public:
    // The collision is filled in for "collision" entries and stays default for trigger entries.
    // The collider pointer is not owned.
    struct Entry {
        std::string what;  // "enter", "exit" or "collision"
        Collider* other = nullptr;
        Collision collision;
    };
    std::vector<Entry> entries;

    void OnTriggerEnter(Collider& other) override { entries.push_back({"enter", &other, {}}); }
    void OnTriggerExit(Collider& other) override { entries.push_back({"exit", &other, {}}); }
    void OnCollisionEnter(const Collision& c) override { entries.push_back({"collision", c.collider, c}); }

    int Count(std::string_view what) const {
        int n = 0;
        for (const Entry& e : entries) n += e.what == what;
        return n;
    }
    // Gives null when nothing matches. The pointer leads into the vector, so a later callback that
    // adds an entry can invalidate it.
    const Entry* First(std::string_view what) const {
        for (const Entry& e : entries)
            if (e.what == what) return &e;
        return nullptr;
    }
    // "enter,exit,..." for compact expectations.
    std::string Sequence() const {
        std::string s;
        for (const Entry& e : entries) s += (s.empty() ? "" : ",") + e.what;
        return s;
    }
};

// Steps the world until `done` holds or `seconds` of game time pass; true when it held.
template <class Pred>
bool RunUntilTrue(TestWorld& w, float seconds, Pred done) {
    // The condition is tested before each frame, so one that already holds costs no frame. The
    // final test covers the last frame, and the case of no time at all.
    const double end = w.Now() + seconds;
    while (w.Now() < end) {
        if (done()) return true;
        w.Frame();
    }
    return done();
}

}  // namespace rb::test
