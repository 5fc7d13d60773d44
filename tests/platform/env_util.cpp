/*
 * Saves a variable's old value, or its absence, before changing it; the destructor restores that
 * state.
 */
#include "env_util.h"

#include <stdlib.h>

#include <ctime>

namespace platform_test {

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  const char* old = getenv(name);
  had_ = old != nullptr;
  // Copied now, since setenv may invalidate getenv's pointer.
  if (had_) old_ = old;
  if (value != nullptr) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
  tzset();
}

ScopedEnv::~ScopedEnv() {
  if (had_) {
    setenv(name_.c_str(), old_.c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
  tzset();
}

}  // namespace platform_test
