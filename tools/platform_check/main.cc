// The terminal platform's check program: the check screen on whatever
// terminal it is started in, for the end-to-end tests of the platform layer.
#include "platform/terminal/platform_main.h"
#include "platform_check/check_screen.h"

int main() { return lk::platform::RunOnPlatform(lk::platform::RunProofScreen); }
