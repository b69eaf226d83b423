// The configuration status screen: where the program found its home and how,
// the settings in force, and what the probes found about the machine, in one
// window (handle 6, inner rows 5..20, columns 5..75, double frame) until the
// sysop presses a key or a mouse button. It changes nothing.
//
//   row  1  -- Environment --          (a divider with its heading)
//   row  2  Share/Novell override is On/Off
//   row  3  Lanternkit Path = <home>
//   row  4                 (Found in ...)
//   row  5  -- Configuration --
//   row  6  Super Shell              Sound
//   row  7  Clock Display
//   row  8  Clock Seconds            Memory Display
//   row  9  12 or 24 Hour format     Extended logging
//   row 10  -- System --
//   row 11  Novell                   row 13  DesqView and its version
//   row 12  DOS Share                row 14  the OS/2, DOS or 4DOS version
#pragma once

#include <string>

#include "platform/toolkit/toolkit_types.h"
#include "system/environment_probes.h"

namespace lk::core {
struct Program;
}

namespace lk::config {

inline constexpr platform::Rect kStatusWindowInside = {5, 5, 20, 75};

// Row 14: the OS/2 version from a DOS major version of 20 or more, else the
// DOS version from 4 on, else a 4DOS version from 4 on; "" for none of them.
std::string SystemVersionLine(system::Version dos, system::Version four_dos);

// Row 13: the DesqView version, or that there is none.
std::string DesqViewLine(system::Version desqview);

void ShowConfigStatus(core::Program& p);

}  // namespace lk::config
