// Words broken into lines of a given width, for the face's own message in a narrow window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace noctilumen {

// The words of `text` in lines of at most `width` characters; a word longer than the width
// stands on a line of its own, uncut.
std::vector<std::string> wrapWords(std::string_view text, int width);

}  // namespace noctilumen
