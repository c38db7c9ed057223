#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kvarilan/unitcode.h"

namespace kvarilan::test {

using Writes = std::vector<std::pair<UnitCode, std::string>>;

// Records every field write of a conversion, in order.
struct RecordingSink {
    Writes writes;
    void operator()(UnitCode code, std::string_view text) { writes.emplace_back(code, text); }
};

}  // namespace kvarilan::test
