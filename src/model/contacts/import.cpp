#include "model/contacts/import.h"

#include <algorithm>
#include <utility>

#include "model/addressbook/pasted_address.h"
#include "model/contacts/contact_fields.h"
#include "model/contacts/us_address.h"
#include "text/text.h"
#include "text/encoding.h"
#include "text/letters.h"

namespace qm {

namespace {

// What makes two records the same addressee: name, street and ZIP.
std::string RecordKey(std::string_view name, std::string_view street, std::string_view zip) {
    std::string key;
    key.reserve(name.size() + street.size() + zip.size() + 2);
    key.append(name).append(1, '^').append(street).append(1, '^').append(zip);  // "^" is in no field
    return key;
}

// The street and its suite on one line: "77 Commerce St Suite 210".
std::string JoinStreetAndSuite(const std::string& street, const std::string& suite) {
    const std::string s = TrimBlanks(street), t = TrimBlanks(suite);
    return t.empty() ? s : s.empty() ? t : s + " " + t;
}

// "CITY ST ZIP" of a contact, for saying which address was not taken.
std::string JoinedAddressEnd(const Contact& c) {
    std::string text = TrimBlanks(c.city);
    for (const std::string& part : {TrimBlanks(c.state), TrimBlanks(c.zip)}) {
        if (!part.empty()) text += (text.empty() ? "" : " ") + part;
    }
    return text.empty() ? "no city, state or ZIP" : text;
}

// An address given as one text ("123 Home St\nHome City, HM 12345", or
// "1600 Amphitheatre Pkwy, Mountain View, CA 94043") split by the rules of a
// pasted address block: its lines, or its commas made line breaks one by
// one until the last line reads as a US city line.
void SplitFreeText(Contact& c) {
    if (!IsBlank(c.city) || !IsBlank(c.state) || !IsBlank(c.zip)) return;
    std::vector<std::string> lines;
    for (const std::string* part : {&c.street, &c.suite}) {
        for (const std::string& line : SplitOn(*part, '\n')) {
            if (!IsBlank(line)) lines.push_back(TrimBlanks(line));
        }
    }
    // A last line (or last part of it) naming the country goes; a state
    // written out becomes its code.
    if (!lines.empty() && !IsBlank(lines.back()) && IsUnitedStates(lines.back())) lines.pop_back();
    if (lines.empty()) return;
    if (const size_t comma = lines.back().rfind(','); comma != std::string::npos) {
        const std::string last = lines.back().substr(comma + 1);
        if (!IsBlank(last) && IsUnitedStates(last)) lines.back() = TrimBlanks(lines.back().substr(0, comma));
    }
    lines.back() = WithStateCode(lines.back());
    std::string text = JoinNonEmpty(lines, "\n");
    // An address is a few short lines: a longer text is no address to split.
    constexpr size_t kLongestAddress = 1000;
    constexpr int kMostCommas = 8;
    if (text.size() > kLongestAddress) return;
    for (int commas = 0; commas <= kMostCommas; ++commas) {
        const std::optional<AddresseeForm> form = SplitAddressBlock("name\n" + text);
        // A city holds no comma, and a street is wanted: else the next comma breaks the line.
        if (form && !IsBlank(form->Street) && form->City.find(',') == std::string::npos) {
            c.street = form->Street;
            c.suite = form->Suite;
            c.city = form->City;
            c.state = form->State;
            c.zip = form->Zip;
            return;
        }
        const size_t comma = text.find(',');
        if (comma == std::string::npos) return;
        text.replace(comma, 1, "\n");
    }
}

// A company's address reads, in the order the Postal Service wants: the
// person, the company, the street with its suite.
void PutCompanyFirst(Contact& c) {
    if (!c.workAddress || IsBlank(c.company) || IsBlank(c.name)) return;
    c.suite = JoinStreetAndSuite(c.street, c.suite);
    c.street = TrimBlanks(c.company);
}

// Whether two spellings name the same city: letter case, accents, spaces
// and dots aside ("APO" is the ZIP database's "Apo", "San José" its "San Jose").
bool SameCity(std::string_view a, std::string_view b) { return FoldedLetters(a) == FoldedLetters(b); }

// The contact as the book holds it, every letter as the card writes it.
AddresseeForm BookFormOf(const Contact& c, std::string country) {
    return {c.name, c.street, c.suite, c.city, c.state, c.zip, std::move(country)};
}

// Adds the contact's form once: a name, street and ZIP the book or the import
// has already are counted as present.
void AddOnce(const std::string& fileName, const Contact& c, AddresseeForm form, ImportReport& report) {
    if (!report.known.insert(RecordKey(form.Name, form.Street, form.Zip)).second) {
        ++report.present;
        report.presentFrom.push_back({fileName, c.where, "already in the address book"});
        return;
    }
    report.addedFrom.push_back({fileName, c.where, "to add"});
    report.added.push_back(std::move(form));
}

// Files a contact abroad as it is given, with its country's code. Where the
// country's suite line is its district, a flat or unit the card gives there
// goes before the street ("Unit 5, 18 Rizal St"), and the line is left to
// the district.
void AddAbroad(const std::string& fileName, const Contact& c, const Country& country, ImportReport& report) {
    AddresseeForm form = BookFormOf(c, country.code);
    if (SuiteIsDistrict(country) && IsSecondaryUnit(form.Suite)) {
        form.Street = TrimBlanks(form.Suite) + ", " + TrimBlanks(form.Street);
        form.Suite.clear();
    }
    if (!IsBlank(form.Zip) && !PostalCodeFits(country, form.Zip)) {
        report.notes.push_back(
            {fileName, c.where, form.Zip + " is not a postal code of " + country.name + " as its post writes them"});
    }
    AddOnce(fileName, c, std::move(form), report);
}

// Why a contact as read cannot be filed anywhere; empty when it can.
std::string ReasonToSkip(const Contact& c) {
    if (!c.problem.empty()) return c.problem;
    if (IsBlank(c.street) || (IsBlank(c.city) && IsBlank(c.zip))) return "no postal address";
    if (IsBlank(c.name)) return "no name";
    // "???" on an envelope reaches nobody; a name in any script is a name.
    if (!HasLetter(c.name)) return "a name with no letter (" + TrimBlanks(c.name) + ")";
    return {};
}

// Files a contact in the United States: its state as a code, city and state
// from the ZIP database where the contact leaves them empty. A city the
// contact gives is never replaced: without a state, a city that is not the
// ZIP's says the address is not in the United States ("10115 Berlin"); with
// one, the city is kept as written and the difference noted. A ZIP the
// database does not know is kept (the database is not complete) and said.
void AddInUnitedStates(const std::string& fileName, const Contact& c, const ZipTable& zips, ImportReport& report) {
    auto skip = [&](const std::string& reason) { report.skipped.push_back({fileName, c.where, reason}); };
    AddresseeForm form = BookFormOf(c, {});
    if (const std::string code = UsStateCode(form.State); !code.empty()) form.State = code;  // "Texas" -> "TX"
    const ZipEntry* known = zips.Find(std::string_view(form.Zip).substr(0, 5));
    const bool otherCity = known && !IsBlank(form.City) && !SameCity(form.City, known->City);
    if (otherCity && IsBlank(form.State)) {
        skip("an address outside the United States (" + JoinedAddressEnd(c) + "; ZIP " + form.Zip + " is " +
             known->City + " " + known->State + ")");
        return;
    }
    if (otherCity) {
        report.notes.push_back({fileName, c.where,
                                "ZIP " + form.Zip + " is " + known->City + " " + known->State + ", not " + form.City +
                                    ": the city is kept as given"});
    } else if (known) {
        if (IsBlank(form.City)) form.City = known->City;
        if (IsBlank(form.State)) form.State = known->State;
    }
    if (IsBlank(form.State) && zips.Size() == 0) {
        // Said once: without the database no city or state comes from a ZIP code.
        if (!std::exchange(report.zipDatabaseMissingSaid, true)) {
            report.notes.push_back({fileName, "",
                                    "the ZIP database (envelope.dat) was not found, so no city or state can be "
                                    "filled in from a ZIP code"});
        }
        skip("no state, and no ZIP database to find it from " + form.Zip);
        return;
    }
    if (IsBlank(form.State)) {
        skip("no state, and the ZIP database does not know " + form.Zip);
        return;
    }
    if (!known && zips.Size() > 0) report.unknownZips.push_back({fileName, c.where, form.Zip});
    AddOnce(fileName, c, std::move(form), report);
}

// One contact as read: skipped with its reason, filed abroad, or filed in
// the United States.
void PlanContact(const std::string& fileName, Contact c, const ZipTable& zips, const CountryTable& countries,
                 ImportReport& report) {
    // Every line said of a contact names it: "card 16 (line 102), Carmen Rivera".
    if (!IsBlank(c.name)) c.where += (c.where.empty() ? "" : ", ") + TrimBlanks(c.name);
    if (!c.note.empty()) report.notes.push_back({fileName, c.where, c.note});
    SplitFreeText(c);
    PutCompanyFirst(c);
    auto skip = [&](const std::string& reason) { report.skipped.push_back({fileName, c.where, reason}); };
    if (const std::string reason = ReasonToSkip(c); !reason.empty()) {
        skip(reason);
        return;
    }
    // The United States by any name the country data knows ("Vereinigte Staaten").
    if (!IsUnitedStates(c.country)) {
        if (const std::optional<std::string> code = countries.CodeOfName(c.country); code && *code == "US")
            c.country = "USA";
    }
    // A territory named as the country, by any name the country data knows,
    // is the state of a US address.
    std::string territory = UsTerritoryCode(c.country);
    if (const std::optional<std::string> code = countries.CodeOfName(c.country);
        territory.empty() && code && IsUsTerritoryCode(*code))
        territory = *code;
    if (!territory.empty()) {
        if (IsBlank(c.state)) c.state = territory;
        c.country.clear();
    }
    if (IsUsAddress(c.country, c.state, c.zip)) {
        AddInUnitedStates(fileName, c, zips, report);
        return;
    }
    if (const std::optional<std::string> code = countries.CodeOfName(c.country); code && *code != "US") {
        AddAbroad(fileName, c, *countries.Find(*code), report);
    } else if (!IsUnitedStates(c.country)) {
        skip("an address outside the United States (" + TrimBlanks(c.country) + ")");
    } else if (IsBlank(c.country)) {
        skip("an address outside the United States (" + JoinedAddressEnd(c) + ")");
    } else {
        skip("no US state and ZIP (" + JoinedAddressEnd(c) + ")");
    }
}

}  // namespace

void PlanImport(const std::string& fileName, const std::vector<Contact>& contacts, const RecordStore& book,
                const ZipTable& zips, const CountryTable& countries, ImportReport& report) {
    if (!report.bookKnown) {
        for (const AddresseeRecord& r : book.entries) {
            report.known.insert(
                RecordKey(r.Get(AddresseeRecord::Name), r.Get(AddresseeRecord::Street), r.Get(AddresseeRecord::Zip)));
        }
        report.bookKnown = true;
    }
    if (contacts.empty()) report.notes.push_back({fileName, "", "no contact in it"});
    for (const Contact& c : contacts) PlanContact(fileName, c, zips, countries, report);
}

std::string ImportReportText(const ImportReport& report, bool dryRun, size_t unreadableFiles) {
    std::string text;
    for (const ImportReport::Entry& e : report.skipped)
        text += "skipped: " + e.file + ", " + e.where + ": " + e.what + "\n";
    for (const ImportReport::Entry& e : report.notes) {
        text += "note: " + e.file + (e.where.empty() ? "" : ", " + e.where) + ": " + e.what + "\n";
    }
    for (const ImportReport::Entry& e : report.unknownZips) {
        text += "note: " + e.file + ", " + e.where + ": the ZIP database does not know " + e.what + "; kept as given\n";
    }
    text += std::string(dryRun ? "would add " : "added ") + std::to_string(report.added.size()) + ", already present " +
            std::to_string(report.present) + ", skipped " + std::to_string(report.skipped.size());
    if (unreadableFiles > 0)
        text += ", " + std::to_string(unreadableFiles) + (unreadableFiles == 1 ? " file" : " files") + " not read";
    return text + "\n";
}

}  // namespace qm
