// File > Connect Address Book... and File > Refresh on the real widgets,
// against a real CardDAV server (Radicale) on loopback: the dialog finds the
// user's address books, the window shows the server's addressees, a record
// saved in the window reaches the server and another desk's change comes
// back; a password that is not kept is asked for, and a wrong one said.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "desktop/program_fixture.h"
#include "desktop/state/controls.h"
#include "model/carddav/book_sync.h"
#include "support/radicale_server.h"

namespace qm {
namespace {

std::string Card(const std::string& uid, const std::string& fn, const std::string& adr) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nFN:" + fn + "\r\nTEL:+1 555 0100\r\nADR;TYPE=HOME:" + adr +
           "\r\nEND:VCARD\r\n";
}

class SharedBookTest : public test::ProgramTest {
protected:
    // No secret store: the password is kept for the session only.
    SharedBookTest() : bus_("DBUS_SESSION_BUS_ADDRESS", nullptr), runtime_("XDG_RUNTIME_DIR", nullptr) {}

    void Command(int number) {
        DispatchEvent(program, {platform::EventKind::Command, MainWindow(), number});
        Pump();
    }
    template <typename T>
    static T* In(QWidget* dialog, const char* name) {
        T* child = dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // Connects through the dialog as a user does: address, user, password, Find, the first book, OK.
    void ConnectAs(const std::string& password) {
        QTimer::singleShot(20, [this, password] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle().toStdString(), "Connect Address Book");
            QTest::keyClicks(In<QLineEdit>(dialog, "ServerAddressField"), QString::fromStdString(server.Root()));
            QTest::keyClicks(In<QLineEdit>(dialog, "ServerUserField"), QStringLiteral("alice"));
            QTest::keyClicks(In<QLineEdit>(dialog, "ServerPasswordField"), QString::fromStdString(password));
            EXPECT_FALSE(In<QPushButton>(dialog, "ServerBookOkButton")->isEnabled()) << "no book picked yet";
            QTest::mouseClick(In<QPushButton>(dialog, "FindServerBooksButton"), Qt::LeftButton);
            auto* books = In<QListWidget>(dialog, "ServerBookList");
            EXPECT_EQ(books->accessibleName().toStdString(), "Address books");
            ASSERT_EQ(books->count(), 1) << In<QLabel>(dialog, "ServerBookStatus")->text().toStdString();
            EXPECT_EQ(books->item(0)->text().toStdString(), "Office (" + server.Office() + ")");
            EXPECT_TRUE(books->hasFocus()) << "the list takes the keyboard once filled";
            QTest::keyClick(books, Qt::Key_Return);
            ++answered;
        });
        Command(MenuConnectBook);
    }
    // Answers the password question.
    void AnswerPassword(const std::string& password) {
        QTimer::singleShot(20, [this, password] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle().toStdString(), "Address Book Password");
            QTest::keyClicks(In<QLineEdit>(dialog, "ServerPasswordField"), QString::fromStdString(password));
            QTest::keyClick(In<QLineEdit>(dialog, "ServerPasswordField"), Qt::Key_Return);
            ++answered;
        });
    }
    bool InStore(const std::string& name, const std::string& street) {
        for (const AddresseeRecord& r : Store().entries) {
            if (r.Get(AddresseeRecord::Name) == name && r.Get(AddresseeRecord::Street) == street) return true;
        }
        return false;
    }

    test::RadicaleServer server;
    int answered = 0;

private:
    test::ScopedEnv bus_, runtime_;
};

TEST_F(SharedBookTest, TheWindowShowsTheServersAddresseesAndSendsItsOwn) {
    ASSERT_EQ(test::CurlPut(server.Office() + "ann.vcf", Card("ann", "Ann Able", ";;1 First St;Springfield;IL;62701;")),
              201);
    Start();
    ConnectAs("secret");
    EXPECT_EQ(answered, 1);
    EXPECT_TRUE(IsConnected(program.CurrentBook()));
    EXPECT_TRUE(InStore("Ann Able", "1 First St"));
    EXPECT_EQ(Text(HintLine).rfind("Synced with the server: from the server: 1 record added", 0), 0u) << Text(HintLine);

    // Filed here, changed at another desk: both in step after Refresh.
    SetText(AddresseeNameField, "Bea Baker");
    SetText(AddresseeStreetField, "2 Second St");
    SetText(AddresseeCityField, "Springfield");
    SetText(AddresseeStateField, "IL");
    SetText(AddresseeZipField, "62701");
    Command(KeyF4);
    ASSERT_TRUE(
        test::CurlPut(server.Office() + "ann.vcf", Card("ann", "Ann Able", ";;10 Tenth Ave;Springfield;IL;62701;")) /
            100 ==
        2);
    Command(MenuRefreshBook);
    EXPECT_TRUE(InStore("Ann Able", "10 Tenth Ave"));
    EXPECT_TRUE(InStore("Bea Baker", "2 Second St"));
    EXPECT_EQ(Store().entries.size(), 2u);

    test::TempFolder other;
    const BookLocation otherBook{other.path(), "Other.adb"};
    ASSERT_TRUE(ConnectBook(otherBook, server.Office(), "alice"));
    Outcome held;
    std::optional<BookLock> lock = BookLock::Acquire(otherBook, held);
    SyncReport report;
    ASSERT_TRUE(SyncBook(otherBook, *lock, {"alice", "secret"}, program.zips.table, program.countries, report));
    EXPECT_EQ(report.added, 2) << "the other desk has Bea too";
}

TEST_F(SharedBookTest, ARecordPickedIntoTheFormStaysPickedThroughASync) {
    ASSERT_EQ(test::CurlPut(server.Office() + "zed.vcf", Card("zed", "Zed Zane", ";;9 Last St;Springfield;IL;62701;")),
              201);
    Start();
    ConnectAs("secret");
    ASSERT_EQ(Store().entries.size(), 1u);
    Store().CurrentRecord = 0;  // Zed, as a pick from the search leaves it
    // Another desk files someone who sorts before Zed.
    ASSERT_EQ(
        test::CurlPut(server.Office() + "amy.vcf", Card("amy", "Amy Adams", ";;1 First St;Springfield;IL;62701;")),
        201);
    Command(SyncDue);
    ASSERT_EQ(Store().entries.size(), 2u);
    ASSERT_GE(Store().CurrentRecord, 0);
    EXPECT_EQ(Store().entries[static_cast<size_t>(Store().CurrentRecord)].Get(AddresseeRecord::Name), "Zed Zane")
        << "Save changes Zed, not another";
}

TEST_F(SharedBookTest, APasswordNotKeptIsAskedForAndAWrongOneSaid) {
    Start();
    ConnectAs("secret");
    ASSERT_TRUE(IsConnected(program.CurrentBook()));
    program.serverPasswords.clear();  // as after a restart with no secret store

    // The sync every few minutes asks nothing.
    Command(SyncDue);
    EXPECT_EQ(Text(HintLine), "Not synced: File > Refresh asks for the password of alice.");

    AnswerPassword("wrong");
    dialogs.ExpectMessage();
    Command(MenuRefreshBook);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_NE(dialogs.messages()[0].text.find("refused the user name or password (401)"), std::string::npos)
        << dialogs.messages()[0].text;

    AnswerPassword("secret");
    Command(MenuRefreshBook);
    EXPECT_EQ(answered, 3) << "asked again after the wrong one";
    EXPECT_EQ(Text(HintLine).rfind("Synced with the server:", 0), 0u) << Text(HintLine);
}

}  // namespace
}  // namespace qm
