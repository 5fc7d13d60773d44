// Which footnotes are referred to: one pass over Subjects and Marriages in
// place of a search through all of them for every footnote.
#include "encoder/access.h"
#include "encoder/records/footnote.h"
#include "recstore/coding.h"
#include "recstore/format.h"
#include "recstore/record_codecs.h"

namespace encoder {
namespace records {

using recstore::RecordKind;

FootnoteRefs::FootnoteRefs(recstore::RecordStore& store) {
  const uint32_t footnotes = store.count(RecordKind::Footnote);
  marks_.assign(footnotes + 1, 0);
  if (footnotes == 0) return;

  const uint32_t subjects = store.count(RecordKind::Subject);
  for (uint32_t s = 1; s <= subjects; ++s) {
    const uint8_t* subject = subject_ptr(store, static_cast<uint16_t>(s));
    if (!subject_in_use(subject)) continue;
    mark(recstore::subject_fields::source(subject));
    for (unsigned k = 0; k < recstore::subject::kSlotCount; ++k) {
      mark(recstore::slot_fields::source(recstore::subject_fields::slot(subject, k)));
    }
  }
  const uint32_t marriages = store.count(RecordKind::Marriage);
  for (uint32_t m = 1; m <= marriages; ++m) {
    const uint8_t* marriage = marriage_ptr(store, static_cast<uint16_t>(m));
    if (!marriage_in_use(marriage)) continue;
    mark(recstore::marriage_fields::source(marriage));
    for (unsigned k = 0; k < recstore::marriage::kSlotCount; ++k) {
      mark(recstore::slot_fields::source(recstore::marriage_fields::slot(marriage, k)));
    }
  }
}

// References to 0 (none) or beyond the count name no footnote.
void FootnoteRefs::mark(uint16_t f) {
  if (f != 0 && f < marks_.size()) marks_[f] = 1;
}

}  // namespace records
}  // namespace encoder
