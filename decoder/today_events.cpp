// Today's events: the kinds pass 1 finds, the choice of the user events and
// what pass 3 asks of them.
#include "decoder/today_events.h"

#include <algorithm>
#include <cstring>

#include "recstore/dbfile.h"

namespace decoder {
namespace {

namespace fmt = recstore;

constexpr char kPad = '$';
constexpr unsigned kShort3At = 15;
constexpr unsigned kShort2At = 18;
constexpr unsigned kBlanksAt = kUserEventNameMax;
constexpr unsigned kShortBlanks = 3;
static_assert(kShort3At == kBlanksAt + kShortBlanks, "three blanks before the short forms");
constexpr unsigned kMaxMasks = 1u << kIndividualUserEvents;

unsigned side_index(EventSide side) { return static_cast<unsigned>(side); }
// The first user event of a side and how many it has.
unsigned first_user_event(EventSide side) {
  return side == EventSide::Individual ? 0 : kIndividualUserEvents;
}
unsigned user_events_of(EventSide side) {
  return side == EventSide::Individual ? kIndividualUserEvents : kFamilyUserEvents;
}

// The short form of `size` characters: the name's first characters that are
// no blank (blanks fill a shorter one).
std::string short_form(const std::string& name, unsigned size) {
  std::string text;
  for (char c : name) {
    if (text.size() == size) break;
    if (c != ' ') text.push_back(c);
  }
  text.resize(size, ' ');
  return text;
}

}  // namespace

bool event_slot_free(const uint8_t* record, bool family, unsigned slot) {
  const uint8_t code =
      family ? fmt::marriage_slot_code(record, slot) : fmt::subject_slot_code(record, slot);
  return code == fmt::kUnassignedKind;
}

void TodayEvents::start_individual(uint16_t subject) {
  end_record();
  record_ = Record::Individual;
  record_number_ = subject;
  fmt::init_subject(scratch_.data());
}

void TodayEvents::start_family(uint16_t family) {
  end_record();
  record_ = Record::Family;
  record_number_ = family;
  fmt::init_marriage(scratch_.data());
}

void TodayEvents::start_other() {
  end_record();
  record_ = Record::None;
}

uint8_t* TodayEvents::scratch() { return record_ == Record::None ? nullptr : scratch_.data(); }

void TodayEvents::close_events(uint16_t level) {
  while (!open_.empty() && open_.back().level >= level) {
    Open event = std::move(open_.back());
    open_.pop_back();
    const uint16_t kind = intern(event.name, event.line);
    lines_.push_back(Line{event.line, kind});
    if (!event.counted) continue;
    const EventSide side = in_family() ? EventSide::Family : EventSide::Individual;
    SideCounts& counts = kinds_[kind].side[side_index(side)];
    ++counts.events;
    if (event.dated) ++counts.dated;
    if (std::find(record_kinds_.begin(), record_kinds_.end(), kind) == record_kinds_.end()) {
      record_kinds_.push_back(kind);
    }
  }
}

void TodayEvents::open_event(uint32_t line, uint16_t level, const char* name, bool typed) {
  Open event;
  event.line = line;
  event.level = level;
  event.counted = level == 1 && record_ != Record::None;
  event.typed = typed;
  event.name = name != nullptr ? name : "";
  open_.push_back(std::move(event));
}

bool TodayEvents::event_open_above(uint16_t level) const {
  return !open_.empty() && open_.back().level + 1u == level;
}

void TodayEvents::name_event(uint32_t line, const std::string& name) {
  if (open_.empty() || !open_.back().typed) return;
  type_lines_.push_back(line);
  if (!name.empty()) open_.back().name = name;
}

bool TodayEvents::names_a_kind(uint32_t line) const {
  return std::binary_search(type_lines_.begin(), type_lines_.end(), line);
}

void TodayEvents::date_or_place() {
  if (!open_.empty()) open_.back().dated = true;
}

uint16_t TodayEvents::intern(const std::string& name, uint32_t line) {
  auto found = by_name_.find(name);
  if (found != by_name_.end()) return found->second;
  // Far fewer kinds than lines: a 65535th name shares the last kind.
  if (kinds_.size() >= kNoKind) return static_cast<uint16_t>(kinds_.size() - 1);
  const uint16_t kind = static_cast<uint16_t>(kinds_.size());
  Kind k;
  k.name = name;
  k.first_line = line;
  kinds_.push_back(std::move(k));
  by_name_.emplace(name, kind);
  return kind;
}

void TodayEvents::end_record() {
  close_events(0);
  if (record_ == Record::None) return;
  const bool family = in_family();
  const EventSide side = family ? EventSide::Family : EventSide::Individual;
  const unsigned first = first_user_event(side);
  uint8_t claimed = 0;
  for (unsigned k = first; k < first + user_events_of(side); ++k) {
    const unsigned slot = user_event_slot(k);
    // A slot the old dialect's events of the record took.
    if (!event_slot_free(scratch_.data(), family, slot)) {
      claimed = static_cast<uint8_t>(claimed | (1u << slot));
    }
  }
  // Individuals without an identifier get their Subject in pass 3 only.
  if (family || record_number_ != 0) {
    std::vector<uint8_t>& reserved = reserved_[side_index(side)];
    if (reserved.size() <= record_number_) reserved.resize(record_number_ + 1u, 0);
    reserved[record_number_] = claimed;
  }
  for (uint16_t kind : record_kinds_) {
    SideCounts& counts = kinds_[kind].side[side_index(side)];
    for (unsigned k = first; k < first + user_events_of(side); ++k) {
      if ((claimed & (1u << user_event_slot(k))) == 0) ++counts.free[k - first];
    }
  }
  record_kinds_.clear();
  record_ = Record::None;
}

// The kinds that carry a date or a place, most frequent first, get the
// side's user events so that the records whose slot is free add up to the
// most: a choice over the subsets of the side's slots, kind by kind. Of
// equal choices the more frequent kind takes a user event, and the first
// one it can.
void TodayEvents::choose(EventSide side, unsigned first, unsigned count) {
  const unsigned s = side_index(side);
  std::vector<uint16_t> order;
  for (size_t i = 0; i < kinds_.size(); ++i) {
    if (kinds_[i].side[s].dated > 0) order.push_back(static_cast<uint16_t>(i));
  }
  std::stable_sort(order.begin(), order.end(), [&](uint16_t a, uint16_t b) {
    return kinds_[a].side[s].events > kinds_[b].side[s].events;
  });
  const unsigned masks = 1u << count;
  // best[i][m]: the most events that land when the kinds from order[i] on
  // take the user events of mask m (bit j: user event first + j).
  std::vector<std::array<uint64_t, kMaxMasks>> best(order.size() + 1);
  best[order.size()].fill(0);
  for (size_t i = order.size(); i-- > 0;) {
    const SideCounts& counts = kinds_[order[i]].side[s];
    for (unsigned m = 0; m < masks; ++m) {
      uint64_t value = best[i + 1][m];
      for (unsigned j = 0; j < count; ++j) {
        if ((m & (1u << j)) == 0) continue;
        value = std::max(value, best[i + 1][m & ~(1u << j)] + counts.free[j]);
      }
      best[i][m] = value;
    }
  }
  unsigned m = masks - 1;
  for (size_t i = 0; i < order.size(); ++i) {
    const SideCounts& counts = kinds_[order[i]].side[s];
    for (unsigned j = 0; j < count; ++j) {
      if ((m & (1u << j)) == 0 || counts.free[j] == 0) continue;
      if (best[i + 1][m & ~(1u << j)] + counts.free[j] != best[i][m]) continue;
      chosen_[first + j] = order[i];
      landing_ += counts.free[j];
      m &= ~(1u << j);
      break;
    }
  }
}

void TodayEvents::finish(uint8_t* header) {
  end_record();
  std::sort(lines_.begin(), lines_.end(),
            [](const Line& a, const Line& b) { return a.line < b.line; });
  chosen_.fill(kNoKind);
  choose(EventSide::Individual, 0, kIndividualUserEvents);
  choose(EventSide::Family, kIndividualUserEvents, kFamilyUserEvents);
  chosen_ready_ = true;
  write_names(header);
}

void TodayEvents::write_names(uint8_t* header) const {
  for (unsigned k = 0; k < fmt::header::kUserEventCount; ++k) {
    if (chosen_[k] == kNoKind) continue;
    const std::string& name = kinds_[chosen_[k]].name;
    uint8_t* entry = header + fmt::header::kUserEvents + k * fmt::header::kUserEventSize;
    for (unsigned i = 0; i < kUserEventNameMax; ++i) {
      entry[i] = static_cast<uint8_t>(i < name.size() ? name[i] : kPad);
    }
    std::memset(entry + kBlanksAt, ' ', kShortBlanks);
    std::string short3 = short_form(name, 3);
    std::string short2 = short_form(name, 2);
    // The short forms tell the user events apart: one that another already
    // has ends in the user event's digit instead.
    for (unsigned j = 0; j < fmt::header::kUserEventCount; ++j) {
      if (j == k) continue;
      const uint8_t* other = header + fmt::header::kUserEvents + j * fmt::header::kUserEventSize;
      if (std::memcmp(other + kShort3At, short3.data(), 3) == 0) {
        short3[2] = static_cast<char>('0' + k);
      }
      if (std::memcmp(other + kShort2At, short2.data(), 2) == 0) {
        short2[1] = static_cast<char>('0' + k);
      }
    }
    std::memcpy(entry + kShort3At, short3.data(), 3);
    std::memcpy(entry + kShort2At, short2.data(), 2);
  }
}

uint16_t TodayEvents::kind_at(uint32_t line) const {
  auto at = std::lower_bound(lines_.begin(), lines_.end(), line,
                             [](const Line& l, uint32_t n) { return l.line < n; });
  return at != lines_.end() && at->line == line ? at->kind : kNoKind;
}

int TodayEvents::user_event(EventSide side, uint16_t kind) const {
  if (!chosen_ready_ || kind == kNoKind) return -1;
  const unsigned first = first_user_event(side);
  for (unsigned k = first; k < first + user_events_of(side); ++k) {
    if (chosen_[k] == kind) return static_cast<int>(k);
  }
  return -1;
}

bool TodayEvents::reserved(EventSide side, uint16_t record, unsigned slot) const {
  const std::vector<uint8_t>& reserved = reserved_[side_index(side)];
  return record < reserved.size() && (reserved[record] & (1u << slot)) != 0;
}

}  // namespace decoder
