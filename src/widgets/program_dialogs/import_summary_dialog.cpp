/*
 * Builds and runs the import confirmation: a summary label, a three-column table of report
 * entries, and Import and Cancel buttons. ReportModel reads the caller's entries by reference and
 * copies none. This holds because the dialog, and with it the table and model, is destroyed before
 * AskToImport returns. The only answer is whether the dialog ended accepted.
 */
#include "widgets/program_dialogs/import_summary_dialog.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "printing/qt_text.h"
#include "widgets/qt_access.h"
#include "widgets/program_dialogs/dialog_keys.h"
#include "widgets/qt_modal.h"
#include "widgets/qt_views.h"

namespace qm::platform {

namespace {

// The entries of an import report: the contact (where in its file, and its
// name), what becomes of it, and the file.
class ReportModel final : public QAbstractTableModel {
public:
    ReportModel(const std::vector<ImportReport::Entry>& rows, QObject* parent)
        : QAbstractTableModel(parent), rows_(rows) {}
    int rowCount(const QModelIndex& parent) const override {
        // A flat table: only the invisible root has rows, so the tree view shows no children under
        // an entry.
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || role != Qt::DisplayRole) return {};
        // The file as the system names it; what is said of a contact is UTF-8, as read.
        const ImportReport::Entry& e = rows_[static_cast<size_t>(index.row())];
        // Column 0 is where the contact stands, 1 what becomes of it, and 2 its file; only the
        // file goes through PathToQt.
        if (index.column() == 2) return PathToQt(e.file);
        return QString::fromStdString(index.column() == 0 ? e.where : e.what);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        static constexpr std::array<const char*, 3> kTitles = {"Contact", "What", "File"};
        // Sections outside 0 to 2 get nothing, so kTitles is never read out of bounds.
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 2) return {};
        return QString::fromLatin1(kTitles[static_cast<size_t>(section)]);
    }

private:
    const std::vector<ImportReport::Entry>& rows_;
};

QTreeView* ReportTable(const std::vector<ImportReport::Entry>& rows, QWidget* parent) {
    auto* table = new QTreeView(parent);
    table->setObjectName(QStringLiteral("ImportSkippedList"));
    table->setAccessibleName(QStringLiteral("Contacts"));
    table->setAccessibleDescription(
        QStringLiteral("Each file and contact: left out and why, read with a fault, already in the book, or to add"));
    // The model is parented to the table and is deleted with it.
    table->setModel(new ReportModel(rows, table));
    MakeRowTable(*table);
    table->header()->setStretchLastSection(true);
    table->setMinimumSize(620, 270);
    // The contact and what becomes of it as wide as they are (within
    // bounds), the file in what is left.
    for (int column : {0, 1}) {
        table->resizeColumnToContents(column);
        // Worked: a column whose contents need 60 pixels gets 120, and one needing 500 gets 420;
        // the stretched last column takes the rest.
        table->setColumnWidth(column, std::clamp(table->columnWidth(column), 120, 420));
    }
    return table;
}

QDialogButtonBox* ImportButtons(QDialog& dialog) {
    auto* buttons = new QDialogButtonBox(&dialog);
    // AcceptRole makes a click emit accepted, which the connection below turns into accept.
    QPushButton* import = buttons->addButton(QStringLiteral("Import"), QDialogButtonBox::AcceptRole);
    import->setObjectName(QStringLiteral("ImportButton"));
    import->setAccessibleDescription(QStringLiteral("Adds the contacts to the address book"));
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("ImportCancelButton"));
    cancel->setAccessibleDescription(QStringLiteral("Writes nothing"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

}  // namespace

bool AskToImport(int owner, const std::string& summary, const std::vector<ImportReport::Entry>& rows) {
    QDialog dialog(TopWidget(owner));
    dialog.setWindowTitle(QStringLiteral("Import Contacts"));
    dialog.setObjectName(QStringLiteral("ImportSummaryDialog"));
    auto* line = new QLabel(ToQt(summary), &dialog);
    line->setObjectName(QStringLiteral("ImportSummaryLine"));
    QDialogButtonBox* buttons = ImportButtons(dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(line);
    layout->addWidget(ReportTable(rows, &dialog));
    layout->addWidget(buttons);
    // Both lookups depend on the object name "ImportButton" set in ImportButtons.
    UseDialogKeys(dialog, dialog.findChild<QPushButton*>(QStringLiteral("ImportButton")));
    dialog.findChild<QPushButton*>(QStringLiteral("ImportButton"))->setFocus();
    // Cancel, Escape and the close box all end the dialog rejected, so only Import gives true.
    return RunDialog(dialog) == QDialog::Accepted;
}

}  // namespace qm::platform
