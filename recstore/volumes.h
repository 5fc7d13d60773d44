// The names of the volumes of a GEDCOM file split over several disks: the
// first is .GED, volume k (k >= 1) is ".G" followed by k - 1 written with at
// least two digits (.G00, .G01, ... .G99, .G100 ...). Only the last four
// characters of the first volume's name change. Reader and writer both use
// this rule.
#pragma once

#include <cstdio>
#include <string>

namespace recstore {

inline std::string volume_extension(unsigned volume) {
  if (volume == 0) return ".GED";
  char ext[16];
  std::snprintf(ext, sizeof ext, ".G%2.2u", volume - 1);
  return ext;
}

}  // namespace recstore
