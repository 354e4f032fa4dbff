// Loading the star table: each record into the next slot, its position vector computed and the
// star plotted at once, so the first view builds up while the table is read.
#include "catalogue/load_catalogue.h"

#include <cassert>
#include <cstddef>

#include "catalogue/star_record.h"
#include "catalogue/star_table.h"
#include "console/maths.h"
#include "console/numbers.h"
#include "sky/plot_star.h"
#include "sky/view_transform.h"

namespace noctilumen {
namespace {

void storeRecord(StarCatalogue& catalogue, int slot, const StarRecord& record) {
  catalogue.magnitude[slot] = record.magnitude;
  catalogue.constellation[slot] = record.constellation;
  catalogue.scientificName[slot] = record.scientificName;
  catalogue.commonName[slot] = record.commonName;
}

// Near the equator the table puts the sign on the minutes ("0,-17"), so the minutes are added
// with their own sign unless the degrees are negative.
float declinationInDegrees(float degrees, float minutes) {
  const float fraction = minutes / 60.0f;
  return degrees < 0.0f ? degrees - fraction : degrees + fraction;
}

PositionVector positionAtLoading(const StarRecord& record, float pi) {
  const float dec = declinationInDegrees(record.decDegrees, record.decMinutes);
  const float decRad = degreesToRadians(dec, pi);
  const float z = sine(decRad);
  const float c = cosine(decRad);
  const float ra = record.raHours + record.raMinutes / 60.0f;
  const float raRad = ((ra * 2.0f) * pi) / 24.0f;
  return {1.0f, cosine(raRad) * c, sine(raRad) * c, z};
}

}  // namespace

void loadCatalogue(ProgramState& state) { loadCatalogue(state, starTable()); }

void loadCatalogue(ProgramState& state, std::span<const std::string_view> table) {
  StarCatalogue& catalogue = state.catalogue;
  for (std::size_t next = 0;; ++next) {
    state.starCount = state.starCount + 1.0f;
    state.currentStar = state.starCount;
    const int slot = roundToInteger(state.currentStar);
    // A table always ends with its sentinel well within the slots; anything else is a
    // programming error, and the loop stops rather than read or write past either end.
    assert(next < table.size() && slot <= kCatalogueSlots);
    if (next >= table.size() || slot > kCatalogueSlots) break;
    const StarRecord record = readStarRecord(table[next]);
    storeRecord(catalogue, slot, record);
    if (catalogue.magnitude[slot] > state.magnitudeLimit) break;
    if (catalogue.scientificName[slot] == "eof") break;
    const PositionVector position = positionAtLoading(record, state.pi);
    catalogue.position[slot] = position;
    plotStar(state.console, catalogue.magnitude[slot], position.x, position.y, position.z);
  }
  state.starCount = state.starCount - 1.0f;
}

}  // namespace noctilumen
