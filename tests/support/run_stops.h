// The stop that ends a piece of a run, for tests that call code which stops
// the program. Header only (see records.h).
#pragma once

#include <optional>
#include <string>

#include "recstore/run_stop.h"

namespace test_support {

// Runs `body`; the stop that ended it, or none when it returned.
template <typename Body>
std::optional<recstore::RunStop> caught_stop(const Body& body) {
  try {
    body();
  } catch (const recstore::RunStop& stop) {
    return stop;
  }
  return std::nullopt;
}

// "fatal <exit code>", "interrupted <exit code>", or "no stop".
inline std::string stop_summary(const std::optional<recstore::RunStop>& stop) {
  if (!stop) return "no stop";
  return (stop->interrupted() ? "interrupted " : "fatal ") + std::to_string(stop->exit_code);
}

// How `body` ends, as stop_summary gives it.
template <typename Body>
std::string how_it_stops(const Body& body) {
  return stop_summary(caught_stop(body));
}

}  // namespace test_support
