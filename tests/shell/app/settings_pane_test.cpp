// SPDX-License-Identifier: MIT
// The settings pane driven through its controls, by control id.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "library/ansi_names.h"
#include "library/presets_library.h"
#include "shell/resources/command_ids.h"
#include "shell/settings/dialog_builder.h"
#include "shell/settings/filter_dlg.h"
#include "shell/settings/preset_name_dlg.h"
#include "shell/settings/settings_pane.h"
#include "shell_fixture.h"

namespace quillon::test {
namespace {

// Runs the settings pane against a real document and operates its controls by id. Tests set the
// document first where the starting state matters, then call OnInitialUpdate, which fills the
// controls and reads the preset library. Clicks and commands go through the pane into the
// document, and the fixture's observer and clipboard count the pipeline runs and copies that
// follow. Modal dialogs are answered by lambdas registered before the command that opens them. The
// last tests cover the filter dialog's live preview and the gamma slider's scale.
class SettingsPaneTest : public ::testing::Test {
 protected:
  // Both library paths lead into the temporary directory. OnInitialUpdate is left to the tests, so
  // they can prepare the document or a library file before the controls are filled.
  void SetUp() override {
    pane = std::make_unique<CSetingsView>(f.doc.get());
    pane->m_strPresetsReadPath = pane->m_strPresetsSavePath = f.dir.File("presets.lib");
  }

  template <typename T>
  T* Item(int id) const {
    T* item = DialogItem<T>(pane->form(), id);
    // The id in the failure text tells which control is missing, which a null pointer alone would
    // not.
    EXPECT_NE(item, nullptr) << "control " << id;
    return item;
  }
  // Asking through QWidget works for a control of any type, because being enabled is a property of
  // the base class.
  bool Enabled(int id) const { return Item<QWidget>(id)->isEnabled(); }

  // The greying rules that must hold after every change: 1005 and 1003 follow Disk, 1023 follows
  // PhotoFilter, 1018 follows Resize, and 1008 and 1006 are available only while Feather is off.
  void ExpectInvariants() const {
    const CQuillonCaptureDoc& d = *f.doc;
    EXPECT_EQ(Enabled(1005), d.Disk != 0);
    EXPECT_EQ(Enabled(1003), d.Disk != 0);
    EXPECT_EQ(Enabled(1023), d.PhotoFilter != 0);
    EXPECT_EQ(Enabled(1018), d.Resize != 0);
    EXPECT_EQ(Enabled(1008), d.Feather == 0);
    EXPECT_EQ(Enabled(1006), d.Feather == 0);
  }

  // Runs of the pipeline with the pane as owner copy to the clipboard.
  int Runs() const { return f.observer.updates; }
  // Not the same as Runs(): a preview in the filter dialog raises the run count but leaves this
  // one alone.
  int Copies() const { return f.clipboard.sets; }

  // Starts from the document's current settings and then sets values that are easy to recognise,
  // such as 77. The feather flag tells one preset from another after it has been applied.
  SettingsPreset Preset(const char* name, bool feather) {
    SettingsPreset p = PresetFromSettings(*f.doc, name);
    p.Border = 1;
    p.Feather = feather;
    p.Value = 77;
    p.Resize = 1;
    p.PhotoFilter = 1;
    return p;
  }

  ShellFixture f;
  std::unique_ptr<CSetingsView> pane;
};

TEST_F(SettingsPaneTest, EveryCheckBoxWritesItsSettingAndRerunsThePipelineWhenItChangesThePicture) {
  struct Case {
    int id;
    // A pointer to member lets one loop read a different setting for each check box straight from
    // the document, which has these fields through CaptureSettings.
    int CaptureSettings::*setting;
    bool reruns;
  };
  const Case cases[] = {
      {1000, &CaptureSettings::Restore, false},   {1001, &CaptureSettings::Clipboard, false},
      {1002, &CaptureSettings::Disk, false},      {1020, &CaptureSettings::Drag, false},
      {1007, &CaptureSettings::Border, true},     {1006, &CaptureSettings::Shadow, true},
      {1008, &CaptureSettings::Butonize, true},   {1009, &CaptureSettings::Feather, true},
      {1014, &CaptureSettings::Sharpen, true},    {1017, &CaptureSettings::Resize, true},
      {1015, &CaptureSettings::PhotoFilter, true},
  };
  pane->OnInitialUpdate();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Two rounds test switching in both directions and put the setting back, so that one case does
    // not change the start of the next.
    for (int round = 0; round < 2; ++round) {
      const int before = (*f.doc).*c.setting;
      const int runs = Runs();
      Item<QCheckBox>(c.id)->click();
      EXPECT_EQ((*f.doc).*c.setting, before ? 0 : 1);
      EXPECT_EQ(Runs() - runs, c.reruns ? 1 : 0);
      ExpectInvariants();
    }
  }
}

TEST_F(SettingsPaneTest, FeatherGreysButtonizeAndShadowWithoutChangingThem) {
  // Set before the first update, so the shadow box starts out checked and there is a value that
  // greying could wrongly clear.
  f.doc->Shadow = 1;
  pane->OnInitialUpdate();
  Item<QCheckBox>(1009)->click();
  EXPECT_FALSE(Enabled(1008));
  EXPECT_FALSE(Enabled(1006));
  EXPECT_TRUE(Item<QCheckBox>(1006)->isChecked());
  EXPECT_EQ(f.doc->Shadow, 1);
  EXPECT_EQ(f.doc->Butonize, 0);
}

TEST_F(SettingsPaneTest, ResizeDropsTheAccentsButKeepsTheCaption) {
  pane->OnInitialUpdate();
  f.doc->AddAccent(1, 1, "x");
  f.doc->m_strCaption = "caption";
  Item<QCheckBox>(1017)->click();
  EXPECT_TRUE(f.doc->m_Accents.empty());
  EXPECT_EQ(f.doc->m_strCaption, "caption");
}

TEST_F(SettingsPaneTest, TheSharpenSliderActsOnlyWhenTrackingEnds) {
  pane->OnInitialUpdate();
  QSlider* slider = Item<QSlider>(1016);
  EXPECT_EQ(slider->maximum(), 100);
  EXPECT_EQ(slider->value(), f.doc->Value);
  const int runs = Runs();
  // Imitates a drag: while the slider is down, new values must not reach the document. Releasing
  // it below emits sliderReleased, which applies the final value once.
  slider->setSliderDown(true);
  slider->setValue(70);
  EXPECT_NE(f.doc->Value, 70);
  EXPECT_EQ(Runs(), runs);
  slider->setSliderDown(false);  // the button is released
  EXPECT_EQ(f.doc->Value, 70);
  EXPECT_EQ(Runs(), runs + 1);  // also with sharpening off
  EXPECT_EQ(f.doc->Sharpen, 0);
  // A keyboard step is a whole gesture of its own.
  slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(f.doc->Value, 71);
  EXPECT_EQ(Runs(), runs + 2);
}

TEST_F(SettingsPaneTest, ResetTurnsTheEffectsOffAndKeepsTheRest) {
  CQuillonCaptureDoc& d = *f.doc;
  // The settings the reset changes start at the opposite value, so a reset that skipped one would
  // fail. Disk, Value and Percent get values that must survive it.
  d.Clipboard = 0;
  d.Border = d.Butonize = d.Feather = d.Shadow = d.Sharpen = d.Resize = d.PhotoFilter = 1;
  d.Drag = 0;
  d.Disk = 1;
  d.Value = 33;
  d.Percent = 41;
  pane->OnInitialUpdate();
  const int copies = Copies();
  ASSERT_TRUE(pane->OnCommand(cmd::kResetDefaults));
  EXPECT_EQ(d.Clipboard, 1);
  EXPECT_EQ(d.Drag, 1);
  for (int v : {d.Border, d.Butonize, d.Feather, d.Shadow, d.Sharpen, d.Resize, d.PhotoFilter})
    EXPECT_EQ(v, 0);
  EXPECT_EQ(d.Disk, 1);
  EXPECT_EQ(d.Value, 33);
  EXPECT_EQ(d.Percent, 41);
  EXPECT_EQ(Item<QSlider>(1016)->value(), 33);
  // Resize and PhotoFilter are now off, so the buttons that depend on them must have been greyed
  // as well.
  EXPECT_FALSE(Enabled(1018));
  EXPECT_FALSE(Enabled(1023));
  EXPECT_EQ(Copies(), copies + 1);  // the pane owns the run: it copies
  ExpectInvariants();
}

TEST_F(SettingsPaneTest, SelectingAPresetAppliesItAndShowsItsState) {
  const SettingsPreset presets[] = {Preset("a", false), Preset("b", true)};
  // Written before OnInitialUpdate, because that is when the list is filled from the file.
  ASSERT_FALSE(SavePresetsLibrary(f.dir.File("presets.lib"), presets));
  f.doc->Restore = 0;
  pane->OnInitialUpdate();
  QComboBox* list = Item<QComboBox>(1021);
  // The placeholder takes index 0, so two presets make three entries and preset "b" sits at index
  // 2.
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->itemText(0).toStdString(), "--- 选择预设 ---");
  const int runs = Runs();
  list->setCurrentIndex(0);
  emit list->activated(0);  // the placeholder changes nothing
  EXPECT_EQ(Runs(), runs);
  list->setCurrentIndex(2);
  emit list->activated(2);
  EXPECT_EQ(f.doc->Feather, 1);
  EXPECT_EQ(f.doc->Border, 1);
  EXPECT_EQ(f.doc->Value, 77);
  EXPECT_EQ(f.doc->Restore, 0);  // not part of a preset
  EXPECT_TRUE(Item<QCheckBox>(1009)->isChecked());
  EXPECT_EQ(Item<QSlider>(1016)->value(), 77);
  EXPECT_EQ(list->currentIndex(), 2);
  // A preset changes several settings, yet the pipeline runs once for all of them, not once for
  // each.
  EXPECT_EQ(Runs(), runs + 1);
  ExpectInvariants();
}

TEST_F(SettingsPaneTest, ANameTheLibraryCannotHoldIsRefusedAndNothingIsStored) {
  const std::string path = f.dir.File("presets.lib");
  pane->OnInitialUpdate();
  bool stayedOpen = false;
  WhenModal<CPresetNameDlg>([&](CPresetNameDlg* dialog) {
    // U+1F600 has no GBK code, and the library stores its names in that encoding.
    dialog->Item<QLineEdit>(1057)->setText(QString::fromUtf8("a\U0001F600b"));
    dialog->Item<QPushButton>(1)->click();
    // Noted inside the lambda, because the dialog no longer exists when the checks below run. The
    // Cancel click that follows is needed to end the modal loop.
    stayedOpen = dialog->isVisible();
    dialog->Item<QPushButton>(2)->click();
  });
  // The command counts as handled even though the dialog was cancelled in the end.
  ASSERT_TRUE(pane->OnCommand(cmd::kAddPreset));
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(f.messages.messages(),
            std::vector<std::string>{"预设名称无法保存: 含有无法用 GBK 表示的字符"});
  EXPECT_EQ(Item<QComboBox>(1021)->count(), 1);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SettingsPaneTest, AddingAndDeletingPresetsRewritesTheLibrary) {
  const std::string path = f.dir.File("presets.lib");
  pane->OnInitialUpdate();
  // The two presets get the same name, so Border tells them apart: 1 for the first and 0 for the
  // second, which is added after the loop body clears it.
  f.doc->Border = 1;
  for (const char* name : {"新增预设", "新增预设"}) {  // repeated names are kept apart
    WhenModal<CPresetNameDlg>([name](CPresetNameDlg* dialog) {
      // The name dialog proposes this text both times, even when a preset with that name already
      // exists.
      EXPECT_EQ(dialog->Item<QLineEdit>(1057)->text().toStdString(), "新增预设");
      dialog->Item<QLineEdit>(1057)->setText(QString::fromUtf8(name));
      dialog->Item<QPushButton>(1)->click();
    });
    ASSERT_TRUE(pane->OnCommand(cmd::kAddPreset));
    f.doc->Border = 0;
  }
  PresetsLibraryLoad load = LoadPresetsLibrary(path);
  ASSERT_EQ(load.presets.size(), 2u);
  EXPECT_EQ(load.presets[0].Border, 1);
  EXPECT_EQ(load.presets[1].Border, 0);
  // Names are held in the library's own encoding and have to be converted before they can be
  // compared with UTF-8 text.
  EXPECT_EQ(AnsiNameToUtf8(load.presets[1].name), "新增预设");
  QComboBox* list = Item<QComboBox>(1021);
  EXPECT_EQ(list->count(), 3);
  EXPECT_EQ(list->currentIndex(), 0);  // adding does not move the selection

  // Deleting with the placeholder selected does not touch the file.
  std::filesystem::remove(path);
  // With the file gone, even a rewrite with the same content would be noticed, since it would
  // bring the file back.
  pane->OnCommand(cmd::kDeletePreset);
  EXPECT_FALSE(std::filesystem::exists(path));
  list->setCurrentIndex(1);
  // The file is still missing, so the preset that remains afterwards must come from the list the
  // program held. Its Border of 0 shows that the first of the two namesakes was removed.
  pane->OnCommand(cmd::kDeletePreset);
  EXPECT_EQ(list->count(), 2);
  EXPECT_EQ(list->currentIndex(), 0);
  load = LoadPresetsLibrary(path);
  ASSERT_EQ(load.presets.size(), 1u);
  EXPECT_EQ(load.presets[0].Border, 0);
}

TEST_F(SettingsPaneTest, ChangesKeepWhatAnotherProgramWroteAndALockHeldElsewhereIsTold) {
  const std::string path = f.dir.File("presets.lib");
  ASSERT_FALSE(SavePresetsLibrary(path, std::vector<SettingsPreset>{Preset("a", false)}));
  pane->OnInitialUpdate();
  // The command line adds "b" while the window shows the list it read.
  ASSERT_FALSE(ChangePresetsLibrary(path, path, [&](PresetsLibraryLoad& load) {
    load.presets.push_back(Preset("b", true));
    return true;
  }));
  auto addNamed = [&](const char* name) {
    WhenModal<CPresetNameDlg>([name](CPresetNameDlg* dialog) {
      dialog->Item<QLineEdit>(1057)->setText(QString::fromUtf8(name));
      dialog->Item<QPushButton>(1)->click();
    });
    pane->OnCommand(cmd::kAddPreset);
  };
  addNamed("c");
  std::vector<std::string> names;
  for (const SettingsPreset& p : LoadPresetsLibrary(path).presets) names.push_back(p.name);
  // The pane had read only "a". Writing back its own list plus "c" would have lost "b", so the
  // change has to be made on what the file holds at that moment.
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
  QComboBox* list = Item<QComboBox>(1021);
  EXPECT_EQ(list->count(), 4);  // the list shows what was written
  EXPECT_TRUE(f.messages.messages().empty());

  const std::vector<uint8_t> before = ReadBytes(path);
  // An flock lock belongs to the open file description, so one taken through this separate open
  // blocks the pane just as a lock from another process would.
  const int holder = open(path.c_str(), O_RDONLY);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  addNamed("d");
  close(holder);
  ASSERT_EQ(f.messages.messages().size(), 1u);
  // Only a part of the message is compared, so the wording around it may change without breaking
  // the test.
  EXPECT_NE(f.messages.messages()[0].find("held by another program"), std::string::npos);
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(list->count(), 4);
}

TEST_F(SettingsPaneTest, CancellingTheNameKeepsTheList) {
  pane->OnInitialUpdate();
  WhenModal<CPresetNameDlg>([](CPresetNameDlg* dialog) { dialog->Item<QPushButton>(2)->click(); });
  pane->OnCommand(cmd::kAddPreset);
  EXPECT_EQ(Item<QComboBox>(1021)->count(), 1);
  // The file did not exist before, so its absence proves that a cancelled name leads to no write
  // at all.
  EXPECT_FALSE(std::filesystem::exists(f.dir.File("presets.lib")));
}

TEST(AutoSaveName, ExtensionsAreStoredInLowerCaseAndMissingOnesBecomeBmp) {
  // Only the extension is lowered, the stem keeps its case: "Shot.JPG" becomes "Shot.jpg". An
  // ending that is not recognised counts as part of the name, so "a.jpeg" becomes "a.jpeg.bmp".
  // The name "ab" is shorter than an extension with its dot and must not upset the check.
  const std::pair<const char*, const char*> cases[] = {
      {"/p/Shot.JPG", "/p/Shot.jpg"}, {"/p/a.Png", "/p/a.png"},  {"/p/a.gif", "/p/a.gif"},
      {"/p/a.BMP", "/p/a.bmp"},       {"/p/shot", "/p/shot.bmp"}, {"/p/a.jpeg", "/p/a.jpeg.bmp"},
      {"/p/a.tif", "/p/a.tif"},       {"ab", "ab.bmp"},
  };
  for (auto [chosen, stored] : cases)
    EXPECT_EQ(AutoSaveNameFromChosenPath(QString::fromUtf8(chosen)).toStdString(), stored) << chosen;
  EXPECT_EQ(DisplayedFileName(QStringLiteral("/a/b/snap1.bmp")).toStdString(), "snap1.bmp");
  EXPECT_EQ(DisplayedFileName(QStringLiteral("snap1.bmp")).toStdString(), "snap1.bmp");
  EXPECT_EQ(FolderOfPath(QStringLiteral("/a/b/snap1.bmp")).toStdString(), "/a/b");
  EXPECT_EQ(FolderOfPath(QStringLiteral("snap1.bmp")).toStdString(), "");
}

TEST_F(SettingsPaneTest, TheChosenFileBecomesTheAutomaticSaveName) {
  f.doc->Filename = "/old/place/snap1.bmp";
  f.doc->Disk = 1;
  pane->OnInitialUpdate();
  EXPECT_EQ(Item<QLineEdit>(1005)->text().toStdString(), "snap1.bmp");
  QString askedFolder;
  // Takes the place of the file dialog and records the folder it was asked to start in, which
  // comes from the current save name.
  pane->m_chooseFile = [&](const QString& folder) -> std::optional<QString> {
    askedFolder = folder;
    return QStringLiteral("/new/Shot.JPG");
  };
  Item<QPushButton>(1003)->click();
  EXPECT_EQ(askedFolder.toStdString(), "/old/place");
  EXPECT_EQ(f.doc->Filename, "/new/Shot.jpg");
  EXPECT_EQ(Item<QLineEdit>(1005)->text().toStdString(), "Shot.jpg");
  // An empty optional means that the user cancelled, which must leave the stored name as it was.
  pane->m_chooseFile = [](const QString&) -> std::optional<QString> { return std::nullopt; };
  Item<QPushButton>(1003)->click();
  EXPECT_EQ(f.doc->Filename, "/new/Shot.jpg");
}

TEST_F(SettingsPaneTest, TheEditFollowsTheDocumentsName) {
  pane->OnInitialUpdate();
  f.doc->Filename = "/x/snap7.png";
  // The name was set behind the pane's back, so the edit catches up only through this
  // notification.
  f.doc->UpdateAllViews(nullptr);
  EXPECT_EQ(Item<QLineEdit>(1005)->text().toStdString(), "snap7.png");
}

TEST_F(SettingsPaneTest, CancelInTheFilterDialogRestoresTheValuesAndRebuildsOnceMore) {
  CQuillonCaptureDoc& d = *f.doc;
  // Without this the button 1023 would be greyed and the click that opens the dialog would do
  // nothing.
  d.PhotoFilter = 1;
  d.Gamma = 0;
  d.DGamma = 1.8;
  d.IBright = 5;
  pane->OnInitialUpdate();
  const int copies = Copies();
  int runsInDialog = 0;
  WhenModal<CFilterDlg>([&](CFilterDlg* dialog) {
    const int runs = Runs();
    EXPECT_EQ(dialog->Item<QSlider>(1061)->value(), 140);
    dialog->Item<QCheckBox>(1056)->click();
    dialog->Item<QSlider>(1061)->triggerAction(QAbstractSlider::SliderToMinimum);
    // Ids are unique only within one dialog: 1017 is a check box in the pane but the brightness
    // slider here.
    dialog->Item<QSlider>(1017)->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(d.Gamma, 1);  // the live preview writes the document
    EXPECT_EQ(d.DGamma, 0.0);
    EXPECT_EQ(d.IBright, 127);
    EXPECT_EQ(dialog->Item<QLineEdit>(1057)->text().toStdString(), "0");
    // One click and two slider actions make three previews. Cancel then adds one run with the
    // restored values, which accounts for the runsInDialog + 1 below.
    runsInDialog = Runs() - runs;
    dialog->Item<QPushButton>(2)->click();
  });
  const int before = Runs();
  Item<QPushButton>(1023)->click();
  EXPECT_EQ(runsInDialog, 3);
  EXPECT_EQ(Copies(), copies + 1);  // previews never touch the clipboard; the last run does
  EXPECT_EQ(Runs() - before, runsInDialog + 1);
  EXPECT_EQ(d.Gamma, 0);
  EXPECT_EQ(d.DGamma, 1.8);
  EXPECT_EQ(d.IBright, 5);
}

TEST_F(SettingsPaneTest, OkInTheFilterDialogKeepsTheValues) {
  f.doc->PhotoFilter = 1;
  // In floating point 0.29 * 100 comes out just under 29, so plain truncation would give 28 and a
  // gamma of 0.28. That makes it a good value for catching drift.
  f.doc->DGamma = 0.29;
  pane->OnInitialUpdate();
  WhenModal<CFilterDlg>([](CFilterDlg* dialog) {
    dialog->m_strLibraryReadPath = dialog->m_strLibrarySavePath = "";
    dialog->Item<QCheckBox>(1058)->click();
    dialog->Item<QPushButton>(1)->click();
  });
  Item<QPushButton>(1023)->click();
  EXPECT_EQ(f.doc->AutoLevel, 1);
  EXPECT_EQ(f.doc->DGamma, 0.29);  // opening and closing never drifts the gamma
}

TEST(GammaSlider, ScaleCases) {
  // The scale has two parts. Up to 100 the gamma is position / 100, so 37 gives 0.37; above that
  // it is 1 + (position - 100) / 50, so 150 gives 2.0 and the end at 200 gives 3.0.
  const std::pair<int, double> positions[] = {{100, 1.0}, {150, 2.0}, {200, 3.0}, {37, 0.37}, {0, 0.0}};
  for (auto [position, gamma] : positions) EXPECT_EQ(SliderPositionToGamma(position), gamma) << position;
  // Fractions of a position are dropped, as 0.555 gives 55, yet 0.29 must still give 29 despite
  // its rounding error. Values outside the scale stop at its ends: 9.0 gives 200 and -1.0 gives 0.
  const std::pair<double, int> gammas[] = {{1.8, 140}, {0.555, 55}, {1.0, 100}, {0.29, 29},
                                          {3.0, 200}, {9.0, 200},   {-1.0, 0}};
  for (auto [gamma, position] : gammas) EXPECT_EQ(GammaToSliderPosition(gamma), position) << gamma;
}

}  // namespace
}  // namespace quillon::test
