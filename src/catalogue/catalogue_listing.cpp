// The star catalogue as a text table: the star table's records read one by one and written in
// aligned columns, wide enough for the longest names a record may hold.
#include "catalogue/catalogue_listing.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "catalogue/star_record.h"
#include "catalogue/star_table.h"

namespace noctilumen {
namespace {

// Hours, then minutes of time with one decimal, two digits before the point: "16h 00.3m".
std::string rightAscension(const StarRecord& record) {
  char text[32];
  std::snprintf(text, sizeof text, "%dh %04.1fm", static_cast<int>(record.raHours),
                record.raMinutes);
  return text;
}

// Degrees and minutes of arc with the sign in front. Less than a degree south of the equator
// the table puts the sign on the minutes ("0,-17"), which is still a southern declination.
std::string declination(const StarRecord& record) {
  const bool south = record.decDegrees < 0.0f || record.decMinutes < 0.0f;
  char text[32];
  std::snprintf(text, sizeof text, "%c%dd %02d'", south ? '-' : '+',
                static_cast<int>(std::fabs(record.decDegrees)),
                static_cast<int>(std::fabs(record.decMinutes)));
  return text;
}

// The columns, two blanks apart: number, magnitude, constellation (a record's holds up to 19
// characters), scientific name (25), common name (15), right ascension and declination. The
// header uses the same widths; the last column is right-aligned, so no line ends in blanks.
std::string starLine(int number, const StarRecord& record) {
  char line[160];
  std::snprintf(line, sizeof line, "%3d  %5.2f  %-19s  %-25s  %-15s  %9s  %8s\n", number,
                record.magnitude, record.constellation.c_str(), record.scientificName.c_str(),
                record.commonName.c_str(), rightAscension(record).c_str(),
                declination(record).c_str());
  return line;
}

std::string headerLine() {
  char line[160];
  std::snprintf(line, sizeof line, "%3s  %5s  %-19s  %-25s  %-15s  %9s  %8s\n", "No.", "Mag",
                "Constellation", "Scientific name", "Common name", "RA", "Dec");
  return line;
}

}  // namespace

std::string catalogueListing() {
  std::string listing = headerLine();
  int number = 0;
  for (const std::string_view text : starTable()) {
    if (text == kSentinelRecord) break;
    listing += starLine(++number, readStarRecord(text));
  }
  return listing;
}

}  // namespace noctilumen
