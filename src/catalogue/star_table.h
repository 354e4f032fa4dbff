// The star table carried inside the program: 283 records, then the sentinel record.
#pragma once

#include <span>
#include <string_view>

namespace noctilumen {

inline constexpr std::string_view kSentinelRecord = "999,eof,eof,eof,0,0,0,0";

// Every record's text in table order, the sentinel last.
std::span<const std::string_view> starTable();

}  // namespace noctilumen
