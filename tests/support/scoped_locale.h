// The C library's locale switched for the life of the object, as a user's
// desktop (and Qt at start-up) switches it; the one before comes back after.
#pragma once

#include <clocale>
#include <string>

namespace qm::test {

class ScopedLocale {
public:
    explicit ScopedLocale(std::string name) : name_(std::move(name)) {
        if (const char* current = std::setlocale(LC_ALL, nullptr)) previous_ = current;
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    // Switches; false when the system has no such locale.
    bool Set() const { return std::setlocale(LC_ALL, name_.c_str()) != nullptr; }

private:
    std::string name_;
    std::string previous_ = "C";
};

}  // namespace qm::test
