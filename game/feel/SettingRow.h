#pragma once
// One line of the settings screen: the setting's name, its value, and the buttons that step it
// down and up (a switch flips with either, a choice cycles). The value shown follows every change,
// from this row or from anywhere else (F11).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/feel/FeelSettings.h"

namespace rb {

class Button;
class Text;

class SettingRow final : public Component {
public:
    void Fields(FieldVisitor& v) override;

    FeelSetting setting() const { return _setting; }
    Button* decreaseButton() const { return _decrease.Get(); }
    Button* increaseButton() const { return _increase.Get(); }
    Text* valueText() const { return _value.Get(); }
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Decrease() { FeelSettings::Step(_setting, -1); }
    void Increase() { FeelSettings::Step(_setting, 1); }
    void OnChanged(const FeelSettingsValues& values, FeelSetting changed);

    FeelSetting _setting = FeelSetting::MasterVolume;
    Ref<Text> _label;
    Ref<Text> _value;
    Ref<Button> _decrease;
    Ref<Button> _increase;
};

}  // namespace rb
