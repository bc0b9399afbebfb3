#include "desktop/books/record_commands.h"

#include <optional>

#include "desktop/books/current_book.h"
#include "model/addressbook/address_book.h"
#include "text/text.h"
#include "widgets/dialogs.h"
#include "widgets/window.h"

namespace qm {

namespace {

bool ShowsStoredRecord(const RecordStore& store) {
    return store.CurrentRecord >= 0 && static_cast<size_t>(store.CurrentRecord) < store.entries.size();
}

// Copies the form into the shown entry; returns the entry as it was, so a
// failed rewrite can put it back.
AddresseeRecord CopyFormIntoCurrentEntry(RecordStore& store, const AddresseeForm& form) {
    AddresseeRecord& entry = store.entries[static_cast<size_t>(store.CurrentRecord)];
    AddresseeRecord before = entry;
    entry = AddresseeRecord::FromFields({form.Name, form.Street, form.Suite, form.City, form.State, form.Zip,
                                         NumberToText(store.CurrentRecord), "1", form.Country});
    return before;
}

// Writes the form into the book, after copying it into the shown entry when
// `replace`; on success empties the form and resets the selection.
void WriteForm(Program& program, AddresseeFormAccess& access, const AddresseeForm& form, bool replace) {
    RecordStore& store = program.store;
    std::optional<AddresseeRecord> before;
    const int32_t current = store.CurrentRecord;
    if (replace) before = CopyFormIntoCurrentEntry(store, form);
    if (Outcome written = HoldCurrentBook(program) ? WriteAddressBook(program.CurrentBook(), *program.bookLock, store,
                                                                      form, before ? &*before : nullptr)
                                                   : program.bookHold;
        !written) {
        // The book kept its content; what was typed stays.
        ReportBookSaveFailure(written);
        if (before) store.entries[static_cast<size_t>(current)] = std::move(*before);
        store.CurrentRecord = current;
        return;
    }
    access.Empty();
    store.CurrentRecord = -1;
    store.NewEntryFlag = false;
}

void ResetStaleSelection(RecordStore& store) {
    // A number that is not a position in the store shows no record.
    if (!ShowsStoredRecord(store)) store.CurrentRecord = -1;
}

}  // namespace

void ReportBookSaveFailure(const Outcome& outcome) {
    platform::SystemDialogs().ShowMessage(
        "Error", "Could not save the address book " + platform::DisplayPath(outcome.path) + ": " + outcome.reason,
        platform::MessageButtons::Ok);
}

void SaveRecord(Program& program, AddresseeFormAccess& access) {
    access.ClearHint();
    const AddresseeForm form = access.Read();
    if (IsBlank(form.Name)) {
        platform::SystemDialogs().ShowMessage("Invalid Name",
                                              "You must at least enter a Name to associate this information with",
                                              platform::MessageButtons::Ok);
        return;
    }
    RecordStore& store = program.store;
    ResetStaleSelection(store);
    WriteForm(program, access, form, !store.NewEntryFlag && store.CurrentRecord >= 0);
}

void ClearRecord(Program& program, AddresseeFormAccess& access) {
    access.Empty();
    program.store.CurrentRecord = -1;
    program.store.NewEntryFlag = false;
}

void DeleteRecord(Program& program, AddresseeFormAccess& access) {
    RecordStore& store = program.store;
    access.ClearHint();
    if (!ShowsStoredRecord(store)) {
        access.ShowHint(kPickBeforeDeleteHint);
        return;
    }
    if (Outcome removed =
            HoldCurrentBook(program) ? RemoveRecord(program.CurrentBook(), *program.bookLock, store) : program.bookHold;
        !removed) {
        ReportBookSaveFailure(removed);  // the book is unchanged
        return;
    }
    access.Empty();
    store.NewEntryFlag = false;
    store.CurrentRecord = -1;
}

void PrintSaveStep(Program& program, AddresseeFormAccess& access) {
    const AddresseeForm form = access.Read();
    if (form.Name.empty()) return;
    ResetStaleSelection(program.store);
    WriteForm(program, access, form, program.store.CurrentRecord >= 0);
}

}  // namespace qm
