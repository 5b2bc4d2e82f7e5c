#pragma once
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/store/SaveFolderLock.h"
#include "platform/store/SqliteStore.h"

namespace hl {

// The save folder as one game run holds it: the folder's lock for the whole run, its store, and
// what the run says about them on stderr.
class SaveSession {
  public:
    // Locks the folder and opens its store, which reports its first failed write on `err`. Null
    // after one line on `err` when another game holds the folder or it or its store cannot be
    // used (exit status 2); a damaged store's notice goes to `err` as well.
    static std::unique_ptr<SaveSession> Open(const std::string& folder, int storeTraceFd,
                                             std::ostream& err);
    ~SaveSession();
    SaveSession(const SaveSession&) = delete;
    SaveSession& operator=(const SaveSession&) = delete;

    SqliteStore& store() { return *store_; }

    // At the end of a run that played, once the store has had its last Save(): true when every
    // value is on disk, else false after one line on `err` naming the values lost.
    bool Finish(std::ostream& err) const;
    // For a run refused before it played: a folder that was fresh (missing or empty) is left as
    // it was found, without the store, lock and log files this run made in it.
    void Discard();

  private:
    SaveSession(std::string folder, std::string made, bool fresh);
    void RemoveWhatThisRunMade();

    std::string folder_;
    std::string made_;  // the outermost folder this run makes for it; empty: it was there
    bool fresh_;        // the folder was empty, or not there at all
    std::unique_ptr<SaveFolderLock> lock_;
    std::unique_ptr<SqliteStore> store_;  // closed before the lock is let go
};

}  // namespace hl
