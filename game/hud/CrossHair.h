#pragma once
// The aiming cross: four petals around the aim point. It pops in when the player aims, its petals
// spread outwards while a burst lasts and come back when it ends.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace rb {

class CrossHair final : public Component {
public:
    static constexpr float kShowSeconds = 0.25f;
    static constexpr float kHideSeconds = 0.15f;
    static constexpr float kHideResetSeconds = 0.05f;

    void Fields(FieldVisitor& v) override;

    // The screen point the player aims through. The game's cross is its own aim point, so that the
    // petals go wherever the aim creeps; an aim point inside the cross would sit under a parent
    // that is scaled to nothing while hidden, where it has no screen position to move to.
    RectTransform* AimPoint() const { return _aimPoint.Get(); }

    // Grows the cross to full size, petals included (a hidden cross shrank its petals).
    void Show();
    // Shrinks the petals away and brings them home.
    void Hide();
    // Moves the petals out to `_shiftAmount` × (rest position + their outward direction).
    void StartFillAmount();
    // Moves the petals back to rest over `resetTimer` seconds.
    void ResetFillAmount(float resetTimer);

    Vector3 leftPetalOriginalPos() const { return _leftPetalOriginalPos; }
    Vector3 rightPetalOriginalPos() const { return _rightPetalOriginalPos; }
    Vector3 upPetalOriginalPos() const { return _upPetalOriginalPos; }
    Vector3 downPetalOriginalPos() const { return _downPetalOriginalPos; }

private:
    void Awake() override;
    void KillTweens();
    void KillScaleTweens();
    Tween MovePetal(const Ref<RectTransform>& petal, const Vector3& to, float seconds);
    Tween ScalePetal(const Ref<RectTransform>& petal, float scale, float seconds);

    float _shiftAmount = 1.0f;
    float _shiftTime = 0.1f;
    Ref<RectTransform> _leftPetal;
    Ref<RectTransform> _rightPetal;
    Ref<RectTransform> _upPetal;
    Ref<RectTransform> _downPetal;
    Vector3 _leftPetalOriginalPos{0.0f};
    Vector3 _rightPetalOriginalPos{0.0f};
    Vector3 _upPetalOriginalPos{0.0f};
    Vector3 _downPetalOriginalPos{0.0f};
    Tween _leftPetalTween;
    Tween _rightPetalTween;
    Tween _upPetalTween;
    Tween _downPetalTween;
    // The petals' shrink or grow, kept apart from their moves so that one never cuts the other.
    Tween _leftPetalScaleTween;
    Tween _rightPetalScaleTween;
    Tween _upPetalScaleTween;
    Tween _downPetalScaleTween;
    Ref<RectTransform> _aimPoint;
};

}  // namespace rb
