/*
 * Checks how each printer's feed settings (orientation, position, two shifts and tray paper) are
 * turned into text and back and kept in printers.inf in the data folder. LengthFromText and
 * LengthText convert lengths carrying a unit, while DecimalText and DecimalFromText convert plain
 * numbers. SavePrinterFeed stores one PrinterFeed under a group named after the printer, and
 * ReadPrinterFeed fetches it back. A missing, damaged or oversized file and any unknown printer
 * all read as the plain feed.
 */
#include "model/settings/printer_feed.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/scoped_locale.h"
#include "support/temp_folder.h"
#include "text/text.h"

namespace qm {
namespace {

TEST(PrinterFeed, LengthsReadInMillimetresOrInches) {
    // A length needs a unit, mm or in in any letter case, with spaces and a sign allowed and a
    // comma as the decimal point; -0.06 in is -0.06 × 25.4 = -1.524 mm. 1e2 mm (100 mm) is taken
    // but 101 mm and 4 in (101.6 mm) are refused, so the limit lies between 100 and 101 mm; hex
    // and nan are refused.
    const struct {
        const char* text;
        std::optional<double> mm;
    } cases[] = {
        {"1.5 mm", 1.5}, {"-0.06 in", -1.524}, {"2mm", 2},     {" +3 MM ", 3}, {"0 in", 0},  {"1,5 mm", 1.5},
        {"5", {}},       {"mm", {}},           {"1.5 cm", {}}, {"101 mm", {}}, {"4 in", {}}, {"nan mm", {}},
        {"1e2 mm", 100}, {"0x10 mm", {}},      {"", {}},
    };
    for (const auto& c : cases) {
        const std::optional<Length> length = LengthFromText(c.text);
        ASSERT_EQ(length.has_value(), c.mm.has_value()) << c.text;
        if (length) {
            EXPECT_NEAR(length->mm(), *c.mm, 1e-9) << c.text;
        }
    }
    // Output keeps at most two decimals and drops trailing zeros, so -1.524 mm is written as
    // "-1.52 mm".
    EXPECT_EQ(LengthText(Length::Mm(1.5)), "1.5 mm");
    EXPECT_EQ(LengthText(Length::Mm(-1.524)), "-1.52 mm");
    EXPECT_EQ(LengthText(Length::Mm(0)), "0 mm");
}

// The user's locale (a German one writes 1,5) changes nothing the program
// writes or reads: the setup window's own "0 mm" reads back, a shift of 1.5 mm
// is stored as "1.5 mm" and read as 1.5, and what an older build wrote under
// such a locale ("1,5 mm") is read as meant.
TEST(PrinterFeed, LengthsAreTheSameInEveryLocale) {
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C"}) {
        test::ScopedLocale locale(name);
        // ASSERT stops the whole test at the first locale that cannot be set, so a missing locale
        // shows as a failure rather than a silent pass.
        ASSERT_TRUE(locale.Set()) << name << " is not installed (scripts/install-deps generates it)";
        EXPECT_EQ(LengthText(Length::Mm(0)), "0 mm") << name;
        EXPECT_EQ(LengthText(Length::Mm(1.5)), "1.5 mm") << name;
        // A tiny negative rounds to zero and is written without a minus sign.
        EXPECT_EQ(LengthText(Length::Mm(-0.001)), "0 mm") << name;
        EXPECT_EQ(LengthFromText(LengthText(Length::Mm(0))), Length::Mm(0)) << name;
        EXPECT_EQ(LengthFromText("1.5 mm"), Length::Mm(1.5)) << name;
        EXPECT_EQ(LengthFromText("1,5 mm"), Length::Mm(1.5)) << name;

        test::TempFolder data;
        // Saved afresh under each locale, so both the written text and the value read back are
        // checked for the decimal point.
        const PrinterFeed shifted{FeedOrientation::LandscapeTurned, FeedPosition::Centre, Length::Mm(1.5),
                                  Length::Mm(-0.25), ""};
        ASSERT_TRUE(SavePrinterFeed(data.path(), "Office Laser", shifted)) << name;
        EXPECT_NE(test::ReadBytes(data.File("printers.inf")).find("Shift Right = 1.5 mm\r\nShift Down = -0.25 mm\r\n"),
                  std::string::npos)
            << name;
        EXPECT_EQ(ReadPrinterFeed(data.path(), "Office Laser"), shifted) << name;
        // The plain number helpers follow the same rule: 2.54 to one decimal is "2.5", whatever
        // the locale.
        EXPECT_EQ(DecimalText(2.54, 1), "2.5") << name;
        EXPECT_EQ(DecimalFromText("-0.06"), -0.06) << name;
    }
}

TEST(PrinterFeed, EachPrinterKeepsItsOwnGroupAndADamagedFileReadsAsPlain) {
    test::TempFolder data;
    const std::string folder = data.path();
    // With no printers.inf at all the plain feed comes back.
    EXPECT_TRUE(ReadPrinterFeed(folder, "Office Laser").IsPlain());  // no file

    const PrinterFeed laser{FeedOrientation::PortraitClockwise, FeedPosition::Centre, Length::Mm(1.5),
                            Length::Mm(-1.52), "iso_a4_210x297mm"};
    // A second printer, with a zero shift and no tray paper, is kept as its own group in the same
    // file.
    const PrinterFeed pdf{FeedOrientation::LandscapeTurned, FeedPosition::Printer, Length(), Length::Mm(3), ""};
    ASSERT_TRUE(SavePrinterFeed(folder, "Office Laser", laser));
    ASSERT_TRUE(SavePrinterFeed(folder, "Save as PDF", pdf));
    EXPECT_EQ(ReadPrinterFeed(folder, "Office Laser"), laser);
    EXPECT_EQ(ReadPrinterFeed(folder, "Save as PDF"), pdf);
    EXPECT_TRUE(ReadPrinterFeed(folder, "Other").IsPlain());
    const std::string text = test::ReadBytes(data.File("printers.inf"));
    EXPECT_NE(text.find("[Office Laser]\r\nFeed Orientation = Portrait Clockwise\r\nFeed Position = Centre\r\n"
                        "Shift Right = 1.5 mm\r\nShift Down = -1.52 mm\r\nTray Paper = iso_a4_210x297mm\r\n"),
              std::string::npos)
        << text;

    // Written by hand, in other words and letter case: what reads is taken.
    test::WriteBytes(data.File("printers.inf"),
                     "[Office Laser]\nfeed orientation=portrait counter-clockwise\nFeed Position=center\n"
                     "Shift Right=-0.06 in\nShift Down=sideways\n");
    // Hand-written lines in lower case, with the "center" spelling and LF line ends, are read
    // field by field: inches are converted, and the unreadable "sideways" falls back to a zero
    // length.
    const PrinterFeed edited = ReadPrinterFeed(folder, "Office Laser");
    EXPECT_EQ(edited.orientation, FeedOrientation::PortraitCounterClockwise);
    EXPECT_EQ(edited.position, FeedPosition::Centre);
    EXPECT_NEAR(edited.shiftRight.mm(), -1.524, 1e-9);
    EXPECT_EQ(edited.shiftDown, Length());

    // Damaged: binary, far too large, a folder in its place.
    test::WriteBytes(data.File("printers.inf"), std::string("\0\xFF[Office Laser\x01=\n\n\0", 20));
    // Binary bytes with embedded nulls make the whole file read as plain, not just the damaged
    // entries.
    EXPECT_TRUE(ReadPrinterFeed(folder, "Office Laser").IsPlain());
    // A readable group followed by a megabyte of padding still reads as plain, so size alone
    // decides.
    test::WriteBytes(data.File("printers.inf"), "[Office Laser]\nFeed Position=Left\n" + std::string(1 << 20, 'x'));
    EXPECT_TRUE(ReadPrinterFeed(folder, "Office Laser").IsPlain());
    ASSERT_EQ(std::remove(data.File("printers.inf").c_str()), 0);
    // A folder standing where the file should be reads as plain too.
    ASSERT_EQ(::mkdir(data.File("printers.inf").c_str(), 0700), 0);
    EXPECT_TRUE(ReadPrinterFeed(folder, "Office Laser").IsPlain());
}

}  // namespace
}  // namespace qm
