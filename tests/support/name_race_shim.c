/* A test's stand-in for another node working on a log at the worst moment:
 * loaded with LD_PRELOAD into the real program, it acts on the one file whose
 * path ends with LK_RACE_NAME. The first open of it that creates nothing finds
 * it gone (the shim deletes it first: the node rotated it away); the next one
 * that would create it finds it there again (the shim writes it first: the
 * node began a new log). Every call is then passed on. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

#include "shim_paths.h"

typedef int (*OpenAt)(int, const char*, int, ...);

static OpenAt Real(void) {
  static OpenAt real = NULL;
  if (real == NULL) real = (OpenAt)dlsym(RTLD_NEXT, "openat");
  return real;
}

/* The folder's path joined with the name, when the name is relative. */
static int Chosen(int dir, const char* name) {
  char path[4096];
  const ssize_t n = PathOfDescriptor(dir, path, sizeof path);
  if (n < 0) return 0;
  snprintf(path + n, sizeof path - (size_t)n, "/%s", name);
  return EndsWithChosen(path, getenv("LK_RACE_NAME"));
}

static void Act(int dir, const char* name, int flags) {
  static int gone = 0, back = 0;
  if (!Chosen(dir, name)) return;
  if (!(flags & O_CREAT) && !gone) {
    gone = 1;
    unlinkat(dir, name, 0);
  } else if ((flags & O_CREAT) && gone && !back) {
    back = 1;
    const int fd = Real()(dir, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
      (void)!write(fd, "new log\r\n", 9);
      close(fd);
    }
  }
}

int openat(int dir, const char* name, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | __O_TMPFILE)) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, mode_t);
    va_end(args);
  }
  Act(dir, name, flags);
  return Real()(dir, name, flags, mode);
}

/* The same call under its large-file name, which some callers use. */
int openat64(int dir, const char* name, int flags, ...) __attribute__((alias("openat")));
