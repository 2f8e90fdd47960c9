/*
 * Keeps one cached balance per currency and announces its changes. An add or a spend raises its
 * own event while the old balance still stands, then stores the new one, raises OnValueChanged and
 * saves if asked. Handlers run inside these calls, so they may change balances in the middle of
 * one.
 */
#include "game/economy/ResourceHandler.h"

#include <stdexcept>
#include <string>

#include "engine/math/MathUtil.h"

namespace rb {

IntDataValueSavable& ResourceHandler::Entry(ResourceType type) {
    auto it = _resources.find(type);
    // The first use of a currency creates its entry, with the member's name as key. Inserting into
    // a std::map leaves references to other entries valid, so a handler may touch another currency
    // while a caller holds its entry.
    if (it == _resources.end()) it = _resources.try_emplace(type, std::string(NameOf(type))).first;
    return it->second;
}

void ResourceHandler::AddResource(ResourceType type, int addedValue, bool autoSave, const Vector3& screenPosition) {
    if (addedValue < 0) throw std::out_of_range("ArgumentOutOfRange_BadAddedValue");
    IntDataValueSavable& entry = Entry(type);
    OnValueAdded.Raise(type, addedValue, screenPosition);
    // Read after the raise: a handler that added money meanwhile is counted, not overwritten.
    entry.SetValue(math::SaturatingAdd(entry.Value(), addedValue));
    OnValueChanged.Raise(type, entry.Value());
    if (autoSave) SaveData(type);
}

bool ResourceHandler::TrySubtractResource(ResourceType type, int subtractValue, bool autoSave) {
    if (subtractValue < 0) throw std::out_of_range("ArgumentOutOfRange_BadSubtractedValue");
    IntDataValueSavable& entry = Entry(type);
    const int current = entry.Value();
    // Spending 50 of 50 passes and leaves 0; 51 of 50 is refused before any event.
    if (current < subtractValue) return false;
    OnValueSubtracted.Raise(type, subtractValue);
    // From the balance that was checked: the spend was allowed against it, so it never goes negative.
    entry.SetValue(current - subtractValue);
    OnValueChanged.Raise(type, entry.Value());
    if (autoSave) SaveData(type);
    return true;
}

int ResourceHandler::GetResourceCount(ResourceType type) { return Entry(type).Value(); }

void ResourceHandler::LoadData(ResourceType type) {
    IntDataValueSavable& entry = Entry(type);
    // The entry exists afterwards even when nobody listens.
    if (OnValueSet.HasHandlers()) OnValueSet.Raise(type, entry.Value());
}

void ResourceHandler::LoadAllData() {
    for (ResourceType type : kAllResourceTypes) LoadData(type);
}

void ResourceHandler::SaveData(ResourceType type) {
    // Looks up without Entry, so that saving does not create a balance nobody used.
    auto it = _resources.find(type);
    if (it != _resources.end()) it->second.Save();
}

void ResourceHandler::SaveData() {
    for (auto& [type, entry] : _resources) entry.Save();
}

void ResourceHandler::ResetAllData() {
    // Spends exactly what is there, so the check passes. A currency already at 0 still raises its
    // events, with an amount of 0.
    for (ResourceType type : kAllResourceTypes) TrySubtractResource(type, GetResourceCount(type), true);
}

void ResourceHandler::ResetForTests() {
    // The next access builds the entries anew.
    _resources.clear();
    OnValueSet.Clear();
    OnValueAdded.Clear();
    OnValueSubtracted.Clear();
    OnValueChanged.Clear();
}

}  // namespace rb
