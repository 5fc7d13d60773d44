// The message printer, the fatal stop, the abort path and the key waits.
#include "decoder/messages.h"

#include <string>
#include <utility>

#include "decoder/context.h"
#include "decoder/summary.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "recstore/accents.h"

namespace decoder {
namespace {

void print_line(std::FILE* out, const Decoder& d, bool fatal, const char* text, const char* more) {
  std::fprintf(out, "%lu: %s ", static_cast<unsigned long>(d.line.line_number),
               fatal ? "FATAL --" : "Msg:");
  put_console_text(out, text != nullptr ? text : "");
  std::fputc(' ', out);
  if (more != nullptr) {
    put_input_text(out, more);
    std::fputc(' ', out);
  }
  std::fputc('\n', out);
}

[[noreturn]] void stop(Decoder& d, msg::Severity severity, const char* text, const char* more) {
  print_line(d.console.out, d, true, text, more);
  if (d.console.shown != nullptr) print_line(d.console.shown, d, true, text, more);
  std::string message = text != nullptr ? text : "";
  if (more != nullptr) message.append(" ").append(more);
  throw recstore::RunStop{recstore::RunStop::Kind::kFatal, std::move(message),
                          static_cast<int>(severity)};
}

}  // namespace

void report(Decoder& d, msg::Id id, const char* more) {
  print_line(d.console.out, d, false, msg::text(id), more);
  if (d.summary != nullptr) d.summary->count(id, more, d.line.line_number);
  if (d.kept.listing()) d.kept.keep_for(d, id);
}

void fatal_stop(Decoder& d, msg::Fatal id, const char* more) {
  stop(d, msg::row(id).severity, msg::text(id), more);
}

void fatal_store_error(Decoder& d, recstore::StoreError code, msg::Severity severity) {
  stop(d, severity, recstore::store_error_text(code), nullptr);
}

void put_console_char(std::FILE* out, uint16_t c) {
  // Texts from the input carry the database's AccentCodes 1 to 31, which a
  // terminal would take as control codes (27 is ESC): the console shows
  // them as their plain letters, as the text cleaner's first mode does.
  // Line ends (10, 13) are no letters and come only from the program's own
  // texts, such as the usage text.
  if (c >= 1 && c < recstore::kAccentCodeCount && c != '\n' && c != '\r') {
    std::fputc(recstore::kCleanedPlain[c], out);
  } else {
    std::fputc(static_cast<unsigned char>(c), out);
  }
}

void put_console_text(std::FILE* out, const char* text) {
  for (const char* p = text; *p != '\0'; ++p) put_console_char(out, static_cast<unsigned char>(*p));
}

void put_input_char(std::FILE* out, uint16_t c) {
  if (c != '\n' && c != '\r') put_console_char(out, c);
}

void put_input_text(std::FILE* out, const char* text) {
  for (const char* p = text; *p != '\0'; ++p) put_input_char(out, static_cast<unsigned char>(*p));
}

void abort_run(Decoder&) {
  throw recstore::RunStop{recstore::RunStop::Kind::kInterrupted, "\nAborted by user",
                          kExitInterrupted};
}

void poll_interrupt(Decoder& d) {
  if (platform::interrupt_requested()) abort_run(d);
}

void prompt_for_key(Decoder& d, const char* prompt) {
  std::fflush(d.console.out);
  std::fputs(prompt, d.console.err);
  std::fflush(d.console.err);
  // The user may change media while the program waits.
  platform::forget_directory_listings();
  int key = d.console.read_key ? d.console.read_key() : platform::read_key();
  if (key < 0) abort_run(d);
}

void check_memory(Decoder& d) {
  std::string code = platform::check_memory();
  if (!code.empty()) fatal_stop(d, msg::kMemoryError, code.c_str());
}

}  // namespace decoder
