#pragma once
// The weapon bar: one button per weapon the player owns (button i shows weapon i of the hands
// list), the selected one marked, each with its ammunition. A press reports the weapon type to the
// hands manager, which also marks the selection from outside and locks the bar during a switch or a
// reload.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "game/core/BulletType.h"

namespace rb {

class PlayerHands;
class PlayerHandsUIElement;

class PlayerHandsUI final : public Component {
public:
    Event<BulletType> OnWeaponSelected;

    void Fields(FieldVisitor& v) override;

    // Once, by the hands manager after it listens to OnWeaponSelected.
    void Init(const std::vector<Ref<PlayerHands>>& playerHands);
    // The lock of a switch or a reload is lifted: owned weapons take presses again.
    void SetButtonAvailableToPress();
    void SetButtonUnavailableToPress();
    // Ownership read again from the saved flags (after an unlock).
    void RefreshAvailability(const std::vector<Ref<PlayerHands>>& playerHands);
    // Marks the weapon's button as selected; nothing is raised.
    void ActivateSelectedWeaponButton(BulletType type);

    int ButtonCount() const { return static_cast<int>(_viewElements.size()); }
    PlayerHandsUIElement& Button(int index) const { return *_viewElements.at(static_cast<size_t>(index)); }

private:
    void OnEnable() override;
    void OnDisable() override;
    void SelectWeapon(PlayerHandsUIElement& element);
    void MarkSelected(PlayerHandsUIElement* selected);
    // How many buttons show a weapon: a bar with fewer buttons than hands is a content error.
    size_t ShownCount() const;

    std::vector<Ref<PlayerHandsUIElement>> _viewElements;
    // Which weapon each button shows, in button order.
    std::vector<std::pair<Ref<PlayerHandsUIElement>, BulletType>> _weaponsToButtons;
    std::vector<Ref<PlayerHands>> _playerHands;
};

}  // namespace rb
