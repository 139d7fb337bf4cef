#pragma once
// The program's arithmetic: Round is to the nearest integer with exact halves to the even
// neighbour (2.5 -> 2, 437.5 -> 438), Trunc and Div truncate toward zero. std::round must not be
// used anywhere: it rounds halves away from zero.
#include <cfenv>
#include <cmath>
#include <cstdint>

namespace quill {

// lrint follows the current rounding mode, which the program never changes from
// round-to-nearest-even.
inline long Round(double v) { return std::lrint(v); }
inline long long Round64(double v) { return std::llrint(v); }
inline long Trunc(double v) { return static_cast<long>(std::trunc(v)); }
// Integer division truncating toward zero (C++ already does; named for readability).
inline long Div(long a, long b) { return a / b; }

} // namespace quill
