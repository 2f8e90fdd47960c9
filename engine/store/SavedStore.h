#pragma once
// Game code's way to the saved store: static calls on the store the app (or a test) installed.
// Without one installed, a store in memory serves, so nothing ever fails for want of a store.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/store/KeyValueStore.h"
#include "engine/store/ScopedInstall.h"

namespace rb {

class SavedStore {
public:
    using Backend = KeyValueStore;
    using Scope = ScopedInstall<SavedStore>;  // SavedStore::Scope use(store);

    static KeyValueStore& Current();
    // Returns the store installed before; nullptr goes back to the in-memory one.
    static KeyValueStore* Install(KeyValueStore* store);

    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0) { return Current().GetInt(key, defaultValue); }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Current().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Current().GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, int32_t value) { Current().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Current().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Current().HasKey(key); }
    static void DeleteKey(std::string_view key) { Current().DeleteKey(key); }
    static void DeleteAll() { Current().DeleteAll(); }
    // Writes everything to disk now (the store's Flush).
    static void Save() { Current().Flush(); }
};

}  // namespace rb
