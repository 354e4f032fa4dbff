// Turns what the terminal delivers (bytes, and the function and cursor keys the terminal
// library recognises) into the program's keys, free of any terminal library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/utf8_decoder.h"

namespace noctilumen {

// The keys the terminal library reports as keys of their own rather than as bytes.
enum class TerminalKey {
  f1,
  f2,
  f3,
  f4,
  f5,
  f6,
  f7,
  f8,
  f9,
  f10,
  f11,
  f12,
  home,
  up,
  pageUp,
  left,
  right,
  end,
  down,
  pageDown,
  insert,
  del,
  enter,
  backspace,
  other,  // anything else the library knows: not a key of the program
};

struct DecodedInput {
  enum class Kind {
    key,      // `key` holds the program's key text
    beep,     // a character the PC character set lacks, or a malformed sequence
    suspend,  // Ctrl+Z: the user asks to suspend the program
  };
  Kind kind;
  std::string key;
  bool operator==(const DecodedInput&) const = default;
};

class KeyDecoder {
 public:
  void decodeByte(std::uint8_t byte, std::vector<DecodedInput>& out);
  void decodeKey(TerminalKey key, std::vector<DecodedInput>& out);

 private:
  void translate(const std::vector<Utf8Unit>& units, std::vector<DecodedInput>& out);

  Utf8Decoder utf8_;
  std::vector<Utf8Unit> units_;
};

}  // namespace noctilumen
