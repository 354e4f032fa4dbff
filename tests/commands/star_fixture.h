// Small hand-made skies for the command tests: stars placed directly into the catalogue.
#pragma once

#include <string>

#include "console/numbers.h"
#include "shell/program_state.h"

namespace noctilumen::testing {

struct FixtureStar {
  float magnitude;
  std::string constellation;
  std::string scientificName;
  std::string commonName;
  float x;
  float y;
  float z;
};

// Appends the star after the last one and returns its slot.
inline int addStar(ProgramState& state, const FixtureStar& star) {
  state.starCount = state.starCount + 1.0f;
  const int slot = roundToInteger(state.starCount);
  state.catalogue.magnitude[slot] = star.magnitude;
  state.catalogue.constellation[slot] = star.constellation;
  state.catalogue.scientificName[slot] = star.scientificName;
  state.catalogue.commonName[slot] = star.commonName;
  state.catalogue.position[slot] = {1.0f, star.x, star.y, star.z};
  return slot;
}

}  // namespace noctilumen::testing
