// The one state the whole program shares for the run, read and written by every step.
#pragma once

#include "catalogue/star_catalogue.h"
#include "console/console.h"
#include "sky/view_transform.h"

namespace noctilumen {

enum class LabelMode { none, common, scientific };

inline constexpr float kMagnitudeLimit = 10.0f;
inline constexpr float kPi = 3.1415927f;

// The menu's actions by their numbers, the values actionNumber takes once read (a float, as
// every number the program keeps).
namespace actions {
inline constexpr float kFindStarByCommonName = 1.0f;
inline constexpr float kFindStarByScientificName = 2.0f;
inline constexpr float kFindConstellation = 3.0f;
inline constexpr float kPrintCommonNames = 4.0f;
inline constexpr float kPrintScientificNames = 5.0f;
inline constexpr float kSpreadApart = 6.0f;
inline constexpr float kDrawTogether = 7.0f;
inline constexpr float kTurnLeft = 8.0f;
inline constexpr float kTurnRight = 9.0f;
inline constexpr float kTurnUp = 10.0f;
inline constexpr float kTurnDown = 11.0f;
inline constexpr float kRotateClockwise = 12.0f;
inline constexpr float kRotateCounterClockwise = 13.0f;
inline constexpr float kQuit = 14.0f;
}  // namespace actions

struct ProgramState {
  explicit ProgramState(Console& c) : console(c) {}

  Console& console;
  StarCatalogue catalogue;
  // Counters and indices are floats like every other value the program keeps.
  float starCount = 0.0f;
  float magnitudeLimit = kMagnitudeLimit;
  float pi = kPi;
  ViewTransform viewTransform;
  float actionNumber = 0.0f;  // one of actions::k..., once the menu has been answered
  LabelMode labelMode = LabelMode::none;
  float currentStar = 0.0f;
  float notFound = 0.0f;
  // One star the next redraw puts at a given place instead of moving it by the transform (0 for
  // none): the found star of a centring whose float rotation would carry it off the middle.
  float placedStar = 0.0f;
  TransformedPosition placedPosition{};
};

}  // namespace noctilumen
