// From terminal input to the program's keys: bytes (through UTF-8 and code page 437) and the
// function and cursor keys the terminal library reports.
#include "console/key_decoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"

namespace noctilumen {
namespace {

DecodedInput key(std::string text) { return {DecodedInput::Kind::key, text}; }
DecodedInput key(char c) { return key(std::string(1, c)); }
DecodedInput extended(std::uint8_t scanCode) { return key(keys::extended(scanCode)); }
const DecodedInput beep{DecodedInput::Kind::beep, {}};
const DecodedInput suspend{DecodedInput::Kind::suspend, {}};

std::vector<DecodedInput> decodeBytes(const std::string& bytes) {
  KeyDecoder decoder;
  std::vector<DecodedInput> out;
  for (char byte : bytes) decoder.decodeByte(static_cast<std::uint8_t>(byte), out);
  return out;
}

TEST(KeyDecoding, BytesBecomeKeys) {
  const struct {
    const char* name;
    std::string bytes;
    std::vector<DecodedInput> expected;
  } cases[] = {
      {"printable ascii", "a Z~", {key('a'), key(' '), key('Z'), key('~')}},
      {"carriage return is Enter", "\r", {key(keys::kEnter)}},
      {"line feed is Enter", "\n", {key(keys::kEnter)}},
      {"delete is Backspace", "\x7F", {key(keys::kBackspace)}},
      {"Ctrl+H is Backspace", "\x08", {key(keys::kBackspace)}},
      {"Ctrl+C", "\x03", {key(keys::kBreak)}},
      {"Escape", "\x1B", {key(keys::kEscape)}},
      {"other control bytes keep their code", "\x01\t", {key('\x01'), key('\t')}},
      {"Ctrl+Z asks to suspend", "\x1A", {suspend}},
      {"e acute is code 130", "\xC3\xA9", {key('\x82')}},
      {"pound sign is code 156", "\xC2\xA3", {key('\x9C')}},
      {"a box corner typed is its code", "\xE2\x95\x94", {key('\xC9')}},
      {"smiling face is code 1", "\xE2\x98\xBA", {key('\x01')}},
      {"euro sign is not in the set", "\xE2\x82\xAC", {beep}},
      {"emoji is not in the set", "\xF0\x9F\x98\x80", {beep}},
      {"malformed byte beeps, what follows counts",
       "\xFF"
       "a",
       {beep, key('a')}},
      {"cut-short sequence beeps, Enter counts", "\xC3\r", {beep, key(keys::kEnter)}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(decodeBytes(test.bytes), test.expected);
  }
}

TEST(KeyDecoding, TerminalKeysBecomeKeysWithScanCodes) {
  const struct {
    TerminalKey key;
    std::vector<DecodedInput> expected;
  } cases[] = {
      {TerminalKey::f1, {extended(59)}},
      {TerminalKey::f2, {extended(60)}},
      {TerminalKey::f10, {extended(68)}},
      {TerminalKey::f11, {extended(133)}},
      {TerminalKey::f12, {extended(134)}},
      {TerminalKey::home, {extended(71)}},
      {TerminalKey::up, {extended(72)}},
      {TerminalKey::pageUp, {extended(73)}},
      {TerminalKey::left, {extended(75)}},
      {TerminalKey::right, {extended(77)}},
      {TerminalKey::end, {extended(79)}},
      {TerminalKey::down, {extended(80)}},
      {TerminalKey::pageDown, {extended(81)}},
      {TerminalKey::insert, {extended(82)}},
      {TerminalKey::del, {extended(83)}},
      {TerminalKey::enter, {key(keys::kEnter)}},
      {TerminalKey::backspace, {key(keys::kBackspace)}},
      {TerminalKey::other, {}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(static_cast<int>(test.key));
    KeyDecoder decoder;
    std::vector<DecodedInput> out;
    decoder.decodeKey(test.key, out);
    EXPECT_EQ(out, test.expected);
  }
}

TEST(KeyDecoding, ATerminalKeyEndsACharacterCutShort) {
  KeyDecoder decoder;
  std::vector<DecodedInput> out;
  decoder.decodeByte(0xE2, out);
  decoder.decodeKey(TerminalKey::left, out);
  decoder.decodeByte('x', out);
  EXPECT_EQ(out, (std::vector<DecodedInput>{beep, extended(keys::kLeft), key('x')}));
}

}  // namespace
}  // namespace noctilumen
