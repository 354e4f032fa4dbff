// The 4 by 4 view transform. A position is a row vector multiplied from the left, so entry
// (k, j) is what input component k contributes to output component j; indices 1 to 4 are
// w, x, y, z. Every matrix built keeps row and column 1 of the identity, so w never moves.
// Sums run over k = 1 to 4 in order, each product rounded to float before it is added.
#pragma once

#include <array>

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
// Components 2 to 4 of position times t.
TransformedPosition transformPosition(const ViewTransform& t, const PositionVector& position);
// ((degrees * 2) * pi) / 360, in that order.
float degreesToRadians(float degrees, float pi);

}  // namespace noctilumen
