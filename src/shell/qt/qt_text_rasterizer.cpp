// SPDX-License-Identifier: MIT
#include "shell/qt/qt_text_rasterizer.h"

#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "codecs/pixel_buffer.h"
#include "shell/qt/font_alias.h"
#include "shell/qt/toolkit_start.h"

namespace quillon {

namespace {

// The text's own line breaks as the one separator QTextLayout breaks lines at.
QString WithLineSeparators(const std::string& text) {
  QString s = QString::fromStdString(text);
  // The pair goes first: replaced singly, its two characters would give two separators and an
  // extra empty line.
  s.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
  s.replace(QLatin1Char('\n'), QChar::LineSeparator);
  s.replace(QLatin1Char('\r'), QChar::LineSeparator);
  return s;
}

QFont MakeFont(const TextFont& font, const QString& face) {
  QFont qfont(face);
  // Qt needs a size above zero; RenderText turns the others away before it gets here.
  qfont.setPixelSize(font.pixelHeight);
  // A LOGFONT's weights (100 to 900) are Qt's own scale.
  qfont.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 1, 1000)));
  qfont.setItalic(font.italic);
  qfont.setUnderline(font.underline);
  qfont.setStrikeOut(font.strikeOut);
  // Unsmoothed glyphs hinted to the pixel grid suit a result that knows only ink and no ink.
  qfont.setStyleStrategy(QFont::NoAntialias);
  qfont.setHintingPreference(QFont::PreferFullHinting);
  return qfont;
}

Qt::Alignment AlignmentOf(TextAlign align) {
  switch (align) {
    case TextAlign::kCenter:
      return Qt::AlignHCenter;
    case TextAlign::kRight:
      return Qt::AlignRight;
    case TextAlign::kLeft:
      break;
  }
  return Qt::AlignLeft;
}

}  // namespace

QtTextRasterizer::QtTextRasterizer() {
  // An existing application is used as it is and m_application stays null, so the destructor ends
  // only one started here.
  if (QGuiApplication::instance()) return;
  // The platform must be chosen before the application is made, since that is when Qt reads the
  // variable.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Qt's own diagnostics of a toolkit started only to draw text (a missing
  // runtime folder and the like) are developer output, not the user's.
  const ToolkitStartGuard guard(ToolkitMessages::kDebugOnly);
  m_application = std::make_unique<QGuiApplication>(m_argc, m_argv);
}

QtTextRasterizer::~QtTextRasterizer() = default;

// The name itself is kept when Qt has the family or fontconfig offers no strong match, and that
// answer is cached too. The reference stays valid as names are added, because map nodes do not
// move.
const QString& QtTextRasterizer::DrawnFace(const std::string& faceName) {
  auto found = m_drawnFaces.find(faceName);
  if (found != m_drawnFaces.end()) return found->second;
  QString face = QString::fromStdString(faceName);
  // An absent face with a metric-compatible substitute is drawn with it.
  if (!QFontDatabase::hasFamily(face))
    if (std::optional<std::string> drawn = MetricCompatibleFace(faceName))
      face = QString::fromStdString(*drawn);
  return m_drawnFaces.emplace(faceName, std::move(face)).first->second;
}

TextPicture QtTextRasterizer::RenderText(const std::string& text, const TextFont& font, int width,
                                         TextAlign align) {
  if (width <= 0 || font.pixelHeight <= 0) return {};
  QTextLayout layout(WithLineSeparators(text), MakeFont(font, DrawnFace(font.faceName)));
  QTextOption option(AlignmentOf(align));
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.setCacheEnabled(true);
  qreal y = 0;
  layout.beginLayout();
  // A line needs its width before the next is created, because the width decides how much text it
  // takes. The heights add up in y: after two lines of 16 the third starts at 32.
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, y));
    y += line.height();
  }
  layout.endLayout();
  // A part of a pixel takes a whole row, so 32.4 becomes 33.
  const double height = std::ceil(y);
  if (height < 1 || ImageBytes(width, static_cast<int64_t>(height), 1) == 0) return {};

  // Grey levels thresholded afterwards: painting straight into a one-bit image
  // loses text under some paint operations.
  QImage canvas(width, static_cast<int>(height), QImage::Format_Grayscale8);
  if (canvas.isNull()) return {};
  canvas.fill(Qt::white);
  {
    // The inner block ends the painter before the pixels are read.
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::black);
    layout.draw(&painter, QPointF(0, 0));
  }

  TextPicture picture;
  picture.width = canvas.width();
  picture.height = canvas.height();
  // The ink rows are packed without padding, whereas Qt aligns the canvas rows to four bytes, so
  // each row is addressed separately on both sides.
  picture.ink.resize(static_cast<size_t>(picture.width) * picture.height);
  for (int row = 0; row < picture.height; ++row) {
    const uchar* grey = canvas.constScanLine(row);
    uint8_t* ink = picture.ink.data() + static_cast<size_t>(row) * picture.width;
    // Grey 127 still counts as ink, 128 as paper.
    for (int x = 0; x < picture.width; ++x) ink[x] = grey[x] < 128 ? 1 : 0;
  }
  return picture;
}

}  // namespace quillon
