// The command-line syntax window: what the program accepts on its command
// line, shown for any command line it does not understand and from the Help
// menu. Its texts are fixed here, not in the text library, so that it can
// explain itself even where the library's wording changed. Without a terminal
// the same texts come out as plain lines instead of a window.
#pragma once

#include <array>
#include <string_view>

namespace lk::core {

struct Program;

// One text of the window: colours, window-relative place, print mode.
struct SyntaxText {
  int fore, back;
  int row, col;
  int mode;
  std::string_view text;
};

inline constexpr std::array<SyntaxText, 10> kSyntaxTexts = {{
    {4, 7, 0, 1, 4, " Lanternkit v1.0  Syntax Information "},
    {1, 7, 2, 1, 4, "Lanternkit Syntax : "},
    {0, 7, 3, 10, 1, "Lantkit             With No Parms"},
    {0, 7, 5, 10, 1, "To configure all the Lanternkit programs."},
    {1, 7, 7, 1, 4, "Lantkit ZeroByte Utility"},
    {0, 7, 8, 10, 1, "Lantkit /ZeroByte;Drive:\\Dir\\FileSpec"},
    {0, 7, 9, 10, 1, "Example: Lantkit /ZeroByte;C:\\Test\\*.Zip"},
    {0, 7, 11, 10, 1, "ZeroByte will delete all files that match the FileSpec and"},
    {0, 7, 12, 10, 1, "make them 0 bytes.  NOTE the ';' between the ZeroByte"},
    {0, 7, 13, 10, 1, "and Drive letter."},
}};

// Shows the window until a key, a mouse button or about five seconds, then
// closes it and every file.
void ShowSyntaxScreen(Program& p);

}  // namespace lk::core
