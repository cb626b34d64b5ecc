// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

#include "bxw_version.h"

namespace bxw {

// "Boxwright [" + the version + "]": the main window's title and the stamp in exports.
inline const QString kTitleBase = QStringLiteral("Boxwright [" BXW_VERSION "]");

}  // namespace bxw
