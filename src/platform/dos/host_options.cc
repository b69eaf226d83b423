/*
 * Splits the command line in one pass with a single index: the first loop takes options off the
 * front, the second copies what is left as tail words. A malformed option returns at once with
 * `problem` set and no tail words.
 */
#include "platform/dos/host_options.h"

namespace lk::platform {

namespace {

constexpr std::string_view kDosboxConf = "--dosbox-conf";

}  // namespace

HostOptions ParseHostOptions(const std::vector<std::string_view>& args) {
  HostOptions out;
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string_view a = args[i];
    if (a == "--") {
      // Steps over "--" itself, which is not part of the tail.
      ++i;
      break;
    }
    if (a == "--help") {
      out.help = true;
    } else if (a == "--version") {
      out.version = true;
    } else if (a == kDosboxConf) {
      if (i + 1 == args.size() || args[i + 1].empty()) {
        out.problem = "--dosbox-conf needs a file name";
        return out;
      }
      out.dosbox_conf = std::string(args[++i]);
    } else if (a.starts_with(kDosboxConf) && a[kDosboxConf.size()] == '=') {
      out.dosbox_conf = std::string(a.substr(kDosboxConf.size() + 1));
      if (out.dosbox_conf->empty()) {
        out.problem = "--dosbox-conf needs a file name";
        return out;
      }
    } else {
      break;
    }
  }
  for (; i < args.size(); ++i) out.tail_words.emplace_back(args[i]);
  return out;
}

std::string JoinTail(const std::vector<std::string>& words) {
  std::string tail;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) tail += ' ';
    tail += words[i];
  }
  return tail;
}

}  // namespace lk::platform
