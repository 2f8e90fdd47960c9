// Runs inside the module, before main(): the data folder /data (store, analytics, log) lives in the
// browser's storage for this site (IndexedDB). It is read in before the game opens its store, and
// copied back after every commit of the store (page.js). When the browser keeps nothing, the game
// is told (rb_storage_kept) and says so on screen.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  Module['rbStorageKept'] = false;
  FS.mkdir('/data');
  // Without IndexedDB at all (switched off, some private windows) emscripten's storage layer would
  // stop the page; the folder then stays in memory and the game says progress is not saved.
  var database = null;
  try {
    database = typeof indexedDB !== 'undefined' ? indexedDB : null;
  } catch (e) {
    database = null;
  }
  if (!database) {
    err('roadblaze: this browser has no storage for the game (no IndexedDB)');
    return;
  }
  try {
    FS.mount(IDBFS, {}, '/data');
  } catch (e) {
    err('roadblaze: no browser storage (' + e + ')');
    return;
  }
  addRunDependency('roadblaze-storage');
  FS.syncfs(true, function (error) {
    Module['rbStorageKept'] = !error;
    if (error) err('roadblaze: the browser storage cannot be read (' + error + ')');
    removeRunDependency('roadblaze-storage');
  });
});

// A page that goes out of sight may never come back (the phone locks, the tab closes): what the
// store holds is committed (and so copied) at once, and the game's sound stops until it is back.
document.addEventListener('visibilitychange', function () {
  var hidden = document.visibilityState === 'hidden';
  if (hidden && runtimeInitialized && Module['_rb_storage_page_hidden']) Module['_rb_storage_page_hidden']();
  var audio = Module['SDL2'] && Module['SDL2'].audioContext;
  if (audio) {
    if (hidden) audio.suspend();
    else audio.resume();
  }
});
