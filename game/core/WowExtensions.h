#pragma once
// Small conveniences the game calls everywhere: random picks from ranges and collections, child
// destruction, flattening vectors onto the ground plane, activating a component's object.
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>

#include "engine/core/Component.h"
#include "engine/math/Random.h"
#include "engine/math/Types.h"

namespace rb {

struct WowExtensions {
    WowExtensions() = delete;

    // Every child object of `parent`, with its running tweens killed first. `immediate` destroys
    // them now, last child first; otherwise at the end of the frame.
    static void DestroyChildren(Transform& parent, bool immediate);

    // Uniform float in [x, y].
    static float RandomValue(const Vector2& range) { return Random::Range(range.x, range.y); }
    // Uniform float in [x, y], the ends taken as floats.
    static float RandomValue(const Vector2Int& range) {
        return Random::Range(static_cast<float>(range.x), static_cast<float>(range.y));
    }
    // Uniform integer in [x, y), or [x, y] with `includeMax`.
    static int RandomValue(const Vector2Int& range, bool includeMax);

    // A uniformly chosen element, or null when the collection is empty.
    template <class C>
        requires(!std::is_pointer_v<std::remove_reference_t<C>>)
    static auto GetRandomElement(C& items) -> decltype(std::data(items)) {
        const size_t count = std::size(items);
        if (count == 0) return nullptr;
        return std::data(items) + Random::Range(0, static_cast<int>(count));
    }
    // The same for a collection that may be missing.
    template <class C>
    static auto GetRandomElement(C* items) -> decltype(std::data(*items)) {
        if (!items) return nullptr;
        return GetRandomElement(*items);
    }

    // Runs `action(self)` when it is set, and returns `self` for chaining.
    template <class T, class F>
    static T& With(T& self, F&& action) {
        if (IsSet(action)) action(self);
        return self;
    }
    template <class T, class F>
    static T& With(T& self, F&& action, bool condition) {
        if (condition && IsSet(action)) action(self);
        return self;
    }
    template <class T, class F, class P>
        requires std::is_invocable_r_v<bool, P&>
    static T& With(T& self, F&& action, P&& condition) {
        if (condition() && IsSet(action)) action(self);
        return self;
    }

    // 1 for a positive value, otherwise -1: zero counts as negative.
    static int Sign(float value) { return value > 0.0f ? 1 : -1; }

    static Vector3 XZOnly(const Vector3& v) { return {v.x, 0.0f, v.z}; }
    static Vector2 ToXZVector2(const Vector3& v) { return {v.x, v.z}; }
    static Vector3 ToXZVector3(const Vector2& v) { return {v.x, 0.0f, v.y}; }
    static Vector3Int ToXZVector3(const Vector2Int& v) { return {v.x, 0, v.y}; }

    static void Activate(Component& component) { component.gameObject().SetActive(true); }
    static void Deactivate(Component& component) { component.gameObject().SetActive(false); }

private:
    // Callables that can be empty (std::function, function pointers) are tested; lambdas always run.
    template <class F>
    static bool IsSet(const F& action) {
        if constexpr (std::is_pointer_v<F>) return action != nullptr;
        else if constexpr (requires { action.operator bool(); }) return static_cast<bool>(action);
        else return true;
    }
};

}  // namespace rb
