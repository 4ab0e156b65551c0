// Starts Velmora Strike in the page: checks for WebGL2, mounts the saves (the browser's
// persistent storage through IDBFS), fetches an automation script when the address asks for one
// (?script=NAME, a plain path relative to this page), sets up the sound, and calls the game's
// main with the command line made of the address:
//   ?script=NAME   run the automation script NAME (its log goes to the console, ending with a line
//                  "velmora: script NAME exit N")
//   &fresh=1       start from an empty store
//   &keep=1        after the script, the game goes on with real input
'use strict';

(function () {
  var params = new URLSearchParams(location.search);
  var noticeEl = document.getElementById('notice');
  var loadingEl = document.getElementById('loading');
  var noticeTimer = 0;

  function log(text) { console.log(text); }

  var velmora = {
    persistent: false,   // saves reach the browser's storage
    storageNoticed: false,
    notices: [],         // every notice shown, for the page's tests
    notice: function (text, fatal) {
      velmora.notices.push(text);
      noticeEl.textContent = text;
      noticeEl.className = fatal ? 'fatal' : '';
      noticeEl.hidden = false;
      loadingEl.hidden = true;
      clearTimeout(noticeTimer);
      if (!fatal) noticeTimer = setTimeout(function () { noticeEl.hidden = true; }, 8000);
      log('velmora: notice: ' + text);
    },
    // Storage refused or full: the game plays on with this visit's saves in memory; said once.
    storageProblem: function (why) {
      velmora.persistent = false;
      log('velmora: storage: ' + why);
      if (velmora.storageNoticed) return;
      velmora.storageNoticed = true;
      velmora.notice('Your progress cannot be saved in this browser right now, so it will last ' +
                     'only until this page closes.', false);
    },
    audio: makeAudio(),
  };
  noticeEl.addEventListener('click', function () { noticeEl.hidden = true; });

  // The page's sound: the game mixes on the main thread and pushes samples here; a script
  // processor plays them. Browsers start sound only after a touch or a click.
  function makeAudio() {
    var rate = 48000;
    var size = rate;  // half a second of stereo frames
    var ring = new Float32Array(size * 2);
    var a = { rate: rate, running: false, queued: 0, context: null };
    var read = 0, write = 0;
    a.push = function (samples) {
      var frames = samples.length >> 1;
      for (var i = 0; i < frames && a.queued < size; ++i, ++a.queued) {
        ring[write * 2] = samples[i * 2];
        ring[write * 2 + 1] = samples[i * 2 + 1];
        write = (write + 1) % size;
      }
    };
    a.start = function () {
      if (a.context) { a.context.resume(); return; }
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      try { a.context = new Context({ sampleRate: rate }); } catch (e) { a.context = new Context(); }
      var node = a.context.createScriptProcessor(1024, 0, 2);
      node.onaudioprocess = function (e) {
        var l = e.outputBuffer.getChannelData(0), r = e.outputBuffer.getChannelData(1);
        for (var i = 0; i < l.length; ++i) {
          if (a.queued > 0) {
            l[i] = ring[read * 2]; r[i] = ring[read * 2 + 1];
            read = (read + 1) % size; --a.queued;
          } else { l[i] = 0; r[i] = 0; }
        }
      };
      node.connect(a.context.destination);
      a.context.resume();
      a.running = true;
    };
    return a;
  }

  // The first tap: sound on, full screen, landscape (each as far as the browser allows).
  var firstTapDone = false;
  function firstTap() {
    if (firstTapDone) return;
    firstTapDone = true;
    velmora.audio.start();
    var root = document.documentElement;
    if (root.requestFullscreen && !document.fullscreenElement && !params.has('script')) {
      root.requestFullscreen({ navigationUI: 'hide' }).then(function () {
        if (screen.orientation && screen.orientation.lock)
          return screen.orientation.lock('landscape');
      }).catch(function () {});
    }
  }
  document.addEventListener('touchend', firstTap, true);
  document.addEventListener('mouseup', firstTap, true);
  document.addEventListener('keydown', firstTap, true);

  // Page hidden: the game pauses and flushes its store, and the saves go to storage.
  function hidden() {
    if (window.Module && Module._velmora_web_page_hidden) Module._velmora_web_page_hidden();
    if (velmora.audio.context) velmora.audio.context.suspend();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) hidden();
    else if (velmora.audio.context) velmora.audio.context.resume();
  });
  window.addEventListener('pagehide', hidden);

  // A script name: a plain path relative to this page, of this origin; anything else is refused.
  function scriptUrl(name) {
    if (name.length > 200 ||
        !/^[A-Za-z0-9_-][A-Za-z0-9_.-]*(\/[A-Za-z0-9_-][A-Za-z0-9_.-]*)*$/.test(name))
      return null;
    var url = new URL(name, location.href);
    return url.origin === location.origin ? url : null;
  }

  function scriptEnd(name, status, why) {
    log('velmora: ' + why);
    log('velmora: script ' + name + ' exit ' + status);
  }

  // No WebGL2: say so on the page instead of a blank canvas.
  var probe = document.createElement('canvas');
  if (!probe.getContext('webgl2')) {
    velmora.notice('Velmora Strike needs WebGL2, which this browser does not offer (or has turned ' +
                   'off). Try an up-to-date Chrome, Firefox or Safari.', true);
    if (params.has('script')) scriptEnd(params.get('script'), 3, 'no WebGL2');
    return;
  }

  var args = ['--data-dir', '/data'];
  if (params.get('fresh') === '1') args.push('--fresh-data');
  if (params.get('keep') === '1') args.push('--keep-playing');
  var scriptName = params.get('script');
  var script = null;
  if (scriptName !== null) {
    script = scriptUrl(scriptName);
    if (!script) {
      scriptEnd(scriptName, 2, 'script refused: "' + scriptName +
                '" is not a plain file path of this site');
      velmora.notice('That script name is refused: only plain file paths of this site run.', true);
      return;
    }
    args.push('--script', '/scripts/' + scriptName);
  }

  function mountStorage() {
    Module.addRunDependency('velmora-storage');
    var done = function () { Module.removeRunDependency('velmora-storage'); };
    FS.mkdir('/data');
    try {
      if (!window.indexedDB) throw new Error('no IndexedDB');
      FS.mount(IDBFS, {}, '/data');
    } catch (e) {
      velmora.storageProblem(String(e && e.message || e));
      done();
      return;
    }
    FS.syncfs(true, function (err) {
      if (err) {
        velmora.storageProblem('cannot read the saves (' + err + ')');
      } else {
        velmora.persistent = true;
      }
      done();
    });
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then(function (granted) {
        log('velmora: storage persistent: ' + granted);
      }, function () {});
    }
  }

  function fetchScript() {
    Module.addRunDependency('velmora-script');
    fetch(script.href, { cache: 'no-store', credentials: 'same-origin', redirect: 'error' })
      .then(function (r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.text();
      })
      .then(function (text) {
        var path = '/scripts/' + scriptName;
        var dir = path.substring(0, path.lastIndexOf('/'));
        FS.mkdirTree(dir);
        FS.writeFile(path, text);
        Module.removeRunDependency('velmora-script');
      })
      .catch(function (e) {
        scriptEnd(scriptName, 2, 'script ' + scriptName + ' cannot be fetched: ' + e.message);
      });
  }

  window.Module = {
    velmora: velmora,
    canvas: document.getElementById('canvas'),
    print: log,
    printErr: log,
    preRun: [function () {
      mountStorage();
      if (script) fetchScript();
    }],
    onRuntimeInitialized: function () {
      requestAnimationFrame(function () { loadingEl.hidden = true; });
      Module.callMain(args);
    },
    onAbort: function (what) {
      velmora.notice('Velmora Strike stopped: ' + what, true);
      if (script) scriptEnd(scriptName, 3, 'aborted: ' + what);
    },
  };

  if ('serviceWorker' in navigator && !script && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      log('velmora: no offline copy: ' + e.message);
    });
  }

  var game = document.createElement('script');
  game.src = 'velmora.js';
  document.body.appendChild(game);
})();
