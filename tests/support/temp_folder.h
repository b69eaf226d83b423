// A host folder for one test, removed with everything in it when the test
// ends. Drives of the DOS file layer are pointed at such folders. The folder
// is made by mkdtemp (owner only, never an existing one) and held as its
// canonical path, so that paths the code under test resolves compare equal.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace lk::testing {

class TempFolder {
 public:
  TempFolder() : TempFolder(std::filesystem::temp_directory_path()) {}
  // Inside `parent`, for a test that needs a file system of its own kind.
  explicit TempFolder(const std::filesystem::path& parent) {
    std::string pattern = (parent / "lk_test_XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = std::filesystem::canonical(pattern);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  // The host path of `relative`; the folder itself for an empty one.
  std::string PathOf(const std::string& relative) const {
    return relative.empty() ? str() : (path_ / relative).string();
  }

  // Writes a file (relative to the folder), making the folders on the way.
  void Write(const std::string& relative, std::string_view bytes = {}) const {
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string Read(const std::string& relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // True for any entry, a dangling link included.
  bool Exists(const std::string& relative) const {
    struct stat st {};
    return lstat(PathOf(relative).c_str(), &st) == 0;
  }
  void MakeFolder(const std::string& relative) const {
    std::filesystem::create_directories(path_ / relative);
  }
  // Owner-write bit off (DOS read-only) or back on.
  void ReadOnly(const std::string& relative, bool on = true) const {
    using std::filesystem::perm_options;
    std::filesystem::permissions(path_ / relative, std::filesystem::perms::owner_write,
                                 on ? perm_options::remove : perm_options::add);
  }

 private:
  std::filesystem::path path_;
};

}  // namespace lk::testing
