// SPDX-License-Identifier: MIT
#include "shell/qt/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace quillon {

// Loads Qt's Chinese base translation and installs it in the application, remembering whether that
// worked so that the destructor removes only an installed translator.
CQtTranslation::CQtTranslation() {
  if (m_translator.load(QStringLiteral("qtbase_zh_CN"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    m_installed = QCoreApplication::installTranslator(&m_translator);
}

CQtTranslation::~CQtTranslation() {
  if (m_installed) QCoreApplication::removeTranslator(&m_translator);
}

}  // namespace quillon
