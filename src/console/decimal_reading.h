// The float nearest to a decimal number, by exact integer arithmetic: no locale, no library
// conversion.
#pragma once

#include <string_view>

namespace noctilumen {

// The float nearest to digits times ten to the exponent, halfway cases to the even float;
// digits holds decimal digits only (leading and trailing zeros allowed, empty means 0). A
// magnitude that rounds to 2^128 or more gives infinity, one below half the smallest float 0.
float nearestFloat(std::string_view digits, long exponent);

}  // namespace noctilumen
