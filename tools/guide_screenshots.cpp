// Makes the user guide's pictures from the real program on Qt's offscreen
// platform: the main window with numbered callouts, and the print preview.
//   guide_screenshots OUTPUT_FOLDER   (run from the folder of the delivered files)
#include <QApplication>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/controls.h"
#include "desktop/event_loop.h"
#include "desktop/main_window.h"
#include "desktop/preview.h"
#include "desktop/program.h"
#include "printing/print_pack.h"
#include "printing/printers.h"
#include "widgets/qt_access.h"
#include "widgets/window.h"

namespace {

using namespace qm;

struct Callout {
    int control;
    const char* number;
};

void Pump(Program& program) {
    platform::Event event;
    while (platform::PollEvent(event)) DispatchEvent(program, event);
}

// The window as it shows, with a numbered red circle beside each control the
// guide explains.
QImage LabelledWindow(int window, const std::vector<Callout>& callouts) {
    QWidget* top = platform::TopWidget(window);
    QImage image = top->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font("DejaVu Sans", 9, QFont::Bold);
    painter.setFont(font);
    for (const Callout& c : callouts) {
        QWidget* control = platform::ControlWidget(window, c.control);
        if (!control) continue;
        const QPoint corner = control->mapTo(top, QPoint(0, 0));
        const QRectF circle(corner.x() - 8, corner.y() - 8, 16, 16);
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(QColor(200, 0, 0));
        painter.drawEllipse(circle);
        painter.setPen(Qt::white);
        painter.drawText(circle, Qt::AlignCenter, c.number);
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: guide_screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path output = std::filesystem::absolute(argv[1]);
    std::filesystem::create_directories(output);
    const std::filesystem::path profile = std::filesystem::temp_directory_path() / "quillmark-guide";
    std::filesystem::remove_all(profile);
    std::filesystem::create_directories(profile);
    ::setenv("ALLUSERSPROFILE", profile.c_str(), 1);
    ::setenv("HOME", profile.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    QApplication application(argc, argv);
    platform::WindowSystem windows;
    if (!windows.Started()) return 1;
    platform::PrintSystem printing;
    platform::SetPrinterListingForTesting([](std::vector<std::string>& names) {
        names = {"Office Laser", "Save as PDF"};
        return true;
    });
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
    bool saved = LabelledWindow(w, callouts).save(QString::fromStdString((output / "main-window.png").string()));

    const std::optional<Picture> preview =
        RenderPreviewPicture(program, ReadEnvelopeFields(program), platform::ControlText(w, PrinterList));
    if (preview) {
        QImage image(reinterpret_cast<const uchar*>(preview->pixels.data()), preview->width, preview->height,
                     preview->width * 4, QImage::Format_ARGB32);
        QImage framed(image.width() + 2, image.height() + 2, QImage::Format_RGB32);
        framed.fill(QColor(160, 160, 160));
        QPainter(&framed).drawImage(1, 1, image);
        saved = framed.save(QString::fromStdString((output / "preview.png").string())) && saved;
    }
    StopProgram(program);
    platform::SetPrinterListingForTesting(nullptr);
    std::filesystem::remove_all(profile);
    return saved ? 0 : 1;
}
