// The contact readers on their own: each dialect of CSV and each vCard form
// as a table of input and the contacts read (or the reason it cannot be
// read), and whole files as fixture folders: the input, the records an import
// into an empty book adds, and the import's report.
#include <gtest/gtest.h>

#include <filesystem>

#include "model/contacts/contacts.h"
#include "model/contacts/csv.h"
#include "model/contacts/export.h"
#include "model/contacts/import.h"
#include "model/countries/countries.h"
#include "model/zip/zip_table.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

// A contact as one line: name|street|suite|city|state|zip|country, or for a
// card that could not be read "! where: problem".
std::string Line(const Contact& c) {
    if (!c.problem.empty()) return "! " + c.where + ": " + c.problem;
    return c.name + "|" + c.street + "|" + c.suite + "|" + c.city + "|" + c.state + "|" + c.zip + "|" + c.country +
           (c.note.empty() ? "" : " [" + c.where + ": " + c.note + "]");
}

// A case reads successfully exactly when `error` is empty; only then are its contacts compared.
struct ReaderCase {
    const char* what;
    std::string input;
    std::vector<std::string> contacts;  // as Line() gives them
    std::string error = {};             // the reason, when the file cannot be read
};

// The reason is compared for every case, so a case that should read must also give an empty
// reason. After a failure the case's contacts list is ignored. Contacts are compared as Line()
// strings, in order.
void CheckReads(ContactFormat format, const std::vector<ReaderCase>& cases) {
    for (const ReaderCase& c : cases) {
        std::vector<Contact> contacts;
        const Outcome read = ReadContacts(c.input, format, contacts);
        EXPECT_EQ(read.reason, c.error) << c.what;
        if (!c.error.empty()) continue;
        std::vector<std::string> lines;
        for (const Contact& contact : contacts) lines.push_back(Line(contact));
        EXPECT_EQ(lines, c.contacts) << c.what;
    }
}

// Each case names the export it stands for; the header decides which columns give the name and the
// address.
TEST(CsvContacts, EachDialectGivesNameAndPostalAddress) {
    // The expected lines show the choices made. Google's second, Home address is taken over the
    // first, Work one. Outlook's Street 2 and 3 are joined with ", " into the suite. "CA 94065" in
    // the ZIP column is split into state and ZIP. A file with no address columns gives one contact
    // with every field empty. An unknown header and Palm's headerless rows both fail with
    // kNoContactsFile, while an empty file reads with no error and no contacts.
    CheckReads(
        ContactFormat::Csv,
        {
            {"plain header, a quoted comma and a two-line street",
             "Name,Street,Suite,City,State,ZIP\r\n\"Lincoln, Abraham\",\"413 S. 8th St\nRear "
             "door\",,Springfield,IL,62701\r\n",
             {"Lincoln, Abraham|413 S. 8th St|Rear door|Springfield|IL|62701|"}},
            {"Google: the home address before the first",
             "First Name,Last Name,Address 1 - Type,Address 1 - Street,Address 1 - City,Address 1 - Region,"
             "Address 1 - Postal Code,Address 2 - Type,Address 2 - Street,Address 2 - City,Address 2 - Region,"
             "Address 2 - Postal Code\n"
             "Grace,Hopper,Work,1 Navy Yd,Washington,DC,20374,Home,33 Oak Street,Arlington,VA,22201\n",
             {"Grace Hopper|33 Oak Street||Arlington|VA|22201|"}},
            {"Outlook: street 2 and 3 to the suite, the company without a person",
             "First Name,Last Name,Company,Home Street,Home Street 2,Home Street 3,Home City,Home State,"
             "Home Postal Code,Business Street,Business City,Business State,Business Postal Code\n"
             "Ada,Lovelace,,5 Byron Ct,Flat 3,Rear,Cambridge,MA,02138,,,,\n"
             ",,\"Gears, Cogs & Co\",,,,,,,77 Sprocket Rd,Toledo,OH,43604\n",
             {"Ada Lovelace|5 Byron Ct|Flat 3, Rear|Cambridge|MA|02138|",
              "Gears, Cogs & Co|77 Sprocket Rd||Toledo|OH|43604|"}},
            {"Thunderbird: the display name and the home address",
             "First Name,Last Name,Display Name,Home Address,Home Address 2,Home City,Home State,Home "
             "ZipCode,Home Country\n"
             "Tom,Bird,Tommy B,9 Nest Rd,Unit 2,Salem,OR,97301,USA\n",
             {"Tommy B|9 Nest Rd|Unit 2|Salem|OR|97301|USA"}},
            {"a header of no known export", "Foo,Bar\n1,2\n", {}, kNoContactsFile},
            {"Palm Desktop's CSV has no header: its rows are never taken for one, whatever words they hold",
             "\"Rivera\",\"Carmen\",\"\",\"\",\"217-555-0101\",\"\",\"\",\"\",\"carmen@example.com\",\"12 Oak St\","
             "\"Springfield\",\"IL\",\"62704\",\"USA\"\n"
             "\"Baker\",\"Sam\",\"Web designer\",\"Main Street "
             "Bakery\",\"\",\"\",\"\",\"\",\"\",\"Home\",\"\",\"\",\"\","
             "\"\"\n"
             "\"Nguyen\",\"Bao\",\"Street team lead\",\"Home Office "
             "Supply\",\"\",\"\",\"\",\"\",\"\",\"\",\"City\",\"\","
             "\"\",\"\"\n",
             {},
             kNoContactsFile},
            {"a quoted field never closed",
             "Name,Street,ZIP\r\nAnn,\"1 Open St,12345\r\n",
             {},
             "line 2: a quoted field is not closed"},
            {"an empty file", "", {}},
            {"semicolons, and a paragraph of notes above the header",
             "Notes:\nExported for the holiday cards\n\nName;Street;City;State;ZIP\nAnn;1 A St;Ames;IA;50010\n",
             {"Ann|1 A St||Ames|IA|50010|"}},
            {"tabs", "Name\tStreet\tCity\tState\tZIP\nBo\t2 B St\tBend\tOR\t97701\n", {"Bo|2 B St||Bend|OR|97701|"}},
            {"Thunderbird's columns with a Name column for the display name",
             "Name,Home Address,Home City,Home State,Home ZipCode\nTom Bird,9 Nest Rd,Salem,OR,97301\n",
             {"Tom Bird|9 Nest Rd||Salem|OR|97301|"}},
            {"an export saved in Windows-1252",
             "Name,Street,City,State,ZIP\r\nJos\xE9 M\xFCller,1 Caf\xE9 Rd,Reno,NV,89501\r\n",
             {"Jos\xC3\xA9 M\xC3\xBCller|1 Caf\xC3\xA9 Rd||Reno|NV|89501|"}},
            {"Thunderbird in German",
             "Vorname,Nachname,Anzeigename,Prim\xC3\xA4re E-Mail-Adresse,Privat: Adresse,Privat: Adresse 2,"
             "Privat: Ort,Privat: Bundesland,Privat: PLZ,Privat: Land\n"
             "Hans,Meier,Hans M,hm@example.com,12 Elm St,Apt 3,Austin,TX,78701,USA\n",
             {"Hans M|12 Elm St|Apt 3|Austin|TX|78701|USA"}},
            {"Outlook in French: the business address of a person",
             "Pr\xC3\xA9nom;Nom;Soci\xC3\xA9t\xC3\xA9;Rue (domicile);Ville (domicile);Code postal (domicile);"
             "Rue (bureau);Ville (bureau);\xC3\x89tat/Prov (bureau);Code postal (bureau)\n"
             "Marie;Curie;Institut;1 Rue Pierre;Paris;75005;5 Lab Way;Boston;MA;02115\n",
             {"Marie Curie|5 Lab Way||Boston|MA|02115|"}},
            {"a file with no address columns: every row without a postal address",
             "Primary Email\ntest1@domain.tld\n",
             {"||||||"}},
            {"Outlook writing Zip for Postal Code and Work for Business",
             "First Name,Last Name,Home Street,Home City,Home State,Home Zip,Business Street,Work City,Work State,"
             "Work Zip\nAl,Ng,,,,,8 Lab Way,Boston,MA,02115\n",
             {"Al Ng|8 Lab Way||Boston|MA|02115|"}},
            {"state and ZIP in the ZIP's column",
             "Name,Street,City,State,ZIP\nOra,500 Oracle Pkwy,Redwood Shores,,CA 94065\n",
             {"Ora|500 Oracle Pkwy||Redwood Shores|CA|94065|"}},
            {"Evolution: a Business Address column does not make it Outlook's; a blank before the street, a "
             "literal \\n between its lines",
             "\"file_as\",\"full_name\",\"email_1\",\"email_2\",\"primary_phone\",\"business_phone\",\"org\","
             "\"Business Address\",\"Business Address2\",\"Business Address City\",\"Business Address State\","
             "\"Business Address PostCode\",\"Business Address Country\",\"Home Address\",\"Home Address2\","
             "\"Home Address City\",\"Home Address State\",\"Home Address PostCode\",\"Home Address Country\","
             "\"mobile_phone\",\"Other Address\",\"Other Address2\",\"Other Address City\",\"Other Address State\","
             "\"Other Address PostCode\",\"Other Address Country\",\"given_name\",\"family_name\"\n"
             "\"Rivera, Carmen\",\"Carmen Rivera\",\"carmen@example.com\",\"\",\"\",\"\",\"\",\" "
             "\",\"\",\"\",\"\",\"\",\"\","
             "\" 12 Oak St\\nApt 4\",\"\",\"Springfield\",\"IL\",\"62704\",\"USA\",\"\",\" \",\"\",\"\",\"\",\"\",\"\","
             "\"Carmen\",\"Rivera\"\n"
             "\"Acme Widgets, Inc.\",\"\",\"\",\"\",\"\",\"\",\"Acme Widgets, Inc.\",\" 500 Industrial Pkwy\","
             "\"Suite 210\",\"Dayton\",\"OH\",\"45402\",\"\",\" \",\"\",\"\",\"\",\"\",\"\",\"\",\" "
             "\",\"\",\"\",\"\",\"\",\"\","
             "\"\",\"\"\n",
             {"Carmen Rivera|12 Oak St|Apt 4|Springfield|IL|62704|USA",
              "Acme Widgets, Inc.|500 Industrial Pkwy|Suite 210|Dayton|OH|45402|"}},
            {"Outlook: a foreign home address gives way to the US business one",
             "First Name,Home Street,Home City,Home State,Home Postal Code,Home Country/Region,Business Street,"
             "Business City,Business State,Business Postal Code\n"
             "Ian,3 High St,Oxford,,OX1 4AA,United Kingdom,8 Lab Way,Boston,MA,02115\n",
             {"Ian|8 Lab Way||Boston|MA|02115|"}},
        });
}

// Each case is one vCard text; a broken card yields a contact with a note or a problem, while the
// other cards are still read.
TEST(VCardContacts, EachFormGivesNameAndPostalAddress) {
    // When a card has several ADRs, a US one is chosen even when a foreign or free-text one comes
    // first, and among US ones PREF wins (Una gets 3 Oak St, not 2 Elm St). A folded "Aus" and "
    // tin" join into Austin. An unescaped comma splits a component and only its first value is
    // kept ("Seoul,Jung-gu" gives Seoul). Cards nested inside a card, or held by AGENT, give no
    // contact of their own.
    CheckReads(
        ContactFormat::VCard,
        {
            {"3.0 with a folded line and the preferred of two addresses",
             "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Dr. John Smith\r\nADR;TYPE=WORK:;;1 Work Way;Dayton;OH;45402;\r\n"
             "ADR;TYPE=HOME,PREF:;;12 Elm St;Aus\r\n tin;TX;78701;USA\r\nEND:VCARD\r\n",
             {"Dr. John Smith|12 Elm St||Austin|TX|78701|USA"}},
            {"2.1 quoted-printable with a soft break, in Latin-1",
             "BEGIN:VCARD\nVERSION:2.1\nN;CHARSET=ISO-8859-1:M\xFCller;Hans\n"
             "ADR;HOME;ENCODING=QUOTED-PRINTABLE:;;1 Caf=E9=\n Rd;Reno;NV;89501;\nEND:VCARD\n",
             {"Hans M\xC3\xBCller|1 Caf\xC3\xA9 Rd||Reno|NV|89501|"}},
            // As people abroad and in the forces write their addresses.
            {"the flat where the street goes, the street where the extended address goes",
             "BEGIN:VCARD\nVERSION:3.0\nFN:Chan Tai Man\nADR:;25 Harbour Road;Flat 5A\\, 18/F;Wan Chai;;;Hong "
             "Kong\nEND:VCARD\n",
             {"Chan Tai Man|25 Harbour Road|Flat 5A, 18/F|Wan Chai|||Hong Kong"}},
            {"a military address: its unit and box are its street",
             "BEGIN:VCARD\nVERSION:3.0\nFN:Sgt Lee\nADR:;;Unit 2050 Box 4190;APO;AP;96278-2050;USA\nEND:VCARD\n",
             {"Sgt Lee|Unit 2050 Box 4190||APO|AP|96278-2050|USA"}},
            {"an escaped comma in the country is part of its name; an unescaped one parts two values",
             "BEGIN:VCARD\nVERSION:3.0\nFN:Kim Min-jun\nADR:;;1 Sejong-daero;Seoul,Jung-gu;;04524;Korea\\, "
             "Republic of\nEND:VCARD\n",
             {"Kim Min-jun|1 Sejong-daero||Seoul||04524|Korea, Republic of"}},
            {"4.0: escaped comma in the name, the company when there is no name",
             "BEGIN:VCARD\nVERSION:4.0\nFN:Ola \\, Wiktor\nADR:;;9 Home Ln;Trenton;NJ;08608;US\nEND:VCARD\n"
             "BEGIN:VCARD\nVERSION:4.0\nORG:Widgets Unlimited;Sales\nADR:;Suite 210;77 Commerce St;New "
             "York;NY;10001;\nEND:VCARD\n",
             {"Ola , Wiktor|9 Home Ln||Trenton|NJ|08608|US",
              "Widgets Unlimited|77 Commerce St|Suite 210|New York|NY|10001|"}},
            {"quoted-printable soft breaks before the colon",
             "BEGIN:VCARD\nVERSION:2.1\nN;ENCODING=QUOTED-PRINTABLE=\n;CHARSET=UTF-8:Lee;A=\nnn\n"
             "ADR:;;1 Main St;Austin;TX;78701;\nEND:VCARD\n",
             {"Ann Lee|1 Main St||Austin|TX|78701|"}},
            // Each card stands alone: a broken one is said with its line, the others are read.
            // Each card stands alone: a broken one is read as far as it goes and said, or said
            // with its line when nothing of it can be read; the others are read.
            {"a card never ended before the next begins",
             "BEGIN:VCARD\nFN:A\nBEGIN:VCARD\nFN:B\nADR:;;1 B St;Bend;OR;97701;\nEND:VCARD\n",
             {"A|||||| [card 1 (line 1): the card is never ended; line 3 begins another]", "B|1 B St||Bend|OR|97701|"}},
            {"an end without a beginning",
             "END:VCARD\nFN:A\nEND:VCARD\nBEGIN:VCARD\nFN:C\nEND:VCARD\n",
             {"! line 1: END:VCARD without BEGIN:VCARD", "A|||||| [line 2: the card has no BEGIN:VCARD]", "C||||||"}},
            {"a card never ended",
             "BEGIN:VCARD\nFN:A\n",
             {"A|||||| [card 1 (line 1): the card is never ended (END:VCARD)]"}},
            {"the street in the extended address's place, the flat in the street's",
             "BEGIN:VCARD\nFN:John Doe\nADR;TYPE=HOME:;123 Main St;Apt 10;Austin;TX;12345;USA\nEND:VCARD\n",
             {"John Doe|123 Main St|Apt 10|Austin|TX|12345|USA"}},
            {"a company in the street's place stays above the street, whatever the numbers",
             "BEGIN:VCARD\nFN:Ida Cole\nADR;TYPE=WORK:;500 Industrial Pkwy Suite 210;Acme Widgets, Inc.;Akron;OH;"
             "44308;\nEND:VCARD\n"
             "BEGIN:VCARD\nFN:Al Dee\nADR:;1 Elm St;#4B;Ames;IA;50010;\nEND:VCARD\n"
             "BEGIN:VCARD\nFN:Bo Ek\nADR:;9 Oak Rd;ste. 3;Ames;IA;50010;\nEND:VCARD\n",
             {"Ida Cole|Acme Widgets, Inc.|500 Industrial Pkwy Suite 210|Akron|OH|44308|",
              "Al Dee|1 Elm St|#4B|Ames|IA|50010|", "Bo Ek|9 Oak Rd|ste. 3|Ames|IA|50010|"}},
            {"cards nested as Android writes them",
             "BEGIN:VCARD\nN:parent\nBEGIN:VCARD\nN:one\nEND:VCARD\nBEGIN:VCARD\nN:two\nEND:VCARD\n"
             "ADR:;;1 P St;Provo;UT;84601;\nEND:VCARD\n",
             {"parent|1 P St||Provo|UT|84601|"}},
            {"a 2.1 AGENT holding a card, on its line and on the lines after",
             "BEGIN:VCARD\nVERSION:2.1\nFN:Boss\nAGENT:BEGIN:VCARD\nFN:Agent\nADR:;;9 X St;Nome;AK;99762;\n"
             "END:VCARD\nADR:;;1 Top St;Juneau;AK;99801;\nEND:VCARD\n"
             "BEGIN:VCARD\nVERSION:2.1\nFN:Chief\nAGENT:\nBEGIN:VCARD\nFN:Aide\nEND:VCARD\nEND:VCARD\n",
             {"Boss|1 Top St||Juneau|AK|99801|", "Chief||||||"}},
            {"an iPhone's CR CR LF line ends, and CR alone",
             "BEGIN:VCARD\r\r\nFN:Pat\r\r\nADR;TYPE=HOME:;;1 Main St;Austin;TX;78701;\r\r\nEND:VCARD\r\r\n"
             "BEGIN:VCARD\rFN:Lou\rEND:VCARD\r",
             {"Pat|1 Main St||Austin|TX|78701|", "Lou||||||"}},
            {"UTF-16 little-endian with a byte-order mark",
             std::string("\xFF\xFE"
                         "B\0E\0G\0I\0N\0:\0V\0C\0A\0R\0D\0\n\0F\0N\0:\0\xE9\0v\0\n\0"
                         "E\0N\0D\0:\0V\0C\0A\0R\0D\0\n\0",
                         58),
             {"\xC3\xA9v||||||"}},
            {"UTF-16 big-endian without a mark",
             std::string("\0B\0E\0G\0I\0N\0:\0V\0C\0A\0R\0D\0\n\0F\0N\0:\x01\x44\0\n"
                         "\0E\0N\0D\0:\0V\0C\0A\0R\0D\0\n",
                         54),
             {"\xC5\x84||||||"}},
            {"declared character sets: ISO-8859-2, WINDOWS-1250, UTF8 without its dash",
             "BEGIN:VCARD\nVERSION:2.1\nFN;CHARSET=ISO-8859-2:Pozna\xF1\nEND:VCARD\n"
             "BEGIN:VCARD\nVERSION:2.1\nFN;CHARSET=WINDOWS-1250:\x8Ar\xF3"
             "dka\nEND:VCARD\n"
             "BEGIN:VCARD\nVERSION:2.1\nFN;CHARSET=UTF8:G\xC3\xBCnther\nEND:VCARD\n"
             "BEGIN:VCARD\nVERSION:2.1\nFN:G\xFCnther Bl\xFC"
             "mchen\nEND:VCARD\n",
             {"Pozna\xC5\x84||||||",
              "\xC5\xA0r\xC3\xB3"
              "dka||||||",
              "G\xC3\xBCnther||||||", "G\xC3\xBCnther Bl\xC3\xBCmchen||||||"}},
            {"of several addresses the US one, though foreign or free text comes first",
             "BEGIN:VCARD\nFN:Sean\nADR;TYPE=HOME:;;1 Grafton St;Dublin 2;;;Ireland\n"
             "ADR;TYPE=WORK:;;5 Wall St;New York;NY;10005;\nEND:VCARD\n"
             "BEGIN:VCARD\nFN:Una\nADR;TYPE=WORK:;;7 Work Rd;Ulm;;89073;\nADR;TYPE=HOME:;;2 Elm St;Ames;IA;50010;\n"
             "ADR;TYPE=WORK,PREF:;;3 Oak St;Ames;IA;50011-1234;\nEND:VCARD\n",
             {"Sean|5 Wall St||New York|NY|10005|", "Una|3 Oak St||Ames|IA|50011-1234|"}},
        });
}

// A contact of name, street, suite, city, state, ZIP and country.
Contact C(std::string name, std::string street, std::string suite, std::string city, std::string state, std::string zip,
          std::string country, std::string where = "", std::string problem = "") {
    // Builds a Contact by position. `where` and `problem` default to empty; a non-empty problem
    // makes the contact an unreadable card, which the import skips with that reason.
    Contact c;
    c.name = std::move(name);
    c.street = std::move(street);
    c.suite = std::move(suite);
    c.city = std::move(city);
    c.state = std::move(state);
    c.zip = std::move(zip);
    c.country = std::move(country);
    c.where = std::move(where);
    c.problem = std::move(problem);
    return c;
}

// Shows which contacts are filed as US addresses and what the ZIP table fills in.
TEST(ContactImport, OnlyUsAddressesAreFiledAndTheZipDatabaseFillsTheRest) {
    ZipTable zips;
    // Entries are "ZIP^CITY^STATE" text. Only these three ZIPs are known, so other ZIPs in the
    // cases count as unknown. The lower-case "Apo" checks that the city match ignores case.
    zips.AddEntryText("50010^AMES^IA");
    zips.AddEntryText("10115^NEW YORK^NY");
    zips.AddEntryText("96278^Apo^AP");
    // `added` is empty when the contact is skipped, and `skipped` is empty when it is filed.
    const struct {
        const char* what;
        Contact contact;      // name, street, suite, city, state, zip, country
        std::string added;    // name^street^suite^city^state^zip, or empty
        std::string skipped;  // the reason, or empty
    } cases[] = {
        {"Dublin without a country", C("Sean", "1 Grafton St", "", "Dublin 2", "", "", "", "", ""), "",
         "an address outside the United States (Dublin 2)"},
        {"a German postcode without a country", C("Una", "7 Work Rd", "", "Ulm", "", "89073", "", "", ""), "",
         "no state, and the ZIP database does not know 89073"},
        {"a Swiss town with a made-up state", C("Urs", "1 Dorf", "", "Urt", "UR", "00000", "", "", ""), "",
         "an address outside the United States (Urt UR 00000)"},
        {"a UK postcode", C("Ian", "3 High St", "", "Oxford", "", "OX1 4AA", "United Kingdom", "", ""), "",
         "an address outside the United States (United Kingdom)"},
        {"a state written out", C("Tex", "1 Main St", "", "Austin", "Texas", "78701", "USA", "", ""),
         "Tex^1 Main St^^Austin^TX^78701", ""},
        {"city and state from the database", C("Ann", "1 A St", "", "", "", "50010", "", "", ""),
         "Ann^1 A St^^AMES^IA^50010", ""},
        {"military mail", C("Sgt Lee", "Unit 2050 Box 4190", "", "APO", "AP", "96278-2050", "", "", ""),
         "Sgt Lee^Unit 2050 Box 4190^^APO^AP^96278-2050", ""},
        {"Puerto Rico as the country", C("Ana", "1 Calle Luna", "", "San Juan", "", "00901", "Puerto Rico"),
         "Ana^1 Calle Luna^^San Juan^PR^00901", ""},
        {"the U.S. Virgin Islands with their state",
         C("Vic", "2 Bay Rd", "", "St Thomas", "VI", "00802", "U.S. Virgin Islands"),
         "Vic^2 Bay Rd^^St Thomas^VI^00802", ""},
        {"Guam", C("Gus", "3 Marine Dr", "", "Hagatna", "", "96910", "Guam"), "Gus^3 Marine Dr^^Hagatna^GU^96910", ""},
        {"Palau", C("Pal", "4 Main", "", "Koror", "", "96940", "PALAU"), "Pal^4 Main^^Koror^PW^96940", ""},
        {"Micronesia", C("Mic", "5 Main", "", "Pohnpei", "", "96941", "Micronesia, Federated States of"),
         "Mic^5 Main^^Pohnpei^FM^96941", ""},
        {"the Marshall Islands", C("Mar", "6 Main", "", "Majuro", "", "96960", "Marshall Islands"),
         "Mar^6 Main^^Majuro^MH^96960", ""},
        {"American Samoa", C("Sam", "7 Main", "", "Pago Pago", "", "96799", "American Samoa"),
         "Sam^7 Main^^Pago Pago^AS^96799", ""},
        {"the Northern Mariana Islands", C("Nor", "8 Main", "", "Saipan", "", "96950", "Northern Mariana Islands"),
         "Nor^8 Main^^Saipan^MP^96950", ""},
        {"the Virgin Islands of Britain are abroad",
         C("Bri", "9 Main", "", "Road Town", "", "VG1110", "British Virgin Islands"), "",
         "an address outside the United States (British Virgin Islands)"},
        // A city the contact gives is never replaced by the ZIP database's.
        {"Berlin's 10115 without a country is not New York",
         C("Kai", "Invalidenstr. 117", "", "Berlin", "", "10115", "", "", ""), "",
         "an address outside the United States (Berlin 10115; ZIP 10115 is NEW YORK NY)"},
        {"a city the database calls otherwise, with a state, is kept",
         C("Ned", "1 Broadway", "", "Manhattan", "NY", "10115", "", "", ""), "Ned^1 Broadway^^Manhattan^NY^10115", ""},
        {"the database's Apo is the card's APO", C("Sgt Ray", "Unit 1 Box 2", "", "APO", "", "96278", "", "", ""),
         "Sgt Ray^Unit 1 Box 2^^APO^AP^96278", ""},
        // A name in any script is filed as it is written; "???" reaches nobody.
        {"a name in Chinese", C("\u738b\u5c0f\u660e", "1 A St", "", "", "", "50010", "", "", ""),
         "\u738b\u5c0f\u660e^1 A St^^AMES^IA^50010", ""},
        {"a Polish name keeps every letter",
         C("\u0141ukasz \u017b\u00f3\u0142w", "1 A St", "", "", "", "50010", "", "", ""),
         "\u0141ukasz \u017b\u00f3\u0142w^1 A St^^AMES^IA^50010", ""},
        {"a name with no letter", C("?!?", "1 A St", "", "", "", "50010", "", "", ""), "",
         "a name with no letter (?!?)"},
        {"a card that could not be read", C("", "", "", "", "", "", "", "card 2 (line 9)", "the card is never ended"),
         "", "the card is never ended"},
    };
    // Each contact is planned alone into an empty store with an empty country table. `added` keeps
    // the fields of the last added form, which is fine because each case adds at most one; only
    // the first skip reason is compared.
    for (const auto& c : cases) {
        ImportReport report;
        PlanImport("f", {c.contact}, RecordStore{}, zips, CountryTable{}, report);
        std::string added;
        for (const AddresseeForm& f : report.added)
            added = f.Name + "^" + f.Street + "^" + f.Suite + "^" + f.City + "^" + f.State + "^" + f.Zip;
        EXPECT_EQ(added, c.added) << c.what;
        EXPECT_EQ(report.skipped.empty() ? "" : report.skipped[0].what, c.skipped) << c.what;
    }
    // Without the ZIP database, that is said once, and each contact it would
    // have completed says why it is skipped.
    ImportReport without;
    // With an empty ZIP table, both contacts lacking a state are skipped with their own reason.
    // The missing database is noted once after them, and the count passed as the last argument
    // appears as "1 file not read" in the totals.
    PlanImport(
        "f",
        {C("Al", "1 A St", "", "", "", "04101", "", "line 2"), C("Bo", "2 B St", "", "", "", "50010", "", "line 3")},
        RecordStore{}, ZipTable{}, CountryTable{}, without);
    EXPECT_EQ(ImportReportText(without, false, 1),
              "skipped: f, line 2, Al: no state, and no ZIP database to find it from 04101\n"
              "skipped: f, line 3, Bo: no state, and no ZIP database to find it from 50010\n"
              "note: f: the ZIP database (envelope.dat) was not found, so no city or state can be filled in from a ZIP "
              "code\n"
              "added 0, already present 0, skipped 2, 1 file not read\n");
    // The city kept against the database is said.
    ImportReport kept;
    // Ned's city differs from the database's, but a state is given, so he is added and the
    // disagreement is reported as a note.
    PlanImport("f", {C("Ned", "1 Broadway", "", "Manhattan", "NY", "10115", "", "line 3")}, RecordStore{}, zips,
               CountryTable{}, kept);
    EXPECT_EQ(
        ImportReportText(kept, false),
        "note: f, line 3, Ned: ZIP 10115 is NEW YORK NY, not Manhattan: the city is kept as given\nadded 1, already "
        "present 0, skipped 0\n");
    // A ZIP the database does not know, with a state, is kept and said.
    ImportReport report;
    // A ZIP the table does not know is still filed when a state is given, with a note saying so.
    PlanImport("f", {C("Kim", "4 New Rd", "", "Newtown", "PA", "18940", "", "line 2")}, RecordStore{}, zips,
               CountryTable{}, report);
    ASSERT_EQ(report.added.size(), 1u);
    EXPECT_EQ(ImportReportText(report, false),
              "note: f, line 2, Kim: the ZIP database does not know 18940; kept as given\nadded 1, already present 0, "
              "skipped 0\n");
}

// A card whose name is in another script files that name, whatever other
// names the card also gives.
TEST(ContactImport, ANameInAnyScriptIsFiledAsTheCardWritesIt) {
    // Each card carries the same complete ADR, so the empty ZIP table below never needs to fill
    // anything in and only the name is checked.
    const std::string adr = "ADR:;;1 A St;Ames;IA;50010;\n";
    const struct {
        const char* what;
        std::string card;
        std::string filedAs;
    } cases[] = {
        {"Chinese, with a Latin N", "FN:\u738b\u5c0f\u660e\nN:Wang;Xiaoming;;;\n", "\u738b\u5c0f\u660e"},
        {"Greek",
         "FN:\u0393\u03b9\u03ce\u03c1\u03b3\u03bf\u03c2 "
         "\u03a0\u03b1\u03c0\u03b1\u03b4\u03cc\u03c0\u03bf\u03c5\u03bb\u03bf\u03c2\n",
         "\u0393\u03b9\u03ce\u03c1\u03b3\u03bf\u03c2 "
         "\u03a0\u03b1\u03c0\u03b1\u03b4\u03cc\u03c0\u03bf\u03c5\u03bb\u03bf\u03c2"},
        {"Arabic", "FN:\u0645\u062d\u0645\u062f \u0639\u0644\u064a\n", "\u0645\u062d\u0645\u062f \u0639\u0644\u064a"},
        {"Hindi", "FN:\u0905\u0928\u093f\u0932 \u0936\u0930\u094d\u092e\u093e\n",
         "\u0905\u0928\u093f\u0932 \u0936\u0930\u094d\u092e\u093e"},
    };
    // Each case is wrapped as a 4.0 card and imported. Exactly one record must be added, named by
    // FN as written (the Chinese FN beats the Latin N), with no notes.
    for (const auto& c : cases) {
        std::vector<Contact> contacts;
        ASSERT_TRUE(
            ReadContacts("BEGIN:VCARD\nVERSION:4.0\n" + c.card + adr + "END:VCARD\n", ContactFormat::VCard, contacts));
        ImportReport report;
        PlanImport("f", contacts, RecordStore{}, ZipTable{}, CountryTable{}, report);
        ASSERT_EQ(report.added.size(), 1u) << c.what;
        EXPECT_EQ(report.added[0].Name, c.filedAs) << c.what;
        EXPECT_TRUE(report.notes.empty()) << c.what;
    }
}

TEST(LdifContacts, EachProgramsEntriesGiveNameAndPostalAddress) {
    // Thunderbird's home fields are preferred over the plain street/l/st fields, and an entry with
    // only a company is named by it, with mozillaWorkStreet2 as the suite. "::" values are base64
    // and a line beginning with a space continues the previous one ("Re" and "no" give Reno).
    // Evolution's "$" splits lines: the first goes to the street, the second to the suite, and
    // nothing is split into city, state or ZIP. A "<" value is not read; the later plain street is
    // used instead.
    CheckReads(
        ContactFormat::Ldif,
        {
            {"Thunderbird: home and work, the home one preferred, the company beside it",
             "dn: cn=Carmen Rivera,mail=carmen@example.com\n"
             "objectclass: top\nobjectclass: person\nobjectclass: mozillaAbPersonAlpha\n"
             "givenName: Carmen\nsn: Rivera\ncn: Carmen Rivera\nmail: carmen@example.com\n"
             "mozillaHomeStreet: 12 Oak St\nmozillaHomeStreet2: Apt 4\nmozillaHomeLocalityName: Springfield\n"
             "mozillaHomeState: IL\nmozillaHomePostalCode: 62704\nmozillaHomeCountryName: USA\n"
             "street: 500 Industrial Pkwy\nl: Dayton\nst: OH\npostalCode: 45402\nc: USA\no: Acme Widgets\n"
             "modifytimestamp: 0\n\n"
             "dn: cn=Acme Widgets\nobjectclass: top\ncn: Acme Widgets\no: Acme Widgets\n"
             "street: 500 Industrial Pkwy\nmozillaWorkStreet2: Suite 210\nl: Dayton\nst: OH\npostalCode: 45402\n\n",
             {"Carmen Rivera|12 Oak St|Apt 4|Springfield|IL|62704|USA",
              "Acme Widgets|500 Industrial Pkwy|Suite 210|Dayton|OH|45402|"}},
            {"base64 values (a name with accents, a street of two lines) and folded lines",
             "version: 1\n\n"
             "# exported\n"
             "dn: cn=Jos=C3=A9 Mar=C3=ADn\n"
             "cn:: Sm9zw6kgTWFyw61u\n"
             "mozillaHomeStreet:: NSBDYWbDqSBSZA==\n"
             "mozillaHomeLocalityName: Re\n no\n"
             "mozillaHomeState: NV\nmozillaHomePostalCode: 89501\n",
             {"Jos\xC3\xA9 Mar\xC3\xADn|5 Caf\xC3\xA9 Rd||Reno|NV|89501|"}},
            {"Evolution: the addresses as postal addresses, lines apart by $",
             "dn: uid=pas-id-1,ou=contacts\r\nobjectClass: top\r\nobjectClass: evolutionPerson\r\n"
             "cn: Grace Hopper\r\nhomePostalAddress: 33 Oak Street$Arlington, VA 22201\r\n"
             "postalAddress: 1 Navy Yd$Washington, DC 20374\r\n\r\n",
             {"Grace Hopper|33 Oak Street|Arlington, VA 22201||||"}},
            {"abook: its own names for street, city and country",
             "dn: cn=Ann Lee,mail=ann@example.com\ncn: Ann Lee\nstreetaddress: 1 A St\nstreetaddress2: Unit 5\n"
             "locality: Austin\nst: TX\npostalcode: 78701\ncountryname: USA\n",
             {"Ann Lee|1 A St|Unit 5|Austin|TX|78701|USA"}},
            {"a value that is no base64 is left out",
             "dn: cn=Ann\ncn:: !!not base64\ndisplayName: Ann Lee\nstreet: 1 A St\nl: Ames\nst: IA\npostalCode: "
             "50010\n",
             {"Ann Lee|1 A St||Ames|IA|50010|"}},
            {"a value from a URL is never fetched; a photo is dropped",
             "dn: cn=Ned\ncn: Ned\ndescription:< file:///etc/passwd\njpegPhoto:: /9j/4AAQ\n AAAA\n"
             "street:< file:///etc/hostname\nstreet: 1 Broadway\nl: New York\nst: NY\npostalCode: 10004\n",
             {"Ned|1 Broadway||New York|NY|10004|"}},
        });
}

TEST(ContactFormat, ContentBeforeTheFileName) {
    // With no card in the content, the .vcf extension decides.
    EXPECT_EQ(FormatOf("Name,Street\n", "x.vcf"), ContactFormat::VCard);  // by name, with no card in it
    // A card found in the content wins over a .csv name, even after a UTF-8 byte-order mark.
    EXPECT_EQ(FormatOf("\xEF\xBB\xBF"
                       "BEGIN:VCARD\r\n",
                       "contacts.csv"),
              ContactFormat::VCard);
    // Leading blanks and lower case still count as the start of a card.
    EXPECT_EQ(FormatOf("  begin:vcard\n", "x.txt"), ContactFormat::VCard);
    EXPECT_EQ(FormatOf("Name,Street\n", "CONTACTS.VCARD"), ContactFormat::VCard);
    // With no card, no LDIF lines and no known extension, the text is taken for CSV.
    EXPECT_EQ(FormatOf("Name,Street\n", "x.txt"), ContactFormat::Csv);
    // A UTF-16 little-endian text with its mark is recognised as vCard from its content.
    EXPECT_EQ(FormatOf(std::string("\xFF\xFE"
                                   "B\0E\0G\0I\0N\0:\0V\0C\0A\0R\0D\0\r\0\n\0",
                                   28),
                       "x.txt"),
              ContactFormat::VCard);
    EXPECT_EQ(FormatOf("BEGIN:VCARD\r\r\nFN:A\r\r\n", "x.txt"), ContactFormat::VCard);
    EXPECT_EQ(FormatOf("# Thunderbird\n\ndn: cn=A\ncn: A\n", "x.txt"), ContactFormat::Ldif);
    // A "version:" line followed by "dn:" makes LDIF even in a .csv file.
    EXPECT_EQ(FormatOf("version: 1\ndn: cn=A\n", "x.csv"), ContactFormat::Ldif);
    EXPECT_EQ(FormatOf("Name,Street\n", "book.LDIF"), ContactFormat::Ldif);
    // A file cut before its BEGIN line is still taken for vCard, here from the .vcf name.
    EXPECT_EQ(FormatOf("VERSION:3.0\nFN:A\nEND:VCARD\n", "a.vcf"), ContactFormat::VCard);  // a card cut at its top
}

TEST(ContactExport, CsvAndVCardReadBackAsTheSameRecords) {
    // The first two records use six fields; the third ends with the country code DE, the only one
    // here outside the United States.
    const std::vector<AddresseeRecord> records = {
        AddresseeRecord::FromFields({"Jos\xE9 Mar\xEDn", "5 Caf\xE9 Rd, Unit 2", "Suite; 3", "Reno", "NV", "89501"}),
        AddresseeRecord::FromFields({"Quote \"Q\" Person", "9 Hill Rd", "", "Beverly Hills", "CA", "90210"}),
        AddresseeRecord::FromFields({"Kai Becker", "Invalidenstr. 117", "", "Berlin", "", "10115", "0", "1", "DE"}),
    };
    CountryTable countries;
    // A one-line country table, enough to turn DE into GERMANY on export and GERMANY back into DE
    // on import.
    countries.Read("DE\tGERMANY\t%N%n%O%n%A%n%Z %C\t\tDEU;Deutschland\r\n");
    for (const ContactFormat format : {ContactFormat::Csv, ContactFormat::VCard}) {
        // The same three records go through each format, and the read-back must match field for
        // field.
        const std::string text =
            format == ContactFormat::Csv ? ContactsAsCsv(records, countries) : ContactsAsVCard(records, countries);
        std::vector<Contact> contacts;
        ASSERT_TRUE(ReadContacts(text, format, contacts)) << text;
        ASSERT_EQ(contacts.size(), 3u) << text;
        // A comma in the street, a semicolon in the suite and a quote in the name must survive
        // each format's quoting, and the accented name reads back as UTF-8, as the expected line
        // shows.
        EXPECT_EQ(Line(contacts[0]), "Jos\xC3\xA9 Mar\xC3\xADn|5 Caf\xC3\xA9 Rd, Unit 2|Suite; 3|Reno|NV|89501|");
        EXPECT_EQ(Line(contacts[1]), "Quote \"Q\" Person|9 Hill Rd||Beverly Hills|CA|90210|");
        // US records come back with an empty country; the German one comes back with the table's
        // name for DE.
        EXPECT_EQ(Line(contacts[2]), "Kai Becker|Invalidenstr. 117||Berlin||10115|GERMANY");
        // And the import files it abroad again.
        ImportReport report;
        // Importing with the same table files the German record with country DE and the US ones
        // with an empty country.
        PlanImport("f", contacts, RecordStore{}, ZipTable{}, countries, report);
        ASSERT_EQ(report.added.size(), 3u) << text;
        EXPECT_EQ(report.added[2].Country, "DE") << text;
        EXPECT_EQ(report.added[0].Country, "") << text;
    }
    // A book of the United States only is exported as it always was.
    EXPECT_EQ(ContactsAsCsv({records[1]}, countries).substr(0, 34), "Name,Street,Suite,City,State,ZIP\r\n");
}

// Each folder under cases/ holds one whole file (input.vcf, input.ldif or input.csv), the
// records an import of it into an empty book adds (expected-book.txt, in the
// book's line format) and the import's report (expected-report.txt, with
// INPUT for the file's path).
TEST(ContactImportCases, EachFolderImportsAsItsExpectedBookAndReport) {
    // Each case folder sits under the source tree, so the test reads the checked-in files and not
    // a copy.
    const std::filesystem::path root = std::filesystem::path(QUILLMARK_SOURCE_DIR) / "tests/model/contacts/cases";
    int folders = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
        const std::filesystem::path dir = entry.path();
        // input.csv is the default, replaced by input.vcf or input.ldif if present; if both exist,
        // input.ldif is used because it is checked last.
        std::filesystem::path input = dir / "input.csv";
        for (const char* name : {"input.vcf", "input.ldif"}) {
            if (std::filesystem::exists(dir / name)) input = dir / name;
        }
        const std::string content = test::ReadBytes(input.string());
        std::vector<Contact> contacts;
        // The format is chosen by FormatOf from the content and the path, as a real import would
        // choose it.
        ASSERT_TRUE(ReadContacts(content, FormatOf(content, input.string()), contacts)) << dir;
        ImportReport report;
        RecordStore empty;
        ZipTable noZips;
        // An empty store, ZIP table and country table keep the expected files independent of the
        // data folder.
        PlanImport(input.string(), contacts, empty, noZips, CountryTable{}, report);
        std::string book;
        // Each added record becomes one line of "^"-joined fields ending in CRLF.
        for (const AddresseeForm& f : report.added) {
            book += f.Name + "^" + f.Street + "^" + f.Suite + "^" + f.City + "^" + f.State + "^" + f.Zip + "\r\n";
        }
        std::string expectedReport = test::ReadBytes((dir / "expected-report.txt").string());
        // 5 is the length of "INPUT". Every occurrence is replaced by the real input path, which
        // depends on where the source tree is.
        for (size_t at; (at = expectedReport.find("INPUT")) != std::string::npos;)
            expectedReport.replace(at, 5, input.string());
        EXPECT_EQ(book, test::ReadBytes((dir / "expected-book.txt").string())) << dir;
        EXPECT_EQ(ImportReportText(report, false), expectedReport) << dir;
        ++folders;
    }
    // At least three folders must have been checked, so an empty cases folder cannot pass
    // unnoticed.
    EXPECT_GE(folders, 3);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// Sheets typed by hand in LibreOffice Calc, with a Company column beside one
// address said of no kind: the address is the company's (person, company,
// street with its suite), and the United States named in German is the
// United States.
TEST(CsvContacts, ACompanyBesideOneUnlabelledAddressIsFiledWithIt) {
    // The real country data is loaded so that German names such as "Deutschland" and "Vereinigte
    // Staaten", and the long Micronesia name, are recognised.
    CountryTable countries;
    ASSERT_TRUE(countries.Load(std::string(QUILLMARK_SOURCE_DIR) + "/data/countries.dat"));
    // Each added line shows the choices made. A company beside an unlabelled address takes the
    // street line, with street and suite joined into the suite field ("12 Elm St Suite 4").
    // Abroad, where the suite line is a district, a unit goes before the street ("Unit 5, 123
    // Rizal St").
    const struct {
        const char* what;
        std::string csv;
        std::vector<std::string> added;  // name^street^suite^city^state^zip^country
    } cases[] = {
        {"English header",
         "First Name,Last Name,Company,Address Line 1,Address Line 2,City,State,ZIP Code,Country\r\n"
         "Mary,Major,Acme Tools Inc,12 Elm St,Suite 4,Austin,TX,78701,USA\r\n",
         {"Mary Major^Acme Tools Inc^12 Elm St Suite 4^Austin^TX^78701^"}},
        {"German header",
         "Vorname;Nachname;Firma;Stra\xC3\x9F"
         "e;PLZ;Ort;Land\r\n"
         "Kai;Becker;Becker GmbH;Invalidenstr. 117;10115;Berlin;Deutschland\r\n"
         "Anna;Smith;Smith LLC;12 Elm St;78701;Austin;Vereinigte Staaten\r\n",
         {"Kai Becker^Becker GmbH^Invalidenstr. 117^Berlin^^10115^DE",
          "Anna Smith^Smith LLC^12 Elm St^Austin^TX^78701^"}},
        // Where the suite line is the district, a flat goes with the street.
        {"a district abroad",
         "Name,Street,Suite,City,State/Region,Postal code,Country\r\n"
         "Juan Cruz,123 Rizal St,Unit 5,Pasig,Metro Manila,1605,Philippines\r\n"
         "Somchai Dee,239 Huay Kaew Rd,Suthep,Mueang Chiang Mai,Chiang Mai,50200,Thailand\r\n"
         "Tan Wei,1 Raffles Place,Unit 20-61,,,048616,Singapore\r\n",
         {"Juan Cruz^Unit 5, 123 Rizal St^^Pasig^Metro Manila^1605^PH",
          "Somchai Dee^239 Huay Kaew Rd^Suthep^Mueang Chiang Mai^Chiang Mai^50200^TH",
          "Tan Wei^1 Raffles Place^Unit 20-61^^^048616^SG"}},
        // A US territory by a name only the country data knows is a US state.
        {"a territory by another name",
         "Name,Street,City,State,ZIP,Country\r\n"
         "Kun Lee,1 Harbour Road,Kolonia,,96941,MICRONESIA (Federated State of)\r\n",
         {"Kun Lee^1 Harbour Road^^Kolonia^FM^96941^"}},
        {"a home address beside a company stays the person's",
         "Name,Company,Home Street,Home City,Home State,Home ZIP\r\n"
         "Lee Home,Acme Tools Inc,9 Oak St,Austin,TX,78702\r\n",
         {"Lee Home^9 Oak St^^Austin^TX^78702^"}},
    };
    // The real ZIP table fills in a missing state: Anna Smith's German row has no state column,
    // and she is filed in TX from 78701.
    ZipTable zips;
    ASSERT_TRUE(LoadZipTable(std::string(QUILLMARK_SOURCE_DIR) + "/data/", zips));
    for (const auto& c : cases) {
        std::vector<Contact> contacts;
        // The format is chosen from the text and the name "sheet.csv", as a real import of the
        // sheet would choose it.
        ASSERT_TRUE(ReadContacts(c.csv, FormatOf(c.csv, "sheet.csv"), contacts)) << c.what;
        ImportReport report;
        PlanImport("sheet.csv", contacts, RecordStore{}, zips, countries, report);
        std::vector<std::string> added;
        for (const AddresseeForm& f : report.added) {
            added.push_back(f.Name + "^" + f.Street + "^" + f.Suite + "^" + f.City + "^" + f.State + "^" + f.Zip + "^" +
                            f.Country);
        }
        // On a mismatch, the full import report is printed to show why each row was filed or
        // skipped.
        EXPECT_EQ(added, c.added) << c.what << "\n" << ImportReportText(report, true);
    }
}

}  // namespace
}  // namespace qm
