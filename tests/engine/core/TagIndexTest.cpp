// Tag look-ups come from the scene's index, and must answer exactly what a walk of the scene in
// order would: the first active object with the tag, and all of them in scene order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

// What the look-ups mean: a depth-first, pre-order walk of the active objects.
void Walk(const GameObject& go, std::string_view tag, std::vector<GameObject*>& out) {
    // Everything under an inactive object is inactive too, so leaving the whole branch out loses
    // nothing.
    if (!go.activeInHierarchy()) return;
    // Added before its children are visited, which gives the parent-first order. The const_cast
    // only makes the result comparable with what the scene returns.
    if (go.CompareTag(tag)) out.push_back(const_cast<GameObject*>(&go));
    for (const Transform* child : go.transform().children()) Walk(child->gameObject(), tag, out);
}
std::vector<GameObject*> Expected(const Scene& scene, std::string_view tag) {
    std::vector<GameObject*> out;
    for (const GameObject* root : scene.roots()) Walk(*root, tag, out);
    return out;
}

TEST(TagIndex, AnswersAsAWalkOfTheSceneWouldThroughRetagsMovesDeactivationsAndDestruction) {
    const std::vector<std::string> tags = {"Untagged", "Player", "Enemy", "MainCamera", "Respawn"};
    // A fixed seed repeats the same steps on each run, so a failing round can be reproduced.
    Random::Seed(3);
    test::TestWorld world;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 120; ++i) {
        // About one object in five becomes a root and the others hang under a random earlier one,
        // which gives trees of uneven depth.
        Transform* parent = objects.empty() || Random::Value() < 0.2f
                                ? nullptr
                                : &objects[static_cast<size_t>(Random::Range(0, static_cast<int>(objects.size())))]->transform();
        GameObject& go = world.Create("o" + std::to_string(i), parent);
        go.SetTag(tags[static_cast<size_t>(Random::Range(0, static_cast<int>(tags.size())))]);
        objects.push_back(&go);
    }
    GameObject& dormant = world.scene.CreateTemplate("template");
    dormant.SetTag("Player");  // templates are never found

    for (int round = 0; round < 200; ++round) {
        GameObject& go = *objects[static_cast<size_t>(Random::Range(0, static_cast<int>(objects.size())))];
        // The upper bound is excluded, as the indexing by size() also relies on, so this draws 0
        // to 3 and the default branch handles 3.
        switch (Random::Range(0, 4)) {
            case 0:
                go.SetTag(tags[static_cast<size_t>(Random::Range(0, static_cast<int>(tags.size())))]);
                break;
            case 1: {
                GameObject& other = *objects[static_cast<size_t>(Random::Range(0, static_cast<int>(objects.size())))];
                bool underGo = false;  // never under itself
                // Climbs from the new parent to its root. Meeting go on the way, or at the very
                // start when both are the same object, means the move would close a loop.
                for (const Transform* t = &other.transform(); t; t = t->parent()) underGo = underGo || t == &go.transform();
                if (!underGo) go.transform().SetParent(Random::Value() < 0.2f ? nullptr : &other.transform());
                break;
            }
            case 2:
                // Takes a whole branch out of the results or brings it back, without changing a
                // tag.
                go.SetActive(!go.activeSelf());
                break;
            default:
                if (objects.size() > 20) {
                    DestroyImmediate(go);
                    // Destroying one object also kills everything below it, so several pointers
                    // may have to go. This must happen before the frame runs, because IsAlive
                    // reads the destroyed objects.
                    std::erase_if(objects, [](GameObject* o) { return !o->IsAlive(); });
                }
                break;
        }
        // Compared before the frame runs, so the index must be right immediately after each change
        // and not just once the frame has ended.
        for (const std::string& tag : tags) {
            const auto expected = Expected(world.scene, tag);
            ASSERT_EQ(world.scene.FindGameObjectsWithTag(tag), expected) << "round " << round << ", tag " << tag;
            ASSERT_EQ(world.scene.FindWithTag(tag), expected.empty() ? nullptr : expected.front())
                << "round " << round << ", tag " << tag;
        }
        world.Frame();
    }
    EXPECT_EQ(world.scene.FindWithTag("NoSuchTag"), nullptr);
}

TEST(TagIndex, AnAncestorComesBeforeWhatIsUnderItAndAnInstanceIsIndexedToo) {
    test::TestWorld world;
    GameObject& root = world.Create("root");
    GameObject& child = world.Create("child", &root.transform());
    child.SetTag("Enemy");
    root.SetTag("Enemy");  // tagged later, but first in scene order
    EXPECT_EQ(world.scene.FindWithTag("Enemy"), &root);
    // The copy brings its tags along and becomes a later root, so its two objects follow both of
    // the originals.
    GameObject& copy = world.scene.Instantiate(root);
    EXPECT_EQ(world.scene.FindGameObjectsWithTag("Enemy"),
              (std::vector<GameObject*>{&root, &child, &copy, &copy.transform().GetChild(0)->gameObject()}));
    // The child goes with its root, leaving the copy as the first match without a frame in
    // between.
    DestroyImmediate(root);
    EXPECT_EQ(world.scene.FindWithTag("Enemy"), &copy);
}

}  // namespace
}  // namespace rb
