// The web edition's save-folder lock. Under node there is no advisory lock to take from
// JavaScript: `save.lock` is made exclusively and holds the holder's process id, and a file
// whose process is gone is taken over. A page holds no folder lock (its database belongs to
// its origin; each write is its own transaction).
#include "platform/store/SaveFolderLock.h"

#include <emscripten.h>

#include <cstdlib>

namespace hl {

namespace {

// fd_ stands for the lock's number in the bridge; 0 is a page's lock, which holds nothing.
EM_JS(int, hl_lock_take, (const char* folderPtr, char* error, int errorSize, int* held), {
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
});

EM_JS(void, hl_lock_drop, (int lock), {
    if (!lock || !globalThis.hlLocks || !globalThis.hlLocks[lock - 1]) return;
    try { require('fs').unlinkSync(globalThis.hlLocks[lock - 1]); } catch (e) {}
    globalThis.hlLocks[lock - 1] = null;
});

}  // namespace

std::unique_ptr<SaveFolderLock> SaveFolderLock::Acquire(const std::string& folder,
                                                        std::string& error, bool* held) {
    char message[512] = {0};
    int isHeld = 0;
    const int lock = hl_lock_take(folder.c_str(), message, sizeof message, &isHeld);
    if (held) *held = isHeld != 0;
    if (lock < 0) {
        error = message;
        return nullptr;
    }
    return std::unique_ptr<SaveFolderLock>(new SaveFolderLock(lock));
}

SaveFolderLock::~SaveFolderLock() {
    hl_lock_drop(fd_);
}

}  // namespace hl
