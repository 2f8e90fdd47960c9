#pragma once
// A typed value with a store key: loaded on its first read, written by Save. The concrete family
// below (IntDataValueSavable, ...) says how the value is kept in the store.
#include <string>
#include <utility>

#include "engine/event/Event.h"

namespace rb {

template <class T>
class DataValueSavable {
public:
    explicit DataValueSavable(std::string saveKey) : _saveKey(std::move(saveKey)) {}
    virtual ~DataValueSavable() = default;
    DataValueSavable(const DataValueSavable&) = delete;
    DataValueSavable& operator=(const DataValueSavable&) = delete;

    // Raised by every assignment, loads included, with the new value.
    Event<T> OnChangeValue;

    // The first read of a value nobody assigned loads it from the store.
    const T& Value() {
        if (!_isLoaded) Load();
        return _value;
    }
    // An assignment counts as loaded: a later first read must not bring back the stored value over
    // it (money earned before the balance was ever read would be lost).
    void SetValue(T value) {
        _isLoaded = true;
        AssignValue(std::move(value));
    }

    virtual void Load() { _isLoaded = true; }
    virtual void Save() { _isLoaded = true; }
    virtual bool HasSaving() { return false; }

    // The caller's key, without the family's prefix.
    const std::string& SaveKey() const { return _saveKey; }
    bool IsLoaded() const { return _isLoaded; }

protected:
    // Stores and announces without touching the loaded flag; Load uses it for what it read.
    void AssignValue(T value) {
        _value = std::move(value);
        OnChangeValue.Raise(_value);
    }

    T _value{};
    bool _isLoaded = false;

private:
    std::string _saveKey;
};

}  // namespace rb
