/*
 * Builds and runs the printer setup dialog for one printer's envelope feed: orientation, position,
 * tray paper and two shift lengths. Each change to the three lists calls ShowTray, which reads the
 * lists into a feed, draws the tray picture through actions_.tray, updates the picture's spoken
 * description and puts actions_.refusal's text on the hint line. OK and Print Test Envelope first
 * parse both shift fields through Shown; OK then checks the refusal again and calls actions_.keep,
 * closing only when that returns empty text. Every message goes to the hint line through Say.
 */
#include "widgets/program_dialogs/printer_setup_dialog.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>
#include <tuple>

#include "printing/qt_text.h"
#include "widgets/qt_access.h"
#include "widgets/program_dialogs/dialog_keys.h"
#include "widgets/qt_modal.h"
#include "widgets/qt_views.h"

namespace qm::platform {

namespace {

// The tray picture's fixed size in pixels, also passed to actions_.tray so the drawn picture
// matches the label.
constexpr int kPictureWidth = 200;
constexpr int kPictureHeight = 170;
// Spoken help on both shift fields, giving the units the parser takes.
constexpr const char* kShiftHelp = "In mm or in, such as 1.5 mm or -0.06 in";

// Builds a named list with spoken name and help; selected is an index into items, so callers pass
// enum values whose order matches the items.
QComboBox* ChoiceList(const char* name, const char* spoken, const char* description,
                      std::initializer_list<const char*> items, int selected, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setAccessibleName(QString::fromLatin1(spoken));
    list->setAccessibleDescription(QString::fromLatin1(description));
    for (const char* item : items) list->addItem(QString::fromLatin1(item));
    list->setCurrentIndex(selected);
    return list;
}

// The field starts with the current shift in LengthText's form, which Shown reads back through
// LengthFromText.
QLineEdit* ShiftField(const char* name, const char* spoken, Length shift, QWidget* parent) {
    auto* field = new QLineEdit(ToQt(LengthText(shift)), parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setAccessibleName(QString::fromLatin1(spoken));
    field->setAccessibleDescription(QString::fromLatin1(kShiftHelp));
    return field;
}

class PrinterSetupDialog final : public QDialog {
public:
    // Choices and Tray must run before ShowTray because they set the pointers it reads; the list
    // connections fire only on later changes, so ShowTray is also called once at the end.
    // UseDialogKeys finds OK by the object name Buttons gives it.
    PrinterSetupDialog(QWidget* owner, const std::string& printer, const PrinterFeed& feed, const PrinterPapers& papers,
                       const PrinterSetupActions& actions)
        : QDialog(owner), actions_(actions) {
        setWindowTitle(ToQt("Printer Setup - " + printer));
        setObjectName(QStringLiteral("PrinterSetupDialog"));
        auto* top = new QHBoxLayout;
        top->addLayout(Choices(feed, papers));
        top->addWidget(Tray());
        auto* sizes = new QLabel(ToQt("Sizes this printer takes: " + papers.sizesTaken), this);
        sizes->setObjectName(QStringLiteral("SetupSizesLine"));
        sizes->setWordWrap(true);
        sizes->setTextInteractionFlags(Qt::TextSelectableByMouse);
        hint_ = new QLabel(this);
        hint_->setObjectName(QStringLiteral("SetupHint"));
        hint_->setWordWrap(true);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(top);
        layout->addWidget(sizes);
        layout->addWidget(hint_);
        layout->addWidget(Buttons());
        UseDialogKeys(*this, findChild<QPushButton*>(QStringLiteral("SetupOkButton")));
        ShowTray();
        // papers.note is shown only when ShowTray left the hint empty, that is when the starting
        // feed has no refusal.
        if (hint_->text().isEmpty()) Say(papers.note);
    }

private:
    QLayout* Choices(const PrinterFeed& feed, const PrinterPapers& papers) {
        // TurnShown casts the selected index straight back to FeedOrientation, so this item order
        // must follow that enum's values.
        orientation_ = ChoiceList(
            "SetupOrientationList", "Feed orientation", "How the envelope lies in the tray",
            {FeedOrientationText(FeedOrientation::Landscape), FeedOrientationText(FeedOrientation::PortraitClockwise),
             FeedOrientationText(FeedOrientation::PortraitCounterClockwise),
             FeedOrientationText(FeedOrientation::LandscapeTurned)},
            static_cast<int>(feed.orientation), this);
        // The same holds here: TurnShown casts the index back to FeedPosition, so kPrinterOwnSize
        // and the three positions must follow its value order.
        position_ = ChoiceList("SetupPositionList", "Feed position",
                               "Where the envelope lies across a tray that has no envelope size of its own",
                               {kPrinterOwnSize, FeedPositionText(FeedPosition::Left),
                                FeedPositionText(FeedPosition::Centre), FeedPositionText(FeedPosition::Right)},
                               static_cast<int>(feed.position), this);
        paper_ = new QComboBox(this);
        paper_->setObjectName(QStringLiteral("SetupTrayPaperList"));
        paper_->setAccessibleName(QStringLiteral("Tray paper"));
        paper_->setAccessibleDescription(QStringLiteral("The paper in the tray an envelope is fed across"));
        // Each item shows its display text and keeps the media name as data, which TurnShown reads
        // back. The item matching feed.trayPaper is selected, the last one if several match; with
        // no match the first item added stays current.
        for (const auto& [media, shown] : papers.trayPapers) {
            paper_->addItem(ToQt(shown), ToQt(media));
            if (media == feed.trayPaper) paper_->setCurrentIndex(paper_->count() - 1);
        }
        right_ = ShiftField("SetupShiftRightField", "Shift right", feed.shiftRight, this);
        down_ = ShiftField("SetupShiftDownField", "Shift down", feed.shiftDown, this);
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("Feed &orientation"), orientation_);
        form->addRow(QStringLiteral("Feed &position"), position_);
        form->addRow(QStringLiteral("&Tray paper"), paper_);
        form->addRow(QStringLiteral("Shift &right"), right_);
        form->addRow(QStringLiteral("Shift &down"), down_);
        // The shift fields are not connected: the picture shows only the turn, position and tray
        // paper.
        connect(orientation_, &QComboBox::currentIndexChanged, this, &PrinterSetupDialog::ShowTray);
        connect(position_, &QComboBox::currentIndexChanged, this, &PrinterSetupDialog::ShowTray);
        connect(paper_, &QComboBox::currentIndexChanged, this, &PrinterSetupDialog::ShowTray);
        return form;
    }

    // A picture only: no Tab stop; a screen reader hears the feed it shows.
    QWidget* Tray() {
        tray_ = new QLabel(this);
        tray_->setObjectName(QStringLiteral("SetupTrayPicture"));
        tray_->setFixedSize(kPictureWidth, kPictureHeight);
        tray_->setFocusPolicy(Qt::NoFocus);
        tray_->setAccessibleName(QStringLiteral("The envelope in the tray"));
        return tray_;
    }

    QWidget* Buttons() {
        auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        QPushButton* test = box->addButton(QStringLiteral("Print Test Envelope"), QDialogButtonBox::ActionRole);
        test->setObjectName(QStringLiteral("SetupTestButton"));
        test->setAccessibleDescription(QStringLiteral("Prints the test envelope with these settings"));
        QPushButton* ok = box->button(QDialogButtonBox::Ok);
        ok->setObjectName(QStringLiteral("SetupOkButton"));
        ok->setAccessibleDescription(QStringLiteral("Keeps these settings for the printer"));
        QPushButton* cancel = box->button(QDialogButtonBox::Cancel);
        cancel->setObjectName(QStringLiteral("SetupCancelButton"));
        cancel->setAccessibleDescription(QStringLiteral("Closes the window without keeping changes"));
        connect(test, &QPushButton::clicked, this, &PrinterSetupDialog::PrintTest);
        connect(box, &QDialogButtonBox::accepted, this, &PrinterSetupDialog::Keep);
        connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
        return box;
    }

    // The orientation, position and tray paper the lists show; no shift.
    PrinterFeed TurnShown() const {
        PrinterFeed feed;
        // std::max turns the -1 of a list with no current item into index 0, the first enum value.
        feed.orientation = static_cast<FeedOrientation>(std::max(orientation_->currentIndex(), 0));
        feed.position = static_cast<FeedPosition>(std::max(position_->currentIndex(), 0));
        feed.trayPaper = FromQt(paper_->currentData().toString());
        return feed;
    }

    void ShowTray() {
        const PrinterFeed feed = TurnShown();
        tray_->setPixmap(PixmapOf(actions_.tray(feed, kPictureWidth, kPictureHeight)));
        const std::string across = feed.position == FeedPosition::Printer
                                       ? std::string(kPrinterOwnSize)
                                       : std::string(FeedPositionText(feed.position)) + " across the tray";
        tray_->setAccessibleDescription(ToQt(std::string(FeedOrientationText(feed.orientation)) + ", " + across));
        // An empty refusal clears any earlier message from the hint line.
        Say(actions_.refusal(feed));  // said before anything is printed
    }

    // The settings shown; none, with the reason on the hint line, when a shift does not read.
    std::optional<PrinterFeed> Shown() {
        PrinterFeed feed = TurnShown();
        // Checks right, then down, and stops at the first that does not parse, focusing it; a
        // parsed length is written through the pointer into feed.
        for (const auto& [field, name, target] :
             {std::tuple{right_, "Shift right", &feed.shiftRight}, std::tuple{down_, "Shift down", &feed.shiftDown}}) {
            const std::optional<Length> length = LengthFromText(FromQt(field->text()));
            if (!length) {
                Say(std::string(name) + " takes a length up to 100 mm, such as 1.5 mm or -0.06 in");
                field->setFocus();
                return std::nullopt;
            }
            *target = *length;
        }
        // Both shifts parsed, so any earlier message is cleared before the feed is used.
        hint_->clear();
        return feed;
    }

    void Keep() {
        const std::optional<PrinterFeed> feed = Shown();
        if (!feed) return;
        // A feed the envelope cannot go through is never kept: the window
        // stays, says why, and points at the choice to change.
        if (const std::string refusal = actions_.refusal(*feed); !refusal.empty()) {
            Say(refusal);
            orientation_->setFocus(Qt::OtherFocusReason);
            return;
        }
        // keep can still refuse with a message; the dialog closes only when it returns empty text.
        const std::string refused = actions_.keep(*feed);
        if (refused.empty()) {
            accept();
        } else {
            Say(refused);
        }
    }

    // The test's result text goes to the hint line; a parse failure has already put its reason
    // there.
    void PrintTest() {
        if (const std::optional<PrinterFeed> feed = Shown()) Say(actions_.printTest(*feed));
    }

    // The hint line's new text, said to a screen reader too when it is news.
    void Say(const std::string& text) {
        // Returning on unchanged text keeps a repeated message, such as the same refusal after
        // each list change, from being spoken again.
        const QString said = ToQt(text);
        if (said == hint_->text()) return;
        hint_->setText(said);
        AnnounceIn(this, said);
    }

    // A reference: the actions given to RunPrinterSetupDialog must outlive the dialog, which they
    // do while RunDialog runs.
    const PrinterSetupActions& actions_;
    // Widgets created with the dialog as their Qt parent; these pointers are set while building
    // and used afterwards.
    QComboBox* orientation_ = nullptr;
    QComboBox* position_ = nullptr;
    QComboBox* paper_ = nullptr;
    QLineEdit* right_ = nullptr;
    QLineEdit* down_ = nullptr;
    QLabel* tray_ = nullptr;
    QLabel* hint_ = nullptr;
};

}  // namespace

// Builds the dialog on the stack over the owner's top widget and runs it; what is kept goes out
// only through actions.keep, and nothing is returned.
void RunPrinterSetupDialog(int owner, const std::string& printer, const PrinterFeed& feed, const PrinterPapers& papers,
                           const PrinterSetupActions& actions) {
    PrinterSetupDialog dialog(TopWidget(owner), printer, feed, papers, actions);
    RunDialog(dialog);
}

}  // namespace qm::platform
