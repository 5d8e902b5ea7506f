// SPDX-License-Identifier: MIT
#include "shell/qt/qsettings_profile.h"

namespace quillon {

namespace {

// Maps a section and an entry to the QSettings key "section/entry" and reads or writes it through
// one settings object. Reads fall back to the caller's default only when the key is absent. Writes
// first compare with the stored value and may leave the settings untouched. Changes wait in
// QSettings until Flush or Qt's own syncing stores them, so a writer's true says nothing about
// storage.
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
  // Parsing in 64 bits admits both spellings: 4294967295 and -1 each end as -1 after the
  // narrowing. A value that is present but not a number gives 0, not the default.
  return ok ? static_cast<int>(static_cast<unsigned int>(number)) : 0;
}

std::string QSettingsProfile::GetProfileString(const std::string& section,
                                               const std::string& entry,
                                               const std::string& defaultValue) const {
  QVariant value = m_settings.value(KeyOf(section, entry));
  if (!value.isValid()) return defaultValue;
  return value.toString().toStdString();
}

// A value already stored as it would be written is not written again, so a profile
// whose settings did not change is never rewritten (nor synced to disk).
bool QSettingsProfile::WriteProfileInt(const std::string& section, const std::string& entry,
                                       int value) {
  const QString key = KeyOf(section, entry);
  const QVariant stored = m_settings.value(key);
  // Compared as text because an INI file hands numbers back as strings: a stored "5" equals 5.
  if (!stored.isValid() || stored.toString() != QString::number(value))
    m_settings.setValue(key, value);
  return true;
}

bool QSettingsProfile::WriteProfileString(const std::string& section, const std::string& entry,
                                          const std::string& value) {
  const QString key = KeyOf(section, entry);
  const QString text = QString::fromStdString(value);
  const QVariant stored = m_settings.value(key);
  // The type counts as well, so a number with the same text is still replaced by a string.
  if (!stored.isValid() || stored.userType() != QMetaType::QString || stored.toString() != text)
    m_settings.setValue(key, text);
  return true;
}

bool QSettingsProfile::Flush() {
  m_settings.sync();
  return m_settings.status() == QSettings::NoError;
}

}  // namespace quillon
