#!/usr/bin/env node
// The web edition under node: the same module the page loads, with Bullet's and Recast/Detour's
// WebAssembly builds loaded first, run with the desktop program's command line
// (`node build-web/hordeline-node.js --headless --levels 3 --seed 7`). The exit status is the
// program's.
'use strict';
const path = require('path');
const here = __dirname;

// node's own fetch makes emscripten's loaders fetch the .wasm by file path, which fails:
// without it they read the files from disk.
delete globalThis.fetch;

async function main() {
  const modules = path.join(here, 'node_modules');
  const ammoDir = path.join(modules, 'ammojs-typed', 'ammo');
  globalThis.Ammo = await require(path.join(ammoDir, 'ammo.wasm.js'))({
    locateFile: (file) => path.join(ammoDir, file),
  });
  const recastDir = path.join(modules, '@recast-navigation', 'wasm', 'dist');
  const recast = await import(path.join(recastDir, 'recast-navigation.wasm.js'));
  globalThis.HlRecast = await recast.default({
    wasmBinary: require('fs').readFileSync(path.join(recastDir, 'recast-navigation.wasm.wasm')),
  });

  // HL_WEB_MODULE: another program of the web build (the crowd benchmark), run the same way.
  const program = path.resolve(here, process.env.HL_WEB_MODULE || 'hordeline.js');
  const factory = require(program);
  await factory({
    locateFile: (file) => path.join(path.dirname(program), file),
    preRun: [(m) => {
      m.ENV.HORDELINE_DATA = '/data';
      for (const name of ['HOME', 'XDG_DATA_HOME', 'LC_ALL', 'LC_MESSAGES', 'LANG']) if (process.env[name]) m.ENV[name] = process.env[name];
      // The machine's folders at their own paths, so that file names on the command line
      // (scripts, dumps, the save folder) mean what they mean to the shell. The packed data
      // and fonts keep /data and /usr.
      const fs = require('fs');
      for (const entry of fs.readdirSync('/')) {
        if (['data', 'usr', 'dev', 'proc', 'sys'].includes(entry)) continue;
        let stat;
        try { stat = fs.statSync('/' + entry); } catch (e) { continue; }
        if (!stat.isDirectory()) continue;
        try { m.FS.mkdir('/' + entry); } catch (e) { /* there already */ }
        m.FS.mount(m.FS.filesystems.NODEFS, { root: '/' + entry }, '/' + entry);
      }
      m.FS.chdir(process.cwd());
    }],
    noInitialRun: true,
    onRuntimeInitialized() {
      this.callMain(process.argv.slice(2));
    },
    quit(status, reason) {
      // An abort (a fault in the module) comes here too, with the error that says what.
      if (reason && !(reason.name === 'ExitStatus')) console.error('hordeline: ' + (reason.stack || reason));
      process.exit(status);
    },
  });
}

main().catch((e) => {
  console.error('hordeline: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
