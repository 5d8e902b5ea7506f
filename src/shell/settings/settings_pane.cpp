// SPDX-License-Identifier: MIT
#include "shell/settings/settings_pane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <climits>

#include "platform/profile.h"
#include "platform/user_messages.h"
#include "shell/resources/command_ids.h"
#include "shell/resources/control_ids.h"
#include "shell/settings/dialog_resources.h"
#include "shell/settings/filter_dlg.h"
#include "shell/settings/preset_combo.h"
#include "shell/settings/resize_dlg.h"
#include "shell/settings/settings_dlg.h"

namespace quillon {

namespace ids = ctl::pane;

// One check box of the pane: the pane's member it is exchanged with, the
// document setting it edits, the value "reset to defaults" gives it, and
// whether a change runs the pipeline again. In the controls' exchange order.
struct PaneCheckBox {
  int id;
  // Pointers to members let one loop over the table serve the exchange, the loading from the
  // document, the clicks and the reset, so a new check box needs a row and not new handlers.
  int CSetingsView::*member;
  int CaptureSettings::*setting;
  int reset;
  bool runsPipeline;
};

namespace {

constexpr const char* kChooseFileTitle = "将文件按递增顺序保存为 ";
constexpr const char* kChooseFileFilter =
    "JPG 文件 (*.jpg);;PNG 文件 (*.png);;BMP (*.bmp);;非 LZW gif (*.gif)";

// Works as a marker because the real reset values in the table are 0 and 1.
constexpr int kKept = -1;  // reset leaves the setting as it is
// The click handlers made in Connect hold references to these rows, so the table must live as long
// as the pane; at namespace scope it does.
constexpr PaneCheckBox kCheckBoxes[] = {
    {ids::kRestore, &CSetingsView::m_bRestore, &CaptureSettings::Restore, kKept, false},
    {ids::kClipboard, &CSetingsView::m_bClipboard, &CaptureSettings::Clipboard, 1, false},
    {ids::kDisk, &CSetingsView::m_bDisk, &CaptureSettings::Disk, kKept, false},
    {ids::kBorder, &CSetingsView::m_bBorder, &CaptureSettings::Border, 0, true},
    {ids::kShadow, &CSetingsView::m_bShadow, &CaptureSettings::Shadow, 0, true},
    {ids::kSharpen, &CSetingsView::m_bSharpen, &CaptureSettings::Sharpen, 0, true},
    {ids::kResize, &CSetingsView::m_bResize, &CaptureSettings::Resize, 0, true},
    {ids::kDrag, &CSetingsView::m_bDrag, &CaptureSettings::Drag, 1, false},
    {ids::kPhotoFilter, &CSetingsView::m_bPhotoFilter, &CaptureSettings::PhotoFilter, 0, true},
    {ids::kButonize, &CSetingsView::m_bButonize, &CaptureSettings::Butonize, 0, true},
    {ids::kFeather, &CSetingsView::m_bFeather, &CaptureSettings::Feather, 0, true},
};

// The controls a check box greys: the file name and its button follow "Disk",
// the settings buttons their effect, and feather greys buttonize and shadow.
struct PaneEnabling {
  int id;
  int CSetingsView::*member;
  // The control is enabled while the check box's state equals this value, so false greys it while
  // the box is checked.
  bool whenChecked;
};
constexpr PaneEnabling kEnabling[] = {
    {ids::kFileName, &CSetingsView::m_bDisk, true},
    {ids::kChooseFile, &CSetingsView::m_bDisk, true},
    {ids::kResizeSettings, &CSetingsView::m_bResize, true},
    {ids::kFilterSettings, &CSetingsView::m_bPhotoFilter, true},
    {ids::kButonize, &CSetingsView::m_bFeather, false},
    {ids::kShadow, &CSetingsView::m_bFeather, false},
};

// The document holds int and the dialogs unsigned; a typed number above INT_MAX is capped here and
// does not turn negative.
int ToInt(unsigned value) { return static_cast<int>(std::min<unsigned>(value, INT_MAX)); }
unsigned ToUnsigned(int value) { return static_cast<unsigned>(value); }

}  // namespace

QString AutoSaveNameFromChosenPath(const QString& path) {
  // Works on the last four characters only: "shot.jpeg" ends in "jpeg", which does not start with
  // a dot, and so becomes "shot.jpeg.bmp".
  const QString last4 = path.right(4).toLower();
  // The length is tested first because last4[0] may not be read on an empty string; a path of
  // under four characters gets ".bmp" too.
  if (last4.size() < 4 || last4[0] != QLatin1Char('.')) return path + QStringLiteral(".bmp");
  // Dropping three characters keeps the dot: "a/Shot.JPG" is cut to "a/Shot." and gains "jpg",
  // leaving the case of the rest alone.
  for (const char* known : {".jpg", ".bmp", ".png", ".gif"})
    if (last4 == QLatin1String(known)) return path.left(path.size() - 3) + last4.mid(1);
  return path;
}

// "a/b.jpg" gives "b.jpg", and a path that ends in a slash gives an empty name.
QString DisplayedFileName(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? path : path.mid(slash + 1);
}

QString FolderOfPath(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? QString() : path.left(slash);
}

CSetingsView::CSetingsView(CQuillonCaptureDoc* document, QWidget* parent)
    : QScrollArea(parent),
      m_strPresetsReadPath(LibraryFileReadPath(kPresetsLibraryName)),
      m_strPresetsSavePath(LibraryFileSavePath(kPresetsLibraryName)),
      m_pDocument(document),
      m_pForm(new QWidget) {
  // The form must be built before its size is fixed and before the controls are looked up below.
  BuildDialog(m_pForm, SettingsFormTemplate());
  m_pForm->setObjectName(QStringLiteral("131"));
  m_pForm->setFixedSize(m_pForm->size());
  // The form was created without a parent; setWidget makes the scroll area its owner, so it is not
  // deleted by hand.
  setWidget(m_pForm);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_cbPresets = DialogItem<QComboBox>(m_pForm, ids::kPresets);
  m_sliderSharpen = DialogItem<QSlider>(m_pForm, ids::kSharpenSlider);
  m_chooseFile = [this](const QString& folder) -> std::optional<QString> {
    QFileDialog dialog(this, QString::fromUtf8(kChooseFileTitle), folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QString::fromUtf8(kChooseFileFilter));
    // The option is a negative one: false means the dialog asks before it accepts the name of an
    // existing file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.selectFile(QStringLiteral("*.jpg"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
  };
  Connect();
  // Registered last, when the controls OnUpdate works on exist.
  m_pDocument->AddObserver(this);
}

// The document is used here, so it must outlive the pane.
CSetingsView::~CSetingsView() { m_pDocument->RemoveObserver(this); }

int CSetingsView::FormWidth() const { return m_pForm->width(); }
int CSetingsView::FormHeight() const { return m_pForm->height(); }

UserMessages* CSetingsView::ExchangeMessages() { return m_pDocument->services().messages; }

// Qt does not emit clicked for setChecked, nor activated for setCurrentIndex, so filling the
// controls from code does not run these handlers. The slider's valueChanged makes no such
// distinction, which is why it needs m_bSettingSlider.
void CSetingsView::Connect() {
  for (const PaneCheckBox& box : kCheckBoxes)
    connect(DialogItem<QCheckBox>(m_pForm, box.id), &QCheckBox::clicked, this,
            [this, &box] { OnCheck(box); });
  // Dragging changes nothing until the button is released; keyboard, page and
  // wheel steps act at once.
  connect(m_sliderSharpen, &QSlider::sliderReleased, this, [this] { OnSharpenScroll(); });
  connect(m_sliderSharpen, &QSlider::valueChanged, this, [this] {
    // The first test drops changes made while the handle is held, which sliderReleased deals with;
    // the second drops those made by code under m_bSettingSlider.
    if (!m_sliderSharpen->isSliderDown() && !m_bSettingSlider) OnSharpenScroll();
  });
  auto button = [this](int id, void (CSetingsView::*handler)()) {
    connect(DialogItem<QPushButton>(m_pForm, id), &QPushButton::clicked, this,
            [this, handler] { (this->*handler)(); });
  };
  button(ids::kChooseFile, &CSetingsView::OnChooseFile);
  button(ids::kResizeSettings, &CSetingsView::OnResizeSettings);
  button(ids::kFilterSettings, &CSetingsView::OnFilterSettings);
  button(ids::kAdvancedSettings, &CSetingsView::OnAdvancedSettings);
  connect(m_cbPresets, &QComboBox::activated, this, [this] { OnPresetSelected(); });
}

// The sharpen slider and the preset list are not exchanged; the methods that need them read and
// set them directly.
void CSetingsView::DoDataExchange(CDataExchange& dx) {
  for (const PaneCheckBox& box : kCheckBoxes) DDX_Check(dx, box.id, this->*box.member);
  DDX_Text(dx, ids::kFileName, m_strFileName);
}

void CSetingsView::Enable(int id, bool on) {
  if (auto* control = DialogItem<QWidget>(m_pForm, id)) control->setEnabled(on);
}

// Judges by the members and not by the controls, so these must be current before the call. With
// feather on, true == false greys buttonize and shadow; with it off, false == false enables them.
void CSetingsView::EnableControls() {
  for (const PaneEnabling& e : kEnabling) Enable(e.id, (this->*e.member != 0) == e.whenChecked);
}

// The flag keeps valueChanged from storing the value in the document again and running the
// pipeline. QSlider clamps to its range, so the range must be set before the first call.
void CSetingsView::SetSharpenPosition(int value) {
  m_bSettingSlider = true;
  m_sliderSharpen->setValue(value);
  m_bSettingSlider = false;
}

void CSetingsView::ApplyEffects() { m_pDocument->ApplyEffects(this); }

// Fills the members only; the controls show nothing new until UpdateData(false) follows.
void CSetingsView::MembersFromDocument() {
  for (const PaneCheckBox& box : kCheckBoxes) this->*box.member = m_pDocument->*box.setting;
  m_strFileName = DisplayedFileName(QString::fromStdString(m_pDocument->Filename));
}

void CSetingsView::OnInitialUpdate() {
  PresetsLibraryLoad load = LoadPresetsLibrary(m_strPresetsReadPath);
  m_presets = std::move(load.presets);
  FillPresetCombo(*m_cbPresets, m_presets);
  // Reported after the list is filled, so the pane already shows whatever presets the load
  // returned.
  if (!load.message.empty()) ExchangeMessages()->ShowMessage(load.message);

  // Setting the range can move the slider and emit valueChanged. Without the flag that would
  // overwrite the document's Value before ShowDocumentSettings has read it.
  m_bSettingSlider = true;
  m_sliderSharpen->setRange(0, 100);
  m_bSettingSlider = false;
  ShowDocumentSettings();
}

// The members are loaded first because both EnableControls and UpdateData(false) take their state
// from them.
void CSetingsView::ShowDocumentSettings() {
  MembersFromDocument();
  SetSharpenPosition(m_pDocument->Value);
  EnableControls();
  UpdateData(false);
}

// The controls are read first so that writing them back changes none of the check boxes; only the
// file name is taken from the document. Use ShowDocumentSettings when the other settings have
// changed there.
void CSetingsView::OnUpdate(CDocumentObserver* /*sender*/) {
  UpdateData(true);
  m_strFileName = DisplayedFileName(QString::fromStdString(m_pDocument->Filename));
  UpdateData(false);
}

void CSetingsView::OnCheck(const PaneCheckBox& box) {
  UpdateData(true);
  CQuillonCaptureDoc& d = *m_pDocument;
  // The exchange has read every box, but only the clicked one's setting is written to the
  // document.
  d.*box.setting = this->*box.member;
  EnableControls();
  // After a resize change the accents' places no longer fit; the caption stays.
  if (box.id == ids::kResize) d.ClearAccents(true);
  // Comes last, so the pipeline sees the new setting and, after a resize change, the cleared
  // accents.
  if (box.runsPipeline) ApplyEffects();
}

void CSetingsView::OnSharpenScroll() {
  m_pDocument->Value = m_sliderSharpen->value();
  ApplyEffects();
}

void CSetingsView::OnChooseFile() {
  UpdateData(true);
  const QString current = QString::fromStdString(m_pDocument->Filename);
  std::optional<QString> chosen = m_chooseFile(FolderOfPath(current));
  if (!chosen) return;
  // The document keeps the full path, while the edit shows only the part after the last slash.
  m_pDocument->Filename = AutoSaveNameFromChosenPath(*chosen).toStdString();
  m_strFileName = DisplayedFileName(QString::fromStdString(m_pDocument->Filename));
  UpdateData(false);
}

// The dialog works on copies of the settings. They are written back only after OK, so Cancel
// leaves the document unchanged and the pipeline idle.
void CSetingsView::OnResizeSettings() {
  UpdateData(true);
  CQuillonCaptureDoc& d = *m_pDocument;
  CResizeDlg dialog(ExchangeMessages(), window());
  dialog.m_nType = d.Type;
  dialog.m_nPercent = ToUnsigned(d.Percent);
  dialog.m_nWidth = ToUnsigned(d.Width);
  dialog.m_nHeight = ToUnsigned(d.Height);
  dialog.m_nFilter = d.Filter;
  if (dialog.DoModal() != QDialog::Accepted) return;
  d.Type = dialog.m_nType;
  d.Percent = ToInt(dialog.m_nPercent);
  d.Width = ToInt(dialog.m_nWidth);
  d.Height = ToInt(dialog.m_nHeight);
  d.Filter = dialog.m_nFilter;
  ApplyEffects();
}

void CSetingsView::OnFilterSettings() {
  CQuillonCaptureDoc& d = *m_pDocument;
  CFilterDlg dialog(m_pDocument, ExchangeMessages(), window());
  // Taken before the dialog opens, as it is handed the document itself. Cancel writes these values
  // back, and the pipeline runs on both paths so the picture matches the settings that remain.
  const FilterPreset kept = FilterPresetFromSettings(d, std::string());
  dialog.SetValues(kept);
  if (dialog.DoModal() == QDialog::Accepted)
    ApplyFilterPreset(dialog.Values(std::string()), d);
  else
    ApplyFilterPreset(kept, d);
  ApplyEffects();
}

void CSetingsView::OnAdvancedSettings() {
  CQuillonCaptureDoc& d = *m_pDocument;
  Profile& profile = *d.services().profile;
  CSettingsDlg dialog(ExchangeMessages(), window());
  dialog.m_nJpegQuality = ToUnsigned(d.JPG);
  dialog.m_nDragType = d.DragType;
  dialog.m_crBackColor = d.BackColor;
  dialog.m_nWait = ToUnsigned(d.Wait);
  dialog.m_bShade = d.Shade;
  // This value lives in the profile, with 0 as its default, while the others come from the
  // document; it is therefore written back separately after OK.
  dialog.m_bStartTray = profile.GetProfileInt("Settings", "StartTray", 0);
  if (dialog.DoModal() != QDialog::Accepted) return;
  d.JPG = ToInt(dialog.m_nJpegQuality);
  d.DragType = dialog.m_nDragType;
  d.BackColor = dialog.m_crBackColor;
  d.Wait = ToInt(dialog.m_nWait);
  d.Shade = dialog.m_bShade;
  profile.WriteProfileInt("Settings", "StartTray", dialog.m_bStartTray);
  ApplyEffects();
}

void CSetingsView::OnPresetSelected() {
  UpdateData(true);
  const SettingsPreset* preset = SelectedPreset(*m_cbPresets, m_presets);
  if (!preset) return;
  ApplyPreset(*preset, *m_pDocument);
  // The members still hold the settings from before the preset, so members and controls are both
  // loaded again from the document.
  ShowDocumentSettings();
  ApplyEffects();
}

void CSetingsView::OnReset() {
  UpdateData(true);
  // Member and document get the same value in one step: clipboard becomes 1 and border 0, while
  // restore and disk are marked kKept and stay. The slider value and file name are not touched.
  for (const PaneCheckBox& box : kCheckBoxes)
    if (box.reset != kKept) m_pDocument->*box.setting = this->*box.member = box.reset;
  EnableControls();
  UpdateData(false);
  ApplyEffects();
}

void CSetingsView::OnAddPreset() {
  if (!UpdateData(true)) return;
  std::optional<NewPresetName> name = AskNewPresetName(ExchangeMessages(), window());
  if (!name) return;
  // The preset is taken from the document, which already holds each change made in the pane. The
  // leading true adds; OnDeletePreset passes false to remove.
  ChangePresets({true, PresetFromSettings(*m_pDocument, name->stored)});
}

void CSetingsView::OnDeletePreset() {
  if (const SettingsPreset* selected = SelectedPreset(*m_cbPresets, m_presets))
    ChangePresets({false, *selected});
}

void CSetingsView::ChangePresets(const LibraryEdit<SettingsPreset>& edit) {
  // Replayed on the latest file under its lock, so changes the command line or
  // another window made meanwhile are kept; the list then shows what was written.
  std::vector<SettingsPreset> written;
  if (std::optional<std::string> error = EditPresetsLibrary(
          m_strPresetsReadPath, m_strPresetsSavePath, m_presets, {&edit, 1}, written)) {
    // Leaves before the refill, so after an error the list and its selection stay as they were.
    ExchangeMessages()->ShowMessage(*error);
    return;
  }
  // The old m_presets must still be in place here, because the selected row is looked up in it
  // before it is replaced. If the selected preset is no longer in the written library, the
  // placeholder is selected.
  RefillPresetCombo(*m_cbPresets, m_presets, std::move(written));
}

// Must name the same ids as the switch in OnCommand; a command added to one belongs in the other
// as well.
bool CSetingsView::HandlesCommand(int id) const {
  return id == cmd::kResetDefaults || id == cmd::kAddPreset || id == cmd::kDeletePreset ||
         id == cmd::kAdvancedSettings;
}

bool CSetingsView::OnCommand(int id) {
  switch (id) {
    case cmd::kResetDefaults: OnReset(); return true;
    case cmd::kAddPreset: OnAddPreset(); return true;
    case cmd::kDeletePreset: OnDeletePreset(); return true;
    case cmd::kAdvancedSettings: OnAdvancedSettings(); return true;
    default: return false;
  }
}

}  // namespace quillon
