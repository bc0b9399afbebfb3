// The envelope texts the envelope tests start from.
#pragma once

#include "model/envelope/envelope.h"

namespace qm::test {

inline EnvelopeTexts SampleTexts() {
    EnvelopeTexts t;
    t.SenderName = "Pat Sender";
    t.SenderStreet = "1 Main St";
    t.SenderCSZ = "Springfield, IL 62701";
    t.Name = "John Smith";
    t.Street = "12 Elm St";
    t.City = "Austin";
    t.State = "tx";
    t.Zip = "78701";
    t.SenderVertical = t.SenderHorizontal = t.AddresseeVertical = t.AddresseeHorizontal = "0";
    return t;
}

}  // namespace qm::test
