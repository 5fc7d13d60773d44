#include "fuzz/encoder_run.h"

#include <memory>

#include "encoder/context.h"
#include "encoder/driver.h"

namespace fuzz {

int run_encoder(const std::vector<std::string>& args, const std::function<int()>& disk_key) {
  std::vector<const char*> argv = {"gedexp"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  auto enc = std::make_unique<encoder::Encoder>();
  if (disk_key) {
    encoder::WriterConsole console;
    console.read_key = disk_key;
    enc->writer.set_console(console);
  }
  return encoder::run_program(*enc, static_cast<int>(argv.size()), argv.data());
}

}  // namespace fuzz
