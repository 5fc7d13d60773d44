// gedimp: GEDCOM file to ORVALE III database.
#include "decoder/driver.h"

int main(int argc, char** argv) { return decoder::gedimp_main(argc, argv); }
