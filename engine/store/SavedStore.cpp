#include "engine/store/SavedStore.h"

namespace rb {

namespace {

KeyValueStore* gInstalled = nullptr;

KeyValueStore& Fallback() {
    static KeyValueStore memory;
    return memory;
}

}  // namespace

// Looked up on every call, so an Install takes effect at once; the fallback keeps its values while
// another store is installed.
KeyValueStore& SavedStore::Current() { return gInstalled ? *gInstalled : Fallback(); }

KeyValueStore* SavedStore::Install(KeyValueStore* store) {
    KeyValueStore* previous = gInstalled;
    gInstalled = store;
    return previous;
}

}  // namespace rb
