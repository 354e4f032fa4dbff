// The capability's parameter language read one operation at a time: checked whole (every
// branch) before anything is expanded, then run on a stack of integers. The arithmetic is done
// in 64 bits and wrapped to 32, so that no sum, product or quotient of two integers traps.
#include "console/terminal/parameter_expansion.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

namespace noctilumen {
namespace {

constexpr int kWidestField = 32;
constexpr std::size_t kStackSize = 20;  // as deep as the terminal library's own

// A printf conversion for d, o, x and X, at most "%:-+# 32.32d".
using Format = std::array<char, 16>;
using Operation = CapabilityOperation;
// Where the text stops being readable: the expansion ends there.
constexpr char kStop = 1;
// Read once: bytes written as they are, up to a format's size at a time (the count in
// `value`), and a plain %d.
constexpr char kLiteralRun = 2;
constexpr char kPlainDecimal = 3;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A number of at most two digits from `at`, for a field's width or precision.
std::optional<int> fieldNumber(std::string_view text, std::size_t& at) {
  int number = 0;
  while (at < text.size() && isDigit(text[at])) {
    number = number * 10 + (text[at++] - '0');
    if (number > kWidestField) return std::nullopt;
  }
  return number;
}

// %[[:]flags][width[.precision]][doxXs] from `at`, just after the '%'.
std::optional<Operation> formatted(std::string_view text, std::size_t& at) {
  Operation operation{};
  std::size_t length = 0;
  const auto keep = [&](char c) {
    if (length + 2 > operation.format.size()) return false;  // room for the end
    operation.format[length++] = c;
    return true;
  };
  keep('%');
  std::string_view flags = "# ";
  if (at < text.size() && text[at] == ':') {
    ++at;
    flags = "-+# ";
  }
  while (at < text.size() && flags.find(text[at]) != std::string_view::npos) {
    if (!keep(text[at++])) return std::nullopt;
  }
  const std::size_t widthAt = at;
  if (!fieldNumber(text, at)) return std::nullopt;
  if (at < text.size() && text[at] == '.') {
    ++at;
    if (!fieldNumber(text, at)) return std::nullopt;
  }
  for (std::size_t i = widthAt; i < at; ++i) {
    if (!keep(text[i])) return std::nullopt;
  }
  if (at >= text.size() || std::string_view{"doxX"}.find(text[at]) == std::string_view::npos) {
    return std::nullopt;  // %s among them: the parameters are integers
  }
  operation.code = text[at++];
  keep(operation.code);
  return operation;
}

// A constant %{nn}, from `at` just after the '{'.
std::optional<Operation> constant(std::string_view text, std::size_t& at) {
  std::int64_t number = 0;
  const bool negative = at < text.size() && text[at] == '-';
  if (negative) ++at;
  const std::size_t first = at;
  while (at < text.size() && isDigit(text[at])) {
    number = number * 10 + (text[at++] - '0');
    if (number > INT32_MAX) return std::nullopt;
  }
  if (at == first || at >= text.size() || text[at++] != '}') return std::nullopt;
  return Operation{'{', static_cast<int>(negative ? -number : number)};
}

// The operation at `at`, which then stands after it; nothing where the text is malformed.
std::optional<Operation> operationAt(std::string_view text, std::size_t& at) {
  if (text[at] != '%') return Operation{0, static_cast<unsigned char>(text[at++])};
  if (++at >= text.size()) return std::nullopt;
  const char code = text[at];
  if (code == ':' || code == '#' || code == ' ' || code == '.' || isDigit(code) || code == 'd' ||
      code == 'o' || code == 'x' || code == 'X' || code == 's') {
    return formatted(text, at);
  }
  ++at;
  switch (code) {
    case 'p':
      if (at < text.size() && text[at] >= '1' && text[at] <= '9') {
        return Operation{code, text[at++] - '1'};
      }
      return std::nullopt;
    case 'P':
    case 'g':
      if (at < text.size() &&
          ((text[at] >= 'a' && text[at] <= 'z') || (text[at] >= 'A' && text[at] <= 'Z'))) {
        return Operation{code, text[at++]};
      }
      return std::nullopt;
    case '\'':
      if (at + 1 < text.size() && text[at + 1] == '\'') {
        const int value = static_cast<unsigned char>(text[at]);
        at += 2;
        return Operation{'{', value};
      }
      return std::nullopt;
    case '{':
      return constant(text, at);
    default:
      if (std::string_view{"%c+-*/m&|^=<>AO!~i?te;"}.find(code) != std::string_view::npos) {
        return Operation{code, 0};
      }
      return std::nullopt;  // %l among them: the parameters are integers
  }
}

// Runs the operations on integers, writing to the end of `output`, or where there is none,
// only counting the bytes.
class Expansion {
 public:
  Expansion(const CapabilityParameters& parameters, std::string* output)
      : parameters_(parameters), output_(output) {}

  std::size_t length() const { return length_; }

  void run(const std::vector<Operation>& operations) {
    std::size_t at = 0;
    while (at < operations.size()) {
      const Operation& operation = operations[at++];
      if (operation.code == kStop) return;
      if (operation.code == 't' && pop() == 0) {
        skipToElse(operations, at, true);
      } else if (operation.code == 'e') {
        skipToElse(operations, at, false);
      } else {
        perform(operation);
      }
    }
  }

 private:
  // Past the %e or the %; that ends the present branch (`orElse`: an %e also ends it).
  static void skipToElse(const std::vector<Operation>& operations, std::size_t& at, bool orElse) {
    int depth = 0;
    while (at < operations.size()) {
      const char code = operations[at].code;
      if (code == kStop) return;
      ++at;
      if (code == '?') ++depth;
      if (code == ';' && depth-- == 0) return;
      if (code == 'e' && depth == 0 && orElse) return;
    }
  }

  void perform(const Operation& operation) {
    switch (operation.code) {
      case kLiteralRun:
        write(operation.format.data(), static_cast<std::size_t>(operation.value));
        return;
      case kPlainDecimal:
        printDecimal(pop());
        return;
      case '%':
        write("%", 1);
        return;
      case 'c': {
        const int value = pop();
        const char byte = static_cast<char>(value == 0 ? 0200 : value);  // as the library does
        write(&byte, 1);
        return;
      }
      case 'd':
      case 'o':
      case 'x':
      case 'X':
        print(operation.format, pop());
        return;
      case 'p':
        push(parameters_[static_cast<std::size_t>(operation.value)]);
        return;
      case 'P':
        variable(operation.value) = pop();
        return;
      case 'g':
        push(variable(operation.value));
        return;
      case '{':
        push(operation.value);
        return;
      case 'i':
        ++parameters_[0];
        ++parameters_[1];
        return;
      case '!':
        push(pop() == 0 ? 1 : 0);
        return;
      case '~':
        push(~pop());
        return;
      case '?':
      case ';':
        return;
      default:
        binary(operation.code);
    }
  }

  void binary(char code) {
    const std::int64_t right = pop();
    const std::int64_t left = pop();
    std::int64_t result = 0;
    switch (code) {
      case '+':
        result = left + right;
        break;
      case '-':
        result = left - right;
        break;
      case '*':
        result = left * right;
        break;
      case '/':
        result = right == 0 ? 0 : left / right;
        break;
      case 'm':
        result = right == 0 ? 0 : left % right;
        break;
      case '&':
        result = left & right;
        break;
      case '|':
        result = left | right;
        break;
      case '^':
        result = left ^ right;
        break;
      case '=':
        result = left == right;
        break;
      case '<':
        result = left < right;
        break;
      case '>':
        result = left > right;
        break;
      case 'A':
        result = left != 0 && right != 0;
        break;
      case 'O':
        result = left != 0 || right != 0;
        break;
      default:
        break;
    }
    push(static_cast<int>(static_cast<std::uint32_t>(result)));  // wrapped, never undefined
  }

  void print(const Format& format, int value) {
    if (std::strcmp(format.data(), "%d") == 0) return printDecimal(value);
    std::array<char, 2 * kWidestField + 16> digits{};
    const int length = std::snprintf(digits.data(), digits.size(), format.data(), value);
    if (length > 0) write(digits.data(), static_cast<std::size_t>(length));
  }

  // The plain %d of nearly every capability, without the cost of printf.
  void printDecimal(int value) {
    std::array<char, 12> digits{};
    std::size_t at = digits.size();
    auto magnitude = static_cast<std::uint32_t>(value);
    if (value < 0) magnitude = 0U - magnitude;
    do {
      digits[--at] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) digits[--at] = '-';
    write(&digits[at], digits.size() - at);
  }

  void write(const char* bytes, std::size_t count) {
    length_ += count;
    if (output_ != nullptr) output_->append(bytes, count);
  }

  // The dynamic variables a to z, then the static ones A to Z; every one 0 until set.
  int& variable(int letter) {
    if (!variables_) variables_.emplace();
    const int index = letter >= 'a' ? letter - 'a' : 26 + letter - 'A';
    return (*variables_)[static_cast<std::size_t>(index)];
  }

  void push(int value) {
    if (depth_ < kStackSize) stack_[depth_++] = value;
  }
  int pop() { return depth_ == 0 ? 0 : stack_[--depth_]; }

  CapabilityParameters parameters_;
  std::array<int, kStackSize> stack_{};
  std::size_t depth_ = 0;
  std::optional<std::array<int, 52>> variables_;  // made when first used: few strings have any
  std::string* output_;
  std::size_t length_ = 0;
};

// Whether the operations are only bytes, parameters pushed, %i and plain %d: the shape of
// nearly every cursor move and count, which runs without the general machinery.
bool onlyPlainOperations(const std::vector<Operation>& operations) {
  return std::all_of(operations.begin(), operations.end(), [](const Operation& operation) {
    const char code = operation.code;
    return code == kLiteralRun || code == 'p' || code == 'i' || code == kPlainDecimal ||
           code == kStop;
  });
}

std::size_t decimalLength(int value) {
  auto magnitude = static_cast<std::uint32_t>(value);
  std::size_t length = 1;
  if (value < 0) {
    magnitude = 0U - magnitude;
    ++length;
  }
  for (; magnitude >= 10; magnitude /= 10) ++length;
  return length;
}

// Runs plain operations (see onlyPlainOperations) as Expansion would: `bytes` is given each run
// of bytes written as it is, `decimal` each number printed.
template <typename Bytes, typename Decimal>
void runPlain(const std::vector<Operation>& operations, const CapabilityParameters& parameters,
              Bytes&& bytes, Decimal&& decimal) {
  // %i adds one to the first two parameters, for what is pushed after it.
  std::array<int, 2> incremented = {parameters[0], parameters[1]};
  std::array<int, kStackSize> stack{};
  std::size_t depth = 0;
  for (const Operation& operation : operations) {
    switch (operation.code) {
      case kLiteralRun:
        bytes(operation.format.data(), static_cast<std::size_t>(operation.value));
        break;
      case 'p':
        if (depth < kStackSize) {
          const auto which = static_cast<std::size_t>(operation.value);
          stack[depth++] = which < 2 ? incremented[which] : parameters[which];
        }
        break;
      case 'i':
        for (int& value : incremented) {
          value = static_cast<int>(static_cast<std::uint32_t>(value) + 1U);
        }
        break;
      case kPlainDecimal:
        decimal(depth == 0 ? 0 : stack[--depth]);
        break;
      default:  // kStop
        return;
    }
  }
}

}  // namespace

bool expandsSafely(std::string_view capability) {
  std::size_t at = 0;
  std::optional<Operation> previous;
  while (at < capability.size()) {
    const std::optional<Operation> operation = operationAt(capability, at);
    if (!operation) return false;
    // A quotient or remainder only by a constant that cannot trap.
    if ((operation->code == '/' || operation->code == 'm') &&
        (!previous || previous->code != '{' || previous->value == 0 || previous->value == -1)) {
      return false;
    }
    previous = operation;
  }
  return true;
}

std::string expandParameters(std::string_view capability, const CapabilityParameters& parameters) {
  if (!expandsSafely(capability)) return {};
  return expandCheckedParameters(capability, parameters);
}

std::string expandCheckedParameters(std::string_view capability,
                                    const CapabilityParameters& parameters) {
  std::string output;
  CompiledCapability{capability}.expand(parameters, output);
  return output;
}

CompiledCapability::CompiledCapability(std::string_view capability) {
  operations_.reserve(capability.size() + 1);  // at most one a byte, and the stop
  std::size_t at = 0;
  while (at < capability.size()) {
    if (capability[at] != '%') {
      addLiteral(capability[at++]);
      continue;
    }
    std::optional<Operation> operation = operationAt(capability, at);
    if (!operation) {
      operations_.push_back(Operation{kStop});
      break;
    }
    if (operation->code == 0) {
      addLiteral(static_cast<char>(operation->value));
      continue;
    }
    if (operation->code == 'd' && std::strcmp(operation->format.data(), "%d") == 0) {
      operation->code = kPlainDecimal;
    }
    operations_.push_back(*operation);
  }
  plain_ = onlyPlainOperations(operations_);
  if (plain_) countPlainOperations();
}

// What a plain capability writes, found once: the count of its bytes, and which number each
// plain %d prints, as runPlain would find them.
void CompiledCapability::countPlainOperations() {
  Counted counted;
  std::array<PrintedNumber, kStackSize> stack{};
  std::size_t depth = 0;
  int added = 0;
  for (const Operation& operation : operations_) {
    if (operation.code == kStop) break;
    switch (operation.code) {
      case kLiteralRun:
        counted.bytes += static_cast<std::size_t>(operation.value);
        break;
      case 'p':
        if (depth < kStackSize) stack[depth++] = {operation.value, operation.value < 2 ? added : 0};
        break;
      case 'i':
        ++added;
        break;
      default:                                                // kPlainDecimal
        if (counted.count == counted.numbers.size()) return;  // too many: run instead
        counted.numbers[counted.count++] = depth == 0 ? PrintedNumber{} : stack[--depth];
    }
  }
  counted.atOnce = true;
  counted_ = counted;
}

// A byte written as it is, joined to the run before it where there is room.
void CompiledCapability::addLiteral(char byte) {
  const bool room = !operations_.empty() && operations_.back().code == kLiteralRun &&
                    operations_.back().value < static_cast<int>(Format{}.size());
  if (!room) operations_.push_back(Operation{kLiteralRun, 0});
  Operation& run = operations_.back();
  run.format[static_cast<std::size_t>(run.value++)] = byte;
}

void CompiledCapability::expand(const CapabilityParameters& parameters, std::string& out) const {
  if (!plain_) return Expansion{parameters, &out}.run(operations_);
  // Written in place, its length known.
  const std::size_t start = out.size();
  out.resize(start + length(parameters));
  char* at = out.data() + start;
  char* const end = out.data() + out.size();
  runPlain(
      operations_, parameters,
      [&](const char* bytes, std::size_t count) { at = std::copy_n(bytes, count, at); },
      [&](int value) { at = std::to_chars(at, end, value).ptr; });
}

std::size_t CompiledCapability::length(const CapabilityParameters& parameters) const {
  if (!plain_) {
    Expansion expansion{parameters, nullptr};
    expansion.run(operations_);
    return expansion.length();
  }
  if (counted_.atOnce) {
    std::size_t length = counted_.bytes;
    for (std::size_t i = 0; i < counted_.count; ++i) {
      const PrintedNumber& number = counted_.numbers[i];
      if (number.parameter < 0) {
        ++length;  // "0"
        continue;
      }
      const auto value =
          static_cast<std::uint32_t>(parameters[static_cast<std::size_t>(number.parameter)]);
      length += decimalLength(static_cast<int>(value + static_cast<std::uint32_t>(number.added)));
    }
    return length;
  }
  std::size_t length = 0;
  runPlain(
      operations_, parameters, [&](const char*, std::size_t count) { length += count; },
      [&](int value) { length += decimalLength(value); });
  return length;
}

}  // namespace noctilumen
