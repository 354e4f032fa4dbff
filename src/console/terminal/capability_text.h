// Terminal capability strings made fit to write directly, without the terminal library.
#pragma once

#include <string>
#include <string_view>

namespace noctilumen {

// A terminal capability without its delays ("$<5>", "$<2*/>"), which only the terminal
// library's output routines honour; written directly, they would show as text.
std::string withoutPadding(std::string_view capability);

}  // namespace noctilumen
