/*
 * Turns what the user does in the Qt widgets of numbered windows into Events of that window and
 * control number, queued through PostEvent, and leaves the outcome to the program instead of
 * letting the widget act. Reports come from two places: overridden handlers in the widget classes,
 * and a ControlWatcher event filter that also covers plain widgets marked with kClickableProperty.
 * The same widgets also reshape input before it is reported: DropDown adds type-to-find,
 * CleaningValidator rewrites each edit, and Label condenses its font to fit its box. ListModel
 * hands a list view its rows as Qt text.
 */
#include "widgets/qt_controls.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <memory>

#include "printing/qt_text.h"

namespace qm::platform {

namespace {

// Every report leaves through here; type stays None for window events such as Close and Command,
// and byProgram marks focus changes the user did not cause.
void Post(EventKind kind, int window, int number, EventType type = EventType::None, bool byProgram = false) {
    PostEvent({kind, window, number, type, byProgram});
}

// Return, Enter or Space: the keys that work a focused link, picture box or
// clickable label.
bool ActivatesByKey(const QKeyEvent* event) {
    const int key = event->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

}  // namespace

TopLevel::TopLevel(int number, QWidget* owner) : QWidget(owner, Qt::Window), number_(number) {}

void TopLevel::closeEvent(QCloseEvent* event) {
    // Ignoring the close keeps the window open; it closes only if the program, on the Close event,
    // closes it.
    event->ignore();
    Post(EventKind::Close, number_, 0);
}

Announcement::Announcement(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Announcement"));
    setFocusPolicy(Qt::NoFocus);
    // Transparent to the mouse, without focus and 1x1 at the corner, so it never takes a click, a
    // key or room from the window it sits in.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 1, 1);
}

void TopLevel::keyPressEvent(QKeyEvent* event) {
    // Only a bare Escape, and only once a command is set (-1 means none); Escape arrives here only
    // when no control took it first.
    if (escapeCommand_ >= 0 && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Post(EventKind::Command, number_, escapeCommand_);
        return;
    }
    QWidget::keyPressEvent(event);
}

ControlWatcher::ControlWatcher(int window, int id, QObject* parent) : QObject(parent), window_(window), id_(id) {}

bool ControlWatcher::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // Focus moving to or from a popup is not reported, so opening a menu does not look
            // like the control losing focus.
            if (const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                reason != Qt::PopupFocusReason) {
                Post(EventKind::Control, window_, id_,
                     event->type() == QEvent::FocusIn ? EventType::GotFocus : EventType::LostFocus,
                     // Focus set by the program, or given back as its window
                     // becomes active again: not the user's move.
                     reason == Qt::OtherFocusReason || reason == Qt::ActiveWindowFocusReason);
            }
            break;
        case QEvent::MouseButtonDblClick: Post(EventKind::Control, window_, id_, EventType::DoubleClick); break;
        case QEvent::MouseButtonRelease:
            // A click counts only as a left-button release on a widget marked clickable; every
            // other release passes on untouched.
            if (watched->property(kClickableProperty).toBool() &&
                static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                Post(EventKind::Control, window_, id_, EventType::Click);
            }
            break;
        case QEvent::KeyPress:
            if (watched->property(kClickableProperty).toBool() && ActivatesByKey(static_cast<QKeyEvent*>(event))) {
                Post(EventKind::Control, window_, id_, EventType::Click);
                // Returning true eats the key, so the widget does not act on Return or Space as
                // well.
                return true;
            }
            break;
        default: break;
    }
    return QObject::eventFilter(watched, event);
}

LinkLabel::LinkLabel(const QString& text, int window, int id, QWidget* parent)
    : QLabel(text, parent), window_(window), id_(id) {}

void LinkLabel::enterEvent(QEnterEvent* event) {
    // The palette is saved before turning blue, so leaving restores the label's own colours.
    normal_ = palette();
    QPalette hovered = normal_;
    hovered.setColor(QPalette::WindowText, QColor(0, 0, 255));
    setPalette(hovered);
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event) {
    setPalette(normal_);
    QLabel::leaveEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A press on the label followed by a drag away and a release outside is not a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Post(EventKind::Control, window_, id_, EventType::Click);
    }
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    if (ActivatesByKey(event)) {
        Post(EventKind::Control, window_, id_, EventType::Click);
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

void DropDown::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // A search goes on while keys come within the system's keyboard input interval of each other;
    // a slower key starts a new one.
    const bool searching = sinceTyped_.isValid() && sinceTyped_.elapsed() < QApplication::keyboardInputInterval();
    // A Space counts as typed only during a search, so on its own it still reaches the combo box;
    // keys with Control or Alt never count.
    const bool typing = !text.isEmpty() && text.at(0).isPrint() && (text != QLatin1String(" ") || searching) &&
                        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!typing) {
        QComboBox::keyPressEvent(event);
        return;
    }
    // Typing u, n, i, t, e, d, Space, k quickly builds "united k", and the first entry starting
    // with it, ignoring case, becomes current; with no match the current entry stays.
    typed_ = searching ? typed_ + text : text;
    sinceTyped_.start();
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).startsWith(typed_, Qt::CaseInsensitive)) {
            setCurrentIndex(i);
            break;
        }
    }
    event->accept();
}

CleaningValidator::CleaningValidator(QString refused, int window, int id, QObject* parent)
    : QValidator(parent), refused_(std::move(refused)), window_(window), id_(id) {}

QValidator::State CleaningValidator::validate(QString& input, int& cursor) const {
    QString clean;
    clean.reserve(input.size());
    int cleanCursor = cursor;
    for (int i = 0; i < input.size(); ++i) {
        const QChar c = input[i];
        if (i == cursor) cleanCursor = static_cast<int>(clean.size());
        // Example: "a\r\nb" becomes "a b"; a cursor at 2, between CR and LF, or at 3 lands at 2,
        // just after the space.
        if (c == u'\r' && i + 1 < input.size() && input[i + 1] == u'\n') {
            clean += u' ';
            if (cursor == i + 1) cleanCursor = static_cast<int>(clean.size());
            ++i;
        } else if (c == u'\r' || c == u'\n') {
            clean += u' ';
        } else if (!refused_.contains(c)) {
            clean += c;
        }
    }
    // A cursor at or past the end, which the loop never reaches, goes to the end of the cleaned
    // text.
    if (cursor >= input.size()) cleanCursor = static_cast<int>(clean.size());
    // Input and cursor change only when something was cleaned; the edit is always accepted in its
    // cleaned form.
    if (clean != input) {
        input = clean;
        cursor = cleanCursor;
    }
    return Acceptable;
}

TextField::TextField(const QString& text, int window, int id, QWidget* parent)
    : QLineEdit(text, parent), window_(window), id_(id) {}

void TextField::keyPressEvent(QKeyEvent* event) {
    // The key is eaten, so the field never pastes by itself; what gets filled in is up to the
    // program's handling of the Paste event.
    if (event->matches(QKeySequence::Paste)) {
        Post(EventKind::Control, window_, id_, EventType::Paste);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TextField::contextMenuEvent(QContextMenuEvent* event) {
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    for (QAction* action : menu->actions()) {
        // Only the standard paste entry is rewired; the other entries keep Qt's behaviour, and the
        // menu is deleted when exec returns.
        if (action->objectName() != QLatin1String("edit-paste")) continue;
        action->disconnect();
        QObject::connect(action, &QAction::triggered,
                         [window = window_, id = id_] { Post(EventKind::Control, window, id, EventType::Paste); });
    }
    menu->exec(event->globalPos());
}

Label::Label(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void Label::SetEliding(bool eliding) {
    eliding_ = eliding;
    setWordWrap(!eliding);
    Refit();
}

void Label::Refit() {
    QFont fitted = font();
    // A font with no stretch set counts as unstretched, so a default font is not set again for
    // nothing.
    const int current = fitted.stretch() == QFont::AnyStretch ? int(QFont::Unstretched) : fitted.stretch();
    int chosen = QFont::Unstretched;
    // Tries 100, 95 and so on down to 50 percent, stopping at the first stretch where the widest
    // word fits the width and the wrapped text fits the height; if none fits, it ends at
    // UltraCondensed.
    for (int stretch = QFont::Unstretched; stretch >= QFont::UltraCondensed; stretch -= 5) {
        fitted.setStretch(chosen = stretch);
        if (WidestWord(fitted) <= width() && WrappedHeight(fitted) <= height()) break;
    }
    if (chosen != current) {
        fitted.setStretch(chosen);
        setFont(fitted);
    }
    // The tooltip holds the whole text only while the middle is actually left out.
    setToolTip(eliding_ && Elided() != text() ? text() : QString());
    update();
}

void Label::paintEvent(QPaintEvent* event) {
    if (!eliding_) {
        QLabel::paintEvent(event);
        return;
    }
    // An eliding label draws its shortened text itself, in its own colour, font and alignment,
    // instead of QLabel's full text.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(contentsRect(), static_cast<int>(alignment()), Elided());
}

void Label::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // Refitting after the base resize measures against the new width and height.
    Refit();
}

QString Label::Elided() const { return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width()); }

int Label::WrappedHeight(const QFont& font) const {
    // Zero lets eliding and empty labels pass the height test, so only width decides their
    // stretch.
    if (eliding_ || text().isEmpty()) return 0;
    // The 10000-pixel-tall box leaves height open, so the bounding rect gives the height the
    // wrapped text needs.
    const QRect wrapped = QFontMetrics(font).boundingRect(QRect(0, 0, width(), 10000),
                                                          static_cast<int>(alignment()) | Qt::TextWordWrap, text());
    return wrapped.height();
}

int Label::WidestWord(const QFont& font) const {
    QFontMetrics metrics(font);
    // An eliding label is one line: it is condensed first, and shortened
    // only when even that does not fit.
    if (eliding_) return metrics.horizontalAdvance(text());
    int widest = 0;
    for (const QString& word : text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        widest = std::max(widest, metrics.horizontalAdvance(word));
    }
    return widest;
}

PictureBox::PictureBox(int window, int id, QWidget* parent) : QLabel(parent), window_(window), id_(id) {}

void PictureBox::keyPressEvent(QKeyEvent* event) {
    if (ActivatesByKey(event)) {
        // Return, Enter or Space is reported as a DoubleClick, the event ControlWatcher posts for
        // a mouse double-click.
        Post(EventKind::Control, window_, id_, EventType::DoubleClick);
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

ListModel::ListModel(std::vector<ListColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {}

int ListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const ListRow& row = rows_[static_cast<size_t>(index.row())];
    const auto column = static_cast<size_t>(index.column());
    // In a row shorter than the column list, the missing cells show empty text.
    return column < row.size() ? ToQt(row[column]) : QString();
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    return ToQt(columns_[static_cast<size_t>(section)].title);
}

void ListModel::SetRows(std::vector<ListRow> rows) {
    // The reset makes attached views read the row count and data again from the new rows.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

}  // namespace qm::platform
