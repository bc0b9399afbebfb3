/*
 * Reads a CSV whose header names its columns in words, rather than matching a known export's fixed
 * header, and turns each row into a contact. Each header cell is split into lower-case words and
 * tested against fixed phrase lists in a set order. Mail and phone columns go first, so they never
 * count as addresses. Address fields come next, sorted by kind (home, work or other), and then
 * name and company columns. GenericLayoutOf records the first column for each slot, and
 * GenericContact reads one row through that layout and picks one of its up to three addresses.
 * LooksLikeAddressColumn applies the same word tests to a single header.
 */
#include "model/contacts/csv_generic.h"

#include <algorithm>
#include <array>

#include "model/contacts/contact_fields.h"
#include "model/contacts/us_address.h"
#include "text/text.h"

namespace qm {

namespace {

using Words = std::vector<std::string>;

// The header's words in lower case: letters and digits (any byte above 127
// counts as a letter, so accented words stay whole).
Words WordsOf(const std::string& text) {
    // Starts with one empty word and opens a new one only when the current word has letters, so
    // runs of separators collapse: "Privat: PLZ" gives "privat", "plz", and "E-Mail" gives "e",
    // "mail".
    Words words(1);
    for (char c : AsciiLower(text)) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || static_cast<unsigned char>(c) >= 128;
        if (letter) {
            words.back() += c;
        } else if (!words.back().empty()) {
            words.emplace_back();
        }
    }
    // A trailing separator leaves an empty last word, which is dropped here. The same step makes
    // an empty or all-punctuation header give no words at all, and callers skip those headers.
    if (words.back().empty()) words.pop_back();
    return words;
}

// Whether the words hold the phrase's words one after another.
bool Holds(const Words& words, const Words& wanted) {
    // An empty phrase matches nothing, and the size check keeps the window below from running past
    // the end of the words.
    if (wanted.empty() || wanted.size() > words.size()) return false;
    // Slides a window as long as the phrase over the words: "Home Postal Code" holds "postal" at
    // index 1 and "code" at index 2.
    for (size_t i = 0; i + wanted.size() <= words.size(); ++i) {
        if (std::equal(wanted.begin(), wanted.end(), words.begin() + static_cast<std::ptrdiff_t>(i))) return true;
    }
    return false;
}

// A list of phrases, each split into its words once.
class Phrases {
public:
    // Each phrase is split by WordsOf just like a header, so "code postal" becomes two words
    // matched in a row and "e mail" matches an "E-Mail" header.
    Phrases(std::initializer_list<const char*> phrases) {
        for (const char* p : phrases) words_.push_back(WordsOf(p));
    }
    bool HeldBy(const Words& words) const {
        return std::any_of(words_.begin(), words_.end(), [&](const Words& p) { return Holds(words, p); });
    }

private:
    std::vector<Words> words_;
};

const Phrases& MailOrPhoneWords() {
    // Each phrase list is a function-local static, built once on first use and shared by every
    // later call.
    static const Phrases phrases{"e mail",  "email",     "mail",     "courriel", "correo",   "phone",
                                 "telefon", "téléphone", "telefono", "teléfono", "telefoon", "fax",
                                 "mobile",  "web",       "url",      "screen",   "im"};
    return phrases;
}

const Phrases& WorkWords() {
    static const Phrases phrases{
        "work",      "business", "dienstlich", "geschäftlich", "bureau", "professionnel", "professionnelle",
        "travail",   "trabajo",  "lavoro",     "ufficio",      "werk",   "zakelijk",      "trabalho",
        "comercial", "służbowy", "służbowa",   "praca"};
    return phrases;
}

const Phrases& OtherWords() {
    static const Phrases phrases{"other", "sonstige", "andere", "autre", "otro", "otra",
                                 "altro", "overig",   "outro",  "inny",  "inna"};
    return phrases;
}

const Phrases& ZipWords() {
    static const Phrases phrases{"zip",         "zipcode",       "postal",        "postcode", "plz", "postleitzahl",
                                 "code postal", "código postal", "codigo postal", "cap",      "cep", "kod pocztowy"};
    return phrases;
}

const Phrases& StateWords() {
    static const Phrases phrases{"state",       "bundesland",  "région",      "region",      "provincia", "province",
                                 "prov",        "état",        "etat",        "estado",      "stato",     "provincie",
                                 "województwo", "wojewodztwo", "département", "departement", "county",    "prefecture"};
    return phrases;
}

const Phrases& CountryWords() {
    static const Phrases phrases{"country", "land", "pays", "país", "pais", "paese", "nazione", "kraj"};
    return phrases;
}

const Phrases& CityWords() {
    static const Phrases phrases{"city",   "ort",       "stadt",    "ville",      "ciudad",
                                 "città",  "citta",     "plaats",   "woonplaats", "cidade",
                                 "miasto", "localidad", "località", "localita",   "town"};
    return phrases;
}

const Phrases& StreetWords() {
    static const Phrases phrases{"street", "address",   "adresse",   "anschrift", "straße",    "strasse",
                                 "rue",    "dirección", "direccion", "calle",     "indirizzo", "via",
                                 "adres",  "straat",    "endereço",  "endereco",  "rua",       "ulica"};
    return phrases;
}

// A second address line: a suite or flat, or the district where a country's
// post writes one.
const Phrases& SuiteWords() {
    static const Phrases phrases{
        "suite",        "apt",           "apartment", "unit",     "flat",     "district", "suburb",
        "neighborhood", "neighbourhood", "colonia",   "barangay", "quartier", "bairro",   "extended address"};
    return phrases;
}

const Phrases& DisplayNameWords() {
    static const Phrases phrases{
        "display name", "anzeigename",      "nom à afficher",     "nombre para mostrar", "nome visualizzato",
        "weergavenaam", "nome de exibição", "nome para exibição", "nazwa wyświetlana",   "full name",
        "name"};
    return phrases;
}

const Phrases& FirstNameWords() {
    static const Phrases phrases{"first name", "given name", "vorname",  "prénom", "prenom",
                                 "nombre",     "nome",       "voornaam", "imię",   "imie"};
    return phrases;
}

const Phrases& LastNameWords() {
    static const Phrases phrases{"last name", "family name", "nachname",  "nom",     "apellidos", "apellido",
                                 "cognome",   "achternaam",  "sobrenome", "apelido", "nazwisko"};
    return phrases;
}

const Phrases& CompanyWords() {
    static const Phrases phrases{"company", "organization", "organisation", "firma",       "société",    "societe",
                                 "empresa", "azienda",      "organisatie",  "organização", "organizacja"};
    return phrases;
}

const Phrases& HomeWords() {
    static const Phrases phrases{"home", "privat", "private", "domicile", "casa", "thuis", "prywatny", "prywatna"};
    return phrases;
}

// Both callers test this first, so a header like "E-mail Address", which also holds "address", is
// never read as a street.
bool IsMailOrPhone(const Words& w) { return MailOrPhoneWords().HeldBy(w); }

int KindOf(const Words& w) {
    // The result indexes GenericLayout::columns: 0 home, 1 work, 2 other. Work is tested first, so
    // a header naming both counts as work. A header naming neither, home ones included, lands in
    // 0.
    if (WorkWords().HeldBy(w)) return 1;
    if (OtherWords().HeldBy(w)) return 2;
    return 0;  // home, or said of no kind
}

// Which address field the column holds, or -1.
int FieldOf(const Words& w) {
    // The order decides headers that hold words from two lists. ZIP words win over street words,
    // so "Address Postal Code" is a ZIP column, and suite words are tried last.
    if (ZipWords().HeldBy(w)) return GenericLayout::Zip;
    if (StateWords().HeldBy(w)) return GenericLayout::State;
    if (CountryWords().HeldBy(w)) return GenericLayout::Country;
    if (CityWords().HeldBy(w)) return GenericLayout::City;
    if (StreetWords().HeldBy(w)) {
        const bool second = !w.empty() && (w.back() == "2" || w.back() == "3");
        return second ? GenericLayout::Street2 : GenericLayout::Street;
    }
    if (SuiteWords().HeldBy(w)) return GenericLayout::Street2;
    return -1;
}

// A column of -1 (unset in the layout) or one past the end of a short row reads as empty, so
// callers need no bounds checks.
std::string Cell(const CsvRow& row, int column) {
    if (column < 0 || static_cast<size_t>(column) >= row.fields.size()) return {};
    return TrimBlanks(row.fields[static_cast<size_t>(column)]);
}

}  // namespace

bool LooksLikeAddressColumn(const std::string& header) {
    const Words w = WordsOf(header);
    // An empty word list rules out a blank header before any lookup.
    return !w.empty() && !IsMailOrPhone(w) && FieldOf(w) >= 0;
}

std::optional<GenericLayout> GenericLayoutOf(const std::vector<std::string>& header) {
    GenericLayout layout;
    // Every address slot starts at -1, the unset value that Cell reads as empty.
    for (auto& kind : layout.columns) std::fill(std::begin(kind), std::end(kind), -1);
    bool contactColumn = false;
    for (size_t i = 0; i < header.size(); ++i) {
        const Words w = WordsOf(header[i]);
        const int column = static_cast<int>(i);
        // A header with no words, such as an empty cell, claims no column.
        if (w.empty()) continue;
        if (IsMailOrPhone(w)) {
            contactColumn = true;
            continue;
        }
        if (const int field = FieldOf(w); field >= 0) {
            int& slot = layout.columns[KindOf(w)][field];
            // The first column of a kind and field wins. A later one, such as a second "Postcode"
            // of the same kind, keeps only its trimmed header in unread.
            if (slot < 0) {
                slot = column;
            } else {
                layout.unread.push_back(TrimBlanks(header[i]));
            }
            // homeNamed is set for the whole header: one home-named address column marks every
            // kind-0 address as home, which decides the work address in GenericContact.
            layout.homeNamed = layout.homeNamed || HomeWords().HeldBy(w);
            layout.anyAddress = true;
            contactColumn = true;
        } else if (FirstNameWords().HeldBy(w)) {  // before the display name: "First Name" holds "Name"
            if (layout.firstName < 0) layout.firstName = column;
            contactColumn = true;
        } else if (LastNameWords().HeldBy(w)) {
            if (layout.lastName < 0) layout.lastName = column;
            contactColumn = true;
        } else if (DisplayNameWords().HeldBy(w)) {
            if (layout.displayName < 0) layout.displayName = column;
            contactColumn = true;
        } else if (CompanyWords().HeldBy(w)) {
            if (layout.company < 0) layout.company = column;
            contactColumn = true;
        }
    }
    // Any mail, phone, address, name or company column makes the header usable. A header with only
    // other columns gives no layout.
    if (!contactColumn) return std::nullopt;
    return layout;
}

Contact GenericContact(const GenericLayout& layout, const CsvRow& row) {
    Contact contact;
    // The name falls back from the display name, to first and last name joined by a space, then to
    // the company.
    contact.name = Cell(row, layout.displayName);
    if (contact.name.empty())
        contact.name = JoinNonEmpty({Cell(row, layout.firstName), Cell(row, layout.lastName)}, " ");
    if (contact.name.empty()) contact.name = Cell(row, layout.company);
    struct Candidate {
        std::string street, street2, city, state, zip, country;
        // A state or country alone does not make an address: it needs a street, a city or a ZIP.
        bool Empty() const { return street.empty() && city.empty() && zip.empty(); }
    };
    std::array<Candidate, GenericLayout::kKinds> addresses;
    for (int k = 0; k < GenericLayout::kKinds; ++k) {
        const int* c = layout.columns[k];
        Candidate& a = addresses[static_cast<size_t>(k)];
        // The braced order must match Candidate's members: street, street2, city, state, zip,
        // country.
        a = {Cell(row, c[GenericLayout::Street]), Cell(row, c[GenericLayout::Street2]),
             Cell(row, c[GenericLayout::City]),   Cell(row, c[GenericLayout::State]),
             Cell(row, c[GenericLayout::Zip]),    Cell(row, c[GenericLayout::Country])};
        // Runs before the choice below, so IsUsAddress and the state test see the state and ZIP as
        // this call leaves them.
        PartStateFromZip(a.state, a.zip);
    }
    // A US address with its state before one whose state the ZIP must give.
    const Candidate* chosen = nullptr;
    // The state pass runs first, and the !chosen guard keeps the earliest match in kind order:
    // home, work, other. With home in Berlin and work in Austin, TX, the work address is taken on
    // the first pass.
    for (const bool withState : {true, false}) {
        for (const Candidate& a : addresses) {
            if (!chosen && !a.Empty() && IsUsAddress(a.country, a.state, a.zip) && withState != IsBlank(a.state))
                chosen = &a;
        }
    }
    // When no candidate is a US address, the first non-empty one in kind order is taken.
    for (const Candidate& a : addresses) {
        if (!chosen && !a.Empty()) chosen = &a;
    }
    // A company already used as the contact's name is not repeated as its company.
    if (layout.company >= 0 && Cell(row, layout.company) != contact.name) contact.company = Cell(row, layout.company);
    if (chosen) {
        // One address said of no kind beside a company is the company's, as
        // a sheet typed by hand (Company, Address Line 1, City, ...) means it.
        const bool unlabelled = chosen == &addresses[0] && !layout.homeNamed;
        // A kind-0 address is therefore the work address only when no column names home and the
        // row has a company. Without a company it stays home.
        contact.workAddress = chosen == &addresses[1] || (unlabelled && !contact.company.empty());
        SetStreet(contact, chosen->street, chosen->street2);
        contact.city = chosen->city;
        contact.state = chosen->state;
        contact.zip = chosen->zip;
        contact.country = chosen->country;
    }
    return contact;
}

}  // namespace qm
