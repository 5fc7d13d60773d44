// The pass-3 loop with a small table of test handlers: dispatch, the
// messages of the loop, the LevelStack and the FAM ordinal; then the step
// that fills empty footnotes, and the stops of the driver's helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>

#include "decoder/messages.h"
#include "decoder/passes.h"
#include "decoder/reader.h"
#include "decoder/records.h"
#include "decoder_fixture_util.h"
#include "platform/memory.h"
#include "recstore/coding.h"
#include "tests/support/run_stops.h"

namespace decoder_test {
namespace {

using decoder::ContextKind;
using decoder::Decoder;
using decoder::TagRow;

// What the test handlers saw.
std::vector<std::string> g_calls;

// Reads two characters of the value and opens an individual.
void read_two(Decoder& d) {
  std::string seen;
  for (int i = 0; i < 2; ++i)
    seen += static_cast<char>(decoder::read_char(d, decoder::CharMode::InLine));
  g_calls.push_back(std::string(d.line.tag) + ":" + seen);
  d.pending.kind = ContextKind::Individual;
  d.pending.record = 7;
}
// Reads nothing, opens nothing, notes the parent and the FAM ordinal.
void note_parent(Decoder& d) {
  decoder::LevelEntry parent = decoder::parent_entry(d);
  g_calls.push_back(std::string(d.line.tag) + ":parent " +
                    std::to_string(static_cast<unsigned>(parent.kind)) + "/" +
                    std::to_string(parent.record) + " fam " + std::to_string(d.fam_ordinal));
}

const TagRow kTestRows[] = {
    {read_two, "NAME", 0},
    {note_parent, "HEAD", 0},
    {note_parent, "FAM", 0},
    {note_parent, "DATE", 0},
};

// The first row equal over at most four characters.
const TagRow* test_find_tag(const char* tag) {
  for (const TagRow& row : kTestRows) {
    if (std::strncmp(row.tag, tag, 4) == 0) return &row;
  }
  return nullptr;
}

class Pass3 : public ::testing::Test {
 protected:
  void run(const std::string& ged) {
    g_calls.clear();
    f.open(ged);
    f.d().find_tag = test_find_tag;
    decoder::pass3(f.d());
  }
  DecoderFixture f;
};

TEST_F(Pass3, DispatchAndTheLoopsMessages) {
  run("0 NAMES abcd\n1 DATE\n1 BOGUS x y\n2 DATE\n4 DATE\n1 NAME a \n0 NAME xy\n0 TRLR\n");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"NAMES:ab", "DATE:parent 1/7 fam 0",
                                               "DATE:parent 0/7 fam 0", "NAME:a ", "NAME:xy"}));
  EXPECT_EQ(f.out(),
            "1: Msg: 200: First tag not header: NAMES \n"
            "1: Msg: 010: Extra characters on line (ignored). tag: NAMES \n"
            "3: Msg: 201: Unidentified Tag: BOGUS \n"
            "5: Msg: 202: Level increase > 1 (ignored). Tag: DATE \n");
}

TEST_F(Pass3, LevelStackFollowsTheLines) {
  run("0 HEAD\n0 NAME ab\n1 NAME cd\n2 HEAD\n0 HEAD\n0 TRLR\n");
  // Line 4 finds line 3's entry; line 5 at level 0 drops everything above it.
  EXPECT_EQ(g_calls[3], "HEAD:parent 1/7 fam 0");
  EXPECT_EQ(f.d().levels.size(), 1u);
  EXPECT_EQ(f.d().levels.at(0).kind, ContextKind::None);
  EXPECT_EQ(f.d().levels.at(1).kind, ContextKind::None);  // gone, so None
  // The driver resets the kind before each line; record keeps the last value.
  EXPECT_EQ(f.d().pending.record, 7u);
  EXPECT_EQ(f.out(), "");
}

TEST_F(Pass3, FamOrdinalCountsEveryFamLine) {
  // FAMILY is FAM; FAMS is not; a skipped FAM line still counts.
  run("0 HEAD\n0 FAM\n0 FAMS\n0 FAMILY\n2 FAM\n0 FAM\n0 TRLR\n");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"HEAD:parent 0/0 fam 0", "FAM:parent 0/0 fam 1",
                                               "FAM:parent 0/0 fam 2", "FAM:parent 0/0 fam 4"}));
  EXPECT_EQ(f.d().fam_ordinal, 4u);
}

TEST_F(Pass3, UnexpectedEndOfInput) {
  f.write("T.G00", "");
  f.add_key();
  run("0 HEAD\n1 NAME abc");
  EXPECT_EQ(f.out(),
            "2: Msg: 010: Extra characters on line (ignored). tag: NAME \n"
            "2: Msg: 011: Unexpected EOF; last tag: NAME \n");
}

TEST(EmptyFootnotes, GetTheWordNull) {
  DecoderFixture f;
  f.set_up_store();
  Decoder& d = f.d();
  for (int i = 0; i < 3; ++i) decoder::new_footnote(d);
  recstore::put_le16(decoder::footnote_ptr(d, 2), 14001);
  d.line.line_number = 9;
  decoder::fill_empty_footnotes(d);
  uint16_t chunk = d.store.count(recstore::RecordKind::NoteChunk);
  ASSERT_EQ(chunk, 1u);  // "NULL" interned once
  EXPECT_EQ(recstore::get_le16(decoder::footnote_ptr(d, 1)), 0x3FFF + chunk);
  EXPECT_EQ(recstore::get_le16(decoder::footnote_ptr(d, 2)), 14001u);
  EXPECT_EQ(recstore::get_le16(decoder::footnote_ptr(d, 3)), 0x3FFF + chunk);
  EXPECT_EQ(f.out(), "9: Msg: 012: Warning! 2 lines have NULL footnotes. \n");

  // Nothing empty: no message.
  decoder::fill_empty_footnotes(d);
  EXPECT_EQ(f.out(), "9: Msg: 012: Warning! 2 lines have NULL footnotes. \n");
}

TEST(EmptyFootnotes, NullBeyondTheDirectChunksTakesTheEscape) {
  DecoderFixture f;
  f.set_up_store();
  Decoder& d = f.d();
  // 4096 NoteChunks already in use: "NULL" becomes chunk 4097, which the
  // direct form 0x3FFF + n would turn into a Subject reference.
  for (unsigned i = 0; i < 4096; ++i) {
    uint16_t n = 0;
    ASSERT_EQ(d.store.add_record(recstore::RecordKind::NoteChunk, &n), recstore::StoreError::kOk);
    d.store.record_ptr(recstore::RecordKind::NoteChunk, n)[0] = 'x' | 0x80;
  }
  decoder::new_footnote(d);
  decoder::fill_empty_footnotes(d);
  const uint8_t* words = decoder::footnote_ptr(d, 1);
  EXPECT_EQ(recstore::get_le16(words), recstore::footnote::kEscapeNote);
  EXPECT_EQ(recstore::get_le16(words + 2), 4097u);
  EXPECT_EQ(recstore::get_le16(words + 4), 0u);
}

TEST(DriverStops, MemoryErrorIsFatal) {
  DecoderFixture f;
  platform::damage_sentinel_for_test();
  EXPECT_EQ(test_support::how_it_stops([&] { decoder::check_memory(f.d()); }), "fatal 10");
  platform::repair_sentinel_for_test();
  EXPECT_EQ(f.out(), "0: FATAL -- Memory error Z \n");
  decoder::check_memory(f.d());  // repaired: no stop
}

TEST(DriverStops, NoMemoryForTheLevelTable) {
  DecoderFixture f;
  Decoder& d = f.d();
  d.line.level = 0;
  decoder::store_level(d);  // the first block of entries
  d.line.level = 1;
  for (uint16_t level = 1; level < 16; ++level) {
    d.line.level = level;
    decoder::store_level(d);
  }
  d.line.level = 16;  // needs a larger block
  platform::inject_alloc_fault(1);
  EXPECT_EQ(test_support::how_it_stops([&] { decoder::store_level(d); }), "fatal 10");
  platform::inject_alloc_fault(0);
  EXPECT_EQ(f.out(), "0: FATAL -- No memory for level table \n");
  EXPECT_EQ(d.levels.size(), 16u);  // unchanged
}

TEST(DriverStops, NoMemoryForSourceCounters) {
  DecoderFixture f;
  Decoder& d = f.d();
  d.source_count = 65535;  // 65537 bytes: the count + 2 does not wrap
  decoder::allocate_source_counters(d);
  EXPECT_EQ(d.source_counter_count, 65537u);
  EXPECT_EQ(d.source_counters[65536], 0);
  decoder::free_source_counters(d);
  platform::inject_alloc_fault(1);
  EXPECT_EQ(test_support::how_it_stops([&] { decoder::allocate_source_counters(d); }), "fatal 10");
  platform::inject_alloc_fault(0);
  EXPECT_EQ(f.out(), "0: FATAL -- No memory for source counters \n");
}

TEST(DriverStops, RecordAccessors) {
  DecoderFixture f;
  f.set_up_store();
  Decoder& d = f.d();
  uint16_t s = decoder::new_subject(d);
  uint8_t* subject = decoder::subject_ptr(d, s);
  EXPECT_EQ(subject[1], 0x18);
  EXPECT_EQ(subject[62], 0x60);
  uint16_t t = decoder::new_blank_subject(d);
  EXPECT_EQ(decoder::subject_ptr(d, t)[1], 0);
  uint16_t m = decoder::new_marriage(d);
  EXPECT_EQ(decoder::marriage_ptr(d, m)[25], 0x60);
  EXPECT_EQ(test_support::how_it_stops([&] { decoder::subject_ptr(d, 3); }), "fatal 4");
  EXPECT_EQ(test_support::how_it_stops([&] { decoder::footnote_ptr(d, 1); }), "fatal 4");
  EXPECT_EQ(f.out(),
            "0: FATAL -- Can't get subject pointer \n"
            "0: FATAL -- Can't get footnote pointer \n");
}

// What each stop carries: the fatal stop the message it printed and its
// row's severity (a store failure the severity its caller gives, 4 from the
// coders), the abort path the text the driver prints after it.
TEST(DriverStops, StopsCarryTheirTextAndExitCode) {
  DecoderFixture f;
  struct Case {
    std::function<void()> stop;
    bool interrupted;
    const char* text;
    int exit_code;
  } cases[] = {
      {[&f] { decoder::fatal_stop(f.d(), decoder::msg::kCantOpen, "T.GED"); }, false,
       "Can't open T.GED", 4},
      {[&f] { decoder::fatal_stop(f.d(), decoder::msg::kMemoryError); }, false, "Memory error", 10},
      {[&f] {
         decoder::fatal_store_error(f.d(), recstore::StoreError::kSubfileOverflow,
                                    decoder::msg::Severity::kMemory);
       },
       false, "subfile overflow", 10},
      {[&f] { f.d().coder_host.fatal_store_error(recstore::StoreError::kEmsNoPages); }, false,
       "out of expanded memory pages", 4},
      {[&f] { decoder::abort_run(f.d()); }, true, "\nAborted by user", 2},
  };
  for (const Case& c : cases) {
    const std::optional<recstore::RunStop> stop = test_support::caught_stop(c.stop);
    ASSERT_TRUE(stop.has_value()) << c.text;
    EXPECT_EQ(stop->interrupted(), c.interrupted) << c.text;
    EXPECT_EQ(stop->text, c.text);
    EXPECT_EQ(stop->exit_code, c.exit_code) << c.text;
  }
  EXPECT_EQ(
      f.out(),
      "0: FATAL -- Can't open T.GED \n0: FATAL -- Memory error \n0: FATAL -- subfile overflow "
      "\n0: FATAL -- out of expanded memory pages \n");
  EXPECT_EQ(f.err(), "");
}

}  // namespace
}  // namespace decoder_test
