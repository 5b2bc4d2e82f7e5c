// Rows of the web save store. In a browser: IndexedDB, database "hordeline:<folder>", one
// record a key in the object store "entries"; each write waits for its transaction's complete
// event. Under node: `<folder>/save.json`, written whole to a temporary file, synced and
// renamed into place at every write. A store that cannot be read as one (bad JSON, a record
// of the wrong shape) is put aside under a time-stamped name and a fresh one started.
mergeInto(LibraryManager.library, {
  $HlStore: {
    dbs: {},
    stamp: function () {
      return new Date().toISOString().replace(/[-:]/g, '').replace(/\.\d+Z$/, 'Z');
    },
    valid: function (rows) {
      if (!rows || typeof rows !== 'object' || Array.isArray(rows)) return 'not a table of keys';
      for (var key in rows) {
        var r = rows[key];
        if (!r || typeof r !== 'object') return "key '" + key + "' has no row";
        if (r.type === 'int' && Number.isInteger(r.value)) continue;
        if (r.type === 'real' && typeof r.value === 'number') continue;
        if (r.type === 'text' && typeof r.value === 'string') continue;
        return "key '" + key + "' holds no int, real or text";
      }
      return '';
    },
    nodeFile: function (folder) { return require('path').join(folder, 'save.json'); },
    // leaveDamage: a damaged file stays where it is, and `damaged` says why.
    nodeOpen: function (folder, leaveDamage) {
      var fs = require('fs'), file = HlStore.nodeFile(folder), notice = '';
      fs.mkdirSync(folder, { recursive: true });
      if (!fs.existsSync(file)) return { rows: {}, notice: '' };
      var text = fs.readFileSync(file, 'utf8'), rows = null, why = '';
      try { rows = JSON.parse(text); } catch (e) { why = 'not JSON'; }
      if (!why) why = HlStore.valid(rows);
      if (!why) return { rows: rows, notice: '' };
      if (leaveDamage) return { rows: null, notice: '', damaged: 'store: ' + file + ' is damaged (' + why + ')' };
      var aside = file + '.corrupt-' + HlStore.stamp();
      fs.renameSync(file, aside);
      notice = 'store: ' + file + ' is damaged (' + why + '); it is kept as ' + aside +
               ' and the game starts with fresh progress';
      return { rows: {}, notice: notice };
    },
    nodeWrite: function (folder, kind, key, value) {
      var fs = require('fs'), file = HlStore.nodeFile(folder), rows = HlStore.dbs[folder];
      var next = Object.assign({}, rows);
      if (kind === 'delete') delete next[key];
      else next[key] = { type: kind, value: JSON.parse(value) };
      var temp = file + '.new', fd = fs.openSync(temp, 'w');
      try {
        fs.writeSync(fd, JSON.stringify(next));
        fs.fsyncSync(fd);
      } finally {
        fs.closeSync(fd);
      }
      fs.renameSync(temp, file);
      HlStore.dbs[folder] = next;
    },
    request: function (r) {
      return new Promise(function (resolve, reject) {
        r.onsuccess = function () { resolve(r.result); };
        r.onerror = function () { reject(r.error); };
      });
    },
    openDb: function (name) {
      var r = indexedDB.open(name, 1);
      r.onupgradeneeded = function () { r.result.createObjectStore('entries'); };
      return HlStore.request(r);
    },
    browserOpen: async function (folder) {
      var name = 'hordeline:' + folder, db = await HlStore.openDb(name), notice = '';
      var t = db.transaction('entries', 'readonly'), store = t.objectStore('entries');
      var keys = await HlStore.request(store.getAllKeys());
      var values = await HlStore.request(store.getAll());
      var rows = {};
      for (var i = 0; i < keys.length; ++i) rows[keys[i]] = values[i];
      var why = HlStore.valid(rows);
      if (why) {
        // Kept byte for byte in a database of its own, then cleared.
        var aside = name + '.corrupt-' + HlStore.stamp(), copy = await HlStore.openDb(aside);
        await HlStore.commit(copy, function (s) { for (var k in rows) s.put(rows[k], k); });
        copy.close();
        await HlStore.commit(db, function (s) { s.clear(); });
        rows = {};
        notice = 'store: ' + name + ' is damaged (' + why + '); it is kept as ' + aside +
                 ' and the game starts with fresh progress';
      }
      HlStore.dbs[folder] = db;
      return { rows: rows, notice: notice };
    },
    commit: function (db, work) {
      return new Promise(function (resolve, reject) {
        var t = db.transaction('entries', 'readwrite', { durability: 'strict' });
        t.oncomplete = function () { resolve(); };
        t.onerror = function () { reject(t.error); };
        t.onabort = function () { reject(t.error || new Error('transaction aborted')); };
        work(t.objectStore('entries'));
      });
    }
  },

  // The web SaveFolderLock under node: `save.lock` made exclusively, holding the process id;
  // a page holds no lock (0).
  hl_lock_take: function (folderPtr, error, errorSize, held) {
    if (!ENVIRONMENT_IS_NODE) return 0;
    var fs = require('fs'), path = require('path'), folder = UTF8ToString(folderPtr);
    var file = path.join(folder, 'save.lock');
    var fail = function(text) { stringToUTF8(text, error, errorSize); return -1; };
    try {
        fs.mkdirSync(folder, {recursive : true});
    } catch (e) {
        return fail('cannot make the save folder ' + folder + ': ' + e.message);
    }
    for (var attempt = 0; attempt < 2; ++attempt) {
        try {
            var fd = fs.openSync(file, 'wx');
            fs.writeSync(fd, String(process.pid));
            fs.closeSync(fd);
            globalThis.hlLocks = globalThis.hlLocks || [];
            globalThis.hlLocks.push(file);
            process.on('exit', function() { try { fs.unlinkSync(file); } catch (e) {} });
            return globalThis.hlLocks.length;
        } catch (e) {
            if (e.code !== 'EEXIST') return fail('cannot make ' + file + ': ' + e.message);
        }
        var pid = parseInt(fs.readFileSync(file, 'utf8'), 10), alive = false;
        if (pid > 0 && pid !== process.pid) {
            try { process.kill(pid, 0); alive = true; } catch (e) { alive = e.code === 'EPERM'; }
        } else if (pid === process.pid) {
            alive = true;
        }
        if (alive) {
            HEAP32[held >> 2] = 1;
            return fail('the save folder ' + folder + ' is in use by another game (process ' + pid + ')');
        }
        fs.unlinkSync(file);  // its game is gone
    }
    return fail('cannot take ' + file);
  },

  hl_lock_drop: function (lock) {
    if (!lock || !globalThis.hlLocks || !globalThis.hlLocks[lock - 1]) return;
    try { require('fs').unlinkSync(globalThis.hlLocks[lock - 1]); } catch (e) {}
    globalThis.hlLocks[lock - 1] = null;
  },

  hl_store_open__deps: ['$HlStore', 'malloc'],
  hl_store_open: function (folderPtr, notice, noticeSize, error, errorSize, leaveDamage, damaged) {
    var folder = UTF8ToString(folderPtr);
    var done = function (result) {
      stringToUTF8(result.notice, notice, noticeSize);
      var text = JSON.stringify(result.rows), size = lengthBytesUTF8(text) + 1, ptr = _malloc(size);
      stringToUTF8(text, ptr, size);
      return ptr;
    };
    var failed = function (e) {
      stringToUTF8('store: ' + folder + ': cannot open the saved progress: ' + (e && e.message || e), error, errorSize);
      return 0;
    };
    if (ENVIRONMENT_IS_NODE) {
      try {
        var r = HlStore.nodeOpen(folder, leaveDamage);
        if (r.damaged) {
          stringToUTF8(r.damaged, error, errorSize);
          HEAP32[damaged >> 2] = 1;
          return 0;
        }
        HlStore.dbs[folder] = r.rows;
        return done(r);
      } catch (e) { return failed(e); }
    }
    // A page is the only reader of its origin's database: it always puts damage aside.
    if (!globalThis.indexedDB) return failed(new Error('this browser has no IndexedDB'));
    return Asyncify.handleAsync(function () {
      return HlStore.browserOpen(folder).then(done, failed);
    });
  },

  hl_store_write__deps: ['$HlStore', 'malloc'],
  hl_store_write: function (folderPtr, kindPtr, keyPtr, valuePtr) {
    var folder = UTF8ToString(folderPtr), kind = UTF8ToString(kindPtr);
    var key = UTF8ToString(keyPtr), value = UTF8ToString(valuePtr);
    var answer = function (text) {
      var size = lengthBytesUTF8(text) + 1, ptr = _malloc(size);
      stringToUTF8(text, ptr, size);
      return ptr;
    };
    var why = function (e) { return answer(String(e && e.message || e || 'failed')); };
    if (ENVIRONMENT_IS_NODE) {
      try { HlStore.nodeWrite(folder, kind, key, value); return answer(''); } catch (e) { return why(e); }
    }
    var db = HlStore.dbs[folder];
    return Asyncify.handleAsync(function () {
      return HlStore.commit(db, function (s) {
        if (kind === 'delete') s.delete(key);
        else s.put({ type: kind, value: JSON.parse(value) }, key);
      }).then(function () { return answer(''); }, why);
    });
  }
});
