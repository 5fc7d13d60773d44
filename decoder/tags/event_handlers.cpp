// The handlers of the 32 event tags: each names its EventTypes, its form and
// the message for an event that finds no free slot.
#include "decoder/message_table.h"
#include "decoder/reader.h"
#include "decoder/tags/checks.h"
#include "decoder/tags/event_forms.h"
#include "decoder/tags/event_slots.h"
#include "decoder/tags/individual_access.h"
#include "decoder/tags/tag_table.h"
#include "recstore/dates.h"
#include "recstore/dbfile.h"
#include "recstore/format.h"
#include "recstore/record_codecs.h"

namespace decoder {
namespace {

using events::EventRule;
using events::FamilyForm;
namespace ev = recstore::event;

constexpr msg::Id kConflict319 = msg::kIndividualEventConflict;
constexpr msg::Id kConflict320 = msg::kOrdinanceConflict;
constexpr msg::Id kConflict322 = msg::kSealingConflict;
constexpr msg::Id kConflict337 = msg::kFamilyEventConflict;
constexpr msg::Id kConflict352 = msg::kBirthConflict;
constexpr msg::Id kConflict354 = msg::kDeathConflict;
constexpr msg::Id kConflict357 = msg::kMarriageConflict;
constexpr msg::Id kNonMarried332 = msg::kSealingNotMarried;
constexpr msg::Id kNonMarried338 = msg::kFamilyEventNotMarried;
constexpr msg::Id kNonMarried356 = msg::kMarriageNotMarried;
// Slot 1's kind code when no event holds it.
constexpr uint8_t kSlot1Unassigned = 3;
// Used only on pass 1's scratch records, so this value does not reach the database.
constexpr uint8_t kRehearsalSure = 1;

// Individual events.
constexpr EventRule kBirt{{ev::kBirt, ev::kBirt2}, kConflict352, std::nullopt};
// Two types let an individual hold a second death: when the first type finds no slot the second is
// tried, and the conflict is reported only if both fail. BIRT works the same way.
constexpr EventRule kDeat{{ev::kDeat, ev::kDeat2}, kConflict354, std::nullopt};
// The 0 ends the list after one type, so a line that finds no slot for it is reported at once,
// with no second try.
constexpr EventRule kBapl{{ev::kBapl, 0}, kConflict320, std::nullopt};
constexpr EventRule kEndl{{ev::kEndl, 0}, kConflict320, std::nullopt};
constexpr EventRule kSlgc{{ev::kSlgc, 0}, kConflict320, std::nullopt};
constexpr EventRule kChr{{ev::kChr, 0}, kConflict319, std::nullopt};
constexpr EventRule kBuri{{ev::kBuri, 0}, kConflict319, std::nullopt};
constexpr EventRule kConf{{ev::kConf, 0}, kConflict319, std::nullopt};
constexpr EventRule kBapm{{ev::kBapm, 0}, kConflict319, std::nullopt};
constexpr EventRule kBarm{{ev::kBarm, 0}, kConflict319, std::nullopt};
constexpr EventRule kFcom{{ev::kFcom, 0}, kConflict319, std::nullopt};
constexpr EventRule kEmpl{{ev::kEmpl, 0}, kConflict319, std::nullopt};
constexpr EventRule kGrad{{ev::kGrad, 0}, kConflict319, std::nullopt};
constexpr EventRule kImmi{{ev::kImmi, 0}, kConflict319, std::nullopt};
constexpr EventRule kProb{{ev::kProb, 0}, kConflict319, std::nullopt};
constexpr EventRule kPasl{{ev::kPasl, 0}, kConflict319, std::nullopt};
constexpr EventRule kReti{{ev::kReti, 0}, kConflict319, std::nullopt};
constexpr EventRule kAdop{{ev::kAdop, 0}, kConflict319, std::nullopt};
// The residence takes the living mark's kind.
constexpr EventRule kResi{{ev::kLvg, 0}, kConflict319, std::nullopt};
// Born in the covenant shares the sealing to parents' kind; no message.
constexpr EventRule kBic{{ev::kSlgc, 0}, std::nullopt, std::nullopt};
constexpr EventRule kIndividualCens{{ev::kCens, 0}, kConflict319, std::nullopt};
// Family events.
constexpr EventRule kFamilyCens{{ev::kCens, 0}, kConflict337, kNonMarried338};
// Family rules carry a second message, for a family that has no Marriage. That case is tested
// before a slot is claimed, so one line reports one of the two messages at most.
constexpr EventRule kAnul{{ev::kAnul, 0}, kConflict337, kNonMarried338};
constexpr EventRule kDivf{{ev::kDivf, 0}, kConflict337, kNonMarried338};
constexpr EventRule kEnga{{ev::kEnga, 0}, kConflict337, kNonMarried338};
constexpr EventRule kMarb{{ev::kMarb, 0}, kConflict337, kNonMarried338};
constexpr EventRule kMarc{{ev::kMarc, 0}, kConflict337, kNonMarried338};
constexpr EventRule kMarl{{ev::kMarl, 0}, kConflict337, kNonMarried338};
constexpr EventRule kMars{{ev::kMars, 0}, kConflict337, kNonMarried338};
constexpr EventRule kDiv{{ev::kDiv, 0}, kConflict337, kNonMarried338};
// A second marriage line can fall back on the second type, as with births and deaths.
constexpr EventRule kMarr{{ev::kMarr, ev::kMarr2}, kConflict357, kNonMarried356};
constexpr EventRule kSlgs{{ev::kSlgs, 0}, kConflict322, kNonMarried332};

bool is_line_end(uint16_t c) { return c == kCarriageReturn || c == kEndOfInput; }

// What each event handler claims, for pass 1's rehearsal: its rule under an
// individual and under a family.
struct Claim {
  // The handler's address is the search key, so a new event handler needs a row in the table
  // below; without one, pass 1 would not rehearse the slot that pass 3 claims.
  TagHandler handler;
  // Null here or in the next field means that the handler claims nothing in that sort of record.
  const EventRule* individual;
  const EventRule* family;
};
// clang-format off
constexpr Claim kClaims[] = {
    {handle_birt, &kBirt, nullptr}, {handle_deat, &kDeat, nullptr},
    {handle_bapl, &kBapl, nullptr}, {handle_endl, &kEndl, nullptr},
    {handle_slgc, &kSlgc, nullptr}, {handle_chr, &kChr, nullptr},
    {handle_buri, &kBuri, nullptr}, {handle_conf, &kConf, nullptr},
    {handle_bapm, &kBapm, nullptr}, {handle_barm, &kBarm, nullptr},
    {handle_fcom, &kFcom, nullptr}, {handle_empl, &kEmpl, nullptr},
    {handle_grad, &kGrad, nullptr}, {handle_immi, &kImmi, nullptr},
    {handle_prob, &kProb, nullptr}, {handle_pasl, &kPasl, nullptr},
    {handle_reti, &kReti, nullptr}, {handle_adop, &kAdop, nullptr},
    {handle_resi, &kResi, nullptr}, {handle_bic, &kBic, nullptr},
    {handle_cens, &kIndividualCens, &kFamilyCens},
    {handle_anul, nullptr, &kAnul}, {handle_divf, nullptr, &kDivf},
    {handle_enga, nullptr, &kEnga}, {handle_marb, nullptr, &kMarb},
    {handle_marc, nullptr, &kMarc}, {handle_marl, nullptr, &kMarl},
    {handle_mars, nullptr, &kMars}, {handle_div, nullptr, &kDiv},
    {handle_marr, nullptr, &kMarr}, {handle_slgs, nullptr, &kSlgs},
};
// clang-format on

}  // namespace

namespace events {

// Repeats the claiming part of the event forms on a scratch record, without reading a value or
// reporting anything. `family` must match the record, since it selects both the slot search and
// the layout used to find the slot's address. A change to how pass 3 claims slots has to be made
// here as well, or the two passes would disagree.
void rehearse_event(TagHandler handler, bool family, uint8_t* record) {
  const EventRule* rule = nullptr;
  for (const Claim& claim : kClaims) {
    if (claim.handler == handler) rule = family ? claim.family : claim.individual;
  }
  // The rule is null for a handler outside the table and for one in the wrong sort of record:
  // handle_marr with `family` false leaves the record as it was.
  if (rule == nullptr) return;
  // A residence first frees a bare living mark, as in pass 3.
  if (handler == handle_resi && holds_bare_living_mark(record)) {
    // This has to come before the search below, because the residence claims the same kind that
    // the mark holds. handle_resi has no family rule, so the record is a Subject here.
    recstore::set_subject_slot_code(record, 1, kSlot1Unassigned);
  }
  // For BIRT, kBirt is tried first and kBirt2 only when that gives a negative slot. When both do,
  // the loop ends with the record unchanged, just as pass 3 drops the event.
  for (uint16_t type : rule->types) {
    if (type == 0) break;
    const int slot = family ? marriage_slot(type, record) : subject_slot(type, record);
    if (slot < 0) continue;
    // Any certainty keeps a claimed slot 0 taken, as the default does.
    uint8_t* at = family ? recstore::marriage_fields::slot(record, static_cast<unsigned>(slot))
                         : recstore::subject_fields::slot(record, static_cast<unsigned>(slot));
    recstore::reset_date_byte2(recstore::slot_fields::date(at), kRehearsalSure);
    // One line claims one slot; going on to the second type would use up both with a single BIRT.
    return;
  }
}

}  // namespace events

// The dated forms read their value only once a slot is claimed. With a wrong parent or no free
// slot, the date stays unread on the line.
void handle_birt(Decoder& d) { events::dated_event(d, kBirt); }
void handle_deat(Decoder& d) { events::dated_event(d, kDeat); }
void handle_bapl(Decoder& d) { events::dated_event(d, kBapl); }
void handle_endl(Decoder& d) { events::dated_event(d, kEndl); }
void handle_slgc(Decoder& d) { events::dated_event(d, kSlgc); }

// The plain forms read the whole line before they look at the parent, so a line with a value under
// the wrong parent reports both faults. Their result, whether the event was opened, matters only
// to ADOP.
void handle_chr(Decoder& d) { events::plain_event(d, kChr); }
void handle_buri(Decoder& d) { events::plain_event(d, kBuri); }
void handle_conf(Decoder& d) { events::plain_event(d, kConf); }
void handle_bapm(Decoder& d) { events::plain_event(d, kBapm); }
void handle_barm(Decoder& d) { events::plain_event(d, kBarm); }
void handle_fcom(Decoder& d) { events::plain_event(d, kFcom); }
void handle_empl(Decoder& d) { events::plain_event(d, kEmpl); }
void handle_grad(Decoder& d) { events::plain_event(d, kGrad); }
void handle_immi(Decoder& d) { events::plain_event(d, kImmi); }
void handle_prob(Decoder& d) { events::plain_event(d, kProb); }
void handle_pasl(Decoder& d) { events::plain_event(d, kPasl); }
void handle_reti(Decoder& d) { events::plain_event(d, kReti); }

void handle_adop(Decoder& d) {
  // False covers a wrong parent, a missing Subject and a lack of free slots. An adoption event
  // that is not stored therefore leaves the adoption status alone too.
  if (!events::plain_event(d, kAdop)) return;
  // In GEDCOM 5.5 the event alone names no adopting family (a FAMC line
  // below it, or the child's relation under CHIL, does): the adoption status
  // stays as it is.
  if (d.gedcom55) return;
  // The event was opened, so the pending record is an existing Subject.
  uint8_t* subject = tag_access::subject_or_null(d, d.pending.record);
  if (subject != nullptr) {
    // The status is a field of the Subject itself, separate from the event's slot, so it is set in
    // addition to the event.
    recstore::subject_fields::set_status(subject, recstore::SubjectStatus::kAdoption,
                                         recstore::kAdopted);
  }
}

void handle_resi(Decoder& d) { events::residence_event(d, kResi); }
// BIC and SLGC claim the same type. When no slot is free, a BIC line is dropped silently, while an
// SLGC line reports the ordinance conflict.
void handle_bic(Decoder& d) { events::covenant_event(d, kBic); }

void handle_cens(Decoder& d) {
  // The level is tested first because a line at level 0 has no parent entry to look at.
  if (!not_level_zero(d)) return;
  if (parent_entry(d).kind == ContextKind::Individual) {
    events::plain_event(d, kIndividualCens);
  } else {
    // Every parent other than an individual comes here, and family_event reports the ones that are
    // not families. A wrong parent thus gets one message.
    events::family_event(d, FamilyForm::Plain, kFamilyCens);
  }
}

// The plain family forms check the value, the parent, the Marriage and the slot in that order. An
// unwanted value is reported but the event is still stored; each later check ends the handling
// when it fails.
void handle_anul(Decoder& d) { events::family_event(d, FamilyForm::Plain, kAnul); }
void handle_divf(Decoder& d) { events::family_event(d, FamilyForm::Plain, kDivf); }
void handle_enga(Decoder& d) { events::family_event(d, FamilyForm::Plain, kEnga); }
void handle_marb(Decoder& d) { events::family_event(d, FamilyForm::Plain, kMarb); }
void handle_marc(Decoder& d) { events::family_event(d, FamilyForm::Plain, kMarc); }
void handle_marl(Decoder& d) { events::family_event(d, FamilyForm::Plain, kMarl); }
void handle_mars(Decoder& d) { events::family_event(d, FamilyForm::Plain, kMars); }

// A divorce line may say Y; any other value makes no divorce at all (the
// driver then reports the value).
void handle_div(Decoder& d) {
  // Peeking leaves the character on the line, so a value that is refused is still whole for the
  // driver.
  uint16_t first = read_char(d, CharMode::Peek);
  if (first == 'Y') {
    // The value is consumed here because the plain form would otherwise report it as not allowed.
    // Only the first character is tested, so "YES" passes as well as "Y".
    skip_rest_of_line(d);
  } else if (!is_line_end(first)) {
    // Nothing is claimed and the parent is not checked, so such a line gives no message from this
    // handler.
    return;
  }
  events::family_event(d, FamilyForm::Plain, kDiv);
}

// This form leaves the value on the line unread, unlike the plain form, which would report the Y
// of "MARR Y" as a value not allowed.
void handle_marr(Decoder& d) { events::family_event(d, FamilyForm::Marriage, kMarr); }
// The slot is claimed and given the default certainty before the date is parsed into it; text
// after the date becomes the place. Without a Marriage or a free slot the value stays unread.
void handle_slgs(Decoder& d) { events::family_event(d, FamilyForm::Dated, kSlgs); }

}  // namespace decoder
