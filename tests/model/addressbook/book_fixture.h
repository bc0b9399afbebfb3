// A current address book in a temporary folder, with its store.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/addressbook/address_book.h"
#include "model/addressbook/record_store.h"
#include "model/settings/app_state.h"
#include "os/files.h"
#include "support/temp_folder.h"

namespace qm::test {

class BookTest : public ::testing::Test {
protected:
    // The folder is set before a book is named, so Location, BookPath and the lock all point
    // inside this test's temporary folder from the first call.
    void SetUp() override {
        App().BookFolder = folder.path();
        UseBook("Addresses");
    }

    AppState& App() { return app_; }
    RecordStore& Store() { return store_; }
    BookLocation Location() const { return {app_.BookFolder, app_.BookFile}; }
    // The hold on the current book, taken when first asked for.
    const BookLock& Lock() {
        // A new lock is taken when none is held or when the held one no longer covers Location(),
        // as after UseBook names another book; the old one is released by reset before the new one
        // is acquired.
        if (!lock_ || !lock_->Holds(Location())) {
            lock_.reset();
            Outcome held;
            lock_ = BookLock::Acquire(Location(), held);
            EXPECT_TRUE(held.ok) << held.reason;
        }
        return *lock_;
    }
    void UseBook(const std::string& name) { App().NameBook(name); }
    std::string BookPath() const { return folder.File(app_.BookFile); }
    std::string BookBytes() const { return ReadBytes(BookPath()); }
    void WriteBook(const std::string& bytes) const { WriteBytes(BookPath(), bytes); }

    // The store's entries as lines of their eight fields joined by "^".
    std::vector<std::string> StoreLines() const {
        std::vector<std::string> lines;
        for (const AddresseeRecord& r : store_.entries) {
            std::string line;
            // Fields before Country are always joined, empty ones included, while Country is added
            // only when it has text, so a record with no country ends without a trailing caret.
            for (int f = 0; f < AddresseeRecord::Country; ++f) {
                if (f) line += '^';
                line += r.Get(f);
            }
            if (!r.Get(AddresseeRecord::Country).empty()) line += "^" + std::string(r.Get(AddresseeRecord::Country));
            lines.push_back(line);
        }
        return lines;
    }

    TempFolder folder;

private:
    AppState app_;
    RecordStore store_;
    std::optional<BookLock> lock_;
};

}  // namespace qm::test
