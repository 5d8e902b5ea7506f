// SPDX-License-Identifier: MIT
#pragma once

#include <QTranslator>

namespace quillon {

// Qt's own texts (the buttons and labels of the standard open, save, print
// and message dialogs) in Simplified Chinese, the language of the program's
// own, whatever the locale. Installed into the running application while the
// object lives; without Qt's translation files the texts stay English.
class CQtTranslation {
 public:
  CQtTranslation();
  ~CQtTranslation();
  CQtTranslation(const CQtTranslation&) = delete;
  CQtTranslation& operator=(const CQtTranslation&) = delete;

  bool installed() const { return m_installed; }

 private:
  QTranslator m_translator;
  bool m_installed = false;
};

}  // namespace quillon
