#include "model/contacts/import.h"

#include "text/text.h"

namespace qm {

namespace {

// What makes two records the same addressee: name, street and ZIP.
std::string RecordKey(std::string_view name, std::string_view street, std::string_view zip) {
    std::string key;
    key.reserve(name.size() + street.size() + zip.size() + 2);
    key.append(name).append(1, '^').append(street).append(1, '^').append(zip);  // "^" is in no field
    return key;
}

}  // namespace

void PlanImport(const std::string& fileName, const std::vector<Contact>& contacts, const RecordStore& book,
                const ZipTable& zips, ImportReport& report) {
    if (!report.bookKnown) {
        for (const AddresseeRecord& r : book.entries) {
            report.known.insert(
                RecordKey(r.Get(AddresseeRecord::Name), r.Get(AddresseeRecord::Street), r.Get(AddresseeRecord::Zip)));
        }
        report.bookKnown = true;
    }
    for (const Contact& c : contacts) {
        auto skip = [&](const char* reason) { report.skipped.push_back({fileName, c.where, reason}); };
        if (IsBlank(c.name)) {
            skip("no name");
            continue;
        }
        if (IsBlank(c.street) || (IsBlank(c.city) && IsBlank(c.zip))) {
            skip("no postal address");
            continue;
        }
        if (!IsUnitedStates(c.country)) {
            skip("an address outside the United States");
            continue;
        }
        std::vector<std::string> replaced;
        AddresseeForm form{ToBookText(c.name, replaced), ToBookText(c.street, replaced), ToBookText(c.suite, replaced),
                           ToBookText(c.city, replaced), ToBookText(c.state, replaced),  ToBookText(c.zip, replaced)};
        if (!replaced.empty()) {
            std::string characters;
            for (const std::string& character : replaced) characters += (characters.empty() ? "" : " ") + character;
            report.replaced.push_back({fileName, c.where, characters});
        }
        if (IsBlank(form.City) && IsBlank(form.State) && !form.Zip.empty()) {
            if (const ZipEntry* entry = zips.Find(std::string_view(form.Zip).substr(0, 5))) {
                form.City = entry->City;
                form.State = entry->State;
            }
        }
        if (!report.known.insert(RecordKey(form.Name, form.Street, form.Zip)).second) {
            ++report.present;
            continue;
        }
        report.added.push_back(std::move(form));
    }
}

std::string ImportReportText(const ImportReport& report, bool dryRun) {
    std::string text;
    for (const ImportReport::Entry& e : report.skipped)
        text += "skipped: " + e.file + ", " + e.where + ": " + e.what + "\n";
    for (const ImportReport::Entry& e : report.replaced) {
        text += "replaced: " + e.file + ", " + e.where + ": " + e.what + " written as plain letters\n";
    }
    text += std::string(dryRun ? "would add " : "added ") + std::to_string(report.added.size()) + ", already present " +
            std::to_string(report.present) + ", skipped " + std::to_string(report.skipped.size()) + "\n";
    return text;
}

}  // namespace qm
