// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "annotations/annotation_layer.h"
#include "codecs/pixel_buffer.h"
#include "document/accent_stamp.h"
#include "document/capture_settings.h"
#include "platform/bitmap.h"
#include "platform/rect.h"

namespace quillon {

class CQuillonCaptureDoc;
class Clipboard;
struct CaptureDelivery;
class CropOverlay;
class ImageFileChooser;
class Profile;
class TextRasterizer;
class UserMessages;
class WaitCursor;

// What the document needs from its surroundings. The profile and the message
// sink are required; the others may be null where there is no such thing
// (no clipboard on the command line, no cursor in tests).
struct DocumentServices {
  Profile* profile = nullptr;
  UserMessages* messages = nullptr;
  WaitCursor* waitCursor = nullptr;
  Clipboard* clipboard = nullptr;
  TextRasterizer* textRasterizer = nullptr;
  // The folder of the default automatic-save name "snap1.bmp".
  std::string autoSaveFolder;
  // The folder of the program's own files: the drag-out files.
  std::string userFolder;
  // Told after each finished change of the annotations (the capture history
  // rewrites its copy); may be empty.
  std::function<void()> markUpChanged;
  // Told true when a capture of the window starts (before the screen is frozen)
  // and false once it has ended, taken, cancelled or failed: the history writes
  // nothing meanwhile. May be empty.
  std::function<void(bool running)> capturing;
  // Told at the end of each FinishCapture that succeeded, after the file and the
  // clipboard (the history keeps the finished picture); may be empty.
  std::function<void(CQuillonCaptureDoc& doc, const CaptureDelivery& delivery)> captureFinished;
  // Asks for RewriteSavedFiles a moment after the last change of the shown
  // picture (the window's debounce); none: the files are rewritten at once.
  std::function<void()> savedFilesStale;
  // The pipeline runs once (the command line): the size stage takes the source's
  // pixels when it keeps their size, else lets the source go once it has resized
  // it, and no block is kept for a next run, so the run holds at most two
  // pictures at a time.
  bool singleRun = false;
};

// A picture block kept for reuse, and its size in bytes.
struct SpareBlock {
  PixelBlock block;
  size_t bytes = 0;
};

// A view of the document, told when the document changes.
class CDocumentObserver {
 public:
  virtual ~CDocumentObserver() = default;
  virtual void OnUpdate(CDocumentObserver* sender) = 0;
};

// The owner of the captured picture, the shown picture, the accents, the
// caption and every user setting. Settings are read from the profile when the
// document is made and written back when it goes.
class CQuillonCaptureDoc : public CaptureSettings {
 public:
  explicit CQuillonCaptureDoc(DocumentServices services);
  ~CQuillonCaptureDoc();
  CQuillonCaptureDoc(const CQuillonCaptureDoc&) = delete;
  CQuillonCaptureDoc& operator=(const CQuillonCaptureDoc&) = delete;

  // The document is its settings: their members carry the profile's value
  // names, as the stored interface has them. Settings() names the whole record.
  CaptureSettings& Settings() { return *this; }
  const CaptureSettings& Settings() const { return *this; }

  // The capture exactly as taken; never changed by an effect.
  PixelBlock m_pSource;
  int m_nSourceWidth = 0;
  int m_nSourceHeight = 0;
  // How many pictures have been the source: tells one capture from the next.
  uint64_t m_nSourceCount = 0;
  // The picture the user sees, rebuilt from the source by the pipeline.
  PixelBlock m_pImage;
  int m_nWidth = 100;
  int m_nHeight = 100;
  // Height of m_pImage before the caption band was appended.
  int m_nBaseHeight = 0;
  // The last capture rectangle chosen by the user, for repeating it.
  Rect m_rcCapture;
  std::vector<AccentStamp> m_Accents;  // oldest first
  std::string m_strCaption;
  int m_bCaption = 0;
  // Arrows, boxes, text, steps and redactions the user drew: drawn last, over
  // the accents and the caption, on what they mark in the source picture.
  AnnotationLayer m_Annotations;

  // Makes a captured picture the new source. Accents and caption go with the
  // old picture; the pipeline is not run (callers run ApplyEffects next).
  void SetSourceImage(const Bitmap& bitmap);
  // The same replacement for a picture already decoded (opened or pasted).
  void ReplaceSource(RgbBuffer picture);

  // Pictures from outside (document/image_exchange.cpp). Paste replaces the
  // source with the clipboard's picture; open reads a file (an empty path asks
  // `chooser` first) and tells the load error, keeping the old picture; both
  // run the pipeline. Crop lets the user cut the source down through `overlay`.
  void PasteImage(CDocumentObserver* owner);
  void OpenImage(CDocumentObserver* owner, const std::string& path, ImageFileChooser* chooser);
  void CropCapture(CropOverlay& overlay);

  // Rebuilds m_pImage from the source with every enabled effect, re-stamps the
  // accents and the caption, copies the result to the clipboard when an owner
  // is given and "Send"/"Clipboard" is on, and updates the views.
  void ApplyEffects(CDocumentObserver* clipboardOwner);
  // Puts m_pImage on the clipboard; does nothing without a picture or clipboard.
  void CopyToClipboard(CDocumentObserver* owner);
  // Stamps every accent, oldest first, then the caption when one is shown.
  void ReapplyOverlays();

  // Stamps one accent centred on (x, y) of m_pImage now; copies the picture to
  // the clipboard afterwards when an owner is given and "Send"/"Clipboard" is on.
  void StampAccent(CDocumentObserver* owner, const std::string& path, int x, int y);
  // Appends (or replaces) the caption band below the picture.
  void RenderCaption(CDocumentObserver* owner);

  // Writes m_pImage in the format of the export dialog's 1-based filter index
  // to a path the user confirmed, and remembers the path as "Export"/"Path".
  void ExportImage(const std::string& path, int filterIndex);
  // Writes m_pImage in the format its extension names ("jpg", "png", "bmp",
  // "gif", lower case only): to `name`, or with an empty name as a new file
  // under "Filename" or the first name after it that no file has, never
  // replacing one; "Filename" then advances past the name used (also after a
  // failed write). True when the file was written.
  bool AutoSave(const std::string& name);
  // The file the last automatic save with an empty name wrote; empty when none.
  const std::string& LastAutoSaveFile() const { return m_strLastAutoSaveFile; }

  // The files written of the shown picture keep showing it (document_save.cpp):
  // the last automatic save and the dragged-out files, while this picture is
  // shown. Every change of it (an annotation, an accent, the caption, the
  // effects) marks them stale; RewriteSavedFiles then writes each again in
  // place, under its name and in its format, through the atomic writer. A new
  // source picture first writes them once more, then lets them go.
  void ShownPictureChanged();
  // Rewrites the files when the picture changed since they were written; a
  // file no longer on disk is not made again.
  void RewriteSavedFiles();
  // A file just written of the shown picture that follows it from now on.
  void FollowSavedFile(const std::string& path);

  // Annotations (document/annotation_overlay.cpp). The shown picture as the
  // layer draws on it (empty without a picture).
  PictureRef ShownPicture();
  // Where the source lies in the shown picture by the current settings.
  PicturePlacement SourcePlacement() const;
  // Draws every annotation on the picture the pipeline and the overlays left.
  void FlattenAnnotations();
  // After the user changed the annotations: the picture goes to the clipboard
  // when an owner is given and "Send"/"Clipboard" is on.
  void AnnotationsChanged(CDocumentObserver* owner);
  // Takes back (or does again) the last annotation change; false when there
  // is none. The picture is redrawn where it changed; the pipeline is not run.
  bool UndoAnnotation(CDocumentObserver* owner);
  bool RedoAnnotation(CDocumentObserver* owner);

  void AddAccent(int x, int y, std::string path);
  bool RemoveLastAccent();
  void ClearAccents(bool keepCaption);

  bool HasImage() const { return m_pImage != nullptr; }
  int GetImageWidth() const { return m_nWidth; }
  int GetImageHeight() const { return m_nHeight; }

  void AddObserver(CDocumentObserver* view);
  void RemoveObserver(CDocumentObserver* view);
  // Tells every registered view but the sender that the document changed.
  void UpdateAllViews(CDocumentObserver* sender);

  // Writes every setting to the profile now (also done on destruction).
  void WriteSettings();

  const DocumentServices& services() const { return m_services; }

 private:
  bool StepAnnotations(CDocumentObserver* owner, bool forward);

  DocumentServices m_services;
  std::vector<CDocumentObserver*> m_views;
  // Picture blocks the last pipeline run no longer needed (the previous picture,
  // sharpening's other block): the next run of the same size writes into them instead
  // of faulting in fresh pages.
  std::array<SpareBlock, 2> m_Spares;
  // The automatic-save name the user will next be told nothing about: after one
  // message about an extension that cannot be written, the names it advances to
  // stay quiet.
  std::string m_strQuietAutoSaveName;
  // The files that follow the shown picture, and whether it changed since
  // they were written.
  struct FollowedFile {
    std::string path;
    bool automatic = false;  // the automatic save (the last one only follows)
  };
  std::vector<FollowedFile> m_FollowedFiles;
  std::string m_strLastAutoSaveFile;
  bool m_bFollowedFilesStale = false;
};

}  // namespace quillon
