#pragma once
// The player's hit points with their display: the bar follows every hit and the screen-edge
// indicator flashes, even for hits that arrive after death.
#include "game/core/DamageTaker.h"
#include "game/core/HitUI.h"
#include "game/hud/HitPointsView.h"

namespace rb {

class DamageTakerViewable final : public DamageTaker {
public:
    void Fields(FieldVisitor& v) override {
        v("_hitPointsView", _hitPointsView, Required{});
        v("_hitUi", _hitUi, Required{});
    }

    void Init(int hitPoints) override;
    void TakeDamage(int damage, BulletType type) override;

private:
    Ref<HitPointsView> _hitPointsView;
    Ref<HitUI> _hitUi;
};

}  // namespace rb
