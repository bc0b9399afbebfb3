// Makes the user guide's pictures from the real program on Qt's offscreen
// platform: the main window with numbered callouts, the print preview, the
// print list with some envelopes checked, a sheet of address labels as the
// print list previews it, and the import summary.
//   guide_screenshots OUTPUT_FOLDER   (run from the folder of the delivered files)
#include <QApplication>
#include <QDialog>
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QWidget>
#include <fstream>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/contacts/contact_commands.h"
#include "desktop/state/controls.h"
#include "desktop/program/event_loop.h"
#include "desktop/main_window/main_window.h"
#include "desktop/printing/preview.h"
#include "desktop/printing/print_list_window.h"
#include "desktop/program/program.h"
#include "printing/print_pack.h"
#include "printing/printers.h"
#include "widgets/dialogs.h"
#include "widgets/qt_access.h"
#include "widgets/test_seams.h"
#include "printing/test_seams.h"
#include "widgets/window.h"

namespace {

using namespace qm;

struct Callout {
    int control;
    const char* number;
};

// Sends every platform event already queued to the program and returns once the queue is empty; it
// does not wait for more to arrive.
void Pump(Program& program) {
    platform::Event event;
    while (platform::PollEvent(event)) DispatchEvent(program, event);
}

// The window as it shows, with a numbered red circle beside each control the
// guide explains.
QImage LabelledWindow(int window, const std::vector<Callout>& callouts) {
    // The top-level widget is grabbed whole and converted to RGB32 so the callouts are painted
    // onto an opaque image.
    QWidget* top = platform::TopWidget(window);
    QImage image = top->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font("DejaVu Sans", 9, QFont::Bold);
    painter.setFont(font);
    for (const Callout& c : callouts) {
        QWidget* control = platform::ControlWidget(window, c.control);
        // A control id with no widget in this window gets no circle and is skipped silently.
        if (!control) continue;
        // The control's top-left corner is mapped into the top widget's coordinates, because the
        // grabbed image uses those coordinates.
        const QPoint corner = control->mapTo(top, QPoint(0, 0));
        // The 16-pixel circle is centred on that corner, so it overlaps the control's top-left
        // edge. For example, a corner at (100, 40) gives a circle spanning (92, 32) to (108, 48).
        const QRectF circle(corner.x() - 8, corner.y() - 8, 16, 16);
        // Draws a red disc with a white ring, then the number in white in its centre.
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(QColor(200, 0, 0));
        painter.drawEllipse(circle);
        painter.setPen(Qt::white);
        painter.drawText(circle, Qt::AlignCenter, c.number);
    }
    return image;
}

// Keys as the user presses them, so that the field says it was edited.
void TypeKeys(QWidget* target, const std::vector<std::pair<Qt::Key, const char*>>& keys) {
    for (const auto& [key, text] : keys) {
        // Each key gets a press and a release that both carry its text. QApplication::sendEvent
        // delivers them at once to the target, as typing would. Backspace is passed with empty
        // text.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(target, &release);
    }
}

// Runs the step once the program's own dialog of that object name is up.
void WhenDialogShown(const char* name, std::function<void(QWidget* dialog)> step) {
    // Polls every 20 ms. Because name is kept as a pointer, it must outlive the wait; the string
    // literals used here do.
    QTimer::singleShot(20, [name, step] {
        QWidget* dialog = QApplication::activeModalWidget();
        // While the active modal widget is absent or has another object name, the wait reschedules
        // itself. It has no limit, so it keeps polling for as long as Qt runs its timers.
        if (!dialog || dialog->objectName() != QLatin1String(name)) return WhenDialogShown(name, step);
        step(dialog);
    });
}

// The print preview's picture of the form, in a thin frame.
bool SavePreview(Program& program, const std::filesystem::path& file) {
    // The preview uses the envelope fields and the printer name currently shown in PrinterList.
    // Selecting a printer before this call therefore changes the picture.
    const std::optional<Picture> preview = RenderPreviewPicture(program, ReadEnvelopeFields(program),
                                                                platform::ControlText(program.ui.window, PrinterList));
    // When no picture is rendered, no file is written and false is returned.
    if (!preview) return false;
    // The image wraps the picture's pixel buffer, with a stride of width * 4 bytes. It is copied
    // into framed before preview goes out of scope.
    QImage image(reinterpret_cast<const uchar*>(preview->pixels.data()), preview->width, preview->height,
                 preview->width * 4, QImage::Format_ARGB32);
    // Adds a one-pixel grey border: a 300x200 picture becomes 302x202, with the picture drawn at
    // (1, 1).
    QImage framed(image.width() + 2, image.height() + 2, QImage::Format_RGB32);
    framed.fill(QColor(160, 160, 160));
    QPainter(&framed).drawImage(1, 1, image);
    return framed.save(QString::fromStdString(file.string()));
}

bool SaveWindow(QWidget* window, const std::filesystem::path& file) {
    // The grab covers the whole dialog, and the file format follows the file's extension.
    return window->grab().save(QString::fromStdString(file.string()));
}

// Eight '^'-separated, CRLF-terminated entries. Two of them have a second street line, and three
// are in Texas or Colorado.
const char* const kSampleBook =
    "Alice Adams^1 Apple Ln^^Austin^TX^78701^0^1\r\n"
    "Bob Brown^22 Birch Rd^Apt 2^Denver^CO^80202^1^1\r\n"
    "Cara Cole^3 Bow Rd^^Chicago^IL^60601^2^1\r\n"
    "Dan Dare^4 Dock St^^Boston^MA^02134^3^1\r\n"
    "Eve Eaton^5 Elm St^^Eugene^OR^97401^4^1\r\n"
    "Frank Fox^6 Fir Ave^Unit 6^Fresno^CA^93721^5^1\r\n"
    "Gina Gold^7 Grove Ct^^Hoboken^NJ^07030^6^1\r\n"
    "Hal Hunt^8 Hill Dr^^Houston^TX^77002^7^1\r\n";

}  // namespace

// Exits with 2 on wrong usage, with 1 if the window system or the program fails to start or any
// picture is not saved, and otherwise with 0.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: guide_screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    // The path is made absolute so the output paths do not depend on the working directory.
    const std::filesystem::path output = std::filesystem::absolute(argv[1]);
    std::filesystem::create_directories(output);
    // Each run gets a fresh profile under the temporary folder. It is wiped first, so files from
    // an earlier run cannot show in the pictures.
    const std::filesystem::path profile = std::filesystem::temp_directory_path() / "quillmark-guide";
    std::filesystem::remove_all(profile);
    std::filesystem::create_directories(profile);
    ::setenv("ALLUSERSPROFILE", profile.c_str(), 1);
    ::setenv("HOME", profile.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    // The environment is set before QApplication is constructed, so the offscreen platform is
    // chosen.
    QApplication application(argc, argv);
    platform::WindowSystem windows;
    if (!windows.Started()) return 1;
    platform::PrintSystem printing;
    platform::InstallDialogs(&platform::WindowSystemDialogs());
    // Two fixed printer names make the printer list look the same on every machine.
    platform::SetPrinterListingForTesting([](std::vector<std::string>& names) {
        names = {"Office Laser", "Save as PDF"};
        return true;
    });
    std::filesystem::create_directories(profile / "Quillmark");
    // The sample book is written into the profile before StartProgram runs.
    std::ofstream(profile / "Quillmark" / "Addresses.adb", std::ios::binary) << kSampleBook;
    Program program;
    if (!StartProgram(program, FoldersFromEnvironment())) return 1;
    Pump(program);
    const int w = program.ui.window;
    const std::pair<int, const char*> texts[] = {
        {SenderNameField, "Pat Sender"},
        {SenderStreetField, "1 Main St"},
        {SenderCityStateZipField, "Springfield, IL 62701"},
        {AddresseeNameField, "Acme Corp"},
        {AddresseeStreetField, "Attn: Billing"},
        {AddresseeSuiteField, "Suite 400"},
        {AddresseeCityField, "Beverly Hills"},
        {AddresseeStateField, "CA"},
        {AddresseeZipField, "90210"},
    };
    // These fields are set directly rather than typed.
    for (const auto& [id, text] : texts) platform::SetControlText(w, id, text);
    SetBlueHintsShown(program, true);
    // The path a user's first book has, not this run's temporary one.
    platform::SetControlPathText(w, BookPathLine, "", "/home/pat/.local/share/Quillmark/Addresses.adb");
    Pump(program);

    const std::vector<Callout> callouts = {
        {LogoBox, "1"},      {SenderNameField, "2"}, {SenderVerticalField, "3"}, {AddresseeNameField, "4"},
        {SearchButton, "5"}, {SaveButton, "6"},      {ToFontButton, "7"},        {PrinterList, "8"},
        {PrintButton, "9"},  {BookPathLine, "10"},
    };
    // saved accumulates the results. Each later step is written as `step && saved`, so the step
    // always runs even after a failure, and one failure is enough to make the exit code 1.
    bool saved = LabelledWindow(w, callouts).save(QString::fromStdString((output / "main-window.png").string()));

    // The preview of the printer the user sees a PDF come from; then the same
    // envelope to a friend in the United Kingdom.
    platform::SelectDropDownEntry(w, PrinterList, platform::kPdfPrinterName);
    saved = SavePreview(program, output / "preview.png") && saved;
    // The addressee form is kept so it can be restored after the UK example, leaving later steps
    // with the original addressee.
    const AddresseeForm home = ReadAddresseeForm(program);
    FillAddresseeForm(program, {"Bea Hill", "10 Downing Street", "", "London", "", "SW1A 2AA", "GB"});
    saved = SavePreview(program, output / "abroad.png") && saved;
    FillAddresseeForm(program, home);

    // The print list: the envelopes for Texas and Colorado checked, found by typing.
    bool listSaved = false;
    // The wait is armed before the command that opens the dialog is dispatched, since it finds the
    // dialog by polling.
    WhenDialogShown("PrintListDialog", [&listSaved, &output](QWidget* list) {
        auto* find = list->findChild<QLineEdit*>(QStringLiteral("PrintListFindField"));
        // Typing "tx" filters the list through the find field.
        TypeKeys(find, {{Qt::Key_T, "t"}, {Qt::Key_X, "x"}});
        // The 50 ms pauses give the list time to react between steps.
        QTimer::singleShot(50, [list, find, &listSaved, &output] {
            // Checks only the entries the filter shows.
            list->findChild<QPushButton*>(QStringLiteral("PrintListCheckShownButton"))->click();
            QTimer::singleShot(50, [list, find, &listSaved, &output] {
                // Two backspaces clear "tx", so the saved picture shows every entry with only the
                // matched ones checked.
                TypeKeys(find, {{Qt::Key_Backspace, ""}, {Qt::Key_Backspace, ""}});
                QTimer::singleShot(50, [list, &listSaved, &output] {
                    listSaved = SaveWindow(list, output / "print-list.png");
                    // Closing the dialog lets the MenuPrintList command finish.
                    qobject_cast<QDialog*>(list)->reject();
                });
            });
        });
    });
    DispatchEvent(program, {platform::EventKind::Command, w, MenuPrintList});
    Pump(program);
    saved = listSaved && saved;

    // A sheet of address labels as the print list previews it: Avery 5160,
    // from label 4 on.
    bool labelsSaved = false;
    WhenDialogShown("PrintListDialog", [&labelsSaved, &output](QWidget* list) {
        // Index 1 of the output list, with sheet Avery 5160 and starting at label 4, describes the
        // labels picture.
        list->findChild<QComboBox*>(QStringLiteral("PrintListOutputList"))->setCurrentIndex(1);
        list->findChild<QComboBox*>(QStringLiteral("PrintListSheetList"))->setCurrentText(QStringLiteral("Avery 5160"));
        list->findChild<QSpinBox*>(QStringLiteral("PrintListStartField"))->setValue(4);
        list->findChild<QPushButton*>(QStringLiteral("PrintListCheckAllButton"))->click();
        // The nested wait is armed before the preview button is clicked, because the preview then
        // becomes the active modal widget in place of the list.
        WhenDialogShown("ListPreviewDialog", [list, &labelsSaved, &output](QWidget* preview) {
            labelsSaved = SaveWindow(preview, output / "labels.png");
            qobject_cast<QDialog*>(preview)->reject();
            // The list is closed 20 ms after the preview is rejected, not in the same step.
            QTimer::singleShot(20, [list] { qobject_cast<QDialog*>(list)->reject(); });
        });
        list->findChild<QPushButton*>(QStringLiteral("PrintListPreviewButton"))->click();
    });
    DispatchEvent(program, {platform::EventKind::Command, w, MenuPrintList});
    Pump(program);
    saved = labelsSaved && saved;

    // The import summary of a small vCard file.
    const std::filesystem::path cards = profile / "friends.vcf";
    // Four vCards. One repeats Alice Adams from the sample book, and one has a phone number but no
    // address.
    std::ofstream(cards, std::ios::binary)
        << "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ivy Irwin\r\nADR:;;9 Ivy Way;Portland;OR;97201;\r\nEND:VCARD\r\n"
           "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Jon Jay\r\nADR:;;10 Joy St;Boston;MA;02108;\r\nEND:VCARD\r\n"
           "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Alice Adams\r\nADR:;;1 Apple Ln;Austin;TX;78701;\r\nEND:VCARD\r\n"
           "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Kim Kay\r\nTEL:555-0100\r\nEND:VCARD\r\n";
    // The file dialog is replaced so the import reads the vCard file without asking.
    platform::SetFileDialogForTesting([cards](const platform::FileRequest&) {
        return std::optional<QString>(QString::fromStdString(cards.string()));
    });
    bool importSaved = false;
    WhenDialogShown("ImportSummaryDialog", [&importSaved, &output](QWidget* summary) {
        importSaved = SaveWindow(summary, output / "import.png");
        qobject_cast<QDialog*>(summary)->reject();
    });
    DispatchEvent(program, {platform::EventKind::Command, w, MenuImportContacts});
    Pump(program);
    // The file dialog hook is cleared right after the import so it does not outlast this step.
    platform::SetFileDialogForTesting(nullptr);
    saved = importSaved && saved;

    // The test hooks are cleared after the program stops. The temporary profile is then deleted.
    StopProgram(program);
    platform::SetPrinterListingForTesting(nullptr);
    platform::InstallDialogs(nullptr);
    std::filesystem::remove_all(profile);
    return saved ? 0 : 1;
}
