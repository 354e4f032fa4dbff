// Processor time of the sky's redraw over the real catalogue, and of one whole pass of the
// main cycle (prompt, menu, command, redraw), on the headless console.
#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>

#include "catalogue/load_catalogue.h"
#include "commands/action_menu.h"
#include "console/console.h"
#include "console/headless_face.h"
#include "shell/main_cycle.h"
#include "sky/redraw_sky.h"
#include "sky/view_transform.h"

namespace noctilumen {
namespace {

// The catalogue loaded and the first view drawn, as after start-up.
struct LoadedSky {
  LoadedSky() : console(face), state(std::make_unique<ProgramState>(console)) {
    console.openConsole();
    console.clearScreen();
    loadCatalogue(*state);
  }
  HeadlessFace face;
  Console console;
  std::unique_ptr<ProgramState> state;
};

void redrawUnchanged(benchmark::State& run) {
  LoadedSky sky;
  setIdentity(sky.state->viewTransform);
  for (auto _ : run) {
    redrawSky(*sky.state);
    benchmark::DoNotOptimize(sky.console.screen());
  }
  run.SetItemsProcessed(run.iterations() * static_cast<long>(sky.state->starCount));
}
BENCHMARK(redrawUnchanged);

// A small turn each time, so the stars keep moving through the window.
void redrawTurning(benchmark::State& run) {
  LoadedSky sky;
  setPlaneRotation(sky.state->viewTransform, 2, 3, degreesToRadians(1.0f, sky.state->pi));
  for (auto _ : run) {
    redrawSky(*sky.state);
    benchmark::DoNotOptimize(sky.console.screen());
  }
  run.SetItemsProcessed(run.iterations() * static_cast<long>(sky.state->starCount));
}
BENCHMARK(redrawTurning);

void redrawWithCommonNames(benchmark::State& run) {
  LoadedSky sky;
  setIdentity(sky.state->viewTransform);
  sky.state->actionNumber = 4.0f;
  sky.state->labelMode = LabelMode::common;
  for (auto _ : run) {
    redrawSky(*sky.state);
    benchmark::DoNotOptimize(sky.console.screen());
  }
}
BENCHMARK(redrawWithCommonNames);

// One pass of the main cycle: the prompt, the menu, the command and its redraw.
void runOneCycle(LoadedSky& sky, std::string_view keys) {
  sky.face.typeKeys(keys);
  promptToContinue(sky.console, 24);
  sky.console.clearScreen();
  showActionMenu(sky.console);
  readActionNumber(*sky.state);
  dispatchAction(*sky.state);
  benchmark::DoNotOptimize(sky.console.screen());
}

// The key for the prompt, the menu's answer, the command's answer: 10 degrees left, then back.
void menuCommandRedrawCycle(benchmark::State& run) {
  LoadedSky sky;
  bool left = true;
  for (auto _ : run) {
    runOneCycle(sky, left ? " 8\r10\r" : " 9\r10\r");
    left = !left;
  }
}
BENCHMARK(menuCommandRedrawCycle);

void findStarCycle(benchmark::State& run) {
  LoadedSky sky;
  for (auto _ : run) runOneCycle(sky, " 1\rvega\r");
}
BENCHMARK(findStarCycle);

void loadCatalogueAndFirstView(benchmark::State& run) {
  HeadlessFace face;
  Console console{face};
  console.openConsole();
  for (auto _ : run) {
    auto state = std::make_unique<ProgramState>(console);
    console.clearScreen();
    loadCatalogue(*state);
    benchmark::DoNotOptimize(state->catalogue);
  }
}
BENCHMARK(loadCatalogueAndFirstView);

}  // namespace
}  // namespace noctilumen

BENCHMARK_MAIN();
