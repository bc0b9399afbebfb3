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
#include "support/temp_folder.h"

namespace qm {
namespace {

// A contact as one line: name|street|suite|city|state|zip|country.
std::string Line(const Contact& c) {
    return c.name + "|" + c.street + "|" + c.suite + "|" + c.city + "|" + c.state + "|" + c.zip + "|" + c.country;
}

struct ReaderCase {
    const char* what;
    std::string input;
    std::vector<std::string> contacts;  // as Line() gives them
    std::string error = {};             // the reason, when the file cannot be read
};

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

TEST(CsvContacts, EachDialectGivesNameAndPostalAddress) {
    CheckReads(ContactFormat::Csv,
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
                   {"a header of no known export",
                    "Foo,Bar\n1,2\n",
                    {},
                    "line 1: the header names no columns of a known contacts export (Name, Street, Suite, City, State, "
                    "ZIP or a "
                    "contact manager's)"},
                   {"a quoted field never closed",
                    "Name,Street,ZIP\r\nAnn,\"1 Open St,12345\r\n",
                    {},
                    "line 2: a quoted field is not closed"},
                   {"an empty file", "", {}},
               });
}

TEST(VCardContacts, EachFormGivesNameAndPostalAddress) {
    CheckReads(ContactFormat::VCard,
               {
                   {"3.0 with a folded line and the preferred of two addresses",
                    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Dr. John Smith\r\nADR;TYPE=WORK:;;1 Work Way;Dayton;OH;45402;\r\n"
                    "ADR;TYPE=HOME,PREF:;;12 Elm St;Aus\r\n tin;TX;78701;USA\r\nEND:VCARD\r\n",
                    {"Dr. John Smith|12 Elm St||Austin|TX|78701|USA"}},
                   {"2.1 quoted-printable with a soft break, in Latin-1",
                    "BEGIN:VCARD\nVERSION:2.1\nN;CHARSET=ISO-8859-1:M\xFCller;Hans\n"
                    "ADR;HOME;ENCODING=QUOTED-PRINTABLE:;;1 Caf=E9=\n Rd;Reno;NV;89501;\nEND:VCARD\n",
                    {"Hans M\xC3\xBCller|1 Caf\xC3\xA9 Rd||Reno|NV|89501|"}},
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
                   {"a card inside a card",
                    "BEGIN:VCARD\nFN:A\nBEGIN:VCARD\nEND:VCARD\n",
                    {},
                    "line 3: a card begins inside the card of line 1"},
                   {"an end without a beginning", "FN:A\nEND:VCARD\n", {}, "line 2: END:VCARD without BEGIN:VCARD"},
                   {"a card never ended", "BEGIN:VCARD\nFN:A\n", {}, "line 1: the card is never ended (END:VCARD)"},
               });
}

TEST(ContactFormat, ContentBeforeTheFileName) {
    EXPECT_EQ(FormatOf("Name,Street\n", "x.vcf"), ContactFormat::VCard);  // by name, with no card in it
    EXPECT_EQ(FormatOf("\xEF\xBB\xBF"
                       "BEGIN:VCARD\r\n",
                       "contacts.csv"),
              ContactFormat::VCard);
    EXPECT_EQ(FormatOf("  begin:vcard\n", "x.txt"), ContactFormat::VCard);
    EXPECT_EQ(FormatOf("Name,Street\n", "CONTACTS.VCARD"), ContactFormat::VCard);
    EXPECT_EQ(FormatOf("Name,Street\n", "x.txt"), ContactFormat::Csv);
}

TEST(ContactExport, CsvAndVCardReadBackAsTheSameRecords) {
    const std::vector<AddresseeRecord> records = {
        AddresseeRecord::FromFields({"Jos\xE9 Mar\xEDn", "5 Caf\xE9 Rd, Unit 2", "Suite; 3", "Reno", "NV", "89501"}),
        AddresseeRecord::FromFields({"Quote \"Q\" Person", "9 Hill Rd", "", "Beverly Hills", "CA", "90210"}),
    };
    for (const ContactFormat format : {ContactFormat::Csv, ContactFormat::VCard}) {
        const std::string text = format == ContactFormat::Csv ? ContactsAsCsv(records) : ContactsAsVCard(records);
        std::vector<Contact> contacts;
        ASSERT_TRUE(ReadContacts(text, format, contacts)) << text;
        ASSERT_EQ(contacts.size(), 2u) << text;
        EXPECT_EQ(Line(contacts[0]), "Jos\xC3\xA9 Mar\xC3\xADn|5 Caf\xC3\xA9 Rd, Unit 2|Suite; 3|Reno|NV|89501|");
        EXPECT_EQ(Line(contacts[1]), "Quote \"Q\" Person|9 Hill Rd||Beverly Hills|CA|90210|");
    }
}

// Each folder under cases/ holds one whole file (input.vcf or input.csv), the
// records an import of it into an empty book adds (expected-book.txt, in the
// book's line format) and the import's report (expected-report.txt, with
// INPUT for the file's path).
TEST(ContactImportCases, EachFolderImportsAsItsExpectedBookAndReport) {
    const std::filesystem::path root = std::filesystem::path(QUILLMARK_SOURCE_DIR) / "tests/model/contacts/cases";
    int folders = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
        const std::filesystem::path dir = entry.path();
        const std::filesystem::path input =
            std::filesystem::exists(dir / "input.vcf") ? dir / "input.vcf" : dir / "input.csv";
        const std::string content = test::ReadBytes(input.string());
        std::vector<Contact> contacts;
        ASSERT_TRUE(ReadContacts(content, FormatOf(content, input.string()), contacts)) << dir;
        ImportReport report;
        RecordStore empty;
        ZipTable noZips;
        PlanImport(input.string(), contacts, empty, noZips, report);
        std::string book;
        for (const AddresseeForm& f : report.added) {
            book += f.Name + "^" + f.Street + "^" + f.Suite + "^" + f.City + "^" + f.State + "^" + f.Zip + "\r\n";
        }
        std::string expectedReport = test::ReadBytes((dir / "expected-report.txt").string());
        for (size_t at; (at = expectedReport.find("INPUT")) != std::string::npos;)
            expectedReport.replace(at, 5, input.string());
        EXPECT_EQ(book, test::ReadBytes((dir / "expected-book.txt").string())) << dir;
        EXPECT_EQ(ImportReportText(report, false), expectedReport) << dir;
        ++folders;
    }
    EXPECT_GE(folders, 3);
}

}  // namespace
}  // namespace qm
