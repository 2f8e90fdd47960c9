#pragma once
// Where the store's file outlives the page (engine-internal). In the browser the data folder is the
// page's own file system, which lives in memory: web/pre.js fills it from the browser's storage
// (IndexedDB) before the game starts, and every commit is copied back to it. On the desktop the disk
// keeps the file, and both of these do nothing.
#include <string>

namespace rb::browser_storage {

// Empty when files in the data folder outlive the run; else why they do not (the browser keeps no
// data for this site: storage switched off, private browsing that refuses IndexedDB, a full disk).
std::string Problem();
// After a commit: the browser's copy follows. Copies never overlap; a commit made during one is
// copied right after it.
void AfterCommit();

}  // namespace rb::browser_storage
