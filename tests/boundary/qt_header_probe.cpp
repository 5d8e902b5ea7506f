// SPDX-License-Identifier: MIT
// Must not build: the core does not see Qt.
#include <QtCore/QString>
