// Capability strings without their delays, copied a run at a time.
#include "console/terminal/capability_text.h"

namespace noctilumen {

std::string withoutPadding(std::string_view capability) {
  std::size_t open = capability.find("$<");
  if (open == std::string_view::npos) return std::string(capability);  // most have no delay
  std::string bytes;
  for (; open != std::string_view::npos; open = capability.find("$<")) {
    const std::size_t close = capability.find('>', open);
    if (close == std::string_view::npos) break;
    bytes.append(capability.substr(0, open));
    capability.remove_prefix(close + 1);
  }
  bytes.append(capability);
  return bytes;
}

}  // namespace noctilumen
