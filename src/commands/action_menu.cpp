// The action menu: the fourteen numbered actions, the validated action number, and the
// mapping from the number to its command.
#include "commands/action_menu.h"

#include <array>
#include <string_view>

#include "commands/name_search.h"
#include "commands/view_commands.h"
#include "console/colours.h"
#include "console/numbers.h"
#include "sky/redraw_sky.h"

namespace noctilumen {
namespace {

using colours::kBrown;
using colours::kGreen;
using colours::kWhite;

struct MenuLine {
  std::string_view text;
  int colour;
};

// The colour is set only where it differs from the line above, so the menu changes it just
// before rows 3, 6, 8, 10 and 16.
constexpr std::array<MenuLine, 17> kMenuLines{{
    {"The following actions are available:", kWhite},
    {"", kWhite},
    {"   1.  Find a Star by its Common Name.", kGreen},
    {"   2.  Find a Star by its Scientific Name.", kGreen},
    {"   3.  Find a Constellation by its Name.", kGreen},
    {"   4.  Print the Common Names of the Stars.", kBrown},
    {"   5.  Print the Scientific Names of the Stars.", kBrown},
    {"   6.  Move the stars farther apart.", kGreen},
    {"   7.  Move the stars closer together.", kGreen},
    {"   8.  Move the stars to the left.", kBrown},
    {"   9.  Move the stars to the right.", kBrown},
    {"  10.  Move the stars up.", kBrown},
    {"  11.  Move the stars down.", kBrown},
    {"  12.  Rotate the stars clockwise.", kBrown},
    {"  13.  Rotate the stars counter-clockwise.", kBrown},
    {"  14.  Quit.", kWhite},
    {"", kWhite},
}};

// Actions 4 and 5: the identity transform, so the redraw only adds the names (it clears the
// screen itself).
void showNames(ProgramState& state, LabelMode mode) {
  state.labelMode = mode;
  setUniformScale(state.viewTransform, 1.0f);
  redrawSky(state);
}

}  // namespace

void showActionMenu(Console& console) {
  int colour = kWhite;
  for (const MenuLine& line : kMenuLines) {
    if (line.colour != colour) {
      colour = line.colour;
      console.setColour(colour);
    }
    console.writeLine(line.text);
  }
}

void readActionNumber(ProgramState& state) {
  Console& console = state.console;
  for (;;) {
    console.writeLine("What action would you like to take?");
    state.actionNumber = floorOf(console.readNumber("Enter a number between 1 and 14."));
    if (state.actionNumber >= actions::kFindStarByCommonName &&
        state.actionNumber <= actions::kQuit) {
      return;
    }
    console.writeLine("The number must be between 1 and 14.");
  }
}

// Quit never comes here: the main cycle ends the program itself.
void dispatchAction(ProgramState& state) {
  const float action = state.actionNumber;
  if (action == actions::kFindStarByCommonName) {
    findStar(state, StarNameField::common);
  } else if (action == actions::kFindStarByScientificName) {
    findStar(state, StarNameField::scientific);
  } else if (action == actions::kFindConstellation) {
    findConstellation(state);
  } else if (action == actions::kPrintCommonNames) {
    showNames(state, LabelMode::common);
  } else if (action == actions::kPrintScientificNames) {
    showNames(state, LabelMode::scientific);
  } else if (action == actions::kSpreadApart || action == actions::kDrawTogether) {
    scaleSky(state);
  } else if (action >= actions::kTurnLeft && action <= actions::kRotateCounterClockwise) {
    turnSky(state);
  }
}

}  // namespace noctilumen
