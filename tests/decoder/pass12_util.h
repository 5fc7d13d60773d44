// Runs passes 1 and 2 on a small GEDCOM text, as the driver does, and reads
// back what they made.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "decoder/messages.h"
#include "decoder/passes.h"
#include "decoder/reader.h"
#include "decoder/records.h"
#include "decoder/xref.h"
#include "decoder_fixture_util.h"
#include "recstore/dbfile.h"
#include "recstore/format.h"
#include "recstore/run_stop.h"

namespace decoder_test {

class PassRunner {
 public:
  decoder::Decoder& d() { return f.d(); }

  // The store as before pass 1, and the input.
  void start(const std::string& ged) {
    f.set_up_store();
    f.open(ged);
  }
  void pass1() {
    d().pass = 1;
    decoder::pass1(d());
  }
  void pass2() {
    decoder::start_pass(d());
    d().pass = 2;
    decoder::pass2(d());
  }
  // Pass 1 alone (passes = 1) or passes 1 and 2.
  void run(const std::string& ged, int passes = 2) {
    start(ged);
    pass1();
    if (passes >= 2) pass2();
  }

  // The severity of the fatal stop that ends `run`, 0 when there is none.
  template <typename Action>
  uint16_t stop_of(Action action) {
    try {
      action();
    } catch (const recstore::RunStop& stop) {
      if (stop.interrupted()) throw;
      return static_cast<uint16_t>(stop.exit_code);
    }
    return 0;
  }

  uint16_t count(recstore::RecordKind kind) { return d().store.count(kind); }
  uint16_t subjects() { return count(recstore::RecordKind::Subject); }
  uint8_t* subject(uint16_t n) { return decoder::subject_ptr(d(), n); }
  bool female(uint16_t n) {
    return (subject(n)[recstore::subject::kFlags] & recstore::subject::kFemaleBit) != 0;
  }
  uint16_t value(decoder::XrefKind kind, const char* id) {
    return decoder::lookup_xref(d(), kind, id);
  }
  std::string flag(unsigned i) { return recstore::flag_name(d().store.header(), i); }
  decoder::FamilyEntry family(uint16_t i) {
    decoder::FamilyEntry* e = decoder::family_entry(d(), i);
    if (e == nullptr) throw std::runtime_error("no family " + std::to_string(i));
    return *e;
  }

  DecoderFixture f;
};

class PassesTest : public ::testing::Test, public PassRunner {};

}  // namespace decoder_test
