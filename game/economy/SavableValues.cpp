/*
 * Moves integer, bool, float, string and integer-pair values between memory and SavedStore. Load
 * replaces the value in memory with the stored one, or with a zero, false or empty default when
 * the key is absent. Save makes sure a value is loaded before it writes, and does not flush the
 * store itself.
 */
#include "game/economy/SavableValues.h"

#include "engine/store/SavedStore.h"

namespace rb {

// Loads mark the value loaded first, so that a handler of OnChangeValue reading Value sees it as
// loaded and does not load again.

void IntDataValueSavable::Load() {
    _isLoaded = true;
    // A missing key and a stored 0 look the same after this; HasSaving tells them apart.
    AssignValue(SavedStore::GetInt(StoreKey(), 0));
}
void IntDataValueSavable::Save() {
    LoadIfNeeded();
    SavedStore::SetInt(StoreKey(), _value);
}
bool IntDataValueSavable::HasSaving() { return SavedStore::HasKey(StoreKey()); }

void BoolDataValueSavable::Load() {
    _isLoaded = true;
    AssignValue(SavedStore::GetInt(StoreKey(), 0) == 1);
}
void BoolDataValueSavable::Save() {
    LoadIfNeeded();
    SavedStore::SetInt(StoreKey(), _value ? 1 : 0);
}
bool BoolDataValueSavable::HasSaving() { return SavedStore::HasKey(StoreKey()); }

void FloatDataValueSavable::Load() {
    _isLoaded = true;
    AssignValue(SavedStore::GetFloat(StoreKey(), 0.0f));
}
void FloatDataValueSavable::Save() {
    LoadIfNeeded();
    SavedStore::SetFloat(StoreKey(), _value);
}
bool FloatDataValueSavable::HasSaving() { return SavedStore::HasKey(StoreKey()); }

void StringDataValueSavable::Load() {
    _isLoaded = true;
    AssignValue(SavedStore::GetString(StoreKey(), ""));
}
void StringDataValueSavable::Save() {
    LoadIfNeeded();
    SavedStore::SetString(StoreKey(), _value);
}
bool StringDataValueSavable::HasSaving() { return SavedStore::HasKey(StoreKey()); }

// The two keys are built from the member, since the parameter has been moved from by then;
// _saveKey must therefore stay declared ahead of them.
Vector2IntDataValueSavable::Vector2IntDataValueSavable(std::string saveKey)
    : _saveKey(std::move(saveKey)),
      _keyX(std::string(kPrefixX) + _saveKey),
      _keyY(std::string(kPrefixY) + _saveKey) {}

void Vector2IntDataValueSavable::Load() {
    _isLoaded = true;
    _value = {SavedStore::GetInt(_keyX, 0), SavedStore::GetInt(_keyY, 0)};
}
void Vector2IntDataValueSavable::Save() {
    if (!_isLoaded) Load();
    SavedStore::SetInt(_keyX, _value.x);
    SavedStore::SetInt(_keyY, _value.y);
}
// One key alone counts as no save, though Load would still read that half and take 0 for the
// other.
bool Vector2IntDataValueSavable::HasSaving() const { return SavedStore::HasKey(_keyX) && SavedStore::HasKey(_keyY); }

}  // namespace rb
