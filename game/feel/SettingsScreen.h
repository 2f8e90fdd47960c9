#pragma once
// The settings screen, opened from the pause menu: a row per setting and a back button. Changes
// apply at once and are kept in the store; closing it tells the menu to come back.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"

namespace rb {

class Button;
class GameObject;
class SettingRow;

class SettingsScreen final : public Component {
public:
    Event<> OnClosed;

    void Fields(FieldVisitor& v) override;

    void Open();
    void Close();
    bool IsOpen() const;

    // Its rows, in the order they sit on the screen.
    std::vector<SettingRow*> Rows() const;
    Button* backButton() const { return _back.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<GameObject> _panel;
    Ref<Button> _back;
};

}  // namespace rb
