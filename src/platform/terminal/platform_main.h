// The one place that chooses the real platform. With standard input and output
// both on a terminal that terminfo can drive, the program runs on the terminal
// host; otherwise (cron, a pipe, a dumb terminal) on the plain host, where
// screen lines come out as text lines and waits for keys end at once.
//
// Every way out goes through here so that the terminal is always given back:
// the program's return value or the code of a ProgramExit becomes the exit code;
// any other exception unwinds through the terminal's owner before it goes on.
#pragma once

#include <functional>

#include "platform/machine/machine.h"

namespace lk::platform {

int RunOnPlatform(const std::function<int(Machine&)>& program);

}  // namespace lk::platform
