// Contacts exported as LDIF (RFC 2849) by Thunderbird, Evolution and abook:
// one entry per contact, its lines folded and its values plain or base64,
// parsed with OpenLDAP's LDIF functions. A value that points to a URL
// ("jpegPhoto:< file:///...") is never fetched.
//
// The address attributes read: the standard postalAddress and
// homePostalAddress (lines apart by "$"), street, l, st, postalCode, c, co;
// Thunderbird's mozillaHomeStreet, mozillaHomeStreet2, mozillaHomeLocalityName,
// mozillaHomeState, mozillaHomePostalCode, mozillaHomeCountryName and
// mozillaWorkStreet2; abook's streetaddress, streetaddress2, locality and
// countryname. A US home address is preferred, then a US work one, then the
// first given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/contacts/contacts.h"

namespace qm {

// The entries of LDIF text as it arrives in pieces, each read into a contact
// ("entry 3 (line 40)") as soon as its blank line ends it. One entry is held
// at a time; its photos and certificates are dropped as they are read.
class LdifEntries {
public:
    explicit LdifEntries(std::vector<Contact>& contacts) : contacts_(contacts) {}
    void Add(std::string_view text);
    void Finish();

private:
    void Line(std::string_view line);
    void Flush();

    std::vector<Contact>& contacts_;
    std::string partial_;    // the line being read
    std::string entry_;      // the lines of the entry being read
    bool dropping_ = false;  // in an attribute not kept, up to its next line that is no continuation
    size_t lineNumber_ = 0, firstLine_ = 1, entriesSeen_ = 0;
};

}  // namespace qm
