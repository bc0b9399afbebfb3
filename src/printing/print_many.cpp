/*
 * Prints `copies` envelopes per record into one job. Each page after the first opens with NewPage,
 * and the job ends on completion or on cancellation.
 */
#include "printing/print_many.h"

#include "printing/render_envelope.h"

namespace qm {

Outcome PrintEnvelopesAsOneJob(platform::PrintPack& pack, const std::string& title,
                               const std::vector<AddresseeRecord>& records, int copies, const BookSettings& book,
                               const LogoState& logo, const CountryTable& countries,
                               const std::function<bool(size_t pages)>& step, EnvelopesPrinted& printed) {
    printed = {};
    // Sets device pixels (unit 0) before anything is drawn.
    pack.SetUnit(0);
    if (Outcome started = pack.StartJob(title); !started) return started;
    for (const AddresseeRecord& record : records) {
        for (int copy = 0; copy < copies; ++copy) {
            if (Outcome page = printed.pages > 0 ? pack.NewPage() : Outcome::Done(); !page) {
                (void)pack.EndJob();  // the page's failure is the one to report
                return page;
            }
            BookSettings settings = book;  // the size floor acts on a copy: the book is only read
            DrawEnvelope(pack, BuildEnvelope(TextsFromRecord(record, settings), settings, logo, countries));
            ++printed.pages;
            if (step && !step(printed.pages)) {
                // Stopping on the very last page is not a cancellation. With 2 records and 3
                // copies, a false return at page 6 leaves cancelled false, and the loops finish
                // into the final EndJob.
                printed.cancelled = printed.pages < records.size() * static_cast<size_t>(copies);
                if (printed.cancelled) return pack.EndJob();
            }
        }
    }
    return pack.EndJob();
}

}  // namespace qm
