// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QListWidget>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "history/capture_history.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace quillon {

class PinBoard;

// The history's thumbnails; dragging them out gives their picture files.
class HistoryList : public QListWidget {
 public:
  using QListWidget::QListWidget;
  // The history's picture file of each row, by the row's index.
  std::function<std::string(int row)> pathOf;

 protected:
  QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
};

// The capture history's window: thumbnails, newest first, a search by window
// title and date, and for the chosen capture: open it (into the document, as
// if just captured), copy, export, pin, delete, show it in the file manager.
class HistoryDialog : public QDialog {
  Q_OBJECT

 public:
  // `open` makes an entry the document's picture.
  HistoryDialog(std::string folder, PinBoard& pins, std::function<void(const HistoryEntry&)> open,
                QWidget* parent = nullptr);

  // Reads the folder again (the window shows it as it is when opened).
  void Reload();
  // The entries shown now, in order.
  std::vector<const HistoryEntry*> ShownEntries() const;

 private:
  const HistoryEntry* Chosen() const;
  void Filter();
  void LoadNextThumbnail();
  std::optional<QImage> ChosenPicture();
  void Open();
  void Copy();
  void Export();
  void Pin();
  void Delete();
  void ShowInFolder();
  // The history switch ("History"/"Keep"); turning it off offers to clear.
  void SetKeep(bool keep);

  CaptureHistory m_history;
  PinBoard& m_pins;
  std::function<void(const HistoryEntry&)> m_open;
  std::vector<HistoryEntry> m_entries;
  QLineEdit* m_search = nullptr;
  HistoryList* m_list = nullptr;
  QLabel* m_status = nullptr;
  QCheckBox* m_keep = nullptr;
  QTimer m_thumbnails;  // loads one thumbnail a turn, so the window stays responsive
  int m_nextThumbnail = 0;
};

}  // namespace quillon
