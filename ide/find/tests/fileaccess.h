// For tests that need a file nobody can read: takes away the process's right to
// read and search any file regardless of its permissions, which root has, so a
// file with mode 000 is unreadable in CI (run as root) as it is for a user.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

inline bool DropFileAccessOverride() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) data[0].effective &= ~(1u << capability);
  return syscall(SYS_capset, &header, data) == 0;
}
