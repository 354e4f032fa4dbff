// The reference star table of tests/data, read here field by field, so that tests take their
// expected names, magnitudes and positions from it and never from the program's own table.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace noctilumen::testing {

// One star of the reference table, each field as written there.
struct ReferenceStar {
  int record;
  std::string magnitude;
  std::string constellation;
  std::string scientificName;
  std::string commonName;  // empty where the star has none
  std::string raHours;
  std::string raMinutes;
  std::string decDegrees;
  std::string decMinutes;
  std::string source;  // "given" for the records fixed field by field
};

inline std::filesystem::path referenceTablePath() {
  return std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "bright-stars.tsv";
}

inline std::vector<std::string> tabSeparated(const std::string& line) {
  std::vector<std::string> fields(1);
  for (const char c : line) {
    if (c == '\t') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

inline std::vector<ReferenceStar> readReferenceTable() {
  std::ifstream in(referenceTablePath());
  if (!in) throw std::runtime_error("cannot read " + referenceTablePath().string());
  std::vector<ReferenceStar> stars;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.starts_with("#")) continue;
    const std::vector<std::string> f = tabSeparated(line);
    if (f.size() != 12) throw std::runtime_error("not 12 fields: " + line);
    stars.push_back({std::stoi(f[0]), f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[11]});
  }
  return stars;
}

// The 283 stars in table order; index 0 is record 1.
inline const std::vector<ReferenceStar>& referenceStars() {
  static const std::vector<ReferenceStar> stars = readReferenceTable();
  return stars;
}

inline const ReferenceStar& referenceStar(int record) { return referenceStars().at(record - 1); }

// A field's nearest single-precision value, read by the C library.
inline float asFloat(const std::string& field) { return std::strtof(field.c_str(), nullptr); }

}  // namespace noctilumen::testing
