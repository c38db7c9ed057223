#pragma once

#include <stdexcept>

namespace kvarilan {

// Raised when a conversion's result, rounded to a double, leaves the double range. Fields
// written before it keep their new texts; the rest are not written.
class OverflowError : public std::overflow_error {
  public:
    OverflowError() : std::overflow_error("Floating point overflow") {}
};

}  // namespace kvarilan
