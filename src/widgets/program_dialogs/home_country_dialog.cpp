/*
 * Shows a modal list of countries and returns the code of the one chosen with OK. Each entry shows
 * a country's name and carries its code as item data, so the answer comes from the data and never
 * from the shown text. The dialog lives on the stack and is gone when the function returns.
 */
#include "widgets/program_dialogs/home_country_dialog.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "printing/qt_text.h"
#include "widgets/program_dialogs/dialog_keys.h"
#include "widgets/qt_access.h"
#include "widgets/qt_modal.h"

namespace qm::platform {

std::optional<std::string> AskHomeCountry(int owner, const std::vector<std::pair<std::string, std::string>>& countries,
                                          const std::string& current) {
    QDialog dialog(TopWidget(owner));
    dialog.setWindowTitle(QStringLiteral("Home Country"));
    dialog.setObjectName(QStringLiteral("HomeCountryDialog"));
    auto* list = new QComboBox(&dialog);
    list->setObjectName(QStringLiteral("HomeCountryList"));
    list->setAccessibleName(QStringLiteral("Home country"));
    for (const auto& [code, name] : countries) {
        list->addItem(ToQt(name), ToQt(code));
        // When `current` matches no code, the list keeps its first entry, which the combo box
        // makes current on the first insertion. With duplicate codes, the last match is the one
        // chosen.
        if (code == current) list->setCurrentIndex(list->count() - 1);
    }
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Letters are posted from:"), list);
    auto* note = new QLabel(QStringLiteral("Envelopes to another country end with its name, and their return "
                                           "address with this country's."),
                            &dialog);
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("HomeCountryOkButton"));
    buttons->button(QDialogButtonBox::Ok)->setAccessibleDescription(QStringLiteral("Posts from the country chosen"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("HomeCountryCancelButton"));
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleDescription(QStringLiteral("Changes nothing"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);
    // OK is the default button, so Return answers with the country shown.
    UseDialogKeys(dialog, buttons->button(QDialogButtonBox::Ok));
    list->setFocus();
    if (RunDialog(dialog) != QDialog::Accepted) return std::nullopt;
    // With an empty `countries`, the current data is invalid and its text empty, so OK gives an
    // empty code.
    return FromQt(list->currentData().toString());
}

}  // namespace qm::platform
