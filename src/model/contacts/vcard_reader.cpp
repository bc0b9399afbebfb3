// vCard 2.1, 3.0 and 4.0: folded lines, quoted-printable values, declared
// character sets, and the name and address of each card.
#include <algorithm>
#include <utility>

#include "model/contacts/contact_fields.h"
#include "model/contacts/contact_text.h"
#include "model/contacts/contacts.h"
#include "model/contacts/us_address.h"
#include "text/text.h"
#include "text/encoding.h"

namespace qm {

namespace {

struct Property {
    std::string name;                                         // upper-case, without its group
    std::vector<std::pair<std::string, std::string>> params;  // upper-case names; bare 2.1 values have an empty name
    std::string value;
    // Whether a parameter of that name (or a bare one) lists `wanted`.
    bool Has(const std::string& param, const std::string& wanted) const {
        for (const auto& [n, v] : params) {
            if (AsciiLower(n) != AsciiLower(param) && !n.empty()) continue;
            for (const std::string& item : SplitOn(v, ',')) {
                if (AsciiLower(TrimBlanks(item)) == AsciiLower(wanted)) return true;
            }
        }
        return false;
    }
    std::string Param(const std::string& param) const {
        for (const auto& [n, v] : params) {
            if (AsciiLower(n) == AsciiLower(param)) return v;
        }
        return {};
    }
};

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string DecodeQuotedPrintable(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '=' && i + 2 < text.size() + 0 && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Latin-1 or Windows-1252 bytes to UTF-8.
std::string SingleByteToUtf8(std::string_view text) { return Cp1252ToUtf8(text); }

// Splits at unescaped `separator`s, resolving the escapes of each part.
std::vector<std::string> Components(std::string_view value, char separator) {
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            parts.back() += (next == 'n' || next == 'N') ? '\n' : next;
        } else if (c == separator) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

// Logical lines: folded lines joined, and for quoted-printable values the soft
// line breaks ("=" at the end) joined too.
std::vector<std::pair<std::string, size_t>> LogicalLines(std::string_view text) {
    std::vector<std::pair<std::string, size_t>> lines;
    size_t pos = 0, number = 0;
    bool softBreak = false;
    // Of the logical line being joined: its name and parameters up to the
    // first ":" (lower-cased), read once as the pieces come, never again.
    std::string head;
    bool headDone = false;
    auto takeHead = [&](std::string_view piece) {
        if (headDone) return;
        const size_t colon = piece.find(':');
        head += AsciiLower(piece.substr(0, colon));
        headDone = colon != std::string_view::npos;
    };
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos = end + 1;
        ++number;
        if (softBreak && !lines.empty()) {
            lines.back().first += line;
            takeHead(line);
        } else if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !lines.empty()) {
            lines.back().first += line.substr(1);
            takeHead(line.substr(1));
        } else {
            lines.emplace_back(std::string(line), number);
            head.clear();
            headDone = false;
            takeHead(line);
        }
        const std::string& current = lines.back().first;
        softBreak = !current.empty() && current.back() == '=' && head.find("quoted-printable") != std::string::npos;
        if (softBreak) lines.back().first.pop_back();
    }
    return lines;
}

Property ParseProperty(const std::string& line) {
    Property p;
    // The name and parameters end at the first ":" outside quotes.
    size_t colon = std::string::npos;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon == std::string::npos) return p;
    std::vector<std::string> head = SplitOn(line.substr(0, colon), ';');
    std::string name = head[0];
    if (const size_t dot = name.find('.'); dot != std::string::npos) name = name.substr(dot + 1);
    for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    p.name = name;
    for (size_t i = 1; i < head.size(); ++i) {
        const size_t eq = head[i].find('=');
        if (eq == std::string::npos)
            p.params.emplace_back("", head[i]);
        else
            p.params.emplace_back(head[i].substr(0, eq), head[i].substr(eq + 1));
    }
    p.value = line.substr(colon + 1);
    if (AsciiLower(p.Param("ENCODING")) == "quoted-printable" || p.Has("", "QUOTED-PRINTABLE")) {
        p.value = DecodeQuotedPrintable(p.value);
    }
    const std::string charset = AsciiLower(TrimBlanks(p.Param("CHARSET")));
    // A declared set is converted from (an unknown one read as Windows-1252);
    // undeclared bytes that are not UTF-8 (an old phone's Latin-1) are read as
    // Windows-1252.
    if (!charset.empty() && charset != "utf-8" && charset != "utf8" && charset != "us-ascii") {
        std::optional<std::string> converted = CharsetToUtf8(p.value, charset);
        p.value = converted ? std::move(*converted) : SingleByteToUtf8(p.value);
    } else if (!IsValidUtf8(p.value)) {
        p.value = SingleByteToUtf8(p.value);
    }
    return p;
}

bool Preferred(const Property& p) {
    if (p.Has("TYPE", "pref") || p.Has("", "PREF")) return true;
    const std::string pref = p.Param("PREF");
    return !pref.empty() && pref == "1";
}

struct CardAddress {
    std::vector<std::string> parts;   // the seven ADR components
    std::vector<std::string> firsts;  // the first value of each (before an unescaped comma)
    bool preferred = false, home = false, work = false, us = false;
    bool stated = false;  // the state is given, not left to the ZIP database
};

// The parts between each unescaped `separator`, their escapes kept.
std::vector<std::string> RawParts(std::string_view value, char separator) {
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            parts.back() += value.substr(i, 2);
            ++i;
        } else if (value[i] == separator) {
            parts.emplace_back();
        } else {
            parts.back() += value[i];
        }
    }
    return parts;
}

CardAddress ReadAddress(const Property& p) {
    CardAddress a;
    // An unescaped comma parts the values of a component; an escaped one is
    // part of the text ("Korea\, Republic of").
    std::vector<std::string> raw = RawParts(p.value, ';');
    raw.resize(7);
    for (const std::string& part : raw) {
        a.parts.push_back(Components(part, '\0')[0]);
        a.firsts.push_back(TrimBlanks(Components(RawParts(part, ',')[0], '\0')[0]));
    }
    a.preferred = Preferred(p);
    a.home = p.Has("TYPE", "home");
    a.work = p.Has("TYPE", "work");
    std::string state = a.firsts[4], zip = a.firsts[5];
    PartStateFromZip(state, zip);
    a.parts[4] = a.firsts[4] = state;
    a.parts[5] = a.firsts[5] = zip;
    a.us = IsUsAddress(a.firsts[6], state, zip);
    a.stated = !IsBlank(state);
    return a;
}

// Of several addresses: the preferred US one, else the home, work or first
// US one, else the first (which is then reported as not in the US). One
// that gives its state goes before one whose state the ZIP must give.
const CardAddress* ChooseAddress(const std::vector<CardAddress>& addresses) {
    for (const bool stated : {true, false}) {
        for (bool (*wanted)(const CardAddress&) :
             {+[](const CardAddress& a) { return a.preferred; }, +[](const CardAddress& a) { return a.home; },
              +[](const CardAddress& a) { return a.work; }, +[](const CardAddress&) { return true; }}) {
            for (const CardAddress& a : addresses) {
                if (a.us && a.stated == stated && wanted(a)) return &a;
            }
        }
    }
    return addresses.empty() ? nullptr : &addresses.front();
}

// The name a structured N gives: given, additional and family names, with
// the prefix before and the suffix after.
std::string NameOfN(const std::string& value) {
    const std::vector<std::string> parts = Components(value, ';');
    std::vector<std::string> ordered;
    if (parts.size() > 3) ordered.push_back(parts[3]);
    if (parts.size() > 1) ordered.push_back(parts[1]);
    if (parts.size() > 2) ordered.push_back(parts[2]);
    ordered.push_back(parts[0]);
    if (parts.size() > 4) ordered.push_back(parts[4]);
    return JoinNonEmpty(ordered, " ");
}

// A delivery label, standing for an address of free text.
std::optional<CardAddress> LabelAddress(const std::vector<Property>& card) {
    for (const Property& p : card) {
        if (p.name != "LABEL") continue;
        CardAddress label;
        label.parts.assign(7, "");
        label.firsts.assign(7, "");
        label.parts[2] = Components(p.value, '\x01')[0];
        label.work = p.Has("TYPE", "work");
        return label;
    }
    return std::nullopt;
}

// The chosen address's street lines, city, state, ZIP and country.
void SetAddress(Contact& contact, const CardAddress& address) {
    contact.workAddress = address.work && !address.home;
    const std::vector<std::string>& parts = address.parts;
    std::string street = Components(parts[2], '\x01')[0];
    std::string extended = parts[1], box = parts[0];
    if (TrimBlanks(street).empty()) street = std::exchange(box, std::string());       // a PO box alone
    if (TrimBlanks(street).empty()) street = std::exchange(extended, std::string());  // the street put first
    // A street put where the extended address goes, and the flat where
    // the street goes; a company or building name in the street's place
    // stays above the street, as it is written.
    // A military address's "Unit 2050 Box 4190" is its street.
    if (IsSecondaryUnit(street) && !IsBlank(extended) && !IsSecondaryUnit(extended)) std::swap(street, extended);
    SetStreet(contact, street, JoinNonEmpty({extended, box}, ", "));  // a box beside a street goes below it
    contact.city = address.firsts[3];
    contact.state = address.firsts[4];
    contact.zip = address.firsts[5];
    contact.country = address.firsts[6];
}

Contact CardContact(const std::vector<Property>& card) {
    Contact contact;
    std::string fn, n, org;
    std::vector<CardAddress> addresses;
    for (const Property& p : card) {
        if (p.name == "FN" && fn.empty()) fn = TrimBlanks(Components(p.value, '\x01')[0]);
        if (p.name == "N" && n.empty()) n = NameOfN(p.value);
        if (p.name == "ORG" && org.empty()) org = TrimBlanks(Components(p.value, ';')[0]);
        // An ADR of empty parts is none.
        if (p.name == "ADR" && p.value.find_first_not_of("; ,\t") != std::string::npos) {
            addresses.push_back(ReadAddress(p));
        }
    }
    contact.name = !fn.empty() ? fn : !n.empty() ? n : org;
    if (contact.name != org) contact.company = org;
    if (addresses.empty()) {
        if (std::optional<CardAddress> label = LabelAddress(card)) addresses.push_back(std::move(*label));
    }
    if (const CardAddress* address = ChooseAddress(addresses)) SetAddress(contact, *address);
    return contact;
}

}  // namespace

Outcome ReadVCardContacts(std::string_view content, std::vector<Contact>& contacts) {
    if (content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
    (void)ReadVCardPiece(content, 1, 0, contacts);  // a whole file: nothing to add
    return Outcome::Done();
}

size_t ReadVCardPiece(std::string_view content, size_t firstLine, size_t cardsBefore, std::vector<Contact>& contacts) {
    const std::vector<std::pair<std::string, size_t>> lines = LogicalLines(content);
    // Each line's step of the BEGIN/END count, and from each line on the
    // lowest count reached: a BEGIN inside a card holds a card of its own
    // only when the outer card is still ended afterwards.
    std::vector<int> count(lines.size() + 1, 0), lowestAfter(lines.size() + 1, 0);
    std::vector<std::string> lowered(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        lowered[i] = AsciiLower(TrimBlanks(lines[i].first));
        const int step = lowered[i] == "begin:vcard" || lowered[i].ends_with(":begin:vcard") ? 1
                         : lowered[i] == "end:vcard"                                         ? -1
                                                                                             : 0;
        count[i + 1] = count[i] + step;
    }
    lowestAfter[lines.size()] = count[lines.size()];
    for (size_t i = lines.size(); i-- > 0;) lowestAfter[i] = std::min(count[i + 1], lowestAfter[i + 1]);

    std::vector<Property> card, loose;  // loose: lines outside any card
    size_t looseLine = 0;
    int depth = 0;     // 1 inside a card, more inside a card it holds
    int cardBase = 0;  // the count before the card's BEGIN
    size_t cardNumber = cardsBefore, cardLine = 0;
    auto where = [&] { return "card " + std::to_string(cardNumber) + " (line " + std::to_string(cardLine) + ")"; };
    // A card read as far as it goes, with what was wrong with it said.
    auto readAnyway = [&](const std::vector<Property>& properties, std::string place, std::string note) {
        Contact contact = CardContact(properties);
        contact.where = std::move(place);
        contact.note = std::move(note);
        contacts.push_back(std::move(contact));
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& lower = lowered[i];
        const size_t number = lines[i].second + firstLine - 1;
        if (lower.empty()) continue;
        const bool begins = count[i + 1] > count[i];
        if (begins && depth > 0) {
            // Held by this card (a 2.1 AGENT, or nested as Android writes it) when the card still ends later.
            if (depth > 1 || lowestAfter[i + 1] <= cardBase) {
                ++depth;
                continue;
            }
            readAnyway(card, where(), "the card is never ended; line " + std::to_string(number) + " begins another");
            depth = 0;
        }
        if (begins && lower == "begin:vcard") {
            depth = 1;
            cardBase = count[i];
            card.clear();
            loose.clear();
            cardLine = number;
            ++cardNumber;
        } else if (begins) {
            continue;  // "AGENT:BEGIN:VCARD" outside a card
        } else if (count[i + 1] < count[i]) {
            if (depth == 0) {
                if (loose.empty()) {
                    Contact broken;
                    broken.where = "line " + std::to_string(number);
                    broken.problem = "END:VCARD without BEGIN:VCARD";
                    contacts.push_back(std::move(broken));
                } else {
                    readAnyway(loose, "line " + std::to_string(looseLine), "the card has no BEGIN:VCARD");
                    loose.clear();
                }
                continue;
            }
            if (--depth > 0) continue;
            Contact contact = CardContact(card);
            contact.where = where();
            contacts.push_back(std::move(contact));
        } else if (depth == 1) {
            card.push_back(ParseProperty(TrimBlanks(lines[i].first)));
        } else if (depth == 0) {
            if (loose.empty()) looseLine = number;
            loose.push_back(ParseProperty(TrimBlanks(lines[i].first)));
        }
    }
    if (depth > 0) readAnyway(card, where(), "the card is never ended (END:VCARD)");
    return cardNumber - cardsBefore;
}

}  // namespace qm
