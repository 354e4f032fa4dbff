// A whole run on scripted keys, from the title screen on: it always ends (Quit, Ctrl+C at a
// line, or the end of the keys), nothing else escapes, and every star keeps a finite place.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "console/console.h"
#include "console/headless_face.h"
#include "invariant.h"
#include "shell/main_cycle.h"

namespace noctilumen {
namespace {

using fuzz::require;

void checkStarsFinite(const ProgramState& state) {
  for (int star = 1; star <= static_cast<int>(state.starCount); ++star) {
    const PositionVector& p = state.catalogue.position[star];
    require(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z),
            "every star's position is finite");
  }
}

}  // namespace
}  // namespace noctilumen

// Runs the start-up and the main cycle directly rather than through runProgram, which keeps
// its state to itself, so that the stars can be looked at once the run is over. The events
// caught are the ones runProgram turns into exit statuses; anything else is a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace noctilumen;
  HeadlessFace face{std::string_view{reinterpret_cast<const char*>(data), size}};
  Console console{face};
  auto state = std::make_unique<ProgramState>(console);
  bool quit = false;
  try {
    startUp(*state);
    mainCycle(*state);
    quit = true;
  } catch (const BreakRequested&) {
  } catch (const InputEnded&) {
    fuzz::require(face.pendingKeys() == 0, "the input ends only when the keys run out");
  }
  if (quit) fuzz::require(face.lastWords() == "Program finished.", "Quit says goodbye");
  checkStarsFinite(*state);
  return 0;
}
