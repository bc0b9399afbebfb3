// Many envelopes as one job, a page each: quillmark-batch print and the
// desktop program's print list both print through this.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "model/addressbook/record_store.h"
#include "model/envelope/envelope.h"
#include "printing/print_pack.h"

namespace qm {

struct EnvelopesPrinted {
    size_t pages = 0;
    bool cancelled = false;  // `step` stopped the job; the pages before form a whole job
};

// Starts a job of that title on the open printer and prints `copies`
// envelopes for each record with the book's sender block, positions, fonts
// and size, each laid out for its country. `step` is told the pages printed after each one; when it returns
// false the job is ended there. Fails, naming the printer, when the job or a
// page cannot start or the job cannot end (`printed` then says how far it came).
Outcome PrintEnvelopesAsOneJob(platform::PrintPack& pack, const std::string& title,
                               const std::vector<AddresseeRecord>& records, int copies, const BookSettings& book,
                               const LogoState& logo, const CountryTable& countries,
                               const std::function<bool(size_t pages)>& step, EnvelopesPrinted& printed);

}  // namespace qm
