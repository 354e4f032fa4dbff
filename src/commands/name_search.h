// Finding a star by common or scientific name, or a constellation by name (actions 1 to 3).
#pragma once

#include <string>

#include "shell/program_state.h"

namespace noctilumen {

enum class StarNameField { common, scientific };

// Asks until a star's name begins with the text typed, centres it, and redraws.
void findStar(ProgramState& state, StarNameField field);
// Asks until a constellation's "Alpha" star matches, centres it, and redraws.
void findConstellation(ProgramState& state);
// The first letter capitalised by the rule of actionNumber 1, 2 (star names) or 3.
void capitaliseSearchText(std::string& searchText, float actionNumber);

}  // namespace noctilumen
