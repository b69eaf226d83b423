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

#include "shim_paths.h"

static int Chosen(int fd) {
  char path[4096];
  return PathOfDescriptor(fd, path, sizeof path) >= 0 &&
         EndsWithChosen(path, getenv("LK_EIO_NAME"));
}

int ftruncate(int fd, off_t length) {
  if (Chosen(fd)) {
    errno = EIO;
    return -1;
  }
  int (*real)(int, off_t) = (int (*)(int, off_t))dlsym(RTLD_NEXT, "ftruncate");
  return real(fd, length);
}
