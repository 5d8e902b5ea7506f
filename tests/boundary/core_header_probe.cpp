// SPDX-License-Identifier: MIT
// Builds with the core's include folders: the probes below fail for their include only.
#include "document/capture_doc.h"

int CoreHeaderProbe() { return sizeof(quillon::CQuillonCaptureDoc) > 0 ? 0 : 1; }
