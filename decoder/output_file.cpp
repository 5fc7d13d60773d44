#include "decoder/output_file.h"

#include "decoder/messages.h"
#include "platform/files.h"

namespace decoder {

OutputFile::~OutputFile() {
  if (committed_) return;
  if (replacing_.target_existed()) {
    replacing_.discard();
  } else {
    // Nothing more can be done when this rename fails as well: the bytes
    // stay under the temporary name.
    (void)replacing_.commit();
  }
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
