// The windowing layer: the controls a numbered window is made of.
#include <QAction>
#include <QAbstractTableModel>
#include <QApplication>
#include <QAccessible>
#include <QEventLoop>
#include <QTimer>
#include <QHeaderView>
#include <QTreeView>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QToolBar>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QUrl>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QValidator>
#include <cstdlib>
#include <deque>
#include <limits>
#include <map>
#include <memory>

#include "widgets/qt_access.h"
#include "widgets/qt_controls.h"
#include "widgets/qt_modal.h"
#include "widgets/qt_registry.h"
#include "widgets/qt_views.h"
#include "printing/qt_text.h"
#include "widgets/window.h"

namespace qm::platform {

// Like the other Add functions, this does nothing for an unknown window. The widget is made a
// child of the client area, so the box is relative to that area. textEdited is not emitted by
// setText, so only typing posts TextChanged. The validator starts with no refused bytes;
// SetRefusedBytes replaces it.
void AddTextField(int window, int id, Rect box, const std::string& text) {
    Window* w = Find(window);
    if (!w) return;
    auto* edit = new TextField(ToQt(text), window, id, w->area);
    edit->setMaxLength(kMaxFieldLength);  // what the program writes, it can read back
    edit->setValidator(new CleaningValidator(QString(), window, id, edit));
    QObject::connect(edit, &QLineEdit::textEdited,
                     [window, id] { Post(EventKind::Control, window, id, EventType::TextChanged); });
    Place(window, id, edit, box);
}

void AddLabel(int window, int id, Rect box, const std::string& text, Align align) {
    Window* w = Find(window);
    if (!w) return;
    auto* label = new Label(ToQt(text), w->area);
    label->setWordWrap(true);
    // Align::Left, or any other value, gives left alignment.
    const Qt::Alignment horizontal = align == Align::Right    ? Qt::AlignRight
                                     : align == Align::Center ? Qt::AlignHCenter
                                                              : Qt::AlignLeft;
    label->setAlignment(horizontal | Qt::AlignTop);
    Place(window, id, label, box);
    // Refit runs after Place, so the label already has its box.
    label->Refit();
}

void AddButton(int window, int id, Rect box, const std::string& text) {
    Window* w = Find(window);
    if (!w) return;
    auto* button = new QPushButton(ToQt(text), w->area);
    button->setFocusPolicy(Qt::StrongFocus);
    // Keeps the button from becoming a dialog's default button when it takes focus.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked,
                     [window, id] { Post(EventKind::Control, window, id, EventType::Click); });
    Place(window, id, button, box);
}

void AddPictureBox(int window, int id, Rect box) {
    Window* w = Find(window);
    if (!w) return;
    auto* label = new PictureBox(window, id, w->area);
    label->setFocusPolicy(Qt::StrongFocus);  // reached by Tab, opened by Return or Space
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(window, id, label, box);
}

void AddDropDown(int window, int id, Rect box, const std::vector<std::string>& items, int selected) {
    Window* w = Find(window);
    if (!w) return;
    auto* combo = new DropDown(w->area);
    combo->setEditable(false);
    for (const std::string& item : items) combo->addItem(ToQt(item));
    // With no items the index is -1 and nothing shows. The signal is connected after this call, so
    // the first selection posts no event.
    combo->setCurrentIndex(items.empty() ? -1 : selected);
    // Another entry chosen, by the user or the program.
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [window, id] {
        PostEvent({EventKind::Control, window, id, EventType::TextChanged});
    });
    Place(window, id, combo, box);
}

void SelectDropDownEntry(int window, int id, const std::string& name) {
    auto* combo = Control<QComboBox>(window, id);
    if (!combo) return;
    // An empty name clears the selection. If an entry was selected, that change also posts
    // TextChanged.
    if (name.empty()) {
        combo->setCurrentIndex(-1);
        return;
    }
    // A name that matches no entry leaves the selection unchanged.
    const int found = combo->findText(ToQt(name), Qt::MatchFixedString);  // fixed string: case-insensitive
    if (found >= 0) combo->setCurrentIndex(found);
}

void AddListView(int window, int id, Rect box, const std::vector<ListColumn>& columns) {
    Window* w = Find(window);
    if (!w) return;
    auto* view = new QTreeView(w->area);
    // The model is parented to the view, so it is deleted with the view.
    auto* model = new ListModel(columns, view);
    view->setModel(model);
    MakeRowTable(*view);
    // The last column keeps its given width instead of stretching to fill the view.
    view->header()->setStretchLastSection(false);
    // Column i takes columns[i].width, in pixels.
    for (size_t i = 0; i < columns.size(); ++i) view->setColumnWidth(static_cast<int>(i), columns[i].width);
    QObject::connect(view, &QTreeView::doubleClicked,
                     [window, id] { Post(EventKind::Control, window, id, EventType::DoubleClick); });
    Place(window, id, view, box);
}

void SetListRows(int window, int id, std::vector<ListRow> rows) {
    // The model is the ListModel that AddListView set on this view.
    if (auto* view = Control<QTreeView>(window, id)) static_cast<ListModel*>(view->model())->SetRows(std::move(rows));
}

int ListRowCount(int window, int id) {
    auto* view = Control<QTreeView>(window, id);
    return view ? view->model()->rowCount() : 0;
}

int SelectedListRow(int window, int id) {
    auto* view = Control<QTreeView>(window, id);
    if (!view) return -1;
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    // MakeRowTable allows a single selection, so there is at most one row; -1 means none is
    // selected.
    return rows.isEmpty() ? -1 : rows.front().row();
}

void AddProgressBar(int window, int id, Rect box, int maximum) {
    Window* w = Find(window);
    if (!w) return;
    auto* bar = new QProgressBar(w->area);
    // QProgressBar ignores a value outside 0..maximum, so SetProgress with such a value leaves the
    // old value, and Progress returns it.
    bar->setRange(0, maximum);
    bar->setValue(0);
    Place(window, id, bar, box);
}

void SetProgress(int window, int id, int value) {
    if (auto* bar = Control<QProgressBar>(window, id)) bar->setValue(value);
}

int Progress(int window, int id) {
    auto* bar = Control<QProgressBar>(window, id);
    return bar ? bar->value() : 0;
}

void AddTextLink(int window, int id, Rect box, const std::string& text) {
    Window* w = Find(window);
    if (!w) return;
    auto* link = new LinkLabel(ToQt(text), window, id, w->area);
    link->setCursor(Qt::PointingHandCursor);
    link->setFocusPolicy(Qt::StrongFocus);  // reached by Tab, clicked by Return or Space
    Place(window, id, link, box);
}

bool HasControl(int window, int id) { return Control(window, id) != nullptr; }

void DescribeControls(int window, const std::vector<ControlDescription>& controls) {
    for (const ControlDescription& c : controls) {
        QWidget* widget = Control(window, c.id);
        if (!widget) continue;
        // An empty spoken name or description leaves the one already set on the widget.
        widget->setObjectName(QLatin1String(c.name));
        if (*c.spoken) widget->setAccessibleName(ToQt(c.spoken));
        if (*c.description) widget->setAccessibleDescription(ToQt(c.description));
    }
}

void SetControlClickable(int window, int id, bool clickable) {
    QWidget* widget = Control(window, id);
    if (!widget) return;
    widget->setProperty(kClickableProperty, clickable);
    widget->setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // A control that is not clickable gets the arrow cursor and drops out of keyboard focus and
    // Tab order.
    widget->setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
}

void SetBuddy(int window, int labelId, int fieldId) {
    auto* label = Control<QLabel>(window, labelId);
    QWidget* field = Control(window, fieldId);
    // A buddy lets the label's access letter move focus to the field.
    if (label && field) label->setBuddy(field);
}

void PlaceInTabOrderAfter(int window, int id, int afterId) {
    QWidget* control = Control(window, id);
    QWidget* after = Control(window, afterId);
    // Puts the control directly after afterId in the Tab order.
    if (control && after) QWidget::setTabOrder(after, control);
}

void SetControlGeometry(int window, int id, Rect box) {
    QWidget* widget = Control(window, id);
    if (!widget) return;
    widget->setGeometry(box.x, box.y, box.w, box.h);
    // A label is fitted to its new box.
    if (auto* label = qobject_cast<Label*>(widget)) label->Refit();
}

Rect ControlGeometry(int window, int id) {
    QWidget* widget = Control(window, id);
    if (!widget) return {};
    const QRect g = widget->geometry();
    return {g.x(), g.y(), g.width(), g.height()};
}

}  // namespace qm::platform
