// RunStop: how a run of gedimp or gedexp ends before its normal end.
//
// Each program throws it from its own stop functions alone (the fatal stop,
// the interrupt path) and catches it in one place, its driver, which ends
// the program with the stop's exit code. The library only defines the type:
// its routines return StoreError codes and never throw a RunStop.
#pragma once

#include <string>

namespace recstore {

struct RunStop {
  enum class Kind {
    kFatal,        // an error the run cannot go on after
    kInterrupted,  // the interrupt key, or a key wait at which no key can come
  };
  Kind kind;
  // gedimp: at a fatal stop the message it printed, at the interrupt path
  // the abort text the driver prints. gedexp: the text the driver prints,
  // exactly as it comes out (at a fatal stop empty when there is none).
  std::string text;
  int exit_code;

  bool interrupted() const { return kind == Kind::kInterrupted; }
};

}  // namespace recstore
