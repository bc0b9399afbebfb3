// A job of the built-in PDF printer: the file its pages are written to. By
// default a new file in the documents folder named after the job's title
// ("Quillmark - JOHN SMITH.pdf", then "... (2).pdf"; an existing file or link
// is never opened); a file the caller names is written beside it and put in
// place when the job ends, and a device, FIFO or "-" is written into as it
// is. The file is kept only when every byte reached the disk.
#pragma once

#include <QFile>
#include <QPageLayout>
#include <QPdfWriter>
#include <memory>
#include <optional>
#include <string>

#include "os/files.h"

namespace qm::platform {

class PdfOutput {
public:
    // Opens the job's file (`named`, or empty for the documents folder) and
    // its writer on `layout`; false, with the reason, when it cannot.
    bool Start(const std::string& named, const std::string& title, const QPageLayout& layout, std::string& error);
    QPdfWriter* Writer() { return writer_.get(); }
    // After the painter ended (`ended`: it ended well): the file kept, and
    // its path; false, with the reason, when it could not be written.
    bool End(bool ended, std::string& path, std::string& error);
    // Drops a job: what was written is removed.
    void Drop();

private:
    std::string named_;
    std::optional<FileBeingWritten> file_;
    bool streaming_ = false;  // the job goes into a device, FIFO or the standard output
    std::unique_ptr<QFile> out_;
    std::unique_ptr<QPdfWriter> writer_;
};

}  // namespace qm::platform
