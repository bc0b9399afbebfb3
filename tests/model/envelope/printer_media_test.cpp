// The paper a printer's tray holds, as printers.inf names it: by the
// driver's name, by a PWG name matched on its dimensions, or by a name that
// matches nothing, which is said.
#include "model/envelope/printer_media.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

PrinterMedia Laser() {
    PrinterMedia media;
    media.known = true;
    media.sizes = {{"Letter", "Letter", Length::Inches(8.5), Length::Inches(11)},
                   {"A4", "A4", Length::Mm(210), Length::Mm(297)},
                   {"B5", "B5 176x250mm", Length::Mm(176), Length::Mm(250)}};
    media.defaultPaper = media.sizes[0];
    return media;
}

TEST(PrinterMedia, TheTraysPaperIsFoundByTheDriversNameOrAPwgName) {
    const struct {
        const char* trayPaper;
        const char* paper;  // the paper used
        bool said;          // an unknown name is said
    } cases[] = {
        {"", "Letter", false},
        {"A4", "A4", false},
        {"iso_a4_210x297mm", "A4", false},
        {"iso_b5_176x250mm", "B5 176x250mm", false},
        {"na_letter_8.5x11in", "Letter", false},
        {"jis_b5_182x257mm", "Letter", true},  // no such paper in this printer
        {"A3", "Letter", true},
        {"iso_a4_0x297mm", "Letter", true},
    };
    for (const auto& c : cases) {
        PrinterFeed feed;
        feed.position = FeedPosition::Centre;
        feed.trayPaper = c.trayPaper;
        EXPECT_EQ(TrayPaper(Laser(), feed).name, c.paper) << c.trayPaper;
        const std::string unknown = UnknownTrayPaper("HP_LaserJet", Laser(), feed);
        EXPECT_EQ(!unknown.empty(), c.said) << c.trayPaper << ": " << unknown;
        if (c.said) {
            EXPECT_EQ(unknown, std::string("The tray paper \"") + c.trayPaper +
                                   "\" set for HP_LaserJet is no paper the printer takes; its Letter is used");
        }
    }
}

}  // namespace
}  // namespace qm
