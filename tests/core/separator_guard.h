#pragma once

#include "kvarilan/numbertext.h"

namespace kvarilan::test {

// Sets the decimal separator for one test and restores the previous one afterwards.
class SeparatorGuard {
  public:
    explicit SeparatorGuard(char32_t separator) : previous_(DecimalSeparator()) {
        SetDecimalSeparator(separator);
    }
    ~SeparatorGuard() { SetDecimalSeparator(previous_); }
    SeparatorGuard(const SeparatorGuard&) = delete;
    SeparatorGuard& operator=(const SeparatorGuard&) = delete;

  private:
    char32_t previous_;
};

}  // namespace kvarilan::test
