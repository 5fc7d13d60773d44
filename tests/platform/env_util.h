// Sets or clears an environment variable for one scope (and tzset()s, so a
// changed TZ is seen at once).
#pragma once

#include <string>

namespace platform_test {

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);  // value null: unset
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  bool had_ = false;
  std::string old_;
};

}  // namespace platform_test
