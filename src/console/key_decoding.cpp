// The mapping from terminal input to the program's keys: characters to their code page 437
// codes, Enter and Backspace to their PC codes, function and cursor keys to scan codes.
#include "console/key_decoding.h"

#include <optional>

#include "console/cp437.h"
#include "console/keys.h"

namespace noctilumen {
namespace {

constexpr std::uint8_t kCtrlZ = 26;
constexpr std::uint8_t kDeleteByte = 127;
constexpr std::uint8_t kLineFeed = 10;

DecodedInput keyInput(std::string key) { return {DecodedInput::Kind::key, std::move(key)}; }
DecodedInput characterKey(std::uint8_t code) {
  return keyInput(std::string(1, static_cast<char>(code)));
}
DecodedInput beepInput() { return {DecodedInput::Kind::beep, {}}; }

DecodedInput asciiKey(std::uint8_t byte) {
  if (byte == kLineFeed || byte == keys::kEnter) return characterKey(keys::kEnter);
  if (byte == kDeleteByte || byte == keys::kBackspace) return characterKey(keys::kBackspace);
  if (byte == kCtrlZ) return {DecodedInput::Kind::suspend, {}};
  return characterKey(byte);
}

std::optional<std::uint8_t> scanCode(TerminalKey key) {
  if (key >= TerminalKey::f1 && key <= TerminalKey::f10) {
    const int offset = static_cast<int>(key) - static_cast<int>(TerminalKey::f1);
    return static_cast<std::uint8_t>(keys::kF1 + offset);
  }
  switch (key) {
    case TerminalKey::f11:
      return keys::kF11;
    case TerminalKey::f12:
      return keys::kF12;
    case TerminalKey::home:
      return keys::kHome;
    case TerminalKey::up:
      return keys::kUp;
    case TerminalKey::pageUp:
      return keys::kPageUp;
    case TerminalKey::left:
      return keys::kLeft;
    case TerminalKey::right:
      return keys::kRight;
    case TerminalKey::end:
      return keys::kEnd;
    case TerminalKey::down:
      return keys::kDown;
    case TerminalKey::pageDown:
      return keys::kPageDown;
    case TerminalKey::insert:
      return keys::kInsert;
    case TerminalKey::del:
      return keys::kDelete;
    default:
      return std::nullopt;
  }
}

}  // namespace

void KeyDecoder::decodeByte(std::uint8_t byte, std::vector<DecodedInput>& out) {
  units_.clear();
  utf8_.feed(byte, units_);
  translate(units_, out);
}

void KeyDecoder::decodeKey(TerminalKey key, std::vector<DecodedInput>& out) {
  units_.clear();
  utf8_.interrupt(units_);
  translate(units_, out);
  if (key == TerminalKey::enter) {
    out.push_back(characterKey(keys::kEnter));
  } else if (key == TerminalKey::backspace) {
    out.push_back(characterKey(keys::kBackspace));
  } else if (const auto code = scanCode(key)) {
    out.push_back(keyInput(keys::extended(*code)));
  }
}

void KeyDecoder::translate(const std::vector<Utf8Unit>& units, std::vector<DecodedInput>& out) {
  for (const Utf8Unit& unit : units) {
    if (unit.kind == Utf8Unit::Kind::invalid) {
      out.push_back(beepInput());
    } else if (unit.character < 128) {
      out.push_back(asciiKey(static_cast<std::uint8_t>(unit.character)));
    } else if (const auto code = unicodeToCp437(unit.character)) {
      out.push_back(characterKey(*code));
    } else {
      out.push_back(beepInput());
    }
  }
}

}  // namespace noctilumen
