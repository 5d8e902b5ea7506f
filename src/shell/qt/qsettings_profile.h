// SPDX-License-Identifier: MIT
#pragma once

#include <QSettings>
#include <string>

#include "platform/profile.h"

namespace quillon {

// The user's stored settings: QSettings("Quillon", "Quillon"), one group per
// section (on Linux ~/.config/Quillon/Quillon.conf).
class QSettingsProfile : public Profile {
 public:
  QSettingsProfile();
  // A profile over a given settings file (tests, other locations).
  explicit QSettingsProfile(const QString& fileName);

  int GetProfileInt(const std::string& section, const std::string& entry,
                    int defaultValue) const override;
  std::string GetProfileString(const std::string& section, const std::string& entry,
                               const std::string& defaultValue) const override;
  bool WriteProfileInt(const std::string& section, const std::string& entry, int value) override;
  bool WriteProfileString(const std::string& section, const std::string& entry,
                          const std::string& value) override;
  // Writes pending changes to storage now; false when that failed.
  bool Flush();

 private:
  mutable QSettings m_settings;
};

}  // namespace quillon
