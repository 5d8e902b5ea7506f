// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <array>
#include <memory>

#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>

#include "document/annotation_editor.h"
#include "shell/qt/command_target.h"

class QAction;
class QPainter;

namespace quillon {

class CQuillonCaptureView;

// The image view's drawing tools: the drawing toolbar (a button per tool with
// its key, the colour, the width, undo, redo, delete and clear), the mouse on
// the picture while a tool is in use, the selection's frame and handles, and
// the framework's undo and redo commands for drawing changes. The logic is
// the core's AnnotationEditor; this forwards input and repaints only what the
// editor says changed.
class CDrawingTools : public QObject, public CCommandTarget {
 public:
  explicit CDrawingTools(CQuillonCaptureView& view);
  ~CDrawingTools() override;

  // Makes the toolbar (once) and gives its actions their keys in the view.
  QToolBar* CreateToolBar(QWidget* parent);
  QToolBar* toolBar() const { return m_pToolBar; }

  AnnotationEditor& editor() { return m_editor; }
  void SetTool(AnnotationTool tool);
  // The pen of the next annotation (and of the selected one), kept in the
  // profile's "Annotate" section.
  void SetColour(uint32_t colour);
  void SetWidth(int width);
  // Asks for the colour with the colour dialog.
  void ChooseColour();
  QAction* ToolAction(AnnotationTool tool) const;
  void SetTextPrompt(AnnotationTextPrompt* prompt) { m_editor.SetTextPrompt(prompt); }

  // Draws the selection's frame and handles over the picture whose pixel
  // (0, 0) is at `origin` in the viewport.
  void PaintSelection(QPainter& painter, QPoint origin) const;
  // The document changed (a new picture, a pipeline run, an undo).
  void OnDocumentUpdate() { UpdateButtons(); }

  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CCmdUI& ui) override;
  bool HandlesCommand(int id) const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateActions();
  void Repaint();
  void UpdateButtons();
  void UpdateCursor(QPoint client);
  void ShowPen();
  QPoint PictureOrigin() const;

  CQuillonCaptureView& m_view;
  AnnotationEditor m_editor;
  std::unique_ptr<AnnotationTextPrompt> m_ownPrompt;
  std::array<QAction*, kAnnotationToolCount> m_toolActions{};
  QAction* m_pUndo = nullptr;
  QAction* m_pRedo = nullptr;
  QAction* m_pDelete = nullptr;
  QAction* m_pClear = nullptr;
  QAction* m_pEscape = nullptr;
  QPointer<QToolBar> m_pToolBar;
  QPointer<QToolButton> m_pColourButton;
  QPointer<QSpinBox> m_pWidthBox;
};

}  // namespace quillon
