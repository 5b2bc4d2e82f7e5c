#pragma once
// Another process in the middle of a write transaction on a SQLite file: the sqlite3 shell,
// after BEGIN IMMEDIATE. While it holds the lock every other write to the file fails with
// "database is locked"; reading still works, as the WAL journal allows.
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace hl::test {

class HeldWriteLock {
  public:
    // Returns once the shell holds the lock, or has failed to take it (held() false, error()).
    explicit HeldWriteLock(const std::filesystem::path& db);
    ~HeldWriteLock() { Release(); }
    HeldWriteLock(const HeldWriteLock&) = delete;
    HeldWriteLock& operator=(const HeldWriteLock&) = delete;

    bool held() const { return held_; }
    const std::string& error() const { return error_; }
    pid_t pid() const { return pid_; }
    // The shell ends; its transaction is rolled back.
    void Release();

  private:
    pid_t pid_ = -1;
    int input_ = -1;  // the shell's stdin
    bool held_ = false;
    std::string error_;
};

}  // namespace hl::test
