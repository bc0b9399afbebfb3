// Everything the desktop program holds while it runs: the folders and current
// book, its settings and records, the ZIP codes, the logo, and the main
// window's own state. The program owns one value and passes it on; nothing
// else keeps program state.
#pragma once

#include <cstdint>
#include <memory>
#include <map>
#include <optional>

#include "model/addressbook/address_book.h"
#include "model/addressbook/record_store.h"
#include "model/countries/countries.h"
#include "model/labels/label_sheets.h"
#include "model/envelope/logo.h"
#include "model/settings/app_state.h"
#include "model/settings/book_settings.h"
#include "model/zip/zip_table.h"
#include "desktop/state/printer_state_line.h"

namespace qm {

struct MainWindowState {
    int window = 0;              // the main window's number, 0 while there is none
    bool blueHintsShown = true;  // the four blue hint labels
    int hintId = 0;              // the field hint shown in HintLine, 0 for none
    int64_t hintShownAt = 0;     // when HintLine last changed, for the time-out
    // A hint that stays through the focus change the program itself makes (the
    // form emptied after printing), until the user moves or the time-out.
    bool lastingHint = false;
    // A word on the postal code just left, kept through the focus change that left it.
    bool postalCodeHint = false;
    int updateWindow = 0;  // a check window left open after a failed download
    std::string savedPdf;  // the PDF the "Saved to" line names; a click opens it
};

struct Program {
    AppState app;
    BookSettings book;
    RecordStore store;
    ZipLookup zips;
    CountryTable countries;  // the delivered country data; empty when it cannot be read
    LabelCatalogue labels;   // the delivered label sheets; empty when they cannot be read
    LogoState logo;
    MainWindowState ui;
    // The hold on the current book; without it the book is read but never
    // written, and `bookHold` says why.
    std::optional<BookLock> bookLock;
    // Passwords of shared address books typed or found this session, by server and user.
    std::map<std::string, std::string> serverPasswords;
    Outcome bookHold;

    // Asks the spooler about the printer the list shows; made when first
    // needed, stopped by StopProgram (before the window system ends).
    std::unique_ptr<PrinterStateWatch> printerStates;

    BookLocation CurrentBook() const { return {app.BookFolder, app.BookFile}; }
};

}  // namespace qm
