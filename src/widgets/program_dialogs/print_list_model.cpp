/*
 * Implements the print list's table model and its view. The model holds a reference to the book's
 * records, a list of shown record positions (shown_) that the view's rows index into, and one
 * check flag per record with a running count. Every row-to-record lookup goes through RecordAt, so
 * checks stay with their records when Show narrows or reorders the rows. Check changes go out as
 * dataChanged on column 0 followed by checksChanged. The view toggles the current row on a bare
 * Space and, when a single row's check changes, posts deferred accessibility events for that cell.
 */
#include "widgets/program_dialogs/print_list_model.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <array>

#include "printing/qt_text.h"

namespace qm::platform {

namespace {

// The columns after the check, as the book's fields.
constexpr std::array<int, 7> kFields = {AddresseeRecord::Name,   AddresseeRecord::Street, AddresseeRecord::Suite,
                                        AddresseeRecord::City,   AddresseeRecord::State,  AddresseeRecord::Zip,
                                        AddresseeRecord::Country};
// kTitles has one more entry than kFields because column 0 is the check, so data reads
// kFields[column - 1] for columns 1 to 7.
constexpr std::array<const char*, 8> kTitles = {"Print", "Name", "Street", "Suite", "City", "State", "ZIP", "Country"};

}  // namespace

// records_ is a reference, so the vector passed in must outlive the model. All checks start off
// and every record is shown in book order: for 3 records shown_ becomes {0, 1, 2}.
PrintListModel::PrintListModel(const std::vector<AddresseeRecord>& records, QObject* parent)
    : QAbstractTableModel(parent), records_(records), checked_(records.size(), 0) {
    shown_.resize(records.size());
    for (size_t i = 0; i < shown_.size(); ++i) shown_[i] = static_cast<int>(i);
}

int PrintListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int PrintListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kTitles.size());
}

// Negative rows and rows past a narrowed list give -1, which every caller here treats as no
// record.
int PrintListModel::RecordAt(int shownRow) const {
    return shownRow >= 0 && static_cast<size_t>(shownRow) < shown_.size() ? shown_[static_cast<size_t>(shownRow)] : -1;
}

QVariant PrintListModel::data(const QModelIndex& index, int role) const {
    const int record = index.isValid() ? RecordAt(index.row()) : -1;
    if (record < 0) return {};
    const AddresseeRecord& entry = records_[static_cast<size_t>(record)];
    if (index.column() == 0) {
        if (role == Qt::CheckStateRole) return Checked(record) ? Qt::Checked : Qt::Unchecked;
        // What a screen reader says of the check cell: whose envelope it prints.
        if (role == Qt::AccessibleTextRole)
            return QStringLiteral("Print ") + ToQt(std::string(entry.Get(AddresseeRecord::Name)));
        // The bridge to AT-SPI tells no cell's checkability, so it is said:
        // a check box, and whether it is checked.
        if (role == Qt::AccessibleDescriptionRole)
            return Checked(record) ? QStringLiteral("check box, checked") : QStringLiteral("check box, not checked");
        return {};
    }
    // Columns 1 to 7 give text for the display role only; column 1 maps to kFields[0], the name.
    if (role != Qt::DisplayRole) return {};
    return ToQt(std::string(entry.Get(kFields[static_cast<size_t>(index.column() - 1)])));
}

// Only column 0 with CheckStateRole is writable. Setting a check to the state it already has
// returns true without emitting, so checkedCount_ stays exact and nothing is announced.
bool PrintListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int record = index.isValid() && index.column() == 0 ? RecordAt(index.row()) : -1;
    if (record < 0 || role != Qt::CheckStateRole) return false;
    const bool check = value.toInt() == Qt::Checked;
    if (Checked(record) == check) return true;
    checked_[static_cast<size_t>(record)] = check ? 1 : 0;
    checkedCount_ += check ? 1 : -1;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    emit checksChanged();
    return true;
}

// Every cell is enabled and selectable; only column 0 carries a user check box.
Qt::ItemFlags PrintListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant PrintListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || static_cast<size_t>(section) >= kTitles.size()) return {};
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
    return QString::fromLatin1(kTitles[static_cast<size_t>(section)]);
}

// A full reset rather than row moves, so the view rebuilds from the new list; checks are kept per
// record, not per row, so they survive it.
void PrintListModel::Show(std::vector<int> rows) {
    beginResetModel();
    shown_ = std::move(rows);
    endResetModel();
}

// Skips positions outside the book and records already in the wanted state, so a position listed
// twice changes the count once. One change signal covers the whole batch.
void PrintListModel::SetChecked(const std::vector<int>& records, bool checked) {
    for (int record : records) {
        if (record < 0 || static_cast<size_t>(record) >= checked_.size() || Checked(record) == checked) continue;
        checked_[static_cast<size_t>(record)] = checked ? 1 : 0;
        checkedCount_ += checked ? 1 : -1;
    }
    AllChecksChanged();
}

// Sets every record, shown or not, and puts the count at the book's size or zero.
void PrintListModel::SetAllChecked(bool checked) {
    std::fill(checked_.begin(), checked_.end(), checked ? 1 : 0);
    checkedCount_ = checked ? static_cast<int>(checked_.size()) : 0;
    AllChecksChanged();
}

// Goes through setData so a single toggle emits a one-cell dataChanged, which the view announces.
void PrintListModel::Toggle(int shownRow) {
    const int record = RecordAt(shownRow);
    if (record < 0) return;
    setData(index(shownRow, 0), Checked(record) ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

// Spans all shown rows of column 0; with nothing shown only checksChanged goes out. A range over
// several rows is not announced row by row by the view.
void PrintListModel::AllChecksChanged() {
    if (!shown_.empty())
        emit dataChanged(index(0, 0), index(static_cast<int>(shown_.size()) - 1, 0), {Qt::CheckStateRole});
    emit checksChanged();
}

// Only Space with no modifier toggles; Shift+Space and every other key get the tree view's usual
// handling.
void PrintListView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && currentIndex().isValid()) {
        static_cast<PrintListModel*>(model())->Toggle(currentIndex().row());
        return;
    }
    QTreeView::keyPressEvent(event);
}

void PrintListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
    QTreeView::dataChanged(topLeft, bottomRight, roles);
    // One row's check (Space, a click, a screen reader's toggle): said. A
    // whole list checked at once is said by the count line instead.
    if (roles.contains(Qt::CheckStateRole) && topLeft.row() == bottomRight.row()) TellCheckChanged(topLeft.row());
}

// Does nothing unless an assistive technology is active. The row number, not a model index, is
// captured, and the zero-delay timer runs after the event loop has let the view take in the
// change.
void PrintListView::TellCheckChanged(int row) {
    if (!QAccessible::isActive()) return;
    // Told once the view has taken in the model's change (it makes its cells anew).
    QTimer::singleShot(0, this, [this, row] { TellCheckChangedNow(row); });
}

// Any lookup can fail (no interface, no table interface, no cell), and then nothing is sent.
void PrintListView::TellCheckChangedNow(int row) {
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(this);
    QAccessibleTableInterface* table = view ? view->tableInterface() : nullptr;
    QAccessibleInterface* cell = table ? table->cellAt(row, 0) : nullptr;
    if (!cell) return;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(cell, changed);
    QAccessible::updateAccessibility(&event);
    // The description changes with the check too, because data builds the column-0 description
    // from the check state.
    QAccessibleEvent described(cell, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
}

}  // namespace qm::platform
