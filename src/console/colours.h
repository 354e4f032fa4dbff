// The PC text colours the program uses, on a black background; 16 added makes one blink.
#pragma once

namespace noctilumen::colours {

inline constexpr int kGreen = 2;
inline constexpr int kMagenta = 5;
inline constexpr int kBrown = 6;
inline constexpr int kWhite = 7;  // the default
inline constexpr int kBlinking = 16;
inline constexpr int kBlinkingWhite = kWhite + kBlinking;

}  // namespace noctilumen::colours
