/*
 * Builds an argument list and a console for a fresh encoder, then hands both to the driver.
 */
#include "fuzz/encoder_run.h"

#include <memory>

#include "encoder/context.h"
#include "encoder/driver.h"

namespace fuzz {

int run_encoder(const std::vector<std::string>& args, const EncoderConsole& console) {
  std::vector<const char*> argv = {"gedexp"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  auto enc = std::make_unique<encoder::Encoder>();
  encoder::WriterConsole writer_console;
  if (console.out != nullptr) writer_console.out = console.out;
  // Assigning an empty function would wipe out the reader that WriterConsole starts with.
  if (console.disk_key) writer_console.read_key = console.disk_key;
  enc->writer.set_console(writer_console);
  return encoder::run_program(*enc, static_cast<int>(argv.size()), argv.data());
}

}  // namespace fuzz
