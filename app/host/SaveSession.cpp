#include "SaveSession.h"

#include <filesystem>
#include <ostream>
#include <system_error>
#include <utility>
#include <vector>

namespace hl {

namespace {
namespace fs = std::filesystem;

// Keys named in the line about lost values; the count says how many more.
constexpr size_t kKeysNamed = 8;
}  // namespace

SaveSession::SaveSession(std::string folder, std::string made, bool fresh)
    : folder_(std::move(folder)), made_(std::move(made)), fresh_(fresh) {}

SaveSession::~SaveSession() = default;

std::unique_ptr<SaveSession> SaveSession::Open(const std::string& folder, int storeTraceFd,
                                               std::ostream& err) {
    std::error_code ec;
    std::string made;
    for (fs::path p = fs::absolute(folder, ec); !p.empty() && !fs::exists(p, ec);
         p = p.parent_path()) {
        made = p.string();
        if (p == p.parent_path()) break;
    }
    const bool fresh = !made.empty() || (fs::is_directory(folder, ec) && fs::is_empty(folder, ec));
    std::unique_ptr<SaveSession> session(new SaveSession(folder, made, fresh));

    std::string error;
    bool held = false;
    session->lock_ = SaveFolderLock::Acquire(folder, error, &held);
    if (!session->lock_) {
        err << "hordeline: " << error << '\n';
        // What another game holds is never touched.
        if (!held) session->Discard();
        return nullptr;
    }
    std::string notice;
    session->store_ = SqliteStore::Open(folder, notice, error);
    if (!notice.empty()) err << notice << '\n';
    if (!session->store_) {
        err << error << '\n';
        session->Discard();
        return nullptr;
    }
    session->store_->SetWriteTrace(storeTraceFd);
    session->store_->OnFirstFailure([&err](const std::string& line) { err << line << '\n'; });
    return session;
}

bool SaveSession::Finish(std::ostream& err) const {
    const std::vector<std::string> keys = store_->UnsavedKeys();
    if (keys.empty()) return true;
    std::string named;
    for (size_t i = 0; i < keys.size() && i < kKeysNamed; ++i) named += (i ? ", " : "") + keys[i];
    if (keys.size() > kKeysNamed)
        named += " and " + std::to_string(keys.size() - kKeysNamed) + " more";
    err << "store: progress lost: " << keys.size() << (keys.size() == 1 ? " value" : " values")
        << " could not be saved to " << store_->Path() << " (" << store_->FailureCause()
        << "): " << named << '\n';
    return false;
}

void SaveSession::Discard() {
    store_.reset();
    if (fresh_) RemoveWhatThisRunMade();
}

void SaveSession::RemoveWhatThisRunMade() {
    // The folder was empty and is ours while the lock is held: every file in it is this run's.
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder_, ec))
        if (entry.is_regular_file(ec)) files.push_back(entry.path());
    for (const fs::path& file : files) fs::remove(file, ec);
    if (made_.empty()) return;
    // The folders this run made, inner first, each only when nothing else is left in it.
    for (fs::path p = fs::absolute(folder_, ec); !p.empty(); p = p.parent_path()) {
        if (!fs::remove(p, ec) || p == fs::path(made_) || p == p.parent_path()) break;
    }
}

}  // namespace hl
