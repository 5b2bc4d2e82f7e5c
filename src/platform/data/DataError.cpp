/*
 * Formats data errors as text and collects them up to a cap per log.
 */
#include "platform/data/DataError.h"

namespace hl {

std::string DataError::ToString() const {
    return file + ": " + (pointer.empty() ? std::string("/") : pointer) + ": " + message;
}

std::string Quote(std::string_view name) {
    std::string s;
    s.reserve(name.size() + 2);
    s += '\'';
    s += name;
    s += '\'';
    return s;
}

void DataErrorLog::Add(const std::string& file, std::string pointer, std::string message) {
    if (full_) return;
    // Twenty errors are kept; the closing notice takes the place of the twenty-first, and later
    // ones are dropped.
    if (count_ == kCap) {
        out_.push_back({file, "", "too many errors; stopping here"});
        full_ = true;
        return;
    }
    ++count_;
    out_.push_back({file, std::move(pointer), std::move(message)});
}

}  // namespace hl
