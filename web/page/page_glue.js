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
  // For the tests: a sync runs or waits. A count alone cannot tell whether the sync
  // asked for last has finished, when one was still running as it was asked for.
  Module.fpSyncing = false;
  Module.fpSync = function () {
    Module.fpSyncing = true;
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      Module.fpSyncing = again;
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

// Music and long clips are not in the first download (the build names them in
// /page/late_sounds.txt and serves them in sounds/ beside the page): fetched once the
// first frame is drawn, each is written into the sounds folder whole, in one turn
// between frames, and the game told. A file that cannot be fetched is said once; the
// game then finds no file for it, as for any missing clip.
Module.fpLateClips = {
  arrived: [],  // for the tests, in the order they came
  fetch: function () {
    var names = FS.readFile('/page/late_sounds.txt', { encoding: 'utf8' }).split('\n')
      .filter(function (n) { return n; });
    names.forEach(function (name) {
      fetch('sounds/' + encodeURIComponent(name) + '.ogg').then(function (r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.arrayBuffer();
      }).then(function (bytes) {
        FS.writeFile('/content/sounds/' + name + '.ogg', new Uint8Array(bytes));
      }).catch(function (e) {
        console.warn('fpmission: sound: clip \'' + name + '\' could not be downloaded (' + e + ')');
      }).then(function () {
        Module.fpLateClips.arrived.push(name);
        Module.ccall('fp_clip_arrived', null, ['string'], [name]);
      });
    });
  },
};
