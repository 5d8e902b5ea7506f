// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

#include "document/image_exchange.h"

class QWidget;

namespace quillon {

// A filter written as "text|*.a;*.b|...||" as a file dialog's name filters.
QStringList DialogNameFilters(const char* filter);

// The folder a dialog opens in for the last path used ("" for the current one).
QString InitialFolder(const std::string& lastPath);

// The open dialog for a picture: "载入图像", its filter, existing files only.
class QtImageFileChooser : public ImageFileChooser {
 public:
  std::optional<std::string> ChooseImageToOpen(const std::string& lastPath) override;
};

// The export (save as) dialog: its seven choices in order, overwrite
// confirmation. The chosen path (the choice's extension added when the typed
// name has none) and the 1-based choice.
struct ExportTarget {
  std::string path;
  int choice = 1;
};
std::optional<ExportTarget> RunExportDialog(const std::string& lastPath, QWidget* parent);

}  // namespace quillon
