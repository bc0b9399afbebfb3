// What an operation on files did: done, or failed with the path it failed on
// and the reason in words. The model returns these; the front end decides how
// to tell the user.
#pragma once

#include <string>
#include <utility>

namespace qm {

struct [[nodiscard]] Outcome {
    bool ok = true;
    std::string path;    // the file or folder the operation failed on
    std::string reason;  // why, in the system's words ("No space left on device")

    static Outcome Done() { return {}; }
    static Outcome Failed(std::string path, std::string reason) { return {false, std::move(path), std::move(reason)}; }
    explicit operator bool() const { return ok; }
};

}  // namespace qm
