// SPDX-License-Identifier: MIT
#include "a/a.h"
