#include "printing/render_envelope.h"

#include <gtest/gtest.h>

#include "support/sample_envelope.h"

#include "support/recording_pack.h"

namespace qm {
namespace {

using Calls = std::vector<std::string>;

LogoState LogoOf(int width, int height) {
    LogoState logo;
    logo.present = true;
    logo.aspect = static_cast<float>(height) / static_cast<float>(width);
    logo.picture.width = 100;
    logo.picture.height = static_cast<int>(logo.aspect * 100);
    logo.picture.pixels.assign(static_cast<size_t>(logo.picture.width * logo.picture.height), 0xFF000000);
    return logo;
}

EnvelopeTexts Fields() { return test::SampleTexts(); }

BookSettings Fonts() {
    BookSettings book;
    ApplyFontDefaults(book, SizeUse::Drawing);
    return book;
}

TEST(RenderEnvelope, TheWorkedExampleWithALogo) {
    test::RecordingPack pack;
    EnvelopeTexts t = Fields();
    t.SenderHorizontal = "10";
    t.SenderVertical = "20";
    t.AddresseeHorizontal = "5";
    t.AddresseeVertical = "-4";
    BookSettings book = Fonts();
    DrawEnvelope(pack, BuildEnvelope(t, book, LogoOf(200, 100), CountryTable{}));
    EXPECT_EQ(pack.calls, (Calls{
                              "font Arial 12 0",
                              "measure 282 20 100 100 [PAT SENDER\n1 MAIN ST\nSPRINGFIELD, IL 62701]",
                              "text 282 20 210 60 [PAT SENDER\n1 MAIN ST\nSPRINGFIELD, IL 62701]",
                              "picture 100x50 at 10 87 250 125",
                              "font Arial 16 0",
                              "measure 2568 864 80 100 [JOHN SMITH\n12 ELM ST\nAUSTIN TX  78701]",
                              "text 2628 828 160 60 [JOHN SMITH\n12 ELM ST\nAUSTIN TX  78701]",
                          }));
    EXPECT_EQ(book.ReturnSize, "12");
}

TEST(RenderEnvelope, LogoPlacementByShape) {
    struct Case {
        const char* what;
        std::optional<std::pair<int, int>> logo;
        std::string senderMeasure;
        std::string picture;  // empty: no picture drawn
    };
    const Case cases[] = {
        {"no logo", std::nullopt, "measure 0 0 100 100", ""},
        {"square", std::pair{300, 300}, "measure 272 0 100 100", "picture 100x100 at 0 0 250 250"},
        {"tall", std::pair{100, 200}, "measure 272 0 100 100", "picture 100x200 at 0 0 250 500"},
        {"wide 400x100", std::pair{400, 100}, "measure 272 0 100 100", "picture 100x25 at 0 99 250 62"},
    };
    for (const Case& c : cases) {
        test::RecordingPack pack;
        BookSettings book = Fonts();
        LogoState logo = c.logo ? LogoOf(c.logo->first, c.logo->second) : LogoState{};
        DrawEnvelope(pack, BuildEnvelope(Fields(), book, logo, CountryTable{}));
        EXPECT_EQ(pack.Calls("measure")[0].substr(0, c.senderMeasure.size()), c.senderMeasure) << c.what;
        EXPECT_EQ(pack.Calls("picture"), c.picture.empty() ? Calls{} : Calls{c.picture}) << c.what;
    }
}

TEST(RenderEnvelope, FontsSizesAndStyles) {
    struct Case {
        std::string size, style;
        std::string font;  // the sender font selected
        std::string sizeAfter;
    };
    const Case cases[] = {
        {"8", "Bold & Italic", "font Arial 10 768", "10"}, {"abc", "Underlined", "font Arial 10 0", "10"},
        {"14", "bold", "font Arial 14 0", "14"},           {"12", "Italic", "font Arial 12 512", "12"},
        {"$10", "Bold", "font Arial 16 256", "$10"},  // the text-to-number rule reads "$10" as 16
    };
    for (const Case& c : cases) {
        test::RecordingPack pack;
        BookSettings book = Fonts();
        book.ReturnSize = c.size;
        book.ReturnStyle = c.style;
        DrawEnvelope(pack, BuildEnvelope(Fields(), book, {}, CountryTable{}));
        EXPECT_EQ(pack.Calls("font")[0], c.font) << c.size << " " << c.style;
        EXPECT_EQ(book.ReturnSize, c.sizeAfter);
    }
    BookSettings empty;
    ApplyFontDefaults(empty, SizeUse::Drawing);
    EXPECT_EQ(empty.ReturnFont, "Arial");
    EXPECT_EQ(empty.ReturnSize, "12");
    EXPECT_EQ(empty.AddressFont, "Arial");
    EXPECT_EQ(empty.AddressSize, "16");
}

}  // namespace
}  // namespace qm
