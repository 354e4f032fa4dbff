// Fuzz target for the key path, bytes in and keys out. The input is read twice: as raw bytes
// from a terminal, which must never crash the decoder, must all be consumed once the escape
// delay has passed, never give more keys than bytes nor more than two for one byte (the bound
// the keyboard's queue counts on); and as a list of keys and terminal strings to send (escape
// sequences of every syntax, Alt keys, plain characters, strings in seven and eight bits),
// which must come out one key for each key and nothing for each string.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/key_decoding.h"
#include "invariant.h"

namespace {

using noctilumen::DecodedInput;
using noctilumen::KeyDecoder;
using noctilumen::fuzz::require;

std::vector<DecodedInput> decode(const std::string& bytes) {
  KeyDecoder decoder;
  std::vector<DecodedInput> out;
  for (char byte : bytes) {
    const std::size_t before = out.size();
    decoder.feed(static_cast<std::uint8_t>(byte), out);
    require(out.size() - before <= 2, "no byte completes more than two keys");
  }
  decoder.expire(out);
  require(!decoder.midKey(), "every byte is consumed once the escape delay has passed");
  return out;
}

bool isProgramKey(const std::string& key) {
  return key.size() == 1 || (key.size() == 2 && key[0] == '\0');
}

// Reads the bytes as a list of keys and writes each as a terminal sends it.
class KeyWriter {
 public:
  KeyWriter(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::size_t write(std::string& bytes) {
    std::size_t keys = 0;
    while (at_ < size_) {
      switch (next() % 5) {
        case 0:
          writeControlSequence(bytes);
          break;
        case 1:
          writeSingleShift(bytes);
          break;
        case 2:
          // Alt with a key; the letters that begin strings are Alt keys only when alone.
          bytes += '\x1B';
          bytes += printableExcept("[O]PX^_");
          break;
        case 3:
          writeTerminalString(bytes);
          continue;  // no key
        default:
          bytes += printableExcept("");
          break;
      }
      ++keys;
    }
    return keys;
  }

 private:
  std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }

  char printableExcept(const std::string& excluded) {
    char c = static_cast<char>(0x20 + next() % 95);
    while (excluded.find(c) != std::string::npos) ++c;
    return c;
  }

  char finalByte() { return static_cast<char>(0x40 + next() % 63); }

  void writeControlSequence(std::string& bytes) {
    bytes += "\x1B[";
    const int parameters = next() % 6;
    for (int i = 0; i < parameters; ++i) bytes += "0123456789;"[next() % 11];
    if (next() % 4 == 0) bytes += static_cast<char>(0x20 + next() % 16);  // an intermediate
    char final = finalByte();
    if (parameters == 0 && final == '[') final = '~';  // ESC [ [ begins the console's F keys
    bytes += final;
  }

  // OSC, DCS, SOS, PM or APC, begun in seven or eight bits (raw, or as a UTF-8 character),
  // holding printable text and UTF-8 letters, and ended by BEL
  // or one of ST's three forms.
  void writeTerminalString(std::string& bytes) {
    constexpr char kLetters[] = "]PX^_";
    constexpr char kEightBit[] = "\x9D\x90\x98\x9E\x9F";
    const int letter = next() % 5;
    switch (next() % 3) {
      case 0:
        bytes += '\x1B';
        bytes += kLetters[letter];
        break;
      case 1:
        bytes += kEightBit[letter];
        break;
      default:
        bytes += '\xC2';
        bytes += kEightBit[letter];
        break;
    }
    const int length = next() % 12;
    for (int i = 0; i < length; ++i) {
      if (next() % 4 == 0) {
        bytes += "\xC5\x9C";  // a letter whose UTF-8 holds the eight-bit ST's byte
      } else {
        bytes += printableExcept("");
      }
    }
    constexpr const char* kEnds[] = {"\x07", "\x1B\\", "\x9C", "\xC2\x9C"};
    bytes += kEnds[next() % 4];
  }

  void writeSingleShift(std::string& bytes) {
    bytes += "\x1BO";
    if (next() % 2 == 0) bytes += static_cast<char>('1' + next() % 8);
    bytes += finalByte();
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string raw(reinterpret_cast<const char*>(data), size);
  const std::vector<DecodedInput> fromRaw = decode(raw);
  require(fromRaw.size() <= size, "no more keys than bytes");
  for (const DecodedInput& input : fromRaw) {
    require(input.kind != DecodedInput::Kind::key || isProgramKey(input.key),
            "a key is one character, or code 0 and a scan code");
  }

  std::string sent;
  const std::size_t keys = KeyWriter{data, size}.write(sent);
  const std::vector<DecodedInput> fromKeys = decode(sent);
  require(fromKeys.size() == keys, "one key for each key sent");
  for (const DecodedInput& input : fromKeys) {
    require(input.kind == DecodedInput::Kind::key, "a key sent is never a stop");
  }
  return 0;
}
