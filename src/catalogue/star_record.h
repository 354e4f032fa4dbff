// One record of the star table and the strict reader of its text form.
#pragma once

#include <string>
#include <string_view>

namespace noctilumen {

struct StarRecord {
  float magnitude;
  std::string constellation;
  std::string scientificName;
  std::string commonName;
  float raHours;
  float raMinutes;
  float decDegrees;
  float decMinutes;
};

// Reads "magnitude,constellation,scientificName,commonName,raH,raM,decD,decM". Text fields
// may stand in double quotes. A malformed record is a programming error in the table and
// throws std::invalid_argument naming what is wrong.
StarRecord readStarRecord(std::string_view text);

}  // namespace noctilumen
