// The mapping from terminal bytes to the program's keys: characters to their code page 437
// codes, Enter and Backspace to their PC codes, escape sequences to the PC's scan codes.
#include "console/key_decoding.h"

#include <charconv>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "console/cp437.h"
#include "console/keys.h"

namespace noctilumen {
namespace {

using keys::NamedKey;

constexpr std::uint8_t kEscapeByte = 0x1B;
constexpr std::uint8_t kCtrlZ = 26;
constexpr std::uint8_t kDeleteByte = 127;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kTab = 9;
// A sequence longer than this is no key a terminal sends: its further bytes are consumed
// without being kept, and it ends as one unknown key.
constexpr std::size_t kSequenceLimit = 32;

DecodedInput keyInput(std::string key) { return {DecodedInput::Kind::key, std::move(key)}; }
DecodedInput characterKey(std::uint8_t code) {
  return keyInput(std::string(1, static_cast<char>(code)));
}
DecodedInput extendedKey(std::uint8_t scanCode) { return keyInput(keys::extended(scanCode)); }
DecodedInput unknownKey() { return extendedKey(keys::kUnknown); }
DecodedInput foreignKey() { return extendedKey(keys::kForeignCharacter); }

// A character of the set typed as one: its code, but a control code's glyph (the heart, code
// 3) as the key of that glyph, never as the control its byte would be.
DecodedInput typedCharacterKey(std::uint8_t code) {
  return keys::isControlCode(code) ? keyInput(keys::typedGlyph(code)) : characterKey(code);
}

DecodedInput asciiKey(std::uint8_t byte) {
  if (byte == 0) return extendedKey(keys::kCtrlTwo);
  if (byte == kLineFeed || byte == keys::kEnter) return characterKey(keys::kEnter);
  if (byte == kDeleteByte || byte == keys::kBackspace) return characterKey(keys::kBackspace);
  if (byte == kCtrlZ) return {DecodedInput::Kind::suspend, {}};
  return characterKey(byte);
}

// Alt with a character key: the PC's scan codes for the keys of the main block.
std::uint8_t altScanCode(std::uint8_t c) {
  constexpr std::string_view kTopRow = "qwertyuiop[]";     // 16 to 27
  constexpr std::string_view kMiddleRow = "asdfghjkl;'`";  // 30 to 41
  constexpr std::string_view kBottomRow = "\\zxcvbnm,./";  // 43 to 53
  constexpr std::string_view kDigitRow = "1234567890-=";   // 120 to 131
  if (c >= 'A' && c <= 'Z') c = static_cast<std::uint8_t>(c - 'A' + 'a');
  const auto in = [c](std::string_view row, int first) -> std::optional<std::uint8_t> {
    const std::size_t at = row.find(static_cast<char>(c));
    if (at == std::string_view::npos) return std::nullopt;
    return static_cast<std::uint8_t>(first + static_cast<int>(at));
  };
  for (const auto& [row, first] : {std::pair{kTopRow, 16}, std::pair{kMiddleRow, 30},
                                   std::pair{kBottomRow, 43}, std::pair{kDigitRow, 120}}) {
    if (const auto code = in(row, first)) return *code;
  }
  switch (c) {
    case kEscapeByte:
      return 1;
    case kDeleteByte:
    case keys::kBackspace:
      return 14;
    case keys::kEnter:
    case kLineFeed:
      return 28;
    case ' ':
      return 57;
    case kTab:
      return 165;
    default:
      return keys::kUnknown;
  }
}

// xterm's modifier parameter: 1 plus the sum of Shift 1, Alt 2, Ctrl 4 and Meta 8.
struct Modifiers {
  bool shift = false, alt = false, ctrl = false;
};

Modifiers modifiersOf(int parameter, bool altHeld) {
  const int bits = parameter > 1 ? parameter - 1 : 0;
  return {(bits & 1) != 0, altHeld || (bits & 2) != 0 || (bits & 8) != 0, (bits & 4) != 0};
}

DecodedInput namedKey(NamedKey key, Modifiers modifiers) {
  const keys::ScanCodes& codes = keys::scanCodesOf(key);
  if (modifiers.alt) return extendedKey(codes.alt);
  if (modifiers.ctrl) return extendedKey(codes.ctrl);
  if (modifiers.shift) return extendedKey(codes.shift);
  return extendedKey(codes.plain);
}

// A key and the code that names it in an escape sequence: a final letter, or a number.
template <typename Code>
struct CodedKey {
  Code code;
  NamedKey key;
};

// The final letters shared by CSI and SS3 sequences (xterm, VT100 and their descendants).
constexpr CodedKey<std::uint8_t> kLetterKeys[] = {
    {'A', NamedKey::up},   {'B', NamedKey::down},   {'C', NamedKey::right},
    {'D', NamedKey::left}, {'E', NamedKey::centre}, {'F', NamedKey::end},
    {'H', NamedKey::home}, {'P', NamedKey::f1},     {'Q', NamedKey::f2},
    {'R', NamedKey::f3},   {'S', NamedKey::f4},     {'Z', NamedKey::backTab},
};

// The numbers of "CSI number ~" (VT220 and xterm; 1, 4, 7 and 8 as other terminals send Home
// and End; the VT220 left 16 and 22 out).
constexpr CodedKey<int> kNumberKeys[] = {
    {1, NamedKey::home},   {2, NamedKey::insert},   {3, NamedKey::del},  {4, NamedKey::end},
    {5, NamedKey::pageUp}, {6, NamedKey::pageDown}, {7, NamedKey::home}, {8, NamedKey::end},
    {11, NamedKey::f1},    {12, NamedKey::f2},      {13, NamedKey::f3},  {14, NamedKey::f4},
    {15, NamedKey::f5},    {17, NamedKey::f6},      {18, NamedKey::f7},  {19, NamedKey::f8},
    {20, NamedKey::f9},    {21, NamedKey::f10},     {23, NamedKey::f11}, {24, NamedKey::f12},
};

template <typename Code, std::size_t size>
std::optional<NamedKey> keyCoded(const CodedKey<Code> (&table)[size], Code code) {
  for (const CodedKey<Code>& entry : table) {
    if (entry.code == code) return entry.key;
  }
  return std::nullopt;
}

std::optional<NamedKey> keyOfLetter(std::uint8_t final) { return keyCoded(kLetterKeys, final); }
std::optional<NamedKey> keyOfNumber(int number) { return keyCoded(kNumberKeys, number); }

// rxvt's cursor keys with Shift (CSI a to d) or Ctrl (SS3 a to d).
std::optional<NamedKey> keyOfSmallLetter(std::uint8_t final) {
  if (final < 'a' || final > 'd') return std::nullopt;
  return keyOfLetter(static_cast<std::uint8_t>(final - 'a' + 'A'));
}

// The numbers of a parameter string such as "1;5"; nullopt when it holds anything else
// (private markers, sub-parameters, intermediates: reports and keys no PC keyboard has).
std::optional<std::vector<int>> numbersOf(std::string_view parameters) {
  std::vector<int> numbers;
  if (parameters.empty()) return numbers;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = parameters.find(';', start);
    const std::string_view part = parameters.substr(start, end - start);
    int value = 0;
    if (!part.empty()) {
      const auto [rest, error] = std::from_chars(part.data(), part.data() + part.size(), value);
      if (error != std::errc{} || rest != part.data() + part.size()) return std::nullopt;
    }
    numbers.push_back(value);
    if (end == std::string_view::npos) return numbers;
    start = end + 1;
  }
}

int numberAt(const std::vector<int>& numbers, std::size_t index, int otherwise) {
  return index < numbers.size() && numbers[index] != 0 ? numbers[index] : otherwise;
}

DecodedInput csiKey(std::string_view parameters, std::uint8_t final, bool altHeld) {
  const auto numbers = numbersOf(parameters);
  if (!numbers) return unknownKey();
  if (final == '~' || final == '^' || final == '@') {
    const auto key = keyOfNumber(numberAt(*numbers, 0, 0));
    if (!key) return unknownKey();
    Modifiers modifiers = modifiersOf(numberAt(*numbers, 1, 1), altHeld);
    modifiers.ctrl = modifiers.ctrl || final != '~';  // rxvt: ^ for Ctrl, @ for Ctrl+Shift
    modifiers.shift = modifiers.shift || final == '@';
    return namedKey(*key, modifiers);
  }
  if (const auto key = keyOfLetter(final)) {
    return namedKey(*key, modifiersOf(numberAt(*numbers, 1, 1), altHeld));
  }
  if (const auto key = keyOfSmallLetter(final)) {
    Modifiers modifiers = modifiersOf(1, altHeld);
    modifiers.shift = true;
    return namedKey(*key, modifiers);
  }
  return unknownKey();
}

// The keypad in application mode: SS3 and a letter for each key that types a character.
std::optional<std::uint8_t> keypadCharacter(std::uint8_t final) {
  constexpr std::string_view kKeypad = "*+,-./0123456789";  // SS3 j to y
  if (final >= 'j' && final <= 'y') return static_cast<std::uint8_t>(kKeypad[final - 'j']);
  if (final == 'M') return keys::kEnter;
  if (final == 'X') return '=';
  return std::nullopt;
}

DecodedInput ss3Key(std::string_view parameters, std::uint8_t final, bool altHeld) {
  const auto numbers = numbersOf(parameters);
  if (!numbers) return unknownKey();
  // Older terminals put the modifier alone between O and the letter ("ESC O 5 A").
  const int modifier = numberAt(*numbers, numbers->size() > 1 ? 1 : 0, 1);
  if (const auto key = keyOfLetter(final)) return namedKey(*key, modifiersOf(modifier, altHeld));
  if (const auto key = keyOfSmallLetter(final)) {
    Modifiers modifiers = modifiersOf(1, altHeld);
    modifiers.ctrl = true;
    return namedKey(*key, modifiers);
  }
  if (const auto character = keypadCharacter(final)) {
    return altHeld ? extendedKey(altScanCode(*character)) : characterKey(*character);
  }
  return unknownKey();
}

constexpr std::uint8_t kBell = 7;
constexpr std::uint8_t kStringTerminator = 0x9C;  // ST, as ESC \\ is in seven bits

// The letters that, after Escape, begin a terminal string: DCS, SOS, OSC, PM and APC.
bool beginsString(std::uint8_t byte) {
  return std::string_view{"PX]^_"}.find(static_cast<char>(byte)) != std::string_view::npos;
}

bool isC1Control(char32_t c) { return c >= 0x80 && c <= 0x9F; }

bool isFinalByte(std::uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }
bool isParameterOrIntermediate(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x3F; }

}  // namespace

void KeyDecoder::feed(std::uint8_t byte, std::vector<DecodedInput>& out) {
  switch (state_) {
    case State::ground:
      feedGround(byte, out);
      break;
    case State::escape:
      feedEscape(byte, out);
      break;
    case State::csi:
    case State::ss3:
      feedSequence(byte, out);
      break;
    case State::linuxFunction:
      feedLinuxFunction(byte, out);
      break;
    case State::string:
      feedString(byte);
      break;
    case State::stringEscape:
      feedStringEscape(byte, out);
      break;
  }
}

void KeyDecoder::expire(std::vector<DecodedInput>& out) {
  switch (state_) {
    case State::ground:
      units_.clear();
      utf8_.interrupt(units_);
      if (!units_.empty()) finish(alt_ ? unknownKey() : foreignKey(), out);
      alt_ = false;
      break;
    case State::escape:
      finish(alt_ ? extendedKey(altScanCode(kEscapeByte)) : characterKey(keys::kEscape), out);
      break;
    case State::csi:
    case State::ss3:
      // Escape and '[' or 'O' alone is that character typed with Alt.
      if (sequence_.empty() && !eightBit_) {
        finish(extendedKey(altScanCode(state_ == State::csi ? '[' : 'O')), out);
      } else {
        finish(unknownKey(), out);
      }
      break;
    case State::linuxFunction:
      finish(unknownKey(), out);
      break;
    case State::string:
    case State::stringEscape:
      // Escape and a string's letter with nothing after it is that letter typed with Alt; a
      // string the terminal left open ends with the pause, dropped like a whole one.
      if (state_ == State::string && stringIntroducer_ != 0 && !stringBegun_) {
        finish(extendedKey(altScanCode(stringIntroducer_)), out);
      } else {
        endString();
      }
      break;
  }
}

bool KeyDecoder::midKey() const { return state_ != State::ground || alt_ || utf8_.midSequence(); }

void KeyDecoder::feedGround(std::uint8_t byte, std::vector<DecodedInput>& out) {
  if (byte == kEscapeByte) {
    units_.clear();
    utf8_.interrupt(units_);
    if (!units_.empty()) finish(foreignKey(), out);
    state_ = State::escape;
    return;
  }
  if (isC1Control(byte) && !utf8_.midSequence()) {
    feedC1Control(byte, out);  // an eight-bit control, as terminals may send them
    return;
  }
  units_.clear();
  utf8_.feed(byte, units_);
  for (const Utf8Unit& unit : units_) {
    if (unit.kind == Utf8Unit::Kind::character && isC1Control(unit.character)) {
      feedC1Control(static_cast<std::uint8_t>(unit.character), out);
    } else if (unit.kind == Utf8Unit::Kind::invalid) {
      finish(alt_ ? unknownKey() : foreignKey(), out);
    } else if (alt_) {
      const bool ascii = unit.character < 128;
      finish(extendedKey(ascii ? altScanCode(static_cast<std::uint8_t>(unit.character))
                               : keys::kUnknown),
             out);
    } else if (unit.character < 128) {
      finish(asciiKey(static_cast<std::uint8_t>(unit.character)), out);
    } else if (const auto code = unicodeToCp437(unit.character)) {
      finish(typedCharacterKey(*code), out);
    } else {
      finish(foreignKey(), out);
    }
  }
}

// The eight-bit forms of CSI, SS3 and the string introducers begin what their seven-bit forms
// do; a stray string terminator is nothing; any other C1 control is no character of the set.
void KeyDecoder::feedC1Control(std::uint8_t control, std::vector<DecodedInput>& out) {
  switch (control) {
    case 0x9B:  // CSI
      beginSequence(State::csi, true);
      break;
    case 0x8F:  // SS3
      beginSequence(State::ss3, true);
      break;
    case 0x90:  // DCS
    case 0x98:  // SOS
    case 0x9D:  // OSC
    case 0x9E:  // PM
    case 0x9F:  // APC
      beginString(0);
      break;
    case kStringTerminator:
      reset();
      break;
    default:
      finish(alt_ ? unknownKey() : foreignKey(), out);
      break;
  }
}

void KeyDecoder::feedEscape(std::uint8_t byte, std::vector<DecodedInput>& out) {
  if (byte == '[' || byte == 'O') {
    beginSequence(byte == '[' ? State::csi : State::ss3, false);
  } else if (beginsString(byte)) {
    beginString(byte);
  } else if (byte == kEscapeByte) {
    // Escape twice: Alt with whatever key the second Escape begins, or Alt+Escape.
    if (alt_) {
      finish(extendedKey(altScanCode(kEscapeByte)), out);
    } else {
      alt_ = true;
    }
    state_ = State::escape;
  } else {
    alt_ = true;
    state_ = State::ground;
    feedGround(byte, out);
  }
}

void KeyDecoder::feedSequence(std::uint8_t byte, std::vector<DecodedInput>& out) {
  if (state_ == State::csi && sequence_.empty() && byte == '[') {
    state_ = State::linuxFunction;
  } else if (isFinalByte(byte)) {
    if (overlong_) {
      finish(unknownKey(), out);
    } else {
      finish(state_ == State::csi ? csiKey(sequence_, byte, alt_) : ss3Key(sequence_, byte, alt_),
             out);
    }
  } else if (isParameterOrIntermediate(byte)) {
    if (sequence_.size() < kSequenceLimit) {
      sequence_.push_back(static_cast<char>(byte));
    } else {
      overlong_ = true;
    }
  } else {
    cutShort(byte, out);
  }
}

void KeyDecoder::feedLinuxFunction(std::uint8_t byte, std::vector<DecodedInput>& out) {
  if (byte >= 'A' && byte <= 'E') {
    const auto key = static_cast<NamedKey>(static_cast<int>(NamedKey::f1) + byte - 'A');
    finish(namedKey(key, modifiersOf(1, alt_)), out);
  } else if (isFinalByte(byte)) {
    finish(unknownKey(), out);
  } else {
    cutShort(byte, out);
  }
}

void KeyDecoder::beginSequence(State state, bool eightBit) {
  state_ = state;
  eightBit_ = eightBit;
  sequence_.clear();
}

// A terminal string (an answer, a title, pasted control text) is read to its end and dropped,
// none of it kept: however long it runs, it costs no memory. The Escape that begins it can also
// be Alt with the same letter, which a pause tells apart (expire).
void KeyDecoder::beginString(std::uint8_t introducer) {
  state_ = State::string;
  stringIntroducer_ = introducer;
  stringBegun_ = false;
}

// The string ends at BEL or ST (ESC \\, or the eight-bit ST outside a UTF-8 character). Its
// text is decoded only to tell that ST from a byte inside a character.
void KeyDecoder::feedString(std::uint8_t byte) {
  stringBegun_ = true;
  if (byte == kBell || (byte == kStringTerminator && !utf8_.midSequence())) {
    endString();
  } else if (byte == kEscapeByte) {
    state_ = State::stringEscape;
  } else {
    units_.clear();
    utf8_.feed(byte, units_);
    for (const Utf8Unit& unit : units_) {
      if (unit.kind == Utf8Unit::Kind::character && unit.character == kStringTerminator) {
        endString();
      }
    }
  }
}

// Escape inside a string: with a backslash it ends the string; before anything else it ends
// the string and begins a sequence of its own.
void KeyDecoder::feedStringEscape(std::uint8_t byte, std::vector<DecodedInput>& out) {
  endString();
  if (byte != '\\') {
    state_ = State::escape;
    feedEscape(byte, out);
  }
}

void KeyDecoder::endString() {
  units_.clear();
  utf8_.interrupt(units_);  // a character the string left unfinished is part of it
  reset();
}

void KeyDecoder::finish(DecodedInput input, std::vector<DecodedInput>& out) {
  out.push_back(std::move(input));
  reset();
}

void KeyDecoder::reset() {
  state_ = State::ground;
  alt_ = false;
  eightBit_ = false;
  overlong_ = false;
  sequence_.clear();
}

// A byte that cannot continue the sequence: the sequence so far is one key, and the byte
// starts afresh.
void KeyDecoder::cutShort(std::uint8_t byte, std::vector<DecodedInput>& out) {
  finish(unknownKey(), out);
  feedGround(byte, out);
}

}  // namespace noctilumen
