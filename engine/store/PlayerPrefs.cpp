/*
 * Hands out the installed store, held by plain pointer and not owned, or an in-memory one built on
 * first need.
 */
#include "engine/store/PlayerPrefs.h"

namespace rb {

namespace {

KeyValueStore* gInstalled = nullptr;

KeyValueStore& Fallback() {
    static KeyValueStore memory;
    return memory;
}

}  // namespace

KeyValueStore& PlayerPrefs::Current() { return gInstalled ? *gInstalled : Fallback(); }

KeyValueStore* PlayerPrefs::Install(KeyValueStore* store) {
    KeyValueStore* previous = gInstalled;
    gInstalled = store;
    return previous;
}

}  // namespace rb
