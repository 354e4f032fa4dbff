// The redraw: the whole sky moved by the view transform and drawn star by star, in
// catalogue order, each star's name written before the next star is plotted.
#include "sky/redraw_sky.h"

#include <string>

#include "console/colours.h"
#include "console/numbers.h"
#include "sky/plot_star.h"

namespace noctilumen {
namespace {

constexpr int kLastLabelColumn = 79;
constexpr int kLabelColour = colours::kGreen;

bool namesWanted(const ProgramState& state) {
  return state.actionNumber == actions::kPrintCommonNames ||
         state.actionNumber == actions::kPrintScientificNames;
}

const std::string& labelText(const ProgramState& state, int star) {
  return state.labelMode == LabelMode::scientific ? state.catalogue.scientificName[star]
                                                  : state.catalogue.commonName[star];
}

// Where the transform takes the star, or the place a centring has set for it.
TransformedPosition movedPosition(const ProgramState& state, int star) {
  if (star == roundToInteger(state.placedStar)) return state.placedPosition;
  return transformPosition(state.viewTransform, state.catalogue.position[star]);
}

}  // namespace

void redrawSky(ProgramState& state) {
  Console& console = state.console;
  console.clearScreen();
  // A float counter, as every number the program keeps: it counts whole stars, exact to 2^24.
  for (state.currentStar = 1.0f; state.currentStar <= state.starCount;
       state.currentStar = state.currentStar + 1.0f) {  // NOLINT(cert-flp30-c)
    const int star = roundToInteger(state.currentStar);
    PositionVector& position = state.catalogue.position[star];
    const TransformedPosition v = movedPosition(state, star);
    const float magnitude = state.catalogue.magnitude[star];
    const PlotResult plotted = plotStar(console, magnitude, v.x, v.y, v.z);
    if (namesWanted(state) && plotted.inWindow && !(magnitude > state.magnitudeLimit)) {
      writeNameLabel(state, star, plotted.cell.row, plotted.cell.column);
    }
    position.x = v.x;
    position.y = v.y;
    position.z = v.z;
  }
  state.placedStar = 0.0f;
}

// A letter goes only into a blank cell; a taken cell still uses up its column, so the rest
// of the name keeps its place and shows with a gap. Column 80 is never written.
void writeNameLabel(ProgramState& state, int star, int row, int starColumn) {
  Console& console = state.console;
  const std::string& text = labelText(state, star);
  int column = starColumn + 1;
  if (column > kLastLabelColumn) return;
  for (char letter : text) {
    if (console.readCell(row, column) == ' ') {
      console.setColour(kLabelColour);
      console.moveCursor(row, column);
      console.writeText(std::string_view{&letter, 1});
      console.setColour(kDefaultColour);
    }
    column = column + 1;
    if (column > kLastLabelColumn) return;
  }
}

}  // namespace noctilumen
