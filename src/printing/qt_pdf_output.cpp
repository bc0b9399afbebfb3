/*
 * Opens, finishes and drops the file a PDF printer job is written to. Start writes either straight
 * into a device, FIFO or "-", or into a FileBeingWritten (a named file or a new one in PdfFolder),
 * in each case through a QFile that carries the QPdfWriter. End, after the painter's end, keeps
 * the file only when everything was flushed, and drops it otherwise.
 */
#include "printing/qt_pdf_output.h"

#include <QDir>
#include <cerrno>

#include "printing/printers.h"
#include "printing/qt_pages.h"
#include "printing/qt_text.h"

namespace qm::platform {

namespace {

// "Quillmark - JOHN SMITH" -> a name safe in any folder.
QString SafeFileName(const QString& title) {
    QString name;
    for (QChar c : title) name += (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c)) ? QChar(u'_') : c;
    name = name.trimmed();
    while (name.startsWith(u'.')) name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("Quillmark") : name;
}

// File names stay well under the system's 255 bytes with " (NNNN).pdf" added.
constexpr int kMaxBaseNameBytes = 200;

// The name cut to the byte bound without splitting a character.
QString CutToBytes(QString name, int bytes) {
    // encodeName gives the bytes the file system sees. A trailing low surrogate is chopped
    // together with its high one, so no half of a pair is left.
    while (!name.isEmpty() && QFile::encodeName(name).size() > bytes) {
        name.chop(name.size() >= 2 && name.back().isLowSurrogate() ? 2 : 1);
    }
    return name.trimmed();
}

// Creates the first unused "BASE.pdf", "BASE (2).pdf", ... exclusively; an
// existing file or link of a name is never opened.
std::optional<FileBeingWritten> CreateUnusedPdf(const QString& folder, const QString& base, FileResult& result) {
    // The loop stops at the first file made or at the first error other than EEXIST, which
    // `result` keeps for the caller's message. After 10000 taken names it gives none.
    for (int n = 1; n <= 10000; ++n) {
        const QString name = n == 1 ? base + QStringLiteral(".pdf") : QStringLiteral("%1 (%2).pdf").arg(base).arg(n);
        std::optional<FileBeingWritten> file =
            FileBeingWritten::Create(QFile::encodeName(folder + u'/' + name).toStdString(), false, result);
        if (file || result.error != EEXIST) return file;
    }
    return std::nullopt;
}

}  // namespace

bool PdfOutput::Start(const std::string& named, const std::string& title, const QPageLayout& layout,
                      std::string& error) {
    named_ = named;
    FileResult created;
    std::optional<FileBeingWritten> file;
    if (!named.empty() && IsStreamOutput(named)) {
        const std::optional<int> fd = OpenStreamOutput(named, created);
        if (!fd) {
            error = "the file " + PathText(named) + " cannot be written: " + ErrorText(created.error);
            return false;
        }
        out_ = std::make_unique<QFile>();
        if (!out_->open(*fd, QIODevice::WriteOnly,
                        *fd == 1 ? QFileDevice::DontCloseHandle : QFileDevice::AutoCloseHandle)) {
            out_.reset();
            error = "the file " + PathText(named) + " cannot be written";
            return false;
        }
        streaming_ = true;
    } else if (!named.empty()) {
        file = FileBeingWritten::Create(named, true, created);
        if (!file) {
            error = "the file " + PathText(named) + " cannot be written: " + ErrorText(created.error);
            return false;
        }
    } else {
        const QString folder = ToQt(PdfFolder());
        if (!QDir().mkpath(folder)) {
            error = "the folder " + FromQt(folder) + " cannot be made";
            return false;
        }
        file = CreateUnusedPdf(folder, CutToBytes(SafeFileName(ToQt(title)), kMaxBaseNameBytes), created);
        if (!file) {
            error = "no file can be made in the folder " + FromQt(folder) + ": " + ErrorText(created.error);
            return false;
        }
    }
    if (!streaming_) {
        out_ = std::make_unique<QFile>();
        // The QFile borrows FileBeingWritten's descriptor without closing it, since file_ still
        // needs that descriptor to commit or remove the file.
        if (!out_->open(file->Descriptor(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
            out_.reset();
            error = "the file " + PathText(file->Path()) + " cannot be written";
            return false;
        }
        file_ = std::move(file);
    }
    // The writer draws into out_, so out_ must outlive it; End and Drop reset writer_ first.
    writer_ = NewJobWriter(out_.get(), title, layout);
    return true;
}

bool PdfOutput::End(bool ended, std::string& path, std::string& error) {
    writer_.reset();  // the painter has ended: the writer has nothing more to write
    if (streaming_) {
        streaming_ = false;
        // A painter that did not end well fails the job even if the flush succeeds. The reason is
        // read before close.
        const bool flushed = ended && out_->flush() && out_->error() == QFileDevice::NoError;
        const std::string reason = FromQt(out_->errorString());
        out_->close();
        out_.reset();
        if (!flushed) {
            error = "the file " + PathText(named_) + " could not be written: " + reason;
            return false;
        }
        path = named_;
        return true;
    }
    const std::string written = file_ ? file_->Path() : std::string();
    const bool complete = ended && out_ && out_->flush() && out_->error() == QFileDevice::NoError && out_->size() > 0;
    const std::string reason = out_ ? FromQt(out_->errorString()) : std::string();
    // out_ goes before Commit or Drop, so the QFile no longer writes into the descriptor they
    // finish.
    out_.reset();
    if (!complete) {
        Drop();
        error = "the file " + PathText(written) + " could not be written" + (reason.empty() ? "" : ": " + reason);
        return false;
    }
    const FileResult committed = file_->Commit();
    file_.reset();
    if (!committed.ok) {
        error = "the file " + PathText(written) + " could not be written: " + ErrorText(committed.error);
        return false;
    }
    path = written;
    return true;
}

void PdfOutput::Drop() {
    // This can be called at any point and more than once; each part is released before the thing
    // it writes into.
    writer_.reset();
    out_.reset();
    streaming_ = false;
    file_.reset();  // removes what was written
}

}  // namespace qm::platform
