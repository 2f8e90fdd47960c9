/*
 * Shows and hides a settings panel and reports when it closes. The panel's own active flag is the
 * only open state, so there is no second flag to keep in step.
 */
#include "game/feel/SettingsScreen.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "game/feel/SettingRow.h"

namespace rb {

namespace {
const ComponentRegistration<SettingsScreen> kRegistration{"SettingsScreen"};
}

void SettingsScreen::Fields(FieldVisitor& v) {
    v("_panel", _panel, Required{});
    v("_back", _back);
}

void SettingsScreen::Awake() {
    if (_panel) _panel->SetActive(false);
}

void SettingsScreen::OnEnable() {
    if (_back) _back->OnClick.Add(this, &SettingsScreen::Close);
}

void SettingsScreen::OnDisable() {
    if (_back) _back->OnClick.Remove(this, &SettingsScreen::Close);
}

void SettingsScreen::Open() {
    if (_panel) _panel->SetActive(true);
}

void SettingsScreen::Close() {
    // Closing a closed screen raises nothing, so listeners hear one event per real close. IsOpen
    // also covers a null _panel for the next line.
    if (!IsOpen()) return;
    _panel->SetActive(false);
    // Raised after hiding, so listeners already see IsOpen as false.
    OnClosed.Raise();
}

bool SettingsScreen::IsOpen() const { return _panel && _panel->activeSelf(); }

std::vector<SettingRow*> SettingsScreen::Rows() const {
    std::vector<SettingRow*> rows;
    if (_panel) _panel->GetComponentsInChildren(rows, true);
    return rows;
}

}  // namespace rb
