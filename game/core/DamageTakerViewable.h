#pragma once
// The player's hit points with their display: the bar follows every hit and the screen-edge
// indicator flashes, even for hits that arrive after death.
#include "engine/core/Ref.h"
#include "game/core/DamageTaker.h"

namespace rb {

class HitPointsView;
class HitUI;

class DamageTakerViewable final : public DamageTaker {
public:
    void Fields(FieldVisitor& v) override;

    void Init(int hitPoints) override;
    void TakeDamage(int damage, BulletType type) override;

private:
    Ref<HitPointsView> _hitPointsView;
    Ref<HitUI> _hitUi;
};

}  // namespace rb
