#include "text/text.h"
#include "text/encoding.h"
#include "text/letters.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

struct NumberCase {
    const char* text;
    int64_t wide;
    int32_t narrow;
};

TEST(TextToNumber, FollowsTheProgramsRule) {
    const NumberCase cases[] = {
        {"42", 42, 42},
        {"$1F", 31, 31},
        {"$ff", 255, 255},
        {"%101", 5, 5},
        {"%102", 2, 2},  // stops at the first non-binary digit
        {"  -12abc", -12, -12},
        {"\t\t7", 7, 7},
        {" \t +8", 8, 8},
        {"+", 0, 0},
        {"-", 0, 0},
        {"", 0, 0},
        {"abc", 0, 0},
        {"$", 0, 0},
        {"-$10", -16, -16},
        {"1 2", 1, 1},
        {"99999999999", 99999999999LL, 1215752191},  // narrowed to 32 bits
        {"2147483648", 2147483648LL, -2147483647 - 1},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(TextToNumber(c.text), c.wide) << '"' << c.text << '"';
        EXPECT_EQ(TextToInt32(c.text), c.narrow) << '"' << c.text << '"';
    }
}

TEST(NumberToText, IsPlainSignedDecimal) {
    EXPECT_EQ(NumberToText(0), "0");
    EXPECT_EQ(NumberToText(-12), "-12");
    EXPECT_EQ(NumberToText(2508), "2508");
}

TEST(TrimSpaces, RemovesOnlyByte32) {
    EXPECT_EQ(TrimSpaces("  a b  "), "a b");
    EXPECT_EQ(TrimSpaces("\ta\t"), "\ta\t");
    EXPECT_EQ(TrimSpaces("   "), "");
    EXPECT_TRUE(IsBlank("   "));
    EXPECT_TRUE(IsBlank(""));
    EXPECT_FALSE(IsBlank(" \t "));
}

TEST(UpperCase, FollowsEachScriptsRules) {
    const struct {
        const char* text;
        const char* language;
        const char* upper;
    } cases[] = {
        {"abcxyz AZ 09", "", "ABCXYZ AZ 09"},
        {"\u00e0\u00e9\u00ee\u00f5\u00fc \u00fe \u00ff", "", "\u00c0\u00c9\u00ce\u00d5\u00dc \u00de \u0178"},
        {"ul. Floria\u0144ska", "pl", "UL. FLORIA\u0143SKA"},
        {"Ji\u0159\u00ed Dvo\u0159\u00e1k", "cs", "JI\u0158\u00cd DVO\u0158\u00c1K"},
        {"Stra\u00dfe", "de", "STRASSE"},
        {"istanbul", "tr", "\u0130STANBUL"},
        {"istanbul", "", "ISTANBUL"},
        {"Beyo\u011flu/\u0130stanbul", "tr", "BEYO\u011eLU/\u0130STANBUL"},
        {"\u0131s\u0131k", "tr", "ISIK"},
        {"\u0391\u03b8\u03ae\u03bd\u03b1", "el", "\u0391\u0398\u0397\u039d\u0391"},
        {"\u03bf\u03b4\u03cc\u03c2", "el", "\u039f\u0394\u039f\u03a3"},
        {"\u041c\u043e\u0441\u043a\u0432\u0430", "ru", "\u041c\u041e\u0421\u041a\u0412\u0410"},
        {"\u5317\u4eac\u5e02 100-0001", "zh", "\u5317\u4eac\u5e02 100-0001"},
        {"\u0627\u0644\u0642\u0627\u0647\u0631\u0629", "ar", "\u0627\u0644\u0642\u0627\u0647\u0631\u0629"},
    };
    for (const auto& c : cases) EXPECT_EQ(UpperCase(c.text, c.language), c.upper) << c.text << " in " << c.language;
}

TEST(Letters, FoldingCountingAndCutting) {
    const struct {
        const char* text;
        const char* folded;
    } folds[] = {
        {"S\u00e3o Paulo", "SAOPAULO"},
        {"SAO-PAULO", "SAOPAULO"},
        {"\u00d8resund", "ORESUND"},
        {"Stra\u00dfe", "STRASSE"},
        {"\u010cesko", "CESKO"},
        {"Vi\u1ec7t Nam", "VIETNAM"},
        {"\u0395\u03bb\u03bb\u03ac\u03c2", "\u0395\u039b\u039b\u0391\u03a3"},
        {"\u65e5\u672c", "\u65e5\u672c"},
        {"?!", ""},
    };
    for (const auto& c : folds) EXPECT_EQ(FoldedLetters(c.text), c.folded) << c.text;
    EXPECT_EQ(FoldedText("Flat 5, S\u00e3o"), "FLAT 5, SAO");
    EXPECT_TRUE(SameButCase("Right", "RIGHT"));
    EXPECT_TRUE(SameButCase("\u00e9t\u00e9", "\u00c9T\u00c9"));
    EXPECT_FALSE(SameButCase("Left", "Right"));

    EXPECT_TRUE(HasLetter("\u738b\u5c0f\u660e"));
    EXPECT_TRUE(HasLetter("\u0645\u062d\u0645\u062f"));
    EXPECT_FALSE(HasLetter("??? 42"));
    EXPECT_EQ(CharacterCount("Zo\u0105 \U0001F600"), 5u);
    EXPECT_EQ(FirstCharacters("\u0141\u00f3d\u017a", 2), "\u0141\u00f3");
    EXPECT_EQ(FirstCharacters("ab", 5), "ab");
}

// Books have always been ordered by their Windows-1252 bytes in capitals:
// those keys keep that order, and put every other letter after it.
TEST(Letters, SortKeysKeepTheOrderBooksHaveAlwaysHad) {
    const std::vector<std::string> ordered = {
        "abc", "strasse", "stra\u00dfe", "Zoe", "\u0160imon", "\u00c1d\u00e1m", "\u00e9mile", "\u0141ukasz", "\u738b"};
    std::vector<std::string> sorted(ordered.rbegin(), ordered.rend());
    std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        return CaselessSortKey(a) < CaselessSortKey(b);
    });
    EXPECT_EQ(sorted, ordered);
    EXPECT_EQ(CaselessSortKey("\u00e9mile"), CaselessSortKey("\u00c9MILE"));
    EXPECT_LT(SortKey("Bob"), SortKey("bob"));
    EXPECT_LT(SortKey("\u0160"), SortKey("\u00c0"));  // 0x8A before 0xC0, as the code page orders them
}

TEST(StoredText, WesternCodePageUntilATextNeedsMore) {
    const struct {
        const char* what;
        std::string text;   // program text
        std::string bytes;  // as stored
    } cases[] = {
        {"ASCII", "Reno^NV", "Reno^NV"},
        {"the code page", "Jos\u00e9 \u20ac \u0160", "Jos\xE9 \x80 \x8A"},
        {"a Polish letter", "Zo\u0105", "\xEF\xBB\xBFZo\u0105"},
        {"Chinese", "\u738b", "\xEF\xBB\xBF\u738b"},
        {"the unassigned bytes of the code page", "\u0081\u008d\u008f\u0090\u009d", "\x81\x8D\x8F\x90\x9D"},
        {"a text that would begin as the mark does", "\u00ef\u00bb\u00bfAnn", "\xEF\xBB\xBF\u00ef\u00bb\u00bfAnn"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeStoredText(c.text), c.bytes) << c.what;
        EXPECT_EQ(DecodeStoredText(c.bytes), c.text) << c.what;
    }
    EXPECT_EQ(DecodeStoredText("\xEF\xBB\xBF"
                               "a\xFF"
                               "b"),
              "a\uFFFDb");  // a broken UTF-8 file reads whole
}

TEST(CodePage, RoundTripsEveryByteThroughUtf8) {
    std::string all;
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");  // euro sign
    EXPECT_EQ(Cp1252ToUtf8("\xE9"), "\xC3\xA9");      // e acute
    EXPECT_EQ(Utf8ToCp1252("\xE2\x80\x9C"
                           "q\xE2\x80\x9D"),
              "\x93q\x94");
    EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD"), "?");  // a CJK letter is outside the code page
    EXPECT_EQ(Utf8ToCp1252("\xF0\x9F\x98\x80"
                           "a"),
              "?a");                         // so is an emoji
    EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");  // cut sequence
    EXPECT_EQ(Utf8ToCp1252("\xFF"
                           "b"),
              "?b");  // malformed byte
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST(TextHelpers, Utf8CheckTrimAndSplit) {
    const struct {
        const char* bytes;
        bool valid;
    } cases[] = {
        {"plain ASCII", true}, {"Jos\xC3\xA9", true}, {"\xE6\xB1\x89", true}, {"Caf\xE9", false},  // Latin-1, not UTF-8
        {"\xC0\xAF", false},                                                                       // an overlong form
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
    EXPECT_EQ(TrimBlanks(" \t a b\t "), "a b");
    EXPECT_EQ(TrimBlanks("\u00a0\u3000\u738b \u5c0f\u3000\r\n"), "\u738b \u5c0f");
    EXPECT_EQ(TrimBlanks("\u00a0"), "");
    EXPECT_EQ(AsciiLower("ABC \xC9"), "abc \xC9");
    EXPECT_EQ(SplitOn("a;;b", ';'), (std::vector<std::string>{"a", "", "b"}));
}

}  // namespace
}  // namespace qm
