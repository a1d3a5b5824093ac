// The small dialogs of the order list and the files page of an order.
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbIniFile.h"
#include "AmbSqlIniFile.h"
#include "DateEdit.h"
#include "FormFileList.h"
#include "GuiTest.h"
#include "JPanel.h"
#include "LibMainHooks.h"
#include "PlpDialogs.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <ostream>

// GoogleTest finds this printer by argument-dependent lookup, so it has to sit in the global
// namespace beside QString and not in the anonymous one below. Failed comparisons then show
// readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// The database is opened first, then the settings store and the user's settings file, which the
// replace dialog reads and writes. A case that opens that dialog may leave it open, as TearDown
// frees it.
class PlpDialogsTest : public ::testing::Test {
protected:
  void SetUp() override {
    amb::test::OpenCurrentOnTest();
    ASSERT_TRUE(OpenSettingsStore());
    OpenUserSettingsFile();
    InstallPrompterHooks();
  }
  void TearDown() override {
    // The dialog writes its settings when it is freed, so it must go before the settings store and
    // the database.
    FreeReplaceDialog();
    FreeSettingsStore();
    FreeCurrentDatabase();
  }
};

TEST_F(PlpDialogsTest, CopyDialogRefusesTextThatIsNoNumber) {
  TFormCopyTo dlg;
  // A valid date is set once, which leaves the number and the step as the only reasons for a
  // refusal.
  dlg.EDate->SetDate(TDateTime::Today());
  struct Case {
    const char *Number, *Step;
    bool Ok;
    int N, S;
  };
  // Blanks around a number are ignored, and a fraction with a decimal comma is rounded, so "2,6"
  // gives 3. A number followed by a letter is refused as a whole, not cut to 1, and so is an empty
  // step.
  const Case cases[] = {{"17", "1", true, 17, 1}, {" 20 ", "2,6", true, 20, 3}, {"1а", "1", false, 0, 0}, {"5", "", false, 0, 0}};
  amb::test::ScriptedPrompter prompter;
  for (const Case& c : cases) {
    // Dropping the texts of the previous case lets each check expect exactly one message.
    prompter.Clear();
    if (!c.Ok) prompter.Answer(IDOK);
    dlg.ENumber->setText(U(c.Number));
    dlg.EStep->setText(U(c.Step));
    TDateTime d;
    int n = 0, s = 0;
    EXPECT_EQ(dlg.ReadValues(d, n, s), c.Ok) << c.Number << '/' << c.Step;
    if (c.Ok) {
      EXPECT_EQ(n, c.N) << c.Number;
      EXPECT_EQ(s, c.S) << c.Step;
    } else {
      EXPECT_EQ(prompter.Texts(), QStringList{U("Недопустимое значение!")}) << c.Number;
    }
  }
}

TEST_F(PlpDialogsTest, ReplaceHistoryAndSettings) {
  amb::test::ScriptedPrompter prompter;
  {
    TFormReplace* dlg = ReplaceDialog();
    prompter.Answer(IDOK);
    dlg->EFind->setCurrentText(QString());
    dlg->BtnReplaceClick();
    EXPECT_EQ(prompter.Texts(), QStringList{U("Задайте текст для поиска")});
    // With 33 different texts and room for 32, the oldest, t1, falls out and t33 stands on top.
    for (int i = 1; i <= 33; ++i) {
      dlg->EFind->setCurrentText(QStringLiteral("t") + QString::number(i));
      dlg->EReplace->setCurrentText(QStringLiteral("r"));
      dlg->BtnReplaceClick();
    }
    EXPECT_EQ(dlg->EFind->count(), 32);
    EXPECT_EQ(dlg->EFind->itemText(0), QStringLiteral("t33"));
    // findText matches whole items by default, so t10 to t19 do not count as t1.
    EXPECT_EQ(dlg->EFind->findText(QStringLiteral("t1")), -1);
    // The same replacement was used 33 times and is held once.
    EXPECT_EQ(dlg->EReplace->count(), 1);
    // t5 is still in the list, which now runs from t33 down to t2. Using it again moves it to the
    // top without adding an entry.
    dlg->EFind->setCurrentText(QStringLiteral("t5"));
    dlg->BtnReplaceClick();
    EXPECT_EQ(dlg->EFind->itemText(0), QStringLiteral("t5"));
    EXPECT_EQ(dlg->EFind->count(), 32);
    // The box is ticked after the last click on the button, so its value can reach the settings
    // only when the dialog is freed.
    dlg->CbWhole->setChecked(true);
    FreeReplaceDialog();
  }
  TAmbIniFile* ini = UserSettingsFile();
  EXPECT_TRUE(ini->ReadBool(QStringLiteral("FormReplace"), QStringLiteral("WholeWords"), false));
  // A box left off keeps no key.
  EXPECT_EQ(ini->ReadString(QStringLiteral("FormReplace"), QStringLiteral("CaseSensitive"), QStringLiteral("-")), QStringLiteral("-"));
  // The first dialog is gone, so this call builds a new one that has to restore its boxes and
  // history from the settings file. The latest search text comes back as the current one.
  TFormReplace* again = ReplaceDialog();
  EXPECT_TRUE(again->CbWhole->isChecked());
  EXPECT_FALSE(again->CbCase->isChecked());
  EXPECT_EQ(again->EFind->count(), 32);
  EXPECT_EQ(again->EFind->currentText(), QStringLiteral("t5"));
}

TEST_F(PlpDialogsTest, CosguDialogNeedsItsBox) {
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  TFormPlpChgCosgu form;
  // With no box ticked there is nothing to change, and the check refuses with a message.
  EXPECT_FALSE(form.CheckBeforeSave());
  EXPECT_EQ(prompter.Texts(), QStringList{U("Нет отмеченных")});
  form.CbCosgu->setChecked(true);
  // COSGU becomes a required field once its box is ticked and checking is switched on.
  form.SetChecking(true);
  EXPECT_TRUE(form.ECOSGU->Required);
  EXPECT_EQ(form.windowTitle(), U("Изменение отмеченных"));
}

// A scanner that hands out one white page per acquisition.
class TFakeScanner : public TScannerBackend {
public:
  QStringList Sources() override { return {QStringLiteral("Fake scanner")}; }
  // Expects index 0, the only entry Sources returns. The image is passed by reference to a local,
  // so the callback has to use or copy it before returning.
  bool Acquire(int Source, const std::function<void(const QImage&)>& Image) override {
    EXPECT_EQ(Source, 0);
    QImage page(40, 30, QImage::Format_RGB888);
    page.fill(Qt::white);
    Image(page);
    return true;
  }
};

// The settings store comes before the page, which reads its view style from it.
struct TSettingsFirst {
  TSettingsFirst() {
    amb::test::OpenCurrentOnTest();
    OpenSettingsStore();
    OpenUserSettingsFile();
  }
  ~TSettingsFirst() { FreeCurrentDatabase(); }
};

// Every case works in a temporary folder with real files. The scanner factory is a global
// function, so SetUp remembers it in Saved and a case may put its own in place.
class PlpFilesTest : public ::testing::Test {
protected:
  // Members are built in the order declared and destroyed in reverse, and all of them before SetUp
  // runs. Declared ahead of Page, this one opens the database and settings before the page exists
  // and closes the database after the page is gone. Moving it below Page would break both.
  TSettingsFirst Settings;
  void SetUp() override {
    InstallPrompterHooks();
    ASSERT_TRUE(Dir.isValid());
    Folder = Dir.path() + QStringLiteral("/2024/03/17");
    // SetFolder also creates the folder, subfolders included, and Touch relies on that when it
    // writes files there.
    Page.SetFolder(Folder);
    Page.SetMode(2);
    Saved = CreateScannerBackend;
    // The view style a files page of an earlier case kept for the user.
    if (TAmbIniFile* ini = UserSettingsFile()) ini->EraseSection(QStringLiteral("FormFileListFiles"));
  }
  void TearDown() override {
    // Without this a fake or empty scanner factory would carry over into later tests of the same
    // run.
    CreateScannerBackend = Saved;
    // The files page stores its view style on the way out.
    FreeSettingsStore();
  }
  // Writes a real TIFF with the given number of pages, so that later checks can recognise a file
  // by its page count. A fatal failure here returns from this helper only, not from the test that
  // called it.
  void Touch(const QString& Name, int Pages = 1) {
    QList<QImage> images;
    for (int i = 0; i < Pages; ++i) {
      QImage img(10 + i, 10, QImage::Format_RGB888);
      img.fill(Qt::gray);
      images << img;
    }
    ASSERT_TRUE(WriteMultiPageTiff(Folder + QLatin1Char('/') + Name, images));
  }
  QTemporaryDir Dir;
  QString Folder;
  TFormFileList Page;
  std::function<std::unique_ptr<TScannerBackend>()> Saved;
};

TEST_F(PlpFilesTest, FolderOfAnOrder) {
  // The last part of the path is the order's key, not a day: the date is 5 March and the key 17.
  // The month is padded to two digits, and a slash at the end of the root is not doubled.
  EXPECT_EQ(PlpFolder(QStringLiteral("/srv/scans/"), TDateTime::FromDate(QDate(2024, 3, 5)), 17), QStringLiteral("/srv/scans/2024/03/17"));
  // An empty root falls back to some default place, so only the end of the path is compared.
  EXPECT_TRUE(PlpFolder(QString(), TDateTime::FromDate(QDate(2024, 3, 5)), 17).endsWith(QStringLiteral("/2024/03/17")));
  EXPECT_TRUE(QFileInfo(Folder).isDir());
  EXPECT_EQ(Page.EPath->text(), QDir::toNativeSeparators(Folder));
  // A folder that cannot be made: the message, and the page still names it.
  Touch(QStringLiteral("a.tif"));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  // a.tif is an ordinary file, so no folder can be made beneath it.
  const QString bad = Folder + QStringLiteral("/a.tif/17");
  Page.SetFolder(bad);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Невозможно создать папку \"") + bad + U("\".")});
  EXPECT_EQ(Page.EPath->text(), QDir::toNativeSeparators(bad));
}

TEST_F(PlpFilesTest, MergeOntoATakenName) {
  Touch(QStringLiteral("a.tif"), 2);
  // The capital extension checks that files are listed without regard to its letter case.
  Touch(QStringLiteral("b.TIF"), 1);
  Touch(U("Документ.tif"), 1);
  EXPECT_EQ(FreeMergeName(Folder, U("Документ")), Folder + U("/Документ1.tif"));
  // The handler is set up before Concat because the dialog is modal and holds that call until it
  // is closed.
  amb::test::onModal([](QWidget* W) {
    auto* dlg = qobject_cast<TfFileConcat*>(W);
    ASSERT_TRUE(dlg);
    // Only the two listed sources, the target's old file left out of the merge.
    for (int i = dlg->LFiles->count() - 1; i >= 0; --i)
      if (dlg->LFiles->item(i)->text() == U("Документ.tif")) {
        // RemoveSelected works on the current row, so the row is selected first. Walking the list
        // from its end keeps the indexes still to be visited valid after a removal.
        dlg->LFiles->setCurrentRow(i);
        dlg->RemoveSelected();
      }
    dlg->accept();
  });
  Page.Concat();
  const QString merged = Folder + U("/Документ1.tif");
  ASSERT_TRUE(QFileInfo::exists(merged));
  // Two pages of a.tif and one of b.TIF make three. A fourth would mean that the old target was
  // merged in as well.
  EXPECT_EQ(ReadTiffPages(merged).size(), 3);
  EXPECT_EQ(ReadTiffPages(Folder + U("/Документ.tif")).size(), 1);
}

TEST_F(PlpFilesTest, DeleteWithoutSelectionAsksAndMovesToTrash) {
  Touch(QStringLiteral("a.tif"));
  Touch(QStringLiteral("b.tif"));
  amb::test::ScriptedPrompter prompter;
  // With nothing selected the command asks whether to take all files. Answering no must leave both
  // in place.
  prompter.AnswerNo();
  Page.DeleteFiles();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Нет отмеченных файлов! Выполнить операцию для всех файлов?")});
  EXPECT_EQ(Page.FileNames().size(), 2);
  prompter.Clear();
  prompter.AnswerYes();
  Page.DeleteFiles();
  EXPECT_TRUE(Page.FileNames().isEmpty());
  // The files went to the desktop trash, not away.
  const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/files");
  // A trash that already holds an a.tif may store the new one under another name, so a trash
  // folder that is not empty is accepted too.
  EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("/a.tif")) || !QDir(trash).isEmpty());
}

TEST_F(PlpFilesTest, ScanNeverOverwrites) {
  amb::test::ScriptedPrompter prompter;
  // A factory that returns null stands for a machine without a scanner driver.
  CreateScannerBackend = [] { return std::unique_ptr<TScannerBackend>(); };
  prompter.Answer(IDOK);
  Page.Scan();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Драйвер Twain не инсталлирован!")});

  CreateScannerBackend = [] { return std::unique_ptr<TScannerBackend>(new TFakeScanner); };
  // One file listed, and "Документ_1.tif" taken already: the scan counts up to a free name.
  Touch(U("Документ_1.tif"), 2);
  prompter.Clear();
  prompter.Answer(IDOK);
  amb::test::onModal([](QWidget* W) {
    if (auto* d = qobject_cast<QDialog*>(W)) d->accept();
  });
  Page.Scan();
  EXPECT_EQ(ReadTiffPages(Folder + U("/Документ_1.tif")).size(), 2);
  ASSERT_TRUE(QFileInfo::exists(Folder + U("/Документ_2.tif")));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Образ документа сохранен как - ") + QDir::toNativeSeparators(Folder + U("/Документ_2.tif"))});
  // No bitmap of the scan may remain next to the finished TIFF.
  EXPECT_FALSE(QFileInfo::exists(Folder + U("/Документ_2.bmp")));
}

TEST_F(PlpFilesTest, ScannerChoice) {
  CreateScannerBackend = [] { return std::unique_ptr<TScannerBackend>(); };
  // Without a driver the result is -1, the same as when the user cancels the dialog, as at the end
  // of this case.
  EXPECT_EQ(SelectTwainSource(), -1);
  CreateScannerBackend = [] { return std::unique_ptr<TScannerBackend>(new TFakeScanner); };
  amb::test::onModal([](QWidget* W) {
    auto* d = qobject_cast<TFormSelectSource*>(W);
    ASSERT_TRUE(d);
    // The first source is already selected, so accepting at once returns its index 0.
    EXPECT_EQ(d->List->currentItem()->text(), QStringLiteral("Fake scanner"));
    d->accept();
  });
  EXPECT_EQ(SelectTwainSource(), 0);
  amb::test::onModal([](QWidget* W) { qobject_cast<QDialog*>(W)->reject(); });
  EXPECT_EQ(SelectTwainSource(), -1);
}

TEST_F(PlpFilesTest, ViewStyleIsKeptPerUser) {
  {
    TFormFileList page;
    // The sub type name becomes the tail of the settings section, FormFileList plus Files. Both
    // pages need the same name to share a view style.
    page.SetSubTypeName(QStringLiteral("Files"));
    page.SetFolder(Folder);
    EXPECT_EQ(page.ViewStyle(), 0);
    page.SetViewStyle(2);
  }
  // The page has left its scope by now, so the style it keeps on destruction is already in the
  // file.
  EXPECT_EQ(UserSettingsFile()->ReadInteger(QStringLiteral("FormFileListFiles"), QStringLiteral("IdStyle"), 0), 2);
  TFormFileList again;
  again.SetSubTypeName(QStringLiteral("Files"));
  again.SetFolder(Folder);
  EXPECT_EQ(again.ViewStyle(), 2);
}

TEST(JPanel, CollapsesBothWays) {
  for (TJPanelOrientation o : {clVertical, clHorizontal}) {
    TJPanel panel;
    panel.MinOrientation = o;
    auto* child = new QLineEdit(&panel);
    panel.resize(200, 120);
    panel.show();
    int fired = 0;
    // The handler runs on collapsing and on expanding alike, which gives the 2 expected below.
    panel.OnMinimize = [&fired](TJPanel*) { ++fired; };
    panel.SetMinimized(true);
    EXPECT_EQ(o == clVertical ? panel.height() : panel.width(), TJPanel::MinSize) << o;
    EXPECT_FALSE(child->isVisible()) << o;
    panel.SetMinimized(false);
    // Pending events are handled first, so that the child's visibility and the panel's size are
    // read after any layout work is done.
    QApplication::processEvents();
    EXPECT_TRUE(child->isVisible()) << o;
    // Only the size along the collapsing direction is compared: the height returns to 120 for
    // clVertical, the width to 200 otherwise.
    EXPECT_EQ(o == clVertical ? panel.height() : panel.width(), o == clVertical ? 120 : 200) << o;
    EXPECT_EQ(fired, 2) << o;
  }
}

TEST_F(PlpFilesTest, ViewStyleAndCommands) {
  Page.SetViewStyle(3);
  // The page is in mode 2 from SetUp, so here the action set alone decides: without 3 deletion is
  // off while scanning stays on.
  Page.SetActionSet(MakeActionSet({1, 2}));
  EXPECT_TRUE(Page.BtnScan->isEnabled());
  EXPECT_FALSE(Page.BtnDelete->isEnabled());
  Page.SetActionSet(MakeActionSet({1, 2, 3}));
  // Mode 4 outweighs the action set: scanning and deletion are both off although 1, 2 and 3 are
  // granted, while merging stays available.
  Page.SetMode(4);
  EXPECT_FALSE(Page.BtnScan->isEnabled());
  EXPECT_FALSE(Page.BtnDelete->isEnabled());
  EXPECT_TRUE(Page.BtnConcat->isEnabled());
}

}  // namespace
