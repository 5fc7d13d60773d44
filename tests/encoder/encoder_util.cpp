#include "encoder_util.h"

#include <ftw.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "encoder/stop.h"
#include "recstore/coding.h"
#include "recstore/dbfile.h"
#include "recstore/format.h"

namespace encoder_test {
namespace {

int remove_entry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

}  // namespace

TempDir::TempDir() {
  // Short names: the programs cut names at 60 characters.
  std::string pattern = "/tmp/enc.XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = buf.data();
}

TempDir::~TempDir() { nftw(path_.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS); }

TmpfsMount::TmpfsMount(unsigned kilobytes) {
  std::string options = "size=" + std::to_string(kilobytes) + "k";
  mounted_ =
      geteuid() == 0 && ::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, options.c_str()) == 0;
}

TmpfsMount::~TmpfsMount() {
  if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
}

std::string read_file(const std::string& host_path) {
  std::ifstream in(host_path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_file(const std::string& host_path, const std::string& bytes) {
  std::ofstream out(host_path, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + host_path);
}

bool exists(const std::string& host_path) {
  struct stat st;
  return ::stat(host_path.c_str(), &st) == 0;
}

void set_up_store(recstore::RecordStore& store) {
  store.set_format_version(2);
  recstore::init_header(store);
  recstore::put_le16(store.header() + recstore::header::kMagic, recstore::header::kMagicV2);
}

namespace {

uint8_t* new_record(recstore::RecordStore& store, recstore::RecordKind kind, uint16_t* n) {
  if (store.add_record(kind, n) != recstore::kOk) throw std::runtime_error("add_record");
  uint8_t* record = store.record_ptr(kind, *n);
  if (record == nullptr) throw std::runtime_error("record_ptr");
  return record;
}

}  // namespace

uint16_t add_subject(recstore::RecordStore& store, uint16_t number, uint16_t father,
                     uint16_t mother) {
  uint16_t n = 0;
  uint8_t* s = new_record(store, recstore::RecordKind::Subject, &n);
  recstore::init_subject(s);
  recstore::put_be16(s + recstore::subject::kFather, father);
  recstore::put_be16(s + recstore::subject::kMother, mother);
  recstore::put_le16(s + recstore::subject::kNumber, number);
  return n;
}

uint16_t add_title(recstore::RecordStore& store, uint16_t number, uint16_t author,
                   uint16_t repository) {
  uint16_t n = 0;
  uint8_t* s = new_record(store, recstore::RecordKind::Subject, &n);
  std::fill(s, s + recstore::subject::kSize, 0);
  recstore::put_be16(s + recstore::subject::kAuthor, author);
  recstore::put_be16(s + recstore::subject::kRepository, repository);
  recstore::put_le16(s + recstore::subject::kNumber, number);
  return n;
}

uint16_t add_marriage(recstore::RecordStore& store, uint16_t number, uint16_t husband,
                      uint16_t wife) {
  uint16_t n = 0;
  uint8_t* m = new_record(store, recstore::RecordKind::Marriage, &n);
  recstore::init_marriage(m);
  recstore::put_be16(m + recstore::marriage::kHusband, husband);
  recstore::put_be16(m + recstore::marriage::kWife, wife);
  recstore::put_le16(m + recstore::marriage::kNumber, number);
  return n;
}

std::string stop_output(const std::function<void()>& body, int* code) {
  *code = -1;
  testing::internal::CaptureStdout();
  try {
    body();
  } catch (const encoder::FatalStop& stop) {
    *code = stop.code;
  }
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

}  // namespace encoder_test
