#include "encoder/driver.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "encoder/help.h"
#include "encoder/phases.h"
#include "encoder/records/header.h"
#include "encoder/stop.h"
#include "platform/console.h"
#include "platform/files.h"
#include "recstore/command_line.h"
#include "recstore/dbfile.h"

namespace encoder {
namespace {

// The encoder reads only format-2 databases.
constexpr uint16_t kFormatVersion = 2;

void stop_on_error(recstore::StoreError error) {
  if (error != recstore::StoreError::kOk) fatal_stop(recstore::store_error_text(error));
}

// The pause prompts go to standard error; what standard output holds so far
// (the writer's queued texts too) must be on the console first.
void pause_for_key(GedcomWriter& writer, const std::string& prompt) {
  writer.flush();
  std::fflush(stdout);
  std::fputs(prompt.c_str(), stderr);
  wait_for_key(platform::read_key);
}

// -h or --help anywhere, --version as the only argument; true when one was
// answered.
bool answer_host_question(int argc, const char* const* argv) {
  if (recstore::line_asks_for_help(argc, argv)) {
    print_help(stdout);
    return true;
  }
  if (argc != 2) return false;
  if (std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s\n", kBanner);
    return true;
  }
  return false;
}

// Runs `step`; the stop that ended it, if any.
std::optional<recstore::RunStop> caught_stop(const std::function<void()>& step) {
  try {
    step();
  } catch (const recstore::RunStop& stop) {
    return stop;
  }
  return std::nullopt;
}

// What the writer holds goes out as the stop needs.
void flush_for(GedcomWriter& writer, const recstore::RunStop& stop) {
  if (stop.interrupted()) {
    writer.flush_for_interrupt();
  } else {
    writer.flush();
  }
}

}  // namespace

std::optional<recstore::RunStop> run_until_stop(GedcomWriter& writer,
                                                const std::function<void()>& body) {
  std::optional<recstore::RunStop> stop = caught_stop(body);
  while (stop) {
    std::optional<recstore::RunStop> during_flush = caught_stop([&] { flush_for(writer, *stop); });
    if (!during_flush) break;
    stop = std::move(during_flush);
  }
  if (stop && !stop->interrupted()) std::fputs(stop->text.c_str(), stdout);
  return stop;
}

int run_program(Encoder& enc, int argc, const char* const* argv) {
  const std::optional<recstore::RunStop> stop =
      run_until_stop(enc.writer, [&] { run(enc, argc, argv); });
  if (stop) enc.writer.settle_after_stop(stop->interrupted());
  std::fflush(nullptr);
  enc.store.release_store();
  if (!stop) return 0;
  if (stop->interrupted()) std::fputs(stop->text.c_str(), stderr);
  std::fputs(enc.stop_note.c_str(), stderr);
  return stop->exit_code;
}

void load_database(Encoder& enc, platform::File& input) {
  stop_on_error(recstore::read_header(enc.store, input));
  for (recstore::RecordKind kind : recstore::kFileOrder) {
    check_interrupt();
    stop_on_error(recstore::load_section(enc.store, kind, input));
  }
}

void run(Encoder& enc, int argc, const char* const* argv) {
  if (answer_host_question(argc, argv)) return;
  enc.store.set_format_version(kFormatVersion);
  if (argc < 2) fatal_stop(kIncompleteCommandLine);
  std::printf("%s\n\n", kBanner);

  enc.input_name = form_name(argv[1], ".EDB");
  enc.output_name = form_name(output_argument(argc, argv), ".GED");
  enc.output_named = argc >= 3 && !is_option(argv[2]);
  const int unrecognized = read_options(argc, argv, &enc.options);
  if (unrecognized != 0) {
    enc.stop_note = recstore::unrecognized_option_note("gedexp", argv[unrecognized]);
    fatal_stop("Unrecognized option");
  }
  enc.writer.set_options(enc.options.output_format, enc.options.output_charset);

  enc.store.detect_ems();
  stop_on_error(enc.dictionary.load_dictionary());
  if (enc.options.pause) {
    pause_for_key(enc.writer, "You may remove the GEDCOM disk now. Press any key when ready.\n");
  }

  // Everything the run reads is read and checked before any output file
  // is created: a run that cannot finish leaves the user's files alone.
  platform::File input;
  if (!input.open(enc.input_name, platform::OpenMode::Read)) {
    fatal_stop("Can't open input file.");
  }
  platform::install_interrupt_handler();
  enc.writer.print("Reading " + enc.input_name + "\n");
  load_database(enc, input);
  input.close();
  // SUBDATA.HDR, the memo file and every individual's text files are looked
  // for beside the database: each directory is listed once for all of them
  // (a key wait forgets the listings).
  platform::DirectoryListingScope listing_once;
  records::read_header_files(enc);
  if (enc.options.pause) {
    pause_for_key(enc.writer, "Done reading " + enc.input_name + ". Press any key to continue.\n");
  }

  // Only a name the run formed itself keeps the file it replaces.
  const std::string backup =
      enc.output_named ? "" : enc.output_name.substr(0, enc.output_name.size() - 4) + ".BAK";
  if (!enc.writer.open(enc.output_name, backup)) fatal_stop("Can't open output file.");
  // While the run writes its output, lines wait in batches; a stop first
  // writes those still pending (run_until_stop). From here on console texts
  // go through the writer, which prints them after the lines written before
  // them.
  enc.writer.set_batching(true);
  enc.writer.print("Writing header to " + enc.output_name + "\n");
  write_header(enc);
  run_phases(enc);
}

}  // namespace encoder
