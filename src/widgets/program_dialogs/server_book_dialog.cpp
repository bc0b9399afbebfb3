/*
 * Builds two modal dialogs for reaching address books on a server. AskServerBook takes the server
 * address, user name and password, runs the caller's find callback when Find Address Books is
 * pressed, lists the books it returns, and on OK hands back the credentials with the picked book's
 * URL and name. AskServerPassword asks only for a password. Each builds a stack QDialog that owns
 * its child widgets, runs it through RunDialog, and reads the fields only after it closes
 * accepted, returning nullopt otherwise.
 */
#include "widgets/program_dialogs/server_book_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "printing/qt_text.h"
#include "widgets/program_dialogs/dialog_keys.h"
#include "widgets/qt_access.h"
#include "widgets/qt_modal.h"

namespace qm::platform {

namespace {

// Parents the field to the dialog, which deletes it; the object and spoken names are set together.
QLineEdit* Field(QDialog& dialog, const char* name, const char* spoken) {
    auto* field = new QLineEdit(&dialog);
    field->setObjectName(QString::fromLatin1(name));
    field->setAccessibleName(QString::fromLatin1(spoken));
    return field;
}

}  // namespace

std::optional<ServerBookChoice> AskServerBook(int owner, const FindServerBooks& find) {
    QDialog dialog(TopWidget(owner));
    dialog.setWindowTitle(QStringLiteral("Connect Address Book"));
    dialog.setObjectName(QStringLiteral("ServerBookDialog"));
    QLineEdit* address = Field(dialog, "ServerAddressField", "Server address");
    // Placeholder text shows only while the field is empty and is never read as the address.
    address->setPlaceholderText(QStringLiteral("https://dav.example.org/"));
    QLineEdit* user = Field(dialog, "ServerUserField", "User name");
    QLineEdit* password = Field(dialog, "ServerPasswordField", "Password");
    password->setEchoMode(QLineEdit::Password);
    auto* findButton = new QPushButton(QStringLiteral("&Find Address Books"), &dialog);
    findButton->setObjectName(QStringLiteral("FindServerBooksButton"));
    findButton->setAccessibleDescription(QStringLiteral("Asks the server for the user's address books"));
    auto* books = new QListWidget(&dialog);
    books->setObjectName(QStringLiteral("ServerBookList"));
    books->setAccessibleName(QStringLiteral("Address books"));
    auto* status = new QLabel(QStringLiteral("Type the server's address, your user name and password, then "
                                             "find your address books."),
                              &dialog);
    status->setObjectName(QStringLiteral("ServerBookStatus"));
    status->setWordWrap(true);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Server &address:"), address);
    form->addRow(QStringLiteral("&User name:"), user);
    form->addRow(QStringLiteral("&Password:"), password);
    form->addRow(QString(), findButton);
    form->addRow(QStringLiteral("Address &books:"), books);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("ServerBookOkButton"));
    ok->setAccessibleDescription(QStringLiteral("Connects this address book to the one picked"));
    // OK stays disabled until the list has a current row; the connection below turns it on.
    ok->setEnabled(false);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("ServerBookCancelButton"));
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleDescription(QStringLiteral("Changes nothing"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // A row of -1 means no book is current, which turns OK off again.
    QObject::connect(books, &QListWidget::currentRowChanged, ok, [ok](int row) { ok->setEnabled(row >= 0); });
    // Captures the function's locals by reference; they stay valid because the dialog runs and
    // closes within this function, and the find call runs to its end before the dialog takes input
    // again.
    QObject::connect(findButton, &QPushButton::clicked, &dialog, [&] {
        books->clear();
        status->setText(QStringLiteral("Looking for address books..."));
        std::vector<std::pair<std::string, std::string>> found;
        // Only the address is trimmed; the user name and password go as typed, spaces included.
        const std::string failure =
            find(FromQt(address->text().trimmed()), FromQt(user->text()), FromQt(password->text()), found);
        // Each (url, name) pair shows as "name (url)", with the URL under UserRole and the name
        // under UserRole + 1 so the result never parses the shown text.
        for (const auto& [url, name] : found) {
            auto* item =
                new QListWidgetItem(ToQt(name) + QStringLiteral(" (") + ToQt(url) + QStringLiteral(")"), books);
            item->setData(Qt::UserRole, ToQt(url));
            item->setData(Qt::UserRole + 1, ToQt(name));
        }
        // Non-empty failure text replaces the prompt; any books found are listed either way.
        status->setText(failure.empty() ? QStringLiteral("Pick the address book to connect to.") : ToQt(failure));
        if (!found.empty()) {
            // Making the first book current enables OK and moves focus to the list.
            books->setCurrentRow(0);
            books->setFocus();
        }
        // Runs after both setText calls, so it receives the final status rather than "Looking for
        // address books...".
        AnnounceIn(&dialog, status->text());
    });
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(status);
    layout->addWidget(buttons);
    UseDialogKeys(dialog, ok);
    address->setFocus();
    // An accepted dialog with no current book also returns nullopt.
    if (RunDialog(dialog) != QDialog::Accepted || !books->currentItem()) return std::nullopt;
    // The user and password come from the fields as they are when the dialog closes, which may
    // differ from what the last Find used.
    return ServerBookChoice{FromQt(user->text()), FromQt(password->text()),
                            FromQt(books->currentItem()->data(Qt::UserRole).toString()),
                            FromQt(books->currentItem()->data(Qt::UserRole + 1).toString())};
}

// Asks for one password in a small OK/Cancel dialog, with the user and server named on its note.
std::optional<std::string> AskServerPassword(int owner, const std::string& server, const std::string& user) {
    QDialog dialog(TopWidget(owner));
    dialog.setWindowTitle(QStringLiteral("Address Book Password"));
    dialog.setObjectName(QStringLiteral("ServerPasswordDialog"));
    auto* note = new QLabel(ToQt("The password of " + user + " at " + server + ":"), &dialog);
    note->setWordWrap(true);
    QLineEdit* password = Field(dialog, "ServerPasswordField", "Password");
    password->setEchoMode(QLineEdit::Password);
    note->setBuddy(password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ServerPasswordOkButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("ServerPasswordCancelButton"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(note);
    layout->addWidget(password);
    layout->addWidget(buttons);
    UseDialogKeys(dialog, buttons->button(QDialogButtonBox::Ok));
    password->setFocus();
    if (RunDialog(dialog) != QDialog::Accepted) return std::nullopt;
    // An empty password is returned as an empty string; only Cancel, Escape or the close box give
    // nullopt.
    return FromQt(password->text());
}

}  // namespace qm::platform
