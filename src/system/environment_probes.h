// What the program finds around it: DOS SHARE, a Novell NetWare shell, the
// DOS version (an OS/2 DOS box answers 10 or 20), 4DOS and DesqView. The
// start-up refuses to run without SHARE or NetWare unless told otherwise, the
// status line shows indicators and the status screen the versions. Each probe
// asks the DOS services at register level through the platform's probes, so
// the detection logic here is the same whatever machine answers; they keep no
// state and change nothing, and are cheap enough for every repaint.
#pragma once

namespace lk::platform {
class Probes;
}

namespace lk::system {

// Major and minor version; 0, 0 when the program asked about is absent.
struct Version {
  int major = 0;
  int minor = 0;
  friend bool operator==(const Version&, const Version&) = default;
};

// SHARE is never reported under DOS 3.x or earlier, nor when the multiplex
// interrupt vector is null.
bool ShareInstalled(platform::Probes& p);
bool NovellPresent(platform::Probes& p);
Version GetDosVersion(platform::Probes& p);
Version Get4DosVersion(platform::Probes& p);
Version GetDesqViewVersion(platform::Probes& p);

}  // namespace lk::system
