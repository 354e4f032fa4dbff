// Small hand-made skies for the command tests: stars placed directly into the catalogue, and
// the check that a star stands in the middle of the redrawn screen.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/numbers.h"
#include "shell/program_state.h"
#include "sky/plot_star.h"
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

// Where the redraw put the star, and whether its symbol is in the centre cell (or in the
// cell beside or below it, for a rounding error just below zero).
inline void expectCentred(const HeadlessSession& s, int star, float distance) {
  const PositionVector& p = s.state.catalogue.position[star];
  EXPECT_NEAR(p.x, 0.0f, 1e-6f * distance);
  EXPECT_NEAR(p.z, 0.0f, 1e-6f * distance);
  EXPECT_NEAR(p.y, distance, 1e-6f * distance);
  const ScreenCell cell = projectToCell(p.x, p.z);
  EXPECT_TRUE(cell.row == 12 || cell.row == 13) << cell.row;
  EXPECT_TRUE(cell.column == 40 || cell.column == 39) << cell.column;
  const char symbol = magnitudeSymbol(s.state.catalogue.magnitude[star]).symbol;
  EXPECT_EQ(s.codeAt(cell.row, cell.column), symbol) << s.screenText();
}

}  // namespace noctilumen::testing
