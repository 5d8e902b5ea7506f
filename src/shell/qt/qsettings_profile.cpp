// SPDX-License-Identifier: MIT
#include "shell/qt/qsettings_profile.h"

namespace quillon {

namespace {

QString KeyOf(const std::string& section, const std::string& entry) {
  return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(entry);
}

}  // namespace

QSettingsProfile::QSettingsProfile() : m_settings(QStringLiteral("Quillon"), QStringLiteral("Quillon")) {}

QSettingsProfile::QSettingsProfile(const QString& fileName)
    : m_settings(fileName, QSettings::IniFormat) {}

int QSettingsProfile::GetProfileInt(const std::string& section, const std::string& entry,
                                    int defaultValue) const {
  QVariant value = m_settings.value(KeyOf(section, entry));
  if (!value.isValid()) return defaultValue;
  bool ok = false;
  // Stored words are 32 bits: accept signed and unsigned spellings alike.
  qlonglong number = value.toLongLong(&ok);
  return ok ? static_cast<int>(static_cast<unsigned int>(number)) : 0;
}

std::string QSettingsProfile::GetProfileString(const std::string& section,
                                               const std::string& entry,
                                               const std::string& defaultValue) const {
  QVariant value = m_settings.value(KeyOf(section, entry));
  if (!value.isValid()) return defaultValue;
  return value.toString().toStdString();
}

bool QSettingsProfile::WriteProfileInt(const std::string& section, const std::string& entry,
                                       int value) {
  m_settings.setValue(KeyOf(section, entry), value);
  return true;
}

bool QSettingsProfile::WriteProfileString(const std::string& section, const std::string& entry,
                                          const std::string& value) {
  m_settings.setValue(KeyOf(section, entry), QString::fromStdString(value));
  return true;
}

bool QSettingsProfile::Flush() {
  m_settings.sync();
  return m_settings.status() == QSettings::NoError;
}

}  // namespace quillon
