// Bringing a found star to the centre of the view: a turn in the plane of x and y by the
// bearing, then a tilt in the plane of y and z by the elevation.
#include "commands/centre_on_star.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "console/maths.h"
#include "sky/plot_star.h"

namespace noctilumen {
namespace {

// sqrt(x*x + y*y); only when the sum leaves the normal float range is it formed from the
// quotients by the larger coordinate, so ordinary positions give the plain formula's bits.
float planeDistance(float x, float y) {
  const float sum = x * x + y * y;
  if (!(std::isinf(sum) || sum < FLT_MIN) || (x == 0.0f && y == 0.0f)) return std::sqrt(sum);
  const float m = std::max(std::abs(x), std::abs(y));
  const float u = x / m;
  const float v = y / m;
  return m * std::sqrt(u * u + v * v);
}

float distanceFromOrigin(const PositionVector& p) {
  return planeDistance(planeDistance(p.x, p.y), p.z);
}

// The found star is lost only when the rotation carries it out of the window; wherever it is
// still shown, the screen stays as the rotation makes it.
bool isShown(const TransformedPosition& v) { return isInViewWindow(v.x, v.y, v.z); }

// The float rotation leaves the star off the middle by about 1e-7 of its distance: inside the
// centre cells in any ordinary sky, outside the window once the stars have been spread some
// ten-million-fold. Only then is the star placed where the centring aims, straight ahead at its
// distance; every other screen stays as the rotation makes it.
void keepInView(ProgramState& state, int star) {
  const PositionVector& p = state.catalogue.position[star];
  if (isShown(transformPosition(state.viewTransform, p))) return;
  state.placedStar = static_cast<float>(star);
  state.placedPosition = {0.0f, distanceFromOrigin(p), 0.0f};
}

}  // namespace

float bearingAngle(float x, float y, float pi) {
  if (y == 0.0f) {
    if (x > 0.0f) return pi * 0.5f;
    if (x < 0.0f) return pi * 1.5f;
    return 0.0f;  // on the vertical axis: any bearing leaves the star where it is
  }
  if (x == 0.0f && y < 0.0f) return pi;  // straight behind: turn it to the front
  const float a0 = arctangent(std::abs(x / y));
  if (y < 0.0f && x < 0.0f) return a0 + pi;
  if (y > 0.0f && x < 0.0f) return pi * 2.0f - a0;
  if (y < 0.0f) return pi - a0;
  return a0;
}

float elevationAngle(float x, float y, float z, float pi) {
  const float r = planeDistance(x, y);
  if (r == 0.0f) {
    if (z > 0.0f) return pi * 0.5f;
    if (z < 0.0f) return pi * 1.5f;
    return 0.0f;  // the origin itself: nothing can centre it, so the view stays
  }
  const float b0 = arctangent(std::abs(z / r));
  if (z < 0.0f) return pi * 2.0f - b0;
  return b0;
}

void centreOnStar(ProgramState& state, int star) {
  const PositionVector& p = state.catalogue.position[star];
  const float bearing = bearingAngle(p.x, p.y, state.pi);
  const float elevation = elevationAngle(p.x, p.y, p.z, state.pi);
  ViewTransform firstRotation;
  ViewTransform secondRotation;
  setPlaneRotation(firstRotation, 2, 3, bearing);
  setPlaneRotation(secondRotation, 3, 4, -elevation);
  composeTransforms(state.viewTransform, firstRotation, secondRotation);
  keepInView(state, star);
  state.notFound = 0.0f;
}

}  // namespace noctilumen
