#include "every_kind_e2e_util.h"

namespace e2e {

// Every kind of record: individuals with each status, flags, interests, a
// reference code, a change date, a number, a note of two paragraphs and a
// source text; an adopted child of a family, a fostered one, one adopted
// without parents; a residence with and without details; events with
// sources and certainties; a family with a Marriage and one of children
// only; footnotes with and without a title record, one naming a submitter;
// a title record with all its lines and a text.
const char kEveryKindGed[] =
    "0 HEAD\n1 SOUR TEST\n1 CHAR ANSEL\n1 FILE EVERY.GED\n2 NUMB 3\n"
    "0 @I1@ INDI\n1 NAME Jan /Dual/\n1 SEX M\n1 NUMB 41\n1 CHAN\n2 DATE 3 APR 1995\n"
    "1 BIRT\n2 DATE 5 JUN 1775\n2 PLAC Salem, Essex\n2 SOUR @S1@\n2 QUAY 3\n"
    "1 DEAT\n2 DATE ABT 1840\n2 QUAY 1\n1 EMPL\n2 DATE 1800\n1 LVG\n1 ATTR *,a\n"
    "1 ANCI HIGH\n1 DESI LOW\n1 REFN AB12\n1 OCCU Cooper\n1 SOUR Diary of Jan\n"
    "1 NOTE First paragraph.\n2 CONT Its second line.\n1 NOTE Second paragraph.\n"
    "1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Eva /Dual/\n1 SEX F\n1 ILLE\n1 LVG\n1 RESI\n2 PLAC Boston\n"
    "1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Ada /Dual/\n1 SEX F\n1 ADOP\n2 DATE 1801\n1 FAMC @F1@\n"
    "0 @I4@ INDI\n1 NAME Tom /Dual/\n1 SEX M\n1 STIL\n1 FOST\n1 FAMC @F1@\n"
    "0 @I5@ INDI\n1 NAME Ned /Lone/\n1 SEX M\n1 ADOP\n2 DATE 1790\n2 PLAC Lynn\n"
    "1 BURI\n2 DATE 1830\n2 SOUR Parish book, p. 4\n2 QUAY 0\n"
    "0 @I6@ INDI\n1 NAME Kit /Dual/\n1 SEX U\n1 RESI\n1 FAMC @F2@\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 NUMB 7\n1 MARR\n2 DATE 1799\n2 SOUR @S1@\n"
    "2 QUAY 2\n1 DIV\n2 DATE 1820\n1 ATTR x\n1 CHIL @I3@\n1 CHIL @I4@\n"
    "0 @F2@ FAM\n1 HUSB @I5@\n1 CHIL @I6@\n"
    "0 @S1@ SOUR Register, vol. 3, p. 12\n1 TITL @T1@\n1 TEXT Entries of 1770\n"
    "1 SUBM @I5@\n"
    "0 @T1@ TITL Records of the First Church\n1 AUTH Richard Pierce\n1 PUBL Salem\n"
    "1 SERS Essex Series\n1 CALN F74\n1 ABBR First Church\n1 REFN FCS\n1 NUMB 90\n"
    "1 TEXT Transcribed from the registers.\n2 CONT Baptisms and burials.\n"
    "0 TRLR\n";

}  // namespace e2e
