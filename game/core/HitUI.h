#pragma once
// The player's screen-edge damage indicator: every accepted hit flashes it (in over 0.35 s, out
// over 0.35 s) and lights the mark of the side the hit came from.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/core/BulletType.h"

namespace rb {

class CanvasGroup;

class HitUI final : public Component {
public:
    static constexpr float kFadeSeconds = 0.35f;

    void Fields(FieldVisitor& v) override;

    // Flashes unless a flash is already running (a hit during a flash neither restarts nor
    // extends it), and always lights the mark for `type`: left, right, down, or the middle for
    // every other kind.
    void Show(BulletType type);
    bool flashing() const { return _damageUITween.IsActive(); }

private:
    void OnEnable() override;
    void OnDestroy() override;
    Tween FadeTo(float alpha);
    static void SetMark(const Ref<CanvasGroup>& mark, bool lit);

    Ref<CanvasGroup> _damageUI;
    Ref<CanvasGroup> _leftHit;
    Ref<CanvasGroup> _rightHit;
    Ref<CanvasGroup> _middleHit;
    Ref<CanvasGroup> _downHit;
    // The fade in progress (in, then out); inactive when no flash runs.
    Tween _damageUITween;
};

}  // namespace rb
