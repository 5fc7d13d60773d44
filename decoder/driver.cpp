// The decoder's run: start-up, phases, stops.
#include "decoder/driver.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "decoder/context.h"
#include "decoder/help.h"
#include "decoder/messages.h"
#include "decoder/numbering.h"
#include "decoder/options.h"
#include "decoder/output_file.h"
#include "decoder/passes.h"
#include "decoder/reader.h"
#include "decoder/run_text_files.h"
#include "decoder/summary.h"
#include "platform/console.h"
#include "platform/files.h"
#include "recstore/coding.h"
#include "recstore/command_line.h"
#include "recstore/dbfile.h"
#include "recstore/record_codecs.h"
#include "recstore/run_stop.h"

namespace decoder {
namespace {

constexpr uint16_t kStoreNotSetUp = 3;
constexpr uint16_t kStoreVersion = 2;

// A phase's text on the console; the interrupt key is looked at between phases
// as well, so that a long phase without input is not the only place.
void begin_phase(Decoder& d, const char* text) {
  poll_interrupt(d);
  std::fputs(text, d.console.out);
}

void print_banner(std::FILE* out) { std::fprintf(out, "%s\n\n", kBanner); }

// /Q: from here on the console's standard output goes to the listing file,
// written as it comes (so that a run that stops leaves all it said), and
// only the fatal lines and the summary reach the console as well.
void open_quiet_log(Decoder& d) {
  const std::string name = quiet_log_name(d);
  const std::string host = platform::resolve_name(name);
  std::FILE* log = platform::is_directory(host) ? nullptr : std::fopen(host.c_str(), "wb");
  if (log == nullptr) fatal_stop(d, msg::kCantCreate, name.c_str());
  platform::note_created(host);
  d.quiet_log = log;
  d.console.shown = d.console.out;
  d.console.out = log;
}

// The console's standard output back on the console; a listing file that
// could not be written whole is the fatal stop.
void close_quiet_log(Decoder& d) {
  if (d.quiet_log == nullptr) return;
  std::FILE* log = d.quiet_log;
  d.quiet_log = nullptr;
  d.console.out = d.console.shown;
  d.console.shown = nullptr;
  const bool written = std::fflush(log) == 0 && std::ferror(log) == 0;
  if (std::fclose(log) != 0 || !written) {
    fatal_stop(d, msg::kCantCreate, quiet_log_name(d).c_str());
  }
}

void start_up(Decoder& d, int argc, const char* const* argv) {
  if (argc < 2) fatal_stop(d, msg::kIncompleteCommandLine);
  const bool quiet = quiet_requested(argc, argv);
  if (!quiet) print_banner(d.console.out);
  d.store.detect_ems();
  recstore::init_header(d.store);
  read_command_line(d, argc, argv);
  if (quiet) {
    open_quiet_log(d);
    print_banner(d.console.out);
  }
  if (!open_first_volume(d)) fatal_stop(d, msg::kCantOpen, d.input_shown.c_str());
  // An empty file, a directory, a compressed file or a web page would be read
  // to its end and taken to continue on the next diskette.
  if (!d.input.begins_as_gedcom) fatal_stop(d, msg::kNotGedcomFile, d.input.name.c_str());
  d.line.line_number = 0;
  check_own_text_file_stem(d);
  recstore::StoreError err = d.dictionary.load_dictionary();
  if (err != recstore::StoreError::kOk) fatal_store_error(d, err, msg::Severity::kFile);
  print_option_messages(d);
  if (d.options.pause) {
    prompt_for_key(d, "You may remove the GEDCOM disk now. Press any key to continue.\n");
  }
  check_memory(d);
  platform::install_interrupt_handler();
  begin_phase(d, "Starting Pass 1\n");
  recstore::header_fields::set_magic(d.store.header(), recstore::header::kMagicV2);
  d.store.set_format_version(kStoreVersion);
}

// The database replaces a file of its name only when it is complete: a
// full disk, the interrupt key or a key that cannot come at the pause leave
// an earlier database as it was (decoder/output_file.h).
void write_database_file(Decoder& d) {
  OutputFile file;
  if (!file.open(d.output_name)) fatal_stop(d, msg::kCantOpen, d.output_shown.c_str());
  if (d.options.pause) {
    std::string prompt = "Ready to write " + d.output_name + ". Press any key when ready.\n";
    prompt_for_key(d, prompt.c_str());
  }
  recstore::StoreError err = recstore::write_database(d.store, file.file());
  if (err != recstore::StoreError::kOk) fatal_store_error(d, err, msg::Severity::kFile);
  file.commit(d, d.output_name);
  d.text_files.set_database_written();
}

void run_phases(Decoder& d) {
  d.pass = 1;
  pass1(d);

  check_memory(d);
  begin_phase(d, "Starting Pass 2\n");
  start_pass(d);
  d.pass = 2;
  pass2(d);

  check_memory(d);
  begin_phase(d, "Starting Pass 3\n");
  start_pass(d);
  allocate_source_counters(d);
  d.kept.set_listing(d.options.keep || d.summary != nullptr);
  d.pass = 3;
  pass3(d);

  fill_empty_footnotes(d);
  free_source_counters(d);
  check_memory(d);

  begin_phase(d, "Numbering Records\n");
  number_records(d);

  check_memory(d);
  begin_phase(d, "Writing ORVALE III file\n");
  write_database_file(d);

  check_memory(d);
  if (d.options.cross_ref_table) {
    write_cross_reference_listing(d);
    check_memory(d);
  }
  if (has_text_lines(d)) {
    if (d.options.pause)
      prompt_for_key(d, "Ready to write text files. Press any key when ready.\n");
    begin_phase(d, "Writing Text Files\n");
    d.pass = 4;
    text_file_pass(d);
  }
  remove_stale_text_files(d);
  check_memory(d);
  if (d.summary != nullptr) {
    d.summary->take_totals(d.store);
    d.summary->set_kept_lines(d.kept.line_count(d), d.options.keep);
    d.summary->print(d.console.out);
    if (d.console.shown != nullptr) d.summary->print(d.console.shown);
  }
  close_quiet_log(d);
  d.store.release_store();
}

// The one place where a stop of the run is caught: runs `step` and gives
// back the stop that ended it, if any.
template <typename Step>
std::optional<recstore::RunStop> stop_of(const Step& step) {
  try {
    step();
  } catch (const recstore::RunStop& stop) {
    return stop;
  }
  return std::nullopt;
}

// The interrupt key's way out: flush, give the store back, the memory check
// (which may end the run with its own stop), the abort text.
int interrupted(Decoder& d, const recstore::RunStop& stop) {
  std::fflush(d.console.out);
  std::fflush(d.console.err);
  d.store.release_store();
  if (const std::optional<recstore::RunStop> failed = stop_of([&d] { check_memory(d); })) {
    std::fflush(d.console.out);
    return failed->exit_code;
  }
  std::fputs(stop.text.c_str(), d.console.err);
  std::fflush(d.console.err);
  return stop.exit_code;
}

}  // namespace

int run_decoder(Decoder& d, int argc, const char* const* argv) {
  const std::optional<recstore::RunStop> stop = stop_of([&] {
    try {
      start_up(d, argc, argv);
      run_phases(d);
    } catch (const std::bad_alloc&) {
      // The host refused memory outside the guarded allocator.
      fatal_store_error(d, recstore::StoreError::kInsufficientMemory, msg::Severity::kMemory);
    }
  });
  if (!stop) {
    std::fflush(d.console.out);
    return 0;
  }
  // A stop after the new database replaced the old one leaves it no text
  // file of the old tree.
  if (d.text_files.database_written()) remove_stale_text_files_after_stop(d);
  if (stop->interrupted()) return interrupted(d, *stop);
  if (d.store.format_version() != kStoreNotSetUp) d.store.release_store();
  std::fflush(d.console.out);
  return stop->exit_code;
}

int gedimp_main(int argc, const char* const* argv) {
  // --summary, wherever it stands, is taken out before the command line is
  // read as specified.
  std::vector<const char*> args;
  bool summary = false;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && std::strcmp(argv[i], "--summary") == 0) {
      summary = true;
    } else {
      args.push_back(argv[i]);
    }
  }
  argc = static_cast<int>(args.size());
  argv = args.data();
  if (recstore::line_asks_for_help(argc, argv)) {
    print_help(stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s\n", kBanner);
    return 0;
  }
  auto d = std::make_unique<Decoder>();
  if (summary) d->summary = std::make_unique<MessageSummary>();
  return run_decoder(*d, argc, argv);
}

}  // namespace decoder
