/*
 * Runs the return address label dialog: a sheet list with a find field, spin boxes for the start
 * label and the count, a picture of the sheet marking the start, and a row of action buttons. A
 * SheetList fills and narrows the combo box; a new sheet resets the start to label 1, and a new
 * start resets the count to the labels left on the sheet and redraws the picture and start line.
 * Each action button reads the choice when clicked and hands it to its callback; only Close,
 * Escape or the close box end the dialog.
 */
#include "widgets/program_dialogs/return_labels_dialog.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <memory>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "printing/qt_text.h"
#include "widgets/program_dialogs/sheet_picture.h"
#include "widgets/qt_access.h"
#include "widgets/program_dialogs/dialog_keys.h"
#include "widgets/program_dialogs/sheet_list.h"
#include "widgets/qt_modal.h"

namespace qm::platform {

namespace {

// Ranges are left at the spin box default here; SheetChanged and StartChanged set them once a
// sheet is known.
QSpinBox* Number(const char* name, const char* spoken, QWidget* parent) {
    auto* field = new QSpinBox(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setAccessibleName(QString::fromLatin1(spoken));
    return field;
}

// Keeps references to the caller's sheets and actions, so both must outlive the dialog;
// RunReturnLabelsDialog holds them for the whole modal run.
class ReturnLabelsDialog final : public QDialog {
public:
    ReturnLabelsDialog(QWidget* owner, const std::vector<SheetChoice>& sheets, const std::string& preferred,
                       const ReturnLabelsActions& actions)
        : QDialog(owner), sheets_(sheets), actions_(actions) {
        setWindowTitle(QStringLiteral("Return Address Labels"));
        setObjectName(QStringLiteral("ReturnLabelsDialog"));
        sheet_ = new QComboBox(this);
        sheet_->setObjectName(QStringLiteral("ReturnLabelsSheetList"));
        sheet_->setAccessibleName(QStringLiteral("Sheet"));
        find_ = new QLineEdit(this);
        find_->setObjectName(QStringLiteral("ReturnLabelsSheetFind"));
        // The SheetList fills and selects before the spin boxes exist; its currentIndexChanged
        // signals reach nothing yet because SheetChanged is connected only further down.
        sheetList_ = std::make_unique<SheetList>(sheets_, sheet_, find_);
        // A name matching no sheet leaves the first sheet, chosen by the SheetList constructor.
        sheetList_->Select(preferred);
        start_ = Number("ReturnLabelsStartField", "Start at label", this);
        start_->setAccessibleDescription(QStringLiteral("Labels count across the top row, then row by row down"));
        count_ = Number("ReturnLabelsCountField", "Labels", this);
        picture_ = new QLabel(this);
        picture_->setObjectName(QStringLiteral("ReturnLabelsSheetPicture"));
        picture_->setFixedSize(kSheetPictureWidth, kSheetPictureHeight);
        picture_->setFocusPolicy(Qt::NoFocus);
        picture_->setAccessibleName(QStringLiteral("The sheet"));
        where_ = new QLabel(this);
        where_->setObjectName(QStringLiteral("ReturnLabelsStartLine"));
        where_->setWordWrap(true);
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("&Find"), find_);
        form->addRow(QStringLiteral("S&heet"), sheet_);
        form->addRow(QStringLiteral("Start at &label"), start_);
        form->addRow(QStringLiteral("La&bels"), count_);
        form->addRow(where_);
        auto* top = new QHBoxLayout;
        top->addLayout(form, 1);
        top->addWidget(picture_);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(top);
        layout->addWidget(Buttons());
        // Return in a field previews: a sheet never prints unasked.
        UseDialogKeys(*this, findChild<QPushButton*>(QStringLiteral("ReturnLabelsPreviewButton")));
        connect(sheet_, &QComboBox::currentIndexChanged, this, &ReturnLabelsDialog::SheetChanged);
        connect(start_, &QSpinBox::valueChanged, this, &ReturnLabelsDialog::StartChanged);
        // Called by hand since the connections came after the preferred sheet was selected; this
        // sets the ranges, picture and start line for it.
        SheetChanged();
    }

private:
    QWidget* Buttons() {
        auto* box = new QDialogButtonBox(this);
        const std::pair<const char*, const char*> buttons[] = {
            {"Preview", "ReturnLabelsPreviewButton"},
            {"Print", "ReturnLabelsPrintButton"},
            {"Print Calibration Sheet", "ReturnLabelsCalibrateButton"},
            {"Label Font...", "ReturnLabelsFontButton"}};
        // Every action button takes ActionRole, so none of them closes the dialog.
        for (const auto& [text, name] : buttons) {
            QPushButton* button = box->addButton(QString::fromLatin1(text), QDialogButtonBox::ActionRole);
            button->setObjectName(QString::fromLatin1(name));
        }
        // Made as the others are: Tab from the last of them reaches it.
        QPushButton* close = box->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
        close->setObjectName(QStringLiteral("ReturnLabelsCloseButton"));
        // The lookups rely on the object names set in the loop above; a renamed button would not
        // be found.
        connect(box->findChild<QPushButton*>(QStringLiteral("ReturnLabelsPreviewButton")), &QPushButton::clicked, this,
                [this] { actions_.preview(Choice()); });
        connect(box->findChild<QPushButton*>(QStringLiteral("ReturnLabelsPrintButton")), &QPushButton::clicked, this,
                [this] { actions_.print(Choice()); });
        connect(box->findChild<QPushButton*>(QStringLiteral("ReturnLabelsCalibrateButton")), &QPushButton::clicked,
                this, [this] { actions_.calibrate(Choice().sheet); });
        connect(box->findChild<QPushButton*>(QStringLiteral("ReturnLabelsFontButton")), &QPushButton::clicked, this,
                [this] {
                    // Only labelFont is tested for being empty; preview, print and calibrate are
                    // called directly, so the caller must set them.
                    if (actions_.labelFont) actions_.labelFont();
                });
        connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
        return box;
    }

    const SheetChoice& Sheet() const { return sheetList_->Current(); }

    // Another sheet: from its first label, the whole sheet.
    void SheetChanged() {
        // For example 3 columns by 10 rows gives 30 labels and a start range of 1 to 30.
        const int labels = Sheet().columns * Sheet().rows;
        start_->setRange(1, labels);
        // setValue emits nothing when the start was already 1, hence the direct StartChanged call
        // below.
        start_->setValue(1);
        sheet_->setAccessibleDescription(ToQt(Sheet().summary));
        StartChanged();
    }

    // Another start: the rest of the sheet.
    void StartChanged() {
        // With 30 labels and a start at 7, rest is 30 - 7 + 1 = 24; the count can still be raised
        // to 10000, beyond one sheet.
        const int rest = Sheet().columns * Sheet().rows - start_->value() + 1;
        count_->setRange(1, 10000);
        count_->setValue(rest);
        const std::string where = StartLabelText(Sheet(), start_->value());
        picture_->setPixmap(SheetPicture(Sheet(), start_->value()));
        picture_->setAccessibleDescription(ToQt(where));
        where_->setText(ToQt(where));
    }

    // Built fresh at each click from the sheet chosen and both spin boxes.
    ReturnLabelsChoice Choice() const { return {Sheet().name, start_->value(), count_->value()}; }

    const std::vector<SheetChoice>& sheets_;
    const ReturnLabelsActions& actions_;
    QComboBox* sheet_ = nullptr;
    QLineEdit* find_ = nullptr;
    std::unique_ptr<SheetList> sheetList_;
    QSpinBox* start_ = nullptr;
    QSpinBox* count_ = nullptr;
    QLabel* picture_ = nullptr;
    QLabel* where_ = nullptr;
};

}  // namespace

void RunReturnLabelsDialog(int owner, const std::vector<SheetChoice>& sheets, const std::string& preferred,
                           const ReturnLabelsActions& actions) {
    // With no sheets no dialog is shown; SheetList::Current needs at least one sheet to fall back
    // on.
    if (sheets.empty()) return;
    ReturnLabelsDialog dialog(TopWidget(owner), sheets, preferred, actions);
    RunDialog(dialog);
}

}  // namespace qm::platform
