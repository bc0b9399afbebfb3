// Contacts files read as they stream: text split anywhere between pieces
// decodes as a whole, pictures are dropped as they are read, and a file far
// over any bound on a whole file is read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "model/contacts/contact_file.h"
#include "model/contacts/contact_text.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

TEST(ContactTextDecoder, APieceBoundaryAnywhereGivesTheSameText) {
    const std::string cases[] = {
        "A\r\r\nB\rC\r\nD\n\r",  // every line end, one at the very end
        std::string("\xFF\xFE"
                    "A\0\r\0\n\0\x3D\xD8\x00\xDE\xE9\0",
                    14),                                     // UTF-16 LE with a surrogate pair
        std::string("\0A\0\r\0\r\0\n\xD8\x3D\xDE\x00", 12),  // UTF-16 BE without a mark
        "\xEF\xBB\xBFX\r",                                   // a UTF-8 mark
        "ab",                                                // fewer bytes than a mark
    };
    for (const std::string& raw : cases) {
        const std::string whole = ContactFileText(raw);
        for (size_t size = 1; size <= 3; ++size) {
            ContactTextDecoder decoder;
            std::string pieces;
            for (size_t at = 0; at < raw.size(); at += size) decoder.Feed(raw.substr(at, size), pieces);
            decoder.Finish(pieces);
            EXPECT_EQ(pieces, whole) << "pieces of " << size;
        }
    }
    EXPECT_EQ(ContactFileText("A\r\r\nB\rC\r\nD\n\r"), "A\nB\nC\nD\n\n");
    EXPECT_EQ(ContactFileText(std::string("\xFF\xFE"
                                          "A\0\r\0\n\0\x3D\xD8\x00\xDE\xE9\0",
                                          14)),
              "A\n\xF0\x9F\x98\x80\xC3\xA9");
}

// A card with a photo of `photoBytes` written as 3.0 folds it, and a 2.1
// card whose photo is a block of unindented lines ended by a blank line.
std::string CardsWithPhotos(size_t photoBytes, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        const std::string number = std::to_string(i);
        text += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Person " + number + "\r\nPHOTO;ENCODING=b;TYPE=JPEG:";
        for (size_t b = 0; b < photoBytes; b += 74) text += std::string(74, 'Q') + "\r\n ";
        text += "QQ\r\nADR;TYPE=HOME:;;" + number + " Main St;Austin;TX;78701;\r\nEND:VCARD\r\n";
        text += "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Old " + number + "\r\nPHOTO;ENCODING=BASE64;TYPE=JPEG:\r\n";
        for (size_t b = 0; b < photoBytes; b += 76) text += std::string(76, 'Z') + "\r\n";
        text += "\r\nADR;HOME:;;" + number + " Elm St;Ames;IA;50010;\r\nEND:VCARD\r\n";
    }
    return text;
}

TEST(ContactFile, PhotosAreDroppedAndAFileOfAnySizeIsRead) {
    test::TempFolder folder;
    const std::string path = folder.File("phone.vcf");
    {
        std::ofstream out(path, std::ios::binary);
        // About 70 MB: more than any whole-file bound, two cards a round.
        for (int round = 0; round < 12; ++round) out << CardsWithPhotos(3u << 20, 1);
    }
    std::vector<Contact> contacts;
    ASSERT_TRUE(ReadContactsFile(path, contacts));
    ASSERT_EQ(contacts.size(), 24u);
    EXPECT_EQ(contacts[0].name, "Person 0");
    EXPECT_EQ(contacts[0].street, "0 Main St");
    EXPECT_EQ(contacts[1].name, "Old 0");
    EXPECT_EQ(contacts[1].street, "0 Elm St");
    EXPECT_EQ(contacts[23].where.rfind("card 24 (line ", 0), 0u) << contacts[23].where;
    for (const Contact& c : contacts) EXPECT_TRUE(c.problem.empty() && c.note.empty()) << c.where;
}

TEST(ContactFile, CardsAndLinesAreNumberedAcrossTheFile) {
    test::TempFolder folder;
    const std::string path = folder.File("few.vcf");
    test::WriteBytes(path, CardsWithPhotos(300, 2) + "END:VCARD\r\nBEGIN:VCARD\r\nFN:Last\r\n");
    std::vector<Contact> contacts;
    ASSERT_TRUE(ReadContactsFile(path, contacts));
    ASSERT_EQ(contacts.size(), 6u);
    // Each card of CardsWithPhotos(300) takes 11 lines: its photo 6 (a line
    // and five folds) or 5 (a header, four lines of data and the blank line).
    EXPECT_EQ(contacts[2].where, "card 3 (line 23)");
    EXPECT_EQ(contacts[4].problem, "END:VCARD without BEGIN:VCARD");
    EXPECT_EQ(contacts[4].where, "line 45");
    EXPECT_EQ(contacts[5].where, "card 5 (line 46)");
    EXPECT_EQ(contacts[5].note, "the card is never ended (END:VCARD)");

    std::vector<Contact> none;
    const Outcome missing = ReadContactsFile(folder.File("missing.vcf"), none);
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.path, folder.File("missing.vcf"));
    EXPECT_EQ(missing.reason, "No such file or directory");
}

// Read row by row, a CSV file gives what it gives read whole: quoted line
// breaks and characters across the pieces it is read in, its line numbers,
// a Windows-1252 export told by its first piece.
TEST(ContactFile, ACsvFileReadInPiecesGivesWhatItGivesWhole) {
    test::TempFolder folder;
    for (const bool windows1252 : {false, true}) {
        std::string text = "Exported by hand\nName;Street;City;State;ZIP\n";
        for (int i = 0; i < 20000; ++i) {
            const std::string n = std::to_string(i);
            const std::string name = windows1252 ? "Jos\xE9 " + n : "Jos\xC3\xA9 " + n;
            text += name + ";\"" + n + " Main St\nRear door; side\";Ames;IA;500" + std::to_string(10 + i % 80) + "\n";
        }
        const std::string path = folder.File(windows1252 ? "cp1252.csv" : "utf8.csv");
        test::WriteBytes(path, text);
        std::vector<Contact> streamed, whole;
        ASSERT_TRUE(ReadContactsFile(path, streamed));
        ASSERT_TRUE(ReadContacts(text, ContactFormat::Csv, whole));
        ASSERT_EQ(streamed.size(), 20000u);
        ASSERT_EQ(streamed.size(), whole.size());
        for (size_t i = 0; i < whole.size(); i += 997) {
            EXPECT_EQ(streamed[i].name, whole[i].name);
            EXPECT_EQ(streamed[i].street, whole[i].street);
            EXPECT_EQ(streamed[i].suite, whole[i].suite);
            EXPECT_EQ(streamed[i].where, whole[i].where);
        }
        EXPECT_EQ(streamed[19999].name, "Jos\xC3\xA9 19999");
        EXPECT_EQ(streamed[19999].suite, "Rear door; side");
        EXPECT_EQ(streamed[19999].where, "line 40001");  // two lines a row, after the notes and the header
    }
    // A quoted field never closed is said with its line, at once.
    const std::string open = folder.File("open.csv");
    test::WriteBytes(open, "Name,Street,ZIP\nAnn,\"1 Open St,12345\n" + std::string(3u << 20, 'x') + "\n");
    std::vector<Contact> none;
    const Outcome failed = ReadContactsFile(open, none);
    EXPECT_EQ(failed.reason, "line 2: a row longer than 1 MiB (a quoted field that is never closed?)");
}

// Only a regular file is read, or the standard input for "-": a named pipe
// with no writer, a device or a folder is refused at once instead of waited on.
TEST(ContactFile, OnlyRegularFilesAndTheStandardInputAreRead) {
    test::TempFolder folder;
    ASSERT_EQ(::mkfifo(folder.File("pipe").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(folder.File("dir.vcf").c_str(), 0700), 0);
    const struct {
        std::string path;
        std::string reason;
    } refused[] = {
        {folder.File("pipe"), "it is not a regular file (a pipe or a device)"},
        {"/dev/zero", "it is not a regular file (a pipe or a device)"},
        {folder.File("dir.vcf"), "it is a folder"},
    };
    for (const auto& c : refused) {
        std::vector<Contact> contacts;
        const Outcome read = ReadContactsFile(c.path, contacts);
        EXPECT_FALSE(read) << c.path;
        EXPECT_EQ(read.reason, c.reason) << c.path;
        EXPECT_TRUE(contacts.empty()) << c.path;
    }

    // "-" reads what the standard input holds.
    test::WriteBytes(folder.File("in.csv"), "Name,Street,Suite,City,State,ZIP\nAnn Lee,1 Main St,,Austin,TX,78701\n");
    const int saved = ::dup(STDIN_FILENO);
    const int in = ::open(folder.File("in.csv").c_str(), O_RDONLY);
    ASSERT_GE(saved, 0);
    ASSERT_GE(in, 0);
    ASSERT_EQ(::dup2(in, STDIN_FILENO), STDIN_FILENO);
    std::vector<Contact> contacts;
    const Outcome read = ReadContactsFile("-", contacts);
    ::dup2(saved, STDIN_FILENO);
    ::close(saved);
    ::close(in);
    EXPECT_TRUE(read) << read.reason;
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0].name, "Ann Lee");
}

}  // namespace
}  // namespace qm
