// The star catalogue as a plain text table, one star a line, for printing outside the sky view.
#pragma once

#include <string>

namespace noctilumen {

// A header line, then one line for every star of the star table in table order: its record
// number, magnitude, constellation, scientific name, common name (blank where it has none),
// right ascension ("6h 45.1m") and declination ("-16d 43'"), in aligned columns.
std::string catalogueListing();

}  // namespace noctilumen
