/*
 * Gathers the host settings from the environment and the settings files, keeping with each value
 * the place it came from. ReadHostSettings asks the environment first and then goes through the
 * files in the order given; a file must pass ReadSettingsFile before TakeSettings reads its lines.
 * The taken array carries the precedence between sources: a setting filled by one is closed to
 * those after it. A refused file ends the whole reading with its problem, a missing one is passed
 * over, and a malformed line only adds a warning.
 */
#include "platform/dos/host_settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/dos/small_file.h"

namespace lk::platform {

namespace {

constexpr std::string_view kEnvironment = "the environment";

std::string_view Trim(std::string_view s) {
  // The carriage return is among the blanks, so a file with CR LF line ends reads the same as one
  // with LF.
  constexpr std::string_view kBlanks = " \t\r";
  const std::size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

bool Blank(std::string_view s) { return Trim(s).empty(); }

std::string_view Unquoted(std::string_view value) {
  // The length test keeps a lone quote from serving as its own closing one. Only one outer pair is
  // removed, so "'a'" in double quotes keeps the single ones.
  if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

std::optional<std::size_t> IndexOf(std::string_view name) {
  for (std::size_t i = 0; i < kHostSettingNames.size(); ++i) {
    // Letter case counts, so "lantkit" is an unknown setting. The index found here also addresses
    // the settings and taken arrays, which run in the order of kHostSettingNames.
    if (kHostSettingNames[i] == name) return i;
  }
  return std::nullopt;
}

enum class Read { kMissing, kRead, kRefused };

// The file's text through one descriptor, checked before it is read.
Read ReadSettingsFile(const std::string& path, unsigned uid, std::string& text,
                      std::string& problem) {
  SmallFile file(path);
  const auto cannot_read = [&] {
    problem = path + ": cannot be read (" + std::strerror(file.error()) + ")";
    return Read::kRefused;
  };
  if (!file.ok()) {
    // ENOTDIR means a part of the path above the file is no folder, so the file cannot exist there
    // and the next one is tried.
    if (file.error() == ENOENT || file.error() == ENOTDIR) return Read::kMissing;
    return cannot_read();
  }
  const struct stat& st = file.status();
  if (!S_ISREG(st.st_mode)) {
    problem = path + ": not a regular file; not a settings file";
    return Read::kRefused;
  }
  // A file owned by root passes for every user, which the shared one under /etc relies on.
  if (st.st_uid != 0 && st.st_uid != uid) {
    problem = path + ": owned by another user (uid " + std::to_string(st.st_uid) +
              "); a settings file must be root's or yours";
    return Read::kRefused;
  }
  // Mode 0644 passes; 0664 is refused for the group's write bit.
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    problem = path + ": writable by others than its owner; chmod go-w it";
    return Read::kRefused;
  }
  const std::string too_large = path + ": larger than " + std::to_string(kMaxSettingsFile / 1024) +
                                " KB; not a settings file";
  // The size seen here refuses a large file unread; ReadAll gets the same limit for one that has
  // grown since.
  if (st.st_size > kMaxSettingsFile) {
    problem = too_large;
    return Read::kRefused;
  }
  switch (file.ReadAll(static_cast<std::size_t>(kMaxSettingsFile), text)) {
    case SmallFile::Read::kRead:
      return Read::kRead;
    case SmallFile::Read::kTooLarge:
      problem = too_large;
      return Read::kRefused;
    case SmallFile::Read::kFailed:
      break;
  }
  return cannot_read();
}

// Takes the file's settings that nothing before it set; the last line of a
// setting in the file counts, as in a shell.
void TakeSettings(const std::string& path, std::string_view text, HostSettings& out,
                  const std::array<bool, kHostSettingNames.size()>& taken) {
  int number = 0;
  for (std::size_t from = 0; from < text.size();) {
    // A last line without a newline ends at the text's size; from then lies one past it and the
    // loop stops.
    const std::size_t end = std::min(text.find('\n', from), text.size());
    const std::string_view line = Trim(text.substr(from, end - from));
    from = end + 1;
    // Counted before blank and comment lines are skipped, so the number in a warning is the line's
    // place in the file.
    ++number;
    if (line.empty() || line.front() == '#') continue;
    const std::string where = path + " line " + std::to_string(number);
    // Only the first "=" splits the line: "LANTKIT_DRIVES=C=/srv/bbs" gives the value
    // "C=/srv/bbs".
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      out.warnings.push_back(where + ": not KEY=value; skipped");
      continue;
    }
    const std::string_view key = Trim(line.substr(0, equals));
    const std::optional<std::size_t> index = IndexOf(key);
    if (!index) {
      out.warnings.push_back(where + ": unknown setting " + std::string(key) +
                             "; only LANTKIT, LANTKIT_DRIVES and LANTKIT_DOSBOX_CONF are read");
      continue;
    }
    // Blanks are trimmed before the quotes come off, so those inside the quotes stay in the value.
    const std::string_view value = Unquoted(Trim(line.substr(equals + 1)));
    // A blank value sets nothing: it neither clears an earlier line of this file nor keeps a later
    // file from supplying the setting.
    if (taken[*index] || Blank(value)) continue;
    HostSetting& s = out.settings[*index];
    s.value = std::string(value);
    s.from = path;
  }
}

}  // namespace

std::string HostSetting::Where(std::string_view name) const {
  if (!value) return std::string(name) + " is not set";
  return std::string(name) + " in " + from;
}

const HostSetting& HostSettings::Get(std::string_view name) const {
  // The name must be one of kHostSettingNames; for another, value() throws
  // std::bad_optional_access.
  return settings[IndexOf(name).value()];
}

std::vector<std::string> SettingsFiles(const std::optional<std::string>& xdg_config_home,
                                       const std::optional<std::string>& home) {
  // The order is the precedence, the user's file before the system's. With XDG_CONFIG_HOME "/x"
  // the first is "/x/lantkit/lantkit.conf" and HOME is not looked at; when neither is absolute,
  // only the system's file is listed.
  std::vector<std::string> files;
  // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules ask.
  if (xdg_config_home && xdg_config_home->starts_with("/")) {
    files.push_back(*xdg_config_home + "/lantkit/lantkit.conf");
  } else if (home && home->starts_with("/")) {
    files.push_back(*home + "/.config/lantkit/lantkit.conf");
  }
  files.emplace_back("/etc/lantkit.conf");
  return files;
}

std::variant<HostSettings, std::string> ReadHostSettings(
    const std::function<std::optional<std::string>(std::string_view)>& getenv,
    const std::vector<std::string>& files, unsigned uid) {
  HostSettings out;
  std::array<bool, kHostSettingNames.size()> taken{};
  for (std::size_t i = 0; i < kHostSettingNames.size(); ++i) {
    std::optional<std::string> value = getenv(kHostSettingNames[i]);
    // A variable that is set but blank counts as unset, so a file can still supply the setting.
    if (value && !Blank(*value)) {
      out.settings[i] = {std::move(value), std::string(kEnvironment)};
      taken[i] = true;
    }
  }
  for (const std::string& path : files) {
    std::string text;
    std::string problem;
    const Read read = ReadSettingsFile(path, uid, text, problem);
    if (read == Read::kRefused) return problem;
    if (read == Read::kMissing) continue;
    TakeSettings(path, text, out, taken);
    // Settings are closed only after the whole file is read. Closing them line by line would make
    // the first line of a repeated setting win instead of the last.
    for (std::size_t i = 0; i < taken.size(); ++i) taken[i] = taken[i] || out.settings[i].value;
  }
  return out;
}

}  // namespace lk::platform
