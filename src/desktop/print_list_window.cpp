/*
 * Runs the print list window, which copies the store's records when it opens, shows them in a
 * check table and handles its own events until it is closed or a row is picked. The shown rows and
 * their order come from PrintListRows, given the find text and the order choice. The count label
 * is refreshed after every change to the checks. Preview and Print both collect the checked
 * records in the chosen order: Preview renders them one page at a time, and Print sends them as
 * one job while a progress window shows. OpenPrintList reloads the book before the window runs,
 * and the window's size is kept in the "Print List" group of qm.inf.
 */
#include "desktop/print_list_window.h"

#include <algorithm>
#include <memory>
#include <tuple>
#include <optional>

#include "desktop/contact_commands.h"
#include "desktop/controls.h"
#include "desktop/main_window.h"
#include "desktop/placement.h"
#include "desktop/preview.h"
#include "desktop/print_command.h"
#include "desktop/progress_window.h"
#include "model/addressbook/address_book.h"
#include "model/addressbook/book_format.h"
#include "model/addressbook/print_list.h"
#include "model/settings/printer_feed.h"
#include "model/settings/settings_file.h"
#include "printing/print_many.h"
#include "printing/render_envelope.h"
#include "text/text.h"
#include "widgets/dialogs.h"
#include "widgets/window.h"

namespace qm {

namespace {

// The default client size, which matches the control rectangles laid out in AddControls.
constexpr int kWidth = 760;
constexpr int kHeight = 520;
// The smallest size the window can be dragged to; a remembered size is also clamped up to these.
constexpr int kMinWidth = 640;
constexpr int kMinHeight = 360;

using platform::Align;
using platform::Event;
using platform::EventKind;
using platform::EventType;

class PrintListWindow {
public:
    // rows_ is built from records_, so records_ must stay declared before rows_ for it to be
    // initialised first.
    PrintListWindow(Program& program, AddresseeFormAccess& form)
        : program_(program), form_(form), records_(program.store.entries), rows_(records_) {}

    // The controls must exist before the remembered size is applied. Layout then fits them to that
    // size, and Refilter fills the table before the loop starts. If the window cannot be opened,
    // nothing else happens.
    void Run() {
        const platform::Point at = CentredOver(program_.ui.window, kWidth, kHeight);
        window_ = platform::OpenWindow(at.x, at.y, kWidth, kHeight, "Print List", true, program_.ui.window);
        if (!window_) return;
        AddControls();
        platform::MakeResizable(window_, kMinWidth, kMinHeight);
        const platform::Point size = RememberedSize();
        platform::ResizeWindow(window_, size.x, size.y);
        Layout();
        Refilter();
        platform::FocusControl(window_, PrintListFindField);
        Loop();
    }

private:
    void AddControls() {
        const int w = window_;
        platform::AddLabel(w, PrintListFindLabel, {10, 12, 40, 20}, "Find", Align::Left);
        platform::AddTextField(w, PrintListFindField, {50, 10, 260, 24}, "");
        platform::AddLabel(w, PrintListOrderLabel, {330, 12, 45, 20}, "Order", Align::Left);
        platform::AddDropDown(w, PrintListOrderList, {375, 10, 160, 24}, {kByName, kByZip}, 0);
        // The callback reads the records through a pointer instead of holding a copy of the
        // vector; this object lives until Run returns, which outlasts the table. Table column
        // numbers go straight to Get.
        const std::vector<AddresseeRecord>* records = &records_;
        platform::AddCheckTable(
            w, PrintListTable, {10, 44, 740, 360},
            {{"Name", 190}, {"Street", 180}, {"Suite", 80}, {"City", 120}, {"State", 45}, {"ZIP", 70}},
            static_cast<int>(records_.size()),
            [records](int row, int column) { return std::string((*records)[static_cast<size_t>(row)].Get(column)); });
        platform::AddButton(w, PrintListCheckAllButton, {10, 414, 95, 28}, "Check All");
        platform::AddButton(w, PrintListCheckNoneButton, {110, 414, 95, 28}, "Check None");
        platform::AddButton(w, PrintListCheckShownButton, {210, 414, 105, 28}, "Check Shown");
        platform::AddLabel(w, PrintListCount, {330, 418, 300, 20}, "", Align::Left);
        platform::AddButton(w, PrintListPreviewButton, {10, 474, 95, 30}, "Preview");
        platform::AddButton(w, PrintListExportButton, {110, 474, 95, 30}, "Export...");
        platform::AddButton(w, PrintListPrintButton, {555, 474, 95, 30}, "Print");
        platform::AddButton(w, PrintListCloseButton, {655, 474, 95, 30}, "Close");
        platform::AddShortcut(w, platform::Key::Escape, KeyEscape);
        platform::AddShortcut(w, platform::Key::CtrlA, KeyCtrlA);
        // Type, then Ctrl+A; and the same from the table, with Ctrl+P and Escape.
        for (int control : {PrintListFindField, PrintListTable}) {
            platform::SendKeyAsCommand(w, control, platform::Key::CtrlA, KeyCtrlA);
            platform::SendKeyAsCommand(w, control, platform::Key::CtrlP, KeyCtrlP);
            platform::SendKeyAsCommand(w, control, platform::Key::Escape, KeyEscape);
        }
        platform::AddShortcut(w, platform::Key::CtrlP, KeyCtrlP);
        platform::SetBuddy(w, PrintListFindLabel, PrintListFindField);
        platform::SetBuddy(w, PrintListOrderLabel, PrintListOrderList);
        platform::DescribeControls(
            w, {{PrintListFindLabel, "PrintListFindLabel", "", ""},
                {PrintListFindField, "PrintListFindField", "Find", "Shows the rows with this text in any column"},
                {PrintListOrderLabel, "PrintListOrderLabel", "", ""},
                {PrintListOrderList, "PrintListOrderList", "Order", "By name, or by ZIP then name"},
                {PrintListTable, "PrintListTable", "Addressees",
                 "Check the envelopes to print; Space checks the current row, a double-click picks it"},
                {PrintListCheckAllButton, "PrintListCheckAllButton", "", "Checks every row"},
                {PrintListCheckNoneButton, "PrintListCheckNoneButton", "", "Unchecks every row"},
                {PrintListCheckShownButton, "PrintListCheckShownButton", "", "Checks the rows shown (Ctrl+A)"},
                {PrintListCount, "PrintListCount", "", ""},
                {PrintListPreviewButton, "PrintListPreviewButton", "", "Shows the checked envelopes as they print"},
                {PrintListExportButton, "PrintListExportButton", "", "Writes the checked records as CSV or vCard"},
                {PrintListPrintButton, "PrintListPrintButton", "", "Prints the checked envelopes (Ctrl+P)"},
                {PrintListCloseButton, "PrintListCloseButton", "", "Closes the window"}});
    }

    // The size the window had when it was last closed, kept in the program settings.
    platform::Point RememberedSize() const {
        SettingsFile file;
        platform::Point size{kWidth, kHeight};
        // With no settings file or no "Print List" group, the defaults stand. A stored width of
        // 300 becomes 640, and 9000 becomes 4000.
        if (file.OpenForReading(program_.app.DataFolder + "qm.inf") && file.SelectGroup("Print List")) {
            size.x = std::clamp(file.ReadInteger("Width", kWidth), kMinWidth, 4000);
            size.y = std::clamp(file.ReadInteger("Height", kHeight), kMinHeight, 3000);
        }
        return size;
    }

    // Stores the client size when the window closes; if the settings file cannot be opened for
    // update, nothing is stored.
    void RememberSize() const {
        const platform::Point size = platform::ClientSize(window_);
        SettingsFile file;
        if (!file.OpenForUpdate(program_.app.DataFolder + "qm.inf")) return;  // no program settings: nothing kept
        file.SelectGroup("Print List");
        file.WriteInteger("Width", size.x);
        file.WriteInteger("Height", size.y);
        file.CloseSettings();
    }

    // The table takes what the window's size leaves; the buttons keep to the bottom.
    void Layout() {
        const platform::Point size = platform::ClientSize(window_);
        platform::ResizeWindow(window_, size.x, size.y);
        const int w = size.x, h = size.y;
        // All positions are offsets from the client size. At the default 760 by 520, the table is
        // 360 high, the check buttons sit at y 414 and the bottom buttons at y 474, the same as
        // AddControls. At the 360 minimum height, the table is 200 high.
        platform::SetControlGeometry(window_, PrintListTable, {10, 44, w - 20, h - 160});
        for (const auto& [id, x, width] :
             {std::tuple{PrintListCheckAllButton, 10, 95}, std::tuple{PrintListCheckNoneButton, 110, 95},
              std::tuple{PrintListCheckShownButton, 210, 105}}) {
            platform::SetControlGeometry(window_, id, {x, h - 106, width, 28});
        }
        platform::SetControlGeometry(window_, PrintListCount, {330, h - 102, 300, 20});
        platform::SetControlGeometry(window_, PrintListPreviewButton, {10, h - 46, 95, 30});
        platform::SetControlGeometry(window_, PrintListExportButton, {110, h - 46, 95, 30});
        // Print and Close keep to the right edge: at a width of 760 they are at 555 and 655.
        platform::SetControlGeometry(window_, PrintListPrintButton, {w - 205, h - 46, 95, 30});
        platform::SetControlGeometry(window_, PrintListCloseButton, {w - 105, h - 46, 95, 30});
    }

    void Close() {
        RememberSize();
        platform::CloseWindow(window_);
    }

    // The order is read back from the drop-down's shown text, so it must match kByZip exactly.
    bool ByZip() const { return platform::ControlText(window_, PrintListOrderList) == kByZip; }

    // Called when the find text or the order changes; the count is refreshed with it.
    void Refilter() {
        platform::ShowTableRows(window_, PrintListTable,
                                rows_.Shown(platform::ControlText(window_, PrintListFindField), ByZip()));
        ShowCount();
    }

    // The total counts every record, not just the rows the filter shows: 12 checked of 240 reads
    // "12 of 240 envelopes".
    void ShowCount() {
        platform::SetControlText(window_, PrintListCount,
                                 CheckedCountText(platform::CheckedTableRowCount(window_, PrintListTable),
                                                  static_cast<int>(rows_.All(false).size())));
    }

    // The checked records, in the order shown.
    std::vector<AddresseeRecord> Checked() const {
        std::vector<AddresseeRecord> checked;
        for (int row : rows_.All(ByZip())) {
            if (platform::TableRowChecked(window_, PrintListTable, row))
                checked.push_back(records_[static_cast<size_t>(row)]);
        }
        return checked;
    }

    void Loop() {
        for (;;) {
            // The window may already be gone when an event arrives, so its existence is checked
            // before the event is read.
            const Event e = platform::WaitEvent();
            if (!platform::WindowExists(window_)) return;
            // Events for other windows are thrown away, so the main window does not react while
            // this loop runs.
            if (e.window != window_) continue;  // dropped: the main window waits
            const bool clicked = e.kind == EventKind::Control && e.type == EventType::Click;
            const bool command = e.kind == EventKind::Command;
            // The window's close box, Escape and the Close button all go through Close, so the
            // size is stored each time.
            if (e.kind == EventKind::Close || (command && e.number == KeyEscape) ||
                (clicked && e.number == PrintListCloseButton)) {
                Close();
                return;
            }
            if (e.kind == EventKind::Resize) Layout();
            // A text change on the table is taken as a change to its checks, so only the count is
            // refreshed.
            if (e.kind == EventKind::Control && e.type == EventType::TextChanged) {
                if (e.number == PrintListFindField || e.number == PrintListOrderList) Refilter();
                if (e.number == PrintListTable) ShowCount();
            }
            // Check All and Check None act on every record, hidden rows included.
            if (clicked && e.number == PrintListCheckAllButton) Check(rows_.All(false), true);
            if (clicked && e.number == PrintListCheckNoneButton) Check(rows_.All(false), false);
            // The button and Ctrl+A check only the rows the filter shows.
            if ((clicked && e.number == PrintListCheckShownButton) || (command && e.number == KeyCtrlA)) {
                Check(platform::ShownTableRows(window_, PrintListTable), true);
            }
            if (clicked && e.number == PrintListPreviewButton) Preview();
            if (clicked && e.number == PrintListExportButton) {
                const std::vector<AddresseeRecord> checked = Checked();
                // The export gets a pointer to a local list that exists only for the length of
                // that call.
                ExportContactsCommand(program_, &checked);
            }
            if ((clicked && e.number == PrintListPrintButton) || (command && e.number == KeyCtrlP)) Print();
            // The loop ends only when a current row exists; PickCurrentRow has already closed the
            // window by then.
            if (e.kind == EventKind::Control && e.type == EventType::DoubleClick && e.number == PrintListTable &&
                PickCurrentRow()) {
                return;
            }
        }
    }

    // When the given rows cover every record, as with Check All or a filter that shows everything,
    // one call sets them all; otherwise only the listed rows change.
    void Check(const std::vector<int>& rows, bool checked) {
        if (rows.size() == rows_.All(false).size()) {
            platform::SetAllTableRowsChecked(window_, PrintListTable, checked);
        } else {
            platform::SetTableRowsChecked(window_, PrintListTable, rows, checked);
        }
        ShowCount();
    }

    // The row indexes the records_ copy made at opening. The window is closed, which stores its
    // size, before the main form is filled. The current record number is taken from the record's
    // own RecordNumber field, and the new-entry flag is cleared.
    bool PickCurrentRow() {
        const int row = platform::CurrentTableRow(window_, PrintListTable);
        if (row < 0) return false;
        const AddresseeRecord& entry = records_[static_cast<size_t>(row)];
        Close();
        form_.Fill(FormOf(entry));
        program_.store.CurrentRecord =
            static_cast<int32_t>(RecordNumberValue(entry.Get(AddresseeRecord::RecordNumber)));
        program_.store.NewEntryFlag = false;
        return true;
    }

    // The printer is whatever the main window's printer list shows, not a choice made in this
    // window.
    std::string Printer() const { return platform::ControlText(program_.ui.window, PrinterList); }

    // Shows the message and returns true when no row is checked; both Preview and Print stop on
    // true.
    bool NothingChecked() {
        if (platform::CheckedTableRowCount(window_, PrintListTable) > 0) return false;
        platform::SystemDialogs().ShowMessage("Print List", "No envelope is checked.", platform::MessageButtons::Ok);
        return true;
    }

    void Preview();
    void Print();

    Program& program_;
    AddresseeFormAccess& form_;
    // A snapshot, so changes to the store while the window is open do not reach the table.
    const std::vector<AddresseeRecord> records_;  // the book as the window opened
    const PrintListRows rows_;
    int window_ = 0;
};

// The preview window is owned by the list window and runs its own loop, which drops every other
// window's events. It returns when the preview is closed.
void PrintListWindow::Preview() {
    if (NothingChecked()) return;
    const std::vector<AddresseeRecord> checked = Checked();
    const std::string printer = Printer();
    const platform::Point at = CentredOver(window_, 700, 380);
    const int preview = platform::OpenWindow(at.x, at.y, 700, 380, "Print List Preview", true, window_);
    if (!preview) return;
    platform::AddPictureBox(preview, ListPreviewBox, {8, 8, 684, 297});
    platform::AddButton(preview, ListPreviewBackButton, {8, 320, 40, 30}, "<");
    platform::AddLabel(preview, ListPreviewPage, {60, 325, 200, 20}, "", Align::Left);
    platform::AddButton(preview, ListPreviewNextButton, {270, 320, 40, 30}, ">");
    platform::AddShortcut(preview, platform::Key::Escape, KeyEscape);
    platform::DescribeControls(preview, {{ListPreviewBox, "ListPreviewBox", "Envelope preview", ""},
                                         {ListPreviewPage, "ListPreviewPage", "", ""},
                                         {ListPreviewBackButton, "ListPreviewBackButton", "Previous page", ""},
                                         {ListPreviewNextButton, "ListPreviewNextButton", "Next page", ""}});
    // page is a zero-based index into checked, which has at least one record because
    // NothingChecked returned false. The label shows page + 1.
    size_t page = 0;
    auto show = [&] {
        const std::optional<Picture> picture =
            RenderPreviewPicture(program_, TextsFromRecord(checked[page], program_.book), printer);
        // When no picture can be rendered, the box is given nullptr.
        platform::SetControlPicture(preview, ListPreviewBox, picture ? &*picture : nullptr);
        platform::SetControlText(preview, ListPreviewPage,
                                 "Page " + NumberToText(static_cast<int64_t>(page + 1)) + " of " +
                                     NumberToText(static_cast<int64_t>(checked.size())));
    };
    show();
    for (;;) {
        const Event e = platform::WaitEvent();
        if (!platform::WindowExists(preview)) return;
        if (e.window != preview) continue;
        if (e.kind == EventKind::Close || (e.kind == EventKind::Command && e.number == KeyEscape)) {
            platform::CloseWindow(preview);
            return;
        }
        if (e.kind != EventKind::Control || e.type != EventType::Click) continue;
        // With three envelopes, Next moves the index from 0 to 1 to 2 and then does nothing. Back
        // stops at 0. Each move redraws through show.
        if (e.number == ListPreviewBackButton && page > 0) --page, show();
        if (e.number == ListPreviewNextButton && page + 1 < checked.size()) ++page, show();
    }
}

// The steps run in this order: a check must exist, a printer must be chosen, the settings are
// saved, the sender is checked, the printer is opened, and only then does anything print.
void PrintListWindow::Print() {
    if (NothingChecked()) return;
    const std::string printer = Printer();
    if (printer.empty()) {
        ReportNoPrinterSelected();
        return;
    }
    SaveSettingsFromWindow(program_);  // the sender block as the main window shows it
    const BookSettings& book = program_.book;
    // Asks only when the sender name, street and city-state-ZIP are all blank. Any answer other
    // than Yes stops before the printer is opened.
    if (IsBlank(book.SenderName) && IsBlank(book.SenderStreet) && IsBlank(book.SenderCSZ) &&
        platform::SystemDialogs().ShowMessage("Print List", kEmptySenderQuestion, platform::MessageButtons::YesNo) !=
            platform::MessageAnswer::Yes) {
        return;
    }
    const std::vector<AddresseeRecord> checked = Checked();
    platform::PrintPack& pack = platform::Printing();
    // The paper feed stored for this printer in the data folder is passed along with the book's
    // envelope size. If opening fails, the path and reason are shown and nothing prints.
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
        // The braces end the progress window's lifetime before the result message is shown.
        ProgressWindow progress(window_, "Printing", total);
        done = PrintEnvelopesAsOneJob(
            pack, "Quillmark - " + program_.app.BookName, checked, 1, book, program_.logo,
            [&progress, total](size_t pages) {
                return progress.Advance(static_cast<int>(pages),
                                        EnvelopesPrintedText(static_cast<int64_t>(pages), total));
            },
            printed);
    }
    const std::string count = NumberToText(static_cast<int64_t>(printed.pages));
    std::string text;
    // A failure wins over a cancel, and a cancel over success. One page reads "1 envelope printed
    // to", and five read "5 envelopes printed to".
    if (!done) {
        text = "Could not print on " + done.path + ": " + done.reason;
    } else if (printed.cancelled) {
        text = PrintCancelledText(static_cast<int64_t>(printed.pages), total);
    } else {
        text = count + (printed.pages == 1 ? " envelope" : " envelopes") + " printed to " + printer + ".";
    }
    // When the printer wrote a PDF file, its path is added on a new line and kept in the program
    // state.
    if (done && !pack.LastPdfFile().empty()) {
        text += "\rSaved to " + platform::DisplayPath(pack.LastPdfFile());
        program_.ui.savedPdf = pack.LastPdfFile();
    }
    platform::SystemDialogs().ShowMessage(done ? "Print List" : "Error", text, platform::MessageButtons::Ok);
}

}  // namespace

// The noun follows the total alone, so 0 checked of 1 reads "0 of 1 envelope".
std::string CheckedCountText(int checked, int total) {
    return NumberToText(checked) + " of " + NumberToText(total) + (total == 1 ? " envelope" : " envelopes");
}

// The form's hint is cleared before the book is reloaded.
void OpenPrintList(Program& program, AddresseeFormAccess& form) {
    form.ClearHint();
    RecordStore& store = program.store;
    // The file stamp from before the reload is kept so a change made by another program can be
    // detected.
    const std::optional<platform::FileStamp> before = store.bookStamp;
    ReloadAddressBook(program.CurrentBook(), store);  // the book as it is now
    // Another program changed the book: the picked record's number may now be
    // another record's, so the form no longer shows a record of the book.
    if (store.bookStamp != before) store.CurrentRecord = -1;
    // The window copies the records of the book as just reloaded.
    PrintListWindow(program, form).Run();
}

}  // namespace qm
