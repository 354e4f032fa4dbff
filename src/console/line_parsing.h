// Reading a typed line as a number or as one item: pure rules, apart from the line editor.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace noctilumen {

struct NumberReading {
  enum class Outcome { number, notANumber, overflow };
  Outcome outcome;
  float value;  // meaningful for Outcome::number
};

// Blanks anywhere are ignored; an empty line is 0. A number is an optional sign, digits with
// at most one decimal point, and an optional exponent (E or e, optional sign, digits). The
// value is the float nearest to the decimal typed; a magnitude of about 1.7e38 or more is an
// overflow, and one too small for a float becomes 0.
NumberReading readNumberText(std::string_view line);

// Leading blanks skipped; a text in double quotes is taken as it stands, anything else runs
// to the end with trailing blanks removed. A comma outside quotes, or anything but blanks
// after the closing quote, makes the line not one item.
std::optional<std::string> readItemText(std::string_view line);

}  // namespace noctilumen
