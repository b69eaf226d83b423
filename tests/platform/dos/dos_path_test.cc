/*
 * Covers the text side of DOS names, with no file system involved. ParseDosPath breaks a path into
 * drive, root flag and components or raises an error number, and the smaller functions judge
 * single names: legal eight-plus-three form, device names and ASCII case folding. Parsing is more
 * lenient than the name check, so a component that parses need not be a legal name.
 */
#include "platform/dos/dos_path.h"

#include <gtest/gtest.h>

#include "support/error_of.h"

namespace lk::platform {
namespace {

using testing::ErrorOf;

// Both slashes separate, and a run of them counts as one. The drive letter is put in capitals, but
// components keep their spelling.
TEST(DosPathTest, SplitsDriveRootAndComponents) {
  const DosPath p = ParseDosPath("c:\\PCB1/node\\\\Lantkit.opt");
  EXPECT_EQ(p.drive, 'C');
  EXPECT_TRUE(p.from_root);
  EXPECT_EQ(p.components, (std::vector<std::string>{"PCB1", "node", "Lantkit.opt"}));
  EXPECT_FALSE(p.trailing_separator);
}

TEST(DosPathTest, RelativeDriveRelativeAndFolderForms) {
  const DosPath relative = ParseDosPath("..\\x.txt");
  EXPECT_FALSE(relative.drive);
  EXPECT_FALSE(relative.from_root);
  EXPECT_EQ(relative.components, (std::vector<std::string>{"..", "x.txt"}));

  // A drive letter without a separator behind it leaves from_root false: the path starts at that
  // drive's current folder.
  const DosPath drive_relative = ParseDosPath("d:*.*");
  EXPECT_EQ(drive_relative.drive, 'D');
  EXPECT_FALSE(drive_relative.from_root);
  EXPECT_EQ(drive_relative.components, (std::vector<std::string>{"*.*"}));

  const DosPath folder = ParseDosPath("C:\\LK\\");
  EXPECT_TRUE(folder.trailing_separator);
  // For the root alone the separator is the root itself and is not reported as trailing.
  EXPECT_TRUE(ParseDosPath("\\").components.empty());
  EXPECT_FALSE(ParseDosPath("\\").trailing_separator);
}

// Unusable text gives 64 and too much of it 76, where exactly kMaxDosPath characters still pass.
// Expected 0 means that nothing was raised: quotes, shell characters and high bytes are ordinary
// text here.
TEST(DosPathTest, BadTextGivesItsNumber) {
  struct Case {
    std::string text;
    int code;
  } cases[] = {
      {"", 64},
      {std::string("A\0B", 3), 64},
      {"A\tB", 64},
      {"1:\\X", 64},
      {"C:\\A:B", 64},
      {std::string(kMaxDosPath + 1, 'A'), 76},
      {std::string(kMaxDosPath, 'A'), 0},
      {"it's \"a\";$(touch x)", 0},
      {"\xE9t\xC9.txt", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf([&] { ParseDosPath(c.text); }), c.code) << c.text;
}

// The base needs one to eight characters, and a dot needs one to three behind it. High bytes are
// legal; blanks and characters such as + ; [ are not.
TEST(DosPathTest, Legal83Names) {
  struct Case {
    const char* name;
    bool legal;
  } cases[] = {
      {"A", true},          {"ABCDEFGH.TXT", true}, {"readme.txt", true},
      {"A.B", true},        {"\x80\xE9.DAT", true}, {"$~!#%&-@.^_", true},
      {"ABCDEFGHI", false}, {"A.TEXT", false},      {".profile", false},
      {"A.", false},        {"A.B.C", false},       {"A B.TXT", false},
      {"A+B", false},       {"A;B", false},         {"A[1]", false},
      {"", false},          {".", false},           {"..", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsLegal83Name(c.name), c.legal) << c.name;
}

// The part before the first dot decides, and all of it must match: "Lpt1.txt" is LPT1, while
// "NULL" and ".NUL" are no devices. The COM names stop at 4.
TEST(DosPathTest, DeviceNamesInAnyCaseAndWithAnyExtension) {
  EXPECT_EQ(DeviceName("nul"), "NUL");
  EXPECT_EQ(DeviceName("Lpt1.txt"), "LPT1");
  EXPECT_EQ(DeviceName("COM4"), "COM4");
  EXPECT_FALSE(DeviceName("COM5"));
  EXPECT_FALSE(DeviceName("NULL"));
  EXPECT_FALSE(DeviceName(".NUL"));
  EXPECT_FALSE(DeviceName(""));
}

// High bytes depend on a code page, so they pass unchanged and compare as different even if they
// are the two cases of one letter.
TEST(DosPathTest, CaseFoldingTouchesOnlyAsciiLetters) {
  EXPECT_EQ(AsciiUpper("abc\xE9z"), "ABC\xE9Z");
  EXPECT_EQ(AsciiLower("ABC\xC9Z"), "abc\xC9z");
  EXPECT_TRUE(EqualsNoCase("Lantkit.OPT", "LANTKIT.opt"));
  EXPECT_FALSE(EqualsNoCase("\xE9", "\xC9"));
  EXPECT_FALSE(EqualsNoCase("AB", "ABC"));
}

}  // namespace
}  // namespace lk::platform

namespace lk::platform {
namespace {

// Dots at the end of a component are dropped, all of them: "A.." becomes "A". The components "."
// and ".." are kept whole, since they name folders.
TEST(DosPathTest, AnEmptyExtensionIsNoExtension) {
  EXPECT_EQ(ParseDosPath("C:\\TEXT\\README.").components,
            (std::vector<std::string>{"TEXT", "README"}));
  EXPECT_EQ(ParseDosPath("DIR.\\A..").components, (std::vector<std::string>{"DIR", "A"}));
  EXPECT_EQ(ParseDosPath(".\\..\\x").components, (std::vector<std::string>{".", "..", "x"}));
}

}  // namespace
}  // namespace lk::platform
