#include "model/countries/countries.h"

#include <unicode/locid.h>
#include <unicode/regex.h>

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
    if (fields.size() > 4) c.otherNames = SplitOn(fields[4], ';');
    if (fields.size() > 5) c.required = fields[5];
    if (fields.size() > 6) {
        const std::vector<std::string> called = SplitOn(fields[6], ',');
        if (called.size() == 3) {
            c.cityCalled = called[0];
            c.regionCalled = called[1];
            c.postalCalled = called[2];
        }
    }
    if (fields.size() > 7 && !fields[7].empty()) c.postalExamples = SplitOn(fields[7], ',');
    return c;
}

}  // namespace

Outcome CountryTable::Load(const std::string& path) {
    byName_.clear();
    if (Outcome read = ReadDeliveredItems(path, kCountryData, CountryOfLine, countries_); !read) return read;
    SortByCode();
    IndexNames();
    return Outcome::Done();
}

void CountryTable::Read(std::string_view content) {
    countries_.clear();
    for (const std::string& line : RecordLines(DecodeStoredText(std::string(content)))) {
        if (std::optional<Country> c = CountryOfLine(line)) countries_.push_back(std::move(*c));
    }
    SortByCode();
    IndexNames();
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

std::optional<std::string> CountryTable::CodeOfName(std::string_view name) const {
    const std::string wanted = FoldedLetters(name);
    if (wanted.empty()) return std::nullopt;
    if (wanted.size() == 2 && Find(wanted)) return wanted;
    const auto found = byName_.find(wanted);
    if (found == byName_.end() || found->second.empty()) return std::nullopt;
    return found->second;
}

void CountryTable::IndexNames() {
    byName_.clear();
    // The English names first: they are the program's own and always win.
    for (const Country& c : countries_) byName_[FoldedLetters(c.name)] = c.code;
    std::unordered_map<std::string, std::string> others;
    for (const Country& c : countries_) {
        for (const std::string& other : c.otherNames) {
            const std::string folded = FoldedLetters(other);
            if (folded.empty() || byName_.count(folded)) continue;
            // A name two countries share in some language says neither.
            const auto [at, added] = others.emplace(folded, c.code);
            if (!added && at->second != c.code) at->second.clear();
        }
    }
    byName_.merge(others);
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

std::string FieldValue(char field, const AddressParts& p) {
    switch (field) {
        case 'C': return p.city;
        case 'S': return p.state;
        case 'Z': return p.zip;
        default: return {};  // organisation, district, sorting code: not in a record
    }
}

// A line's pieces with each field's value; a field without a value takes the
// literal text before it along (or, at the start, the text after it).
std::string LineOf(const std::vector<Piece>& pieces, const AddressParts& parts) {
    std::vector<std::string> out;
    bool dropNextLiteral = false;
    for (const Piece& piece : pieces) {
        if (!piece.field) {
            if (!dropNextLiteral) out.push_back(piece.text);
            dropNextLiteral = false;
            continue;
        }
        const std::string value = TrimBlanks(FieldValue(piece.field, parts));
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

}  // namespace

std::vector<std::string> AddressLinesAbroad(const Country& country, const AddressParts& parts) {
    std::vector<std::string> lines{parts.name, parts.street, parts.suite};
    const std::vector<std::vector<Piece>> format = FormatLines(country.format);
    const bool cityKnown = std::any_of(format.begin(), format.end(), [](const auto& l) { return HasField(l, 'C'); });
    for (const std::vector<Piece>& line : format) {
        if (HasField(line, 'N') || HasField(line, 'O')) continue;  // the name stands first, as on every envelope
        if (HasField(line, 'A')) {
            // The street lines stand above; a format that writes the city
            // among them has it here, with what follows on the line.
            std::vector<Piece> rest;
            bool after = false;
            for (const Piece& p : line) {
                if (after) rest.push_back(p);
                after = after || p.field == 'A';
            }
            if (!cityKnown) rest.insert(rest.begin(), Piece{'C', {}});
            if (!rest.empty()) lines.push_back(LineOf(rest, parts));
            continue;
        }
        lines.push_back(LineOf(line, parts));
    }
    if (!cityKnown && std::none_of(format.begin(), format.end(), [](const auto& l) { return HasField(l, 'A'); }))
        lines.push_back(parts.city);
    lines.push_back(country.name);
    std::vector<std::string> printed;
    const std::string language = LanguageOf(country);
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
