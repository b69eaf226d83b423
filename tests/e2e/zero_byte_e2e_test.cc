// The zero-byte utility of the real program, end to end: once with its output
// going into a file, as from cron (plain lines, no terminal, no waiting), once
// from a crontab line as cron runs it, and once in a pseudo-terminal, where it
// paints its screen and gives the terminal back when it ends.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/options_record.h"
#include "e2e/program_home.h"
#include "e2e/pty_session.h"
#include "e2e/run_program.h"
#include "support/temp_folder.h"

namespace lk::e2e {
namespace {

struct ZeroByteE2eTest : ::testing::Test {
  ZeroByteE2eTest() {
    MakeProgramHome(c, QuietOptions());
    c.Write("TEST/NODE1.LOG", "node 1 log");
    c.Write("TEST/NODE2.LOG", "node 2 log");
    c.Write("TEST/KEEP.TXT", "kept");
  }

  // build/lantkit with one argument and stdin from /dev/null, its output
  // sent as `redirect` says, `settings` (shell words) added to its
  // environment; the wait status.
  int Run(const std::string& arg, const std::string& redirect, const std::string& settings = "") {
    const std::string command = "cd '" + c.str() +
                                "' && env LANG=C.UTF-8 LANTKIT_DRIVES='C=" + c.str() +
                                "' LANTKIT='C:\\LK' " + settings +
                                " '" LK_BINARY_DIR "/lantkit' '" + arg + "' </dev/null " + redirect;
    return std::system(command.c_str());
  }
  // The same with stdout and stderr into one file.
  int RunIntoFile(const std::string& arg, const std::string& out) {
    return Run(arg, ">'" + c.PathOf(out) + "' 2>&1");
  }
  // The run over C:\L\*.LOG with a test shim preloaded, `setting` telling it
  // which file to act on; stdout into OUT, stderr into ERR.
  int RunWithShim(const std::string& setting, const char* shim) {
    return Run("/ZeroByte;C:\\L\\*.LOG", ">'" + c.PathOf("OUT") + "' 2>'" + c.PathOf("ERR") + "'",
               setting + " LD_PRELOAD='" + shim + "' ASAN_OPTIONS=verify_asan_link_order=0");
  }
  PtyOptions Options(const std::string& arg) {
    return {{arg}, XtermEnvironment({"LANTKIT_DRIVES=C=" + c.str(), "LANTKIT=C:\\LK"})};
  }

  testing::TempFolder c;
};

TEST_F(ZeroByteE2eTest, IntoAFileTheRowsArePlainLines) {
  c.Write("TEST/caf\xE9.LOG", "latin-1 name");
  const int status = RunIntoFile("/ZeroByte;C:\\Test\\*.Log", "OUT");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The CP437 byte E9 of the name comes out as its glyph, in UTF-8.
  EXPECT_EQ(c.Read("OUT"),
            "Initalizing...\n"
            "Lanternkit v1.0   Zero Byte File Utility\n"
            "\n"
            "Delete File :C:\\TEST\\caf\u0398.LOG\n"
            "Zero Byte File :C:\\TEST\\caf\u0398.LOG\n"
            "Delete File :C:\\TEST\\NODE1.LOG\n"
            "Zero Byte File :C:\\TEST\\NODE1.LOG\n"
            "Delete File :C:\\TEST\\NODE2.LOG\n"
            "Zero Byte File :C:\\TEST\\NODE2.LOG\n"
            "\n"
            "Done!\n");
  EXPECT_EQ(c.Read("TEST/NODE1.LOG"), "");
  EXPECT_EQ(c.Read("TEST/NODE2.LOG"), "");
  EXPECT_EQ(c.Read("TEST/caf\xE9.LOG"), "");
  EXPECT_EQ(c.Read("TEST/KEEP.TXT"), "kept");
}

TEST_F(ZeroByteE2eTest, IntoAFileNoMatchEndsWithCode5) {
  const int status = RunIntoFile("/ZeroByte;C:\\TEST\\*.ARC", "OUT");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 5);
  EXPECT_EQ(c.Read("OUT"),
            "Initalizing...\n"
            "FileSpec = C:\\TEST\\*.ARC\n"
            "No match to your file specification could be found.\n");
  EXPECT_EQ(c.Read("TEST/NODE1.LOG"), "node 1 log");
}

// Output that cannot be written is a failure, not a success: the help, the
// version and a zero-byte run into a full disk end with 61 (disk full) and
// say so on standard error. The run still empties its files.
TEST_F(ZeroByteE2eTest, OutputToAFullDiskEndsWith61) {
  c.Write("TEST/A.LOG", "log");
  for (const char* arg : {"--help", "--version", "/ZeroByte;C:\\TEST\\*.LOG"}) {
    const int status = Run(arg, ">/dev/full 2>'" + c.PathOf("ERR") + "'");
    ASSERT_TRUE(WIFEXITED(status)) << arg;
    EXPECT_EQ(WEXITSTATUS(status), 61) << arg;
    EXPECT_NE(c.Read("ERR").find("lantkit: standard output: No space left on device"),
              std::string::npos)
        << arg << ": " << c.Read("ERR");
  }
  EXPECT_EQ(c.Read("TEST/A.LOG"), "");
}

// An I/O error in the middle of a run, at the second of three files: the
// rows so far stay whole lines on standard output, one line on standard
// error names the failing file and the real cause, the file after it is not
// touched, and the run ends with the cause's code (57).
TEST_F(ZeroByteE2eTest, AnIoErrorMidRunIsNamedOnStandardError) {
  for (const char* name : {"A.LOG", "B.LOG", "C.LOG"}) c.Write(std::string("L/") + name, "log");
  const int status = RunWithShim("LK_EIO_NAME=/B.LOG", LK_EIO_SHIM);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 57);
  EXPECT_EQ(c.Read("ERR"), "lantkit: C:\\L\\B.LOG: input/output error (error 57)\n");
  const std::string out = c.Read("OUT");
  EXPECT_EQ(out.substr(0, out.find("\nLanternkit v1.0  Syntax Information")),
            "Initalizing...\n"
            "Lanternkit v1.0   Zero Byte File Utility\n"
            "\n"
            "Delete File :C:\\L\\A.LOG\n"
            "Zero Byte File :C:\\L\\A.LOG\n"
            "Delete File :C:\\L\\B.LOG")
      << out;
  // Every line of the syntax screen after it is its own.
  EXPECT_EQ(out.find("Zero Byte File :C:\\L\\B.LOG"), std::string::npos) << out;
  EXPECT_NE(out.find("\nLanternkit Syntax :\n"), std::string::npos) << out;
  EXPECT_EQ(c.Read("L/A.LOG"), "");
  EXPECT_EQ(c.Read("L/B.LOG"), "log");
  EXPECT_EQ(c.Read("L/C.LOG"), "log");
}

// Another node rotates a log away after the search found it and begins a new
// one just as the run would make it again (a preloaded test shim acting
// between two calls): the run empties the node's new log and goes on to the
// next file, rather than stopping on a name that came back.
TEST_F(ZeroByteE2eTest, ALogMadeAgainByAnotherNodeMidRunIsEmptied) {
  for (const char* name : {"A.LOG", "B.LOG", "C.LOG"}) c.Write(std::string("L/") + name, "log");
  const int status = RunWithShim("LK_RACE_NAME=/L/B.LOG", LK_NAME_RACE_SHIM);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << c.Read("ERR");
  EXPECT_EQ(c.Read("ERR"), "");
  EXPECT_NE(c.Read("OUT").find("Zero Byte File :C:\\L\\B.LOG\n"
                               "Delete File :C:\\L\\C.LOG\n"
                               "Zero Byte File :C:\\L\\C.LOG\n"),
            std::string::npos)
      << c.Read("OUT");
  for (const char* name : {"A.LOG", "B.LOG", "C.LOG"}) {
    EXPECT_EQ(c.Read(std::string("L/") + name), "") << name;
  }
}

TEST_F(ZeroByteE2eTest, IntoAFileAnUnmappedDriveSaysSoThenTheSyntax) {
  const int status = RunIntoFile("/ZeroByte;Q:\\*.LOG", "OUT");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 71);  // the drive is not ready
  const std::string out = c.Read("OUT");
  EXPECT_NE(out.find("\nlantkit: Q:\\*.LOG: drive not mapped or not ready (error 71)\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\nLantkit /ZeroByte;Drive:\\Dir\\FileSpec\n"), std::string::npos) << out;
}

// The nightly line of a sysop's crontab, run as cron runs it: by /bin/sh in
// the home folder, which lies on no drive, with cron's few variables only (no
// TERM, no LANG), the drives from the board's dosbox.conf, the report
// appended to a log.
TEST_F(ZeroByteE2eTest, FromACrontabLineWithOnlyCronsEnvironment) {
  testing::TempFolder home;
  c.Write("dosbox.conf", "[autoexec]\nmount c \"" + c.str() + "\"\nc:\ncall board.bat\n");
  const auto crontab_line = [&](const std::string& spec) {
    return "LANTKIT_DOSBOX_CONF='" + c.PathOf("dosbox.conf") +
           "' LANTKIT='C:\\LK' '" LK_BINARY_DIR "/lantkit' '/ZeroByte;" + spec +
           "' >>$HOME/zerobyte.log 2>&1";
  };
  const std::vector<std::string> cron_environment = {"HOME=" + home.str(), "LOGNAME=sysop",
                                                     "PATH=/usr/bin:/bin", "SHELL=/bin/sh"};
  const auto run = [&](const std::string& spec) {
    return RunToEnd({"/bin/sh", "-c", "cd \"$HOME\" && " + crontab_line(spec)}, cron_environment,
                    home.PathOf("shell.log"));
  };
  EXPECT_TRUE(ExitedWith(run("C:\\TEST\\*.LOG"), 0)) << home.Read("zerobyte.log");
  EXPECT_TRUE(ExitedWith(run("C:\\TEST\\*.ARC"), 5)) << home.Read("zerobyte.log");
  EXPECT_EQ(home.Read("shell.log"), "");
  EXPECT_EQ(home.Read("zerobyte.log"),
            "Initalizing...\n"
            "Lanternkit v1.0   Zero Byte File Utility\n"
            "\n"
            "Delete File :C:\\TEST\\NODE1.LOG\n"
            "Zero Byte File :C:\\TEST\\NODE1.LOG\n"
            "Delete File :C:\\TEST\\NODE2.LOG\n"
            "Zero Byte File :C:\\TEST\\NODE2.LOG\n"
            "\n"
            "Done!\n"
            "Initalizing...\n"
            "FileSpec = C:\\TEST\\*.ARC\n"
            "No match to your file specification could be found.\n");
  EXPECT_EQ(c.Read("TEST/NODE1.LOG"), "");
  EXPECT_EQ(c.Read("TEST/NODE2.LOG"), "");
  EXPECT_EQ(c.Read("TEST/KEEP.TXT"), "kept");
  // Nothing is left in the folder cron started it in but the log.
  EXPECT_FALSE(home.Exists("LANTKIT.OPT"));
  EXPECT_FALSE(home.Exists("LANTKIT.ERR"));
}

// The crontab line needs no settings of its own when a settings file has
// them: the drive map and home come from it, and --help says so.
TEST_F(ZeroByteE2eTest, TheSettingsFileStandsInForTheVariables) {
  testing::TempFolder home;
  home.Write(".config/lantkit/lantkit.conf",
             "# the board\nLANTKIT='C:\\LK'\nLANTKIT_DRIVES=C=" + c.str() + "\n");
  const std::string settings = home.PathOf(".config/lantkit/lantkit.conf");
  ASSERT_EQ(chmod(settings.c_str(), 0644), 0);
  const std::vector<std::string> cron_environment = {"HOME=" + home.str(), "LOGNAME=sysop",
                                                     "PATH=/usr/bin:/bin", "SHELL=/bin/sh"};
  EXPECT_TRUE(ExitedWith(RunToEnd({LK_BINARY_DIR "/lantkit", "/ZeroByte;C:\\TEST\\*.LOG"},
                                  cron_environment, home.PathOf("run.log")),
                         0))
      << home.Read("run.log");
  EXPECT_NE(home.Read("run.log").find("\nDone!\n"), std::string::npos) << home.Read("run.log");
  EXPECT_EQ(c.Read("TEST/NODE1.LOG"), "");

  EXPECT_TRUE(ExitedWith(
      RunToEnd({LK_BINARY_DIR "/lantkit", "--help"}, cron_environment, home.PathOf("help.log")),
      0));
  const std::string help = home.Read("help.log");
  EXPECT_NE(help.find("\nIn force here:\n"
                      "  program home  C:\\LK (LANTKIT in " +
                      settings +
                      ")\n"
                      "  drive map     C=" +
                      c.str() + " (LANTKIT_DRIVES in " + settings + ")\n"),
            std::string::npos)
      << help;
  // The environment wins over the file.
  std::vector<std::string> with_variable = cron_environment;
  with_variable.push_back("LANTKIT_DRIVES=C=" + home.str());
  EXPECT_TRUE(ExitedWith(
      RunToEnd({LK_BINARY_DIR "/lantkit", "--help"}, with_variable, home.PathOf("help.log")), 0));
  EXPECT_NE(home.Read("help.log")
                .find("  drive map     C=" + home.str() + " (LANTKIT_DRIVES in the environment)\n"),
            std::string::npos)
      << home.Read("help.log");
}

// A dosbox.conf line the program cannot follow costs only its own drive, with
// a warning on standard error; the run stops before anything is touched when
// that drive holds the home, or when the conf is not a regular file.
TEST_F(ZeroByteE2eTest, ADosboxConfLineItCannotFollowCostsOnlyItsDrive) {
  c.Write("dosbox.conf",
          "[autoexec]\nmount c \"" + c.str() + "\"\nimgmount d /srv/cd.iso -t iso\n");
  ASSERT_EQ(mkfifo(c.PathOf("fifo.conf").c_str(), 0600), 0);
  const auto run = [&](const std::string& conf, const std::string& home) {
    return RunToEnd(
        {LK_BINARY_DIR "/lantkit", "--dosbox-conf=" + c.PathOf(conf), "/ZeroByte;C:\\TEST\\*.LOG"},
        {"LANTKIT=" + home, PathVariable()}, c.PathOf("run.log"));
  };
  EXPECT_TRUE(ExitedWith(run("dosbox.conf", "D:\\LK"), 2)) << c.Read("run.log");
  EXPECT_NE(c.Read("run.log").find("drive D: is left unmapped, the drive of the program home"),
            std::string::npos)
      << c.Read("run.log");
  EXPECT_TRUE(ExitedWith(run("fifo.conf", "C:\\LK"), 2)) << c.Read("run.log");
  EXPECT_EQ(c.Read("run.log"), "lantkit: " + c.PathOf("fifo.conf") +
                                   ": a FIFO, not a regular file; not a dosbox.conf\n");
  EXPECT_EQ(c.Read("TEST/NODE1.LOG"), "node 1 log");

  EXPECT_TRUE(ExitedWith(run("dosbox.conf", "C:\\LK"), 0)) << c.Read("run.log");
  const std::string log = c.Read("run.log");
  EXPECT_TRUE(log.starts_with("lantkit: warning: " + c.PathOf("dosbox.conf") +
                              " line 3 \"imgmount d /srv/cd.iso -t iso\": disk images cannot be "
                              "shared with the host"))
      << log;
  EXPECT_NE(log.find("\nDone!\n"), std::string::npos) << log;
  EXPECT_EQ(c.Read("TEST/NODE1.LOG"), "");
}

TEST_F(ZeroByteE2eTest, InATerminalItPaintsItsScreenAndGivesTheTerminalBack) {
  PtySession s(Options("/ZeroByte;C:\\TEST\\*.LOG"));
  ASSERT_TRUE(s.WaitFor([&] { return s.screen().RowText(25).find("Done!") != std::string::npos; }))
      << s.output();
  const VtermScreen& v = s.screen();
  EXPECT_NE(v.RowText(1).find("Lanternkit v1.0   Zero Byte File Utility"), std::string::npos);
  EXPECT_NE(v.RowText(3).find("Delete File :C:\\TEST\\NODE1.LOG"), std::string::npos);
  EXPECT_NE(v.RowText(4).find("Zero Byte File :C:\\TEST\\NODE1.LOG"), std::string::npos);
  EXPECT_NE(v.RowText(5).find("Delete File :C:\\TEST\\NODE2.LOG"), std::string::npos);
  EXPECT_NE(v.RowText(6).find("Zero Byte File :C:\\TEST\\NODE2.LOG"), std::string::npos);
  EXPECT_EQ(v.At(3, 40).fg, 11);  // yellow: bright ANSI 3
  EXPECT_EQ(v.At(1, 1).bg, 4);    // blue: ANSI 4
  ExpectCleanExit(s);
  EXPECT_EQ(c.Read("TEST/NODE1.LOG"), "");
  EXPECT_EQ(c.Read("TEST/KEEP.TXT"), "kept");
}

TEST_F(ZeroByteE2eTest, InATerminalNoMatchEndsWithCode5) {
  PtySession s(Options("/ZeroByte;C:\\TEST\\*.ARC"));
  ExpectExitCode(s, 5);
  EXPECT_TRUE(s.screen().Contains("FileSpec = C:\\TEST\\*.ARC")) << s.output();
  EXPECT_TRUE(s.screen().Contains("No match to your file specification could be found."));
}

}  // namespace
}  // namespace lk::e2e
