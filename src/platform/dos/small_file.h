// The small files the program reads before it knows its drives (dosbox.conf,
// the settings files) are read whole through one descriptor: opened without
// waiting for a writer (a FIFO would block), looked at with fstat on that
// descriptor and read from it, so the file checked is the file read.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>

namespace lk::platform {

class SmallFile {
 public:
  explicit SmallFile(const std::string& path);
  ~SmallFile();
  SmallFile(const SmallFile&) = delete;
  SmallFile& operator=(const SmallFile&) = delete;

  // False when it could not be opened or looked at; error() says why (errno).
  bool ok() const { return fd_ >= 0; }
  int error() const { return error_; }
  const struct stat& status() const { return status_; }

  enum class Read { kRead, kFailed, kTooLarge };
  // The whole text, refused once it passes limit bytes (a file may grow
  // while it is read). On kFailed, error() says why.
  Read ReadAll(std::size_t limit, std::string& text);

 private:
  int fd_ = -1;
  int error_ = 0;
  struct stat status_ {};
};

}  // namespace lk::platform
