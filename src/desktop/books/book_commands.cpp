#include "desktop/books/book_commands.h"

#include <ctime>

#include "desktop/state/controls.h"
#include "desktop/main_window/logo_commands.h"
#include "desktop/main_window/main_window.h"
#include "desktop/books/current_book.h"
#include "desktop/books/shared_book.h"
#include "desktop/books/record_commands.h"
#include "model/settings/book_switch.h"
#include "model/settings/file_in_folder.h"
#include "os/files.h"
#include "text/text.h"
#include "widgets/dialogs.h"
#include "widgets/window.h"

namespace qm {

namespace {

// Closes the main window and asks for a book; the window stays closed
// meanwhile.
BookChoice AskForBook(Program& program) {
    CloseMainWindow(program);
    platform::FileRequest request;
    request.title = kBookRequestTitle;
    request.startFolder = program.app.BookFolder;
    request.filter = kBookRequestFilter;
    request.mayNotExist = true;
    // A typed name may be a new book, but its folder must exist: the
    // requester says so and asks again.
    for (;;) {
        const std::optional<std::string> answer = platform::SystemDialogs().RequestFile(request);
        const std::string folder = answer ? answer->substr(0, answer->rfind('/') + 1) : std::string();
        if (!answer || folder.empty() || platform::ListFolder(folder, "*")) return ChooseBook(answer, program.app);
        platform::SystemDialogs().ShowMessage(
            kBookRequestTitle,
            "The folder " + platform::DisplayPath(folder) + " does not exist.\rCheck the path and try again.",
            platform::MessageButtons::Ok);
    }
}

// The main window for the current book, filled as at start-up. When it
// cannot be built, the book it had before is opened again; with no window
// at all the program ends.
void OpenWindowOnBook(Program& program, const AppState& before, const BookSettings& beforeBook) {
    const std::string title = "Quillmark " + program.app.ProgramVersion + " - " + program.app.BookFile;
    if (!BuildMainWindow(program, program.book.WindowX, program.book.WindowY, title)) {
        program.app = before;
        program.book = beforeBook;
        RecordCurrentBook(program.app, false);
        const std::string back = "Quillmark " + program.app.ProgramVersion + " - " + program.app.BookFile;
        if (!BuildMainWindow(program, program.book.WindowX, program.book.WindowY, back)) {
            program.app.QuitRequested = true;
            return;
        }
    }
    FillMainWindow(program);
    // The book's printer, found without regard to letter case; none when it names none.
    platform::SelectDropDownEntry(program.ui.window, PrinterList, program.book.DefaultPrinter);
    ShowStoredLogo(program);
    HoldAndLoadCurrentBook(program);
    StartSyncing(program);
    FocusFirstField(program);
}

// The rest of Load on the chosen book: qm.inf records it, its settings are
// read (or made), and the window opens on it.
void OpenChosenBook(Program& program, const BookChoice& choice, const AppState& before,
                    const BookSettings& beforeBook) {
    program.bookLock.reset();  // the book being left is free for others
    MakeBookCurrent(program.app, choice);
    RecordCurrentBook(program.app, true);
    if (FileInFolder(program.app.BookFolder, program.app.BookSettingsFile)) {
        LoadBookSettings(program.app, program.book);
        // A book whose files were moved together: its own folder wins over the
        // one its settings recorded.
        if (FileInFolder(choice.folder, choice.file)) program.app.BookFolder = choice.folder;
    } else {
        CreateBookSettings(program.app, program.book);
    }
    ReportUnreadableBookSettings(program);
    program.store = RecordStore{};
    OpenWindowOnBook(program, before, beforeBook);
}

// Asks whether an existing book may be replaced by a new one, naming the
// file its records will be kept in.
bool MayReplace(const BookChoice& choice, const std::string& keptPath) {
    const std::string base = BookBaseName(choice.file);
    const std::string keptName = keptPath.substr(keptPath.rfind('/') + 1);
    return platform::SystemDialogs().ShowMessage("New Address Book",
                                                 base +
                                                     " already exists. Replace it with a new book? Its records are "
                                                     "kept in " +
                                                     platform::DisplayPath(keptName) + ".",
                                                 platform::MessageButtons::YesNo) == platform::MessageAnswer::Yes;
}

}  // namespace

void LoadBookCommand(Program& program) {
    SaveSettingsFromWindow(program);
    const AppState before = program.app;
    const BookSettings beforeBook = program.book;
    const BookChoice choice = AskForBook(program);
    OpenChosenBook(program, choice, before, beforeBook);
}

namespace {

// The new book carries the positions shown, read as plain decimals ("$10"
// is 0), and the window's place.
void CarryLayoutToNewBook(Program& program) {
    const int w = program.ui.window;
    const auto decimal = [w](int field) {
        return static_cast<int32_t>(LeadingDecimal(platform::ControlText(w, field)));
    };
    program.book.SenderVertical = decimal(SenderVerticalField);
    program.book.SenderHorizontal = decimal(SenderHorizontalField);
    program.book.AddresseeVertical = decimal(AddresseeVerticalField);
    program.book.AddresseeHorizontal = decimal(AddresseeHorizontalField);
    program.book.WindowX = program.app.WindowAnchor.x;
    program.book.WindowY = program.app.WindowAnchor.y;
    program.app.CarryLayoutFlag = true;
}

// An existing book's records are kept where no later save writes (the
// backup is rewritten by the next save) before it is replaced; false, said to
// the user, when they cannot be.
bool KeepRecordsOfReplacedBook(const BookLocation& location, const std::string& keptPath) {
    const Outcome kept = KeepReplacedBook(location.Path(), keptPath);
    if (!kept) {
        platform::SystemDialogs().ShowMessage(
            "Error",
            "Could not keep the records of " + platform::DisplayPath(location.Path()) + " in " +
                platform::DisplayPath(keptPath) + ": " + kept.reason + "\rThe book was not replaced.",
            platform::MessageButtons::Ok);
    }
    return kept.ok;
}

// The sample book written as the new book under its lock, and the window
// opened on it (which takes the lock again).
void StartNewBook(Program& program, const BookChoice& choice, std::optional<BookLock>& lock, const AppState& before,
                  const BookSettings& beforeBook) {
    const BookLocation location{choice.folder, choice.file};
    MakeBookCurrent(program.app, choice);
    RecordCurrentBook(program.app, false);
    CreateBookSettings(program.app, program.book);
    program.store = RecordStore{};
    if (const platform::FileResult written = platform::ReplaceFile(location.Path(), kSampleBook); !written.ok) {
        ReportBookSaveFailure(Outcome::Failed(location.Path(), platform::ErrorText(written.error)));
    }
    lock.reset();
    OpenWindowOnBook(program, before, beforeBook);
}

}  // namespace

void NewBookCommand(Program& program) {
    SaveSettingsFromWindow(program);
    CarryLayoutToNewBook(program);
    const AppState before = program.app;
    const BookSettings beforeBook = program.book;
    BookChoice choice = AskForBook(program);
    const bool replacing = !choice.cancelled && FileInFolder(choice.folder, choice.file);
    const std::string keptPath =
        replacing ? ReplacedBookPath(choice.folder, BookBaseName(choice.file), std::time(nullptr)) : std::string();
    if (replacing && !MayReplace(choice, keptPath)) {
        choice = ChooseBook(std::nullopt, program.app);  // as if cancelled
    }
    // The new book must be ours to write; one held by another program, or one
    // whose records cannot be kept, opens as Load would open it.
    bool made = false;
    if (!choice.cancelled) {
        program.bookLock.reset();
        const BookLocation location{choice.folder, choice.file};
        Outcome held;
        std::optional<BookLock> lock = BookLock::Acquire(location, held);
        if (lock && (!FileInFolder(choice.folder, choice.file) || KeepRecordsOfReplacedBook(location, keptPath))) {
            StartNewBook(program, choice, lock, before, beforeBook);
            made = true;
        }
    }
    if (!made) OpenChosenBook(program, choice, before, beforeBook);
    program.app.CarryLayoutFlag = false;
}

}  // namespace qm
