#include "model/countries/countries.h"

#include <unicode/locdspnm.h>
#include <unicode/locid.h>
#include <unicode/regex.h>
#include <unicode/udata.h>
#include <unicode/ulocdata.h>
#include <unicode/unistr.h>
#include <unicode/ures.h>

#include <algorithm>
#include <memory>

#include "model/data/delivered_file.h"
#include "text/text.h"
#include "text/encoding.h"
#include "text/letters.h"

namespace qm {

namespace {

std::optional<Country> CountryOfLine(std::string_view line) {
    const std::vector<std::string> fields = SplitOn(line, '\t');
    if (fields.size() < 4 || fields[0].size() != 2 || fields[1].empty()) return std::nullopt;
    Country c;
    c.code = fields[0];
    c.name = fields[1];
    c.format = fields[2];
    c.postalPattern = fields[3];
    if (fields.size() > 4) c.otherNames = fields[4];
    if (fields.size() > 5) c.required = fields[5];
    if (fields.size() > 6) {
        const std::vector<std::string> called = SplitOn(fields[6], ',');
        if (called.size() == 3 || called.size() == 4) {
            c.cityCalled = called[0];
            c.regionCalled = called[1];
            c.postalCalled = called[2];
        }
        if (called.size() == 4) c.districtCalled = called[3];
    }
    if (fields.size() > 7 && !fields[7].empty()) c.postalExamples = SplitOn(fields[7], ',');
    if (fields.size() > 8) c.englishNames = fields[8];
    return c;
}

// One of CLDR's English names of a region in ICU's data: `table` is
// "Countries", or its "%short" or "%variant" alternatives; empty when none.
std::string CldrEnglish(UResourceBundle* english, const char* table, const std::string& code) {
    UErrorCode status = U_ZERO_ERROR;
    UResourceBundle* names = ures_getByKey(english, table, nullptr, &status);
    int32_t length = 0;
    const UChar* name = ures_getStringByKey(names, code.c_str(), &length, &status);
    std::string out;
    if (U_SUCCESS(status)) icu::UnicodeString(name, length).toUTF8String(out);
    ures_close(names);
    return out;
}

// The name a person writes on mail: CLDR's English name ("Taiwan", "Moldova",
// "British Virgin Islands"), or its variant where that name tells two apart
// by a city ("Congo - Kinshasa" is written "Congo (DRC)"), or its short form
// where the name qualifies the place ("Hong Kong SAR China" as "Hong Kong",
// "Myanmar (Burma)" as "Myanmar"). Empty when CLDR has no name for the code.
std::string NameOnMail(UResourceBundle* english, const std::string& code) {
    std::string name = CldrEnglish(english, "Countries", code);
    if (name.find(" - ") != std::string::npos) {
        if (std::string variant = CldrEnglish(english, "Countries%variant", code); !variant.empty()) return variant;
    }
    if (name.find(" SAR ") != std::string::npos || name.find(" (") != std::string::npos) {
        if (std::string shortName = CldrEnglish(english, "Countries%short", code); !shortName.empty()) return shortName;
    }
    return name;
}

}  // namespace

void CountryTable::NameForMail() {
    UErrorCode status = U_ZERO_ERROR;
    UResourceBundle* english = ures_open(U_ICUDATA_NAME "-region", "en", &status);
    if (U_FAILURE(status)) return;  // the data's English names stand
    for (Country& c : countries_) {
        std::string name = NameOnMail(english, c.code);
        if (name.empty()) continue;
        // CLDR's "&" is written out on mail ("Trinidad and Tobago").
        for (size_t at; (at = name.find(" & ")) != std::string::npos;) name.replace(at, 3, " and ");
        c.name = UpperCase(name);
    }
    ures_close(english);
}

Outcome CountryTable::Load(const std::string& path) {
    byName_.clear();
    indexed_ = false;
    if (Outcome read = ReadDeliveredItems(path, kCountryData, CountryOfLine, countries_); !read) return read;
    SortByCode();
    NameForMail();
    return Outcome::Done();
}

void CountryTable::Read(std::string_view content) {
    countries_.clear();
    for (const std::string& line : RecordLines(DecodeStoredText(std::string(content)))) {
        if (std::optional<Country> c = CountryOfLine(line)) countries_.push_back(std::move(*c));
    }
    SortByCode();
    NameForMail();
    byName_.clear();
    indexed_ = false;
}

void CountryTable::SortByCode() {
    std::sort(countries_.begin(), countries_.end(), [](const Country& a, const Country& b) { return a.code < b.code; });
}

const Country* CountryTable::Find(std::string_view code) const {
    const std::string wanted = UpperCase(code);
    const auto it = std::lower_bound(countries_.begin(), countries_.end(), wanted,
                                     [](const Country& c, const std::string& w) { return c.code < w; });
    return it != countries_.end() && it->code == wanted ? &*it : nullptr;
}

namespace {

// The words of a name but its abbreviations ("P.R.", "SAR", "R.O.C."): a
// word with a dot, or of three capitals at most.
std::string WithoutAbbreviations(std::string_view name) {
    std::string kept;
    for (const std::string& word : SplitOn(name, ' ')) {
        const std::string letters = FoldedLetters(word);
        const bool dotted = word.find('.') != std::string::npos;
        const bool capitals = !letters.empty() && letters.size() <= 3 && UpperCase(word) == word;
        if (!dotted && !capitals) kept += (kept.empty() ? "" : " ") + word;
    }
    return kept;
}

// The name without what it puts in parentheses ("Taiwan (R.O.C.)").
std::string WithoutParentheses(std::string_view name) {
    std::string kept;
    int depth = 0;
    for (const char c : name) {
        depth += c == '(' ? 1 : 0;
        if (depth == 0) kept += c;
        depth -= c == ')' && depth > 0 ? 1 : 0;
    }
    return kept;
}

}  // namespace

std::optional<std::string> CountryTable::CodeOfName(std::string_view name) const {
    const std::string wanted = FoldedLetters(name);
    if (wanted.empty()) return std::nullopt;
    if (wanted.size() == 2 && Find(wanted)) return wanted;
    if (!indexed_) IndexNames();
    auto lookUp = [this](const std::string& folded) -> std::optional<std::string> {
        const auto found = byName_.find(folded);
        if (found == byName_.end() || found->second.empty()) return std::nullopt;
        return found->second;
    };
    if (std::optional<std::string> code = lookUp(wanted)) return code;
    // As people write them: "Taiwan (R.O.C.)", "P.R. China", "Hong Kong SAR".
    for (const std::string& plainer : {WithoutParentheses(name), WithoutAbbreviations(WithoutParentheses(name))}) {
        if (std::optional<std::string> code = lookUp(FoldedLetters(plainer)); code && !FoldedLetters(plainer).empty())
            return code;
    }
    // The start of one country's name, and of no other's ("Hong Kong SAR"
    // of "Hong Kong SAR China").
    constexpr size_t kShortestStart = 6;
    if (wanted.size() < kShortestStart) return std::nullopt;
    std::optional<std::string> only;
    for (const auto& [folded, code] : byName_) {
        if (code.empty() || !folded.starts_with(wanted)) continue;
        if (only && *only != code) return std::nullopt;
        only = code;
    }
    return only;
}

void CountryTable::IndexNames() const {
    indexed_ = true;
    byName_.clear();
    // The names the envelope prints first: they are the program's own and always win.
    for (const Country& c : countries_) byName_[FoldedLetters(c.name)] = c.code;
    // Then the other English names, then the names in other languages; a name
    // two countries share at one step says neither, and no step takes a name
    // an earlier one has.
    std::unordered_map<std::string, std::string> step;
    auto add = [this, &step](const std::string& name, const std::string& code) {
        const std::string folded = FoldedLetters(name);
        if (folded.empty() || byName_.count(folded)) return;
        const auto [at, added] = step.emplace(folded, code);
        if (!added && at->second != code) at->second.clear();
    };
    for (const Country& c : countries_) {
        for (const std::string& english : SplitOn(c.englishNames, ';')) add(english, c.code);
    }
    byName_.merge(step);
    step.clear();
    for (const Country& c : countries_) {
        for (const std::string& other : SplitOn(c.otherNames, ';')) add(other, c.code);
    }
    // CLDR's names in every language ICU carries ("Česko", "Suomi", "Việt Nam").
    int32_t count = 0;
    const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
    for (int32_t i = 0; i < count; ++i) {
        if (locales[i].getCountry()[0] != '\0' || locales[i].getScript()[0] != '\0') continue;  // one per language
        const std::unique_ptr<icu::LocaleDisplayNames> names(icu::LocaleDisplayNames::createInstance(locales[i]));
        if (!names) continue;
        for (const Country& c : countries_) {
            icu::UnicodeString name;
            names->regionDisplayName(c.code.c_str(), name);
            std::string text;
            name.toUTF8String(text);
            if (text != c.code) add(text, c.code);
        }
    }
    byName_.merge(step);
}

bool FormatPrints(const Country& country, char letter) {
    return country.format.find(std::string{'%', letter}) != std::string::npos;
}

bool SuiteIsDistrict(const Country& country) { return FormatPrints(country, 'D'); }

bool PaperIsA4(const std::string& code) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale likely("und", code.c_str());
    likely.addLikelySubtags(status);
    int32_t height = 0, width = 0;
    ulocdata_getPaperSize(likely.getName(), &height, &width, &status);
    constexpr int32_t kA4Height = 297;  // millimetres
    return U_SUCCESS(status) && height == kA4Height;
}

std::string LanguageOf(const Country& country) {
    // ICU's likely-subtags data names the language most written there.
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale likely("und", country.code.c_str());
    likely.addLikelySubtags(status);
    return U_SUCCESS(status) ? std::string(likely.getLanguage()) : std::string();
}

namespace {

// One piece of a format line: a field ('N', 'A', 'C'...) or literal text.
struct Piece {
    char field = 0;
    std::string text;
};

// A field's value; `street` is what the street field ('A') stands for on
// the line being made. Where the format has a district, the suite line holds it.
std::string FieldValue(char field, const AddressParts& p, const std::string& street) {
    switch (field) {
        case 'N': return p.name;
        case 'A': return street;
        case 'D': return p.suite;
        case 'C': return p.city;
        case 'S': return p.state;
        case 'Z': return p.zip;
        default: return {};  // organisation, sorting code: not in a record
    }
}

// A line's pieces with each field's value; a field without a value takes the
// literal text before it along (or, at the start, the text after it).
std::string LineOf(const std::vector<Piece>& pieces, const AddressParts& parts, const std::string& street = {}) {
    std::vector<std::string> out;
    bool dropNextLiteral = false;
    for (const Piece& piece : pieces) {
        if (!piece.field) {
            if (!dropNextLiteral) out.push_back(piece.text);
            dropNextLiteral = false;
            continue;
        }
        const std::string value = TrimBlanks(FieldValue(piece.field, parts, street));
        if (value.empty()) {
            if (!out.empty()) out.pop_back();  // its separator goes with it
            dropNextLiteral = out.empty();
            continue;
        }
        out.push_back(value);
    }
    std::string line;
    for (const std::string& s : out) line += s;
    return TrimBlanks(line);
}

std::vector<std::vector<Piece>> FormatLines(const std::string& format) {
    std::vector<std::vector<Piece>> lines(1);
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            const char code = format[++i];
            if (code == 'n') {
                lines.emplace_back();
            } else {
                lines.back().push_back({code, {}});
            }
        } else if (!lines.back().empty() && !lines.back().back().field) {
            lines.back().back().text += format[i];
        } else {
            lines.back().push_back({0, std::string(1, format[i])});
        }
    }
    return lines;
}

bool HasField(const std::vector<Piece>& line, char field) {
    return std::any_of(line.begin(), line.end(), [field](const Piece& p) { return p.field == field; });
}

// The lines a format line gives. The street field stands for the street and
// the suite (unless the suite is the district), each on its line: what the
// format writes before it goes on the first, what it writes after it on the last.
void AddFormatLine(const std::vector<Piece>& line, const AddressParts& parts, bool suiteIsDistrict,
                   std::vector<std::string>& lines) {
    std::vector<std::string> streets;
    if (!IsBlank(parts.street)) streets.push_back(TrimBlanks(parts.street));
    if (!suiteIsDistrict && !IsBlank(parts.suite)) streets.push_back(TrimBlanks(parts.suite));
    if (!HasField(line, 'A') || streets.size() < 2) {
        lines.push_back(LineOf(line, parts, streets.empty() ? std::string() : streets[0]));
        return;
    }
    const auto street = std::find_if(line.begin(), line.end(), [](const Piece& p) { return p.field == 'A'; });
    lines.push_back(LineOf({line.begin(), street + 1}, parts, streets.front()));
    for (size_t i = 1; i + 1 < streets.size(); ++i) lines.push_back(streets[i]);
    lines.push_back(LineOf({street, line.end()}, parts, streets.back()));
}

// Whether the format's own text already names the country on a line of its
// own, in full or as the start of its name ("ÅLAND" of "ÅLAND ISLANDS").
bool FormatNamesTheCountry(const std::vector<std::vector<Piece>>& format, const std::string& name,
                           const std::string& language) {
    const std::string country = UpperCase(name, language);
    for (const std::vector<Piece>& line : format) {
        if (line.size() != 1 || line[0].field) continue;
        const std::string text = UpperCase(TrimBlanks(line[0].text), language);
        if (!text.empty() && country.starts_with(text)) return true;
    }
    return false;
}

}  // namespace

void CountryTable::SetHome(std::string code) {
    code = UpperCase(TrimBlanks(code));
    home_ = code == "US" ? std::string() : std::move(code);
}

bool CountryTable::IsHome(std::string_view code) const {
    const std::string upper = UpperCase(TrimBlanks(code));
    return (upper == "US" ? std::string() : upper) == home_;
}

std::vector<std::string> AddressLinesAbroad(const Country& country, const AddressParts& parts, bool countryLine) {
    const std::vector<std::vector<Piece>> format = FormatLines(country.format);
    std::vector<std::string> lines;
    const bool suiteIsDistrict = SuiteIsDistrict(country);
    for (const std::vector<Piece>& line : format) AddFormatLine(line, parts, suiteIsDistrict, lines);
    const std::string language = LanguageOf(country);
    if (countryLine && !FormatNamesTheCountry(format, country.name, language)) lines.push_back(country.name);
    std::vector<std::string> printed;
    for (const std::string& line : lines) {
        if (!IsBlank(line)) printed.push_back(UpperCase(TrimBlanks(line), language));
    }
    return printed;
}

bool PostalCodeFits(const Country& country, std::string_view postalCode) {
    if (country.postalPattern.empty()) return true;
    const std::string code = UpperCase(TrimBlanks(postalCode));
    if (CharacterCount(code) > kLongestPostalCode) return false;
    // ICU's matcher keeps its backtracking on the heap, so no input can
    // exhaust the stack; the limits bound it all the same.
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::RegexPattern> pattern(
        icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(country.postalPattern), 0, status));
    if (U_FAILURE(status)) return true;  // a pattern that cannot be read says nothing against the code
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(code);
    const std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(text, status));
    if (U_FAILURE(status)) return true;
    matcher->setTimeLimit(kPostalMatchTimeLimit, status);
    matcher->setStackLimit(kPostalMatchStackBytes, status);
    const bool fits = matcher->matches(status);
    return U_SUCCESS(status) && fits;
}

}  // namespace qm
