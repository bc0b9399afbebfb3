// Fuzzes the contact readers on any input: CSV, vCard and LDIF readers (through the
// encoding and line-end handling of a file as read), the planning of an
// import and the conversion to book text never crash, and a field CSV writes
// reads back as the same field.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/contacts/contacts.h"
#include "model/contacts/csv.h"
#include "model/contacts/import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<qm::Contact> contacts;
    (void)qm::ReadCsvContacts(text, contacts);  // any outcome will do: only a crash is a fault
    (void)qm::ReadVCardContacts(text, contacts);
    (void)qm::ReadLdifContacts(text, contacts);
    (void)qm::ReadContacts(text, qm::ContactFormat::Csv, contacts);
    (void)qm::ReadContacts(text, qm::ContactFormat::VCard, contacts);
    (void)qm::ReadContacts(text, qm::ContactFormat::Ldif, contacts);
    qm::ImportReport report;
    qm::PlanImport("fuzz", contacts, qm::RecordStore{}, qm::ZipTable{}, qm::CountryTable{}, report);
    (void)qm::ImportReportText(report, true);

    std::vector<qm::CsvRow> rows;
    if (!qm::ParseCsv(text, rows) || rows.empty()) return 0;
    for (const std::string& field : rows[0].fields) {
        if (field.empty() || field.substr(0, 3) == "\xEF\xBB\xBF") continue;
        std::vector<qm::CsvRow> again;
        if (!qm::ParseCsv(qm::CsvField(field), again) || again.size() != 1 || again[0].fields.size() != 1 ||
            again[0].fields[0] != field) {
            std::abort();
        }
    }
    return 0;
}
