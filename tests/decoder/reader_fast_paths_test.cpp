// The reader's fast paths against read_char alone: the same inputs read once
// with the fast paths and once without, the same calls in the same order,
// must give the same lines, characters, messages, prompts and reader state
// after every call.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "decoder/messages.h"
#include "decoder/reader.h"
#include "decoder_fixture_util.h"
#include "platform/console.h"
#include "recstore/volumes.h"
#include "tests/support/run_stops.h"

namespace decoder_test {
namespace {

using decoder::CharMode;
using decoder::CharSet;
using decoder::Decoder;
using decoder::LineResult;

constexpr size_t kBufferSize = 64 * 1024;  // the input Reader's buffer

// Everything the reader keeps, after a call.
std::string state_of(const Decoder& d) {
  char text[160 + decoder::kIdentifierMax + decoder::kFullTagMax];
  std::snprintf(text, sizeof text, " [%04X %04X %d | %d %u %d %u | %u %s %s %s %u %u]\n",
                d.chars.current, d.chars.lookahead, static_cast<int>(d.chars.charset),
                d.input.after_cr, d.input.poll_countdown, d.input.ended, d.input.volume,
                d.line.level, d.line.xref, d.line.tag, d.line.full_tag, d.line.line_number,
                d.line.last_level);
  return text;
}

// One reading session: what the calls gave, and the state after each.
class Session {
 public:
  Session(const std::vector<std::string>& volumes, bool fast) {
    for (size_t v = 1; v < volumes.size(); ++v) {
      f_.write("T" + recstore::volume_extension(static_cast<uint16_t>(v)), volumes[v]);
    }
    for (int k = 0; k < 16; ++k) f_.add_key();
    f_.open(volumes[0]);
    f_.d().input.fast_paths = fast;
    f_.d().pass = 3;
  }

  Decoder& d() { return f_.d(); }
  void note(const std::string& what) { log_ += what + state_of(f_.d()); }
  void chars(uint16_t c) { log_ += std::to_string(c) + ","; }

  // Runs `script` and gives the whole record: calls, console, prompts.
  template <typename Script>
  std::string run(Script script) {
    if (const std::optional<recstore::RunStop> stop =
            test_support::caught_stop([&] { script(*this); })) {
      note(stop->interrupted() ? "abort" : "fatal");
    }
    platform::set_interrupt_requested(false);
    return log_ + "\n--out--\n" + f_.out() + "\n--err--\n" + f_.err();
  }

 private:
  DecoderFixture f_;
  std::string log_;
};

// Reads the rest of a line one way or another, chosen by `how`.
void read_value(Session& s, unsigned how, size_t plain_max) {
  Decoder& d = s.d();
  switch (how % 5) {
    case 0:
      s.chars(decoder::skip_rest_of_line(d));
      break;
    case 1:
      for (uint16_t c = 0; c != decoder::kCarriageReturn && c != decoder::kEndOfInput;) {
        c = decoder::read_char(d, CharMode::InLine);
        s.chars(c);
      }
      break;
    case 2:
      for (;;) {
        std::string run;
        s.chars(static_cast<uint16_t>(decoder::read_plain_run(d, run, plain_max)));
        s.note("run:" + run);
        const uint16_t c = decoder::read_char(d, CharMode::InLine);
        s.chars(c);
        if (c == decoder::kCarriageReturn || c == decoder::kEndOfInput) break;
      }
      break;
    case 3:
      s.chars(decoder::read_char(d, CharMode::Peek));
      s.chars(decoder::read_char(d, CharMode::InLine));
      s.chars(decoder::skip_rest_of_line(d));
      break;
    case 4:
      // The next read_line begins in the middle of this line.
      s.chars(decoder::read_char(d, CharMode::InLine));
      break;
  }
  s.note("value");
}

// Reads to the end of the input `passes` times, each value read the way the
// random numbers say; sets the character set and the interrupt key at times.
std::string read_all(const std::vector<std::string>& volumes, bool fast, unsigned seed,
                     int passes) {
  Session session(volumes, fast);
  return session.run([&](Session& s) {
    std::mt19937 rng(seed);
    Decoder& d = s.d();
    for (int pass = 0; pass < passes; ++pass) {
      if (pass > 0) decoder::start_pass(d);
      d.chars.charset = static_cast<CharSet>(rng() % 4);
      for (int lines = 0; lines < 100000; ++lines) {
        if (rng() % 4000 == 0) platform::set_interrupt_requested(true);
        if (rng() % 50 == 0) d.chars.charset = static_cast<CharSet>(rng() % 4);
        const LineResult r = decoder::read_line(d);
        s.note("line " + std::to_string(static_cast<int>(r)));
        if (r == LineResult::EndOfInput) break;
        const unsigned how = rng();
        const size_t plain_max = rng() % 3 == 0 ? rng() % 5 : SIZE_MAX;
        read_value(s, how, plain_max);
      }
    }
  });
}

void expect_same(const std::vector<std::string>& volumes, unsigned seed, int passes = 2) {
  const std::string slow = read_all(volumes, false, seed, passes);
  const std::string fast = read_all(volumes, true, seed, passes);
  if (slow == fast) return;
  // The first difference, not two huge strings.
  size_t at = 0;
  while (at < slow.size() && at < fast.size() && slow[at] == fast[at]) ++at;
  const size_t from = at > 300 ? at - 300 : 0;
  FAIL() << "seed " << seed << ", slow:\n"
         << slow.substr(from, 400) << "\nfast:\n"
         << fast.substr(from, 400);
}

// Random GEDCOM-like bytes: line heads of every kind, values with plain
// runs, '@' in all its roles, bytes from 0x80 of every set, control bytes,
// every kind of line end, now and then a very long line.
class InputMaker {
 public:
  explicit InputMaker(unsigned seed) : rng_(seed) {}

  std::string file(size_t lines) {
    std::string text;
    for (size_t k = 0; k < lines; ++k) text += line();
    if (pick(3) != 0) text += "0 TRLR" + line_end();
    return text;
  }

 private:
  size_t pick(size_t n) { return rng_() % n; }
  char letter() { return static_cast<char>('A' + pick(26)); }

  std::string line() {
    static const char* const kLevels[] = {"0",  "1",     "2",     "3",   "1", "2",
                                          "12", "99999", "65536", "1 2", "",  "X"};
    static const char* const kXrefs[] = {"@I12@ ", "@ABCDEFGHIJ@ ", "@F1@",    "@@ ",
                                         "@#I1@ ", "@I1 ",          "@ I 2 @ "};
    static const char* const kTags[] = {"NAME",       "NOTE", "CONT", "SOUR", "FAMILY", "FAMI",
                                        "BIRTHPLACE", "TRL",  "T",    "DATE", "@X",     "N@@E"};
    std::string text = kLevels[pick(12)];
    text += std::string(pick(4) == 0 ? pick(3) : 1, ' ');
    if (pick(5) == 0) text += kXrefs[pick(7)];
    if (pick(20) != 0) {
      text += kTags[pick(12)];
    } else {
      for (size_t k = pick(12); k > 0; --k) text += letter();
    }
    switch (pick(4)) {
      case 0:
        break;
      case 1:
        text += ' ';
        break;
      default:
        text += ' ' + value();
    }
    return text + line_end();
  }

  std::string value() {
    static const char* const kPieces[] = {"John /Smith/", "@@",         "@",
                                          "@I1@",         "@#DJULIAN@", "@#C1@",
                                          "@#C2@",        "@#C7@",      "@#Cx2@",
                                          "@#D",
                                          "\xE2\x65",  // e acute
                                          "\xE8",         "\xA5\xB5",   "\x8E\x80\xA6\xD9\xFF",
                                          "\x1A",         "\x7F",       "  ",
                                          "a@b",          "@@@",        "#"};
    std::string text;
    for (size_t k = pick(6); k > 0; --k) {
      switch (pick(4)) {
        case 0:
          text += kPieces[pick(20)];
          break;
        case 1:
          text += static_cast<char>(pick(256));
          break;
        default:
          for (size_t n = pick(30); n > 0; --n) text += static_cast<char>(0x20 + pick(0x5F));
      }
    }
    if (pick(150) == 0) text += std::string(5000 + pick(70000), 'v');
    return text;
  }

  std::string line_end() {
    static const char* const kEnds[] = {"\r\n", "\n", "\r", "\n\r", "\r\r\n", "\r\n\n", ""};
    return kEnds[pick(4) == 0 ? pick(7) : 0];
  }

  std::mt19937 rng_;
};

// Splits a file at random points into volumes.
std::vector<std::string> volumes_of(const std::string& text, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::string> volumes;
  size_t at = 0;
  for (size_t k = rng() % 3; k > 0 && !text.empty(); --k) {
    const size_t cut = at + rng() % (text.size() - at + 1);
    volumes.push_back(text.substr(at, cut - at));
    at = cut;
  }
  volumes.push_back(text.substr(at));
  return volumes;
}

TEST(ReaderFastPaths, RandomInputsReadAlike) {
  for (unsigned seed = 1; seed <= 400; ++seed) {
    InputMaker maker(seed);
    const std::string text = maker.file(seed % 10 == 0 ? 3000 : 1 + seed % 60);
    expect_same(volumes_of(text, seed), seed);
    if (HasFatalFailure()) return;
  }
}

// Lines whose heads and ends lie across the end of the buffer, at every
// offset: the fast paths stop there and the refill goes on.
TEST(ReaderFastPaths, HeadsAndLineEndsAcrossTheBufferEnd) {
  const std::string tail = "1 NAME John\r\n0 @I12@ INDI\r\n1 BIRT\r\n2 DATE x\n0 TRLR\r\n";
  for (size_t shift = 0; shift < 40; ++shift) {
    // The filler line, with its CR LF, ends `shift` bytes before the
    // buffer's end.
    std::string text = "0 HEAD\r\n1 NOTE ";
    text += std::string(kBufferSize - shift - text.size() - 2, 'n') + "\r\n" + tail;
    expect_same({text}, static_cast<unsigned>(shift), 1);
    if (HasFatalFailure()) return;
  }
}

// Control bytes count towards the next look at the interrupt key, so a run
// of them before a line brings that look into the line's head or value.
TEST(ReaderFastPaths, LookAtTheKeyInsideAHead) {
  for (size_t nuls = 4080; nuls < 4100; ++nuls) {
    std::string text = "0 HEAD\r\n";
    text += std::string(nuls, '\0') + "1 NAME John Smith\r\n" + std::string(nuls, '\x01') +
            "0 @I1@ INDI\r\n0 TRLR\r\n";
    expect_same({text}, static_cast<unsigned>(nuls), 1);
    if (HasFatalFailure()) return;
  }
}

// The key pressed before a long line is seen inside it, at the same byte
// with and without the fast paths.
TEST(ReaderFastPaths, InterruptInsideALongLine) {
  const std::string text = "0 HEAD\r\n1 NOTE " + std::string(20000, 'x') + "\r\n0 TRLR\r\n";
  std::string records[2];
  for (bool fast : {false, true}) {
    Session s({text}, fast);
    records[fast] = s.run([](Session& t) {
      decoder::read_line(t.d());
      decoder::read_line(t.d());
      platform::set_interrupt_requested(true);
      t.chars(decoder::skip_rest_of_line(t.d()));
      t.note("not stopped");
    });
    EXPECT_EQ(records[fast].find("not stopped"), std::string::npos);
    EXPECT_NE(records[fast].find("abort"), std::string::npos);
  }
  EXPECT_EQ(records[0], records[1]);
}

TEST(ReaderFastPaths, PlainRunStopsWhereReadCharMustDecide) {
  DecoderFixture f;
  f.open(
      "1 NOTE ab cd@@e\xE2"
      "e\r\n0 TRLR\r\n");
  Decoder& d = f.d();
  ASSERT_EQ(decoder::read_line(d), LineResult::HasValue);
  std::string run;
  EXPECT_EQ(decoder::read_plain_run(d, run, 3), 3u);
  EXPECT_EQ(decoder::read_plain_run(d, run), 2u);
  EXPECT_EQ(run, "ab cd");
  EXPECT_EQ(decoder::read_plain_run(d, run), 0u);  // the doubled '@' is read_char's
  EXPECT_EQ(decoder::read_char(d, CharMode::InLine), decoder::kLiteralAt);
  EXPECT_EQ(decoder::read_plain_run(d, run), 1u);
  EXPECT_EQ(decoder::read_char(d, CharMode::InLine), 11);  // ANSEL e acute
  EXPECT_EQ(decoder::read_plain_run(d, run), 0u);          // nothing looked ahead yet
  EXPECT_EQ(run, "ab cde");
  EXPECT_EQ(decoder::read_char(d, CharMode::InLine), decoder::kCarriageReturn);
}

}  // namespace
}  // namespace decoder_test
