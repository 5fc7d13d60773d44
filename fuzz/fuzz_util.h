// What every fuzz target shares: a scratch directory that is the current
// directory of the fuzzing process, with the default LEXICON.OVL in it and
// ORVALE3 pointing there, and the console of the programs kept quiet.
//
// libFuzzer calls a target millions of times in one process, so a target
// must leave nothing behind: every file it writes is removed by
// `clear_scratch`, every record store is released.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace fuzz {

// Sets the process up once (later calls do nothing): the scratch directory
// becomes the current directory, LEXICON.OVL is written there from
// data/words.txt, ORVALE3 names it, and standard output goes to /dev/null
// unless ORV_FUZZ_VERBOSE is set (the encoder prints there directly).
void set_up_process();

// Removes every file of the scratch directory but LEXICON.OVL.
void clear_scratch();

// Writes a file into the scratch directory (the current directory).
void write_file(const std::string& name, const uint8_t* data, size_t size);
void write_file(const std::string& name, const std::string& bytes);
// The bytes of a file of the scratch directory ("" when it cannot be read).
std::string read_file(const std::string& name);

// A stream that swallows what is written to it (for the decoder's console).
std::FILE* null_stream();

// Splits `data` at the first occurrence of `separator` (a byte string
// unlikely in real input): *head gets what comes before it, the return
// value points after it (or at the end when there is none).
const uint8_t* split_at(const uint8_t* data, const uint8_t* end, const std::string& separator,
                        std::string* head);

}  // namespace fuzz
