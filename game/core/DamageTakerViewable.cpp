#include "game/core/DamageTakerViewable.h"

#include "engine/core/ComponentRegistry.h"
#include "game/core/HitUI.h"
#include "game/hud/HitPointsView.h"

namespace rb {

namespace {
const ComponentRegistration<DamageTakerViewable> kRegistration{"DamageTakerViewable"};
}

void DamageTakerViewable::Fields(FieldVisitor& v) {
    v("_hitPointsView", _hitPointsView, Required{});
    v("_hitUi", _hitUi, Required{});
}

void DamageTakerViewable::Init(int hitPoints) {
    DamageTaker::Init(hitPoints);
    if (_hitPointsView) _hitPointsView->Init(hitPoints);
}

// A hit on a dead player changes no hit points, yet the player still sees it land.
void DamageTakerViewable::TakeDamage(int damage, BulletType type) {
    DamageTaker::TakeDamage(damage, type);
    if (_hitPointsView) _hitPointsView->SetHpValue(CurrentHitPoints());
    if (_hitUi) _hitUi->Show(type);
}

}  // namespace rb
