// Key codes as the program sees them: one character, or code 0 and a PC scan code.
#pragma once

#include <cstdint>
#include <string>

namespace noctilumen::keys {

inline constexpr char kBreak = 3;  // Ctrl+C
inline constexpr char kBackspace = 8;
inline constexpr char kEnter = 13;
inline constexpr char kEscape = 27;

// Scan codes of the extended keys, as the PC keyboard gives them.
inline constexpr std::uint8_t kF1 = 59;  // F1 to F10 are 59 to 68
inline constexpr std::uint8_t kF11 = 133;
inline constexpr std::uint8_t kF12 = 134;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPageUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPageDown = 81;
inline constexpr std::uint8_t kInsert = 82;
inline constexpr std::uint8_t kDelete = 83;
// A key the PC keyboard has no code for (a sequence the terminal sent that names no key the
// program knows): still one key.
inline constexpr std::uint8_t kUnknown = 0;

inline std::string extended(std::uint8_t scanCode) {
  return std::string{'\0', static_cast<char>(scanCode)};
}

}  // namespace noctilumen::keys
