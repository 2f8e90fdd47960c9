#include "engine/ui/CanvasGroup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace rb {

namespace {
const ComponentRegistration<CanvasGroup> kRegistration{"CanvasGroup"};
}  // namespace

// A group is a UI element too: its children are laid out in its rectangle. A group given no
// rectangle of its own wraps the whole of its parent's.
void CanvasGroup::Awake() {
    if (GetComponent<RectTransform>()) return;
    auto& rect = gameObject().AddComponent<RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
}

}  // namespace rb
