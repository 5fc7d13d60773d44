// gedexp: writes an ORVALE III database as a GEDCOM file.
#include <memory>

#include "encoder/context.h"
#include "encoder/driver.h"

int main(int argc, char** argv) {
  auto enc = std::make_unique<encoder::Encoder>();
  return encoder::run_program(*enc, argc, argv);
}
