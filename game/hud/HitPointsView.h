#pragma once
// A hit point bar: a filled image showing current over maximum hit points, inside a container
// that is shown and hidden. The player's bar and the bars of damageable enemies are this.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace rb {

class Image;

class HitPointsView final : public Component {
public:
    static constexpr float kAnimationSeconds = 1.15f;

    void Fields(FieldVisitor& v) override;

    // Full and hidden.
    void Init(int maxHp);
    void Show();
    void Hide();
    // At once, without showing the bar; zero or negative hit points show an empty bar.
    void SetHpValue(int currentHp);
    // Shows the bar and moves the fill linearly to the new value over 1.15 s, from wherever an
    // earlier change had got to.
    void AnimateHpValue(int currentHp);

    bool isShown() const { return _isShown; }
    int maxHp() const { return _maxHp; }
    float fill() const;

private:
    // A maximum of zero or less has no meaningful share: it shows an empty bar.
    float FractionOf(int currentHp) const;
    void SetFill(float amount);
    Sequence AnimateFill(int currentHp);

    Ref<Image> _fillImage;
    Ref<GameObject> _hpBarBase;
    bool _isShown = false;
    int _maxHp = 0;
    SequenceHandle _hPLossRoutine;
};

}  // namespace rb
