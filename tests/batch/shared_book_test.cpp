// quillmark-batch on a book shared through a CardDAV server (Radicale on
// loopback), as two desks with profiles of their own run it: connect, file
// an addressee, sync, and print labels that hold the other desk's addressees.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/pdf_words.h"
#include "support/radicale_server.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

// The path is wrapped in single quotes so the shell takes it as one word even when the build
// folder holds spaces.
const std::string kProgram = "'" + std::string(QUILLMARK_BINARY_DIR) + "/bin/quillmark-batch'";

// One desk: a profile of its own (no secret store), its book in it.
struct Desk {
    test::TempFolder profile;
    std::string Book() const { return profile.File("Office.adb"); }
    // Runs quillmark-batch as this desk, the password (when given) on its
    // standard input; its exit code, and what it wrote into `output`.
    int Run(const std::string& arguments, std::string& output, const std::string& password = "") const {
        // The command runs from the source tree's data folder with ALLUSERSPROFILE pointed at this
        // desk's profile; DBUS_SESSION_BUS_ADDRESS and XDG_RUNTIME_DIR are unset so the program
        // reaches no session bus. A given password goes through printf as one line on standard
        // input, and 2>&1 folds error output into `output`, so checks on messages see both
        // streams.
        const std::string command = "cd '" + std::string(QUILLMARK_SOURCE_DIR) +
                                    "/data' && env -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR ALLUSERSPROFILE='" +
                                    profile.path() + "' QT_QPA_PLATFORM=offscreen " +
                                    (password.empty() ? "" : "printf '%s\\n' '" + password + "' | ") + kProgram + " " +
                                    arguments + " 2>&1";
        // RunShell gives back the command's exit code, which each test compares with 0 or an
        // expected failure code.
        return test::RunShell(command, output);
    }
};

// Reduces the PDF's words to their texts so std::ranges::find can look for a plain name.
std::vector<std::string> LabelWords(const std::string& pdf) {
    std::vector<std::string> words;
    for (const test::PdfWord& w : test::PdfWords(pdf)) words.push_back(w.text);
    return words;
}

TEST(SharedBookBatch, TwoDesksPrintEachOthersFiledAddresseesAfterASync) {
    test::RadicaleServer server;
    Desk front, back;
    std::string out;
    // Both desks connect as the same user to the same server, so each book syncs against the same
    // collection.
    for (Desk* desk : {&front, &back}) {
        ASSERT_EQ(desk->Run("connect --book '" + desk->Book() + "' --user alice --password-stdin " + server.Root(), out,
                            "secret"),
                  0)
            << out;
        EXPECT_NE(out.find("is connected to \"Office\" (" + server.Office() + ")"), std::string::npos) << out;
    }
    // Each desk files an addressee (an import, as a print files one) and syncs.
    test::WriteBytes(
        front.profile.File("fay.vcf"),
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Fay Front\r\nADR:;;1 Front St;Springfield;IL;62701;\r\nEND:VCARD\r\n");
    test::WriteBytes(back.profile.File("bo.vcf"),
                     "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bo Back\r\nADR:;;2 Back St;Portland;OR;97201;\r\nEND:VCARD\r\n");
    // Each import files one addressee locally; nothing reaches the server until a sync.
    ASSERT_EQ(front.Run("import --book '" + front.Book() + "' '" + front.profile.File("fay.vcf") + "'", out), 0) << out;
    ASSERT_EQ(back.Run("import --book '" + back.Book() + "' '" + back.profile.File("bo.vcf") + "'", out), 0) << out;
    // Sync order matters: front pushes Fay (1 new card), back then pulls Fay (1 record added) and
    // pushes Bo, and front's second sync pulls Bo; without that third sync front's labels would
    // lack BO and BACK.
    ASSERT_EQ(front.Run("sync --book '" + front.Book() + "' --password-stdin", out, "secret"), 0) << out;
    EXPECT_NE(out.find("to the server: 1 new card"), std::string::npos) << out;
    ASSERT_EQ(back.Run("sync --book '" + back.Book() + "' --password-stdin", out, "secret"), 0) << out;
    EXPECT_NE(out.find("from the server: 1 record added"), std::string::npos) << out;
    ASSERT_EQ(front.Run("sync --book '" + front.Book() + "' --password-stdin", out, "secret"), 0) << out;

    for (Desk* desk : {&front, &back}) {
        const std::string pdf = desk->profile.File("labels.pdf");
        ASSERT_EQ(desk->Run("labels --sheet 'Avery 5160' --book '" + desk->Book() + "' --pdf '" + pdf + "'", out), 0)
            << out;
        const std::vector<std::string> words = LabelWords(pdf);
        // Labels print names in capitals, so the words sought are upper case.
        for (const char* name : {"FAY", "FRONT", "BO", "BACK"})
            EXPECT_NE(std::ranges::find(words, name), words.end()) << name;
    }
}

TEST(SharedBookBatch, SyncSaysWhatIsMissing) {
    test::RadicaleServer server;
    Desk desk;
    std::string out;
    struct Case {
        // `said` is a piece of text the output must contain; `code` is the exit status expected, 2
        // for a usage error and 1 for the others.
        std::string arguments, password, said;
        int code;
    };
    // The cases run in order on one desk and each must fail: a plain http address is refused for
    // its scheme, and the wrong password draws the server's 401.
    const std::vector<Case> cases = {
        {"sync --book '" + desk.Book() + "'", "", "is not connected to a server; see connect", 1},
        {"connect --book '" + desk.Book() + "' --user alice " + server.Root(), "",
         "no password for alice at " + server.Root() + ": give it with --password-stdin", 1},
        {"connect --book '" + desk.Book() + "' " + server.Root(), "", "connect needs --user NAME", 2},
        {"connect --book '" + desk.Book() + "' --user alice --password-stdin http://192.0.2.1/", "secret",
         "is not an https:// address", 1},
        {"connect --book '" + desk.Book() + "' --user alice --password-stdin " + server.Root(), "wrong",
         "refused the user name or password (401)", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(desk.Run(c.arguments, out, c.password), c.code) << out;
        EXPECT_NE(out.find(c.said), std::string::npos) << out;
    }
    // Checked after every case, so it holds for each failed connect in turn.
    EXPECT_FALSE(test::Exists(desk.profile.File("Office.carddav"))) << "no failed connect leaves a connection";
}

}  // namespace
}  // namespace qm
