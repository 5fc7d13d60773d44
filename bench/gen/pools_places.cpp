// Place parts. Every town lies in one county, every county in one region and
// every region in one country, so a place of 1 to 4 parts is a suffix of a
// town's chain and the database interns each chain part once.
#include "bench/gen/pools.h"

namespace bench_gen {
namespace {

// One row of a place table. A row is known to the next finer table only by its position, so a row
// inserted in the middle means renumbering the parents in that finer table; one added at the end
// leaves them valid.
struct Part {
  const char* name;
  std::size_t parent;  // index into the next coarser table
};

// The coarsest level, without parents: kRegions refers to these by position, 0 for USA, 1 for
// Canada and so on.
constexpr const char* kCountries[] = {
    "USA",    "Canada", "England",     "Scotland", "Ireland", "Germany",
    "France", "Sweden", "Netherlands", "Spain",    "Italy",   "Switzerland",
};

constexpr Part kRegions[] = {
    {"Mass.", 0},     {"Connecticut", 0},  {"New York", 0},    {"Pennsylvania", 0},
    {"Virginia", 0},  {"Ohio", 0},         {"Maine", 0},       {"California", 0},
    {"Qu'ebec", 1},   {"Ontario", 1},      {"Nova Scotia", 1}, {"Yorkshire", 2},
    {"Kent", 2},      {"Devon", 2},        {"Lanarkshire", 3}, {"Cork", 4},
    {"Pfalz", 5},     {"W:urttemberg", 5}, {"Hessen", 5},      {"Baden", 5},
    {"Normandie", 6}, {"Bretagne", 6},     {"Sk*ane", 7},      {"V:armland", 7},
    {"Holland", 8},   {"Andaluc'ia", 9},   {"Liguria", 10},    {"Z:urich", 11},
};

// Names may repeat, since the position identifies a row: York at 14 belongs to region 6 (Maine),
// York at 18 to region 9 (Ontario).
constexpr Part kCounties[] = {
    {"Essex", 0},         {"Suffolk", 0},      {"Middlesex", 0},  {"Worcester", 0}, {"Plymouth", 0},
    {"Barnstable", 0},    {"Hartford", 1},     {"New Haven", 1},  {"Albany", 2},    {"Ulster", 2},
    {"Lancaster", 3},     {"Berks", 3},        {"Augusta", 4},    {"Hamilton", 5},  {"York", 6},
    {"San Francisco", 7}, {"Montr'eal", 8},    {"Qu'ebec", 8},    {"York", 9},      {"Halifax", 10},
    {"West Riding", 11},  {"Canterbury", 12},  {"Exeter", 13},    {"Glasgow", 14},  {"Cork", 15},
    {"Zweibr:ucken", 16}, {"Ludwigsburg", 17}, {"Darmstadt", 18}, {"Mannheim", 19}, {"Rouen", 20},
    {"Rennes", 21},       {"Malm:ohus", 22},   {"Karlstad", 23},  {"Leiden", 24},   {"C'adiz", 25},
    {"Genova", 26},       {"Winterthur", 27},
};

// The generator picks a town by a random number modulo the number of rows, so a country with more
// towns turns up more often, and adding, removing or moving a row changes the output for a given
// seed. Two towns share the name Halifax: row 51 leads through county 19 and region 10 to Canada,
// row 55 through county 20 and region 11 to England.
constexpr Part kTowns[] = {
    {"Salem", 0},          {"Marblehead", 0},    {"Danvers", 0},    {"Ipswich", 0},
    {"Newbury", 0},        {"Beverly", 0},       {"Topsfield", 0},  {"Andover", 0},
    {"Boston", 1},         {"Roxbury", 1},       {"Dorchester", 1}, {"Lowell", 2},
    {"Concord", 2},        {"Cambridge", 2},     {"Lexington", 2},  {"Sudbury", 2},
    {"Worcester", 3},      {"Lancaster", 3},     {"Mendon", 3},     {"Plymouth", 4},
    {"Duxbury", 4},        {"Marshfield", 4},    {"Scituate", 4},   {"Barnstable", 5},
    {"Eastham", 5},        {"Yarmouth", 5},      {"Sandwich", 5},   {"Hartford", 6},
    {"Windsor", 6},        {"Wethersfield", 6},  {"New Haven", 7},  {"Milford", 7},
    {"Albany", 8},         {"Schenectady", 8},   {"Kingston", 9},   {"New Paltz", 9},
    {"Lancaster", 10},     {"Lititz", 10},       {"Reading", 11},   {"Kutztown", 11},
    {"Staunton", 12},      {"Cincinnati", 13},   {"York", 14},      {"Kittery", 14},
    {"San Francisco", 15}, {"Montr'eal", 16},    {"Lachine", 16},   {"Qu'ebec", 17},
    {"L'evis", 17},        {"Beauport", 17},     {"Toronto", 18},   {"Halifax", 19},
    {"Lunenburg", 19},     {"Leeds", 20},        {"Bradford", 20},  {"Halifax", 20},
    {"Canterbury", 21},    {"Dover", 21},        {"Exeter", 22},    {"Tiverton", 22},
    {"Glasgow", 23},       {"Paisley", 23},      {"Cork", 24},      {"Kinsale", 24},
    {"W:orth", 25},        {"Zweibr:ucken", 25}, {"Homburg", 25},   {"Ludwigsburg", 26},
    {"Marbach", 26},       {"Darmstadt", 27},    {"Dieburg", 27},   {"Mannheim", 28},
    {"Schwetzingen", 28},  {"Rouen", 29},        {"Dieppe", 29},    {"Rennes", 30},
    {"Saint-Malo", 30},    {"Malm:o", 31},       {"Lund", 31},      {"Ystad", 31},
    {"Karlstad", 32},      {"Arvika", 32},       {"Leiden", 33},    {"Delft", 33},
    {"C'adiz", 34},        {"Jerez", 34},        {"Genova", 35},    {"Chiavari", 35},
    {"Winterthur", 36},    {"B:ulach", 36},
};

// Taking the array by reference lets the compiler deduce its length; a plain pointer does not
// compile here.
template <typename T, std::size_t N>
constexpr std::size_t count(const T (&)[N]) {
  return N;
}

// The part tables above hold pointers inside a struct, so they are exposed
// through name tables built once.
template <std::size_t N>
struct Names {
  // Pool needs a contiguous array of pointers, and in a Part table the names are separated by the
  // parent indexes.
  const char* items[N];
};
// Copies the names in table order, so index i means the same place in the name table and in the
// Part table. Callers rely on this when they use one town number both for towns().items and for
// county_of().
template <std::size_t N>
constexpr Names<N> names_of(const Part (&parts)[N]) {
  // The braces matter: before C++20 a constexpr function may not define a variable without
  // initializing it.
  Names<N> out{};
  for (std::size_t i = 0; i < N; ++i) out.items[i] = parts[i].name;
  return out;
}

// These have static storage because the pools below hand out pointers into them, which stay valid
// for the whole run.
constexpr auto kTownNames = names_of(kTowns);
constexpr auto kCountyNames = names_of(kCounties);
constexpr auto kRegionNames = names_of(kRegions);

}  // namespace

// The size is taken from the Part table; names_of() gives the name table the same length.
Pool towns() { return {kTownNames.items, count(kTowns)}; }
Pool counties() { return {kCountyNames.items, count(kCounties)}; }
Pool regions() { return {kRegionNames.items, count(kRegions)}; }
Pool countries() { return {kCountries, count(kCountries)}; }

// The three lookups climb one level each and are meant to be chained: town 0 (Salem) gives county
// 0 (Essex), region 0 (Mass.) and country 0 (USA). The index is not checked, so it must be below
// the size of the matching pool.
std::size_t county_of(std::size_t town) { return kTowns[town].parent; }
std::size_t region_of(std::size_t county) { return kCounties[county].parent; }
std::size_t country_of(std::size_t region) { return kRegions[region].parent; }

}  // namespace bench_gen
