// The program state over an opened, cleared headless console.
#include "support/headless_session.h"

namespace noctilumen::testing {

HeadlessSession::HeadlessSession(std::string_view keys) : HeadlessConsole(keys), state(console) {}

}  // namespace noctilumen::testing
