// The Decoder's set-up and the LevelStack operations of the passes.
#include "decoder/context.h"

#include "decoder/messages.h"
#include "decoder/passes.h"
#include "decoder/summary.h"

namespace decoder {

Decoder::Decoder() : coder_host(*this) {}

Decoder::~Decoder() {
  free_source_counters(*this);
  if (quiet_log != nullptr) std::fclose(quiet_log);
}

void store_level(Decoder& d) {
  if (!d.levels.store(d.line.level, d.pending)) {
    fatal_stop(d, msg::kNoLevelTableMemory);
  }
}

LevelEntry parent_entry(const Decoder& d) {
  if (d.line.level == 0) return LevelEntry();
  return d.levels.at(d.line.level - 1u);
}

}  // namespace decoder
