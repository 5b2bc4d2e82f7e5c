#pragma once
// Problems found in data files, each naming the file, the JSON pointer of the faulty value and
// what is wrong, so a designer can fix the file without reading code.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hl {

struct DataError {
    std::string file;
    std::string pointer;  // JSON pointer ("/objects/2/name"); empty means the whole file
    std::string message;

    // "file: /json/pointer: message"
    std::string ToString() const;
};

using DataErrors = std::vector<DataError>;

// A name as messages quote it: 'Spinner/Arm'.
std::string Quote(std::string_view name);

// Collects the errors of one load into a DataErrors list, up to a cap, so one damaged file
// gives a readable report rather than thousands of lines.
class DataErrorLog {
  public:
    static constexpr size_t kCap = 20;

    explicit DataErrorLog(DataErrors& out) : out_(out), start_(out.size()) {}

    void Add(const std::string& file, std::string pointer, std::string message);
    // True once the cap is reached: callers stop looking for more.
    bool full() const { return full_; }
    bool any() const { return out_.size() > start_; }

  private:
    DataErrors& out_;
    size_t start_;
    size_t count_ = 0;
    bool full_ = false;
};

}  // namespace hl
