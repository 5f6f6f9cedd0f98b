#pragma once
// The receipt of a sent command; a response carries the receipt of the command it answers.

#include "Type.h"

#include <string>

namespace KelvraDevice {

class Receipt : public Type
{
public:
    Receipt() = default;
    // A receipt with that identifier; "" makes the empty receipt.
    explicit Receipt(const std::string& identifier);
    explicit Receipt(KVReceiptRef ref, Ownership ownership = Retain);

    std::string identifier() const;
};

} // namespace KelvraDevice
