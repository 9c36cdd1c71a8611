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
