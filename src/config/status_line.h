// The status line of the configuration dialogs: screen row 25, one message
// centred in 80 columns, white on blue (errors white on red), printed without
// a line end. A message longer than the row is cut at column 80: the screen
// would otherwise wrap it and scroll everything up one row.
#pragma once

#include <string>

namespace lk::core {
struct Program;
}

namespace lk::config {

void ShowStatus(core::Program& p, std::string text);
void ShowStatusError(core::Program& p, std::string text);
// The empty message: 80 blanks in white on blue.
void ClearStatusLine(core::Program& p);

}  // namespace lk::config
