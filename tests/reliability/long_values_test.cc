// Long values and input floods on the headless platform: a value that reaches
// a window (a 10 KB home in the error box or the retry window) is cut to it
// and the rest of the screen stays as it was; a dialog fed a hundred thousand
// keys it has no use for answers the one it has.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/helpers.h"
#include "errors/error_trap.h"
#include "files/options_file.h"
#include "platform/machine/keys.h"
#include "platform/toolkit/alert.h"
#include "reliability/sandbox.h"

namespace lk {
namespace {

using testing::Sandbox;

// A screen of a recognisable pattern, so any cell written shows.
void FillPattern(platform::Screen& s) {
  for (int row = 1; row <= platform::kScreenRows; ++row) {
    for (int col = 1; col <= platform::kScreenCols; ++col) {
      s.Put(row, col, static_cast<std::uint8_t>('a' + (row + col) % 26), 0x1E);
    }
  }
}

std::vector<std::string> Rows(const platform::Screen& s) {
  std::vector<std::string> rows;
  for (int row = 1; row <= platform::kScreenRows; ++row) rows.push_back(s.RowText(row));
  return rows;
}

// Rows outside [first, last], and the columns outside [left, right] of the
// rows inside, are as they were.
void ExpectOnlyInside(const std::vector<std::string>& before, const platform::Screen& s, int first,
                      int last, int left, int right) {
  for (int row = 1; row <= platform::kScreenRows; ++row) {
    const std::string now = s.RowText(row);
    const std::string& was = before[static_cast<std::size_t>(row - 1)];
    if (row < first || row > last) {
      EXPECT_EQ(now, was) << "row " << row;
      continue;
    }
    EXPECT_EQ(now.substr(0, static_cast<std::size_t>(left - 1)),
              was.substr(0, static_cast<std::size_t>(left - 1)))
        << "row " << row;
    EXPECT_EQ(now.substr(static_cast<std::size_t>(right)),
              was.substr(static_cast<std::size_t>(right)))
        << "row " << row;
  }
}

const std::string kLongHome = "C:\\" + std::string(10 * 1024, 'H');

TEST(LongValuesTest, A10KilobyteHomeIsCutToTheErrorBox) {
  Sandbox s({"LANTKIT=" + kLongHome + ";NS"});
  FillPattern(s.screen());
  const std::vector<std::string> before = Rows(s.screen());
  const auto exit = s.ExitOf([&] {
    errors::UnderTrap(s.p(), errors::TrapInstance::kA, [&] { config::LoadOptions(s.p()); });
  });
  EXPECT_EQ(exit, 76);  // a path over 255 characters is not found
  ASSERT_EQ(s.p().HomeDir, kLongHome + "\\");
  // The box is rows 10..17, columns 10..69.
  ExpectOnlyInside(before, s.screen(), 10, 17, 10, 69);
  EXPECT_EQ(s.screen().Text(12, 12, 31), "Path/file access error opening:");
  EXPECT_EQ(s.screen().Text(15, 12, 57), kLongHome.substr(0, 57));
  EXPECT_EQ(s.screen().At(15, 69).ch, s.screen().At(11, 69).ch);  // the frame stays
}

TEST(LongValuesTest, A10KilobyteNameIsCutToTheRetryWindow) {
  Sandbox s;
  s.p().HomeDir = "C:\\LK\\";
  s.p().errors.ErrorFileKind = errors::kOptionsFile;
  s.p().HomeDir = kLongHome + "\\";
  FillPattern(s.screen());
  const std::vector<std::string> before = Rows(s.screen());
  std::vector<std::string> during;
  s.machine.SetTickHandler([&] {
    if (during.empty() && s.screen().Find("ReTry #1")) during = Rows(s.screen());
  });
  int runs = 0;
  errors::UnderTrap(s.p(), errors::TrapInstance::kB, [&] {
    if (++runs == 1) throw platform::DosError(70);
  });
  ASSERT_FALSE(during.empty());
  // Window 7 is rows 14..19 and columns 12..68 inside, framed and shadowed.
  platform::Screen shown;
  for (int row = 1; row <= platform::kScreenRows; ++row) {
    shown.PutText(row, 1, during[static_cast<std::size_t>(row - 1)], 7);
  }
  ExpectOnlyInside(before, shown, 13, 21, 11, 71);
  EXPECT_EQ(Rows(s.screen()), before);  // and everything comes back
}

TEST(LongValuesTest, ADialogFloodedWithKeysItHasNoUseForStillAnswers) {
  Sandbox s;
  // Letters but the buttons' first letters, y and n.
  constexpr std::string_view kUseless = "abcdefghijklmopqrstuvwxz";
  for (int i = 0; i < 100000; ++i) {
    s.host.Key(i % 3 == 0 ? std::string(1, kUseless[static_cast<std::size_t>(i) % kUseless.size()])
               : i % 3 == 1 ? platform::keys::Extended(100 + i % 50)
                            : std::string(1, static_cast<char>(0x80 + i % 100)));
  }
  s.host.Key("\r");
  const std::vector<std::string> before = Rows(s.screen());
  const int answer = platform::ShowAlert(
      s.toolkit, {.text = "Flooded?", .inner = {10, 27, 12, 52}, .buttons = {"Yes", "No", ""}});
  // None of the keys takes a button, so Enter takes the default.
  EXPECT_EQ(answer, 1);
  EXPECT_TRUE(s.host.ScriptDone());
  EXPECT_EQ(Rows(s.screen()), before);
}

}  // namespace
}  // namespace lk
