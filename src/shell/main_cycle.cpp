// Start-up, the main cycle and the end step, and the way every run is brought to a close.
#include "shell/main_cycle.h"

#include <cstdio>
#include <exception>
#include <memory>

#include "catalogue/load_catalogue.h"
#include "commands/action_menu.h"
#include "shell/title_screen.h"

namespace noctilumen {
namespace {

constexpr int kBreakStatus = 130;
constexpr int kInputEndedStatus = 1;
constexpr int kInternalErrorStatus = 70;

void endProgram(Console& console) {
  console.clearScreen();
  console.moveCursor(18, 1);
  console.writeLine("Program finished.");
  console.closeConsole();
}

}  // namespace

// The wait blocks on the keyboard instead of polling, so the program uses no processor
// time while it waits; a key already typed ends it at once.
void promptToContinue(Console& console, int row) {
  console.moveCursor(row, 1);
  console.writeText("Press any key to continue");
  console.waitForKey();
}

void startUp(ProgramState& state) {
  Console& console = state.console;
  console.openConsole();
  console.clearScreen();
  showTitleScreen(console);
  promptToContinue(console, 25);
  console.clearScreen();
  showIntroduction(console);
  promptToContinue(console, 24);
  state.magnitudeLimit = kMagnitudeLimit;
  console.clearScreen();
  state.starCount = 0.0f;
  state.pi = kPi;
  loadCatalogue(state);
}

void mainCycle(ProgramState& state) {
  Console& console = state.console;
  for (;;) {
    promptToContinue(console, 24);
    console.clearScreen();
    showActionMenu(console);
    readActionNumber(state);
    if (state.actionNumber == actions::kQuit) break;
    dispatchAction(state);
  }
  endProgram(console);
}

RunOutcome runProgram(ConsoleFace& face) {
  Console console(face);
  auto state = std::make_unique<ProgramState>(console);
  try {
    startUp(*state);
    mainCycle(*state);
    return {0, 0};
  } catch (const BreakRequested&) {
    console.closeConsole();
    return {kBreakStatus, 0};
  } catch (const BreakWhileHidden&) {
    console.releaseConsole(kBreakText);
    return {kBreakStatus, 0};
  } catch (const InputEnded&) {
    console.releaseConsole();
    return {kInputEndedStatus, 0};
  } catch (const TerminationRequested& request) {
    console.releaseConsole();
    return {128 + request.signal, request.signal};
  } catch (const std::exception& error) {
    console.releaseConsole();
    std::fprintf(stderr, "noctilumen: internal error: %s\n", error.what());
    return {kInternalErrorStatus, 0};
  }
}

}  // namespace noctilumen
