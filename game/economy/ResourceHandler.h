#pragma once
// The currency store of the whole run: every add, spend and read of money goes through it, and its
// four events tell the counters and shops what changed. Static: one per program run.
#include <map>

#include "engine/event/Event.h"
#include "engine/math/Types.h"
#include "game/economy/Enums.h"
#include "game/economy/SavableValues.h"

namespace rb {

class ResourceHandler final {
public:
    using ResourceType = Enums::ResourceType;

    ResourceHandler() = delete;

    // A currency's full value is being announced (LoadAllData).
    static inline Event<ResourceType, int> OnValueSet;
    // An amount is about to be added: the balance still reads the old value.
    static inline Event<ResourceType, int, Vector3> OnValueAdded;
    // An amount is about to be spent: the balance still reads the old value.
    static inline Event<ResourceType, int> OnValueSubtracted;
    // A balance has changed; carries the new total.
    static inline Event<ResourceType, int> OnValueChanged;

    // Throws std::out_of_range "ArgumentOutOfRange_BadAddedValue" for a negative amount. The
    // balance stops at the largest int instead of wrapping to a debt.
    static void AddResource(ResourceType type, int addedValue, bool autoSave, const Vector3& screenPosition);
    // False, with nothing raised or changed, when the balance is short; spending it all is fine.
    // Throws std::out_of_range "ArgumentOutOfRange_BadSubtractedValue" for a negative amount.
    static bool TrySubtractResource(ResourceType type, int subtractValue, bool autoSave);
    static int GetResourceCount(ResourceType type);

    // Announces every currency through OnValueSet, in declaration order.
    static void LoadAllData();
    // Writes a balance to the store (no flush); nothing for a currency never used.
    static void SaveData(ResourceType type);
    static void SaveData();
    // Spends every balance to 0 through the normal events.
    static void ResetAllData();

    // Forgets cached balances and every subscriber, so that each test starts from its own store.
    static void ResetForTests();

private:
    static IntDataValueSavable& Entry(ResourceType type);
    static void LoadData(ResourceType type);

    static inline std::map<ResourceType, IntDataValueSavable> _resources;
};

}  // namespace rb
