// A second sky for the soak test: the stars of the reference table, loaded, turned, scaled,
// searched and centred by matrices of its own, from the program's written rules and never from
// its code, in single precision with each operation rounded as written.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace noctilumen::testing {

// The model's one source of sine, cosine and arctangent, which must give the values the
// program's functions give.
float modelSine(float angle);
float modelCosine(float angle);
float modelArctangent(float value);

struct ModelStar {
  float magnitude;
  std::string constellation;
  std::string scientificName;
  std::string commonName;
  float x, y, z;
};

class ReferenceSky {
 public:
  // The first view: every star of the reference table at its place after loading.
  ReferenceSky();

  // Stars 1 to 283 in table order; index 0 is star 1.
  const std::vector<ModelStar>& stars() const { return stars_; }
  const ModelStar& star(int number) const { return stars_.at(number - 1); }

  // Actions 8 to 13 by `degrees`.
  void turn(int action, float degrees);
  // Actions 6 and 7 by `factor`; actions 4 and 5 redraw with the factor 1.
  void scale(float factor);
  // Actions 1 to 3 with the name typed: the number of the star found, 0 for none.
  int find(int action, const std::string& typed) const;
  // The turn that brings star `number` to the middle of the view, applied to every star.
  void centreOn(int number);

 private:
  // Entries (1, 1) to (4, 4); row and column 0 are not used.
  using Matrix = std::array<std::array<float, 5>, 5>;

  static Matrix identity();
  static Matrix planeRotation(int p, int q, float angle);
  static Matrix product(const Matrix& first, const Matrix& second);
  void move(const Matrix& t);

  std::vector<ModelStar> stars_;
};

}  // namespace noctilumen::testing
