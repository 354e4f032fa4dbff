// Loading the star table into the catalogue, each star plotted as soon as it is converted.
#pragma once

#include <span>
#include <string_view>

#include "shell/program_state.h"

namespace noctilumen {

// Reads the built-in star table; see the overload.
void loadCatalogue(ProgramState& state);
// Reads `table` record by record into slots 1, 2, ... until a record is fainter than the
// magnitude limit or is named "eof"; starCount ends as the number of stars kept.
void loadCatalogue(ProgramState& state, std::span<const std::string_view> table);

}  // namespace noctilumen
