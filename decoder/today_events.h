// Today's events that have no slot kind of their own (EVEN and FACT by their
// TYPE, EMIG, EDUC, RELI ...) go to the database's six user events: four for
// individuals (EventTypes 39 to 42, each in its one slot, 2 to 5) and two for
// families (43 and 44, in the family slots 1 and 2).
//
// Pass 1 finds every such event line and its kind, and rehearses on a scratch
// record, for each individual and family at level 0, which slots the events
// of the old dialect will claim. After pass 1 the kinds that carry a date or a
// place are given the user events so that as many events as possible find
// their slot free, and the header's user_events get their names. Pass 3 asks
// for each event line its kind and that kind's user event, and claims the
// slot only when no event of the old dialect of the same record claims it in
// pass 1's rehearsal: so those events take the slots they take without today's
// events, and pass 1's count of the events that land is what pass 3 stores.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "recstore/format.h"

namespace decoder {

enum class EventSide : uint8_t { Individual = 0, Family = 1 };

constexpr unsigned kIndividualUserEvents = 4;  // user events 0-3: EventTypes 39-42, slots 2-5
constexpr unsigned kFamilyUserEvents = 2;      // user events 4-5: EventTypes 43-44, slots 1-2
constexpr unsigned kUserEventNameMax = 12;
constexpr uint16_t kNoKind = 0xFFFF;

// The slot of user event k (0-5): 2-5 in a Subject, 1-2 in a Marriage.
constexpr unsigned user_event_slot(unsigned k) {
  return k < kIndividualUserEvents ? k + 2 : k - kIndividualUserEvents + 1;
}

// Whether slot `slot` of a Subject (or, `family`, a Marriage) holds no event.
bool event_slot_free(const uint8_t* record, bool family, unsigned slot);

class TodayEvents {
 public:
  // Pass 1, in line order.
  // A level-0 line: the record its level-1 lines describe. `subject` is the
  // Subject pass 1 made for it (0: none); `family` the FamilyEntry index.
  void start_individual(uint16_t subject);
  void start_family(uint16_t family);
  void start_other();
  // The scratch copy of the current record, in which the events of the old
  // dialect claim their slots; null outside an individual or a family.
  uint8_t* scratch();
  bool in_family() const { return record_ == Record::Family; }
  // A line at `level`: an event opened at that level or deeper ends here.
  void close_events(uint16_t level);
  // An event line of today's dialect at `level`; its kind is `name` unless a
  // TYPE line below names another (`typed`). Only events directly below an
  // individual or a family count for the choice.
  void open_event(uint32_t line, uint16_t level, const char* name, bool typed);
  // The lines one level below the open event: the TYPE line `line` names
  // the kind of an EVEN or FACT (`name`, the value in the database's
  // characters; pass 3 reads the line away silently), DATE and PLAC give it
  // data.
  bool event_open_above(uint16_t level) const;
  void name_event(uint32_t line, const std::string& name);
  void date_or_place();
  // The end of the input: the last record ends; then the choice is made and
  // the names are written into the database header.
  void finish(uint8_t* header);

  // Pass 3.
  // The kind pass 1 found for the event line `line`; kNoKind if none.
  uint16_t kind_at(uint32_t line) const;
  const std::string& kind_name(uint16_t kind) const { return kinds_[kind].name; }
  // Whether the TYPE line `line` named the kind of the event above it.
  bool names_a_kind(uint32_t line) const;
  // The user event (0-5) that kind `kind` got on that side; -1 if none.
  int user_event(EventSide side, uint16_t kind) const;
  // True when an event of the old dialect claims `slot` of the Subject
  // `record` (the family of FamilyEntry index `record`) in pass 1.
  bool reserved(EventSide side, uint16_t record, unsigned slot) const;

  // How many of the event lines directly below a record pass 1 expects to
  // land in a user event.
  uint32_t landing_events() const { return landing_; }

 private:
  enum class Record : uint8_t { None, Individual, Family };
  struct SideCounts {
    uint32_t events = 0;  // event lines directly below a record
    uint32_t dated = 0;   // of them, with a DATE or PLAC line below
    // Records with an event of the kind whose slot for user event k of the
    // side is free of the old dialect's events.
    std::array<uint32_t, kIndividualUserEvents> free = {};
  };
  struct Kind {
    std::string name;
    uint32_t first_line = 0;
    SideCounts side[2];
  };
  struct Open {
    uint32_t line = 0;
    uint16_t level = 0;
    bool counted = false;
    bool typed = false;
    bool dated = false;
    std::string name;
  };
  struct Line {
    uint32_t line;
    uint16_t kind;
  };

  void end_record();
  uint16_t intern(const std::string& name, uint32_t line);
  void choose(EventSide side, unsigned first, unsigned count);
  void write_names(uint8_t* header) const;

  Record record_ = Record::None;
  uint16_t record_number_ = 0;
  std::array<uint8_t, recstore::subject::kSize> scratch_ = {};
  std::vector<uint16_t> record_kinds_;  // kinds with an event directly below the record
  std::vector<Open> open_;              // nested event lines, innermost last
  std::vector<Kind> kinds_;
  std::unordered_map<std::string, uint16_t> by_name_;
  std::vector<Line> lines_;
  std::vector<uint32_t> type_lines_;  // in line order
  // Slots the old dialect's events claim: bit s for slot s, by Subject
  // number and by FamilyEntry index.
  std::vector<uint8_t> reserved_[2];
  std::array<uint16_t, recstore::header::kUserEventCount> chosen_ = {};  // kind, or kNoKind
  uint32_t landing_ = 0;
  bool chosen_ready_ = false;
};

}  // namespace decoder
