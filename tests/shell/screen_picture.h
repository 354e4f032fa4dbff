// Shows a screen as plain text for comparison with a picture in a test: line-drawing codes
// become ASCII stand-ins, trailing blanks are dropped.
#pragma once

#include <string>

#include "support/headless_session.h"

namespace noctilumen::testing {

inline char pictureCharacter(int code) {
  switch (code) {
    case 186:
      return 'H';  // double side
    case 205:
      return '=';  // double edge
    case 201:
    case 187:
    case 200:
    case 188:
      return '#';  // double corners
    case 179:
      return '|';
    case 196:
      return '-';
    case 218:
    case 191:
    case 192:
    case 217:
      return '+';
    default:
      return static_cast<char>(code);
  }
}

inline std::string screenPicture(const HeadlessSession& s) {
  std::string picture;
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string line;
    for (int column = 1; column <= kScreenColumns; ++column) {
      line.push_back(pictureCharacter(s.codeAt(row, column)));
    }
    line.erase(line.find_last_not_of(' ') + 1);
    picture += line + '\n';
  }
  return picture;
}

}  // namespace noctilumen::testing
