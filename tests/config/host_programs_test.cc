#include "config/host_programs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/drive_map.h"
#include "platform/dos/environment.h"
#include "support/drive_map_of.h"
#include "support/temp_folder.h"

namespace lk::config {
namespace {

// Two PATH folders: bin with vim, nvim, editor, pager, a long-named editor
// and a file that is no program; later with its own vim and less.
struct HostProgramsTest : ::testing::Test {
  testing::TempFolder c;
  platform::DriveMap drives = testing::MapOf("C=" + c.str(), c.str());

  HostProgramsTest() {
    c.MakeFolder("bin");
    c.MakeFolder("later");
    for (const char* name : {"bin/vim", "bin/nvim", "bin/editor", "bin/pager",
                             "bin/sensible-editor", "later/vim", "later/less"}) {
      Program(name);
    }
    c.Write("bin/notes", "text");  // not executable
  }
  void Program(const std::string& rel) const {
    c.Write(rel, "#!/bin/sh\n");
    std::filesystem::permissions(c.PathOf(rel), std::filesystem::perms::owner_all);
  }
  std::string Path() const { return c.PathOf("bin") + ":" + c.PathOf("later"); }
  std::string Offer(std::vector<std::string> env, HostProgramRole role) {
    return HostProgramProposal(platform::Environment(std::move(env), drives), role);
  }
};

TEST_F(HostProgramsTest, TheEditorComesFromVisualThenEditorThenTheAlternative) {
  const std::string path = "PATH=" + Path();
  struct Case {
    std::vector<std::string> env;
    std::string offered;
  };
  const Case cases[] = {
      {{path, "VISUAL=nvim", "EDITOR=vim"}, "nvim"},
      {{path, "EDITOR=vim"}, "vim"},
      {{path}, "editor"},                             // Debian's alternative
      {{path, "VISUAL=", "EDITOR=vim"}, "vim"},       // empty is unset
      {{path, "VISUAL=emacs", "EDITOR=vim"}, "vim"},  // not on PATH: the next
      {{path, "VISUAL=vim -u NONE"}, "editor"},       // arguments cannot be stored
      {{path, "VISUAL=sensible-editor"}, "editor"},   // longer than the field stores
      {{path, "VISUAL=notes"}, "editor"},             // not a program
      {{path, "VISUAL=" + c.PathOf("bin/vim")}, "vim"},
      // A folder that PATH does not lead to first would start another vim.
      {{path, "VISUAL=" + c.PathOf("later/vim")}, "editor"},
      {{path, "VISUAL=/nowhere/vim"}, "editor"},
      {{"PATH=" + c.PathOf("later"), "EDITOR=VIM"}, "vim"},  // as PATH spells it
      {{"PATH=" + c.PathOf("later")}, ""},                   // nothing fits
      {{}, ""},
  };
  for (const Case& cs : cases) {
    EXPECT_EQ(Offer(cs.env, HostProgramRole::kEditor), cs.offered)
        << (cs.env.size() > 1 ? cs.env[1] : "(no variables)");
  }
}

TEST_F(HostProgramsTest, TheViewerComesFromPagerThenTheAlternative) {
  const std::string path = "PATH=" + Path();
  EXPECT_EQ(Offer({path, "PAGER=less", "VISUAL=vim"}, HostProgramRole::kViewer), "less");
  EXPECT_EQ(Offer({path, "VISUAL=vim", "EDITOR=vim"}, HostProgramRole::kViewer), "pager");
  EXPECT_EQ(Offer({path, "PAGER=less -R"}, HostProgramRole::kViewer), "pager");
  EXPECT_EQ(Offer({"PATH=" + c.PathOf("later")}, HostProgramRole::kViewer), "");
}

}  // namespace
}  // namespace lk::config
