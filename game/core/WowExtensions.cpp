#include "game/core/WowExtensions.h"

#include <limits>

#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"

namespace rb {

namespace {
// A tween must not go on driving an object that is on its way out (a destroyed-at-end-of-frame
// child would still be moved this frame); tweens target the object or one of its components.
void KillTweensOf(GameObject& child) {
    Tween::KillAll(child);
    for (const auto& component : child.components()) Tween::KillAll(*component);
}
}  // namespace

void WowExtensions::DestroyChildren(Transform& parent, bool immediate) {
    if (immediate) {
        // Destroying at once shrinks the child list under us: walk it from the end.
        for (int i = parent.childCount() - 1; i >= 0; --i) {
            // A child's own clean-up may have taken siblings with it.
            if (i >= parent.childCount()) continue;
            GameObject& child = parent.GetChild(i)->gameObject();
            KillTweensOf(child);
            parent.scene().DestroyImmediate(child);
        }
        return;
    }
    for (Transform* child : parent.children()) {
        KillTweensOf(child->gameObject());
        parent.scene().Destroy(child->gameObject());
    }
}

int WowExtensions::RandomValue(const Vector2Int& range, bool includeMax) {
    // The top of the int range cannot be made exclusive by one more; it is then left out.
    const bool canInclude = includeMax && range.y < std::numeric_limits<int>::max();
    return Random::Range(range.x, canInclude ? range.y + 1 : range.y);
}

}  // namespace rb
