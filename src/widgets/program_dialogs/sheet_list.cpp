/*
 * Fills a combo box with label sheets grouped under maker headings and narrows it as the find
 * field changes. Fill rebuilds the whole list from the caller's sheets on each change, keeps the
 * chosen sheet when it is still listed, then emits currentIndexChanged itself so the owning dialog
 * redraws. Each entry's item data is the sheet's name, which Current and Select use to map back to
 * a SheetChoice. SheetEntryText builds an entry's text from the sheet's name and its also list.
 */
#include "widgets/program_dialogs/sheet_list.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <algorithm>

#include "printing/qt_text.h"
#include "text/letters.h"

namespace qm::platform {

namespace {

constexpr size_t kAlsoShown = 4;  // the names of other products shown before "..."

// A sheet's name without its maker: "5260" of "Avery 5260".
std::string Part(const SheetChoice& sheet, const std::string& name) {
    // Only the maker followed by a space is stripped; with an empty maker the name stays whole.
    return !sheet.maker.empty() && name.starts_with(sheet.maker + " ") ? name.substr(sheet.maker.size() + 1) : name;
}

// `wanted` arrives already folded by the find connection, so only the sheet's name, summary and
// also names are folded here; empty text matches every sheet.
bool Holds(const SheetChoice& sheet, const std::string& wanted) {
    if (wanted.empty()) return true;
    std::string text = sheet.name + " " + sheet.summary;
    for (const std::string& also : sheet.also) text += " " + also;
    return FoldedText(text).find(wanted) != std::string::npos;
}

// Headings carry no item data, so Fill and Current, which look only at entries with data, never
// take one for a sheet.
void AddHeading(QComboBox& list, const std::string& maker) {
    // Relies on QComboBox's default model, a QStandardItemModel.
    auto* model = qobject_cast<QStandardItemModel*>(list.model());
    auto* heading = new QStandardItem(ToQt(maker));
    heading->setFlags(heading->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    QFont bold = list.font();
    bold.setBold(true);
    heading->setFont(bold);
    model->appendRow(heading);
}

}  // namespace

std::string SheetEntryText(const SheetChoice& sheet) {
    // Maker "Avery", name "Avery 5160" and five also names "Avery 5260" … give "Avery 5160 (also
    // 5260, 5510, 8160, 8460, ...)": four shown, then "...".
    if (sheet.also.empty()) return sheet.name;
    std::string text = sheet.name + " (also ";
    for (size_t i = 0; i < sheet.also.size() && i < kAlsoShown; ++i)
        text += (i == 0 ? "" : ", ") + Part(sheet, sheet.also[i]);
    return text + (sheet.also.size() > kAlsoShown ? ", ...)" : ")");
}

SheetList::SheetList(const std::vector<SheetChoice>& sheets, QComboBox* list, QLineEdit* find)
    : sheets_(sheets), list_(list) {
    find->setPlaceholderText(QStringLiteral("Find a sheet"));
    find->setAccessibleName(QStringLiteral("Find a sheet"));
    find->setAccessibleDescription(QStringLiteral("Narrows the sheets to those whose names hold the text"));
    // Empty text matches all sheets.
    Fill({});
    if (!sheets_.empty()) Select(sheets_.front().name);
    QObject::connect(find, &QLineEdit::textChanged, list,
                     [this](const QString& text) { Fill(FoldedText(FromQt(text))); });
}

void SheetList::Fill(const std::string& wanted) {
    // The chosen sheet's name is read before clear() removes it.
    const std::string chosen = list_->currentData().isValid() ? FromQt(list_->currentData().toString()) : std::string();
    // Blocks the signals clear and addItem would send, so the dialog never reads a half-built
    // list.
    QSignalBlocker quiet(list_);
    list_->clear();
    // Makers in the order their sheets come, each once.
    std::vector<std::string> makers;
    for (const SheetChoice& sheet : sheets_) {
        // Makers are gathered once each in first-seen order, then sorted by CollationKey; the
        // empty maker gets no heading.
        if (std::find(makers.begin(), makers.end(), sheet.maker) == makers.end()) makers.push_back(sheet.maker);
    }
    std::sort(makers.begin(), makers.end(),
              [](const std::string& a, const std::string& b) { return CollationKey(a) < CollationKey(b); });
    for (const std::string& maker : makers) {
        bool headed = false;
        for (const SheetChoice& sheet : sheets_) {
            // Sheets keep their given order under each maker, and a heading is added only before
            // the maker's first match, so a maker with no match shows none.
            if (sheet.maker != maker || !Holds(sheet, wanted)) continue;
            if (!headed && !maker.empty()) AddHeading(*list_, maker);
            headed = true;
            list_->addItem(ToQt(SheetEntryText(sheet)), ToQt(sheet.name));
            list_->setItemData(list_->count() - 1, ToQt(sheet.summary), Qt::ToolTipRole);
        }
    }
    // again is -1 when the find text hid the chosen sheet; first skips headings, and both are -1
    // when nothing matches, leaving the list empty.
    const int again = list_->findData(ToQt(chosen));
    int first = -1;
    for (int i = 0; i < list_->count() && first < 0; ++i) {
        if (list_->itemData(i).isValid()) first = i;
    }
    list_->setCurrentIndex(again >= 0 ? again : first);
    quiet.unblock();
    // Emitted even when the index is unchanged, so the dialog redraws after every rebuild.
    emit list_->currentIndexChanged(list_->currentIndex());  // the dialog shows the sheet chosen now
}

const SheetChoice& SheetList::Current() const {
    // With no current entry the name is empty, no sheet matches, and the first sheet is returned;
    // sheets must not be empty.
    const std::string name = list_->currentData().isValid() ? FromQt(list_->currentData().toString()) : std::string();
    for (const SheetChoice& sheet : sheets_) {
        if (sheet.name == name) return sheet;
    }
    return sheets_.front();
}

// Matches a sheet's own name or any of its also names; a name held by several sheets ends on the
// last of them.
void SheetList::Select(const std::string& name) {
    for (const SheetChoice& sheet : sheets_) {
        const bool named =
            sheet.name == name || std::find(sheet.also.begin(), sheet.also.end(), name) != sheet.also.end();
        if (named) list_->setCurrentIndex(list_->findData(ToQt(sheet.name)));
    }
}

}  // namespace qm::platform
