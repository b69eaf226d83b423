// The program's host settings, LANTKIT, LANTKIT_DRIVES and LANTKIT_DOSBOX_CONF,
// from the environment, else from a settings file, so that a crontab line or
// a login shell need not repeat them. The files, in this order, each setting
// taken from the first that has it:
//
//   $XDG_CONFIG_HOME/lantkit/lantkit.conf   (~/.config/lantkit/lantkit.conf
//                                            when XDG_CONFIG_HOME is unset)
//   /etc/lantkit.conf
//
// A file holds KEY=value lines; blank lines and lines starting with "#" are
// skipped, blanks around the key and the value are dropped, and one pair of
// quotes around the whole value too (LANTKIT='C:\LK', as in a shell). A
// blank value, in the environment or a file, counts as unset.
//
// The program often runs as root from cron, and a settings file says where it
// writes: a file is used only when it is a regular file of at most
// kMaxSettingsFile bytes, owned by root or by the user the program runs as,
// and writable by nobody else (as sshd and sudo ask of theirs). It is opened
// once and checked on that descriptor. A missing file is simply not there;
// any other problem stops the start, naming the file.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lk::platform {

inline constexpr long kMaxSettingsFile = 64L * 1024;
inline constexpr std::array<std::string_view, 3> kHostSettingNames = {"LANTKIT", "LANTKIT_DRIVES",
                                                                      "LANTKIT_DOSBOX_CONF"};

struct HostSetting {
  std::optional<std::string> value;  // nothing: set nowhere
  std::string from;                  // "the environment", or the file's path
  // "LANTKIT in the environment", "LANTKIT_DRIVES in /etc/lantkit.conf".
  std::string Where(std::string_view name) const;
};

struct HostSettings {
  std::array<HostSetting, kHostSettingNames.size()> settings;
  std::vector<std::string> warnings;  // lines of a file that were not used
  const HostSetting& Get(std::string_view name) const;
};

// The settings files in the order they are read.
std::vector<std::string> SettingsFiles(const std::optional<std::string>& xdg_config_home,
                                       const std::optional<std::string>& home);

// `getenv` gives a variable's value, nothing when unset; `uid` is the user
// the program runs as.
std::variant<HostSettings, std::string> ReadHostSettings(
    const std::function<std::optional<std::string>(std::string_view)>& getenv,
    const std::vector<std::string>& files, unsigned uid);

}  // namespace lk::platform
