// File > Import Contacts and Export Contacts through the real windows.
#include "desktop/contacts/contact_commands.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include "desktop/state/controls.h"
#include "desktop/program_fixture.h"
#include "model/contacts/contacts.h"
#include "model/addressbook/address_book.h"
#include "support/when_modal.h"

namespace qm {
namespace {

// Two records in the book's own line format, fields split by '^' and lines ended by CRLF. The
// first six fields line up with the Name, Street, Suite, City, State, ZIP columns the CSV export
// writes. The import test expects new records to continue the next-to-last field's run, 0 and 1
// here, as 2 and 3.
const std::string kBook = "Alice Adams^1 A St^^Aville^AA^11111^0^1\r\nBob Brown^2 B St^Apt 2^Bville^BB^22222^1^1\r\n";

// Drives the contact commands through the running program. The file requester and message boxes
// come from the fixture's dialogs object, while the import summary is a real modal window that
// AnswerSummary answers.
class ContactCommandsTest : public test::ProgramTest {
protected:
    std::string BookFile() const { return DataFolder() + "Addresses.adb"; }
    // Starts once, writes kBook into the data folder's Addresses.adb, then restarts so the program
    // reads the book with these two records in it.
    void StartWithBook() {
        Start();
        test::WriteBytes(BookFile(), kBook);
        Restart();
    }
    // Sends the menu command as an event to the main window, then pumps so the dialogs the command
    // opens are shown and answered before this returns.
    void Command(int number) {
        DispatchEvent(program, {platform::EventKind::Command, MainWindow(), number});
        Pump();
    }
    // Answers the summary window: what it said, and how many rows it listed.
    struct Summary {
        bool shown = false;
        std::string line;
        std::vector<std::string> rows;    // file and reason of each row
        std::vector<std::string> wheres;  // where in its file each row's contact is, and its name
    };
    // Return presses Import, the default button; Escape is the Cancel button.
    void AnswerSummary(Summary& summary, Qt::Key key) {
        // The callback runs when the modal window appears, inside the Command call that opens it.
        // AnswerSummary must therefore be called before Command, and summary is filled there and
        // read after Command returns.
        test::WhenModal<QWidget>([&summary, key](QWidget* window) {
            summary.shown = true;
            EXPECT_EQ(window->windowTitle().toStdString(), "Import Contacts");
            summary.line = window->findChild<QLabel*>(QStringLiteral("ImportSummaryLine"))->text().toStdString();
            const QAbstractItemModel* table =
                window->findChild<QTreeView*>(QStringLiteral("ImportSkippedList"))->model();
            EXPECT_EQ(table->headerData(0, Qt::Horizontal).toString().toStdString(), "Contact");
            for (int r = 0; r < table->rowCount(); ++r) {
                const std::string reason = table->index(r, 1).data().toString().toStdString();
                // The system's words on an unreadable file, or a reader's on a line: kept out of the comparison.
                const bool fileLine = reason.rfind("cannot be read", 0) == 0 || reason.rfind("line ", 0) == 0;
                // Each row becomes "file|reason", with the reason dropped for file-level system
                // words and line errors. A missing file's row thus reads "<path>|", as the
                // expected list below spells it.
                summary.rows.push_back(table->index(r, 2).data().toString().toStdString() + "|" +
                                       (fileLine ? "" : reason));
                summary.wheres.push_back(table->index(r, 0).data().toString().toStdString());
            }
            // The contact column shows its names whole.
            auto* view = window->findChild<QTreeView*>(QStringLiteral("ImportSkippedList"));
            for (int r = 0; r < table->rowCount(); ++r) {
                const QString where = table->index(r, 0).data().toString();
                // Names of 40 characters or more are left out of the width check, so only shorter
                // ones must fit unclipped in column 0.
                if (where.size() < 40) {
                    EXPECT_GE(view->columnWidth(0), view->fontMetrics().horizontalAdvance(where))
                        << where.toStdString();
                }
            }
            // Return goes to the Import button as a key press. Any other key, Escape in these
            // tests, becomes a mouse click on Cancel rather than a key sent to the window.
            if (key == Qt::Key_Return) {
                test::PressKey(window->findChild<QPushButton*>(QStringLiteral("ImportButton")), key);
            } else {
                QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("ImportCancelButton")),
                                  Qt::LeftButton);
            }
        });
    }
    // Holds the files to import and export, kept apart from the data folder where the book lives.
    test::TempFolder files;
};

TEST_F(ContactCommandsTest, AnImportShowsItsSummaryAndWritesTheBookOnReturn) {
    StartWithBook();
    const std::string vcf = files.File("friends.vcf");
    test::WriteBytes(vcf,
                     "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Cara Cole\r\nADR:;;3 C St;Austin;TX;78701;\r\nEND:VCARD\r\n"
                     "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Alice Adams\r\nADR:;;1 A St;Aville;AA;11111;\r\nEND:VCARD\r\n"
                     "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:No Address\r\nEND:VCARD\r\n");
    const std::string csv = files.File("club.csv");
    test::WriteBytes(csv, "Name,Street,Suite,City,State,ZIP\r\nDan Dare,4 D St,,Boston,MA,02134\r\n");
    const std::string notContacts = files.File("notes.csv");
    test::WriteBytes(notContacts, std::string("\0\1\2binary", 9));
    const std::string empty = files.File("empty.vcf");
    test::WriteBytes(empty, "");

    // The requester answers with five paths: a card file, a CSV, binary bytes named .csv, an empty
    // file and a path never written. One import therefore yields all the skip reasons checked
    // below.
    dialogs.ExpectFilesRequest({vcf, csv, notContacts, empty, files.File("missing.vcf")});
    Summary summary;
    // Both the summary answer and the closing message box are armed before the command, since both
    // appear while Command is still running.
    AnswerSummary(summary, Qt::Key_Return);
    dialogs.ExpectMessage();
    Command(MenuImportContacts);
    ASSERT_TRUE(summary.shown);
    EXPECT_EQ(dialogs.fileRequests().back().title, "Choose contact files to import");
    // Alice Adams's card repeats her stored record and counts as already in the book. Cara Cole
    // and Dan Dare are the two to add; Dan's ZIP city mismatch is only noted, not skipped.
    EXPECT_EQ(summary.line, "2 contacts to add, 1 already in the book, 3 skipped");
    // One line each: the unreadable, the missing, the card without an address, the city the
    // ZIP database calls otherwise (kept as given), the empty file; then the contacts to add.
    EXPECT_EQ(summary.rows,
              (std::vector<std::string>{
                  notContacts + "|" + kNoContactsFile, files.File("missing.vcf") + "|", vcf + "|no postal address",
                  csv + "|ZIP 02134 is Allston MA, not Boston: the city is kept as given", empty + "|no contact in it",
                  vcf + "|already in the address book", vcf + "|to add", csv + "|to add"}));
    // Each contact is named where it is said, the one already in the book too.
    ASSERT_EQ(summary.wheres.size(), 8u);
    EXPECT_EQ(summary.wheres[2], "card 3 (line 11), No Address");
    EXPECT_EQ(summary.wheres[5], "card 2 (line 6), Alice Adams");
    EXPECT_EQ(summary.wheres[6], "card 1 (line 1), Cara Cole");
    EXPECT_EQ(summary.wheres[7], "line 2, Dan Dare");
    EXPECT_EQ(dialogs.messages().back().text, "2 contacts were added to the address book.");
    // The old lines stay byte for byte and the new records follow in summary order, Cara then Dan.
    // The next-to-last field continues from 1 to 2 and 3, the suite stays empty and Dan keeps
    // Boston.
    EXPECT_EQ(test::ReadBytes(BookFile()),
              "Alice Adams^1 A St^^Aville^AA^11111^0^1\r\nBob Brown^2 B St^Apt 2^Bville^BB^22222^1^1\r\n"
              "Cara Cole^3 C St^^Austin^TX^78701^2^1\r\nDan Dare^4 D St^^Boston^MA^02134^3^1\r\n");
    // The in-memory store agrees with the file: two old records plus the two added.
    EXPECT_EQ(Store().entries.size(), 4u);
}

TEST_F(ContactCommandsTest, CancelOrABookHeldElsewhereWritesNothing) {
    StartWithBook();
    const std::string vcf = files.File("one.vcf");
    test::WriteBytes(vcf,
                     "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Cara Cole\r\nADR:;;3 C St;Austin;TX;78701;\r\nEND:VCARD\r\n");
    dialogs.ExpectFilesRequest({vcf});
    Summary summary;
    // Escape clicks Cancel on the summary, so the book file must still equal kBook afterwards.
    AnswerSummary(summary, Qt::Key_Escape);
    Command(MenuImportContacts);
    ASSERT_TRUE(summary.shown);
    EXPECT_EQ(test::ReadBytes(BookFile()), kBook);

    // No summary answer is armed for this command; the empty list is the requester's way of saying
    // it was dismissed.
    dialogs.ExpectFilesRequest({});  // the requester cancelled: no summary
    Command(MenuImportContacts);

    // Another program holds the book: the import says so.
    StopProgram(program);
    Pump();
    Outcome held;
    // The program was stopped before the test takes the lock, and other keeps it held until the
    // test ends.
    std::optional<BookLock> other = BookLock::Acquire({DataFolder(), "Addresses.adb"}, held);
    ASSERT_TRUE(other);
    // Start shows one message about the book being in use, so that message is armed before Start.
    dialogs.ExpectMessage();  // the book is in use
    Start();
    dialogs.ExpectFilesRequest({vcf});
    Summary again;
    // The summary is still shown and accepted. Only the save fails, as the last message says, and
    // the file keeps kBook.
    AnswerSummary(again, Qt::Key_Return);
    dialogs.ExpectMessage();
    Command(MenuImportContacts);
    ASSERT_TRUE(again.shown);
    EXPECT_EQ(dialogs.messages().back().text,
              "Could not save the address book " + BookFile() + ": it is open in another Quillmark program");
    EXPECT_EQ(test::ReadBytes(BookFile()), kBook);
}

TEST_F(ContactCommandsTest, ExportWritesTheBookAsCsvOrVCardButNeverOverTheBook) {
    StartWithBook();
    const std::string csv = files.File("out.csv");
    // The save requester answers out.csv and CSV text results, while out.vcf below yields vCards,
    // so the chosen name's extension picks the format.
    dialogs.ExpectFileRequest(csv);
    dialogs.ExpectMessage();
    Command(MenuExportContacts);
    EXPECT_TRUE(dialogs.fileRequests().back().saving);
    EXPECT_EQ(test::ReadBytes(csv),
              "Name,Street,Suite,City,State,ZIP\r\nAlice Adams,1 A St,,Aville,AA,11111\r\n"
              "Bob Brown,2 B St,Apt 2,Bville,BB,22222\r\n");
    // The message counts the two records written.
    EXPECT_EQ(dialogs.messages().back().text, "2 records were written to " + csv + ".");

    const std::string vcf = files.File("out.vcf");
    dialogs.ExpectFileRequest(vcf);
    dialogs.ExpectMessage();
    Command(MenuExportContacts);
    const std::string cards = test::ReadBytes(vcf);
    // The cards must begin at offset 0 with BEGIN and VERSION 4.0; beyond that only Bob's FN line
    // is looked for.
    EXPECT_EQ(cards.find("BEGIN:VCARD\r\nVERSION:4.0\r\n"), 0u) << cards;
    EXPECT_NE(cards.find("FN:Bob Brown\r\n"), std::string::npos) << cards;

    // Answering with the book's own path is refused with a message, and the book keeps its bytes.
    dialogs.ExpectFileRequest(BookFile());
    dialogs.ExpectMessage();
    Command(MenuExportContacts);
    EXPECT_EQ(dialogs.messages().back().text,
              "Could not export to " + BookFile() + ": it is the address book, which is kept as it is");
    EXPECT_EQ(test::ReadBytes(BookFile()), kBook);
}

}  // namespace
}  // namespace qm
