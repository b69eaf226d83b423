/* A test's stand-in for a failing disk: loaded with LD_PRELOAD into the real
 * program, it makes ftruncate fail with EIO for the one file whose name ends
 * with LK_EIO_NAME, and passes every other call on. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static int Chosen(int fd) {
  const char* name = getenv("LK_EIO_NAME");
  char link[64];
  char path[4096];
  if (name == NULL || *name == '\0') return 0;
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, sizeof path - 1);
  if (n < 0) return 0;
  path[n] = '\0';
  const size_t len = strlen(name);
  return (size_t)n >= len && strcmp(path + n - len, name) == 0;
}

int ftruncate(int fd, off_t length) {
  if (Chosen(fd)) {
    errno = EIO;
    return -1;
  }
  int (*real)(int, off_t) = (int (*)(int, off_t))dlsym(RTLD_NEXT, "ftruncate");
  return real(fd, length);
}
