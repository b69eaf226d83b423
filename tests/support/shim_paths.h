/* What the preloaded test shims share: the path a descriptor stands for,
 * and whether a path ends with the name a test chose. */
#pragma once

#include <stdio.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

/* The path of descriptor `fd` into `path` (of `size` bytes); its length, or
 * -1 when it has none. */
static inline ssize_t PathOfDescriptor(int fd, char* path, size_t size) {
  char link[64];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, size - 1);
  if (n >= 0) path[n] = '\0';
  return n;
}

/* Whether `path` ends with `wanted`, which is neither missing nor empty. */
static inline int EndsWithChosen(const char* path, const char* wanted) {
  if (wanted == NULL || *wanted == '\0') return 0;
  const size_t len = strlen(path), want = strlen(wanted);
  return len >= want && strcmp(path + len - want, wanted) == 0;
}
