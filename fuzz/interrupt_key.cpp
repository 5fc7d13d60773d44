/*
 * A custom stdio stream counts the writes reaching its callback and raises the platform's
 * interrupt flag when the count runs out.
 */
#include "fuzz/interrupt_key.h"

#include <cstdlib>

#include "platform/console.h"

namespace fuzz {

InterruptKey::InterruptKey(unsigned nth) : texts_left_(nth) {
  cookie_io_functions_t io = {};
  io.write = &InterruptKey::on_write;
  file_ = fopencookie(this, "w", io);
  if (file_ == nullptr) std::abort();
  // Unbuffered: each text the writer prints reaches on_write at once.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  platform::set_interrupt_requested(false);
}

InterruptKey::~InterruptKey() {
  std::fclose(file_);
  platform::set_interrupt_requested(false);
}

ssize_t InterruptKey::on_write(void* self, const char*, size_t size) {
  auto* key = static_cast<InterruptKey*>(self);
  // Testing for 0 first keeps the unsigned count from wrapping: with 4, the fourth write raises
  // the flag and later ones do nothing.
  if (key->texts_left_ != 0 && --key->texts_left_ == 0) platform::set_interrupt_requested(true);
  // A smaller count would look like a write error to stdio.
  return static_cast<ssize_t>(size);
}

}  // namespace fuzz
