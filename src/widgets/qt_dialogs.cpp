// The system dialogs on Qt: message boxes, the open-file requester and the
// font chooser.
#include <QApplication>
#include <QFileDialog>
#include <QCheckBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QFontInfo>
#include <QMessageBox>
#include <QStringList>

#include "printing/qt_text.h"
#include "widgets/dialogs.h"
#include "widgets/qt_access.h"
#include "widgets/qt_modal.h"
#include "widgets/test_seams.h"

#include <utility>

namespace qm::platform {

namespace {

// "JPEG |*.jpg| TIFF |*.tiff ; *.tif" -> "JPEG (*.jpg);;TIFF (*.tiff *.tif)"; a
// name that shows its patterns already ("ADdressBook (*.adb)") keeps them.
QString QtFilter(const std::string& filter) {
    QStringList parts = ToQt(filter).split(u'|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        const QString name = parts[i].trimmed();
        if (name.endsWith(u')') && name.contains(u'('))
            out << name;
        else
            out << QStringLiteral("%1 (%2)").arg(name, patterns.simplified());
    }
    return out.join(QStringLiteral(";;"));
}

FileDialogRunner g_fileDialog;

// The system's file dialog: the chosen path as Qt has it, or nothing.
std::optional<QString> RunFileDialog(const FileRequest& request) {
    QFileDialog dialog(DialogParent(), ToQt(request.title), PathToQt(request.startFolder), QtFilter(request.filter));
    dialog.setFileMode(request.mayNotExist ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setAcceptMode(request.saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (!request.fileName.empty()) dialog.selectFile(PathToQt(request.fileName));
    if (RunDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
}

class QtDialogs final : public Dialogs {
public:
    MessageAnswer ShowMessage(const std::string& title, const std::string& text, MessageButtons buttons) override {
        QString body = ToQt(text);
        body.replace(u'\r', u'\n');
        // An error is a warning to the user, a question asks, anything else informs.
        const bool question = buttons == MessageButtons::YesNo;
        const QMessageBox::Icon icon = question                       ? QMessageBox::Question
                                       : title.rfind("Error", 0) == 0 ? QMessageBox::Warning
                                                                      : QMessageBox::Information;
        QMessageBox box(icon, ToQt(title), body,
                        question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::StandardButtons(QMessageBox::Ok),
                        DialogParent());
        box.setDefaultButton(question ? QMessageBox::Yes : QMessageBox::Ok);
        RunDialog(box);
        if (!question) return MessageAnswer::Ok;
        return box.clickedButton() == box.button(QMessageBox::Yes) ? MessageAnswer::Yes : MessageAnswer::No;
    }

    // The path comes back as the file system's own bytes.
    std::optional<std::string> RequestFile(const FileRequest& request) override {
        const std::optional<QString> chosen = g_fileDialog ? g_fileDialog(request) : RunFileDialog(request);
        if (!chosen) return std::nullopt;
        return PathFromQt(*chosen);
    }

    std::vector<std::string> RequestFiles(const FileRequest& request) override {
        if (g_fileDialog) return Dialogs::RequestFiles(request);  // a test's answer: one file
        QFileDialog dialog(DialogParent(), ToQt(request.title), PathToQt(request.startFolder),
                           QtFilter(request.filter));
        dialog.setFileMode(QFileDialog::ExistingFiles);
        std::vector<std::string> paths;
        if (RunDialog(dialog) != QDialog::Accepted) return paths;
        for (const QString& file : dialog.selectedFiles()) paths.push_back(PathFromQt(file));
        return paths;
    }

    // Qt's own chooser, alike on every desktop.
    std::optional<FontChoice> ChooseFont(const FontChoice& current) override {
        const QFont initial = ChooserFontOf(current);
        QFontDialog dialog(initial, DialogParent());
        dialog.setOption(QFontDialog::DontUseNativeDialog);
        // Face, style and size only: the envelope has no underline, strike-out or colour.
        for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
            if (!group->findChildren<QCheckBox*>().isEmpty()) group->hide();
        }
        if (RunDialog(dialog) != QDialog::Accepted) return std::nullopt;
        const QFont font = dialog.selectedFont();
        FontChoice chosen = FontChoiceOf(font);
        // The face the user was shown for a stored name keeps that name.
        if (chosen.face == FromQt(initial.family()) && !current.face.empty()) chosen.face = current.face;
        return chosen;
    }
};

}  // namespace

QFont ChooserFontOf(const FontChoice& choice) {
    QFont font(ToQt(choice.face));
    if (choice.points > 0) font.setPointSize(choice.points);
    font.setBold((choice.styleBits & 256) != 0);
    font.setItalic((choice.styleBits & 512) != 0);
    font.setFamily(QFontInfo(font).family());  // the family fontconfig gives the name
    return font;
}

FontChoice FontChoiceOf(const QFont& font) {
    int bits = 0;
    if (font.weight() == QFont::Bold) bits |= 256;
    if (font.italic()) bits |= 512;
    if (font.underline()) bits |= 4;
    if (font.strikeOut()) bits |= 8;
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pointSize();
    return FontChoice{FromQt(font.family()), static_cast<int>(points), bits};
}

FileDialogRunner SetFileDialogForTesting(FileDialogRunner runner) {
    return std::exchange(g_fileDialog, std::move(runner));
}

Dialogs& WindowSystemDialogs() {
    static QtDialogs dialogs;
    return dialogs;
}

}  // namespace qm::platform
