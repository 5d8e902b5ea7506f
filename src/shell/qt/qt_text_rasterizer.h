// SPDX-License-Identifier: MIT
#pragma once

#include <QGuiApplication>
#include <QString>
#include <map>
#include <memory>
#include <string>

#include "platform/text_rasterizer.h"

namespace quillon {

// Renders text with Qt, without antialiasing, one bit per pixel. Needs a
// QGuiApplication; when none exists (the command line) it starts one of its
// own, on the offscreen platform when there is no display.
class QtTextRasterizer : public TextRasterizer {
 public:
  QtTextRasterizer();
  ~QtTextRasterizer() override;
  QtTextRasterizer(const QtTextRasterizer&) = delete;
  QtTextRasterizer& operator=(const QtTextRasterizer&) = delete;

  TextPicture RenderText(const std::string& text, const TextFont& font, int width,
                         TextAlign align) override;

 private:
  // The face `faceName` is drawn with, looked up once a name: a fontconfig
  // match costs more than drawing a step's number.
  const QString& DrawnFace(const std::string& faceName);

  std::map<std::string, QString> m_drawnFaces;
  // The arguments of an application started here; they must outlive it.
  int m_argc = 1;
  char m_programName[8] = "quillon";
  char* m_argv[2] = {m_programName, nullptr};
  std::unique_ptr<QGuiApplication> m_application;
};

}  // namespace quillon
