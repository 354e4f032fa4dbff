// Building and applying the view transform, in single precision, sums in index order.
#include "sky/view_transform.h"

#include <cassert>

#include "console/maths.h"

namespace noctilumen {

// Fills 4 by 4 matrices for the view: the rotation and scale builders start from the identity and
// overwrite only entries outside row and column 1, and composition multiplies two finished
// matrices.
void setIdentity(ViewTransform& t) {
  for (int k = 1; k <= 4; ++k) {
    for (int j = 1; j <= 4; ++j) t.at(k, j) = (k == j) ? 1.0f : 0.0f;
  }
}

void setPlaneRotation(ViewTransform& t, int p, int q, float angle) {
  assert(2 <= p && p < q && q <= 4);
  setIdentity(t);
  t.at(p, p) = cosine(angle);
  t.at(q, q) = t.at(p, p);
  t.at(p, q) = sine(angle);
  t.at(q, p) = -t.at(p, q);
}

void setUniformScale(ViewTransform& t, float factor) {
  setIdentity(t);
  t.at(2, 2) = factor;
  t.at(3, 3) = factor;
  t.at(4, 4) = factor;
}

void composeTransforms(ViewTransform& t, const ViewTransform& first, const ViewTransform& second) {
  // Collected apart from t, so that t may also be first or second: sums still to come would
  // otherwise read overwritten entries.
  ViewTransform product;
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 4; ++j) {
      float sum = 0.0f;
      for (int l = 1; l <= 4; ++l) sum = sum + first.at(i, l) * second.at(l, j);
      product.at(i, j) = sum;
    }
  }
  t = product;
}

float degreesToRadians(float degrees, float pi) { return ((degrees * 2.0f) * pi) / 360.0f; }

}  // namespace noctilumen
