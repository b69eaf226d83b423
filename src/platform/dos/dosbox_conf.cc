#include "platform/dos/dosbox_conf.h"

#include <array>
#include <optional>

#include "platform/dos/dos_path.h"

namespace lk::platform {

namespace {

// Options of DOSBox's MOUNT that change nothing about which folder a drive
// is; the ones with a value have it in the next word.
struct IgnoredOption {
  std::string_view name;
  // Says to skip the next word too; otherwise the GAMES of "-label GAMES" would be counted as a
  // folder.
  bool takes_value;
};
// Names are in lower case because ParseMount lowers an option before it looks here.
constexpr std::array<IgnoredOption, 12> kIgnoredOptions = {{
    {"-label", true},
    {"-size", true},
    {"-freesize", true},
    {"-usecd", true},
    {"-ioctl", false},
    {"-ioctl_dx", false},
    {"-ioctl_dio", false},
    {"-ioctl_mci", false},
    {"-noioctl", false},
    {"-aspi", false},
    {"-nocachedir", false},
    {"-q", false},
}};

// What one mount line asks for; kRefuse is a line that cannot be followed,
// with `problem` saying why.
struct Mount {
  enum Kind { kNothing, kMap, kUnmap, kRefuse } kind = kNothing;
  char letter = 0;
  std::string folder;
  bool read_only = false;
  bool from_conf_folder = false;
  bool overlay = false;
  std::string problem;
};

std::string_view Trim(std::string_view s) {
  // The carriage return goes too, so a file with CR LF line ends reads like one with LF.
  constexpr std::string_view kBlanks = " \t\r";
  const std::size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// The command a word names, without a drive or folder before it and without
// ".COM": "Z:\MOUNT.COM" is MOUNT.
std::string CommandName(std::string_view word) {
  const std::size_t cut = word.find_last_of(":\\/");
  std::string name = AsciiUpper(cut == std::string_view::npos ? word : word.substr(cut + 1));
  if (name.ends_with(".COM")) name.resize(name.size() - 4);
  return name;
}

std::optional<char> DriveLetter(std::string_view word) {
  if (word.size() == 2 && word[1] == ':') word.remove_suffix(1);
  if (word.size() != 1) return std::nullopt;
  const char letter = AsciiUpper(word)[0];
  if (letter < 'A' || letter > 'Z') return std::nullopt;
  return letter;
}

// The type of "-t TYPE" into the mount; why the line cannot be followed, or
// "" when it can.
std::string TakeMountType(Mount& m, const std::string& type_word) {
  const std::string type = AsciiLower(type_word);
  if (type == "cdrom") {
    m.read_only = true;  // a CD-ROM refuses writes
  } else if (type == "overlay") {
    m.overlay = true;
    return "overlay mounts cannot be followed; map the drive with LANTKIT_DRIVES";
  } else if (type != "dir" && type != "floppy") {
    return "unknown mount type " + type_word;
  }
  return "";
}

// An option at words[i] that the drive map has no use for, stepping `i` over
// its value; why the line cannot be followed, or "" when it can.
std::string SkipIgnoredOption(const std::vector<std::string>& words, std::size_t& i) {
  const std::string& word = words[i];
  const std::string option = AsciiLower(word);
  const IgnoredOption* known = nullptr;
  for (const IgnoredOption& o : kIgnoredOptions) {
    if (o.name == option) known = &o;
  }
  if (known == nullptr) return "unknown mount option " + word;
  if (!known->takes_value) return "";
  if (i + 1 >= words.size()) return word + " without a value";
  ++i;
  return "";
}

// What a mount line asks for. The whole line is read before its first
// problem is taken, so that a refused line still names its drive.
Mount ParseMount(const std::vector<std::string>& words) {
  Mount m;
  std::vector<std::string> places;
  bool unmount = false;
  std::string problem;
  const auto refuse = [&problem](std::string why) {
    if (problem.empty()) problem = std::move(why);
  };
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word.size() < 2 || word.front() != '-') {
      places.push_back(word);
      continue;
    }
    const std::string option = AsciiLower(word);
    const bool has_next = i + 1 < words.size();
    if (option == "-t") {
      if (!has_next) {
        refuse("-t without a type");
        continue;
      }
      const std::string why = TakeMountType(m, words[++i]);
      if (!why.empty()) refuse(why);
    } else if (option == "-u") {
      unmount = true;
    } else if (option == "-ro") {
      m.read_only = true;
    } else if (option == "-pr") {
      m.from_conf_folder = true;
    } else if (option == "-cd" || option == "-h" || option == "-?") {
      return Mount{};  // a listing or help: it maps nothing
    } else {
      const std::string why = SkipIgnoredOption(words, i);
      if (!why.empty()) refuse(why);
    }
  }
  if (places.empty() && problem.empty()) return Mount{};  // "mount" alone lists the drives
  const std::optional<char> letter = places.empty() ? std::nullopt : DriveLetter(places[0]);
  if (letter) m.letter = *letter;
  if (!places.empty() && !letter) refuse(places[0] + " is not a drive letter");
  if (!unmount && places.size() > 2) {
    refuse("more than one folder (put a folder with blanks in quotes)");
  }
  if (!problem.empty()) {
    m.kind = Mount::kRefuse;
    m.problem = std::move(problem);
    return m;
  }
  if (unmount) {
    m.kind = Mount::kUnmap;
    return m;
  }
  if (places.size() == 1) return Mount{};  // "mount c" shows what C: is
  m.kind = Mount::kMap;
  m.folder = places[1];
  return m;
}

// A disk image: refused, for the drive letter it names. "-u" unmounts, as
// with mount; a number instead of a letter is a BIOS disk, no drive letter.
Mount ParseImageMount(const std::vector<std::string>& words) {
  Mount m;
  bool unmount = false;
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (AsciiLower(words[i]) == "-u") unmount = true;
    if (const std::optional<char> letter = DriveLetter(words[i]); letter && m.letter == 0) {
      m.letter = *letter;
    }
  }
  if (unmount && m.letter != 0) {
    m.kind = Mount::kUnmap;
    return m;
  }
  m.kind = Mount::kRefuse;
  m.problem =
      "disk images cannot be shared with the host; copy the files into a folder, or map the "
      "drive with LANTKIT_DRIVES";
  return m;
}

std::string ParentFolder(const std::string& path) {
  // Gives "/etc" for "/etc/a.conf", "/" for "/a.conf" and "." for a bare "a.conf".
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string HostFolder(const Mount& m, const DosboxConf& conf) {
  const std::string& f = m.folder;
  if (f == "~") return conf.home;
  // Dropping only the tilde keeps the slash: "~/floppy" with the home /home/x becomes
  // /home/x/floppy. A form such as "~name/x" is not expanded.
  if (f.starts_with("~/")) return conf.home + f.substr(1);
  if (m.from_conf_folder && !f.starts_with("/")) return ParentFolder(conf.path) + "/" + f;
  return f;
}

}  // namespace

std::vector<std::string> SplitCommandWords(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  bool quoted = false;
  for (char c : line) {
    // Quotes may open and close inside a word, so a"b c"d is the one word "ab cd"; a quote left
    // open runs to the end of the line.
    if (c == '"') {
      quoted = !quoted;
      in_word = true;  // "" is an empty word, not none
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(std::move(word));
  return words;
}

std::variant<DosboxMounts, std::string> ReadDosboxMounts(const DosboxConf& conf) {
  std::array<std::optional<DriveEntry>, 26> drives;
  // The line that refused each letter still free when it came.
  std::array<std::optional<SkippedMount>, 26> refused;
  DosboxMounts out;
  bool in_autoexec = false;
  int number = 0;
  for (std::size_t from = 0; from < conf.text.size();) {
    const std::size_t end = std::min(conf.text.find('\n', from), conf.text.size());
    const std::string_view line = Trim(conf.text.substr(from, end - from));
    from = end + 1;
    ++number;
    if (line.empty() || line.front() == '#' || line.front() == '%') continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      in_autoexec =
          close != std::string_view::npos && AsciiLower(line.substr(1, close - 1)) == "autoexec";
      continue;
    }
    if (!in_autoexec) continue;
    const std::string where =
        conf.path + " line " + std::to_string(number) + " \"" + std::string(line) + "\"";
    std::string_view command = line;
    if (command.front() == '@') command.remove_prefix(1);
    const std::vector<std::string> words = SplitCommandWords(command);
    if (words.empty()) continue;
    const std::string name = CommandName(words[0]);
    if (name != "MOUNT" && name != "IMGMOUNT") continue;
    const Mount m = name == "MOUNT" ? ParseMount(words) : ParseImageMount(words);
    if (m.kind == Mount::kNothing) continue;
    if (m.kind == Mount::kRefuse) {
      SkippedMount skipped{m.letter, where + ": " + m.problem};
      if (m.letter != 0) {
        const auto at = static_cast<std::size_t>(m.letter - 'A');
        // DOSBox mounts nothing over a drive, but an overlay sends its writes
        // elsewhere.
        if (!drives[at] || m.overlay) {
          drives[at].reset();
          if (!refused[at]) refused[at] = skipped;
        }
      }
      out.skipped.push_back(std::move(skipped));
      continue;
    }
    const auto at = static_cast<std::size_t>(m.letter - 'A');
    if (m.kind == Mount::kUnmap) {
      drives[at].reset();
      refused[at].reset();
    } else if (!drives[at] && !refused[at]) {
      drives[at] = DriveEntry{m.letter, HostFolder(m, conf), m.read_only, where};
    }
  }
  for (std::size_t at = 0; at < drives.size(); ++at) {
    if (drives[at]) out.drives.push_back(std::move(*drives[at]));
    if (refused[at]) out.refused.push_back(std::move(*refused[at]));
  }
  if (out.drives.empty()) {
    return conf.path + ": its [autoexec] section mounts no folder as a drive";
  }
  return out;
}

}  // namespace lk::platform
