// The status line: screen row 25, one message centred in 80 columns and
// printed from column 1 without a line end, white on blue (errors white on
// red). Every layer tells the sysop what goes on there, so it lives here. A
// message longer than the row is cut at column 80: the screen would otherwise
// wrap it and scroll everything up one row.
#pragma once

#include <string>

#include "platform/machine/colors.h"

namespace lk::core {

struct Program;

void ShowStatus(Program& p, std::string text);
void ShowStatusError(Program& p, std::string text);
// The same in other colours (the viewer's blinking "Loading...").
void ShowStatusIn(Program& p, std::string text, platform::Colors colors);
// The empty message: 80 blanks in white on blue.
void ClearStatusLine(Program& p);

}  // namespace lk::core
