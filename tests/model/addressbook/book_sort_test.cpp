/*
 * Checks the two fast book sorts against slow adjacent-exchange references on random books.
 * SortForFile must match a pass that compares trimmed names as Windows-1252 bytes raised to
 * capitals and never exchanges across a blank name. SortByTrimmedName must match one that compares
 * the plain Windows-1252 bytes of the trimmed name. Both references move every field but the
 * record number, which a second test checks with three fixed records.
 */
#include "model/addressbook/book_sort.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "text/text.h"
#include "text/encoding.h"

namespace qm {
namespace {

using Fields = std::array<std::string, 8>;

// The straightforward adjacent-exchange sorts, keys recomputed at every
// comparison: the reference the fast sorts must agree with.
void ExchangeFields(Fields& a, Fields& b) {
    for (int f = 0; f < 8; ++f) {
        // The record number stays with its slot, so after a sort the numbers read in their first
        // order while every other field moves with the name.
        if (f != AddresseeRecord::RecordNumber) std::swap(a[static_cast<size_t>(f)], b[static_cast<size_t>(f)]);
    }
}

// Books have always been sorted by their Windows-1252 bytes, with a-z, the
// accented small letters 0xE0-0xFE (but 0xF7) and 0x9A, 0x9C, 0x9E, 0xFF in
// capitals; the names below all fit that code page.
std::string OldCapitals(const std::string& utf8) {
    std::string bytes = Utf8ToCp1252(utf8);
    for (char& c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        // Each test reads the original byte u, not the changed c: 'a' (0x61) becomes 0x41 and 0xE9
        // becomes 0xC9, while 0xF7 is left as it is.
        if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) c = static_cast<char>(u - 0x20);
        if (u == 0x9A || u == 0x9C || u == 0x9E) c = static_cast<char>(u - 0x10);
        if (u == 0xFF) c = '\x9F';
    }
    return bytes;
}

void ReferenceFileSort(std::vector<Fields>& v) {
    auto key = [](const Fields& r) { return OldCapitals(TrimSpaces(r[0])); };
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        for (size_t i = 0; i + 1 < v.size(); ++i) {
            // A pair with a blank trimmed name is never exchanged, so a blank acts as a fence:
            // "b", "", "a" stays in that order.
            if (key(v[i]).empty() || key(v[i + 1]).empty()) continue;
            // Strict comparison keeps equal keys in their first order, so "bob", "Bob" and " bob
            // ", which all give the key "BOB", never change places.
            if (key(v[i]) > key(v[i + 1])) {
                ExchangeFields(v[i], v[i + 1]);
                exchanged = true;
            }
        }
    }
}

void ReferenceMemorySort(std::vector<Fields>& v) {
    auto key = [](const Fields& r) { return Utf8ToCp1252(TrimSpaces(r[0])); };
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        for (size_t i = 0; i + 1 < v.size(); ++i) {
            // No blank is skipped here: an empty key is less than any other, so blank names gather
            // at the front.
            if (key(v[i]) > key(v[i + 1])) {
                ExchangeFields(v[i], v[i + 1]);
                exchanged = true;
            }
        }
    }
}

std::vector<Fields> RandomBook(std::mt19937& rng, size_t size) {
    // The names give equal keys under capitals or trimming: case variants, padding, blanks, a tab,
    // and letters outside ASCII that fit Windows-1252.
    const std::vector<std::string> names = {"bob",      "Bob",      "BOB",   " bob ",      "alice",      "Alice",
                                            "  carol",  "",         "   ",   "\u00e9mile", "\u00c9MILE", "stra\u00dfe",
                                            "STRASSE",  "\u00b5m",  "zed",   "Zed ",       "al",         "ALICE2",
                                            "\u0161ta", "\u0160TA", "\tTab", "m\u00ff",    "M\u0178",    "\u20ac5"};
    std::vector<Fields> book(size);
    for (size_t i = 0; i < size; ++i) {
        book[i][0] = names[rng() % names.size()];
        book[i][1] = std::to_string(rng() % 1000) + " Main St";
        // Field 6 numbers each record by its first position, and field 7 is "1" whenever rng() % 4
        // is nonzero, three draws in four.
        book[i][6] = std::to_string(i);
        book[i][7] = (rng() % 4) ? "1" : "0";
    }
    return book;
}

std::vector<AddresseeRecord> ToRecords(const std::vector<Fields>& book) {
    std::vector<AddresseeRecord> records;
    for (const Fields& f : book) records.push_back(AddresseeRecord::FromFields({f.begin(), f.end()}));
    return records;
}

TEST(BookSort, FastSortsGiveTheReferenceOrderAndNumbers) {
    // A fixed seed makes each round repeatable, and each book has 1 to 60 records.
    std::mt19937 rng(20261211);
    for (int round = 0; round < 200; ++round) {
        std::vector<Fields> book = RandomBook(rng, 1 + rng() % 60);
        std::vector<Fields> fileRef = book;
        ReferenceFileSort(fileRef);
        std::vector<AddresseeRecord> fileFast = ToRecords(book);
        SortForFile(fileFast);
        ASSERT_EQ(fileFast, ToRecords(fileRef)) << "file sort, round " << round;

        std::vector<Fields> memoryRef = book;
        ReferenceMemorySort(memoryRef);
        std::vector<AddresseeRecord> memoryFast = ToRecords(book);
        SortByTrimmedName(memoryFast);
        ASSERT_EQ(memoryFast, ToRecords(memoryRef)) << "memory sort, round " << round;
    }
}

TEST(BookSort, RecordNumbersStayWithTheirPositions) {
    std::vector<AddresseeRecord> records = {AddresseeRecord::FromFields({"c", "", "", "", "", "", "x", "1"}),
                                            AddresseeRecord::FromFields({"b", "", "", "", "", "", "", "0"}),
                                            AddresseeRecord::FromFields({"a", "", "", "", "", "", "12", "1"})};
    SortForFile(records);
    EXPECT_EQ(records[0], AddresseeRecord::FromFields({"a", "", "", "", "", "", "x", "1"}));
    EXPECT_EQ(records[1], AddresseeRecord::FromFields({"b", "", "", "", "", "", "", "0"}));
    EXPECT_EQ(records[2], AddresseeRecord::FromFields({"c", "", "", "", "", "", "12", "1"}));
}

}  // namespace
}  // namespace qm
