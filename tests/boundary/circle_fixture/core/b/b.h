// SPDX-License-Identifier: MIT
#pragma once
#include "platform/missing.h"
