// Small hand-made skies for the command tests: stars placed directly into the catalogue, and
// the check that a star stands in the middle of the redrawn screen.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/numbers.h"
#include "shell/program_state.h"
#include "support/headless_session.h"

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

// A star's symbol by its magnitude: a magnitude on a bound belongs to the brighter class.
inline char symbolOfMagnitude(float magnitude) {
  if (magnitude <= 0.99f) return '@';
  if (magnitude <= 1.99f) return '*';
  if (magnitude <= 2.99f) return '+';
  return '.';
}

// Where the redraw put the star, and whether its symbol is in the centre cell: row 12, column
// 40, or the column to the left for an x a rounding error below zero (the column rounds down),
// the row below for such a z.
inline void expectCentred(const HeadlessSession& s, int star, float distance) {
  const PositionVector& p = s.state.catalogue.position[star];
  EXPECT_NEAR(p.x, 0.0f, 1e-6f * distance);
  EXPECT_NEAR(p.z, 0.0f, 1e-6f * distance);
  EXPECT_NEAR(p.y, distance, 1e-6f * distance);
  const int row = p.z < 0.0f ? 13 : 12;
  const int column = p.x < 0.0f ? 39 : 40;
  const char symbol = symbolOfMagnitude(s.state.catalogue.magnitude[star]);
  EXPECT_EQ(s.codeAt(row, column), symbol) << s.screenText();
}

}  // namespace noctilumen::testing
