// The 4 by 4 view transform. A position is a row vector multiplied from the left, so entry
// (k, j) is what input component k contributes to output component j; indices 1 to 4 are
// w, x, y, z. Every matrix built keeps row and column 1 of the identity, so w never moves.
// Sums run over k = 1 to 4 in order, each product rounded to float before it is added.
#pragma once

#include <array>
#include <cstring>

#include "catalogue/star_catalogue.h"

namespace noctilumen {

struct ViewTransform {
  std::array<std::array<float, 4>, 4> entries{};
  float& at(int k, int j) { return entries[k - 1][j - 1]; }
  float at(int k, int j) const { return entries[k - 1][j - 1]; }
};

struct TransformedPosition {
  float x;
  float y;
  float z;
};

void setIdentity(ViewTransform& t);
// Identity, then (p,p) = (q,q) = cos a, (p,q) = sin a, (q,p) = -(p,q); 2 <= p < q <= 4.
void setPlaneRotation(ViewTransform& t, int p, int q, float angle);
// Identity, then (2,2) = (3,3) = (4,4) = factor.
void setUniformScale(ViewTransform& t, float factor);
// t := first times second: a position is moved by first, then by second.
void composeTransforms(ViewTransform& t, const ViewTransform& first, const ViewTransform& second);
// Components 2 to 4 of position times t: for each j, (((0 + w*t(1,j)) + x*t(2,j)) + y*t(3,j)) +
// z*t(4,j). The four sums run side by side, a row of t at a time, in the lanes of one vector:
// each lane's product and sum is the float operation it would be alone, so the result is the
// same, at a fraction of the cost for the redraw, which moves every star. Here in the header,
// so that the redraw's loop keeps it inline.
inline TransformedPosition transformPosition(const ViewTransform& t,
                                             const PositionVector& position) {
  using Lanes = float __attribute__((vector_size(16)));
  Lanes rows[4];
  std::memcpy(rows, t.entries.data(), sizeof rows);
  const Lanes v =
      (((Lanes{} + position.w * rows[0]) + position.x * rows[1]) + position.y * rows[2]) +
      position.z * rows[3];
  return {v[1], v[2], v[3]};
}
// ((degrees * 2) * pi) / 360, in that order.
float degreesToRadians(float degrees, float pi);

}  // namespace noctilumen
