/*
 * Runs the encoder driver in process on a freshly built argument list and turns a FatalStop into
 * its exit code, with output flushed and the store released after either ending.
 */
#include "fuzz/encoder_run.h"

#include <cstdio>
#include <memory>

#include "encoder/context.h"
#include "encoder/driver.h"
#include "encoder/stop.h"

namespace fuzz {

int run_encoder(const std::vector<std::string>& args) {
  std::vector<const char*> argv = {"gedexp"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  auto enc = std::make_unique<encoder::Encoder>();
  int code = 0;
  try {
    encoder::run(*enc, static_cast<int>(argv.size()), argv.data());
  } catch (const encoder::FatalStop& stop) {
    code = stop.code;
  }
  std::fflush(nullptr);
  enc->store.release_store();
  return code;
}

}  // namespace fuzz
