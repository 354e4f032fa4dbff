// The in-memory catalogue: parallel per-star arrays in table order, slots 1 to 300.
#pragma once

#include <array>
#include <string>

namespace noctilumen {

inline constexpr int kCatalogueSlots = 300;

// A star's place on the celestial sphere as a row vector (w, x, y, z); w stays 1.
// x points to the screen's right, y along the viewing direction, z up.
struct PositionVector {
  float w = 0.0f;
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

struct StarCatalogue {
  // Index 0 is unused so that slot numbers match the table's record numbers.
  std::array<float, kCatalogueSlots + 1> magnitude{};
  std::array<std::string, kCatalogueSlots + 1> constellation{};
  std::array<std::string, kCatalogueSlots + 1> scientificName{};
  std::array<std::string, kCatalogueSlots + 1> commonName{};
  std::array<PositionVector, kCatalogueSlots + 1> position{};
};

}  // namespace noctilumen
