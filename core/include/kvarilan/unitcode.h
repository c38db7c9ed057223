#pragma once

namespace kvarilan {

// Identifies a unit across the program; also the number in its controls' names (Edit<code>).
using UnitCode = int;

}  // namespace kvarilan
