// Buffered streams over File: the reader's refill and text-mode input, the
// writer's buffer with text-mode output and sticky errors.
#include <cstring>
#include <utility>

#include "platform/files.h"

namespace platform {
namespace {
constexpr int kCtrlZ = 0x1A;  // ends a text file on DOS, whatever follows
}  // namespace

bool Reader::open(const std::string& dos_name) {
  close();
  return file_.open(dos_name, OpenMode::Read);
}

bool Reader::open_host(const std::string& host_path) {
  close();
  return file_.open_host(host_path, OpenMode::Read);
}

void Reader::close() {
  file_.close();
  failed_ = false;
  at_eof_ = false;
  pos_ = end_ = 0;
  raw_used_ = 0;
}

bool Reader::rewind() {
  failed_ = false;
  at_eof_ = false;
  pos_ = end_ = 0;
  raw_used_ = 0;
  if (file_.seek(0)) return true;
  failed_ = true;
  return false;
}

void Reader::read_utf16(ByteOrder order) {
  if (!raw_) raw_.reset(new unsigned char[kRawSize]);
  order_ = order;
  raw_used_ = 0;
}

void Reader::read_bytes() {
  raw_.reset();
  raw_used_ = 0;
}

bool Reader::refill_utf16() {
  static_assert(utf8_size_of_utf16(kRawSize) <= sizeof buf_,
                "the UTF-8 form of a read fits the buffer");
  for (;;) {
    if (!at_eof_) {
      size_t got = 0;
      if (file_.read(raw_.get() + raw_used_, kRawSize - raw_used_, &got) == IoStatus::Error) {
        failed_ = true;
        return false;
      }
      if (got == 0) at_eof_ = true;
      raw_used_ += got;
    }
    size_t consumed = 0;
    end_ = utf16_to_utf8(raw_.get(), raw_used_, order_, at_eof_, buf_, &consumed);
    raw_used_ -= consumed;
    std::memmove(raw_.get(), raw_.get() + consumed, raw_used_);
    if (end_ > 0) return true;
    if (at_eof_) return false;
  }
}

bool Reader::refill() {
  pos_ = end_ = 0;
  if (raw_ && !failed_ && (!at_eof_ || raw_used_ > 0)) return refill_utf16();
  if (at_eof_ || failed_) return false;
  size_t got = 0;
  if (file_.read(buf_, sizeof buf_, &got) == IoStatus::Error) {
    failed_ = true;
    return false;
  }
  if (got == 0) {
    at_eof_ = true;
    return false;
  }
  end_ = got;
  return true;
}

int Reader::get_slow() {
  if (pos_ >= end_ && !refill()) return -1;
  int c = buf_[pos_++];
  if (!text_) return c;
  if (c == kCtrlZ) {
    at_eof_ = true;  // nothing after it is delivered, not even by later calls
    pos_ = end_;
    return -1;
  }
  if (c != '\r') return c;
  // CR LF becomes "\n"; a CR followed by anything else stays a CR, and the
  // byte after it is left for the next call.
  if (pos_ >= end_ && !refill()) return '\r';
  if (buf_[pos_] != '\n') return '\r';
  ++pos_;
  return '\n';
}

Writer::~Writer() { close(); }

bool Writer::open(const std::string& dos_name, OpenMode mode) {
  close();
  status_ = IoStatus::Ok;
  used_ = 0;
  return file_.open(dos_name, mode);
}

void Writer::open_file(File&& file) {
  close();
  status_ = IoStatus::Ok;
  used_ = 0;
  file_ = std::move(file);
}

void Writer::put_raw(char c) {
  if (used_ == sizeof buf_) flush();
  buf_[used_++] = c;
}

void Writer::put(char c) {
  if (text_ && c == '\n') put_raw('\r');
  put_raw(c);
}

void Writer::write(const char* s, size_t n) {
  if (text_) {
    for (size_t i = 0; i < n; ++i) put(s[i]);
    return;
  }
  while (n > 0) {
    if (used_ == sizeof buf_) flush();
    size_t take = sizeof buf_ - used_;
    if (take > n) take = n;
    std::memcpy(buf_ + used_, s, take);
    used_ += take;
    s += take;
    n -= take;
  }
}

IoStatus Writer::flush() {
  if (used_ > 0) {
    // After the first failure the output is dropped: the status says so.
    if (status_ == IoStatus::Ok) status_ = file_.write(buf_, used_);
    used_ = 0;
  }
  return status_;
}

IoStatus Writer::close() {
  IoStatus s = flush();
  file_.close();
  return s;
}

}  // namespace platform
