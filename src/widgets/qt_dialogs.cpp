// The system dialogs on Qt: message boxes, the open-file requester and the
// font chooser.
#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QStringList>

#include "printing/qt_text.h"
#include "widgets/dialogs.h"
#include "widgets/qt_access.h"

namespace qm::platform {

namespace {

// "JPEG |*.jpg| TIFF |*.tiff ; *.tif" -> "JPEG (*.jpg);;TIFF (*.tiff *.tif)"; a
// name that shows its patterns already ("ADdressBook (*.adb)") keeps them.
QString QtFilter(const std::string& filter) {
    QStringList parts = ToQt(filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        const QString name = parts[i].trimmed();
        if (name.endsWith(')') && name.contains('(')) out << name;
        else out << QString("%1 (%2)").arg(name, patterns.simplified());
    }
    return out.join(";;");
}

FileDialogRunner g_fileDialog;

// The system's file dialog: the chosen path as Qt has it, or nothing.
std::optional<QString> RunFileDialog(const FileRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), ToQt(request.title), PathToQt(request.startFolder),
                       QtFilter(request.filter));
    dialog.setFileMode(request.mayNotExist ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!request.fileName.empty()) dialog.selectFile(PathToQt(request.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
}

class QtDialogs final : public Dialogs {
public:
    MessageAnswer ShowMessage(const std::string& title, const std::string& text, MessageButtons buttons) override {
        QString body = ToQt(text);
        body.replace('\r', '\n');
        if (buttons == MessageButtons::Ok) {
            // An error is a warning to the user, anything else information.
            if (title.rfind("Error", 0) == 0) QMessageBox::warning(QApplication::activeWindow(), ToQt(title), body);
            else QMessageBox::information(QApplication::activeWindow(), ToQt(title), body);
            return MessageAnswer::Ok;
        }
        auto answer = QMessageBox::question(QApplication::activeWindow(), ToQt(title), body,
                                            QMessageBox::Yes | QMessageBox::No);
        return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
    }

    // The path comes back as the file system's own bytes.
    std::optional<std::string> RequestFile(const FileRequest& request) override {
        const std::optional<QString> chosen = g_fileDialog ? g_fileDialog(request) : RunFileDialog(request);
        if (!chosen) return std::nullopt;
        return PathFromQt(*chosen);
    }

    std::optional<FontChoice> ChooseFont(const FontChoice& current) override {
        QFont initial(ToQt(current.face));
        if (current.points > 0) initial.setPointSize(current.points);
        initial.setBold((current.styleBits & 256) != 0);
        initial.setItalic((current.styleBits & 512) != 0);
        bool ok = false;
        QFont font = QFontDialog::getFont(&ok, initial, QApplication::activeWindow());
        if (!ok) return std::nullopt;
        return FontChoice{FromQt(font.family()), font.pointSize(), (font.bold() ? 256 : 0) | (font.italic() ? 512 : 0)};
    }
};

}  // namespace

void SetFileDialogForTesting(FileDialogRunner runner) { g_fileDialog = std::move(runner); }

Dialogs& WindowSystemDialogs() {
    static QtDialogs dialogs;
    return dialogs;
}

}  // namespace qm::platform
