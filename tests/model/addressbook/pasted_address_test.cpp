/*
 * Checks that SplitAddressBlock splits a pasted United States address block into name, street,
 * suite, city, state and ZIP, or yields nothing, and that PastedLine flattens pasted text to one
 * line.
 */
#include "model/addressbook/pasted_address.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(SplitAddressBlock, RealLookingBlocks) {
    struct Case {
        const char* what;
        const char* text;
        std::optional<AddresseeForm> form;
    };
    // By these cases, lines are trimmed and trailing blank lines dropped; the last line needs a
    // city, a two-letter state in either case, and a five-digit ZIP or ZIP+4, with the comma
    // optional; of five lines, the third and fourth join with ", " into Suite; one line or six
    // lines give nothing.
    const Case cases[] = {
        {"three lines", "John Smith\n12 Elm St\nAustin, TX 78701",
         AddresseeForm{"John Smith", "12 Elm St", "", "Austin", "TX", "78701"}},
        {"CR LF, ZIP+4, no comma", "Jane Doe\r\n100 Main Street\r\nSpringfield IL 62701-1234",
         AddresseeForm{"Jane Doe", "100 Main Street", "", "Springfield", "IL", "62701-1234"}},
        {"an Attn line and a suite", "Acme Corp\nAttn: Billing\nSuite 400\nNew York, NY 10001",
         AddresseeForm{"Acme Corp", "Attn: Billing", "Suite 400", "New York", "NY", "10001"}},
        {"five lines: two go to the suite", "Acme Corp\nAttn: Billing\n100 Main St\nFloor 3\nBoston, MA 02108",
         AddresseeForm{"Acme Corp", "Attn: Billing", "100 Main St, Floor 3", "Boston", "MA", "02108"}},
        {"a PO box", "Pat Post\nPO Box 42\nJuneau, ak 99801",
         AddresseeForm{"Pat Post", "PO Box 42", "", "Juneau", "ak", "99801"}},
        {"a trailing blank line and spaces", "  Ann Lee  \n  9 Oak Ave\nSt. Louis,  MO  63101\n\n",
         AddresseeForm{"Ann Lee", "9 Oak Ave", "", "St. Louis", "MO", "63101"}},
        {"name and last line", "Bo Diddley\nChicago, IL 60601",
         AddresseeForm{"Bo Diddley", "", "", "Chicago", "IL", "60601"}},
        {"carets dropped", "Smith^Co\n1 A St\nX, YZ 12345", AddresseeForm{"SmithCo", "1 A St", "", "X", "YZ", "12345"}},
        {"a lone name", "Jane Doe", std::nullopt},
        {"no US last line", "Jane Doe\n10 Downing St\nLondon SW1A 2AA", std::nullopt},
        {"a three-letter state", "Jane\n1 A St\nAustin, TEX 78701", std::nullopt},
        {"a four-digit ZIP", "Jane\n1 A St\nAustin, TX 7870", std::nullopt},
        {"six lines", "a\nb\nc\nd\ne\nAustin, TX 78701", std::nullopt},
        {"no city", "Jane\nTX 78701", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<AddresseeForm> form = SplitAddressBlock(c.text);
        // Presence is asserted first, so a case whose result is missing stops before its fields
        // are read.
        ASSERT_EQ(form.has_value(), c.form.has_value()) << c.what;
        if (!form) continue;
        EXPECT_EQ(form->Name, c.form->Name) << c.what;
        EXPECT_EQ(form->Street, c.form->Street) << c.what;
        EXPECT_EQ(form->Suite, c.form->Suite) << c.what;
        EXPECT_EQ(form->City, c.form->City) << c.what;
        EXPECT_EQ(form->State, c.form->State) << c.what;
        EXPECT_EQ(form->Zip, c.form->Zip) << c.what;
    }
}

TEST(PastedLine, OneLineWithoutCarets) {
    EXPECT_EQ(PastedLine("a^b"), "ab");
    // Each break, whether CR LF, a lone CR or a lone LF, becomes one space, so the two CR LF pairs
    // below give two spaces.
    EXPECT_EQ(PastedLine("one\r\ntwo\rthree\nfour"), "one two three four");
    EXPECT_EQ(PastedLine("\r\n\r\n"), "  ");
}

}  // namespace
}  // namespace qm
