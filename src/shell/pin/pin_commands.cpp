// SPDX-License-Identifier: MIT
#include "shell/pin/pin_commands.h"

#include <QAction>
#include <QMainWindow>
#include <QStyle>
#include <QToolBar>

#include "document/capture_doc.h"
#include "platform/profile.h"
#include "shell/pin/pin_board.h"
#include "shell/pin/pin_texts.h"
#include "shell/resources/command_ids.h"

namespace quillon {

namespace {

// Puts the pin and history commands on a toolbar and carries them out. Toolbar clicks and the
// command interface both end in OnCommand, which pins the document's picture, flips the switch or
// calls the history callback. The switch lives in the profile and is read again at each use; the
// toolbar's check mark just mirrors it.
constexpr const char* kSection = "History";
// Stored as 0 or 1; a missing value counts as off.
constexpr const char* kPinAfterCapture = "PinAfterCapture";

}  // namespace

// The document, the board and the profile are held by reference and must outlive this object.
PinCommands::PinCommands(CQuillonCaptureDoc& doc, PinBoard& pins, Profile& profile,
                         std::function<void()> showHistory)
    : m_doc(doc), m_pins(pins), m_profile(profile), m_showHistory(std::move(showHistory)) {}

PinCommands::~PinCommands() = default;

void PinCommands::AddToolBar(QMainWindow& window) {
  QToolBar* bar = window.addToolBar(QString::fromUtf8(pin_text::kToolBarTitle));
  // QMainWindow::saveState and restoreState recognise a toolbar by its object name.
  bar->setObjectName(QStringLiteral("pinToolBar"));
  const struct {
    int id;
    const char* text;
    const char* prompt;
    QStyle::StandardPixmap icon;
    const char* keys;
  } buttons[] = {
      {cmd::kPinToScreen, pin_text::kPinCommand, pin_text::kPinPrompt,
       QStyle::SP_TitleBarShadeButton, "Ctrl+Shift+P"},
      {cmd::kCaptureAndPin, pin_text::kCaptureAndPin, pin_text::kCaptureAndPinPrompt,
       QStyle::SP_DialogApplyButton, ""},
      {cmd::kCaptureHistory, pin_text::kHistoryCommand, pin_text::kHistoryPrompt,
       QStyle::SP_FileDialogDetailedView, "Ctrl+H"},
  };
  for (const auto& b : buttons) {
    QAction* action =
        bar->addAction(window.style()->standardIcon(b.icon), QString::fromUtf8(b.text));
    action->setToolTip(QString::fromUtf8(b.prompt));
    action->setStatusTip(QString::fromUtf8(b.prompt));
    action->setData(b.id);
    // An empty text gives an empty key sequence, so that command has no shortcut.
    action->setShortcut(QKeySequence(QString::fromLatin1(b.keys)));
    action->setObjectName(QStringLiteral("command-%1").arg(b.id));
    // Copied by value: the table is local and gone by the time the action is triggered.
    const int id = b.id;
    QObject::connect(action, &QAction::triggered, bar, [this, id] { OnCommand(id); });
    m_actions[id] = action;
  }
  QAction* toggle = m_actions[cmd::kCaptureAndPin];
  toggle->setCheckable(true);
  // setChecked does not emit triggered, so showing the stored state does not run the command and
  // flip it.
  toggle->setChecked(m_profile.GetProfileInt(kSection, kPinAfterCapture, 0) != 0);
}

void PinCommands::Captured() {
  if (m_profile.GetProfileInt(kSection, kPinAfterCapture, 0) != 0) PinShownPicture();
}

void PinCommands::PinShownPicture() {
  if (!m_doc.m_pImage) return;
  // Where it was captured, when that is known; else where the pointer is.
  std::optional<QPoint> place;
  // The rectangle's corner is handed on unconverted, because Pin takes device pixels.
  if (!m_doc.m_rcCapture.IsEmpty()) place = QPoint(m_doc.m_rcCapture.left, m_doc.m_rcCapture.top);
  // PictureImage makes its own copy of the pixels, so the pin does not depend on the document's
  // buffer afterwards.
  m_pins.Pin(PictureImage(m_doc.m_pImage.get(), m_doc.m_nWidth, m_doc.m_nHeight), place);
}

// Keep these ids in step with the cases in OnCommand; OnUpdateCommand relies on this answer.
bool PinCommands::HandlesCommand(int id) const {
  return id == cmd::kPinToScreen || id == cmd::kCaptureAndPin || id == cmd::kCaptureHistory;
}

bool PinCommands::OnCommand(int id) {
  switch (id) {
    case cmd::kPinToScreen:
      PinShownPicture();
      return true;
    case cmd::kCaptureAndPin: {
      // The new state is the opposite of the stored one: a stored 0 makes `on` true and writes 1.
      const bool on = m_profile.GetProfileInt(kSection, kPinAfterCapture, 0) == 0;
      m_profile.WriteProfileInt(kSection, kPinAfterCapture, on ? 1 : 0);
      // Before AddToolBar has run, the map gives a null action here, and just the profile changes.
      // After a click the action has already flipped its own check; this sets it to the stored
      // state.
      if (QAction* toggle = m_actions[cmd::kCaptureAndPin]) toggle->setChecked(on);
      return true;
    }
    case cmd::kCaptureHistory:
      // The command counts as handled even when no callback was given.
      if (m_showHistory) m_showHistory();
      return true;
    default:
      return false;
  }
}

bool PinCommands::OnUpdateCommand(int id, CCmdUI& ui) {
  if (!HandlesCommand(id)) return false;
  // The other two commands keep CCmdUI's default and stay enabled.
  if (id == cmd::kPinToScreen) ui.Enable(m_doc.HasImage());
  if (id == cmd::kCaptureAndPin)
    ui.SetCheck(m_profile.GetProfileInt(kSection, kPinAfterCapture, 0) != 0);
  return true;
}

}  // namespace quillon
