#pragma once
// The saved values the game keeps in the store, one class per stored kind. The store key is the
// family's prefix (ending in one space) followed by the caller's key: "IntDataValue Money".
#include <string>
#include <string_view>

#include "engine/math/Types.h"
#include "game/economy/DataValueSavable.h"

namespace rb {

// A saved value whose Save never writes T's default over a stored value it has not read.
template <class T>
class StoredDataValue : public DataValueSavable<T> {
public:
    const std::string& StoreKey() const { return _storeKey; }

protected:
    StoredDataValue(std::string_view prefix, std::string saveKey)
        : DataValueSavable<T>(std::move(saveKey)), _storeKey(std::string(prefix) + this->SaveKey()) {}

    // A save of a value never read nor assigned keeps what the store holds: without the load it
    // would write T's default (0 money) over the balance.
    void LoadIfNeeded() {
        if (!this->_isLoaded) this->Load();
    }

private:
    std::string _storeKey;
};

class IntDataValueSavable final : public StoredDataValue<int> {
public:
    static constexpr std::string_view kPrefix = "IntDataValue ";
    explicit IntDataValueSavable(std::string saveKey) : StoredDataValue(kPrefix, std::move(saveKey)) {}
    void Load() override;
    void Save() override;
    bool HasSaving() override;
};

// Kept as an integer: true only when the stored integer is exactly 1.
class BoolDataValueSavable final : public StoredDataValue<bool> {
public:
    static constexpr std::string_view kPrefix = "BoolDataValue ";
    explicit BoolDataValueSavable(std::string saveKey) : StoredDataValue(kPrefix, std::move(saveKey)) {}
    void Load() override;
    void Save() override;
    bool HasSaving() override;
};

class FloatDataValueSavable final : public StoredDataValue<float> {
public:
    static constexpr std::string_view kPrefix = "FloatDataValue ";
    explicit FloatDataValueSavable(std::string saveKey) : StoredDataValue(kPrefix, std::move(saveKey)) {}
    void Load() override;
    void Save() override;
    bool HasSaving() override;
};

class StringDataValueSavable final : public StoredDataValue<std::string> {
public:
    static constexpr std::string_view kPrefix = "StringDataValue ";
    explicit StringDataValueSavable(std::string saveKey) : StoredDataValue(kPrefix, std::move(saveKey)) {}
    void Load() override;
    void Save() override;
    bool HasSaving() override;
};

// A pair of integers under two keys, x and y. Not part of the family above: assigning raises no
// event and nothing can be overridden.
class Vector2IntDataValueSavable final {
public:
    static constexpr std::string_view kPrefixX = "Vector2IntXDataValue ";
    static constexpr std::string_view kPrefixY = "Vector2IntYDataValue ";

    explicit Vector2IntDataValueSavable(std::string saveKey);

    const Vector2Int& Value() {
        if (!_isLoaded) Load();
        return _value;
    }
    void SetValue(const Vector2Int& value) {
        _isLoaded = true;
        _value = value;
    }
    void Load();
    void Save();
    bool HasSaving() const;

    const std::string& SaveKey() const { return _saveKey; }

private:
    Vector2Int _value{0, 0};
    bool _isLoaded = false;
    std::string _saveKey;
    std::string _keyX;
    std::string _keyY;
};

}  // namespace rb
