// SPDX-License-Identifier: MIT
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace quillon::test {

// Runs `body` in a child process with the user and group id `uid` and returns
// its exit status (100 when it did not exit). Tests run as root use it to act
// as an ordinary user, to whom permissions apply; the parent keeps its ids.
inline int AsUser(uid_t uid, const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    const gid_t gid = static_cast<gid_t>(uid);
    if (setgroups(0, nullptr) != 0 || setresgid(gid, gid, gid) != 0 ||
        setresuid(uid, uid, uid) != 0)
      _exit(99);
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

}  // namespace quillon::test
