// The terminal's keyboard on a pipe: keys whose bytes arrive apart, the escape delay and
// ESCDELAY, the bounded queue that leaves the rest in the terminal, and one beep for many
// refused keys.
#include "console/terminal/terminal_keyboard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "console/keys.h"

namespace noctilumen {
namespace {

using std::chrono::milliseconds;

// A pipe standing in for the terminal: the test writes, the keyboard reads.
class Pipe {
 public:
  Pipe() {
    EXPECT_EQ(pipe(fds_), 0);
    fcntl(fds_[1], F_SETFL, O_NONBLOCK);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  ~Pipe() {
    close(fds_[0]);
    close(fds_[1]);
  }
  int readEnd() const { return fds_[0]; }
  void write(const std::string& bytes) const {
    ASSERT_EQ(::write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  int unread() const {
    int count = 0;
    ioctl(fds_[0], FIONREAD, &count);
    return count;
  }

 private:
  int fds_[2] = {-1, -1};
};

TerminalKeyboard::Read readAndQueue(TerminalKeyboard& keyboard) { return keyboard.readWaiting(); }

// Every key queued now, oldest first.
std::vector<std::string> takeAll(TerminalKeyboard& keyboard) {
  std::vector<std::string> taken;
  while (keyboard.hasKey()) taken.push_back(keyboard.takeKey());
  return taken;
}

const std::string kUp = keys::extended(72);

TEST(TerminalKeyboard, AKeyWhoseBytesArriveApartIsOneKey) {
  Pipe terminal;
  TerminalKeyboard keyboard{terminal.readEnd(), kDefaultEscapeDelay};
  terminal.write("\x1B");
  readAndQueue(keyboard);
  EXPECT_TRUE(keyboard.queue().empty());
  std::thread rest([&terminal] {
    std::this_thread::sleep_for(milliseconds{10});
    terminal.write("[A");
  });
  const TerminalKeyboard::Wait wait = keyboard.waitForInput();
  rest.join();
  EXPECT_EQ(wait, TerminalKeyboard::Wait::input);
  readAndQueue(keyboard);
  EXPECT_EQ(takeAll(keyboard), std::vector<std::string>{kUp});
}

TEST(TerminalKeyboard, AnEscapeWithNothingAfterItWithinTheDelayIsEscape) {
  Pipe terminal;
  TerminalKeyboard keyboard{terminal.readEnd(), milliseconds{5}};
  terminal.write("\x1B");
  readAndQueue(keyboard);
  EXPECT_EQ(keyboard.waitForInput(), TerminalKeyboard::Wait::timedOut);
  EXPECT_EQ(keyboard.expire(), TerminalKeyboard::Read::none);
  EXPECT_EQ(takeAll(keyboard), std::vector<std::string>{std::string(1, keys::kEscape)});
}

TEST(TerminalKeyboard, EscapeDelayFromTheEnvironmentTakesWholeMillisecondsOnly) {
  const struct {
    const char* text = nullptr;
    std::optional<milliseconds> delay;
  } cases[] = {
      {"0", milliseconds{0}},       {"25", milliseconds{25}},
      {"1000", milliseconds{1000}}, {"10000", milliseconds{10000}},
      {"010", milliseconds{10}},    {"10001", std::nullopt},
      {"", std::nullopt},           {"-5", std::nullopt},
      {"-0", std::nullopt},         {"+5", std::nullopt},
      {" 5", std::nullopt},         {"5 ", std::nullopt},
      {"12ms", std::nullopt},       {"1.5", std::nullopt},
      {"abc", std::nullopt},        {"99999999999999999999", std::nullopt},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(std::string{"ESCDELAY="} + test.text);
    EXPECT_EQ(escapeDelayFrom(test.text), test.delay);
  }
}

TEST(TerminalKeyboard, EscapeDelayIsTheDefaultWithoutOrWithANonsenseEscdelay) {
  unsetenv("ESCDELAY");
  EXPECT_EQ(escapeDelay(), milliseconds{50});
  setenv("ESCDELAY", "200", 1);
  EXPECT_EQ(escapeDelay(), milliseconds{200});
  setenv("ESCDELAY", "soon", 1);
  EXPECT_EQ(escapeDelay(), milliseconds{50});
  unsetenv("ESCDELAY");
}

// A flood larger than the queue: reading stops while the queue is full, the rest stays in the
// terminal, and as keys are taken every byte comes through, in order.
TEST(TerminalKeyboard, AFloodWaitsInTheTerminalWhileTheQueueIsFullAndNothingIsLost) {
  Pipe terminal;
  TerminalKeyboard keyboard{terminal.readEnd(), kDefaultEscapeDelay};
  std::string flood;
  for (int i = 0; i < 20000; ++i) flood += static_cast<char>('a' + i % 26);
  terminal.write(flood);

  readAndQueue(keyboard);
  readAndQueue(keyboard);
  EXPECT_LE(keyboard.queue().size(), KeyQueue::kLimit);
  EXPECT_GT(keyboard.queue().size(), KeyQueue::kLimit / 2);
  EXPECT_EQ(terminal.unread(), static_cast<int>(flood.size() - keyboard.queue().size()));

  std::string typed;
  while (typed.size() < flood.size()) {
    ASSERT_NE(readAndQueue(keyboard), TerminalKeyboard::Read::ended);
    ASSERT_LE(keyboard.queue().size(), KeyQueue::kLimit);
    ASSERT_FALSE(keyboard.queue().empty()) << "after " << typed.size() << " keys";
    for (const std::string& key : takeAll(keyboard)) typed += key;
  }
  EXPECT_EQ(typed, flood);
  EXPECT_EQ(terminal.unread(), 0);
}

// With reading paused (the queue over half full) the terminal is not watched: waiting ends with
// the escape delay (or a signal), not at once because bytes wait, which would spin.
TEST(TerminalKeyboard, APausedQueueIsNoReasonToStopWaiting) {
  Pipe terminal;
  TerminalKeyboard keyboard{terminal.readEnd(), milliseconds{5}};
  // The Escape last, a key half sent, so that the wait has an end.
  terminal.write(std::string(KeyQueue::kLimit / 2 + 88, 'k') + "\x1B");
  readAndQueue(keyboard);
  ASSERT_EQ(terminal.unread(), 0);
  terminal.write("x");
  EXPECT_EQ(keyboard.waitForInput(), TerminalKeyboard::Wait::timedOut);
  EXPECT_EQ(terminal.unread(), 1);
}

// While keys are refused (the window too small), each owes the one beep and none is queued,
// however many wait in the queue from before and however many come: a Ctrl+C among them is
// still read, and reported.
TEST(TerminalKeyboard, RefusingKeysReadsOnWhateverTheQueueHoldsUpToACtrlC) {
  Pipe terminal;
  TerminalKeyboard keyboard{terminal.readEnd(), kDefaultEscapeDelay};
  terminal.write(std::string(3000, 'k'));
  readAndQueue(keyboard);
  const std::size_t queued = keyboard.queue().size();
  ASSERT_GT(queued, KeyQueue::kLimit / 2);
  keyboard.refuseKeys(true);
  terminal.write("\x03");
  TerminalKeyboard::Read read = TerminalKeyboard::Read::none;
  for (int reads = 0; reads < 100 && read != TerminalKeyboard::Read::breakWhileHidden; ++reads) {
    read = readAndQueue(keyboard);
  }
  EXPECT_EQ(read, TerminalKeyboard::Read::breakWhileHidden);
  EXPECT_EQ(keyboard.queue().size(), queued);
  EXPECT_TRUE(keyboard.takeBeep());
  EXPECT_EQ(terminal.unread(), 0);
}

// A Ctrl+Z stops the reading for the face to answer: the keys before it are queued, those after
// it come with the next read.
TEST(TerminalKeyboard, ACtrlZStopsTheReadingBetweenTheKeysAroundIt) {
  Pipe terminal;
  TerminalKeyboard keyboard{terminal.readEnd(), kDefaultEscapeDelay};
  terminal.write(
      "ab\x1A"
      "cd");
  EXPECT_EQ(readAndQueue(keyboard), TerminalKeyboard::Read::suspend);
  EXPECT_EQ(takeAll(keyboard), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(readAndQueue(keyboard), TerminalKeyboard::Read::none);
  EXPECT_EQ(takeAll(keyboard), (std::vector<std::string>{"c", "d"}));
}

TEST(KeyQueue, ReadsOnlyWhatTheRoomLeftCanHold) {
  KeyQueue queue;
  EXPECT_EQ(queue.bytesToRead(0), KeyQueue::kLimit / 2);
  EXPECT_EQ(queue.bytesToRead(KeyQueue::kLimit - 10), 5u);
  EXPECT_EQ(queue.bytesToRead(KeyQueue::kLimit), 0u);
  for (std::size_t i = 0; i < KeyQueue::kLimit / 2; ++i) queue.push("k");
  EXPECT_EQ(queue.bytesToRead(0), KeyQueue::kLimit / 4);
  queue.push("k");
  EXPECT_EQ(queue.bytesToRead(0), 0u);  // paused until half the queue is free again
  queue.pop();
  EXPECT_EQ(queue.bytesToRead(0), KeyQueue::kLimit / 4);
  for (std::size_t i = 0; i < KeyQueue::kLimit; ++i) queue.push("k");
  EXPECT_EQ(queue.bytesToRead(0), 0u);  // an expired key may pass the limit by one
}

TEST(KeyQueue, ManyRefusalsOweOneBeep) {
  KeyQueue queue;
  EXPECT_FALSE(queue.takeBeep());
  for (int i = 0; i < 1000; ++i) queue.noteRefusal();
  EXPECT_TRUE(queue.takeBeep());
  EXPECT_FALSE(queue.takeBeep());
  queue.noteRefusal();
  EXPECT_TRUE(queue.takeBeep());
}

}  // namespace
}  // namespace noctilumen
