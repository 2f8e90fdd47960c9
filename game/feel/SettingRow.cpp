/*
 * Shows one setting and steps it with two buttons. The buttons only call FeelSettings::Step; the
 * text is rewritten when FeelSettings reports the change, so a row has no copy of the value to
 * keep in step. _setting, chosen in the field list, decides which reports matter.
 */
#include "game/feel/SettingRow.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace rb {

namespace {
const ComponentRegistration<SettingRow> kRegistration{"SettingRow"};
}

void SettingRow::Fields(FieldVisitor& v) {
    v("_setting", _setting);
    v("_label", _label);
    v("_value", _value, Required{});
    v("_decrease", _decrease);
    v("_increase", _increase);
}

void SettingRow::OnEnable() {
    if (_decrease) _decrease->OnClick.Add(this, &SettingRow::Decrease);
    if (_increase) _increase->OnClick.Add(this, &SettingRow::Increase);
    FeelSettings::OnChanged.Add(this, &SettingRow::OnChanged);
    // Catches up with changes made while the row was disabled and not listening.
    Refresh();
}

void SettingRow::OnDisable() {
    if (_decrease) _decrease->OnClick.Remove(this, &SettingRow::Decrease);
    if (_increase) _increase->OnClick.Remove(this, &SettingRow::Increase);
    FeelSettings::OnChanged.Remove(this, &SettingRow::OnChanged);
}

void SettingRow::OnChanged(const FeelSettingsValues&, FeelSetting changed) {
    if (changed == _setting) Refresh();
}

void SettingRow::Refresh() {
    if (_label) _label->SetText(FeelSettings::Info(_setting).label);
    if (_value) _value->SetText(FeelSettings::Describe(_setting, FeelSettings::Get(_setting)));
}

}  // namespace rb
