// A temporary host folder for tests of the DOS file layer, removed with all it
// holds when the test ends. Paths are relative to its top.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace lk::test_support {

class TempTree {
 public:
  TempTree() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/lk_test_XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    top_ = std::filesystem::canonical(pattern).string();
  }
  ~TempTree() {
    std::error_code ignored;
    std::filesystem::remove_all(top_, ignored);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::string& top() const { return top_; }
  std::string Path(const std::string& rel) const { return rel.empty() ? top_ : top_ + "/" + rel; }

  void Folder(const std::string& rel) const { std::filesystem::create_directories(Path(rel)); }
  void File(const std::string& rel, const std::string& bytes = {}) const {
    std::ofstream(Path(rel), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& rel) const {
    std::ifstream in(Path(rel), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  bool Has(const std::string& rel) const {
    struct stat st {};
    return lstat(Path(rel).c_str(), &st) == 0;
  }
  // Owner-write bit off (DOS read-only) or back on.
  void ReadOnly(const std::string& rel, bool on = true) const {
    using std::filesystem::perms;
    std::filesystem::permissions(
        Path(rel), perms::owner_write,
        on ? std::filesystem::perm_options::remove : std::filesystem::perm_options::add);
  }

 private:
  std::string top_;
};

}  // namespace lk::test_support
