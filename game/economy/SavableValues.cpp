#include "game/economy/SavableValues.h"

#include "engine/store/PlayerPrefs.h"

namespace rb {

// Loads mark the value loaded first, so that a handler of OnChangeValue reading Value sees it as
// loaded and does not load again.

void IntDataValueSavable::Load() {
    _isLoaded = true;
    AssignValue(PlayerPrefs::GetInt(StoreKey(), 0));
}
void IntDataValueSavable::Save() {
    LoadIfNeeded();
    PlayerPrefs::SetInt(StoreKey(), _value);
}
bool IntDataValueSavable::HasSaving() { return PlayerPrefs::HasKey(StoreKey()); }

void BoolDataValueSavable::Load() {
    _isLoaded = true;
    AssignValue(PlayerPrefs::GetInt(StoreKey(), 0) == 1);
}
void BoolDataValueSavable::Save() {
    LoadIfNeeded();
    PlayerPrefs::SetInt(StoreKey(), _value ? 1 : 0);
}
bool BoolDataValueSavable::HasSaving() { return PlayerPrefs::HasKey(StoreKey()); }

void FloatDataValueSavable::Load() {
    _isLoaded = true;
    AssignValue(PlayerPrefs::GetFloat(StoreKey(), 0.0f));
}
void FloatDataValueSavable::Save() {
    LoadIfNeeded();
    PlayerPrefs::SetFloat(StoreKey(), _value);
}
bool FloatDataValueSavable::HasSaving() { return PlayerPrefs::HasKey(StoreKey()); }

void StringDataValueSavable::Load() {
    _isLoaded = true;
    AssignValue(PlayerPrefs::GetString(StoreKey(), ""));
}
void StringDataValueSavable::Save() {
    LoadIfNeeded();
    PlayerPrefs::SetString(StoreKey(), _value);
}
bool StringDataValueSavable::HasSaving() { return PlayerPrefs::HasKey(StoreKey()); }

Vector2IntDataValueSavable::Vector2IntDataValueSavable(std::string saveKey)
    : _saveKey(std::move(saveKey)),
      _keyX(std::string(kPrefixX) + _saveKey),
      _keyY(std::string(kPrefixY) + _saveKey) {}

void Vector2IntDataValueSavable::Load() {
    _isLoaded = true;
    _value = {PlayerPrefs::GetInt(_keyX, 0), PlayerPrefs::GetInt(_keyY, 0)};
}
void Vector2IntDataValueSavable::Save() {
    if (!_isLoaded) Load();
    PlayerPrefs::SetInt(_keyX, _value.x);
    PlayerPrefs::SetInt(_keyY, _value.y);
}
bool Vector2IntDataValueSavable::HasSaving() const { return PlayerPrefs::HasKey(_keyX) && PlayerPrefs::HasKey(_keyY); }

}  // namespace rb
