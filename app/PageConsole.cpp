// The browser build's developer console: the page's `roadblaze.store` (web/index.html) reads and
// sets saved values through these, the way `--dump-store` reads them on the desktop. A person can
// look at their progress from the browser's developer tools; the browser test checks with it that
// what was saved outlives a reload.
#include <cstdint>

#include "engine/store/SavedStore.h"

extern "C" {

int32_t rb_page_store_get_int(const char* key, int32_t fallback) { return rb::SavedStore::GetInt(key, fallback); }

int rb_page_store_has(const char* key) { return rb::SavedStore::HasKey(key) ? 1 : 0; }

void rb_page_store_set_int(const char* key, int32_t value) { rb::SavedStore::SetInt(key, value); }

}
