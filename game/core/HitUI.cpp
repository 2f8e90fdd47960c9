#include "game/core/HitUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"

namespace rb {

namespace {
const ComponentRegistration<HitUI> kRegistration{"HitUI"};
}

void HitUI::Fields(FieldVisitor& v) {
    v("_damageUI", _damageUI, Required{});
    v("_leftHit", _leftHit, Required{});
    v("_rightHit", _rightHit, Required{});
    v("_middleHit", _middleHit, Required{});
    v("_downHit", _downHit, Required{});
}

void HitUI::Show(BulletType type) {
    if (!_damageUITween.IsActive() && _damageUI) {
        // The fade out is remembered in its turn, so the flash counts as running until it has
        // faded out completely.
        // The fade's target may sit on another object than this indicator, so the callbacks hold
        // the indicator by reference and do nothing once it is gone.
        _damageUITween = FadeTo(1.0f).OnComplete([self = Ref<HitUI>(this)] {
            if (!self || !self->_damageUI) return;
            self->_damageUITween = self->FadeTo(0.0f).OnComplete([self] {
                if (!self) return;
                self->_damageUITween.Kill();
                self->_damageUITween = Tween();
            });
        });
    }
    SetMark(_downHit, type == BulletType::Down);
    SetMark(_rightHit, type == BulletType::Right);
    SetMark(_leftHit, type == BulletType::Left);
    SetMark(_middleHit, type != BulletType::Down && type != BulletType::Right && type != BulletType::Left);
}

void HitUI::OnEnable() {
    if (_damageUI) _damageUI->SetAlpha(0.0f);
}

// The flash's callbacks reach back into this indicator; they must not outlive it.
void HitUI::OnDestroy() { _damageUITween.Kill(); }

Tween HitUI::FadeTo(float alpha) {
    CanvasGroup& group = *_damageUI;
    return Tween::To<float>(group, [&group] { return group.alpha(); }, [&group](float a) { group.SetAlpha(a); },
                            alpha, kFadeSeconds);
}

void HitUI::SetMark(const Ref<CanvasGroup>& mark, bool lit) {
    if (mark) mark->SetAlpha(lit ? 1.0f : 0.0f);
}

}  // namespace rb
