// Texts the terminal face prepares for the terminal and reads from it outside the key path:
// capability strings made fit to write directly, its own message broken into lines for a narrow
// window, and the terminal's report of where its cursor stands.
#pragma once

#include <optional>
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

// A cell of the terminal, counted from 1 as the terminal counts it.
struct CursorPosition {
  int row;
  int column;
  bool operator==(const CursorPosition&) const = default;
};

// The first cursor position report ("ESC [ row ; column R") in `bytes`, if there is a whole one.
std::optional<CursorPosition> findCursorReport(std::string_view bytes);

}  // namespace noctilumen
