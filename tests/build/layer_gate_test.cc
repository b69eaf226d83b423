// The layer gate of the build (tools/layers.cmake), proved on a scratch
// project of two layers, "low" and "high" above it, built by the same
// functions as the program: each way a low layer could reach the one above
// must fail the build, and the clean project must build.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/run_program.h"
#include "support/temp_folder.h"

namespace lk {
namespace {

using e2e::ExitedWith;
using e2e::PathVariable;
using e2e::RunToEnd;

struct GateCase {
  const char* name;
  // Files added to the clean project, path and contents.
  std::vector<std::pair<std::string, std::string>> files;
  // What the failed build says; empty when the build must succeed.
  std::string refusal;
};

void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }

class LayerGateTest : public ::testing::TestWithParam<GateCase> {
 protected:
  void WriteProject() {
    t.Write("CMakeLists.txt",
            "cmake_minimum_required(VERSION 3.25)\n"
            "project(layer_gate CXX)\n"
            "include(\"" LK_SOURCE_DIR
            "/tools/layers.cmake\")\n"
            "lk_include_gate(${PROJECT_SOURCE_DIR}/src)\n"
            "lk_layer(gate_low low)\n"
            "lk_layer(gate_high high PUBLIC gate_low)\n");
    t.Write("src/low/low.h", "#pragma once\nint Low();\n");
    t.Write("src/low/low.cc", "#include \"low/low.h\"\nint Low() { return 1; }\n");
    t.Write("src/high/high.h", "#pragma once\nint High();\n");
    t.Write("src/high/high.cc",
            "#include \"high/high.h\"\n#include \"low/low.h\"\nint High() { return Low(); }\n");
  }

  // Configures and builds everything, the header checks included; whether
  // that succeeded. The output is in build.log.
  bool Builds() {
    const std::string log = t.PathOf("build.log");
    const std::string build = t.PathOf("build");
    const auto configured = RunToEnd({LK_CMAKE_COMMAND, "-S", t.str(), "-B", build, "-G",
                                      LK_CMAKE_GENERATOR, "-DCMAKE_CXX_COMPILER=" LK_CXX_COMPILER},
                                     {PathVariable()}, t.PathOf("configure.log"));
    if (!ExitedWith(configured, 0)) {
      ADD_FAILURE() << "the scratch project does not configure:\n" << t.Read("configure.log");
      return false;
    }
    const auto built = RunToEnd(
        {LK_CMAKE_COMMAND, "--build", build, "--target", "all", "all_verify_interface_header_sets"},
        {PathVariable()}, log);
    return ExitedWith(built, 0);
  }

  testing::TempFolder t;
};

// Whether the build log holds the refusal. g++ words a missing header
// "NAME: No such file or directory", clang "'NAME' file not found"; the cases
// give g++'s words, and clang's for the same header count as well.
bool Says(const std::string& log, const std::string& refusal) {
  if (log.find(refusal) != std::string::npos) return true;
  const std::string gnu = ": No such file or directory";
  if (!refusal.ends_with(gnu)) return false;
  const std::string header = refusal.substr(0, refusal.size() - gnu.size());
  return log.find("'" + header + "' file not found") != std::string::npos;
}

TEST_P(LayerGateTest, RefusesEveryWayUp) {
  const GateCase& c = GetParam();
  WriteProject();
  for (const auto& [path, text] : c.files) t.Write(path, text);
  if (c.refusal.empty()) {
    EXPECT_TRUE(Builds()) << t.Read("build.log");
    return;
  }
  EXPECT_FALSE(Builds()) << "built although " << c.name;
  EXPECT_TRUE(Says(t.Read("build.log"), c.refusal)) << t.Read("build.log");
}

constexpr const char* kClimbs = "An include climbs out of its layer";

INSTANTIATE_TEST_SUITE_P(
    EveryWay, LayerGateTest,
    ::testing::Values(
        GateCase{"clean", {}, ""},
        // Found by name, as the layers are meant to be used, but not linked.
        GateCase{"a source names the layer above",
                 {{"src/low/up.cc", "#include \"high/high.h\"\nint Up() { return High(); }\n"}},
                 "high/high.h: No such file or directory"},
        // The compiler looks next to the including file first.
        GateCase{"a source climbs to the layer above",
                 {{"src/low/up.cc", "#include \"../high/high.h\"\nint Up() { return High(); }\n"}},
                 "src/low/up.cc: #include \"../high/high.h\""},
        GateCase{
            "a source climbs through its own folder",
            {{"src/low/up.cc", "#include \"low/../high/high.h\"\nint Up() { return High(); }\n"}},
            kClimbs},
        GateCase{"a source names a header by its absolute path",
                 {{"src/low/up.cc", "#include \"/usr/include/stdio.h\"\nint Up() { return 0; }\n"}},
                 kClimbs},
        // Only the layer above includes this header, so every object of the
        // libraries compiles; the header on its own does not.
        GateCase{
            "a header leans on the layer above",
            {{"src/low/leans.h", "#pragma once\n#include \"high/high.h\"\n"},
             {"src/high/user.cc", "#include \"low/leans.h\"\nint User() { return High(); }\n"}},
            "high/high.h: No such file or directory"}),
    [](const ::testing::TestParamInfo<GateCase>& param) {
      std::string name;
      for (const char* c = param.param.name; *c; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      }
      return name;
    });

}  // namespace
}  // namespace lk
