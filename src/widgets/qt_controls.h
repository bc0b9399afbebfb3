// The Qt classes behind the windowing layer's windows and controls. Each
// reports what the user did as an Event of its window and control number;
// the program decides what happens.
#pragma once

#include <QAbstractTableModel>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QLabel>
#include <QTreeView>
#include <QLineEdit>
#include <QPalette>
#include <QValidator>
#include <QWidget>
#include <vector>

#include "widgets/window.h"

namespace qm::platform {

// Adds an event to the window system's queue (qt_window.cpp).
void PostEvent(const Event& event);

// A label with this property is a status line; the property holds what it is
// ("Hint"), the start of its spoken name (MarkStatusLines).
inline constexpr const char* kStatusNameProperty = "quillmarkStatusName";

// Gives the window system's windows and status lines what a screen reader
// needs beyond Qt's own (qt_accessibles.cpp); once per program.
void InstallAccessibles();

// A widget with this property true reports clicks (SetControlClickable).
inline constexpr const char* kClickableProperty = "quillmarkClickable";

// The top-level widget: a close request becomes an event; the program
// decides whether the window closes. Escape that no control of the window
// takes (an open list or menu closes on it) becomes the window's Escape
// command, when it has one.
class TopLevel final : public QWidget {
    Q_OBJECT
public:
    TopLevel(int number, QWidget* owner);
    void SetEscapeCommand(int number) { escapeCommand_ = number; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int number_;
    int escapeCommand_ = -1;
};

// A notification a screen reader speaks as it appears (AnnounceIn): it
// draws nothing and takes no input; its spoken name is what it says.
class Announcement final : public QWidget {
    Q_OBJECT
public:
    explicit Announcement(QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override {}
};

// Reports focus changes and double-clicks of one control as events. Focus
// moves into a menu popup are not focus changes of the program's.
class ControlWatcher final : public QObject {
    Q_OBJECT
public:
    ControlWatcher(int window, int id, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int window_, id_;
};

// A label that reports a click, for text links; its text turns blue while
// the pointer is over it.
class LinkLabel final : public QLabel {
    Q_OBJECT
public:
    LinkLabel(const QString& text, int window, int id, QWidget* parent);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;  // Return or Space clicks it

private:
    int window_, id_;
    QPalette normal_;
};

// Cleans every edit, typed or pasted: the refused characters are dropped and
// each line break (CR LF, CR or LF) becomes one space. Every other character,
// of any script, stays as it was typed.
class CleaningValidator final : public QValidator {
    Q_OBJECT
public:
    CleaningValidator(QString refused, int window, int id, QObject* parent);
    State validate(QString& input, int& cursor) const override;

private:
    QString refused_;
    int window_, id_;
};

// A text field: a paste by the keyboard or the context menu is reported as
// an event, so the program decides what a pasted text fills in.
// A drop-down list whose entries are found by typing their start, spaces
// and all ("united k" finds UNITED KINGDOM): a Space typed while a search
// is under way is part of it, not the key that opens the list.
class DropDown final : public QComboBox {
    Q_OBJECT
public:
    explicit DropDown(QWidget* parent) : QComboBox(parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString typed_;
    QElapsedTimer sinceTyped_;
};

class TextField final : public QLineEdit {
    Q_OBJECT
public:
    TextField(const QString& text, int window, int id, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int window_, id_;
};

// A label: words too wide for its box are set in a condensed font, and an
// eliding label shows a long text with its middle left out, the whole text
// in its tooltip.
class Label final : public QLabel {
    Q_OBJECT
public:
    Label(const QString& text, QWidget* parent);
    void SetEliding(bool eliding);
    // Call after the text, font or size changed.
    void Refit();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString Elided() const;
    int WidestWord(const QFont& font) const;
    // The height the text takes wrapped at the label's width; a label whose
    // lines do not fit its height is condensed, never cut.
    int WrappedHeight(const QFont& font) const;
    bool eliding_ = false;
};

// A picture box: a double-click, or Return or Space while it has the focus,
// is reported as a double-click, so it works from the keyboard too.
class PictureBox final : public QLabel {
    Q_OBJECT
public:
    PictureBox(int window, int id, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int window_, id_;
};

// The rows of a list view, converted to Qt text only when shown.
class ListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    ListModel(std::vector<ListColumn> columns, QObject* parent);
    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void SetRows(std::vector<ListRow> rows);

private:
    std::vector<ListColumn> columns_;
    std::vector<ListRow> rows_;
};

}  // namespace qm::platform
