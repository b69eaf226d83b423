#include "platform/dos/dosbox_conf.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace lk::platform {
namespace {

// Writes the entries in the order given, as "C=/one;D=/two,ro", so the comparison covers their
// order as well.
std::string Describe(const std::vector<DriveEntry>& drives) {
  std::string out;
  for (const DriveEntry& d : drives) {
    if (!out.empty()) out += ';';
    out += std::string(1, d.letter) + "=" + d.folder + (d.read_only ? ",ro" : "");
  }
  return out;
}

// The drives a conf maps, as LANTKIT_DRIVES would state them, then " -" and
// each letter a skipped line left unmapped, then " ?" and the number of
// skipped lines; or "!" and why the whole file is refused.
std::string Read(std::string_view text) {
  const auto read = ReadDosboxMounts({text, "/etc/bbs/dosbox.conf", "/home/sysop"});
  if (auto* problem = std::get_if<std::string>(&read)) return "!" + *problem;
  const DosboxMounts& mounts = std::get<DosboxMounts>(read);
  std::string out = Describe(mounts.drives);
  if (!mounts.refused.empty()) out += " -";
  for (const SkippedMount& r : mounts.refused) out += r.letter;
  if (!mounts.skipped.empty()) out += " ?" + std::to_string(mounts.skipped.size());
  return out;
}

// Entries come out by drive letter, not by line: a mount of D before C still gives "C=/c;D=/d". A
// cdrom type or -ro makes a drive read-only. A leading ~ becomes the home folder, and -pr puts a
// relative folder under the conf's own, so "bbs" turns into "/etc/bbs/bbs"; without it the folder
// stays "bbs" for a later step to resolve.
TEST(DosboxConfTest, MountLinesOfTheAutoexecSection) {
  struct Case {
    const char* text;
    const char* drives;
  } cases[] = {
      {"[autoexec]\nmount c /srv/bbs\n", "C=/srv/bbs"},
      {"[AutoExec]\r\nMOUNT C: /srv/bbs\r\nc:\r\ncd \\pcb\r\nboard.bat\r\n", "C=/srv/bbs"},
      {"[autoexec]\n  @mount c /srv/bbs  \n", "C=/srv/bbs"},
      {"[autoexec]\nmount c \"/srv/my bbs\"\n", "C=/srv/my bbs"},
      {"[autoexec]\nmount c /srv/\"my bbs\"/c\n", "C=/srv/my bbs/c"},
      {"[autoexec]\nmount\tc\t/srv/bbs\n", "C=/srv/bbs"},
      {"[autoexec]\nZ:\\MOUNT.COM c /srv/bbs\nmount.com d /srv/d\n", "C=/srv/bbs;D=/srv/d"},
      {"[autoexec]\nmount d /srv/cd -t cdrom -label BBSCD\n", "D=/srv/cd,ro"},
      {"[autoexec]\nmount -t cdrom d /srv/cd\n", "D=/srv/cd,ro"},
      {"[autoexec]\nmount a /srv/floppy -t floppy\nmount c /srv/c -t dir\n",
       "A=/srv/floppy;C=/srv/c"},
      {"[autoexec]\nmount e /srv/e -ro\nmount f /srv/f -freesize 1024 -nocachedir\n",
       "E=/srv/e,ro;F=/srv/f"},
      {"[autoexec]\nmount c ~\nmount d ~/dos\n", "C=/home/sysop;D=/home/sysop/dos"},
      {"[autoexec]\nmount c bbs -pr\nmount d bbs\nmount e /abs -pr\n",
       "C=/etc/bbs/bbs;D=bbs;E=/abs"},
      // The first mount of a letter stands, as DOSBox refuses a second; an
      // unmount frees the letter for the next one.
      {"[autoexec]\nmount c /one\nmount c /two\n", "C=/one"},
      {"[autoexec]\nmount c /one\nmount -u c\nmount c /two\nmount d /d\nmount -u d\n", "C=/two"},
      // Comments, listings and other sections map nothing.
      {"[autoexec]\n# mount d /old\n% mount e /old\nrem mount f /old\nmount\nmount c\n"
       "mount -cd\nmount c /srv/bbs\n",
       "C=/srv/bbs"},
      {"[dosbox]\nmount d /not-here\n[autoexec]\nmount c /srv/bbs\n[sdl]\nmount e /nor-here\n",
       "C=/srv/bbs"},
      {"[autoexec]\nmount d /d\n[serial]\nserial1=nullmodem\n[autoexec]\nmount c /c\n",
       "C=/c;D=/d"},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.text), c.drives) << c.text;
}

// A line that cannot be followed costs only its own drive, and says so
// naming the line; the drives of every other line stay mapped.
TEST(DosboxConfTest, ALineThatCannotBeFollowedRefusesOnlyItsDrive) {
  struct Case {
    const char* text;
    const char* drives;
    const char* message;  // of the first skipped line
  } cases[] = {
      {"[autoexec]\nmount c /c\nimgmount d /srv/cd.iso -t iso\n", "C=/c -D ?1",
       "line 3 \"imgmount d /srv/cd.iso -t iso\": disk images cannot be shared"},
      {"[autoexec]\n@IMGMOUNT c hdd.img -size 512,63,16,142\nmount d /d\n", "D=/d -C ?1",
       "line 2 \"@IMGMOUNT c hdd.img -size 512,63,16,142\": disk images"},
      {"[autoexec]\nimgmount -t iso e cd.iso\nmount d /d\n", "D=/d -E ?1", "line 2"},
      // A BIOS disk number is no drive letter: nothing is left unmapped.
      {"[autoexec]\nimgmount 2 boot.img -t hdd\nmount c /c\n", "C=/c ?1", "line 2"},
      {"[autoexec]\nmount d /d\nmount c /c -t overlay\n", "D=/d -C ?1",
       "overlay mounts cannot be followed"},
      // An overlay sends the writes of a drive mounted before it elsewhere.
      {"[autoexec]\nmount c /c\nmount c /o -t overlay\nmount d /d\n", "D=/d -C ?1", "line 3"},
      {"[autoexec]\nmount d /d\nmount c /c -t iso\n", "D=/d -C ?1", "unknown mount type iso"},
      {"[autoexec]\nmount d /d\nmount c /c -t\n", "D=/d -C ?1", "-t without a type"},
      {"[autoexec]\nmount d /d\nmount c /c -label\n", "D=/d -C ?1", "-label without a value"},
      {"[autoexec]\nmount d /d\nmount -frobnicate c /c\n", "D=/d -C ?1",
       "unknown mount option -frobnicate"},
      {"[autoexec]\nmount d /d\nmount c /srv/my bbs\n", "D=/d -C ?1", "more than one folder"},
      {"[autoexec]\nmount cc /c\nmount d /d\n", "D=/d ?1", "cc is not a drive letter"},
      {"[autoexec]\nmount 1 /c\nmount d /d\n", "D=/d ?1", "1 is not a drive letter"},
      // A refused letter stays unmapped, as DOSBox mounts nothing over it;
      // an unmount frees it.
      {"[autoexec]\nimgmount d x.iso\nmount d /d\nmount c /c\n", "C=/c -D ?1", "line 2"},
      {"[autoexec]\nimgmount d x.iso\nimgmount -u d\nmount d /d\n", "D=/d ?1", "line 2"},
      {"[autoexec]\nmount c /c -frob\nmount -u c\nmount c /c2\n", "C=/c2 ?1", "line 2"},
      // A disk image over a mounted drive is refused by DOSBox: the drive
      // stays as it was, and the line is still reported.
      {"[autoexec]\nmount c /c\nimgmount c hdd.img\n", "C=/c ?1", "line 3"},
      {"[autoexec]\nimgmount c a.img\nimgmount d b.img\nmount e /e\n", "E=/e -CD ?2", "line 2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Read(c.text), c.drives) << c.text;
    const auto read = ReadDosboxMounts({c.text, "/etc/bbs/dosbox.conf", "/home/sysop"});
    const auto* mounts = std::get_if<DosboxMounts>(&read);
    ASSERT_TRUE(mounts && !mounts->skipped.empty()) << c.text;
    const std::string& message = mounts->skipped.front().message;
    EXPECT_TRUE(message.starts_with("/etc/bbs/dosbox.conf line ")) << message;
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    for (const SkippedMount& r : mounts->refused) {
      EXPECT_NE(r.message.find(" line "), std::string::npos) << r.message;
    }
  }
}

TEST(DosboxConfTest, AConfThatMapsNoDriveIsRefusedWhole) {
  for (const char* text : {
           "[sdl]\nfullscreen=false\n[autoexec]\nc:\n",
           "",
           "[autoexec]\nmount c /c\nmount -u c\n",
           "[autoexec]\nimgmount c hdd.img\n",
       }) {
    EXPECT_EQ(Read(text),
              "!/etc/bbs/dosbox.conf: its [autoexec] section mounts no folder as a drive")
        << text;
  }
}

// Quotes group blanks without ending the word, so "/a b" and the /c after it join into one. An
// empty pair still makes a word, and a quote left open runs to the end of the line.
TEST(DosboxConfTest, CommandWordsGroupQuotedBlanks) {
  using W = std::vector<std::string>;
  EXPECT_EQ(SplitCommandWords("mount c /srv/bbs"), (W{"mount", "c", "/srv/bbs"}));
  EXPECT_EQ(SplitCommandWords("  mount   c  "), (W{"mount", "c"}));
  EXPECT_EQ(SplitCommandWords("mount c \"/a b\"/c"), (W{"mount", "c", "/a b/c"}));
  EXPECT_EQ(SplitCommandWords("mount c \"\""), (W{"mount", "c", ""}));
  EXPECT_EQ(SplitCommandWords("mount c \"/open"), (W{"mount", "c", "/open"}));
  EXPECT_EQ(SplitCommandWords(""), W{});
}

// The drives a conf names become the drive map, and a folder that is not
// there is reported with the conf's line.
TEST(DosboxConfTest, TheMountsBecomeTheDriveMap) {
  testing::TempFolder t;
  t.MakeFolder("bbs/LK");
  t.MakeFolder("cd");
  const std::string text = "[autoexec]\nmount c \"" + t.PathOf("bbs") + "\"\nmount d cd -t cdrom\n";
  const auto read = ReadDosboxMounts({text, t.PathOf("dosbox.conf"), "/nowhere"});
  ASSERT_TRUE(std::holds_alternative<DosboxMounts>(read));
  auto map = DriveMap::FromEntries(std::get<DosboxMounts>(read).drives, t.str());
  ASSERT_TRUE(std::holds_alternative<DriveMap>(map)) << std::get<std::string>(map);
  const DriveMap& drives = std::get<DriveMap>(map);
  EXPECT_EQ(drives.ResolveExisting("C:\\lk"), t.PathOf("bbs/LK"));
  EXPECT_EQ(drives.Root('D'), t.PathOf("cd"));
  EXPECT_TRUE(drives.ReadOnlyDrive('D'));
  EXPECT_FALSE(drives.ReadOnlyDrive('C'));

  const std::string missing = "[autoexec]\nmount c /srv/none-such\n";
  const auto bad = ReadDosboxMounts({missing, "dosbox.conf", ""});
  auto refused = DriveMap::FromEntries(std::get<DosboxMounts>(bad).drives, t.str());
  ASSERT_TRUE(std::holds_alternative<std::string>(refused));
  EXPECT_EQ(std::get<std::string>(refused),
            "dosbox.conf line 2 \"mount c /srv/none-such\": no such folder");
}

}  // namespace
}  // namespace lk::platform
