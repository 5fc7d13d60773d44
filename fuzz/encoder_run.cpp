#include "fuzz/encoder_run.h"

#include <memory>

#include "encoder/context.h"
#include "encoder/driver.h"

namespace fuzz {

int run_encoder(const std::vector<std::string>& args) {
  std::vector<const char*> argv = {"gedexp"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  auto enc = std::make_unique<encoder::Encoder>();
  return encoder::run_program(*enc, static_cast<int>(argv.size()), argv.data());
}

}  // namespace fuzz
