#include "engine/store/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
#include "engine/store/SavedStore.h"

// web/page.js
extern "C" int rb_storage_kept();
extern "C" void rb_storage_sync();

// web/pre.js calls this when the page goes out of sight, which may be the last the page sees.
extern "C" void rb_storage_page_hidden() { rb::SavedStore::Current().Flush(); }
#endif

namespace rb::browser_storage {

#ifdef __EMSCRIPTEN__
std::string Problem() {
    return rb_storage_kept() ? std::string() : "this browser keeps no data for the game (site storage is off or full)";
}
void AfterCommit() { rb_storage_sync(); }
#else
std::string Problem() { return {}; }
void AfterCommit() {}
#endif

}  // namespace rb::browser_storage
