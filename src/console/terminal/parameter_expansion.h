// The parameters of a terminal capability filled in without the terminal library, so that no
// description, however it was written, can make the program read a number as an address or
// divide by zero: only integers are ever passed, and the string's own arithmetic is checked.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace noctilumen {

using CapabilityParameters = std::array<int, 9>;

// Whether every operation the capability holds (on every branch) is one the expansion can do
// with integer parameters: no string operation (%s, %l), no division or remainder by anything
// but a constant other than 0 and -1, no malformed sequence, no field wider than 32.
bool expandsSafely(std::string_view capability);

// The capability with its parameters filled in, as the terminal library would fill it in from
// integers; the empty text where the capability does not expand safely.
std::string expandParameters(std::string_view capability, const CapabilityParameters& parameters);
// The same for a capability that has passed expandsSafely, without checking it again. On any
// other text it stops at the first operation it cannot do; it never traps either way.
std::string expandCheckedParameters(std::string_view capability,
                                    const CapabilityParameters& parameters);

// One operation of a capability: a '%' sequence, or a byte written as it is (code 0).
struct CapabilityOperation {
  char code = 0;
  int value = 0;  // a parameter's number, a constant, a variable's letter, a literal byte
  std::array<char, 16> format{};  // a printf conversion for d, o, x and X
};

// A capability read once into its operations, then expanded for many parameters without
// reading its text again; expands exactly as expandCheckedParameters does.
class CompiledCapability {
 public:
  CompiledCapability() = default;
  explicit CompiledCapability(std::string_view capability);
  bool empty() const { return operations_.empty(); }
  // Appends the expansion to `out`.
  void expand(const CapabilityParameters& parameters, std::string& out) const;
  // The length of the expansion, without writing it.
  std::size_t length(const CapabilityParameters& parameters) const;
  // At most the length of any expansion that is not empty, whatever the parameters.
  std::size_t shortest() const {
    return counted_.atOnce ? std::max<std::size_t>(1, counted_.bytes + counted_.count) : 1;
  }

 private:
  // A number a plain capability prints: a parameter's (from 0; -1 for none pushed, which
  // prints 0), with what %i added to it before it was pushed.
  struct PrintedNumber {
    int parameter = -1;
    int added = 0;
  };
  // A plain capability with few numbers, counted: its bytes, and the numbers it prints.
  struct Counted {
    bool atOnce = false;
    std::size_t bytes = 0;
    std::size_t count = 0;
    std::array<PrintedNumber, 4> numbers{};
  };
  void addLiteral(char byte);
  void countPlainOperations();
  // The operations up to the first that cannot be read, then one that stops the expansion.
  std::vector<CapabilityOperation> operations_;
  bool plain_ = true;  // only bytes, parameters, %i and plain %d: run by a shorter way
  Counted counted_;
};

}  // namespace noctilumen
