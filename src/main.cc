// Entry point: chooses the platform and runs the program.
#include <cstdio>

int main() {
  std::puts("Lanternkit: terminal platform not built yet");
  return 0;
}
