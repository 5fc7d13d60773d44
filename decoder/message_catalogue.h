// The catalogue of gedimp's messages: every row of the message table with
// what follows its text, what causes it and what the user can do
// (decoder/message_advice.h), written for the man page and for
// docs/messages.md. The program message_catalogue writes both files from it,
// and its --check, a test of the suite, fails when they differ.
//
// Implemented in message_catalogue.cpp; catalogue_main.cpp is the program.
#pragma once

#include <string>

namespace decoder {

// Where the catalogue stands in docs/man/gedimp.1: between these two lines.
extern const char kCatalogueBegin[];
extern const char kCatalogueEnd[];

// The man page lines between the markers (the markers not included).
std::string catalogue_roff();
// The whole of docs/messages.md.
std::string catalogue_markdown();

// `page` with the part between the markers replaced by `catalogue`; false
// when the page lacks either marker.
bool splice_catalogue(const std::string& page, const std::string& catalogue, std::string* out);

}  // namespace decoder
