#pragma once

#include <string>

namespace qe::test {

// A database of the test cluster copied from another one of it (which nobody may be connected
// to), dropped again when the object goes: a prepared state that several cases start from.
class DatabaseCopy {
public:
    explicit DatabaseCopy(const std::string& source);
    ~DatabaseCopy();
    DatabaseCopy(const DatabaseCopy&) = delete;
    DatabaseCopy& operator=(const DatabaseCopy&) = delete;

    // libpq key=value parameters of the copy.
    const std::string& conninfo() const { return conninfo_; }

private:
    std::string name_;
    std::string conninfo_;
};

}  // namespace qe::test
