// Entry point: runs the program on the platform that fits where it was
// started (a terminal, or plain text output).
#include "platform/platform_main.h"
#include "platform/proof_screen.h"

int main() { return lk::platform::RunOnPlatform(lk::platform::RunProofScreen); }
