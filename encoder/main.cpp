// gedexp: writes an ORVALE III database as a GEDCOM file.
#include <cstdio>
#include <memory>

#include "encoder/context.h"
#include "encoder/driver.h"
#include "encoder/stop.h"

int main(int argc, char** argv) {
  auto enc = std::make_unique<encoder::Encoder>();
  int code = 0;
  bool interrupted = false;
  try {
    encoder::run(*enc, argc, argv);
  } catch (const encoder::FatalStop& stop) {
    code = stop.code;
    interrupted = stop.interrupted;
  }
  // Every way out passes here: streams flushed, every page and expanded
  // memory handle given back, then the abort text when the user interrupted.
  std::fflush(nullptr);
  enc->store.release_store();
  if (interrupted) std::fputs(encoder::kAbortedByUser, stderr);
  return code;
}
