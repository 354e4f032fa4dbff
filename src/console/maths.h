// Sine, cosine and arctangent of single-precision reals, correctly rounded, the same bits with
// any C library.
#pragma once

namespace noctilumen {

// The float nearest to the sine of x (radians). Exact rounding is proven for |x| < 2^20, which
// holds every angle the program forms (they lie within plus or minus 2 pi).
float sine(float x);

// The float nearest to the cosine of x (radians), on the same range as sine.
float cosine(float x);

// The float nearest to the arctangent of x, in radians from -pi/2 to pi/2; every float.
float arctangent(float x);

}  // namespace noctilumen
