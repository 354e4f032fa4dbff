// Turns the bytes a terminal sends into the program's keys. Escape sequences are read by their
// syntax, not looked up in the terminal's description, so that every key a terminal sends is
// one key of the program on every terminal type:
// - CSI: Escape, '[', parameter bytes (0x30 to 0x3F), intermediate bytes (0x20 to 0x2F) and one
//   final byte (0x40 to 0x7E): cursor, editing and function keys, with or without modifiers;
// - SS3: Escape, 'O', optional digits and one final byte: cursor and function keys, keypad keys;
// - the Linux console's F1 to F5: Escape, '[', '[', one letter;
// - Escape followed by any other key within the escape delay: that key with Alt held;
// - terminal strings (OSC, DCS, APC, PM and SOS: Escape and one of ] P _ ^ X, up to BEL or
//   ST), and the eight-bit C1 forms of all of these: read whole and dropped, no key at all.
// Keys the PC keyboard names come out with its scan codes; any other sequence is one unknown
// extended key. A character the PC character set lacks, and bytes that are no UTF-8, are one
// foreign-character key each; one whose code is a control code (the heart, code 3) is the key
// of that glyph, never the control. A lone Escape is the Escape key once the escape delay has
// passed (expire).
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "console/utf8_decoder.h"

namespace noctilumen {

struct DecodedInput {
  enum class Kind {
    key,      // `key` holds the program's key text
    suspend,  // Ctrl+Z: the user asks to suspend the program
  };
  Kind kind;
  std::string key;
  bool operator==(const DecodedInput&) const = default;
};

class KeyDecoder {
 public:
  // Takes one byte; appends to `out` what it completes.
  void feed(std::uint8_t byte, std::vector<DecodedInput>& out);
  // No byte followed within the escape delay: what was begun ends here, as one key.
  void expire(std::vector<DecodedInput>& out);
  // Whether a key has begun and waits for more bytes or for expire.
  bool midKey() const;

 private:
  enum class State { ground, escape, csi, ss3, linuxFunction, string, stringEscape };

  void feedGround(std::uint8_t byte, std::vector<DecodedInput>& out);
  void feedEscape(std::uint8_t byte, std::vector<DecodedInput>& out);
  void feedSequence(std::uint8_t byte, std::vector<DecodedInput>& out);
  void feedLinuxFunction(std::uint8_t byte, std::vector<DecodedInput>& out);
  void feedC1Control(std::uint8_t control, std::vector<DecodedInput>& out);
  void beginSequence(State state, bool eightBit);
  void beginString(std::uint8_t introducer);
  void feedString(std::uint8_t byte);
  void feedStringEscape(std::uint8_t byte, std::vector<DecodedInput>& out);
  void endString();
  void finish(DecodedInput input, std::vector<DecodedInput>& out);
  void reset();
  void cutShort(std::uint8_t byte, std::vector<DecodedInput>& out);

  State state_ = State::ground;
  bool alt_ = false;       // an Escape came first: the key is typed with Alt held
  std::string sequence_;   // the parameter and intermediate bytes of a CSI or SS3 sequence
  bool eightBit_ = false;  // the sequence began with the one-byte CSI or SS3, not Escape
  bool overlong_ = false;  // more of them came than any key has
  // The letter after Escape that began a terminal string (0 for an eight-bit introducer), and
  // whether any of the string has come since.
  std::uint8_t stringIntroducer_ = 0;
  bool stringBegun_ = false;
  Utf8Decoder utf8_;
  std::vector<Utf8Unit> units_;
};

// Whether more bytes of the same input may follow a burst (the next read of a file) or none can
// (the escape delay has passed, or the input has ended).
enum class BurstEnd { open, closed };

// Decodes a burst, bytes that arrived together as a terminal's bytes are read, into the
// program's keys, each handed to `take` in order. A key the last byte leaves unfinished waits
// for the next burst, or with BurstEnd::closed ends there: an Escape there is the Escape key.
// Ctrl+Z, which only a terminal's job control can answer, is dropped.
template <typename TakeKey>
void decodeBurst(KeyDecoder& decoder, std::string_view bytes, BurstEnd end, TakeKey&& take) {
  std::vector<DecodedInput> inputs;
  inputs.reserve(bytes.size());  // most bytes are a key each: one allocation, not a growing one
  for (char byte : bytes) decoder.feed(static_cast<std::uint8_t>(byte), inputs);
  if (end == BurstEnd::closed) decoder.expire(inputs);
  for (DecodedInput& input : inputs) {
    if (input.kind == DecodedInput::Kind::key) take(std::move(input.key));
  }
}

}  // namespace noctilumen
