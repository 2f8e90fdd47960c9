/*
 * Exercises object lifetime, copying, look-ups and parenting in small scenes, each built in its
 * own TestWorld. Destroy only takes effect when a frame is run, while DestroyImmediate acts at
 * once, so the tests step the world before they expect a Ref to read null. One shared component
 * with references of several kinds serves for the copying tests, and its second base class lets
 * the same component be found through an interface.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

// Does not derive from Component, so a Ref or a look-up by this type must work with a pointer to
// another base of the same object.
struct IShootable {
    virtual ~IShootable() = default;
    virtual int Points() const = 0;
};

class Target : public Component, public IShootable {
public:
    int _points = 1;
    Ref<Transform> _aim;
    Ref<Target> _buddy;
    Ref<GameObject> _outside;
    std::vector<Ref<GameObject>> _parts;
    Color _tint = Color::White();
    // Each field visited here is checked on the copy in the Instantiate test below; a new field
    // needs a line here and a check there.
    void Fields(FieldVisitor& v) override {
        v("_points", _points);
        v("_aim", _aim);
        v("_buddy", _buddy);
        v("_outside", _outside);
        v("_parts", _parts);
        v("_tint", _tint);
    }
    int Points() const override { return _points; }
};
const ComponentRegistration<Target> kTarget{"ObjectsTest.Target"};

TEST(Ref, ReadsNullOnceTheTargetIsDestroyed) {
    test::TestWorld world;
    GameObject& go = world.Create("car");
    auto& t = go.AddComponent<Target>();
    Ref<Target> ref(t);
    // The cast moves the pointer to the second base, so this Ref is given a different address from
    // the one above and must still notice the same destruction.
    Ref<IShootable> asInterface(static_cast<IShootable*>(&t));
    Ref<GameObject> object(go);
    EXPECT_EQ(ref.Get(), &t);
    EXPECT_EQ(asInterface->Points(), 1);
    world.scene.Destroy(go);
    EXPECT_TRUE(ref) << "Destroy waits for the end of the frame";
    // The destruction happens in this frame. From here on go and t may be freed, and only the Refs
    // may be asked.
    world.Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(asInterface);
    EXPECT_FALSE(object);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST(Ref, DestroyImmediateNullsAtOnce) {
    test::TestWorld world;
    GameObject& go = world.Create("x");
    auto& t = go.AddComponent<Target>();
    Ref<Target> ref(t);
    // Destroys the component alone; its game object stays alive, as the last check shows.
    world.scene.DestroyImmediate(t);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go.GetComponent<Target>(), nullptr);
    EXPECT_TRUE(Ref<GameObject>(go));
}

// Tries to save its child from its own destruction (letting a trail fade out on its own), or
// leaves a new child behind while it goes.
class Rescuer : public Component {
public:
    enum class Move { DetachChild, AdoptChild, MakeChild } move = Move::DetachChild;
    Ref<GameObject> outsider;
    // Points at a Ref owned by the test, because the component is gone by the time the result is
    // read. It must be set before MakeChild runs.
    Ref<GameObject>* made = nullptr;
    void OnDestroy() override {
        // Null when there is no child, which makes both of the re-parenting moves do nothing.
        Transform* child = transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
        switch (move) {
            case Move::DetachChild: if (child) child->SetParent(nullptr); break;
            case Move::AdoptChild: if (child && outsider) child->SetParent(&outsider->transform()); break;
            // The new object is hung under the transform that is being destroyed, so it has to be
            // destroyed along with it.
            case Move::MakeChild: *made = scene().CreateGameObject("Left behind", &transform()); break;
        }
    }
};

TEST(Destroy, NothingLeavesADyingTreeAndWhatIsMadeInsideItGoesWithIt) {
    // Each move gets a fresh world and log, so a message from one pass cannot satisfy the check of
    // the next.
    for (auto move : {Rescuer::Move::DetachChild, Rescuer::Move::AdoptChild, Rescuer::Move::MakeChild}) {
        SCOPED_TRACE(static_cast<int>(move));
        test::TestWorld world;
        LogCapture log;
        GameObject& outsider = world.Create("Outsider");
        GameObject& parent = world.Create("Parent");
        Ref<GameObject> child(world.Create("Child", &parent.transform()));
        auto& rescuer = parent.AddComponent<Rescuer>();
        rescuer.move = move;
        rescuer.outsider = outsider;
        Ref<GameObject> made;
        rescuer.made = &made;
        world.scene.Destroy(parent);
        world.RunFrames(2);  // freed at the end of the frame; the roots are walked again after
        EXPECT_FALSE(child) << "the child goes with its parent";
        EXPECT_EQ(outsider.transform().childCount(), 0);
        // A child that got away, or one made too late to be destroyed, would show up here as an
        // additional root.
        EXPECT_EQ(world.scene.roots().size(), 1u) << "only the outsider is left";
        // MakeChild never tries to re-parent anything, so only the other two moves expect the
        // refusal in the log.
        if (move == Rescuer::Move::MakeChild) EXPECT_FALSE(made) << "made inside the dying tree, gone with it";
        else EXPECT_TRUE(log.Contains("cannot change parent"));
    }
}

TEST(Instantiate, CopiesFieldsAndRemapsReferencesInsideTheTree) {
    test::TestWorld world;
    GameObject& outside = world.Create("road");
    GameObject& tpl = world.scene.CreateTemplate("soldier");
    tpl.SetLayer(7);
    tpl.SetTag("Enemy");
    GameObject& head = world.scene.CreateGameObject("head", &tpl.transform());
    head.transform().SetLocalPosition({0, 1.7f, 0});
    auto& body = tpl.AddComponent<Target>();
    auto& headTarget = head.AddComponent<Target>();
    body._points = 10;
    body._tint = Color::Red();
    // The references cover both cases: _aim, _buddy and the first part lie inside the template's
    // tree and must move to the copy, while _outside and the second part must keep their target.
    body._aim.Reset(&head.transform());
    body._buddy.Reset(&headTarget);
    body._outside.Reset(&outside);
    body._parts = {Ref<GameObject>(head), Ref<GameObject>(outside)};
    // Closes a cycle between the two components, so the remapping has to come out right whichever
    // of them is copied first.
    headTarget._buddy.Reset(&body);

    GameObject& copy = world.scene.Instantiate(tpl);
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_EQ(copy.layer(), 7);
    EXPECT_EQ(copy.tag(), "Enemy");
    auto* copyBody = copy.GetComponent<Target>();
    ASSERT_NE(copyBody, nullptr);
    ASSERT_NE(copyBody, &body);
    GameObject& copyHead = copy.transform().GetChild(0)->gameObject();
    EXPECT_EQ(copyBody->_points, 10);
    EXPECT_EQ(copyBody->_tint, Color::Red());
    EXPECT_EQ(copyBody->_aim.Get(), &copyHead.transform()) << "inside the tree: points at the copy";
    EXPECT_EQ(copyBody->_buddy.Get(), copyHead.GetComponent<Target>());
    EXPECT_EQ(copyHead.GetComponent<Target>()->_buddy.Get(), copyBody);
    EXPECT_EQ(copyBody->_outside.Get(), &outside) << "outside the tree: unchanged";
    ASSERT_EQ(copyBody->_parts.size(), 2u);
    EXPECT_EQ(copyBody->_parts[0].Get(), &copyHead);
    EXPECT_EQ(copyBody->_parts[1].Get(), &outside);
    // The copy's root stands at the origin, so the head's local height of 1.7 is also its world
    // height.
    EXPECT_NEAR(copyHead.transform().position().y, 1.7f, 1e-6f);
    EXPECT_EQ(body._aim.Get(), &head.transform()) << "the template is untouched";

    // Given a component, Instantiate copies the game object it sits on and returns the matching
    // component of the copy. The copy keeps the plain name, with no suffix.
    auto& fromComponent = world.scene.Instantiate(headTarget);
    EXPECT_NE(&fromComponent, &headTarget);
    EXPECT_EQ(fromComponent.gameObject().name(), "head");
}

TEST(Instantiate, PlacesTheCopyUnderTheParentWithItsLocalPose) {
    test::TestWorld world;
    GameObject& parent = world.Create("pool");
    parent.transform().SetPosition({10, 0, 0});
    GameObject& tpl = world.scene.CreateTemplate("shell");
    tpl.transform().SetLocalPosition({1, 0, 0});
    // The template's local x of 1 is kept under a parent at x 10, which gives 10 + 1 = 11. Keeping
    // the world pose instead would leave it at 1.
    GameObject& copy = world.scene.Instantiate(tpl, &parent.transform());
    EXPECT_EQ(copy.transform().parent(), &parent.transform());
    EXPECT_NEAR(copy.transform().position().x, 11.0f, 1e-5f);
    // The pose given here replaces the template's own. A turn of 90 degrees about y makes forward
    // point along +x.
    GameObject& placed = world.scene.Instantiate(tpl, Vector3{0, 5, 0}, math::Euler(0, 90, 0));
    EXPECT_NEAR(placed.transform().position().y, 5.0f, 1e-5f);
    EXPECT_NEAR(placed.transform().forward().x, 1.0f, 1e-5f);
}

TEST(Lookups, FindComponentsAndInterfacesInTreeAndScene) {
    test::TestWorld world;
    GameObject& a = world.Create("a");
    GameObject& b = world.Create("b", &a.transform());
    GameObject& c = world.Create("c", &b.transform());
    GameObject& d = world.Create("d");
    auto& tb = b.AddComponent<Target>();
    auto& tc = c.AddComponent<Target>();
    auto& td = d.AddComponent<Target>();
    // The object itself has no Target, so the search goes on to the nearest one below it.
    EXPECT_EQ(a.GetComponentInChildren<Target>(), &tb);
    // The search upwards begins with the object itself, so c's own component is found before the
    // one on b.
    EXPECT_EQ(c.GetComponentInParent<IShootable>(), static_cast<IShootable*>(&tc));
    EXPECT_EQ(c.GetComponentInParent<Target>(), &tc);
    EXPECT_EQ(a.GetComponentsInChildren<IShootable>().size(), 2u);

    // Turning b off hides c as well, since c is then inactive in the hierarchy although its own
    // flag is still on.
    b.SetActive(false);
    EXPECT_EQ(a.GetComponentInChildren<Target>(), nullptr);
    EXPECT_EQ(a.GetComponentInChildren<Target>(true), &tb);
    EXPECT_EQ(world.scene.FindObjectsOfType<Target>(), (std::vector<Target*>{&td}));
    // Results follow scene order, with the whole tree under a before d.
    EXPECT_EQ(world.scene.FindObjectsOfType<Target>(true), (std::vector<Target*>{&tb, &tc, &td}));
    b.SetActive(true);
    EXPECT_EQ(world.scene.Find("a/b/c"), &c);
    // A bare name matches at any depth, not just among the roots.
    EXPECT_EQ(world.scene.Find("c"), &c);
}

TEST(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalPose) {
    test::TestWorld world;
    GameObject& road = world.Create("road");
    road.transform().SetPositionAndRotation({0, 0, 100}, math::Euler(0, 90, 0));
    GameObject& rider = world.Create("rider");
    rider.transform().SetPosition({5, 1, 100});
    // Keeps the world pose by default, so the local pose is worked out anew against the turned
    // road.
    rider.transform().SetParent(&road.transform());
    EXPECT_NEAR(glm::length(rider.transform().position() - Vector3(5, 1, 100)), 0.0f, 1e-4f);
    // The road moves 10 back along z without turning, so the rider goes from 100 to 90 with it.
    road.transform().SetPosition({0, 0, 90});
    EXPECT_NEAR(rider.transform().position().z, 90.0f, 1e-4f);
    // With false the local numbers are kept as they are, and they become the world pose because
    // there is no parent any more.
    rider.transform().SetParent(nullptr, false);
    EXPECT_NEAR(glm::length(rider.transform().position() - rider.transform().localPosition()), 0.0f, 1e-6f);
    EXPECT_EQ(world.scene.roots().size(), 2u);
}

TEST(TransformTest, VersionGrowsWhenAnAncestorMoves) {
    test::TestWorld world;
    GameObject& a = world.Create("a");
    GameObject& b = world.Create("b", &a.transform());
    (void)b.transform().position();
    const uint32_t before = b.transform().version();
    a.transform().SetPosition({1, 2, 3});
    // Only the ancestor was moved between the two readings. The test asks for a different number,
    // not for a step of one.
    EXPECT_NE(b.transform().version(), before);
    EXPECT_NEAR(b.transform().position().x, 1.0f, 1e-6f);
}

}  // namespace
}  // namespace rb
