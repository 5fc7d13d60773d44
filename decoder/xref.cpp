// Lookups in the XrefTable and the FamilyTable for the passes, the handlers
// and the listing.
#include "decoder/xref.h"

#include "decoder/context.h"
#include "decoder/message_table.h"
#include "decoder/messages.h"
#include "decoder/tags/checks.h"

namespace decoder {

uint16_t lookup_xref(Decoder& d, XrefKind kind, const std::string& id) {
  int32_t n = d.xrefs.find(kind, id);
  return n < 0 ? kNoRecord : d.xrefs.value(kind, static_cast<uint16_t>(n));
}

uint16_t find_xref(Decoder& d, XrefKind kind, XrefKind second, const std::string& id) {
  std::string key = xref_key(id);
  if (key.empty()) {
    report(d, msg::kMissingPointer, d.line.tag);
    return kNoRecord;
  }
  // Found in the first kind, the value is the result whatever it is (a FAM
  // identifier that pass 2 never gave an entry keeps 0xFFFF, silently).
  int32_t n = d.xrefs.find(kind, key);
  if (n >= 0) return d.xrefs.value(kind, static_cast<uint16_t>(n));
  uint16_t value = kNoRecord;
  if (second != XrefKind::None) {
    n = d.xrefs.find(second, key);
    if (n >= 0) value = d.xrefs.value(second, static_cast<uint16_t>(n));
  }
  if (value == kNoRecord) report(d, msg::kUnreferencedPointer, key.c_str());
  return value;
}

FamilyEntry* family_entry(Decoder& d, uint16_t index) { return d.families.at(index); }

void note_famc_target(Decoder& d) {
  const int32_t n = d.xrefs.find(XrefKind::Fam, read_pointer(d));
  if (n >= 0) d.famc_targets.set(static_cast<uint16_t>(n));
}

bool chil_names_child(Decoder& d) {
  const bool pointer = value_is_pointer(d);
  bool named = false;
  const std::string id = read_pointer(d, &named);
  return pointer ? d.xrefs.find(XrefKind::Indi, id) >= 0 : named;
}

}  // namespace decoder
