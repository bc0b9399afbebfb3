// quillmark-batch: the address book without the window. Prints every listed
// record of a book (to a PDF file, a printer, or the book's default printer),
// lists them, imports contacts from CSV and vCard files, and exports a book.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace qm {

// Where the program writes: results on `out`, messages and progress on
// `err`; `errIsTerminal` draws a progress bar instead of progress lines.
struct BatchStreams {
    std::ostream& out;
    std::ostream& err;
    bool errIsTerminal = false;
    bool countriesSaid = false;  // an unreadable country data file is said once
};

// Exit codes: done, failed (the reason on `err`), bad usage.
inline constexpr int kBatchDone = 0;
inline constexpr int kBatchFailed = 1;
inline constexpr int kBatchUsage = 2;

// Runs one command line, arguments after the program's name.
int RunBatch(const std::vector<std::string>& arguments, BatchStreams& io);

}  // namespace qm
