// The web page's program: the whole run on the web face, and its end shown on the page.
#include "shell/main_cycle.h"
#include "web_face.h"

int main() {
  noctilumen::WebFace face;
  const noctilumen::RunOutcome outcome = noctilumen::runProgram(face);
  face.showEnd(outcome.exitStatus);
  return outcome.exitStatus;
}
