// SPDX-License-Identifier: MIT
#pragma once
#include "b/b.h"
