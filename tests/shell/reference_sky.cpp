// The soak test's own sky: loading, the turning and scaling matrices, the name search and the
// centring, each step as the program's rules write it down.
#include "reference_sky.h"

#include <cmath>

#include "support/reference_stars.h"

namespace noctilumen::testing {
namespace {

constexpr float kPi = 3.1415927f;

// Near the equator the table puts the sign on the minutes ("0,-17"): the minutes are added with
// their own sign unless the degrees are negative.
float declinationInDegrees(float degrees, float minutes) {
  const float fraction = minutes / 60.0f;
  return degrees < 0.0f ? degrees - fraction : degrees + fraction;
}

ModelStar loaded(const ReferenceStar& star) {
  const float dec = declinationInDegrees(asFloat(star.decDegrees), asFloat(star.decMinutes));
  const float decRad = ((dec * 2.0f) * kPi) / 360.0f;
  const float z = modelSine(decRad);
  const float c = modelCosine(decRad);
  const float ra = asFloat(star.raHours) + asFloat(star.raMinutes) / 60.0f;
  const float raRad = ((ra * 2.0f) * kPi) / 24.0f;
  return {asFloat(star.magnitude),
          star.constellation,
          star.scientificName,
          star.commonName,
          modelCosine(raRad) * c,
          modelSine(raRad) * c,
          z};
}

// The console's line reader hands the line over without blanks at either end.
std::string withoutOuterBlanks(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The search capitalises a small first letter, except, for star names, where the second
// character is a blank ("q Car", "p Carinae").
std::string capitalised(int action, std::string text) {
  const bool keptAsTyped = action != 3 && text.size() >= 2 && text[1] == ' ';
  if (!keptAsTyped && !text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] -= 32;
  return text;
}

// The turn in the plane of x and y that brings a star straight ahead.
float bearing(float x, float y) {
  if (y == 0.0f) {
    if (x > 0.0f) return kPi * 0.5f;
    if (x < 0.0f) return kPi * 1.5f;
    return 0.0f;  // on the view's vertical axis, where any bearing will do
  }
  if (x == 0.0f && y < 0.0f) return kPi;  // straight behind: the program turns it to the front
  const float a0 = modelArctangent(std::abs(x / y));
  if (y < 0.0f && x < 0.0f) return a0 + kPi;
  if (y > 0.0f && x < 0.0f) return kPi * 2.0f - a0;
  if (y < 0.0f) return kPi - a0;
  return a0;
}

// The tilt in the plane of y and z that then brings it to the horizon. The soak searches only
// while the stars are about a unit away, so x*x + y*y stays in the normal range.
float elevation(float x, float y, float z) {
  const float r = std::sqrt(x * x + y * y);
  if (r == 0.0f) {
    if (z > 0.0f) return kPi * 0.5f;
    if (z < 0.0f) return kPi * 1.5f;
    return 0.0f;
  }
  const float b0 = modelArctangent(std::abs(z / r));
  return z < 0.0f ? kPi * 2.0f - b0 : b0;
}

}  // namespace

// Sine, cosine and arctangent computed in double precision and rounded once to single precision.
// That is the correctly rounded float except where the double lies so near a halfway point that
// rounding it lands on the other side: at two arguments, sine at 0x1.33333p+13 and arctangent at
// 0x1.1ad646p-4, where the program takes the correctly rounded value from a table and this model
// does not (a run that reached one would differ in its last bit). Positions that pass through
// thousands of turns keep the same last bits only if both sides take the same values.
float modelSine(float angle) { return static_cast<float>(std::sin(static_cast<double>(angle))); }
float modelCosine(float angle) { return static_cast<float>(std::cos(static_cast<double>(angle))); }
float modelArctangent(float value) {
  return static_cast<float>(std::atan(static_cast<double>(value)));
}

ReferenceSky::ReferenceSky() {
  for (const ReferenceStar& star : referenceStars()) stars_.push_back(loaded(star));
}

ReferenceSky::Matrix ReferenceSky::identity() {
  Matrix t{};
  for (int k = 1; k <= 4; ++k) t[k][k] = 1.0f;
  return t;
}

ReferenceSky::Matrix ReferenceSky::planeRotation(int p, int q, float angle) {
  Matrix t = identity();
  t[p][p] = modelCosine(angle);
  t[q][q] = t[p][p];
  t[p][q] = modelSine(angle);
  t[q][p] = -t[p][q];
  return t;
}

ReferenceSky::Matrix ReferenceSky::product(const Matrix& first, const Matrix& second) {
  Matrix t{};
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 4; ++j) {
      float sum = 0.0f;
      for (int l = 1; l <= 4; ++l) sum = sum + first[i][l] * second[l][j];
      t[i][j] = sum;
    }
  }
  return t;
}

// Every star's (1, x, y, z) times the matrix, the products added in index order from 0.
void ReferenceSky::move(const Matrix& t) {
  for (ModelStar& star : stars_) {
    const float p[5] = {0.0f, 1.0f, star.x, star.y, star.z};
    float v[5] = {};
    for (int j = 2; j <= 4; ++j) {
      float sum = 0.0f;
      for (int k = 1; k <= 4; ++k) sum = sum + p[k] * t[k][j];
      v[j] = sum;
    }
    star.x = v[2];
    star.y = v[3];
    star.z = v[4];
  }
}

// Left and right turn x towards y, up and down y towards z, the rotations x towards z; right,
// down and clockwise with the sine's sign changed.
void ReferenceSky::turn(int action, float degrees) {
  struct Plane {
    int p, q;
    bool negated;
  };
  constexpr Plane kPlanes[] = {{2, 3, false}, {2, 3, true}, {3, 4, false},
                               {3, 4, true},  {2, 4, true}, {2, 4, false}};
  const Plane& plane = kPlanes[action - 8];
  const float angle = ((degrees * 2.0f) * kPi) / 360.0f;
  Matrix t = identity();
  t[plane.p][plane.p] = modelCosine(angle);
  t[plane.q][plane.q] = t[plane.p][plane.p];
  const float s = modelSine(angle);
  t[plane.p][plane.q] = plane.negated ? -s : s;
  t[plane.q][plane.p] = -t[plane.p][plane.q];
  move(t);
}

void ReferenceSky::scale(float factor) {
  Matrix t = identity();
  t[2][2] = t[3][3] = t[4][4] = factor;
  move(t);
}

int ReferenceSky::find(int action, const std::string& typed) const {
  const std::string text = capitalised(action, withoutOuterBlanks(typed));
  if (text.empty()) return 0;  // the program asks again
  for (int number = 1; number <= static_cast<int>(stars_.size()); ++number) {
    const ModelStar& s = star(number);
    const std::string& field = action == 1   ? s.commonName
                               : action == 2 ? s.scientificName
                                             : s.constellation;
    if (action == 3 && !s.scientificName.starts_with("Alpha")) continue;
    if (field.starts_with(text)) return number;
  }
  return 0;
}

void ReferenceSky::centreOn(int number) {
  const ModelStar& s = star(number);
  const Matrix first = planeRotation(2, 3, bearing(s.x, s.y));
  const Matrix second = planeRotation(3, 4, -elevation(s.x, s.y, s.z));
  move(product(first, second));
}

}  // namespace noctilumen::testing
