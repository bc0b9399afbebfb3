#include "desktop/printing/print_list_window.h"

#include <algorithm>
#include <memory>
#include <tuple>
#include <optional>

#include "desktop/contacts/contact_commands.h"
#include "desktop/main_window/font_commands.h"
#include "desktop/state/controls.h"
#include "desktop/main_window/main_window.h"
#include "desktop/state/placement.h"
#include "desktop/printing/label_commands.h"
#include "desktop/printing/preview.h"
#include "desktop/printing/print_command.h"
#include "model/addressbook/address_book.h"
#include "model/addressbook/book_format.h"
#include "model/addressbook/print_list.h"
#include "model/settings/printer_feed.h"
#include "model/settings/settings_file.h"
#include "printing/print_many.h"
#include "printing/render_envelope.h"
#include "text/text.h"
#include "widgets/dialogs.h"
#include "widgets/program_dialogs/progress_dialog.h"
#include "widgets/window.h"

namespace qm {

namespace {

using platform::DialogSize;

// The size the dialog had when it was last closed, kept in the program settings.
DialogSize RememberedSize(const Program& program) {
    SettingsFile file;
    DialogSize size = platform::kPrintListSize;
    if (file.OpenForReading(program.app.DataFolder + "qm.inf") && file.SelectGroup("Print List")) {
        size.width = std::clamp(file.ReadInteger("Width", size.width), platform::kPrintListMinimumSize.width, 4000);
        size.height = std::clamp(file.ReadInteger("Height", size.height), platform::kPrintListMinimumSize.height, 3000);
    }
    return size;
}

void RememberSize(const Program& program, DialogSize size) {
    SettingsFile file;
    if (!file.OpenForUpdate(program.app.DataFolder + "qm.inf")) return;  // no program settings: nothing kept
    file.SelectGroup("Print List");
    file.WriteInteger("Width", size.width);
    file.WriteInteger("Height", size.height);
    file.CloseSettings();
}

// What the list's buttons do with the checked records of the book as the
// list opened.
class PrintListCommands {
public:
    PrintListCommands(Program& program, const std::vector<AddresseeRecord>& records)
        : program_(program), records_(records) {}

    platform::PrintListActions Actions() {
        return {[this](const std::vector<int>& checked, const platform::PrintListOutput& output) {
                    if (output.labels) {
                        Labels(checked, output, PreviewLabels);
                    } else {
                        Preview(checked);
                    }
                },
                [this](const std::vector<int>& checked, const platform::PrintListOutput& output) {
                    if (output.labels) {
                        Labels(checked, output, PrintLabels);
                    } else {
                        Print(checked);
                    }
                },
                [this](const std::vector<int>& checked) {
                    const std::vector<AddresseeRecord> chosen = Records(checked);
                    ExportContactsCommand(program_, &chosen);
                },
                [this] { ChooseLabelFont(program_); }};
    }

private:
    std::vector<AddresseeRecord> Records(const std::vector<int>& positions) const {
        std::vector<AddresseeRecord> chosen;
        chosen.reserve(positions.size());
        for (int at : positions) chosen.push_back(records_[static_cast<size_t>(at)]);
        return chosen;
    }

    std::string Printer() const { return platform::ControlText(program_.ui.window, PrinterList); }

    // `what` is printed: "envelope" or "label".
    static bool NothingChecked(const std::vector<int>& checked, const std::string& what = "envelope") {
        if (!checked.empty()) return false;
        platform::SystemDialogs().ShowMessage("Print List", "No " + what + " is checked.",
                                              platform::MessageButtons::Ok);
        return true;
    }

    void Preview(const std::vector<int>& checked);
    void Print(const std::vector<int>& checked);
    using LabelAction = void (*)(Program&, const std::string&, const LabelSheet&, const std::vector<LabelContent>&,
                                 int);
    void Labels(const std::vector<int>& checked, const platform::PrintListOutput& output, LabelAction action);
    bool SenderAgreed();
    std::string PrintedText(const Outcome& done, const EnvelopesPrinted& printed, int total, platform::PrintPack& pack);

    Program& program_;
    const std::vector<AddresseeRecord>& records_;
};

void PrintListCommands::Preview(const std::vector<int>& checked) {
    if (NothingChecked(checked)) return;
    const std::string printer = Printer();
    platform::RunListPreviewDialog(checked.size(), [&](size_t page) {
        const AddresseeRecord& record = records_[static_cast<size_t>(checked[page])];
        const EnvelopeTexts texts = TextsFromRecord(record, program_.book);
        return platform::PreviewPage{RenderPreviewPicture(program_, texts, printer),
                                     PreviewDescription(program_, texts)};
    });
}

// The checked addressees as labels on the sheet chosen, previewed or printed.
void PrintListCommands::Labels(const std::vector<int>& checked, const platform::PrintListOutput& output,
                               LabelAction action) {
    if (NothingChecked(checked, "label")) return;
    const LabelSheet* sheet = program_.labels.Find(output.sheet);
    const std::string printer = Printer();
    if (!sheet) return;
    if (printer.empty()) {
        ReportNoPrinterSelected();
        return;
    }
    action(program_, printer, *sheet, AddresseeLabels(Records(checked), program_.book, program_.countries),
           output.start);
}

// An empty return address prints only when the user says so.
bool PrintListCommands::SenderAgreed() {
    const BookSettings& book = program_.book;
    return !(IsBlank(book.SenderName) && IsBlank(book.SenderStreet) && IsBlank(book.SenderCSZ)) ||
           platform::SystemDialogs().ShowMessage("Print List", kEmptySenderQuestion, platform::MessageButtons::YesNo) ==
               platform::MessageAnswer::Yes;
}

void PrintListCommands::Print(const std::vector<int>& positions) {
    if (NothingChecked(positions)) return;
    const std::string printer = Printer();
    if (printer.empty()) {
        ReportNoPrinterSelected();
        return;
    }
    SaveSettingsFromWindow(program_);  // the sender block as the main window shows it
    if (!SenderAgreed()) return;
    const BookSettings& book = program_.book;
    const std::vector<AddresseeRecord> checked = Records(positions);
    platform::PrintPack& pack = platform::Printing();
    if (Outcome opened =
            OpenEnvelopePrinter(pack, printer, book.EnvelopeSize, ReadPrinterFeed(program_.app.DataFolder, printer));
        !opened) {
        platform::SystemDialogs().ShowMessage("Error", "Could not print on " + opened.path + ": " + opened.reason,
                                              platform::MessageButtons::Ok);
        return;
    }
    const int total = static_cast<int>(checked.size());
    EnvelopesPrinted printed;
    Outcome done;
    {
        platform::ProgressDialog progress(program_.ui.window, "Printing", total);
        done = PrintEnvelopesAsOneJob(
            pack, "Quillmark - " + program_.app.BookName, checked, 1, book, program_.logo, program_.countries,
            [&progress, total](size_t pages) {
                return progress.Advance(static_cast<int>(pages),
                                        EnvelopesPrintedText(static_cast<int64_t>(pages), total));
            },
            printed);
    }
    platform::SystemDialogs().ShowMessage(done ? "Print List" : "Error", PrintedText(done, printed, total, pack),
                                          platform::MessageButtons::Ok);
}

std::string PrintListCommands::PrintedText(const Outcome& done, const EnvelopesPrinted& printed, int total,
                                           platform::PrintPack& pack) {
    std::string text;
    if (!done) {
        text = "Could not print on " + done.path + ": " + done.reason;
    } else if (printed.cancelled) {
        text = PrintCancelledText(static_cast<int64_t>(printed.pages), total);
    } else {
        text = NumberToText(static_cast<int64_t>(printed.pages)) + (printed.pages == 1 ? " envelope" : " envelopes") +
               " printed to " + Printer() + ".";
    }
    if (done && !pack.LastPdfFile().empty()) {
        text += "\rSaved to " + platform::DisplayPath(pack.LastPdfFile());
        program_.ui.savedPdf = pack.LastPdfFile();
    }
    return text;
}

}  // namespace

void OpenPrintList(Program& program, AddresseeFormAccess& form) {
    form.ClearHint();
    RecordStore& store = program.store;
    const std::optional<platform::FileStamp> before = store.bookStamp;
    ReloadAddressBook(program.CurrentBook(), store);  // the book as it is now
    // Another program changed the book: the picked record's number may now be
    // another record's, so the form no longer shows a record of the book.
    if (store.bookStamp != before) store.CurrentRecord = -1;
    const std::vector<AddresseeRecord> records = store.entries;  // the book as the list opened
    PrintListCommands commands(program, records);
    const std::vector<platform::SheetChoice> sheets = SheetChoices(program.labels, "Address Labels");
    const platform::PrintListAnswer answer =
        platform::RunPrintListDialog(program.ui.window, records, sheets, RememberedSize(program), commands.Actions());
    RememberSize(program, answer.size);
    if (answer.picked < 0) return;
    const AddresseeRecord& entry = records[static_cast<size_t>(answer.picked)];
    form.Fill(FormOf(entry));
    store.CurrentRecord = static_cast<int32_t>(RecordNumberValue(entry.Get(AddresseeRecord::RecordNumber)));
    store.NewEntryFlag = false;
}

}  // namespace qm
