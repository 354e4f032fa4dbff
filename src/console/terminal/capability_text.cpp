// Capability strings without their delays.
#include "console/terminal/capability_text.h"

namespace noctilumen {

std::string withoutPadding(std::string_view capability) {
  std::string bytes;
  for (std::size_t i = 0; i < capability.size(); ++i) {
    if (capability.compare(i, 2, "$<") == 0) {
      const std::size_t close = capability.find('>', i);
      if (close != std::string_view::npos) {
        i = close;
        continue;
      }
    }
    bytes.push_back(capability[i]);
  }
  return bytes;
}

}  // namespace noctilumen
