// Contacts from the files people keep them in (CSV exports of contact
// managers, vCard 2.1 to 4.0), and their way into an address book.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/addressbook/record_store.h"
#include "os/outcome.h"

namespace qm {

// One contact as read, in UTF-8, with where it stands in its file. A card
// that could not be read has only `where` and the `problem` found.
struct Contact {
    std::string name, street, suite, city, state, zip, country;
    std::string where;         // "line 12" or "card 3 (line 40)"
    std::string problem;       // why the card could not be read, empty when it was
    std::string note;          // what was wrong with a card read all the same
    std::string company;       // the organisation, when the card names a person too
    bool workAddress = false;  // the address is the company's (work, business)
};

enum class ContactFormat { Csv, VCard, Ldif };

// Why a file is none of the contacts files Quillmark reads, naming those it reads.
inline constexpr const char* kNoContactsFile =
    "no contacts file Quillmark reads: no header of a contacts export in its first lines. Quillmark reads vCard "
    "(.vcf), LDIF (.ldif), and CSV exported by Google Contacts, Outlook, Thunderbird or Evolution or with a header "
    "naming its Name, Street, City, State and ZIP columns";

// LDIF when the first line that is no comment begins with "dn:" or is
// "version: 1", vCard when a line reads "BEGIN:VCARD", else by the file name's
// extension (.ldif, .ldi, .vcf, .vcard), else CSV. The content as read from the file, in any of the
// encodings ContactFileText takes.
ContactFormat FormatOf(std::string_view content, const std::string& fileName);

// The contacts of a file's content as read from the file (see
// contact_text.h), added to `contacts`; a card that cannot be read is added
// with its problem, the others are read on. Failed, with the reason naming
// the line ("line 7: a quoted field is not closed"; the outcome's path is
// empty: the caller knows the file), when the file as a whole cannot be read.
// The two readers below take text already made UTF-8 with LF line ends.
Outcome ReadContacts(std::string_view content, ContactFormat format, std::vector<Contact>& contacts);
Outcome ReadCsvContacts(std::string_view content, std::vector<Contact>& contacts);    // csv_dialects.cpp
Outcome ReadVCardContacts(std::string_view content, std::vector<Contact>& contacts);  // vcard_reader.cpp
Outcome ReadLdifContacts(std::string_view content, std::vector<Contact>& contacts);   // ldif_reader.cpp

// The cards of a piece of a vCard file whose first line is line `firstLine`
// of the file, numbered after the `cardsBefore` cards before it; returns how
// many cards began in it.
size_t ReadVCardPiece(std::string_view text, size_t firstLine, size_t cardsBefore, std::vector<Contact>& contacts);

// A US country: empty, "US", "USA", "United States", "United States of
// America", in any letter case.
bool IsUnitedStates(std::string_view country);

}  // namespace qm
