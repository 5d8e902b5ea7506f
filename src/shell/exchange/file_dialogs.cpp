// SPDX-License-Identifier: MIT
#include "shell/exchange/file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>

#include "exchange/exchange_texts.h"
#include "exchange/export_image.h"
#include "exchange/file_filter.h"

namespace quillon {

// Runs Qt's file dialogs for opening and exporting pictures, translating the program's filter
// strings and last-used path into what QFileDialog expects. Both return nothing when the user
// cancels. For export, the position of the chosen filter matters twice: it supplies a missing
// extension while the dialog closes, and it is returned as the choice.
QStringList DialogNameFilters(const char* filter) {
  QStringList filters;
  for (const FileFilterEntry& entry : ParseFileFilter(filter))
    filters.push_back(QString::fromStdString(FileFilterLabel(entry)));
  return filters;
}

QString InitialFolder(const std::string& lastPath) {
  if (lastPath.empty()) return {};
  const QFileInfo info(QString::fromStdString(lastPath));
  // "/a/b.png" gives "/a", while an existing folder gives itself. A file since deleted still leads
  // to its parent folder.
  return info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

std::optional<std::string> QtImageFileChooser::ChooseImageToOpen(const std::string& lastPath) {
  QFileDialog dialog(nullptr, QString::fromUtf8(exchange_texts::kOpenTitle),
                     InitialFolder(lastPath));
  dialog.setObjectName(QStringLiteral("OpenImageDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(DialogNameFilters(exchange_texts::kOpenFilter));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

namespace {

// A typed name without extension gets the chosen entry's when the user
// confirms (and the overwrite question is asked for that name); a typed
// extension is kept.
class CExportFileDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;
  // The suffix is set this late because the filter can change until the user confirms.
  void accept() override {
    const int choice = static_cast<int>(nameFilters().indexOf(selectedNameFilter())) + 1;
    // mid(1) drops the first character, so ".png" is passed on as "png".
    setDefaultSuffix(QString::fromLatin1(ExportChoiceExtension(choice)).mid(1));
    QFileDialog::accept();
  }
};

}  // namespace

std::optional<ExportTarget> RunExportDialog(const std::string& lastPath, QWidget* parent) {
  CExportFileDialog dialog(parent, QString::fromUtf8(exchange_texts::kExportTitle),
                           InitialFolder(lastPath));
  dialog.setObjectName(QStringLiteral("ExportDialog"));
  // In Qt's own dialog, confirming runs through the accept() override above.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  const QStringList filters = DialogNameFilters(exchange_texts::kExportFilter);
  dialog.setNameFilters(filters);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  ExportTarget target;
  // The choice is the entry's position; the writer is chosen by it alone.
  target.choice = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  if (target.choice < 1) target.choice = kExportJpeg;
  target.path = dialog.selectedFiles().front().toStdString();
  return target;
}

}  // namespace quillon
