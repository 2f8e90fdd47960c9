#pragma once
// A group of UI elements faded and switched together: its opacity multiplies into everything below
// it (and into nested groups), it can make the buttons below it not interactable, and when it does
// not block input the pointer passes through its elements to whatever lies underneath.
#include <algorithm>

#include "engine/core/Component.h"

namespace rb {

class CanvasGroup final : public Component {
public:
    void Fields(FieldVisitor& v) override {
        v("_alpha", _alpha, Range{0.0f, 1.0f});
        v("_interactable", _interactable);
        v("_blocksRaycasts", _blocksRaycasts);
        v("_ignoreParentGroups", _ignoreParentGroups);
    }

    float alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = std::clamp(alpha, 0.0f, 1.0f); }
    bool interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
    // A group that starts afresh: the groups above it no longer count below it.
    bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) { _ignoreParentGroups = ignore; }

protected:
    void Awake() override;

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace rb
