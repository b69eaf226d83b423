/*
 * Shows the syntax window once and compares its texts, positions and colours. The window is gone
 * when ShowSyntaxScreen returns, so the cells are copied during its wait and examined afterwards
 * in a separate Screen.
 */
#include "core/syntax_screen.h"

#include <gtest/gtest.h>

#include "core/core_session.h"
#include "platform/toolkit/toolkit.h"

namespace lk::core {
namespace {

using platform::MakeAttributeByte;

TEST(SyntaxScreenTest, FixedTextsInTheirPlacesAndColours) {
  testing::CoreSession s;
  s.p.SoundOn = false;
  platform::CellArray shown{};
  // Each tick overwrites the copy, so the last one taken while the handler is set remains.
  s.machine.SetTickHandler([&] { shown = s.screen().Cells(); });
  ShowSyntaxScreen(s.p);
  s.machine.SetTickHandler(nullptr);
  platform::Screen view;
  view.Restore(shown);
  struct Place {
    int row, col;
    std::string_view text;
    int fore;
  };
  // Inside rows 6..20, columns 5..75: window row r, column c is screen row
  // 5 + r, column 4 + c.
  const std::vector<Place> places = {
      {8, 14, "Lantkit             With No Parms", 0},
      {10, 14, "To configure all the Lanternkit programs.", 0},
      {13, 14, "Lantkit /ZeroByte;Drive:\\Dir\\FileSpec", 0},
      {14, 14, "Example: Lantkit /ZeroByte;C:\\Test\\*.Zip", 0},
      {16, 14, "ZeroByte will delete all files that match the FileSpec and", 0},
      {17, 14, "make them 0 bytes.  NOTE the ';' between the ZeroByte", 0},
      {18, 14, "and Drive letter.", 0},
  };
  for (const Place& pl : places) {
    EXPECT_EQ(view.Text(pl.row, pl.col, static_cast<int>(pl.text.size())), pl.text);
    EXPECT_EQ(view.AttrAt(pl.row, pl.col), MakeAttributeByte(pl.fore, platform::kWhite));
  }
  // The centred ones, over the 71 inner columns 5..75.
  const auto centred = [&](int row, std::string_view text, int fore) {
    const auto at = view.RowText(row).find(text);
    // A failed assertion leaves only this lambda, so the other centred texts are still checked,
    // and the column below is never worked out from a missing text.
    ASSERT_NE(at, std::string::npos) << text;
    // Adding 1 turns the string index into a column. A text of 20 characters from column 31 has
    // its middle at 40.5, within one column of the centre, 40.
    EXPECT_NEAR(static_cast<double>(at) + 1 + (static_cast<double>(text.size()) - 1) / 2, 40.0, 1.0)
        << text;
    EXPECT_EQ(view.AttrAt(row, static_cast<int>(at) + 1), MakeAttributeByte(fore, platform::kWhite))
        << text;
  };
  centred(5, " Lanternkit v1.0  Syntax Information ", 4);
  centred(7, "Lanternkit Syntax : ", 1);
  centred(12, "Lantkit ZeroByte Utility", 1);
  // Closed again, with every file.
  EXPECT_EQ(platform::CurrentWindow(s.toolkit), 0);
  EXPECT_FALSE(s.files.IsOpen(kTextLibraryChannel));
}

}  // namespace
}  // namespace lk::core
