// The page's side of the browser layer, linked into the game's .js (see web_page.h). The page
// shell (index.html) sets up `Module.velmora` (storage state, notices, the sound context) before
// the game starts.
mergeInto(LibraryManager.library, {
  velmora_web_sync_store: function () {
    var v = Module.velmora;
    if (!v || !v.persistent) return;
    if (v.syncing) { v.syncAgain = true; return; }
    v.syncing = true;
    FS.syncfs(false, function done(err) {
      if (err) v.storageProblem('the browser refused to store the saves (' + err + ')');
      if (v.syncAgain) {
        v.syncAgain = false;
        FS.syncfs(false, done);
        return;
      }
      v.syncing = false;
      v.syncs = (v.syncs || 0) + 1;
      var waiting = v.afterSync || [];
      v.afterSync = [];
      waiting.forEach(function (f) { f(); });
    });
  },

  velmora_web_script_done: function (name, status) {
    // The closing line waits for the saves to reach storage, so a page closed on it loses none.
    var v = Module.velmora;
    var line = 'velmora: script ' + UTF8ToString(name) + ' exit ' + status;
    if (v && v.syncing) {
      v.afterSync = v.afterSync || [];
      v.afterSync.push(function () { console.log(line); });
    } else {
      console.log(line);
    }
  },

  velmora_web_open_url: function (ptr) {
    // The address is passed as data to window.open; nothing of it is ever run as script.
    var url = UTF8ToString(ptr);
    var parsed;
    try { parsed = new URL(url, document.baseURI); } catch (e) { return 0; }
    if (parsed.protocol !== 'https:' && parsed.protocol !== 'http:' &&
        parsed.protocol !== 'mailto:') return 0;
    window.open(parsed.href, '_blank', 'noopener,noreferrer');
    return 1;
  },

  velmora_web_notice: function (ptr, fatal) {
    Module.velmora.notice(UTF8ToString(ptr), !!fatal);
  },

  velmora_web_storage_failed: function () {
    return Module.velmora && Module.velmora.persistent ? 0 : 1;
  },

  velmora_web_audio_rate: function () {
    return Module.velmora.audio.rate;
  },

  velmora_web_audio_queued: function () {
    var a = Module.velmora.audio;
    return a.running ? a.queued : -1;
  },

  velmora_web_audio_push: function (ptr, frames) {
    Module.velmora.audio.push(HEAPF32.subarray(ptr >> 2, (ptr >> 2) + frames * 2));
  },

  velmora_web_vibrate: function (ms) {
    // Phones have the vibration call; other browsers have none, or refuse it before the player
    // has touched the page.
    if (typeof navigator === 'undefined' || typeof navigator.vibrate !== 'function') return 0;
    try { return navigator.vibrate(ms) ? 1 : 0; } catch (e) { return 0; }
  },

  velmora_web_page_ms: function () {
    return performance.now();
  },
});
