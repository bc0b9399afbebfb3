#include "model/data/delivered_file.h"

#include "os/files.h"
#include "text/text.h"

namespace qm {

namespace {

constexpr uint64_t kMostBytes = 1 << 20;

}  // namespace

Outcome ReadDeliveredFile(const std::string& path, std::string& content) {
    if (const platform::FileResult read = platform::ReadWholeFile(path, content, kMostBytes); !read.ok) {
        return Outcome::Failed(path, platform::ErrorText(read.error));
    }
    return Outcome::Done();
}

std::vector<std::string> RecordLines(std::string_view content) {
    std::vector<std::string> lines;
    for (std::string line : SplitOn(content, '\n')) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] != '#') lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace qm
