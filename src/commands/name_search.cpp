// Finding a star by common or scientific name, or a constellation by name (actions 1 to 3):
// the typed text is a prefix, and the first star in catalogue order that it fits is centred.
#include "commands/name_search.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "commands/centre_on_star.h"
#include "console/numbers.h"
#include "sky/redraw_sky.h"

namespace noctilumen {
namespace {

constexpr int kMessageRow = 22;
constexpr int kQuestionRow = 23;
// Columns 1 to 79 of the question row hold the previous attempt.
constexpr std::size_t kQuestionWidth = 79;
constexpr std::size_t kRowWidth = 80;

struct Search {
  std::string_view prompt;
  std::string_view failureMessage;
  // Whether star `star` is the one the text names.
  bool (*matches)(const StarCatalogue&, int star, const std::string& searchText);
};

bool commonNameMatches(const StarCatalogue& catalogue, int star, const std::string& text) {
  return catalogue.commonName[star].starts_with(text);
}

bool scientificNameMatches(const StarCatalogue& catalogue, int star, const std::string& text) {
  return catalogue.scientificName[star].starts_with(text);
}

bool constellationMatches(const StarCatalogue& catalogue, int star, const std::string& text) {
  return catalogue.constellation[star].starts_with(text) &&
         catalogue.scientificName[star].starts_with("Alpha");
}

constexpr std::string_view kStarPrompt = "Enter the name of a Star";
constexpr std::string_view kStarFailure = "Unable to locate the star as named.";

// Row 23 is emptied before every attempt; an empty entry is simply asked again.
std::string askForName(Console& console, std::string_view prompt) {
  for (;;) {
    console.moveCursor(kQuestionRow, 1);
    console.writeText(std::string(kQuestionWidth, ' '));
    console.moveCursor(kQuestionRow, 1);
    std::string text = console.readLine(prompt);
    if (!text.empty()) return text;
  }
}

// An entry that wrapped has scrolled up into the message row, up to its last column; the row
// is emptied first so that the message stands alone.
void showFailure(Console& console, std::string_view message) {
  console.moveCursor(kMessageRow, 1);
  console.writeText(std::string(kRowWidth, ' '));
  console.moveCursor(kMessageRow, 1);
  console.writeLine(message);
}

// Centres the first star that matches; notFound stays 1 when none does.
void scanCatalogue(ProgramState& state, const Search& search, const std::string& searchText) {
  // A float counter, as every number the program keeps: it counts whole stars, exact to 2^24.
  // NOLINTNEXTLINE(cert-flp30-c)
  for (float i = 1.0f; i <= state.starCount; i = i + 1.0f) {
    const int star = roundToInteger(i);
    if (search.matches(state.catalogue, star, searchText)) {
      centreOnStar(state, star);
      return;
    }
  }
}

void runSearch(ProgramState& state, const Search& search) {
  Console& console = state.console;
  console.clearScreen();
  state.notFound = 1.0f;
  for (;;) {
    std::string searchText = askForName(console, search.prompt);
    capitaliseSearchText(searchText, state.actionNumber);
    scanCatalogue(state, search, searchText);
    if (state.notFound == 0.0f) break;
    showFailure(console, search.failureMessage);
  }
  redrawSky(state);
}

}  // namespace

void findStar(ProgramState& state, StarNameField field) {
  const Search search{kStarPrompt, kStarFailure,
                      field == StarNameField::common ? commonNameMatches : scientificNameMatches};
  runSearch(state, search);
}

void findConstellation(ProgramState& state) {
  runSearch(state, {"Enter the name of a Constellation",
                    "Unable to locate the constellation as named.", constellationMatches});
}

// Only the first character can change. For star names a blank in second place keeps the text
// as typed, so designations such as "q Car" keep their lower-case letter.
void capitaliseSearchText(std::string& searchText, float actionNumber) {
  if (searchText.empty()) return;
  const bool starName = actionNumber != actions::kFindConstellation;
  if (starName && searchText.size() >= 2 && searchText[1] == ' ') return;
  if (searchText[0] >= 'a' && searchText[0] <= 'z') {
    searchText[0] = static_cast<char>(searchText[0] - 32);
  }
}

}  // namespace noctilumen
