// Each terminal type's description read once for the whole test program.
#include "terminal_face/terminal_type.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace noctilumen {

const TerminalDescription& descriptionOf(const char* type) {
  static std::map<std::string, TerminalDescription> descriptions;
  auto found = descriptions.find(type);
  if (found == descriptions.end()) {
    std::string whyNot;
    std::optional<TerminalDescription> description = readTerminalDescription(type, whyNot);
    EXPECT_TRUE(description) << whyNot << " (ncurses-base is needed)";
    found = descriptions.emplace(type, description.value_or(TerminalDescription{})).first;
  }
  return found->second;
}

}  // namespace noctilumen
