// Runs before the game in node (scripts/web-node.sh): the host's folders appear at their own
// paths, so that the native game's options (--data-dir, --trace-events, --report ...) name the
// same files. The packed assets and font stay where they were packed.
if (typeof process === 'object' && typeof document === 'undefined' && typeof require === 'function') {
  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    var fs = require('fs');
    var skip = { dev: 1, proc: 1, sys: 1, assets: 1, usr: 1 };
    fs.readdirSync('/').forEach(function (name) {
      if (skip[name]) return;
      var stat;
      try { stat = fs.lstatSync('/' + name); } catch (e) { return; }
      if (!stat.isDirectory()) return;
      try { FS.mkdir('/' + name); } catch (e) { /* there already */ }
      FS.mount(NODEFS, { root: '/' + name }, '/' + name);
    });
    FS.chdir(process.env.GAME_WEB_CWD || process.cwd());
  });
}

// SDL's audio hands its AudioContext to this helper, which this toolchain's runtime lacks:
// browsers start sound only after a gesture, so the context resumes on the first tap or key.
var autoResumeAudioContext = function (ctx) {
  if (typeof document === 'undefined') return;
  var types = ['touchstart', 'touchend', 'pointerdown', 'mousedown', 'keydown'];
  var wake = function () {
    if (ctx.state === 'suspended') ctx.resume();
    if (ctx.state !== 'suspended') types.forEach(function (t) { document.removeEventListener(t, wake, true); });
  };
  types.forEach(function (t) { document.addEventListener(t, wake, true); });
};

// SDL's audio calls its mixing callback through the runtime's older dynCall, which this build
// does not carry: the function table holds the same function.
var dynCall = function (sig, ptr, args) {
  return wasmTable.get(ptr).apply(null, args || []);
};
