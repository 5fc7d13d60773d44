// An output file of gedimp that replaces a file of its name only when it is
// complete: the database and the cross reference listing. The bytes go to a
// temporary file beside the target (platform/replacing_file.h), renamed onto
// it by `commit`.
//
// When the run stops before the commit (a fatal stop, the interrupt key, a
// key wait at which no key can come), the object settles the file as it is
// destroyed: a file of the target's name that existed before stays exactly
// as it was and the temporary file is removed; when there was none, what was
// written is kept under the target's name, as a run that stops has always
// left its output.
#pragma once

#include <string>

#include "platform/replacing_file.h"

namespace decoder {

struct Decoder;

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates the temporary file of the DOS name `name`. False when it cannot
  // be created, or when the target is a directory, which no file replaces.
  bool open(const std::string& name);
  platform::File& file() { return replacing_.file(); }

  // Renames the complete file onto its target. A rename that fails is the
  // fatal stop msg::kCantCreate and `name`.
  void commit(Decoder& d, const std::string& name);

 private:
  platform::ReplacingFile replacing_;
  bool committed_ = false;
};

}  // namespace decoder
