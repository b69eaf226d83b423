// Writes the seed corpus of every fuzz target into DIR/<target>/: the records,
// paths, command lines, patterns and key sequences that the test suite's
// fixtures and tables use, so the fuzzers start from inputs that reach deep
// into each parser. Usage: lk_fuzz_seeds DIR SOURCE_DIR LIBRARY
//   SOURCE_DIR  the repository (for the text library's source)
//   LIBRARY     the built Lantkit.dat
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "base/node_record.h"
#include "base/options_record.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a wrong path gives empty seeds and no
// error here.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteSeeds(const fs::path& dir, const std::string& target,
                const std::vector<std::string>& seeds) {
  // An ofstream creates no folders, so the target's folder must exist before the loop; one that is
  // already there is no error.
  fs::create_directories(dir / target);
  int n = 0;
  for (const std::string& seed : seeds) {
    // Numbers start at 1 for each target, so a second run overwrites seed1, seed2 and so on, but
    // files numbered beyond a shortened list stay. Binary mode keeps CR and LF as given.
    std::ofstream out(dir / target / ("seed" + std::to_string(++n)), std::ios::binary);
    out.write(seed.data(), static_cast<std::streamsize>(seed.size()));
  }
}

std::string Options() {
  lk::config::OptionsRecord r;
  lk::config::StoreText(r.VersionTag, "v1.0 ");
  lk::config::StoreText(r.EditorProgram, "EDIT");
  lk::config::StoreText(r.ViewerProgram, "@INT");
  r.SaverMinutes = 30;
  r.SoundTone = 7000;
  lk::config::StoreText(r.SetupTime1, "00:01");
  lk::config::StoreText(r.BltPath, "C:\\PCB\\GEN\\");
  lk::config::SetOptionFlag(r, lk::config::kClockOn, true);
  lk::config::SetOptionFlag(r, lk::config::kClockSeconds, true);
  // The OR leaves the top three bits as they stand, and the codec has to carry the low five
  // through decode and encode unchanged.
  r.Flags2 |= 0x1F;  // bits that carry no flag
  return lk::config::EncodeOptions(r);
}

std::string Node(int n, std::string_view path) {
  lk::config::NodeRecord r;
  r.NodeNumber = static_cast<std::int16_t>(n);
  lk::config::StoreText(r.NodePath, path);
  lk::config::StoreText(r.NodeTag, "PCB");
  return lk::config::EncodeNode(r);
}

// Builds the layout that the key decoder target reads: the choice byte, then a length byte, a
// pause byte in milliseconds and the bytes of each piece. {1, "\xa9"} becomes 01 01 A9. Length and
// pause are one byte each, so neither may pass 255.
std::string Pieces(int choice, std::initializer_list<std::pair<int, std::string_view>> pieces) {
  std::string out(1, static_cast<char>(choice));
  for (const auto& [pause, bytes] : pieces) {
    out += static_cast<char>(bytes.size());
    out += static_cast<char>(pause);
    out += bytes;
  }
  return out;
}

// One cell for each byte value, laid out from the top left: b = 200 gives row 2, column 40, which
// the target turns into row 3, column 41. Row bytes stay at 0 to 3, below the 0xF0 that sends a
// frame early, so all cells go out in the final frame.
std::string Cells() {
  std::string out(1, '\0');
  for (int b = 0; b < 256; ++b) {
    out += static_cast<char>(b / 80);
    out += static_cast<char>(b % 80);
    out += static_cast<char>(b);
    out += static_cast<char>(b == 0x1B ? 0x9F : 0x17);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: lk_fuzz_seeds DIR SOURCE_DIR LIBRARY\n");
    return 2;
  }
  const fs::path dir = argv[1];
  const std::string source = ReadFile(fs::path(argv[2]) / "data/Lantkit.txt");
  const std::string library = ReadFile(argv[3]);
  const std::string options = Options();
  using namespace std::string_literals;

  // Besides the whole record: 285 zero bytes, a short input that must read as zero-padded, one
  // with five bytes too many, and one whose first five bytes are replaced without changing its
  // length.
  WriteSeeds(dir, "options_record",
             {options, std::string(285, '\0'), options.substr(0, 100), options + "extra",
              "V1.0 " + options.substr(5)});
  // The 40-byte cut ends inside the path field, which spans bytes 4 to 53. Text after a whole
  // record is what the target stores as a typed path.
  WriteSeeds(dir, "node_record",
             {Node(1, "C:\\PCB1"), Node(2, "C:\\PCB2\\"), Node(3, "").substr(0, 40),
              Node(1, "C:\\PCB1") + "D:\\A PATH TYPED IN"});
  WriteSeeds(dir, "text_library",
             {library, library.substr(0, 69 + 70 * 204), library.substr(0, 1000), ""});
  WriteSeeds(dir, "text_library_source",
             {source, "# comment\n1|first\n3|third\n", "2|b\n1|a\n", "1|" + std::string(71, 'x'),
              "x|y\n", "1|\xE2\x95\x94\xE2\x82\xAC\n",
              "\0\0\x10"
              "59|Really leave?"s,
              "\0\0\x05"
              "205|" +
                  std::string(43, 'X')});
  // After a second line feed comes the byte that shapes the environment: \x01 spells the name
  // "Lantkit", while \x1f puts PATH first, drops the first LANTKIT entry and appends one with
  // C:\SECOND. In "c/BIN:c/LK" the first folder holds only the program, so the search must go on
  // to the second.
  WriteSeeds(dir, "home",
             {"C:\\LK;NS\nc/LK", "ns;d:\\apps\\lk\\\n", "NS\nc/BIN:c/LK", "a;b;c;d:\\lk\n",
              "\nc/DAT:c/LK/../LK:/dev/shm", "c:\\lk\n\n\x01", "\nc/LK\n\x1f", ";;;NS;;\n"});
  WriteSeeds(
      dir, "drive_map",
      {"C=..", "c:=/tmp", "C=../../file", "C=.;C=..", "", " z = ../../d , RO ;", "C=.;D=/", "X"});
  WriteSeeds(
      dir, "dosbox_conf",
      {"[autoexec]\nmount c /srv/bbs\nc:\ncall board.bat\n",
       "[AutoExec]\r\n@MOUNT C: \"/srv/my bbs\" -t dir\r\nZ:\\MOUNT.COM d cd -t cdrom -pr\r\n",
       "[autoexec]\nmount c /c\nimgmount d /srv/cd.iso -t iso\nimgmount -u d\nmount d ~/d\n",
       "[sdl]\nfullscreen=false\n[autoexec]\n# mount e /x\n% x\nmount e /e -ro -label X -q\n",
       "[autoexec]\nmount c /c\nmount c /o -t overlay\nmount -u c\nmount c /srv/my bbs\n",
       "[autoexec]\nmount cc /c\nmount 1 /c\nmount c /c -t\nmount c /c -frob\nmount e \"\"\n"});
  WriteSeeds(dir, "command_line",
             {"  /zerobyte;c:\\test\\*.zip", "/ZeroByte;;;C:\\A B\\*.*;D:\\X", "\\ZeroBytes",
              "/ ZeroByte;C:\\X", "//ZeroByte;C:\\X", "/", "abc\rdef", "a\0b"s, "  "});
  // Separators, a NUL, then the text: the first seed splits ";;A;B" at ";" into A and B. The s
  // suffix keeps the NUL and what follows it, which a plain literal would lose when made into a
  // string.
  WriteSeeds(dir, "split", {";\0;;A;B"s, ";\0;;;"s, ";\0ABC"s, " ,\0a, b ,c"s, "\0x"s});
  WriteSeeds(
      dir, "wildcard",
      {"A.TXT\0*.*"s, "README\0*"s, "ABC.TXT\0A?C.T*"s, "AB.TXT\0A*C.TXT"s, "ABCD.TXT\0ABC?.TXT"s,
       "A.TXT\0*.TXTX"s, "\xE9T\xC9.TXT\0\xE9*.*"s, "ABCDEFGH.TXT\0ABCDEFGHIJ.TXT"s});
  WriteSeeds(dir, "dos_path",
             {"C:\\PCB1\\NODE\\PCBOARD.DAT", "..\\..\\x", "C:\\..", "d:data.txt", "\\INLINK\\NODE",
              "nul.txt", "C:\\PCB1\\*.*", "mixed.txt", "C:/pcb1/node/", "DANGLE", "...",
              "C:\\LK\\lantkit.DAT", "A:\\X", "C:NODE\\..\\..\\PCB1.TXT",
              // the links that lead out of the drives, or round in a loop
              "C:\\OUTDIR\\SECRET.TXT", "C:\\OUTABS\\*.*", "C:\\LK\\SECRET.TXT", "C:\\LK\\ABS.TXT",
              "C:\\PCB1\\UP\\OUTSIDE\\SECRET.TXT", "\\ROOTUP\\*.TXT", "C:\\TOD\\DATA.TXT",
              "LOOP\\X", "C:\\LK\\NODE.DAT"});
  // The choice byte 1 adds the console's own key strings and 2 turns UTF-8 off. Sequences are cut
  // between pieces, such as C3 and A9 one millisecond apart, to test that the decoder keeps a
  // partial one.
  WriteSeeds(
      dir, "key_decoder",
      {Pieces(0, {{0, "\x1bOP"}, {1, "\x1b[<0;10;5M"}, {2, "\x1b[M *%"}}),
       Pieces(0, {{0, "\xc3"}, {1, "\xa9"}, {0, "\x1b[1;5D"}}),
       Pieces(1, {{0, "\x1b[["}, {5, "E"}, {0, "\x08"}}), Pieces(2, {{0, "\xe9\x1b"}, {40, "x"}}),
       Pieces(0, {{0, "\x1b[" + std::string(100, '1')}, {1, "~z"}})});
  WriteSeeds(
      dir, "viewer_load",
      {"\x05line one\r\nline two\r\n", "\x01a\nb\rc\r\n\r\rd", "\x00" + std::string(300, '\n'),
       "\x03\x0c"
       "form feed\r\n\x1b[2J\x00\xff",
       "\x07no end at all"});
  // Only the choice byte differs: 0x01 selects the terminal without UTF-8, and 0x10 keeps UTF-8
  // but selects 24 rows by 80 columns.
  WriteSeeds(dir, "screen_output",
             {Cells(), "\x01" + Cells().substr(1), "\x10" + Cells().substr(1)});
  return 0;
}
