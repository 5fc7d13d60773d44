# Fails when a file of a lower layer reaches a higher one by a relative
# include ("../decoder/x.h"), which the per-library include views cannot stop.
# Run by ctest: cmake -DROOT=<source dir> -P scripts/check_layers.cmake
set(bad "")
foreach(layer platform recstore decoder encoder tools)
  file(GLOB_RECURSE files ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
  foreach(f ${files})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\./")
    if(lines)
      list(APPEND bad "${f}: ${lines}")
    endif()
  endforeach()
endforeach()
if(bad)
  string(REPLACE ";" "\n" bad "${bad}")
  message(FATAL_ERROR "relative includes that leave their folder:\n${bad}")
endif()
