#include "decoder/output_file.h"

#include "decoder/messages.h"
#include "platform/files.h"

namespace decoder {

OutputFile::~OutputFile() {
  // Nothing more can be done when a rename fails here as well: the bytes
  // stay under the temporary name.
  if (!committed_) (void)replacing_.abandon();
}

bool OutputFile::open(const std::string& name) {
  if (platform::is_directory(platform::resolve_name(name))) return false;
  committed_ = false;
  return replacing_.open(name);
}

void OutputFile::commit(Decoder& d, const std::string& name) {
  if (!replacing_.commit()) fatal_stop(d, msg::kCantCreate, name.c_str());
  committed_ = true;
}

}  // namespace decoder
