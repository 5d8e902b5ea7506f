// SPDX-License-Identifier: MIT
#include "shell/view/view_text_commands.h"

#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "annotations/annotation_geometry.h"
#include "codecs/dib.h"
#include "document/capture_doc.h"
#include "document/image_exchange.h"
#include "platform/user_messages.h"
#include "platform/wait_cursor.h"
#include "shell/capture/crop_overlay.h"
#include "shell/resources/command_ids.h"
#include "shell/view/capture_view.h"
#include "text/text_reader.h"

namespace quillon {

namespace {

// Reads the text of the shown picture and either puts it on the clipboard or covers its sensitive
// parts with redactions. OnCommand takes the command only as far as the image check, then hands it
// to CopyText or FindAndHide. Both get their reader from Reader(), which opens it on first use and
// keeps it for later commands. FindAndHide passes what was read through the finder and then the
// chooser into the document's annotation layer, and an empty result at either stage ends the
// command with the document unchanged.
constexpr const char* kNoTextFound = "图中没有读到文字。";
constexpr const char* kNothingSensitive = "图中没有找到敏感的文字。";
constexpr const char* kChooseTitle = "查找并隐藏";
constexpr const char* kChooseHelp = "找到以下敏感文字。勾选的每一处都将被涂黑（可撤消）：";

// Ends every line with a newline, the last one too: lines "a" and "b" give "a\nb\n".
std::string LinesOf(const std::vector<TextLine>& lines) {
  std::string text;
  for (const TextLine& line : lines) text += line.text + "\n";
  return text;
}

}  // namespace

// kPattern has no name of its own and falls through to the general label after the switch. With no
// default case, a compiler can warn when a new kind is left out.
const char* SensitiveKindLabel(SensitiveKind kind) {
  switch (kind) {
    case SensitiveKind::kEmail: return "邮箱地址";
    case SensitiveKind::kIpAddress: return "IP 地址";
    case SensitiveKind::kUrlCredentials: return "带密码的网址";
    case SensitiveKind::kKey: return "密钥或令牌";
    case SensitiveKind::kCardNumber: return "银行卡号";
    case SensitiveKind::kPhone: return "电话号码";
    case SensitiveKind::kPattern: break;
  }
  return "匹配的文字";
}

// Cancelling returns an empty list, the same result as unticking every row, so the caller needs
// one check for both.
std::vector<SensitiveFind> ChooseFindsToHide(std::vector<SensitiveFind> found, QWidget* parent) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QString::fromUtf8(kChooseTitle));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(QString::fromUtf8(kChooseHelp), &dialog));
  auto* list = new QListWidget(&dialog);
  for (const SensitiveFind& f : found) {
    auto* item = new QListWidgetItem(
        QString::fromUtf8(SensitiveKindLabel(f.kind)) + QStringLiteral("  ") +
            QString::fromStdString(MaskedPreview(f.text)),
        list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return {};
  std::vector<SensitiveFind> chosen;
  // Row i stands for found[i] because the rows were added in that order and the list is not
  // sorted; sorting it would hide the wrong finds. Each index is visited once, so a moved-from
  // find is not read again.
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->checkState() == Qt::Checked) chosen.push_back(std::move(found[static_cast<size_t>(i)]));
  return chosen;
}

// m_pCrop starts at the owned overlay and SetCropOverlay only redirects it. m_ownCrop is declared
// before m_pCrop, so it is already set when get() is called. The default chooser holds a reference
// to the view, which must outlive this object.
CViewTextCommands::CViewTextCommands(CQuillonCaptureView& view)
    : m_view(view),
      m_ownCrop(std::make_unique<QtCropOverlay>()),
      m_pCrop(m_ownCrop.get()),
      m_choose([&view](std::vector<SensitiveFind> found) {
        return ChooseFindsToHide(std::move(found), &view);
      }) {}

// Defined here because the header only forward-declares TextReader and CropOverlay, and unique_ptr
// needs the complete types to delete them.
CViewTextCommands::~CViewTextCommands() = default;

bool CViewTextCommands::HandlesCommand(int id) const {
  return id == cmd::kCopyText || id == cmd::kCopyRegionText || id == cmd::kFindAndHide;
}

bool CViewTextCommands::OnUpdateCommand(int id, CCmdUI& ui) {
  if (!HandlesCommand(id)) return false;
  ui.Enable(m_view.GetDocument()->HasImage());
  return true;
}

bool CViewTextCommands::OnCommand(int id) {
  // Without an image, one of this class's commands still returns true: it counts as handled though
  // nothing is done. Other ids return false.
  if (!HandlesCommand(id) || !m_view.GetDocument()->HasImage()) return HandlesCommand(id);
  if (id == cmd::kFindAndHide)
    FindAndHide();
  else
    CopyText(id == cmd::kCopyRegionText);
  return true;
}

// m_reader is set only after Open succeeds. A failure therefore leaves it empty, and the next
// command tries to open again.
TextReader* CViewTextCommands::Reader() {
  if (!m_reader) {
    auto reader = std::make_unique<TextReader>();
    if (const std::optional<std::string> failure = reader->Open()) {
      if (UserMessages* messages = m_view.GetDocument()->services().messages)
        messages->ShowMessage(*failure);
      return nullptr;
    }
    m_reader = std::move(reader);
  }
  return m_reader.get();
}

void CViewTextCommands::CopyText(bool region) {
  CQuillonCaptureDoc& doc = *m_view.GetDocument();
  TextReader* reader = Reader();
  if (!reader) return;
  const PictureRef shown = doc.ShownPicture();
  std::vector<TextLine> lines;
  if (region) {
    // The dragged rectangle comes back as its own picture (B, G, R, X).
    const std::optional<Bitmap> part = m_pCrop->RunCrop(shown.pixels, shown.width, shown.height);
    // No rectangle, or an empty one, ends the command silently and leaves the clipboard as it was.
    if (!part || part->empty()) return;
    const RgbBuffer rgb = BitmapToRgb(*part);
    // Starts after the drag is over, so the wait cursor covers only the reading.
    ScopedWaitCursor wait(doc.services().waitCursor);
    lines = reader->Read(rgb.data(), rgb.width, rgb.height);
  } else {
    ScopedWaitCursor wait(doc.services().waitCursor);
    lines = reader->Read(shown.pixels, shown.width, shown.height);
  }
  if (lines.empty()) {
    if (UserMessages* messages = doc.services().messages) messages->ShowMessage(kNoTextFound);
    return;
  }
  QGuiApplication::clipboard()->setText(QString::fromStdString(LinesOf(lines)));
}

void CViewTextCommands::FindAndHide() {
  CQuillonCaptureDoc& doc = *m_view.GetDocument();
  TextReader* reader = Reader();
  if (!reader) return;
  std::vector<SensitiveFind> found;
  {
    // The enclosing block ends the wait cursor before a message or the choosing dialog appears.
    ScopedWaitCursor wait(doc.services().waitCursor);
    const PictureRef shown = doc.ShownPicture();
    const SensitiveFinder finder({std::begin(kNamedSensitiveKinds), std::end(kNamedSensitiveKinds)},
                                 {});
    found = finder.Find(reader->Read(shown.pixels, shown.width, shown.height));
  }
  if (found.empty()) {
    if (UserMessages* messages = doc.services().messages) messages->ShowMessage(kNothingSensitive);
    return;
  }
  const std::vector<SensitiveFind> chosen = m_choose(std::move(found));
  if (chosen.empty()) return;
  // The shown picture is the finished one: its pixels are where the text was read.
  const PictureRef shown = doc.ShownPicture();
  AnnotationLayer& layer = doc.m_Annotations;
  std::vector<Annotation> redactions = RedactionsFor(chosen, shown.width, shown.height);
  // The redactions are made in pixels of the shown picture, while the layer keeps source
  // coordinates, so each is converted through the layer's placement first.
  for (Annotation& a : redactions) a = InSourceCoordinates(std::move(a), layer.placement());
  layer.BeginChange();
  layer.InsertAll(std::move(redactions), shown);
  layer.EndChange();
  doc.AnnotationsChanged(&m_view);
  doc.UpdateAllViews(nullptr);
}

}  // namespace quillon
