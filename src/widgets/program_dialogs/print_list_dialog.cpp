/*
 * Runs the Print List dialog: a find field and order list above a checkable table of addressees,
 * check buttons with a count, a choice of envelopes or a label sheet, and the action buttons.
 * PrintListRows filters and orders the records, and PrintListModel holds which of them are
 * checked. The action callbacks get the checked record numbers in the chosen order, together with
 * the output choice. The constructor builds the rows top to bottom, then fills the table once
 * through Refilter; ShowCount and ShowOutput read controls made in other rows, so that order
 * matters.
 */
#include "widgets/program_dialogs/print_list_dialog.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <memory>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "model/addressbook/print_list.h"
#include "printing/qt_text.h"
#include "text/text.h"
#include "widgets/program_dialogs/print_list_model.h"
#include "widgets/program_dialogs/sheet_picture.h"
#include "widgets/qt_access.h"
#include "widgets/program_dialogs/dialog_keys.h"
#include "widgets/program_dialogs/sheet_list.h"
#include "widgets/qt_modal.h"
#include "widgets/qt_views.h"

namespace qm::platform {

// The noun follows the total, not the checked count: (2, 5, true) gives "2 of 5 labels" and (0, 1,
// false) gives "0 of 1 envelope".
std::string CheckedCountText(int checked, int total, bool labels) {
    const char* one = labels ? " label" : " envelope";
    const char* many = labels ? " labels" : " envelopes";
    return NumberToText(checked) + " of " + NumberToText(total) + (total == 1 ? one : many);
}

std::string StartLabelText(const SheetChoice& sheet, int start) {
    // At least one column, so a sheet with none does not divide by zero. With 3 columns, label 5
    // is in row (5-1)/3+1 = 2 and column (5-1)%3+1 = 2.
    const int columns = std::max(sheet.columns, 1);
    return "Label " + NumberToText(start) + ": row " + NumberToText((start - 1) / columns + 1) + ", column " +
           NumberToText((start - 1) % columns + 1) + " of " + sheet.name;
}

namespace {

QPushButton* NamedButton(const char* text, const char* name, const char* description, QWidget* parent) {
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleDescription(QString::fromLatin1(description));
    return button;
}

// Ctrl+A and Ctrl+P of a control that has uses of its own for them (select
// all) run the list's commands instead.
class ListKeys final : public QObject {
public:
    ListKeys(std::function<void()> checkShown, std::function<void()> print, QObject* parent)
        : QObject(parent), checkShown_(std::move(checkShown)), print_(std::move(print)) {}
    void Watch(QWidget* control) { control->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must be Ctrl alone, so Ctrl+Shift+A passes on to the control.
        const bool ctrl = key->modifiers() == Qt::ControlModifier;
        if (!ctrl || (key->key() != Qt::Key_A && key->key() != Qt::Key_P)) return QObject::eventFilter(watched, event);
        // Accepting the override keeps the control's own use of the key, such as a line edit's
        // select-all, from taking it. The command then runs on the key press that follows.
        event->accept();
        if (event->type() == QEvent::ShortcutOverride) return true;  // comes back as a key press
        (key->key() == Qt::Key_A ? checkShown_ : print_)();
        return true;
    }

private:
    std::function<void()> checkShown_, print_;
};

class PrintListDialog final : public QDialog {
public:
    PrintListDialog(QWidget* owner, const std::vector<AddresseeRecord>& records, const std::vector<SheetChoice>& sheets,
                    const PrintListActions& actions)
        : QDialog(owner), rows_(records), sheets_(sheets), actions_(actions) {
        setWindowTitle(QStringLiteral("Print List"));
        setObjectName(QStringLiteral("PrintListDialog"));
        // The model must exist before the rows are built, because the table and the count both
        // read it.
        model_ = new PrintListModel(records, this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(10, 10, 10, 10);
        layout->addLayout(FindRow());
        layout->addWidget(MakeTable());
        // CheckRow comes before OutputRow because ShowOutput, run at the end of OutputRow, updates
        // the count label only once that label exists.
        layout->addLayout(CheckRow());
        layout->addLayout(OutputRow());
        layout->addWidget(MakeButtons());
        MakeKeys();
        // Return in the find field or the table previews: it never prints unasked.
        UseDialogKeys(*this, findChild<QPushButton*>(QStringLiteral("PrintListPreviewButton")));
        connect(model_, &PrintListModel::checksChanged, this, &PrintListDialog::ShowCount);
        setMinimumSize(kPrintListMinimumSize.width, kPrintListMinimumSize.height);
        // Fills the table for an empty find text and the first order, then sets the sort mark and
        // the count.
        Refilter();
        find_->setFocus();
    }

    int Picked() const { return picked_; }

private:
    QLayout* FindRow() {
        auto* row = new QHBoxLayout;
        find_ = new QLineEdit(this);
        find_->setObjectName(QStringLiteral("PrintListFindField"));
        find_->setAccessibleName(QStringLiteral("Find"));
        find_->setAccessibleDescription(QStringLiteral("Shows the rows with this text in any column"));
        order_ = new QComboBox(this);
        order_->setObjectName(QStringLiteral("PrintListOrderList"));
        // Each order is also a click on its column's header.
        const std::pair<const char*, ListOrder> orders[] = {{kByName, ListOrder::Name},     {kByZip, ListOrder::Zip},
                                                            {"Street", ListOrder::Street},  {"Suite", ListOrder::Suite},
                                                            {"City", ListOrder::City},      {"State", ListOrder::State},
                                                            {"Country", ListOrder::Country}};
        // Each item carries its ListOrder as int data; SortByColumn finds orders by that data, not
        // by their position.
        for (const auto& [text, order] : orders) order_->addItem(QString::fromLatin1(text), static_cast<int>(order));
        order_->setAccessibleName(QStringLiteral("Order"));
        order_->setAccessibleDescription(
            QStringLiteral("By name, by ZIP then name, or by another column; a click on a column's header chooses it"));
        auto* findLabel = new QLabel(QStringLiteral("&Find"), this);
        findLabel->setBuddy(find_);
        auto* orderLabel = new QLabel(QStringLiteral("&Order"), this);
        orderLabel->setBuddy(order_);
        row->addWidget(findLabel);
        row->addWidget(find_, 2);
        row->addSpacing(12);
        row->addWidget(orderLabel);
        row->addWidget(order_, 1);
        row->addStretch(1);
        // Typing or choosing an order refilters at once. These connections come after the items
        // are added, so filling the list runs no Refilter.
        connect(find_, &QLineEdit::textChanged, this, &PrintListDialog::Refilter);
        connect(order_, &QComboBox::currentTextChanged, this, &PrintListDialog::Refilter);
        return row;
    }

    QWidget* MakeTable() {
        table_ = new PrintListView(this);
        table_->setObjectName(QStringLiteral("PrintListTable"));
        table_->setAccessibleName(QStringLiteral("Addressees"));
        table_->setAccessibleDescription(
            QStringLiteral("Check the envelopes to print; Space checks the current row, a double-click picks it"));
        table_->setModel(model_);
        MakeRowTable(*table_);
        table_->header()->setStretchLastSection(true);
        table_->header()->setSectionsClickable(true);
        table_->header()->setSortIndicatorShown(true);
        connect(table_->header(), &QHeaderView::sectionClicked, this, &PrintListDialog::SortByColumn);
        // Each column at least as wide as its heading and the sort mark.
        int column = 0;
        // One width per table column, eight in all. Worked: a column given 48 whose heading is 70
        // pixels wide becomes 70+28 = 98.
        for (int width : {48, 180, 170, 80, 110, 45, 70, 55}) {
            const QString heading = model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
            const int needed = table_->header()->fontMetrics().horizontalAdvance(heading) + 28;
            table_->setColumnWidth(column++, std::max(width, needed));
        }
        // A double-click picks the record at the current row and, when there is one, closes the
        // dialog.
        connect(table_, &QTreeView::doubleClicked, this, &PrintListDialog::PickCurrent);
        return table_;
    }

    QLayout* CheckRow() {
        auto* row = new QHBoxLayout;
        QPushButton* all = NamedButton("Check All", "PrintListCheckAllButton", "Checks every row", this);
        QPushButton* none = NamedButton("Check None", "PrintListCheckNoneButton", "Unchecks every row", this);
        QPushButton* shown =
            NamedButton("Check Shown", "PrintListCheckShownButton", "Checks the rows shown (Ctrl+A)", this);
        count_ = new QLabel(this);
        count_->setObjectName(QStringLiteral("PrintListCount"));
        for (QWidget* w : std::initializer_list<QWidget*>{all, none, shown, count_}) row->addWidget(w);
        row->addStretch(1);
        connect(all, &QPushButton::clicked, this, [this] { model_->SetAllChecked(true); });
        connect(none, &QPushButton::clicked, this, [this] { model_->SetAllChecked(false); });
        // Check Shown asks the model to check the rows it shows now; it is the same command as
        // Ctrl+A.
        connect(shown, &QPushButton::clicked, this, &PrintListDialog::CheckShown);
        return row;
    }

    // Print as envelopes or labels; the sheet, the label to start at and a
    // picture of the sheet with it.
    QLayout* OutputRow() {
        auto* row = new QHBoxLayout;
        output_ = new QComboBox(this);
        output_->setObjectName(QStringLiteral("PrintListOutputList"));
        output_->addItems({QStringLiteral("Envelopes"), QStringLiteral("Address labels")});
        output_->setAccessibleName(QStringLiteral("Print as"));
        // With no sheets, the output stays on Envelopes and cannot be changed.
        output_->setEnabled(!sheets_.empty());
        sheet_ = new QComboBox(this);
        sheet_->setObjectName(QStringLiteral("PrintListSheetList"));
        sheet_->setAccessibleName(QStringLiteral("Sheet"));
        sheetFind_ = new QLineEdit(this);
        sheetFind_->setObjectName(QStringLiteral("PrintListSheetFind"));
        // SheetList is given the sheets, the sheet list and its find field; ShowOutput reads its
        // current sheet.
        sheetList_ = std::make_unique<SheetList>(sheets_, sheet_, sheetFind_);
        start_ = new QSpinBox(this);
        start_->setObjectName(QStringLiteral("PrintListStartField"));
        start_->setAccessibleName(QStringLiteral("Start at label"));
        start_->setAccessibleDescription(QStringLiteral("Labels count across the top row, then row by row down"));
        picture_ = new QLabel(this);
        picture_->setObjectName(QStringLiteral("PrintListSheetPicture"));
        picture_->setFixedSize(kSheetPictureWidth, kSheetPictureHeight);
        picture_->setFocusPolicy(Qt::NoFocus);
        picture_->setAccessibleName(QStringLiteral("The sheet"));
        where_ = new QLabel(this);
        where_->setObjectName(QStringLiteral("PrintListStartLine"));
        const std::pair<const char*, QWidget*> fields[] = {
            {"Print &as", output_}, {"S&heet", sheet_}, {"Start at &label", start_}};
        for (const auto& [text, field] : fields) {
            auto* label = new QLabel(QString::fromLatin1(text), this);
            label->setBuddy(field);
            row->addWidget(label);
            // The sheet's find field stands between the S&heet label and its list.
            if (field == sheet_) row->addWidget(sheetFind_);
            row->addWidget(field);
        }
        row->addWidget(picture_);
        row->addWidget(where_, 1);
        connect(output_, &QComboBox::currentIndexChanged, this, &PrintListDialog::ShowOutput);
        connect(sheet_, &QComboBox::currentIndexChanged, this, &PrintListDialog::ShowOutput);
        connect(start_, &QSpinBox::valueChanged, this, &PrintListDialog::ShowOutput);
        // Runs once now, so the label controls start out disabled and hidden for envelopes.
        ShowOutput();
        return row;
    }

    void ShowOutput() {
        // Labels only when the second entry is chosen and a sheet exists to print on.
        const bool labels = output_->currentIndex() == 1 && !sheets_.empty();
        if (count_) ShowCount();
        sheet_->setEnabled(labels);
        sheetFind_->setEnabled(labels);
        start_->setEnabled(labels);
        picture_->setVisible(labels);
        where_->setVisible(labels);
        // Without sheets there is no current sheet to read, so the rest is skipped.
        if (sheets_.empty()) return;
        const SheetChoice& sheet = sheetList_->Current();
        sheet_->setAccessibleDescription(ToQt(sheet.summary));
        // The start label runs from 1 to the sheet's label count: a sheet of 3 columns and 10 rows
        // allows 1 to 30, and QSpinBox pulls a larger value into that range.
        start_->setRange(1, sheet.columns * sheet.rows);
        const std::string where = StartLabelText(sheet, start_->value());
        picture_->setPixmap(SheetPicture(sheet, start_->value()));
        picture_->setAccessibleDescription(ToQt(where));
        where_->setText(ToQt(where));
    }

    PrintListOutput Output() const {
        PrintListOutput output;
        // Uses the same test as ShowOutput, so what is printed matches what is shown. The sheet
        // and start are left unset for envelopes.
        output.labels = output_->currentIndex() == 1 && !sheets_.empty();
        if (output.labels) {
            output.sheet = sheetList_->Current().name;
            output.start = start_->value();
        }
        return output;
    }

    QWidget* MakeButtons() {
        auto* box = new QDialogButtonBox(this);
        QPushButton* preview =
            NamedButton("Preview", "PrintListPreviewButton", "Shows the checked envelopes as they print", this);
        QPushButton* exporting =
            NamedButton("Export...", "PrintListExportButton", "Writes the checked records as CSV or vCard", this);
        QPushButton* font = NamedButton("Label Font...", "PrintListLabelFontButton",
                                        "The font and size every label of a print takes", this);
        QPushButton* print =
            NamedButton("Print", "PrintListPrintButton", "Prints the checked envelopes (Ctrl+P)", this);
        QPushButton* close = NamedButton("Close", "PrintListCloseButton", "Closes the window", this);
        box->addButton(preview, QDialogButtonBox::ActionRole);
        box->addButton(exporting, QDialogButtonBox::ActionRole);
        box->addButton(font, QDialogButtonBox::ActionRole);
        // AcceptRole places Print where the style puts the accepting button. Nothing is connected
        // to the box's accepted signal, so a click only runs Print.
        box->addButton(print, QDialogButtonBox::AcceptRole);  // prints; the list stays open
        box->addButton(close, QDialogButtonBox::RejectRole);
        connect(preview, &QPushButton::clicked, this, [this] { actions_.preview(Checked(), Output()); });
        connect(exporting, &QPushButton::clicked, this, [this] { actions_.exportChecked(Checked()); });
        connect(font, &QPushButton::clicked, this, [this] {
            // The label font action may be empty, and then the button does nothing.
            if (actions_.labelFont) actions_.labelFont();
        });
        connect(print, &QPushButton::clicked, this, &PrintListDialog::Print);
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
        return box;
    }

    void MakeKeys() {
        auto* keys = new ListKeys([this] { CheckShown(); }, [this] { Print(); }, this);
        keys->Watch(find_);
        keys->Watch(table_);
        // These shortcuts serve the controls ListKeys does not watch; in the find field and the
        // table, the filter takes the keys first.
        connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_A), this), &QShortcut::activated, this,
                &PrintListDialog::CheckShown);
        connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this), &QShortcut::activated, this,
                &PrintListDialog::Print);
    }

    // A negative value is taken as order 0.
    ListOrder Order() const { return static_cast<ListOrder>(std::max(order_->currentData().toInt(), 0)); }

    // A click on a column's header: the list ordered by that column (the
    // check column orders nothing).
    void SortByColumn(int column) {
        // Column 0 is the check column. It changes no order, and the mark goes back on the current
        // order's column.
        if (column < 1) {
            ShowSortMark();
            return;
        }
        // Column c maps to the order whose data is c-1, the inverse of ShowSortMark, so a click on
        // column 3 chooses order 2. A column with no order leaves the choice as it is.
        const int at = order_->findData(column - 1);
        if (at >= 0) order_->setCurrentIndex(at);
        ShowSortMark();
    }

    void ShowSortMark() { table_->header()->setSortIndicator(static_cast<int>(Order()) + 1, Qt::AscendingOrder); }

    void Refilter() {
        // Shown asks the rows for those that match the find text, in the chosen order, and the
        // model then displays them.
        model_->Show(rows_.Shown(FromQt(find_->text()), Order()));
        ShowSortMark();
        ShowCount();
    }

    void ShowCount() {
        // The null test lets ShowCount run before OutputRow has made output_.
        const bool labels = output_ && output_->currentIndex() == 1;
        count_->setText(ToQt(
            CheckedCountText(model_->CheckedCount(), static_cast<int>(rows_.All(ListOrder::Name).size()), labels)));
    }

    void CheckShown() { model_->SetChecked(model_->Shown(), true); }

    void Print() { actions_.print(Checked(), Output()); }

    // The checked records, in the order chosen.
    std::vector<int> Checked() const {
        std::vector<int> checked;
        // Walks all records in the chosen order, hidden ones included, so a check made before a
        // find still reaches the action.
        for (int record : rows_.All(Order())) {
            if (model_->Checked(record)) checked.push_back(record);
        }
        return checked;
    }

    void PickCurrent() {
        // RecordAt gives a negative number when there is no record, and then the dialog stays
        // open.
        picked_ = model_->RecordAt(table_->currentIndex().row());
        if (picked_ >= 0) accept();
    }

    const PrintListRows rows_;
    const std::vector<SheetChoice>& sheets_;
    const PrintListActions& actions_;
    QComboBox* output_ = nullptr;
    QComboBox* sheet_ = nullptr;
    QLineEdit* sheetFind_ = nullptr;
    std::unique_ptr<SheetList> sheetList_;
    QSpinBox* start_ = nullptr;
    QLabel* picture_ = nullptr;
    QLabel* where_ = nullptr;
    PrintListModel* model_ = nullptr;
    PrintListView* table_ = nullptr;
    QLineEdit* find_ = nullptr;
    QComboBox* order_ = nullptr;
    QLabel* count_ = nullptr;
    int picked_ = -1;
};

}  // namespace

PrintListAnswer RunPrintListDialog(int owner, const std::vector<AddresseeRecord>& records,
                                   const std::vector<SheetChoice>& sheets, DialogSize size,
                                   const PrintListActions& actions) {
    PrintListDialog dialog(TopWidget(owner), records, sheets, actions);
    // The remembered size is never smaller than the minimum.
    dialog.resize(std::max(size.width, kPrintListMinimumSize.width),
                  std::max(size.height, kPrintListMinimumSize.height));
    RunDialog(dialog);
    // Picked stays -1 unless a double-click ended the dialog. The size returned is the one the
    // user left the dialog at.
    return {dialog.Picked(), {dialog.width(), dialog.height()}};
}

}  // namespace qm::platform
