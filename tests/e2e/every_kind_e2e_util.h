// A small GEDCOM file in the old dialect with every kind of record the
// database holds, for the tests of the GEDCOM 5.5.1 output (/CU).
#pragma once

namespace e2e {

extern const char kEveryKindGed[];

}  // namespace e2e
