#pragma once

#include <string>
#include <string_view>

namespace engine {

// Decimal numbers to and from text alike on every standard library (the web
// build's libc++ 13 has no floating-point from_chars or to_chars).

// The whole of `text` as a finite number, as std::from_chars reads it
// ("1.5", "-2", "1e3"): no spaces, no '+', no hex, no "inf" or "nan".
bool parseFiniteNumber(std::string_view text, double& out);

// The shortest text that reads back as exactly `value` (finite).
std::string shortestText(float value);

}  // namespace engine
