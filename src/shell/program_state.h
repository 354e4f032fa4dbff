// The one state the whole program shares for the run, read and written by every step.
#pragma once

#include "catalogue/star_catalogue.h"
#include "console/console.h"
#include "sky/view_transform.h"

namespace noctilumen {

enum class LabelMode { none, common, scientific };

inline constexpr float kMagnitudeLimit = 10.0f;
inline constexpr float kPi = 3.1415927f;

struct ProgramState {
  explicit ProgramState(Console& c) : console(c) {}

  Console& console;
  StarCatalogue catalogue;
  // Counters and indices are floats like every other value the program keeps.
  float starCount = 0.0f;
  float magnitudeLimit = kMagnitudeLimit;
  float pi = kPi;
  ViewTransform viewTransform;
  float actionNumber = 0.0f;
  LabelMode labelMode = LabelMode::none;
  float currentStar = 0.0f;
  float notFound = 0.0f;
};

}  // namespace noctilumen
