// POSIX: a thread's nice value is its own on Linux, set through its thread id.
#include "GE_Wave/ge_thread_priority.h"

#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>

void GELowerThisThreadPriority() {
  const pid_t tid = gettid();
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
  if (errno == 0) (void)setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice + 1);
}

