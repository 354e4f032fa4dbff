// From the bytes a terminal sends to the program's keys: characters through UTF-8 and code page
// 437, escape sequences by their syntax, Alt keys, and Escape alone once the delay has passed.
// The scan codes expected are the PC keyboard's.
#include "console/key_decoding.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "console/keys.h"
#include "control_glyphs.h"

namespace noctilumen {
namespace {

// Expected values are built in the form the decoder hands out, so whole results can be compared
// with one equality check.
DecodedInput key(std::string text) { return {DecodedInput::Kind::key, std::move(text)}; }
DecodedInput key(char c) { return key(std::string(1, c)); }
// An extended key is two characters, a zero byte and then the scan code. The braces build it
// character by character, because a literal would end at the zero.
DecodedInput extended(std::uint8_t scanCode) { return key(std::string{'\0', char(scanCode)}); }
// A character the PC character set lacks, or bytes that are no UTF-8.
const DecodedInput foreign = extended(255);
// Suspending is a kind of its own with no key text, so it cannot be mistaken for a typed
// character.
const DecodedInput suspend{DecodedInput::Kind::suspend, {}};
// Scan code 0 stands for input that was recognised as one key press but matches no PC key.
const DecodedInput unknown = extended(0);

// Feeds the bytes; an expire follows, as when nothing more comes within the escape delay.
std::vector<DecodedInput> decode(const std::string& bytes) {
  // A fresh decoder for each case, so that nothing left pending by one can change the next.
  KeyDecoder decoder;
  std::vector<DecodedInput> out;
  for (char byte : bytes) decoder.feed(static_cast<std::uint8_t>(byte), out);
  // Settles whatever is still open: a lone Escape becomes the Escape key, a character cut short
  // becomes the foreign key, and an unfinished terminal string is dropped.
  decoder.expire(out);
  // After the delay nothing may stay pending, whatever the bytes were, or the next key typed would
  // be joined to old input.
  EXPECT_FALSE(decoder.midKey());
  return out;
}

// The bytes are a std::string rather than a C string so that a case can hold a zero byte.
struct Case {
  const char* name;
  std::string bytes;
  std::vector<DecodedInput> expected;
};

void expectDecoded(const std::vector<Case>& cases) {
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(decode(test.bytes), test.expected);
  }
}

// Characters take two steps: the bytes C3 A9 are U+00E9 in UTF-8, which is code 130, or 0x82, in
// the code page. When a character is cut short, as in C3 followed by a carriage return, the broken
// part gives one foreign key and the byte that interrupted it is still decoded, here as Enter.
TEST(KeyDecoding, BytesBecomeCharacterKeys) {
  // Some literals here and below are split in two because a hex escape takes in every hex digit
  // that follows: "\xFF" followed directly by the letter a would be read as one longer escape.
  expectDecoded({
      {"printable ascii", "a Z~", {key('a'), key(' '), key('Z'), key('~')}},
      {"carriage return is Enter", "\r", {key(keys::kEnter)}},
      {"line feed is Enter", "\n", {key(keys::kEnter)}},
      {"delete is Backspace", "\x7F", {key(keys::kBackspace)}},
      {"Ctrl+H is Backspace", "\x08", {key(keys::kBackspace)}},
      {"Ctrl+C", "\x03", {key(keys::kBreak)}},
      {"other control bytes keep their code", "\x01\t\x1F", {key('\x01'), key('\t'), key('\x1F')}},
      {"byte 0 is Ctrl+2, as the PC gives it", std::string(1, '\0'), {extended(3)}},
      {"Ctrl+Z asks to suspend", "\x1A", {suspend}},
      {"e acute is code 130", "\xC3\xA9", {key('\x82')}},
      {"pound sign is code 156", "\xC2\xA3", {key('\x9C')}},
      {"a box corner typed is its code", "\xE2\x95\x94", {key('\xC9')}},
      {"euro sign is not in the set", "\xE2\x82\xAC", {foreign}},
      {"Cyrillic zhe and Danish o-slash are not", "\xD0\xB6\xC3\xB8", {foreign, foreign}},
      {"emoji is not in the set", "\xF0\x9F\x98\x80", {foreign}},
      {"malformed byte is one key, what follows counts",
       "\xFF"
       "a",
       {foreign, key('a')}},
      {"a Latin-1 e acute, as sent where the encoding is not UTF-8", "\xE9", {foreign}},
      {"the same before a letter", "\xE9t\xE9", {foreign, key('t'), foreign}},
      {"cut-short character, Enter counts", "\xC3\r", {foreign, key(keys::kEnter)}},
      {"a character cut short by its end", "\xE2\x95", {foreign}},
  });
}

// A glyph of a control code, typed as a UTF-8 character, is a key of its own: the heart is code
// 3, but never the Ctrl+C that byte 3 is, the note never Enter, the left arrow never Escape.
// Alt with one is no PC key. The control bytes themselves stay the controls.
TEST(KeyDecoding, AControlCodesGlyphIsItsOwnKeyNeverTheControl) {
  for (const testing::ControlGlyph& glyph : testing::kControlGlyphs) {
    SCOPED_TRACE(glyph.utf8);
    const std::string typed{glyph.utf8};
    const std::vector<DecodedInput> keys = decode(typed);
    // Stops here unless there is exactly one key, since the checks below read the first element.
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].kind, DecodedInput::Kind::key);
    // Two characters, while a control key such as Ctrl+C is a single byte. The length alone keeps
    // the heart, code 3, apart from the break key.
    EXPECT_EQ(keys[0].key.size(), 2u);
    EXPECT_EQ(keys::typedGlyphCode(keys[0].key), glyph.code);
    // An Escape before the glyph makes the whole press unknown, one key and not an Escape followed
    // by a glyph.
    EXPECT_EQ(decode("\x1B" + typed), std::vector{unknown});
  }
  expectDecoded({
      {"the heart and Ctrl+C", "\xE2\x99\xA5\x03", {key(keys::typedGlyph(3)), key(keys::kBreak)}},
      {"the note and Enter", "\xE2\x99\xAA\r", {key(keys::typedGlyph(13)), key(keys::kEnter)}},
      {"the inverse bullet and Backspace",
       "\xE2\x97\x98\x08",
       {key(keys::typedGlyph(8)), key(keys::kBackspace)}},
      {"the house and Delete",
       "\xE2\x8C\x82\x7F",
       {key(keys::typedGlyph(127)), key(keys::kBackspace)}},
      {"the left arrow and Escape",
       "\xE2\x86\x90\x1B",
       {key(keys::typedGlyph(27)), key(keys::kEscape)}},
      {"the right arrow and Ctrl+Z", "\xE2\x86\x92\x1A", {key(keys::typedGlyph(26)), suspend}},
      {"the ring and Tab", "\xE2\x97\x8B\t", {key(keys::typedGlyph(9)), key('\t')}},
  });
}

// No key the PC keyboard names shares a glyph's code, and no glyph key is taken for another.
TEST(KeyDecoding, GlyphKeysAreNoOtherKey) {
  // Goes through the whole scan code table in its four columns, so a code added there that falls
  // among the glyph keys fails this test.
  for (const keys::ScanCodes& row : keys::kScanCodes) {
    for (std::uint8_t code : {row.plain, row.shift, row.ctrl, row.alt}) {
      EXPECT_FALSE(keys::typedGlyphCode(keys::extended(code))) << int{code};
    }
  }
  // The two marker keys have the same two-character form as a glyph key, so they need checking as
  // well.
  EXPECT_FALSE(keys::typedGlyphCode(keys::extended(keys::kForeignCharacter)));
  EXPECT_FALSE(keys::typedGlyphCode(keys::extended(keys::kUnknown)));
  // The bare control byte must not count as a glyph, or Ctrl+C would be taken for a typed heart.
  EXPECT_FALSE(keys::typedGlyphCode("\x03"));
}

// An Escape is held until the next byte or the delay decides its meaning. Three in a row pair up
// from the left: the first two are Alt+Escape, and the third is settled by the delay as Escape.
// "\x1B[" and "\x1BO" could also begin a longer sequence, so it is the delay that turns them into
// Alt+[ and Alt+O. After a character cut short, the Escape still opens a new key: C3, Escape, x
// gives foreign and then Alt+x.
TEST(KeyDecoding, EscapeAloneIsEscapeAndBeforeAKeyIsAlt) {
  expectDecoded({
      {"lone Escape", "\x1B", {key(keys::kEscape)}},
      {"Alt+x", "\x1Bx", {extended(45)}},
      {"Alt+X is the same key", "\x1BX", {extended(45)}},
      {"Alt+q and Alt+m, the ends of the letter rows", "\x1Bq\x1Bm", {extended(16), extended(50)}},
      {"Alt+1 and Alt+0",
       "\x1B"
       "1\x1B"
       "0",
       {extended(120), extended(129)}},
      {"Alt+Enter", "\x1B\r", {extended(28)}},
      {"Alt+Backspace", "\x1B\x7F", {extended(14)}},
      {"Alt+Escape", "\x1B\x1B", {extended(1)}},
      {"Alt+[ typed alone", "\x1B[", {extended(26)}},
      {"Alt+O typed alone", "\x1BO", {extended(24)}},
      {"Alt with a character the PC has no code for", "\x1B!", {unknown}},
      {"Alt with an accented letter is one key", "\x1B\xC3\xA9", {unknown}},
      {"Alt and Ctrl+C is no break", "\x1B\x03", {unknown}},
      {"Alt with an invalid byte", "\x1B\xFF", {unknown}},
      {"three Escapes: Alt+Escape and Escape", "\x1B\x1B\x1B", {extended(1), key(keys::kEscape)}},
      {"Escape in the middle of a character", "\xC3\x1Bx", {foreign, extended(45)}},
      {"text around an Alt key", "1\x1Bx2", {key('1'), extended(45), key('2')}},
  });
}

// The number after the semicolon is 1 plus the sum of Shift 1, Alt 2, Ctrl 4 and Meta 8. So 5 is
// Ctrl, 6 is Ctrl with Shift and counts as Ctrl, 3 is Alt, and 9 is Meta, which counts as Alt.
// Shift alone leaves a cursor key's code unchanged: Shift+Left is 75, like Left. With Alt, the
// cursor keys tested here lie 80 above their plain codes: Left 75 becomes 155, Up 72 becomes 152
// and Insert 82 becomes 162.
TEST(KeyDecoding, CursorAndEditingKeysWithAndWithoutModifiers) {
  expectDecoded({
      {"Up, Down, Right, Left",
       "\x1B[A\x1B[B\x1B[C\x1B[D",
       {extended(72), extended(80), extended(77), extended(75)}},
      {"the same in application mode",
       "\x1BOA\x1BOB\x1BOC\x1BOD",
       {extended(72), extended(80), extended(77), extended(75)}},
      {"Home and End, both forms",
       "\x1B[H\x1B[F\x1BOH\x1BOF\x1B[1~\x1B[4~\x1B[7~\x1B[8~",
       {extended(71), extended(79), extended(71), extended(79), extended(71), extended(79),
        extended(71), extended(79)}},
      {"Insert, Delete, Page Up, Page Down",
       "\x1B[2~\x1B[3~\x1B[5~\x1B[6~",
       {extended(82), extended(83), extended(73), extended(81)}},
      {"keypad centre", "\x1B[E", {extended(76)}},
      {"Shift+Tab", "\x1B[Z", {extended(15)}},
      {"Shift+Left", "\x1B[1;2D", {extended(75)}},
      {"Ctrl+Left and Ctrl+Right", "\x1B[1;5D\x1B[1;5C", {extended(115), extended(116)}},
      {"Ctrl+Up and Ctrl+Down", "\x1B[1;5A\x1B[1;5B", {extended(141), extended(145)}},
      {"Ctrl+Shift+Left counts as Ctrl", "\x1B[1;6D", {extended(115)}},
      {"Alt+Left", "\x1B[1;3D", {extended(155)}},
      {"Meta+Left counts as Alt", "\x1B[1;9D", {extended(155)}},
      {"Ctrl+Home and Ctrl+End", "\x1B[1;5H\x1B[1;5F", {extended(119), extended(117)}},
      {"Ctrl+Page Up, Ctrl+Delete", "\x1B[5;5~\x1B[3;5~", {extended(132), extended(147)}},
      {"Alt+Insert", "\x1B[2;3~", {extended(162)}},
      {"Escape before a sequence is Alt", "\x1B\x1B[A", {extended(152)}},
      {"an old terminal's Ctrl+Up", "\x1BO5A", {extended(141)}},
      {"rxvt Shift+Up and Ctrl+Left", "\x1B[a\x1BOd", {extended(72), extended(115)}},
      {"rxvt Ctrl+Delete", "\x1B[3^", {extended(147)}},
  });
}

// The VT220 numbers have gaps: F5 is 15 but F6 is 17, and F10 is 21 but F11 is 23, so a code
// cannot be had by plain subtraction. On the PC side F1 to F10 run from 59 plain, 84 with Shift,
// 94 with Ctrl and 104 with Alt, which makes Shift+F3 86 and Ctrl+F5 98; F11 and F12 have codes
// apart. The Linux console's form needs one more byte after its second bracket, or the letter
// would come out as typed text.
TEST(KeyDecoding, FunctionKeysOfEveryKind) {
  expectDecoded({
      {"F1 to F4 in application mode",
       "\x1BOP\x1BOQ\x1BOR\x1BOS",
       {extended(59), extended(60), extended(61), extended(62)}},
      {"F1 to F5 as VT220 numbers",
       "\x1B[11~\x1B[12~\x1B[13~\x1B[14~\x1B[15~",
       {extended(59), extended(60), extended(61), extended(62), extended(63)}},
      {"F6 to F10",
       "\x1B[17~\x1B[18~\x1B[19~\x1B[20~\x1B[21~",
       {extended(64), extended(65), extended(66), extended(67), extended(68)}},
      {"F11 and F12", "\x1B[23~\x1B[24~", {extended(133), extended(134)}},
      {"the Linux console's F1 and F5", "\x1B[[A\x1B[[E", {extended(59), extended(63)}},
      {"Shift+F3, also read as a cursor report", "\x1B[1;2R", {extended(86)}},
      {"Ctrl+F5", "\x1B[15;5~", {extended(98)}},
      {"Alt+F1", "\x1B[1;3P", {extended(104)}},
      {"Shift+F12 and Alt+F11", "\x1B[24;2~\x1B[23;3~", {extended(136), extended(139)}},
      {"an old terminal's Shift+F1", "\x1BO2P", {extended(84)}},
  });
}

// The final letters p to y stand for the digits 0 to 9 in order, so y, nine after p, is 9. The
// results are ordinary one-character keys, the same as those from the main keyboard.
TEST(KeyDecoding, KeypadInApplicationModeTypesItsCharacters) {
  expectDecoded({
      {"digits", "\x1BOp\x1BOq\x1BOy", {key('0'), key('1'), key('9')}},
      {"point, signs and Enter",
       "\x1BOn\x1BOk\x1BOm\x1BOM",
       {key('.'), key('+'), key('-'), key(keys::kEnter)}},
  });
}

// A sequence is read to its end by its syntax even when it means nothing, so that its tail is not
// taken for typing: "\x1B[99~" must not leave "99~" behind. A byte that cannot belong to the
// sequence closes it as unknown and is then decoded itself, as the carriage return is here. The
// hundred digits check that a very long parameter is still swallowed to its final byte, with just
// the x after it counting.
TEST(KeyDecoding, SequencesNoPcKeyMatchesAreOneUnknownKeyEach) {
  expectDecoded({
      {"a number with no key", "\x1B[99~", {unknown}},
      {"16 and 22, which the VT220 left out", "\x1B[16~\x1B[22~", {unknown, unknown}},
      {"a final letter with no key", "\x1B[1;5y\x1BOz", {unknown, unknown}},
      {"a private report", "\x1B[?1;2c", {unknown}},
      {"an intermediate byte", "\x1B[1 q", {unknown}},
      {"bracketed paste marks around text",
       "\x1B[200~hi\x1B[201~",
       {unknown, key('h'), key('i'), unknown}},
      {"a key with other keys' modifiers", "\x1B[27;5;13~", {unknown}},
      {"cut short by a control byte, which counts", "\x1B[1;\r", {unknown, key(keys::kEnter)}},
      {"cut short by the escape delay", "\x1B[1;5", {unknown}},
      {"cut short by another Escape", "\x1B[2\x1B[A", {unknown, extended(72)}},
      {"an endless parameter string",
       "\x1B[" + std::string(100, '1') + "~" + "x",
       {unknown, key('x')}},
  });
}

// Terminal strings are no keys: an answer, a title or control text pasted is dropped whole,
// and what follows it counts. ST is ESC \\ or the eight-bit 0x9C (raw, or U+009C in UTF-8).
TEST(KeyDecoding, TerminalStringsAreReadWholeAndDropped) {
  // The common case, closed by BEL, kept by name because it is also tested between two keys.
  const std::string ring = "\x1B]0;a title\x07";
  // Where a string ends depends on where its bytes fall. 0x9C alone is the terminator, but in C5
  // 9C it is the second byte of one character, so that title runs on to the BEL. An Escape closes
  // the string too: with a backslash it is ST and gives nothing, while with "[A" it begins the Up
  // key, which is kept. The string of 1 << 20 characters must give no key, however long it runs
  // before the delay ends it.
  expectDecoded({
      {"OSC ended by BEL", ring + "a", {key('a')}},
      {"OSC ended by ESC \\",
       "\x1B]0;a title\x1B\\"
       "a",
       {key('a')}},
      {"DCS, SOS, PM and APC",
       "\x1BP1$r0m\x1B\\\x1BXs\x1B\\\x1B^p\x1B\\\x1B_a\x1B\\"
       "b",
       {key('b')}},
      {"keys on both sides", "1" + ring + "2", {key('1'), key('2')}},
      {"eight-bit OSC and ST",
       "\x9D"
       "0;t\x9C"
       "a",
       {key('a')}},
      {"eight-bit DCS, SOS, PM and APC",
       "\x90x\x9C\x98x\x9C\x9Ex\x07\x9Fx\x9C"
       "b",
       {key('b')}},
      {"the same as UTF-8 characters",
       "\xC2\x9D"
       "0;t\xC2\x9C"
       "a",
       {key('a')}},
      {"a title with a character whose UTF-8 holds 0x9C",
       "\x1B]2;\xC5\x9C\x07"
       "a",
       {key('a')}},
      {"Escape and a key ends the string, the key counts", "\x1B]0;t\x1B[A", {extended(72)}},
      {"a string the terminal leaves open ends with the pause", "\x1B]0;no end", {}},
      {"a string that never ends", "\x1B]" + std::string(1 << 20, 'x'), {}},
      {"a stray ST is nothing",
       "\x9C"
       "a",
       {key('a')}},
      {"another C1 control is no character of the set", "\x85", {foreign}},
      {"an eight-bit CSI alone is no Alt key", "\x9B", {unknown}},
      {"eight-bit CSI and SS3 keys",
       "\x9B"
       "A\xC2\x9B"
       "B\x8FP",
       {extended(72), extended(80), extended(59)}},
  });
}

// Escape and a string's letter alone, with nothing after it within the escape delay, is Alt
// with that letter.
TEST(KeyDecoding, AStringsLetterAloneIsAnAltKey) {
  // Compare "\x1B]0;no end" in the test above, which gives nothing: once a string has a body the
  // delay drops it, but with no body at all the letter was a key press.
  expectDecoded({
      {"Alt+]", "\x1B]", {extended(27)}},
      {"Alt+P", "\x1BP", {extended(25)}},
      {"Alt+X", "\x1BX", {extended(45)}},
      {"Alt+^ and Alt+_, which have no PC code", "\x1B^", {unknown}},
  });
}

// Drives the decoder by hand, without expire, to see its state between bytes.
TEST(KeyDecoding, AKeyHalfSentWaitsForItsRestOrTheDelay) {
  KeyDecoder decoder;
  std::vector<DecodedInput> out;
  decoder.feed(0x1B, out);
  // One Escape may be a key, Alt or the start of a sequence, so the decoder must report that it is
  // waiting. That tells the caller to run the escape delay.
  EXPECT_TRUE(decoder.midKey());
  decoder.feed('[', out);
  decoder.feed('1', out);
  // Nothing may be given out early: a key handed over at "\x1B[" could not be taken back when the
  // rest arrives.
  EXPECT_TRUE(out.empty());
  decoder.feed('~', out);
  EXPECT_FALSE(decoder.midKey());
  // The final "~" completes the sequence at once, without the delay: number 1 is Home, scan code
  // 71.
  EXPECT_EQ(out, std::vector<DecodedInput>{extended(71)});
  decoder.feed('a', out);
  // A plain letter is whole in itself and leaves nothing to wait for.
  EXPECT_FALSE(decoder.midKey());
}

// A taker of decoded keys that appends them to `keys`.
auto pushTo(std::deque<std::string>& keys) {
  // The deque is captured by reference, so it must outlive the taker returned here.
  return [&keys](std::string key) { keys.push_back(std::move(key)); };
}

// The keys of `bytes` given as two bursts, split after `split` bytes: the first open, the second
// closed, as two reads of one file.
std::deque<std::string> keysOfTwoBursts(std::string_view bytes, std::size_t split) {
  // One decoder serves both bursts, since it is what holds a key begun in the first until the
  // second brings the rest.
  KeyDecoder decoder;
  std::deque<std::string> keys;
  // An open end leaves a key begun at the last byte pending instead of settling it as the delay
  // would.
  decodeBurst(decoder, bytes.substr(0, split), BurstEnd::open, pushTo(keys));
  // The closed end settles what is left, so an Escape as the very last byte still comes out as a
  // key.
  decodeBurst(decoder, bytes.substr(split), BurstEnd::closed, pushTo(keys));
  return keys;
}

// Wherever a read divides the bytes, each key is whole: sequences, characters of several bytes
// and terminal strings carry on into the next burst. Ctrl+Z is no key of a burst.
TEST(KeyBursts, BurstsSplitAnywhereGiveTheKeysOfTheWhole) {
  const struct {
    const char* name;
    std::string bytes;
    std::deque<std::string> keys;
  } cases[] = {
      {"Ctrl+Up between letters", "a\x1B[1;5Ab", {"a", keys::extended(141), "b"}},
      {"a box corner and F1", "\xE2\x95\x94\x1BOP", {"\xC9", keys::extended(59)}},
      {"a title, then a key", "\x1B]0;title\x07x", {"x"}},
      {"Alt+x, Ctrl+Z and Enter", "\x1Bx\x1A\r", {keys::extended(45), "\r"}},
      {"Alt+Up", "\x1B\x1B[A", {keys::extended(152)}},
      {"an Escape at the end", "1\x1B", {"1", "\x1B"}},
  };
  for (const auto& test : cases) {
    // Runs from 0 to the full size inclusive, so that an empty first burst and an empty second one
    // are both tried. For Alt+Up, "\x1B\x1B[A", a split after one or two bytes must give neither
    // Escape nor Alt+Escape.
    for (std::size_t split = 0; split <= test.bytes.size(); ++split) {
      EXPECT_EQ(keysOfTwoBursts(test.bytes, split), test.keys) << test.name << ", split " << split;
    }
  }
}

TEST(KeyBursts, OnlyAClosedBurstEndsAKeyBegunAtItsLastByte) {
  KeyDecoder decoder;
  std::deque<std::string> keys;
  decodeBurst(decoder, "\x1B", BurstEnd::open, pushTo(keys));
  // The Escape is held back, as the next read may show that it begins a longer key.
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(decoder.midKey());
  // A closed burst without bytes still has work to do: it marks the end of the input, which
  // decides that the waiting Escape was the Escape key.
  decodeBurst(decoder, "", BurstEnd::closed, pushTo(keys));
  EXPECT_EQ(keys, std::deque<std::string>{"\x1B"});
  EXPECT_FALSE(decoder.midKey());
}

}  // namespace
}  // namespace noctilumen
