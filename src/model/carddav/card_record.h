// A card of a connected address book and the record it gives: read with the
// rules of an import of contacts (a card without a postal address, or one
// those rules skip, gives none), written as a new card, or changed in its
// address and name only, every other property (phones, e-mail addresses,
// photos, notes, properties Quillmark does not know) kept as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/carddav/mirror.h"
#include "model/countries/countries.h"
#include "model/zip/zip_table.h"

namespace qm {

struct CardRecord {
    std::optional<RecordTexts> record;
    std::string skipped;  // why the card gives no record
};

CardRecord RecordOfCard(std::string_view card, const ZipTable& zips, const CountryTable& countries);

// A vCard 3.0 of the record, with the UID.
std::string NewCard(const RecordTexts& record, const std::string& uid, const CountryTable& countries);

// The card with the record's address in place of the one Quillmark reads
// (the preferred, else the home, else the work, else the first ADR; one is
// added when there is none), and its name (FN, and N when the card has one)
// when the record's name is another than `before`'s. Lines not touched stay
// byte for byte.
std::string CardWithRecord(std::string_view card, const RecordTexts& before, const RecordTexts& after,
                           const CountryTable& countries);

// A new card's UID: 32 random hexadecimal digits.
std::string NewCardUid();

}  // namespace qm
