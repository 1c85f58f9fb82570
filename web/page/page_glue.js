// Joined to the page's code (--pre-js). The stored settings live in an IndexedDB-backed
// folder, /data. What IndexedDB kept is loaded before the game starts; the game asks
// for a sync after every frame whose commit changed something, and the page when it
// is hidden. The browser's file system has no file locks: one tab is one process.
Module.preRun = [].concat(Module.preRun || [], function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('fp-stored-settings');
  FS.syncfs(true, function (err) {
    if (err) console.error('fpmission: stored settings could not be read: ' + err);
    removeRunDependency('fp-stored-settings');
  });
});

(function () {
  var busy = false, again = false;
  Module.fpSyncs = 0;  // syncs finished, for the tests
  Module.fpSync = function () {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.error('fpmission: settings not kept in the browser: ' + err);
      Module.fpSyncs++;
      if (again) { again = false; Module.fpSync(); }
    });
  };
})();

// The game's sound: the Web Audio context behind the browser's OpenAL (set by the game
// when it opens its sound) and the clips begun lately, for the page's tests. Browsers
// keep a page's audio suspended until the player touches, clicks or types: resume()
// runs in that gesture (index.html), and the page is silent while hidden.
Module.fpAudio = {
  context: null,
  started: [],
  wasRunning: false,
  resume: function () {
    var c = Module.fpAudio.context;
    if (c && c.state === 'suspended') c.resume();
  },
  hidden: function (hidden) {
    var a = Module.fpAudio, c = a.context;
    if (!c) return;
    if (hidden) {
      a.wasRunning = c.state === 'running';
      if (a.wasRunning) c.suspend();
    } else if (a.wasRunning) {
      c.resume();
    }
  },
};

// Each drawn frame: how far the game is and where the touch controls are (CSS pixels,
// [x, y, radius]; null while hidden), for the page's tests.
Module.fpReport = function (frames, shown, sx, sy, sr, ux, uy, ur, fx, fy, fr, px, py, pr) {
  Module.fpFrames = frames;
  Module.fpControls = shown ? { stick: [sx, sy, sr], use: [ux, uy, ur], fire: [fx, fy, fr],
                                pause: [px, py, pr] } : null;
};
