// Texts the terminal face prepares for the terminal: capability strings made fit to write
// directly, and its own message broken into lines for a narrow window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace noctilumen {

// A terminal capability without its delays ("$<5>", "$<2*/>"), which only the terminal
// library's output routines honour; written directly, they would show as text.
std::string withoutPadding(std::string_view capability);

// The words of `text` in lines of at most `width` characters; a word longer than the width
// stands on a line of its own, uncut.
std::vector<std::string> wrapWords(std::string_view text, int width);

}  // namespace noctilumen
