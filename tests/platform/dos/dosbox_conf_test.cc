/*
 * Follows a DOSBox configuration from its text to a working drive map. ReadDosboxMounts goes
 * through the autoexec sections line by line and returns either drive entries or a problem text,
 * and it refuses the whole file if one line cannot be followed. DriveMap::FromEntries then checks
 * the folders and builds the map. The table tests flatten either outcome into one string, so a row
 * can state it as plain text.
 */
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

// The drives a conf maps, as LANTKIT_DRIVES would state them, or "!" and the
// problem.
std::string Read(std::string_view text) {
  const auto read = ReadDosboxMounts({text, "/etc/bbs/dosbox.conf", "/home/sysop"});
  // A drive list starts with a letter or is empty, so the leading "!" cannot be confused with one.
  if (auto* problem = std::get_if<std::string>(&read)) return "!" + *problem;
  return Describe(std::get<std::vector<DriveEntry>>(read));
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

// One bad line spoils the result even when a good mount precedes it, so a drive is not silently
// lost. A conf that ends up with no drive is also a problem, including one whose single mount was
// undone by -u.
TEST(DosboxConfTest, WhatCannotBeFollowedIsRefusedNamingTheLine) {
  struct Case {
    const char* text;
    const char* problem;
  } cases[] = {
      {"[autoexec]\nmount c /c\nimgmount d /srv/cd.iso -t iso\n",
       "line 3 \"imgmount d /srv/cd.iso -t iso\": disk images cannot be shared"},
      {"[autoexec]\n@IMGMOUNT c hdd.img -size 512,63,16,142\n", "line 2 \"@IMGMOUNT"},
      {"[autoexec]\nmount c /c -t overlay\n", "overlay mounts cannot be followed"},
      {"[autoexec]\nmount c /c -t iso\n", "unknown mount type iso"},
      {"[autoexec]\nmount c /c -t\n", "-t without a type"},
      {"[autoexec]\nmount c /c -label\n", "-label without a value"},
      {"[autoexec]\nmount c /c -frobnicate\n", "unknown mount option -frobnicate"},
      {"[autoexec]\nmount cc /c\n", "cc is not a drive letter"},
      {"[autoexec]\nmount 1 /c\n", "1 is not a drive letter"},
      {"[autoexec]\nmount c /srv/my bbs\n", "more than one folder"},
      {"[sdl]\nfullscreen=false\n[autoexec]\nc:\n", "mounts no folder as a drive"},
      {"", "mounts no folder as a drive"},
      {"[autoexec]\nmount c /c\nmount -u c\n", "mounts no folder as a drive"},
  };
  for (const Case& c : cases) {
    const std::string read = Read(c.text);
    // Each problem starts with the conf's path. The rows hold just a telling part of the rest,
    // which the search below looks for.
    ASSERT_TRUE(read.starts_with("!/etc/bbs/dosbox.conf")) << c.text << " gave " << read;
    EXPECT_NE(read.find(c.problem), std::string::npos) << read;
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
  // The quotes keep the line valid if the temporary path contains blanks. The second folder is
  // left relative on purpose, to be resolved by FromEntries.
  const std::string text = "[autoexec]\nmount c \"" + t.PathOf("bbs") + "\"\nmount d cd -t cdrom\n";
  const auto read = ReadDosboxMounts({text, t.PathOf("dosbox.conf"), "/nowhere"});
  ASSERT_TRUE(std::holds_alternative<std::vector<DriveEntry>>(read));
  // The base folder given here turns "cd" into a full path; the reader passed it on as written.
  auto map = DriveMap::FromEntries(std::get<std::vector<DriveEntry>>(read), t.str());
  ASSERT_TRUE(std::holds_alternative<DriveMap>(map)) << std::get<std::string>(map);
  const DriveMap& drives = std::get<DriveMap>(map);
  // The lookup ignores case and returns the host's spelling, LK.
  EXPECT_EQ(drives.ResolveExisting("C:\\lk"), t.PathOf("bbs/LK"));
  EXPECT_EQ(drives.Root('D'), t.PathOf("cd"));
  EXPECT_TRUE(drives.ReadOnlyDrive('D'));
  EXPECT_FALSE(drives.ReadOnlyDrive('C'));

  const std::string missing = "[autoexec]\nmount c /srv/none-such\n";
  const auto bad = ReadDosboxMounts({missing, "dosbox.conf", ""});
  auto refused = DriveMap::FromEntries(std::get<std::vector<DriveEntry>>(bad), t.str());
  ASSERT_TRUE(std::holds_alternative<std::string>(refused));
  EXPECT_EQ(std::get<std::string>(refused),
            "dosbox.conf line 2 \"mount c /srv/none-such\": no such folder");
}

}  // namespace
}  // namespace lk::platform
