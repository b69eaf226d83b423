/*
 * These tests pin down how a DOS path becomes a host path. A drive map is built from an entry
 * string and a start folder, then asked to find existing names, to name files about to be created,
 * or to turn a host path back into a DOS one. They run against real folders and links in a
 * temporary tree, because the answers depend on what the disk holds at the time of the call.
 * Failed lookups are compared by the number ErrorOf gives, where 0 means the path resolved.
 */
#include "platform/dos/drive_map.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/drive_map_of.h"
#include "support/error_of.h"
#include "support/temp_folder.h"

namespace lk::platform {
namespace {

using testing::ErrorOf;
using testing::MapOf;

// The names on disk mix capitals and small letters on purpose, so a lookup passes only if it
// ignores case and returns the host's own spelling. The tie and link tests need a host file system
// that tells case apart.
struct DriveMapTest : ::testing::Test {
  void SetUp() override {
    t.MakeFolder("c/PCB1/node");
    t.MakeFolder("c/lk");
    t.MakeFolder("d");
    t.Write("c/PCB1/PCBoard.dat", "x");
    t.Write("c/lk/Lantkit.OPT", "o");
  }
  // Without an argument the start folder is the top of the tree, above both drives, so the current
  // folder falls back to the root of C:.
  DriveMap Map(const std::string& start_rel = "") const {
    return MapOf("C=" + t.PathOf("c") + ";D=" + t.PathOf("d"), t.PathOf(start_rel));
  }
  testing::TempFolder t;
};

TEST_F(DriveMapTest, UnsetOrEmptyMapsCToTheStartFolder) {
  // The second string holds only blanks and separators; it must count as unset, not as three
  // malformed entries.
  for (const char* entries : {"", "  ; ;"}) {
    const DriveMap map = MapOf(entries, t.PathOf("c"));
    EXPECT_EQ(map.Root('C'), t.PathOf("c")) << entries;
    EXPECT_FALSE(map.Mapped('D'));
    EXPECT_EQ(map.CurrentDrive(), 'C');
    EXPECT_EQ(map.CurrentFolder(), "\\");
  }
}

TEST_F(DriveMapTest, EntriesTakeEitherCaseColonRelativeFoldersAndReadOnly) {
  // The relative folder "c" is taken from the start folder given as second argument, and the
  // blanks around the semicolon belong to neither entry.
  const DriveMap map = MapOf("c:=c ; d=" + t.PathOf("d") + ",RO", t.str());
  EXPECT_EQ(map.Root('C'), t.PathOf("c"));
  EXPECT_EQ(map.Root('d'), t.PathOf("d"));
  EXPECT_FALSE(map.ReadOnlyDrive('C'));
  EXPECT_TRUE(map.ReadOnlyDrive('D'));
  // Asking about an unmapped letter is allowed and answers false.
  EXPECT_FALSE(map.ReadOnlyDrive('E'));
}

TEST_F(DriveMapTest, BadEntriesAreNamedInTheMessage) {
  const std::string file = t.PathOf("c/lk/Lantkit.OPT");
  // The message must quote the offending entry as it was typed, not the whole string: in
  // "C=c;D=d;c=d" that is the third one, which also shows that letters are compared without case.
  struct Case {
    std::string entries;
    std::string entry;
    const char* problem;
  } cases[] = {
      {"C=" + t.PathOf("nowhere"), "C=" + t.PathOf("nowhere"), "no such folder"},
      {"C=" + file, "C=" + file, "not a folder"},
      {"C=c;D=d;c=d", "c=d", "given twice"},
      {"C=c;Dx=d", "Dx=d", "not of the form"},
      {"1=c", "1=c", "not of the form"},
      {"C", "C", "not of the form"},
      {"C=", "C=", "no folder given"},
      // An option the map does not know is named as one where the folder
      // before it is there; otherwise it may be part of the folder's name.
      {"C=c,rw", "C=c,rw", "unknown option \",rw\" (the options are ,ro and ,links)"},
      {"C=c,ro,rw", "C=c,ro,rw", "unknown option \",rw\""},
      {"C=nowhere,rw", "C=nowhere,rw", "no such folder"},
  };
  for (const Case& c : cases) {
    auto parsed = DriveMap::Parse(c.entries, t.str());
    // Stops here on a map that parsed, since std::get on the other alternative would throw.
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.entries;
    const std::string& text = std::get<std::string>(parsed);
    EXPECT_NE(text.find("\"" + c.entry + "\""), std::string::npos) << text;
    EXPECT_NE(text.find(c.problem), std::string::npos) << text;
  }
}

TEST_F(DriveMapTest, AFolderWhoseNameHasACommaIsStillMapped) {
  t.MakeFolder("c,rw");
  EXPECT_EQ(MapOf("C=c,rw", t.str()).Root('C'), t.PathOf("c,rw"));
  // Only the trailing ",ro" comes off as an option; the ",rw" before it stays, because a folder
  // "c,rw" exists.
  const DriveMap read_only = MapOf("C=c,rw,ro", t.str());
  EXPECT_EQ(read_only.Root('C'), t.PathOf("c,rw"));
  EXPECT_TRUE(read_only.ReadOnlyDrive('C'));
}

TEST_F(DriveMapTest, CurrentDriveIsTheLongestMatchOfTheStartFolder) {
  // The start folder lies under both drives. E: has the longer root, so the current folder is
  // \node on E: rather than \PCB1\node on C:.
  const DriveMap nested =
      MapOf("C=" + t.PathOf("c") + ";E=" + t.PathOf("c/PCB1"), t.PathOf("c/PCB1/node"));
  EXPECT_EQ(nested.CurrentDrive(), 'E');
  EXPECT_EQ(nested.CurrentFolder(), "\\node");
  EXPECT_EQ(nested.CurrentHostFolder(), t.PathOf("c/PCB1/node"));

  const DriveMap outside = Map();  // started in the temporary top folder
  EXPECT_EQ(outside.CurrentDrive(), 'C');
  EXPECT_EQ(outside.CurrentFolder(), "\\");

  // With the start folder outside every drive and no C: to fall back on, the lowest letter is
  // taken, not the first listed.
  const DriveMap no_c = MapOf("F=d;E=c", t.str());
  EXPECT_EQ(no_c.CurrentDrive(), 'E');
}

TEST_F(DriveMapTest, LookupIgnoresCaseAndTakesBothSlashes) {
  const DriveMap map = Map();
  const std::string want = t.PathOf("c/PCB1/PCBoard.dat");
  EXPECT_EQ(map.ResolveExisting("C:\\PCB1\\PCBoard.dat"), want);
  EXPECT_EQ(map.ResolveExisting("c:\\pcb1\\PCBOARD.DAT"), want);
  EXPECT_EQ(map.ResolveExisting("C:/pcb1/pcboard.dat"), want);
  EXPECT_EQ(map.ResolveExisting("\\Pcb1\\.\\pcboard.dat"), want);
  EXPECT_EQ(map.ResolveExisting("C:\\"), t.PathOf("c"));
}

TEST_F(DriveMapTest, RelativePathsStartAtTheCurrentFolder) {
  const DriveMap map = Map("c/PCB1/node");
  EXPECT_EQ(map.CurrentFolder(), "\\PCB1\\node");
  EXPECT_EQ(map.ResolveExisting("..\\pcboard.dat"), t.PathOf("c/PCB1/PCBoard.dat"));
  // A drive letter without a backslash is still relative: two steps up from \PCB1\node reach the
  // root exactly, which is allowed; a third would fail.
  EXPECT_EQ(map.ResolveExisting("C:..\\..\\LK\\lantkit.opt"), t.PathOf("c/lk/Lantkit.OPT"));
  EXPECT_EQ(map.ResolveExisting("\\LK\\lantkit.opt"), t.PathOf("c/lk/Lantkit.OPT"));
  // Another drive's current folder is its root.
  t.Write("d/x.txt");
  EXPECT_EQ(map.ResolveExisting("D:x.txt"), t.PathOf("d/x.txt"));
}

TEST_F(DriveMapTest, CaseTieBreakPrefersExactThenCapitalsThenLowerThenSmallest) {
  t.MakeFolder("c/tie");
  for (const char* n : {"readme.txt", "README.TXT", "ReadMe.txt"})
    t.Write(std::string("c/tie/") + n, n);
  const DriveMap map = Map();
  EXPECT_EQ(map.ResolveExisting("C:\\tie\\ReadMe.txt"), t.PathOf("c/tie/ReadMe.txt"));
  EXPECT_EQ(map.ResolveExisting("C:\\tie\\Readme.TXT"), t.PathOf("c/tie/README.TXT"));
  // The same map must notice the removal, so folder listings cannot be kept from one lookup to the
  // next.
  std::filesystem::remove(t.PathOf("c/tie/README.TXT"));
  EXPECT_EQ(map.ResolveExisting("C:\\tie\\Readme.TXT"), t.PathOf("c/tie/readme.txt"));

  // The first row has no exact, all-capital or all-small match, so byte order decides: 'R' (0x52)
  // sorts before 'r' (0x72). In the third row B.txt sorts first but is not all capitals, so the
  // all-small b.txt wins.
  struct Case {
    std::vector<std::string> names;
    const char* wanted;
    std::optional<std::string> pick;
  } cases[] = {
      {{"rEADME.TXT", "ReadMe.txt"}, "readme.TXT", "ReadMe.txt"},
      {{"b.txt", "B.TXT"}, "b.Txt", "B.TXT"},
      {{"b.txt", "B.txt"}, "b.Txt", "b.txt"},
      {{"b.txt", "B.TXT"}, "b.txt", "b.txt"},
      {{"other", "bb.txt"}, "b.txt", std::nullopt},
      {{}, "b.txt", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(PickCaseBlind(c.wanted, c.names), c.pick) << c.wanted;
}

TEST_F(DriveMapTest, MissingPartsUnmappedDrivesAndClimbingAboveARoot) {
  const DriveMap map = Map("c/PCB1");
  // The code tells where a path fails: 53 when just the last name is missing, 76 when a folder on
  // the way is missing or is a file, or when ".." climbs above the root, 71 for an unmapped drive,
  // and 64 for wildcards, control characters or a stray colon. Climbing is an error and does not
  // stop at the root.
  struct Case {
    const char* path;
    int code;
  } cases[] = {
      {"C:\\LK\\NOSUCH.OPT", 53},
      {"C:\\NOSUCH\\LANTKIT.OPT", 76},
      {"C:\\LK\\LANTKIT.OPT\\X", 76},
      {"C:\\LK\\LANTKIT.OPT\\", 76},
      {"C:\\..", 76},
      {"C:\\PCB1\\..\\..\\LK\\LANTKIT.OPT", 76},
      {"..\\..\\..\\..\\etc\\passwd", 76},
      {"D:..\\x", 76},
      {"Q:\\X.TXT", 71},
      {"q:x", 71},
      {"C:\\LK\\*.OPT", 64},
      {"C:\\L?\\LANTKIT.OPT", 64},
      {"C:\\LK\\LANT\x01KIT.OPT", 64},
      {"C:\\LK\\A:B", 64},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf([&] { map.ResolveExisting(c.path); }), c.code) << c.path;
  }
}

TEST_F(DriveMapTest, DotDotIsAppliedToTheDosPathNotThroughHostLinks) {
  t.MakeFolder("outside/secret");
  t.Write("outside/secret/key.txt", "k");
  std::filesystem::create_directory_symlink(t.PathOf("outside/secret"), t.PathOf("c/link"));
  const DriveMap map = Map();
  // On the host, link/.. would be the outside folder; here it is C:'s root.
  EXPECT_EQ(map.ResolveExisting("C:\\link\\..\\lk\\lantkit.opt"), t.PathOf("c/lk/Lantkit.OPT"));
  // The first ".." cancels link and the second leaves the root. Followed on the host, the same
  // path would reach the real outside folder.
  EXPECT_EQ(ErrorOf([&] { map.ResolveExisting("C:\\link\\..\\..\\outside"); }), 76);
}

// Links are followed inside the mapped folders, also from one drive into
// another; one whose real place lies outside them all is not there, unless
// its drive is mapped with ",links".
TEST_F(DriveMapTest, LinksOutOfEveryMappedFolderAreNotThere) {
  namespace fs = std::filesystem;
  t.MakeFolder("outside/secret");
  t.Write("outside/secret/key.txt", "k");
  t.Write("outside/file.txt", "f");
  t.Write("d/shared.txt", "s");
  fs::create_symlink(t.PathOf("outside/file.txt"), t.PathOf("c/lk/OUT.TXT"));
  fs::create_directory_symlink(t.PathOf("outside/secret"), t.PathOf("c/OUTDIR"));
  fs::create_symlink(t.PathOf("c/PCB1/PCBoard.dat"), t.PathOf("c/lk/IN.TXT"));
  fs::create_directory_symlink(t.PathOf("d"), t.PathOf("c/lk/TOD"));
  fs::create_directory_symlink(t.PathOf("outside"), t.PathOf("c/lk/AWAY"));
  struct Case {
    const char* path;
    // These are the codes for a drive without ",links"; the loop below works out the others.
    int existing, create;  // 0: resolves
  };
  const Case cases[] = {
      {"C:\\LK\\OUT.TXT", 53, 53},
      {"C:\\OUTDIR\\KEY.TXT", 76, 76},
      {"C:\\OUTDIR\\NEW.TXT", 76, 76},
      {"C:\\OUTDIR", 76, 76},
      {"C:\\LK\\AWAY\\SECRET\\KEY.TXT", 76, 76},
      {"C:\\LK\\AWAY\\..\\LANTKIT.OPT", 0, 0},  // ".." is the DOS path's, as always
      {"C:\\LK\\IN.TXT", 0, 0},
      {"C:\\LK\\TOD\\SHARED.TXT", 0, 0},
  };
  for (bool links : {false, true}) {
    const DriveMap map =
        MapOf("C=" + t.PathOf("c") + (links ? ",links" : "") + ";D=" + t.PathOf("d"), t.str());
    for (const Case& c : cases) {
      // NEW.TXT is the one name that exists nowhere, so even with links followed it can be created
      // but not found.
      const bool missing = std::string_view(c.path).ends_with("NEW.TXT");
      EXPECT_EQ(ErrorOf([&] { map.ResolveExisting(c.path); }),
                links ? (missing ? 53 : 0) : c.existing)
          << c.path << links;
      EXPECT_EQ(ErrorOf([&] { map.ResolveForCreate(c.path); }), links ? 0 : c.create)
          << c.path << links;
    }
  }
}

TEST_F(DriveMapTest, OptionsStandAfterTheFolderInAnyOrderAndCase) {
  for (const char* options : {",ro,links", ",links,ro", ",LINKS,Ro"}) {
    const DriveMap map = MapOf("C=" + t.PathOf("c") + options, t.str());
    // An unchanged root proves that both options were taken off the folder name.
    EXPECT_EQ(map.Root('C'), t.PathOf("c")) << options;
    EXPECT_TRUE(map.ReadOnlyDrive('C')) << options;
  }
}

TEST_F(DriveMapTest, CreatingReusesExistingNamesAndElseUsesCapitals) {
  const DriveMap map = Map();
  EXPECT_EQ(map.ResolveForCreate("c:\\lk\\lantkit.opt"), t.PathOf("c/lk/Lantkit.OPT"));
  EXPECT_EQ(map.ResolveForCreate("c:\\lk\\lantkit.err"), t.PathOf("c/lk/LANTKIT.ERR"));
  // Only ASCII letters are raised; the byte 0xE9 passes through as it is.
  EXPECT_EQ(map.ResolveForCreate("c:\\Lk\\n\xe9w.txt"), t.PathOf("c/lk/N\xe9W.TXT"));
  EXPECT_EQ(ErrorOf([&] { map.ResolveForCreate("c:\\nosuch\\new.txt"); }), 76);
  // A drive's root has no last name to create, hence a code different from that of a missing
  // folder.
  EXPECT_EQ(ErrorOf([&] { map.ResolveForCreate("c:\\"); }), 75);
}

TEST_F(DriveMapTest, DeviceNamesNeedTheirFolderOnly) {
  const DriveMap map = Map();
  EXPECT_EQ(map.ResolveExisting("C:\\LK\\NUL"), "/dev/null");
  EXPECT_EQ(map.ResolveExisting("con.txt"), "/dev/null");
  // The device name does not hide a missing folder: the path before it is still checked.
  EXPECT_EQ(ErrorOf([&] { map.ResolveExisting("C:\\NOSUCH\\NUL"); }), 76);
}

TEST_F(DriveMapTest, OddButLegalHostNamesResolveInsideTheDrive) {
  const std::string odd = "it's \"a\";$(touch x) `b` & c.txt";
  const std::string latin1 = "caf\xe9.txt";  // not valid UTF-8
  t.Write("c/lk/" + odd);
  t.Write("c/lk/" + latin1);
  const DriveMap map = Map();
  EXPECT_EQ(map.ResolveExisting("C:\\LK\\" + odd), t.PathOf("c/lk/" + odd));
  EXPECT_EQ(map.ResolveExisting("C:\\LK\\CAF\xe9.TXT"), t.PathOf("c/lk/" + latin1));
  // The odd name contains a command substitution; a file x here would show that it had been run.
  EXPECT_FALSE(t.Exists("c/lk/x"));
}

TEST_F(DriveMapTest, OverLongNamesArePathNotFound) {
  const DriveMap map = Map();
  // 300 characters exceed the 255 bytes Linux allows in a name, and this gives 76 even though it
  // is the last name.
  EXPECT_EQ(ErrorOf([&] { map.ResolveExisting("C:\\" + std::string(300, 'A')); }), 76);
}

TEST_F(DriveMapTest, HostPathsOnMappedDrivesHaveADosForm) {
  const DriveMap nested = MapOf("C=c;E=c/PCB1", t.str());
  EXPECT_EQ(nested.ToDos(t.PathOf("c/lk")), "C:\\lk");
  EXPECT_EQ(nested.ToDos(t.PathOf("c")), "C:\\");
  EXPECT_EQ(nested.ToDos(t.PathOf("c/PCB1/node")), "E:\\node");
  // The path need not exist, and its ".." is worked out before the drive is chosen.
  EXPECT_EQ(nested.ToDos(t.PathOf("c/lk/../lk/not-yet")), "C:\\lk\\not-yet");
  EXPECT_EQ(nested.ToDos(t.PathOf("d")), std::nullopt);
  EXPECT_EQ(nested.ToDos("relative/path"), std::nullopt);
  // The folder d is not mapped in this map, but the link's real place is under C:, and that
  // decides the answer.
  std::filesystem::create_directory_symlink(t.PathOf("c/lk"), t.PathOf("d/via-link"));
  EXPECT_EQ(nested.ToDos(t.PathOf("d/via-link")), "C:\\lk");
}

}  // namespace
}  // namespace lk::platform
