/*
 * Checks how a DOS program name with a file, or a command line, becomes a host process.
 * PlanProgram and PlanInterpreter look things up and return a ChildCommand or raise a DosError;
 * Start launches it, and RunToEnd takes a plan through to its exit status, calling back when the
 * child stops. The host tests run real shell scripts from a temporary folder mapped as drive C:
 * and read back what the scripts wrote. FakeChildPrograms goes through the same steps with a
 * status and stops set by the test.
 */
#include "platform/dos/child_programs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dos/dos_error.h"
#include "support/drive_map_of.h"
#include "support/error_of.h"
#include "support/run_child.h"
#include "support/temp_folder.h"

namespace lk::platform {
namespace {

// Writes its argument count, its working folder and each argument in
// brackets to the file $REC_OUT.
constexpr const char* kRecorder =
    "#!/bin/sh\n"
    "{ printf '%s\\n' \"$#\"; pwd; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } "
    "> \"$REC_OUT\"\n";

using testing::ErrorOf;
using testing::RunToEnd;

// The bin folder holds two runnable recorders, and notexec with the same text but no execute
// permission, for the case of a file that is there and cannot be run.
struct ChildProgramsTest : ::testing::Test {
  ChildProgramsTest() {
    t.MakeFolder("c/data");
    Executable("c/bin/record", kRecorder);
    Executable("c/bin/myshell", kRecorder);
    t.Write("c/bin/notexec", kRecorder);
  }
  void Executable(const std::string& rel, const std::string& text) const {
    t.MakeFolder(std::filesystem::path(rel).parent_path().string());
    t.Write(rel, text);
    std::filesystem::permissions(t.PathOf(rel), std::filesystem::perms::owner_all);
  }
  // REC_OUT tells the recorder where to write. The system folders follow c/bin so that a shell
  // wrongly given the odd file name would find touch and leave a trace.
  std::vector<std::string> Env(std::vector<std::string> extra = {}) const {
    extra.push_back("PATH=" + t.PathOf("c/bin") + ":/usr/bin:/bin");
    extra.push_back("REC_OUT=" + t.PathOf("out.txt"));
    return extra;
  }
  // This must stay above map: members are initialised in the order they are declared, and MakeMap
  // uses the folder.
  testing::TempFolder t;
  DriveMap map = MakeMap();

 private:
  DriveMap MakeMap() const {
    t.MakeFolder("c");
    return testing::MapOf("C=" + t.PathOf("c"), t.str());
  }
};

TEST_F(ChildProgramsTest, AFileNameWithShellCharactersIsExactlyOneArgument) {
  // Quotes, a semicolon, command substitutions and spaces would split the name or run something if
  // it went through a shell. The recorder has to report one argument, and no file x or y may
  // appear.
  const std::string odd = "it's \"a\";$(touch x) & `touch y` b.txt";
  t.Write("c/data/" + odd, "text");
  const Environment env(Env(), map);
  HostChildPrograms children(map, env);
  const ChildCommand plan = children.PlanProgram("RECORD", "C:\\DATA\\" + odd);
  EXPECT_FALSE(t.Exists("out.txt")) << "planning runs nothing";
  EXPECT_EQ(RunToEnd(children, plan), 0);
  // The recorder's lines are the argument count, the working folder, which is the root of drive
  // C:, and the argument as a host path.
  EXPECT_EQ(t.Read("out.txt"), "1\n" + t.PathOf("c") + "\n[" + t.PathOf("c/data/" + odd) + "]\n");
  EXPECT_FALSE(t.Exists("c/x"));
  EXPECT_FALSE(t.Exists("c/y"));
  EXPECT_FALSE(t.Exists("c/data/x"));
}

TEST_F(ChildProgramsTest, ProgramsAreFoundWithoutCaseAndWithoutDosEndings) {
  t.Write("c/data/A.TXT");
  const Environment env(Env(), map);
  const HostChildPrograms children(map, env);
  const std::string record = t.PathOf("c/bin/record");
  // The first argument is the name of the file on the host, while the last member of the plan
  // keeps the program as it was typed.
  const std::vector<std::string> argv{"record", t.PathOf("c/data/A.TXT")};
  for (const std::string name : {"RECORD", "Record.EXE", "C:\\BIN\\RECORD"}) {
    for (const char* file : {"C:\\DATA\\a.txt", "c:/data/A.TXT"}) {
      const ChildCommand plan = children.PlanProgram(name, file);
      EXPECT_EQ(plan, (ChildCommand{record, argv, name})) << name << " " << file;
    }
  }
  // An editor may be asked to make a file that is not there yet.
  EXPECT_EQ(children.PlanProgram("RECORD", "C:\\DATA\\new.txt").argv[1],
            t.PathOf("c/data/NEW.TXT"));

  // The reason is what the sysop is shown: the program as he named it.
  struct Case {
    const char* program;
    const char* file;
    int code;
    const char* reason;  // nullptr: the file's failure, not the program's
  } cases[] = {
      {"NOTEXEC", "C:\\DATA\\A.TXT", 53, "NOTEXEC: not found on PATH"},
      {"NOSUCH", "C:\\DATA\\A.TXT", 53, "NOSUCH: not found on PATH"},
      {"", "C:\\DATA\\A.TXT", 64, nullptr},
      {"C:\\BIN\\NOSUCH", "A.TXT", 53, "C:\\BIN\\NOSUCH: not found"},
      {"C:\\BIN\\NOTEXEC", "A.TXT", 53, "C:\\BIN\\NOTEXEC: not a program"},
      {"C:\\NODIR\\ED", "A.TXT", 76, "C:\\NODIR\\ED: not found"},
      {"C:\\BIN", "A.TXT", 53, "C:\\BIN: not a program"},
      {"RECORD", "C:\\NOSUCH\\A.TXT", 76, nullptr},
      {"RECORD", "Q:\\A.TXT", 71, nullptr},
      {"RECORD", "C:\\DATA\\*.TXT", 64, nullptr},
  };
  // A bare name is looked up on PATH, where a file without execute permission is passed over, so
  // NOTEXEC is reported as not found. Given with its folder, the same file is located and refused
  // as not a program. A folder that does not exist gives 76 instead of 53, and an unmapped drive
  // 71.
  for (const Case& c : cases) {
    try {
      children.PlanProgram(c.program, c.file);
      ADD_FAILURE() << c.program << " " << c.file << " was planned";
    } catch (const DosError& e) {
      EXPECT_EQ(e.code(), c.code) << c.program << " " << c.file;
      if (c.reason != nullptr) {
        EXPECT_EQ(e.detail(), c.reason) << c.program;
      }
    }
  }
}

TEST_F(ChildProgramsTest, AFailedStartHandsTheTerminalBackAndRaises) {
  Executable("c/bin/badinterp", "#!/nonexistent/interpreter\n");
  // The literal is in two pieces because a hex escape takes in every hex digit that follows, so
  // the E of ELF would become part of the number. The length 12 is that one byte and the 11
  // characters after it.
  Executable("c/bin/garbage", std::string("\x7F"
                                          "ELF garbage",
                                          12));
  t.Write("c/data/A.TXT");
  const Environment env(Env(), map);
  HostChildPrograms children(map, env);
  try {
    // Planning succeeds, since the script exists and is executable. The missing interpreter shows
    // only when the host tries to run it, so the error comes from Start.
    children.Start(children.PlanProgram("BADINTERP", "C:\\DATA\\A.TXT"));
    ADD_FAILURE() << "a script whose interpreter is missing started";
  } catch (const DosError& e) {
    EXPECT_EQ(e.code(), 53);
    EXPECT_EQ(e.detail(), "BADINTERP: No such file or directory") << "the host's reason";
  }
  const ChildCommand garbage = children.PlanProgram("GARBAGE", "C:\\DATA\\A.TXT");
  EXPECT_EQ(ErrorOf([&] { children.Start(garbage); }), 75);
  // A program that is not found fails in planning, before anything starts.
  EXPECT_EQ(ErrorOf([&] { children.PlanProgram("NOSUCH", "C:\\DATA\\A.TXT"); }), 53);
}

TEST_F(ChildProgramsTest, TheInterpreterIsComspecThenShellThenBinSh) {
  const std::string record = t.PathOf("c/bin/record");
  const std::string shell = t.PathOf("c/bin/myshell");
  struct Case {
    std::vector<std::string> vars;
    std::string interpreter;
  } cases[] = {
      {{"COMSPEC=" + record, "SHELL=" + shell}, record},
      {{"COMSPEC=C:\\BIN\\RECORD", "SHELL=" + shell}, record},
      {{"COMSPEC=record"}, record},
      {{"COMSPEC=C:\\COMMAND.COM", "SHELL=" + shell}, shell},
      {{"COMSPEC=" + t.PathOf("c/bin/notexec"), "SHELL=" + shell}, shell},
      {{"COMSPEC=", "SHELL=myshell"}, shell},
      {{"SHELL=/nonexistent/shell"}, "/bin/sh"},
      {{}, "/bin/sh"},
  };
  // COMSPEC may be a host path, a DOS path or a bare name. If it is empty, absent or not
  // executable, SHELL is tried next and /bin/sh last. An empty command starts the interpreter
  // alone, so argv holds just its name.
  for (const Case& c : cases) {
    const Environment env(Env(c.vars), map);
    const HostChildPrograms children(map, env);
    const ChildCommand plan = children.PlanInterpreter("");
    EXPECT_EQ(plan.executable, c.interpreter) << (c.vars.empty() ? "" : c.vars[0]);
    EXPECT_EQ(plan.argv.size(), 1u);
  }
  const Environment env(Env(), map);
  // The command follows -c as one string, which leaves splitting it into words to the shell.
  EXPECT_EQ(HostChildPrograms(map, env).PlanInterpreter("dir /w").argv,
            (std::vector<std::string>{"sh", "-c", "dir /w"}));
}

TEST_F(ChildProgramsTest, TheInterpreterRunsACommandOrAloneAndReportsItsStatus) {
  const Environment plain(Env(), map);
  HostChildPrograms children(map, plain);
  const auto run = [&](std::string_view command) {
    return RunToEnd(children, children.PlanInterpreter(command));
  };
  EXPECT_EQ(run("printf ok > made.txt"), 0);
  EXPECT_EQ(t.Read("c/made.txt"), "ok");
  EXPECT_EQ(run("exit 3"), 3);
  // A child ended by a signal reports 128 plus the signal number, as shells do: TERM is 15, so the
  // status is 143.
  EXPECT_EQ(run("kill -TERM $$"), 128 + 15);

  const Environment recorded(Env({"COMSPEC=" + t.PathOf("c/bin/record")}), map);
  HostChildPrograms interactive(map, recorded);
  // With no command the recorder, standing in as interpreter, must see 0 arguments and still start
  // in the root of drive C:.
  EXPECT_EQ(RunToEnd(interactive, interactive.PlanInterpreter("")), 0);
  EXPECT_EQ(t.Read("out.txt"), "0\n" + t.PathOf("c") + "\n");
}

// A child that stops is not an ended child: the wait ends with it stopped,
// and once continued it finishes. (Waiting without seeing stops never
// returned.)
TEST_F(ChildProgramsTest, AStoppedChildIsReportedAndContinued) {
  const Environment env(Env(), map);
  HostChildPrograms children(map, env);
  int stops = 0;
  // The script stops itself twice before its echo. The callback runs while the child is stopped,
  // so went-on.txt cannot exist yet, and the status 4 arrives only after both continues.
  EXPECT_EQ(RunToEnd(children,
                     children.PlanInterpreter(
                         "kill -STOP $$; kill -STOP $$; echo on > went-on.txt; exit 4"),
                     [&] {
                       ++stops;
                       EXPECT_FALSE(t.Exists("c/went-on.txt")) << "still stopped";
                     }),
            4);
  EXPECT_EQ(stops, 2);
  EXPECT_EQ(t.Read("c/went-on.txt"), "on\n");
}

TEST(FakeChildProgramsTest, RecordsRunsAndActsLikeTheChild) {
  FakeChildPrograms fake;
  std::vector<ChildRun> seen;
  fake.on_run = [&](const ChildRun& run) { seen.push_back(run); };
  fake.exit_status = 4;
  // The fake reports itself stopped this many times before it ends, and the caller has to continue
  // it after each, which continues counts.
  fake.stops = 2;
  int stops = 0;
  EXPECT_EQ(RunToEnd(fake, fake.PlanProgram("QEDIT", "C:\\PCB\\A.TXT"), [&] { ++stops; }), 4);
  EXPECT_EQ(stops, 2);
  EXPECT_EQ(fake.continues, 2);
  fake.stops = 0;
  EXPECT_EQ(RunToEnd(fake, fake.PlanInterpreter("")), 4);
  const std::vector<ChildRun> want{{false, "QEDIT", "C:\\PCB\\A.TXT"}, {true, "", ""}};
  EXPECT_EQ(fake.runs(), want);
  EXPECT_EQ(seen, want);

  // A start that is set to fail still enters runs(), which grows to 3, but on_run is not called,
  // so seen stays at 2.
  fake.fail_with = 7;
  EXPECT_EQ(ErrorOf([&] { fake.Start(fake.PlanInterpreter("dir")); }), 7);
  EXPECT_EQ(fake.runs().size(), 3u);
  EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
}  // namespace lk::platform
