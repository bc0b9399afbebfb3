// Fuzzes the real loaders on a book file in a temporary folder: whatever the
// file holds, LoadAddressBook and ReloadAddressBook finish, the loaded book is
// numbered by position, and once loaded twice a further load leaves its bytes
// alone.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "model/addressbook/address_book.h"
#include "model/addressbook/book_format.h"

namespace {

std::string Folder() {
    static std::string folder = [] {
        char pattern[] = "/tmp/quillmark-fuzz-XXXXXX";
        if (!::mkdtemp(pattern)) std::abort();
        return std::string(pattern) + "/";
    }();
    return folder;
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const qm::BookLocation book{Folder(), "Fuzz.adb"};
    const std::string path = book.Path();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // A read-only read gives what a load gives, and changes nothing.
    std::vector<qm::AddresseeRecord> read;
    if (!qm::ReadAddressBook(path, read)) std::abort();
    if (Read(path) != std::string(reinterpret_cast<const char*>(data), size)) std::abort();

    qm::RecordStore store;
    qm::Outcome held;
    const std::optional<qm::BookLock> lock = qm::BookLock::Acquire(book, held);
    if (!lock) std::abort();
    if (!qm::LoadAddressBook(book, &*lock, store) || store.entries != read) std::abort();
    const auto& entries = store.entries;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (qm::RecordNumberValue(entries[i].Get(qm::AddresseeRecord::RecordNumber)) != static_cast<int64_t>(i))
            std::abort();
    }
    const size_t count = entries.size();
    if (!qm::LoadAddressBook(book, &*lock, store)) std::abort();
    const std::string loaded = Read(path);
    if (!qm::LoadAddressBook(book, &*lock, store)) std::abort();
    if (Read(path) != loaded) std::abort();
    qm::ReloadAddressBook(book, store);
    if (store.entries.size() != count) std::abort();
    return 0;
}
