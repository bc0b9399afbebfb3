// "Print List Preview": the checked envelopes one page at a time.
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "printing/qt_text.h"
#include "text/text.h"
#include "widgets/program_dialogs/print_list_dialog.h"
#include "widgets/program_dialogs/dialog_keys.h"
#include "widgets/qt_modal.h"
#include "widgets/qt_views.h"

namespace qm::platform {

namespace {

// The least size, in pixels, of the box the page picture is shown in.
constexpr int kPictureWidth = 684;
constexpr int kPictureHeight = 297;

class ListPreviewDialog final : public QDialog {
public:
    ListPreviewDialog(size_t pages, const std::function<PreviewPage(size_t)>& page)
        : QDialog(DialogParent()), pages_(pages), page_(page) {
        setWindowTitle(QStringLiteral("Print List Preview"));
        setObjectName(QStringLiteral("ListPreviewDialog"));
        box_ = new QLabel(this);
        box_->setObjectName(QStringLiteral("ListPreviewBox"));
        box_->setMinimumSize(kPictureWidth, kPictureHeight);  // a sheet of labels stands taller
        box_->setAlignment(Qt::AlignCenter);
        box_->setAccessibleName(QStringLiteral("Preview"));
        back_ = Button("<", "ListPreviewBackButton", "Previous page");
        next_ = Button(">", "ListPreviewNextButton", "Next page");
        number_ = new QLabel(this);
        number_->setObjectName(QStringLiteral("ListPreviewPage"));
        auto* row = new QHBoxLayout;
        row->addWidget(back_);
        row->addWidget(number_);
        row->addWidget(next_);
        row->addStretch(1);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
        buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("ListPreviewCloseButton"));
        row->addWidget(buttons);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(box_);
        layout->addLayout(row);
        // Close has RejectRole, so it ends the dialog as Escape does.
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(back_, &QPushButton::clicked, this, [this] { Turn(-1); });
        connect(next_, &QPushButton::clicked, this, [this] { Turn(1); });
        UseDialogKeys(*this, buttons->button(QDialogButtonBox::Close));
        // Shows the first page, which exists because RunListPreviewDialog opens no dialog for zero
        // pages.
        Show();
    }

private:
    QPushButton* Button(const char* text, const char* name, const char* spoken) {
        auto* button = new QPushButton(QString::fromLatin1(text), this);
        button->setObjectName(QString::fromLatin1(name));
        button->setAccessibleName(QString::fromLatin1(spoken));
        return button;
    }

    void Turn(int by) {
        // Signed arithmetic lets Turn(-1) on the first page reach -1 instead of wrapping. A turn
        // past either end does nothing, so the buttons stay enabled but have no effect there.
        const long long to = static_cast<long long>(at_) + by;
        if (to < 0 || static_cast<size_t>(to) >= pages_) return;
        at_ = static_cast<size_t>(to);
        Show();
    }

    void Show() {
        // Each show asks `page_` afresh for the page, so nothing is kept between turns.
        const PreviewPage shown = page_(at_);
        // A page without a picture clears the box.
        box_->setPixmap(shown.picture ? PixmapOf(*shown.picture) : QPixmap());
        box_->setAccessibleDescription(ToQt(shown.description));
        // Pages are counted from one for the reader: index 0 of 3 pages reads "Page 1 of 3".
        number_->setText(ToQt("Page " + NumberToText(static_cast<int64_t>(at_ + 1)) + " of " +
                              NumberToText(static_cast<int64_t>(pages_))));
    }

    size_t pages_;
    const std::function<PreviewPage(size_t)>& page_;
    size_t at_ = 0;
    QLabel* box_ = nullptr;
    QLabel* number_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* next_ = nullptr;
};

}  // namespace

void RunListPreviewDialog(size_t pages, const std::function<PreviewPage(size_t page)>& page) {
    // With no pages the dialog is never built, so page_(0) is never asked for.
    if (pages == 0) return;
    ListPreviewDialog dialog(pages, page);
    RunDialog(dialog);
}

}  // namespace qm::platform
