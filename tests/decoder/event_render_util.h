// The event slots of the records a test run made, as short texts, so that a
// test states every field of a slot in one comparison:
//
//   "<EventType> <date> q<certainty>[ @<place parts>][ src<footnote>]"
//
// <date> is year/month index/day as packed, or "none" (year 0, or the
// no-date marker); the place parts are innermost first, joined by "|". An
// unassigned slot with nothing in it reads "-".
#pragma once

#include <string>
#include <vector>

#include "individual_run_util.h"

namespace decoder_test {

std::vector<std::string> subject_events(TagRunner& run, uint16_t subject);
std::vector<std::string> marriage_events(TagRunner& run, uint16_t marriage);

}  // namespace decoder_test
