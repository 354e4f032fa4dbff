// Key codes as the program sees them: one character, or code 0 and a PC scan code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace noctilumen::keys {

inline constexpr char kBreak = 3;  // Ctrl+C
inline constexpr char kBackspace = 8;
inline constexpr char kEnter = 13;
inline constexpr char kEscape = 27;

// The keys escape sequences name, and their PC scan codes alone and with Shift, Ctrl or Alt.
enum class NamedKey {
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
  centre,  // the keypad's 5 without Num Lock
  right,
  end,
  down,
  pageDown,
  insert,
  del,
  backTab,  // Shift+Tab
};

struct ScanCodes {
  NamedKey key;
  std::uint8_t plain, shift, ctrl, alt;
};

// One row for each named key, in the order of NamedKey (checked below), so that a key's row is
// found by its number.
inline constexpr std::array kScanCodes = std::to_array<ScanCodes>({
    {NamedKey::f1, 59, 84, 94, 104},       {NamedKey::f2, 60, 85, 95, 105},
    {NamedKey::f3, 61, 86, 96, 106},       {NamedKey::f4, 62, 87, 97, 107},
    {NamedKey::f5, 63, 88, 98, 108},       {NamedKey::f6, 64, 89, 99, 109},
    {NamedKey::f7, 65, 90, 100, 110},      {NamedKey::f8, 66, 91, 101, 111},
    {NamedKey::f9, 67, 92, 102, 112},      {NamedKey::f10, 68, 93, 103, 113},
    {NamedKey::f11, 133, 135, 137, 139},   {NamedKey::f12, 134, 136, 138, 140},
    {NamedKey::home, 71, 71, 119, 151},    {NamedKey::up, 72, 72, 141, 152},
    {NamedKey::pageUp, 73, 73, 132, 153},  {NamedKey::left, 75, 75, 115, 155},
    {NamedKey::centre, 76, 76, 143, 0},  // the PC has no code for Alt with it
    {NamedKey::right, 77, 77, 116, 157},   {NamedKey::end, 79, 79, 117, 159},
    {NamedKey::down, 80, 80, 145, 160},    {NamedKey::pageDown, 81, 81, 118, 161},
    {NamedKey::insert, 82, 82, 146, 162},  {NamedKey::del, 83, 83, 147, 163},
    {NamedKey::backTab, 15, 15, 148, 165},
});

constexpr bool inNamedKeyOrder() {
  for (std::size_t i = 0; i < kScanCodes.size(); ++i) {
    if (static_cast<std::size_t>(kScanCodes[i].key) != i) return false;
  }
  return kScanCodes.size() == static_cast<std::size_t>(NamedKey::backTab) + 1;
}
static_assert(inNamedKeyOrder(), "kScanCodes needs one row for each NamedKey, in its order");

constexpr const ScanCodes& scanCodesOf(NamedKey key) {
  return kScanCodes[static_cast<std::size_t>(key)];
}

inline constexpr std::uint8_t kF1 = scanCodesOf(NamedKey::f1).plain;
inline constexpr std::uint8_t kLeft = scanCodesOf(NamedKey::left).plain;
// A key the PC keyboard has no code for (a sequence the terminal sent that names no key the
// program knows): still one key.
inline constexpr std::uint8_t kUnknown = 0;
// A character the PC character set lacks (the euro sign, a Cyrillic letter), or bytes that are
// no character of the terminal's encoding: a key that ends "Press any key", but none that can
// be typed into a line. 255 is a code no PC key gives.
inline constexpr std::uint8_t kForeignCharacter = 255;
// What the PC keyboard gives for Ctrl+2 (Ctrl+@), which a terminal sends as byte 0.
inline constexpr std::uint8_t kCtrlTwo = 3;

inline std::string extended(std::uint8_t scanCode) {
  return std::string{'\0', static_cast<char>(scanCode)};
}

// The PC codes 0 to 31 and 127 are control keys when typed as such (3 is Ctrl+C, 13 Enter),
// but each also has a glyph of its own (code 3 is the heart, 13 the note) that a terminal can
// send as a character. A glyph typed so is an extended key of its own, so that nothing takes
// it for the control: code N is the scan code 192 + N, and 127 (the house) is 224, codes no
// PC key gives. The line editor stores it as the code it is the glyph of.
inline constexpr std::uint8_t kFirstGlyphScanCode = 192;
inline constexpr std::uint8_t kHouseGlyphScanCode = 224;
inline constexpr std::uint8_t kHouseCode = 127;

constexpr bool isControlCode(std::uint8_t code) { return code < 32 || code == kHouseCode; }

// The key of the glyph of control code `code` typed as a character.
inline std::string typedGlyph(std::uint8_t code) {
  return extended(code == kHouseCode ? kHouseGlyphScanCode
                                     : static_cast<std::uint8_t>(kFirstGlyphScanCode + code));
}

// The control code whose glyph `key` types, if it is such a key.
inline std::optional<std::uint8_t> typedGlyphCode(std::string_view key) {
  if (key.size() != 2 || key[0] != '\0') return std::nullopt;
  const auto scanCode = static_cast<std::uint8_t>(key[1]);
  if (scanCode == kHouseGlyphScanCode) return kHouseCode;
  if (scanCode < kFirstGlyphScanCode || scanCode >= kHouseGlyphScanCode) return std::nullopt;
  return static_cast<std::uint8_t>(scanCode - kFirstGlyphScanCode);
}

}  // namespace noctilumen::keys
