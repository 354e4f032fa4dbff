// The terminal's keyboard on a pipe: keys whose bytes arrive apart, the escape delay and
// ESCDELAY, the bounded queue that leaves the rest in the terminal, and one beep for many
// refused keys.
#include "console/terminal/terminal_keyboard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "console/keys.h"
#include "console/terminal/terminal_signals.h"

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

// The queue's bound whatever the bytes, and a signal noted just before the wait.

namespace noctilumen {
namespace {

// However many keys wait decoded and queued, what the keyboard may read next cannot take the
// queue past its limit, even were every byte to complete two keys.
TEST(KeyQueue, NoReadCanTakeTheQueuePastItsLimit) {
  KeyQueue queue;
  for (std::size_t queued = 0; queued <= KeyQueue::kLimit; ++queued) {
    for (std::size_t pending = 0; queued + pending <= KeyQueue::kLimit; ++pending) {
      const std::size_t most =
          queued + pending + KeyQueue::kMostKeysPerByte * queue.bytesToRead(pending);
      ASSERT_LE(most, KeyQueue::kLimit) << queued << " queued, " << pending << " pending";
    }
    queue.push("k");
  }
}

// Floods whose bytes complete up to two keys each: a letter after a UTF-8 lead byte ends the
// foreign character and is a key itself, a control after Escape and '[' ends the unknown
// sequence and is one too. Read as the face reads them, the queue stays within its limit and
// fills up to it; taken, every key comes through.
TEST(TerminalKeyboard, FloodsOfBytesThatEndTwoKeysKeepTheQueueWithinItsLimit) {
  const struct {
    const char* name;
    std::string unit;  // repeated; the keys one unit makes
    std::size_t keysPerUnit;
  } floods[] = {
      {"letters", "a", 1},
      {"a letter after a lead byte",
       "\xC3"
       "a",
       2},
      {"a lead byte after a letter", "a\xC3", 2},
      {"a control after Escape and '['", "\x1B[\x01", 2},
  };
  for (const auto& flood : floods) {
    SCOPED_TRACE(flood.name);
    Pipe terminal;
    TerminalKeyboard keyboard{terminal.readEnd(), kDefaultEscapeDelay};
    constexpr std::size_t kUnits = 3000;
    std::string bytes;
    for (std::size_t i = 0; i < kUnits; ++i) bytes += flood.unit;
    terminal.write(bytes);
    std::size_t keys = 0;
    std::size_t fullest = 0;
    while (terminal.unread() > 0 || !keyboard.queue().empty()) {
      ASSERT_NE(readAndQueue(keyboard), TerminalKeyboard::Read::ended);
      ASSERT_LE(keyboard.queue().size(), KeyQueue::kLimit);
      fullest = std::max(fullest, keyboard.queue().size());
      ASSERT_FALSE(keyboard.queue().empty()) << "after " << keys << " keys";
      keys += takeAll(keyboard).size();
    }
    keyboard.expire();
    EXPECT_EQ(keys + takeAll(keyboard).size(), kUnits * flood.keysPerUnit);
    EXPECT_GE(fullest, KeyQueue::kLimit - KeyQueue::kMostKeysPerByte);
  }
}

// A signal the handlers noted after the face last looked at its notes, but before the wait
// began, is no longer pending: the wait must end at once for it, not at the next key. Should it
// not, a key typed a while later ends the wait, and the test fails rather than hangs.
TEST(TerminalKeyboard, ASignalNotedJustBeforeTheWaitEndsTheWaitAtOnce) {
  Pipe terminal;
  TerminalKeyboard keyboard{terminal.readEnd(), kDefaultEscapeDelay};
  installSignalHandlers();
  raise(SIGWINCH);
  std::mutex mutex;
  std::condition_variable done;
  bool waited = false;
  std::thread laterKey([&] {
    std::unique_lock<std::mutex> lock(mutex);
    if (!done.wait_for(lock, std::chrono::seconds(5), [&] { return waited; })) {
      terminal.write("k");
    }
  });
  const TerminalKeyboard::Wait wait = keyboard.waitForInput();
  {
    const std::lock_guard<std::mutex> lock(mutex);
    waited = true;
  }
  done.notify_one();
  laterKey.join();
  EXPECT_TRUE(takeResize());
  restoreSignalHandlers();
  EXPECT_EQ(wait, TerminalKeyboard::Wait::signal);
}

}  // namespace
}  // namespace noctilumen
