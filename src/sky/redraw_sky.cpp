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

}  // namespace

void redrawSky(ProgramState& state) {
  Console& console = state.console;
  console.clearScreen();
  const int placed = roundToInteger(state.placedStar);
  const bool labelled = namesWanted(state);
  // A copy that no store into the catalogue can reach, so that it stays in registers.
  const ViewTransform transform = state.viewTransform;
  // A float counter, as every number the program keeps: it counts whole stars, exact to 2^24.
  // The index beside it steps with it, so that no star pays for rounding the counter. Nothing
  // in the loop reads the state's counter: it is counted here and kept once the loop ends.
  const float starCount = state.starCount;
  float current = 1.0f;
  int star = 1;
  for (; current <= starCount; current = current + 1.0f, ++star) {  // NOLINT(cert-flp30-c)
    PositionVector& position = state.catalogue.position[star];
    const TransformedPosition v =
        star == placed ? state.placedPosition : transformPosition(transform, position);
    position.x = v.x;
    position.y = v.y;
    position.z = v.z;
    // Most stars are out of the window, where plotting touches nothing: asked here first.
    if (!isInViewWindow(v.x, v.y, v.z)) continue;
    const float magnitude = state.catalogue.magnitude[star];
    const PlotResult plotted = plotStar(console, magnitude, v.x, v.y, v.z);
    if (labelled && !(magnitude > state.magnitudeLimit)) {
      writeNameLabel(state, star, plotted.cell.row, plotted.cell.column);
    }
  }
  state.currentStar = current;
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
