// Controls and commands share one number space: no two of any window may
// have the same number, and each window keeps to its range (HACKING.md).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "desktop/help/about_window.h"
#include "desktop/state/controls.h"
#include "desktop/printing/preview.h"
#include "desktop/books/search_window.h"
#include "desktop/help/update_check.h"
#include "model/envelope/envelope_size.h"

namespace qm {
namespace {

// One row per window or group: the name used in failure messages, the inclusive range its numbers
// must keep to, and the numbers themselves.
struct WindowNumbers {
    const char* window;
    int first, last;  // the window's range
    std::vector<int> numbers;
};

// Every number must lie within its own row's range and appear in only one row. The main window's
// controls and commands, and the preview window, all share 0–99, so these three rows are also
// checked against each other.
TEST(ControlNumbers, NoTwoCollideAndEachWindowKeepsToItsRange) {
    // For the envelope-size commands and the About shortcuts, only the end numbers are listed
    // here. The check below ties the envelope-size span to the number of sizes: Last − First + 1
    // must equal that count.
    const WindowNumbers windows[] = {
        {"main window controls",
         0,
         99,
         {LogoBox,
          SenderNameField,
          SenderStreetField,
          SenderCityStateZipField,
          AddresseeNameField,
          AddresseeStreetField,
          AddresseeSuiteField,
          AddresseeCityField,
          AddresseeStateField,
          AddresseeZipField,
          PrinterList,
          PrintButton,
          SearchButton,
          ClearButton,
          SaveButton,
          DeleteButton,
          ToLabel,
          VerticalLocationsLabel,
          HorizontalLocationsLabel,
          SenderColumnLabel,
          AddresseeColumnLabel,
          PrinterLabel,
          SenderVerticalField,
          SenderHorizontalField,
          AddresseeVerticalField,
          AddresseeHorizontalField,
          NameHintLabel,
          StreetHintLabel,
          SuiteHintLabel,
          CityStateZipHintLabel,
          HintLine,
          SenderFontButton,
          ToFontButton,
          ToFontSample,
          SenderFontSample,
          BookPathLine,
          CopiesLabel,
          LogoHint,
          CopiesField,
          EnvelopeSizeLine,
          CountryLabel,
          CountryList}},
        {"main window commands",
         0,
         99,
         {MenuNew,
          MenuLoad,
          MenuSave,
          MenuQuit,
          MenuCut,
          MenuCopy,
          MenuPaste,
          MenuSetSenderFont,
          MenuSetToFont,
          MenuCheckUpdates,
          MenuAbout,
          MenuPrint,
          MenuPrintPreview,
          MenuDisableZipLookup,
          MenuEnvelopeSizeFirst,
          MenuEnvelopeSizeLast,
          MenuPrinterSetup,
          MenuPrintList,
          MenuImportContacts,
          MenuExportContacts}},
        {"shortcut keys", 100, 9999, {KeyEscape, KeyF1, KeyF2, KeyF3, KeyF4, KeyF6, KeyF8}},
        {"preview window", 0, 99, {PreviewBox, PreviewNotice}},
        {"search window",
         200,
         399,
         {SearchList, SearchCancelButton, SearchSelectButton, SearchHintLine1, SearchHintLine2, SearchHintLine3}},
        {"About window",
         400,
         499,
         {AboutAuthorHeading, AboutAuthor, AboutVersionHeading, AboutVersion, AboutCopyrightHeading, AboutCopyright,
          AboutCompany, SiteLink, AboutShortcutFirst, AboutShortcutFirst + 6, ReadmeButton, DoneButton}},
        {"update window", 500, 599, {UpdateProgress, UpdateStatus, UpdateCountdown, UpdateError}},
    };
    // One command a size, between the first and the last.
    EXPECT_EQ(MenuEnvelopeSizeLast - MenuEnvelopeSizeFirst + 1, static_cast<int>(EnvelopeSizes().size()));
    // Maps each number to the first row that used it, so a collision can name both windows.
    std::map<int, std::string> owner;
    for (const WindowNumbers& w : windows) {
        for (int number : w.numbers) {
            EXPECT_GE(number, w.first) << w.window;
            EXPECT_LE(number, w.last) << w.window;
            // emplace inserts nothing when the number is already in the map. In that case fresh is
            // false and at points to the earlier owner, which the failure message names.
            const auto [at, fresh] = owner.emplace(number, w.window);
            EXPECT_TRUE(fresh) << number << " is in the " << w.window << " and the " << at->second;
        }
    }
}

}  // namespace
}  // namespace qm
