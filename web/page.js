// The page's side of the browser build's platform seams (linked with --js-library).
mergeInto(LibraryManager.library, {
  // engine/store/BrowserStorage.cpp
  rb_storage_kept: function () {
    return Module['rbStorageKept'] ? 1 : 0;
  },

  // Copies the data folder to the browser's storage; never two copies at once, and a commit made
  // during a copy is copied right after it.
  rb_storage_sync__deps: ['$FS'],
  rb_storage_sync: function () {
    var sync = Module['rbStorageSync'] || (Module['rbStorageSync'] = {running: false, again: false});
    if (sync.running) {
      sync.again = true;
      return;
    }
    sync.running = true;
    var copy = function () {
      FS.syncfs(false, function (error) {
        if (sync.again) {
          sync.again = false;
          copy();
          return;
        }
        sync.running = false;
        if (error) err('roadblaze: the browser storage refused the store (' + error + ')');
        else out('roadblaze: progress copied to browser storage');
      });
    };
    copy();
  },

  // engine/render/gl/Window.cpp: a line across the top of the page (index.html shows it).
  rb_page_notice: function (text) {
    var message = UTF8ToString(text);
    if (Module['showNotice']) Module['showNotice'](message);
  },
});
