// The table behind the print list: the book's records as the model reads
// them, which of them are shown in which order (a find, an order), and a
// check for each record, kept while rows come and go from view. Column 0 is
// the check ("Print"), then name, street, suite, city, state, ZIP and the
// country code (empty for the United States). Cell
// texts are converted to Qt text only when shown, so a hundred thousand rows
// cost only those on the screen.
#pragma once

#include <QAbstractTableModel>
#include <QTreeView>
#include <vector>

#include "model/addressbook/record_store.h"

namespace qm::platform {

class PrintListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    PrintListModel(const std::vector<AddresseeRecord>& records, QObject* parent);
    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The records shown (positions in the book), in that order.
    void Show(std::vector<int> rows);
    const std::vector<int>& Shown() const { return shown_; }
    // The record shown at a row of the view, or -1.
    int RecordAt(int shownRow) const;
    void SetChecked(const std::vector<int>& records, bool checked);
    void SetAllChecked(bool checked);
    bool Checked(int record) const {
        return record >= 0 && static_cast<size_t>(record) < checked_.size() && checked_[static_cast<size_t>(record)];
    }
    int CheckedCount() const { return checkedCount_; }
    int Records() const { return static_cast<int>(checked_.size()); }
    void Toggle(int shownRow);

signals:
    void checksChanged();

private:
    void AllChecksChanged();
    const std::vector<AddresseeRecord>& records_;
    std::vector<int> shown_;
    std::vector<char> checked_;
    int checkedCount_ = 0;
};

// The view of the print list: Space toggles the current row's check, and a
// screen reader hears it change.
class PrintListView final : public QTreeView {
    Q_OBJECT
public:
    using QTreeView::QTreeView;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override;

private:
    // Tells a screen reader that the row's check changed.
    void TellCheckChanged(int row);
    void TellCheckChangedNow(int row);
};

}  // namespace qm::platform
