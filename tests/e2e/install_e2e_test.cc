// The program as a sysop installs it: `cmake --install` of this build into a
// folder of its own and the Debian package of the same files. The installed
// program answers --version and --help, reads its installed text library for
// a home that has none, still stops when neither has one, and its manual page
// renders without a warning. The package passes lintian and holds a hardened,
// stripped program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/options_record.h"
#include "e2e/run_program.h"
#include "support/temp_folder.h"

namespace lk::e2e {
namespace {

struct InstallE2eTest : ::testing::Test {
  InstallE2eTest() {
    t.MakeFolder("c/LK");
    config::OptionsRecord r;
    config::StoreText(r.VersionTag, "v1.0 ");
    r.SaverMinutes = 5;
    t.Write("c/LK/Lantkit.opt", config::EncodeOptions(r));
  }
  std::string Prefix() const { return t.PathOf("usr"); }
  std::string Program() const { return Prefix() + "/bin/lantkit"; }
  // The installed program without a terminal, its output in the log.
  std::optional<int> RunInstalled(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {Program()};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunToEnd(
        argv,
        {PathVariable(), "LANG=C.UTF-8", "LANTKIT_DRIVES=C=" + t.PathOf("c"), "LANTKIT=C:\\LK"},
        t.PathOf("run.log"));
  }
  bool Installed() {
    const auto status =
        RunToEnd({LK_CMAKE_COMMAND, "--install", LK_BINARY_DIR, "--prefix", Prefix()},
                 {PathVariable()}, t.PathOf("install.log"));
    return ExitedWith(status, 0);
  }

  // The Debian package of this build, packed into a folder of its own: its
  // path, or "" when cpack made none.
  std::string Pack() {
    const auto packed = RunToEnd({LK_CPACK_COMMAND, "-G", "DEB", "--config",
                                  LK_BINARY_DIR "/CPackConfig.cmake", "-B", t.PathOf("pkg")},
                                 {PathVariable()}, t.PathOf("cpack.log"));
    if (!ExitedWith(packed, 0)) return "";
    for (const auto& entry : std::filesystem::directory_iterator(t.PathOf("pkg"))) {
      if (entry.path().extension() == ".deb") return entry.path().string();
    }
    return "";
  }

  testing::TempFolder t;
};

TEST_F(InstallE2eTest, TheProgramItsLibraryAndItsManualGoInPlace) {
  ASSERT_TRUE(Installed()) << t.Read("install.log");
  for (const char* file : {"usr/bin/lantkit", "usr/share/lantkit/Lantkit.dat",
                           "usr/share/man/man1/lantkit.1.gz", "usr/share/doc/lantkit/README.md"}) {
    EXPECT_TRUE(t.Exists(file)) << file;
  }
  std::ifstream built(LK_BINARY_DIR "/Lantkit.dat", std::ios::binary);
  const std::string library{std::istreambuf_iterator<char>(built), {}};
  EXPECT_EQ(t.Read("usr/share/lantkit/Lantkit.dat"), library);
}

TEST_F(InstallE2eTest, VersionAndHelpFollowTheConventions) {
  ASSERT_TRUE(Installed()) << t.Read("install.log");
  EXPECT_TRUE(ExitedWith(RunInstalled({"--version"}), 0));
  EXPECT_TRUE(t.Read("run.log").starts_with("lantkit 1.0.0\n")) << t.Read("run.log");
  EXPECT_TRUE(ExitedWith(RunInstalled({"--help"}), 0));
  const std::string help = t.Read("run.log");
  EXPECT_NE(help.find("\nLantkit /ZeroByte;Drive:\\Dir\\FileSpec\n"), std::string::npos) << help;
  EXPECT_NE(help.find("--dosbox-conf=FILE"), std::string::npos) << help;
  // A DOS command line is never taken for an option.
  EXPECT_TRUE(ExitedWith(RunInstalled({"/?", "--help"}), 0));
  EXPECT_EQ(t.Read("run.log").find("--dosbox-conf"), std::string::npos) << t.Read("run.log");
  EXPECT_TRUE(ExitedWith(RunInstalled({"--dosbox-conf"}), 2));
  EXPECT_NE(t.Read("run.log").find("--dosbox-conf needs a file name"), std::string::npos);
}

TEST_F(InstallE2eTest, AHomeWithoutALibraryReadsTheInstalledOne) {
  ASSERT_TRUE(Installed()) << t.Read("install.log");
  // The syntax screen reads the text library first: with the installed one it
  // shows; with neither the program stops, names the home's file and ends
  // with the code of a missing file.
  EXPECT_TRUE(ExitedWith(RunInstalled({"/?"}), 0));
  EXPECT_NE(t.Read("run.log").find("Lantkit ZeroByte Utility"), std::string::npos)
      << t.Read("run.log");
  EXPECT_FALSE(t.Exists("c/LK/LANTKIT.DAT"));  // nothing was copied into the home
  std::filesystem::remove(t.PathOf("usr/share/lantkit/Lantkit.dat"));
  EXPECT_TRUE(ExitedWith(RunInstalled({"/?"}), 53));
  const std::string stop = t.Read("run.log");
  EXPECT_NE(stop.find("Lanternkit Text File Not Found!"), std::string::npos) << stop;
  EXPECT_NE(stop.find("File name : C:\\LK\\Lantkit.dat"), std::string::npos) << stop;
}

TEST_F(InstallE2eTest, TheManualPageRendersWithoutWarnings) {
  ASSERT_TRUE(OnPath("man")) << "man is missing: ./test and tools/setup.sh install man-db";
  ASSERT_TRUE(Installed()) << t.Read("install.log");
  // The source and the installed page as files, and the installed page by
  // name from its manual folder, as `man lantkit` finds it after install.
  const std::string man_folder = t.PathOf("usr/share/man");
  const std::vector<std::vector<std::string>> pages = {
      {"man", "--warnings", "-l", LK_SOURCE_DIR "/docs/lantkit.1"},
      {"man", "--warnings", "-l", t.PathOf("usr/share/man/man1/lantkit.1.gz")},
      {"man", "--warnings", "-M", man_folder, "lantkit"},
  };
  for (const std::vector<std::string>& command : pages) {
    const auto status =
        RunToEnd(command, {PathVariable(), "LC_ALL=C.UTF-8", "MANWIDTH=80"}, t.PathOf("man.log"));
    EXPECT_TRUE(ExitedWith(status, 0)) << command.back();
    const std::string text = t.Read("man.log");
    EXPECT_EQ(text.find("warning"), std::string::npos) << text;
    EXPECT_NE(text.find("LANTKIT_DOSBOX_CONF"), std::string::npos) << command.back();
  }
}

TEST_F(InstallE2eTest, TheDebianPackageHoldsTheSameFiles) {
  if (!OnPath("dpkg-deb")) GTEST_SKIP() << "dpkg-deb is not installed";
  const std::string deb = Pack();
  ASSERT_FALSE(deb.empty()) << t.Read("cpack.log");
  ASSERT_TRUE(
      ExitedWith(RunToEnd({"dpkg-deb", "-c", deb}, {PathVariable()}, t.PathOf("c.log")), 0));
  const std::string contents = t.Read("c.log");
  for (const char* file :
       {"./usr/bin/lantkit", "./usr/share/lantkit/Lantkit.dat", "./usr/share/man/man1/lantkit.1.gz",
        "./usr/share/doc/lantkit/copyright", "./usr/share/doc/lantkit/changelog.Debian.gz",
        "./usr/share/doc/lantkit/examples/crontab", "./usr/share/doc/lantkit/examples/dosbox.conf",
        "./usr/share/doc/lantkit/examples/lantkit.conf"}) {
    EXPECT_NE(contents.find(file), std::string::npos) << file << "\n" << contents;
  }
  ASSERT_TRUE(ExitedWith(RunToEnd({"dpkg-deb", "-f", deb, "Package", "Version", "Depends"},
                                  {PathVariable()}, t.PathOf("f.log")),
                         0));
  const std::string fields = t.Read("f.log");
  EXPECT_NE(fields.find("Package: lantkit\n"), std::string::npos) << fields;
  EXPECT_NE(fields.find("Version: 1.0.0-1\n"), std::string::npos) << fields;
  EXPECT_NE(fields.find("libtinfo"), std::string::npos) << fields;
}

// lintian, as Debian checks its own packages: no error and no warning. The
// tags the package overrides say why in its overrides file.
TEST_F(InstallE2eTest, TheDebianPackagePassesLintian) {
  if (!OnPath("lintian")) GTEST_SKIP() << "lintian is not installed (tools/setup.sh installs it)";
  const std::string deb = Pack();
  ASSERT_FALSE(deb.empty()) << t.Read("cpack.log");
  const auto status =
      RunToEnd({"lintian", "--fail-on", "error,warning", "--display-info", deb},
               {PathVariable(), "LC_ALL=C.UTF-8", "HOME=" + t.str()}, t.PathOf("lintian.log"));
  const std::string report = t.Read("lintian.log");
  EXPECT_TRUE(ExitedWith(status, 0)) << report;
  for (const char* tag : {"\nE: ", "\nW: "}) {
    EXPECT_EQ(("\n" + report).find(tag), std::string::npos) << report;
  }
}

// The packed program as Debian builds its own: a position-independent
// executable with a read-only GOT after relocation, stack protection and
// fortified calls, stripped of symbols and compiler notes.
TEST_F(InstallE2eTest, ThePackedProgramIsHardenedAndStripped) {
#ifndef LK_HARDENED
  GTEST_SKIP() << "this build is not hardened (the sanitizer build)";
#endif
  if (!OnPath("dpkg-deb")) GTEST_SKIP() << "dpkg-deb is not installed";
  ASSERT_TRUE(OnPath("readelf")) << "readelf is missing (binutils)";
  const std::string deb = Pack();
  ASSERT_FALSE(deb.empty()) << t.Read("cpack.log");
  ASSERT_TRUE(ExitedWith(
      RunToEnd({"dpkg-deb", "-x", deb, t.PathOf("root")}, {PathVariable()}, t.PathOf("x.log")), 0))
      << t.Read("x.log");
  const std::string program = t.PathOf("root/usr/bin/lantkit");
  ASSERT_TRUE(ExitedWith(RunToEnd({"readelf", "-W", "--file-header", "--program-headers",
                                   "--section-headers", "--dynamic", "--dyn-syms", program},
                                  {PathVariable(), "LC_ALL=C"}, t.PathOf("elf.log")),
                         0));
  const std::string elf = t.Read("elf.log");
  for (const char* present : {"DYN (Position-Independent Executable file)", "GNU_RELRO", "BIND_NOW",
                              "__stack_chk_fail", "_chk@"}) {
    EXPECT_NE(elf.find(present), std::string::npos) << present << "\n" << elf;
  }
  for (const char* absent : {" .symtab ", " .comment ", " .note ", " .debug_info "}) {
    EXPECT_EQ(elf.find(absent), std::string::npos) << absent << "\n" << elf;
  }
}

}  // namespace
}  // namespace lk::e2e
