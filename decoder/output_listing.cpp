// The cross reference listing (/C): the identifier lists (the five kinds,
// then the shared notes when there are any), the family table and the flag
// labels, written beside the database as <name>.CRF once
// the database file is written. A text file: every line ends in CR LF.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "decoder/context.h"
#include "decoder/messages.h"
#include "decoder/output_file.h"
#include "decoder/passes.h"
#include "decoder/xref.h"
#include "platform/files.h"
#include "recstore/format.h"
#include "recstore/record_codecs.h"

namespace decoder {
namespace {

namespace hdr = recstore::header;

constexpr XrefKind kListingOrder[] = {XrefKind::Indi, XrefKind::Fam, XrefKind::Sour, XrefKind::Titl,
                                      XrefKind::Subm};
constexpr unsigned kItemsPerLine = 4;
constexpr size_t kLabelWidth = 8;  // the label column of identifiers of up to 8 characters
constexpr unsigned kFamiliesPerLine = 2;
constexpr unsigned kFlagLabelShown = 6;  // characters of a label shown
constexpr unsigned kFirstMarriageFlag = 9;

// The listing's file, written in text mode (each "\n" becomes CR LF).
class Listing {
 public:
  explicit Listing(platform::Writer& out) : out_(out) {}
  void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

 private:
  platform::Writer& out_;
};

void Listing::printf(const char* format, ...) {
  // Most pieces fit the buffer; one with a long identifier is formed again
  // in a string of its size.
  char buffer[256];
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n > 0 && static_cast<size_t>(n) < sizeof buffer) {
    out_.write(buffer, static_cast<size_t>(n));
  } else if (n > 0) {
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(&text[0], text.size(), format, again);
    out_.write(text.data(), static_cast<size_t>(n));
  }
  va_end(again);
}

// The label column is 8 wide, as long as no identifier of the kind is
// longer; otherwise as wide as the longest and one blank, so that the
// columns of a kind stay aligned and a label never runs into its value.
int label_width(Decoder& d, XrefKind kind) {
  size_t longest = kLabelWidth;
  for (uint16_t j = 0; j < d.xrefs.count(kind); ++j) {
    const size_t length = std::strlen(d.xrefs.identifier(kind, j));
    if (length > kLabelWidth && length + 1 > longest) longest = length + 1;
  }
  return static_cast<int>(longest);
}

void list_kind(Decoder& d, Listing& out, XrefKind kind) {
  const uint16_t count = d.xrefs.count(kind);
  const int width = label_width(d, kind);
  const char* value_heading = kind == XrefKind::Fam ? "ITEM" : "REC";
  out.printf("\n\n                    Contents of cross %s ref table (%u items)\n",
             XrefTable::name(kind), static_cast<unsigned>(count));
  for (unsigned k = 0; k < kItemsPerLine; ++k) {
    out.printf("%-*s%5s%s", width, "LABEL", value_heading,
               k == kItemsPerLine - 1 ? "\n" : "         ");
  }
  for (uint16_t j = 0; j < count; ++j) {
    out.printf("%-*s%5u%s", width, d.xrefs.identifier(kind, j),
               static_cast<unsigned>(d.xrefs.value(kind, j)),
               j % kItemsPerLine == kItemsPerLine - 1 ? "\n" : "         ");
  }
}

void list_families(Decoder& d, Listing& out) {
  const char* heading = "  FAM  ITEM   REC  HUSB  WIFE";
  out.printf("\n\n                                   Family list\n%s       %s\n\n", heading,
             heading);
  for (uint16_t i = 0; i < d.families.made(); ++i) {
    const FamilyEntry* f = d.families.at(i);
    out.printf("%5u %5u %5u %5u %5u%s", static_cast<unsigned>(f->number), static_cast<unsigned>(i),
               static_cast<unsigned>(f->marriage), static_cast<unsigned>(f->husband),
               static_cast<unsigned>(f->wife),
               i % kFamiliesPerLine == kFamiliesPerLine - 1 ? "\n" : "       ");
  }
}

// A label up to its first '$' fill character.
void list_flag(Decoder& d, Listing& out, unsigned flag) {
  const char* label =
      reinterpret_cast<const char*>(recstore::header_fields::flag_entry(d.store.header(), flag));
  unsigned n = 0;
  while (n < kFlagLabelShown && label[n] != '$') ++n;
  out.printf("     %.*s\n", static_cast<int>(n), label);
}

void list_flags(Decoder& d, Listing& out) {
  if (d.individual_flag_count == 0) return;
  out.printf("\n\nIndividual Flags\n\n");
  for (unsigned k = 0; k < d.individual_flag_count && k < kFirstMarriageFlag; ++k) {
    list_flag(d, out, k);
  }
  out.printf("\n\nMarriage Flags\n\n");
  for (unsigned k = 0; k < d.marriage_flag_count && kFirstMarriageFlag + k < hdr::kFlagCount; ++k) {
    list_flag(d, out, kFirstMarriageFlag + k);
  }
}

}  // namespace

void write_cross_reference_listing(Decoder& d) {
  // FAMILY.EDB gives FAMILY.CRF.
  std::string name = d.output_name;
  name.replace(name.size() >= 3 ? name.size() - 3 : 0, 3, "CRF");

  // Like the database, it replaces a listing of its name only when complete.
  OutputFile output;
  if (!output.open(name)) fatal_stop(d, msg::kCantCreate, name.c_str());
  platform::Writer file(true);
  file.open_file(std::move(output.file()));
  Listing out(file);
  for (XrefKind kind : kListingOrder) list_kind(d, out, kind);
  // A file without note records lists exactly the five kinds.
  if (d.xrefs.count(XrefKind::Note) != 0) list_kind(d, out, XrefKind::Note);
  list_families(d, out);
  list_flags(d, out);
  // A listing that cannot be written whole is no listing: the same stop.
  if (file.close() != platform::IoStatus::Ok) fatal_stop(d, msg::kCantCreate, name.c_str());
  output.commit(d, name);
}

}  // namespace decoder
