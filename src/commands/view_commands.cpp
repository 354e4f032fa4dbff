// Turning, rotating, spreading and drawing together the whole sky (actions 6 to 13): the
// validated amount, the transform it makes, and the redraw.
#include "commands/view_commands.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

#include "console/maths.h"
#include "console/numbers.h"
#include "sky/redraw_sky.h"

namespace noctilumen {
namespace {

constexpr int kQuestionRow = 23;
constexpr float kFullTurn = 360.0f;
// Beyond this, the sums of a later rotation could overflow; rotations keep lengths.
constexpr float kFarthestSpread = FLT_MAX / 2.0f;

// A turn of the plane of components p and q by the typed angle, or by its negative.
struct TurnCommand {
  std::string_view prompt;
  int p;
  int q;
  bool negativeAngle;
};

// The turns in the order of their actions, from actions::kTurnLeft.
constexpr std::array<TurnCommand, 6> kTurnCommands{{
    {"How many degrees to the left", 2, 3, false},
    {"How many degrees to the right", 2, 3, true},
    {"How many degrees up", 3, 4, false},
    {"How many degrees down", 3, 4, true},
    {"How many degrees clockwise", 2, 4, true},
    {"How many degrees counter-clockwise", 2, 4, false},
}};

std::string_view refusalMessage(ScaleRefusal refusal) {
  return refusal == ScaleRefusal::tooFarApart ? "The stars cannot be spread any farther."
                                              : "The stars cannot be drawn any closer together.";
}

float sumOfMagnitudes(const PositionVector& p) {
  return std::abs(p.x) + std::abs(p.y) + std::abs(p.z);
}

float largestMagnitude(const PositionVector& p) {
  return std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)});
}

}  // namespace

float readDegrees(Console& console, std::string_view prompt) {
  console.clearScreen();
  console.moveCursor(kQuestionRow, 1);
  for (;;) {
    const float degrees = console.readNumber(prompt);
    if (degrees < 0.0f || degrees > kFullTurn) {
      console.writeLine("Number must be 0 to 360");
      continue;
    }
    return degrees;
  }
}

float readFactor(ProgramState& state, std::string_view prompt, float lower, float upper,
                 std::string_view message) {
  Console& console = state.console;
  console.clearScreen();
  console.moveCursor(kQuestionRow, 1);
  for (;;) {
    const float factor = console.readNumber(prompt);
    if (factor < lower || factor > upper) {
      console.writeLine(message);
      continue;
    }
    const ScaleRefusal refusal = scaleRefusal(state, factor);
    if (refusal == ScaleRefusal::none) return factor;
    console.writeLine(refusalMessage(refusal));
  }
}

ScaleRefusal scaleRefusal(const ProgramState& state, float factor) {
  if (factor == 1.0f) return ScaleRefusal::none;
  bool anyKeepsPrecision = false;
  // A float counter, as every number the program keeps: it counts whole stars, exact to 2^24.
  // NOLINTNEXTLINE(cert-flp30-c)
  for (float i = 1.0f; i <= state.starCount; i = i + 1.0f) {
    const PositionVector& p = state.catalogue.position[roundToInteger(i)];
    if (factor * sumOfMagnitudes(p) > kFarthestSpread) return ScaleRefusal::tooFarApart;
    if (!(factor * largestMagnitude(p) < FLT_MIN)) anyKeepsPrecision = true;
  }
  // An empty sky has no precision to lose.
  if (!anyKeepsPrecision && state.starCount >= 1.0f) return ScaleRefusal::tooCloseTogether;
  return ScaleRefusal::none;
}

void turnSky(ProgramState& state) {
  const TurnCommand& command =
      kTurnCommands[roundToInteger(state.actionNumber - actions::kTurnLeft)];
  const float degrees = readDegrees(state.console, command.prompt);
  const float angle = degreesToRadians(degrees, state.pi);
  // The negative angle gives bit for bit the entries of the positive one with the sine negated:
  // cosine is even, sine odd, and the float sine and cosine are rounded symmetrically about 0.
  setPlaneRotation(state.viewTransform, command.p, command.q,
                   command.negativeAngle ? -angle : angle);
  redrawSky(state);
}

void scaleSky(ProgramState& state) {
  const float factor = state.actionNumber == actions::kSpreadApart
                           ? readFactor(state, "Enter a factor between 1 and 10", 1.0f, 10.0f,
                                        "Number must be 1 to 10")
                           : readFactor(state, "Enter a factor between .1 and 1", 0.1f, 1.0f,
                                        "Number must be .1 to 1");
  setUniformScale(state.viewTransform, factor);
  redrawSky(state);
}

}  // namespace noctilumen
