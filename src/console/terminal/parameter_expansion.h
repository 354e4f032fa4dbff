// The parameters of a terminal capability filled in without the terminal library, so that no
// description, however it was written, can make the program read a number as an address or
// divide by zero: only integers are ever passed, and the string's own arithmetic is checked.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace noctilumen {

using CapabilityParameters = std::array<int, 9>;

// Whether every operation the capability holds (on every branch) is one the expansion can do
// with integer parameters: no string operation (%s, %l), no division or remainder by anything
// but a constant other than 0 and -1, no malformed sequence, no field wider than 32.
bool expandsSafely(std::string_view capability);

// The capability with its parameters filled in, as the terminal library would fill it in from
// integers; the empty text where the capability does not expand safely.
std::string expandParameters(std::string_view capability, const CapabilityParameters& parameters);
// The same for a capability that has passed expandsSafely, without checking it again. On any
// other text it stops at the first operation it cannot do; it never traps either way.
std::string expandCheckedParameters(std::string_view capability,
                                    const CapabilityParameters& parameters);

}  // namespace noctilumen
