// SPDX-License-Identifier: MIT
// Must not build: a core file cannot reach the shell.
#include "shell/app/main_frame.h"
