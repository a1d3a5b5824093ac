/*
 * Drives the toolbar and program style window in three ways: through ShowStyleWindow for the
 * program-wide style, through a list window's own command, and as a form built directly. For the
 * modal runs a handler is registered first, works the controls while the window is open and
 * presses a button; the tests then check what reached the global options, the toolbar styles, the
 * common fonts and the settings store. These are shared by the whole process, so guards copy them
 * at the start of a test and put them back at its end, and what no guard covers is restored by
 * hand.
 */
#include "AliasFile.h"
#include "AmbSecret.h"
#include "CustomArm.h"
#include "FormAmbStyle.h"
#include "GridMTable.h"
#include "AmbStyle.h"
#include "GridToolBarStyle.h"
#include "GridToolsTestSupport.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"
#include "AmbSqlIniFile.h"
#include "SessionSettings.h"
#include "ShellSettings.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

using gridtools::TOptionsGuard;
using gridtools::TSettingsFiles;

namespace {

// The options the program page edits, put back after each test.
struct TProgramOptionsGuard {
  // The values are copied while the guard is being constructed, so it has to be created before a
  // test changes any of them.
  bool Ask = GlbMainAskOnExit, Synchro = VarFltSynchroDates, SynchroOn = VarFltSynchroDatesEnabled,
       Alias = GlbPasswordWithAlias, Export = GridCanExport(), ExportOn = GridCanExportEnabled();
  QString Host = FtpDefaultHost;
  TGridToolBarStyle Default;
  // The contents are copied, not the pointer: DefaultToolBarStyle stays the same object
  // throughout, and the destructor assigns the old contents back into it.
  TProgramOptionsGuard() { Default.Assign(*DefaultToolBarStyle); }
  ~TProgramOptionsGuard() {
    GlbMainAskOnExit = Ask;
    VarFltSynchroDates = Synchro;
    VarFltSynchroDatesEnabled = SynchroOn;
    GlbPasswordWithAlias = Alias;
    SetGridCanExport(Export);
    SetGridCanExportEnabled(ExportOn);
    FtpDefaultHost = Host;
    DefaultToolBarStyle->Assign(Default);
  }
};

// A list window with one row held in memory, enough to open the style window from a list without a
// database.
class TStyleList : public TGridMTable {
public:
  TStyleList() {
    Table.CreateField(QStringLiteral("Id"), ftInteger);
    Table.CreateField(QStringLiteral("Name"), ftString, 30);
    Table.Open();
    Table.AppendRecord({Variant(1), Variant(QStringLiteral("Один"))});
    SetDataSet(&Table);
    KeyFields = QStringLiteral("Id");
  }
  // Table is a member of this class and is destroyed before the base class destructor runs. The
  // grid and the list must let go of it here, or they would be left pointing at a destroyed table.
  ~TStyleList() override {
    Grid->SetDataSource(nullptr);
    SetDataSet(nullptr);
  }
  // The rows are in memory, so there is no query text to prepare.
  void PrepareQuery() override {}
  TMTable Table;
};

// The program's settings store as the start opens it: the same object for the shell's windows
// and the update settings.
struct TProgramStore {
  QTemporaryDir Dir;
  // Member initializers run before the constructor body, so this reads the old value before the
  // variable is overwritten. Dir is declared first and therefore destroyed last, after the
  // destructor has freed the store whose file lies in it.
  QByteArray OldConfig = qgetenv("XDG_CONFIG_HOME");
  // The folder and the base name must be set before the store is opened, since they settle which
  // file it uses. Only then is there a store to hand to the shell's windows.
  TProgramStore() {
    qputenv("XDG_CONFIG_HOME", Dir.path().toLocal8Bit());
    SetSettingsFileBaseName(QStringLiteral("paydoc"));
    OpenSettingsStore();
    SetShellSettingsStore(SettingsStore());
  }
  // Undone in reverse: the shell's pointer is cleared before the store it points to is freed.
  ~TProgramStore() {
    SetShellSettingsStore(nullptr);
    FreeSettingsStore();
    SetSettingsFileBaseName(QString());
    qputenv("XDG_CONFIG_HOME", OldConfig);
  }
  TAmbIniFile& Store() { return *SettingsStore(); }
};

QStringList Sections(TAmbIniFile& File) {
  QStringList out;
  File.ReadSections(out);
  return out;
}

}  // namespace

// "Общий стиль" from the main window: the program page shows the options and the update
// settings; "Применить" writes GlbVar and Aliases keys, removes a host equal to the default
// and keeps the FTP password only in its protected form in a file only the user reads.
TEST(FormAmbStyle, ProgramPageWritesTheOptionsAndProtectsThePassword) {
  TOptionsGuard options;
  // Locals are destroyed in reverse order, so the store is closed first and the options are put
  // back after it.
  TProgramOptionsGuard guard;
  TProgramStore files;
  // An existing settings file that others may read: the password makes it private.
  files.Store().WriteString(QStringLiteral("boot"), QStringLiteral("FtpDir"), QStringLiteral("/old"));
  // The write above must have created the file by now, since permissions cannot be set on a
  // missing one. Group and others get the right to read, which the last check of the test expects
  // to be gone.
  ASSERT_TRUE(QFile::setPermissions(files.Store().FileName(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                                                                    QFile::ReadGroup | QFile::ReadOther));
  amb::test::ScriptedPrompter prompter;
  FtpDefaultHost = QStringLiteral("ftp.example.org");
  GlbMainAskOnExit = false;
  VarFltSynchroDatesEnabled = false;  // a program that keeps its own value
  SetGridCanExportEnabled(true);
  bool shown = false;
  // Runs inside ShowStyleWindow. A failed cast leaves only this handler, so shown tells the test
  // body afterwards whether the window really was the style window.
  amb::test::onModal([&](QWidget* window) {
    auto* form = qobject_cast<TFormAmbStyle*>(window);
    ASSERT_TRUE(form);
    shown = true;
    EXPECT_TRUE(form->ProgramPageVisible());
    EXPECT_FALSE(form->GetPageVisible(1));
    EXPECT_TRUE(form->pDef->isHidden());
    EXPECT_TRUE(form->EFltSynchroDates->isHidden());
    EXPECT_EQ(form->EFtpHost->text(), QStringLiteral("ftp.example.org"));
    EXPECT_EQ(form->EFtpPassword->echoMode(), QLineEdit::Password);
    form->SetActivePage(4);
    form->EGlbMainAskOnExit->setChecked(true);
    form->EGlbPasswordWithAlias->setChecked(true);
    form->EGlbGridCanExport->setChecked(false);
    form->EFtpUsername->setText(QStringLiteral("update"));
    form->EFtpPassword->setText(QStringLiteral("Секрет-42"));
    form->EFtpDir->setText(QStringLiteral("/pub/ambrel"));
    amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/style-window-program.png"));
    form->BtnOk->click();
  });
  EXPECT_TRUE(ShowStyleWindow(DefaultToolBarStyle));
  ASSERT_TRUE(shown);
  TAmbIniFile& store = files.Store();
  EXPECT_TRUE(GlbMainAskOnExit);
  EXPECT_EQ(store.ReadString(QStringLiteral("GlbVar"), QStringLiteral("GlbMainAskOnExit"), QString()), QStringLiteral("1"));
  // The handler never touched this option, yet it is written as well: confirming stores the page's
  // options whether or not they were changed, with "1" for on and "0" for off.
  EXPECT_EQ(store.ReadString(QStringLiteral("GlbVar"), QStringLiteral("GlbControlEnterAsTab"), QString()), QStringLiteral("0"));
  EXPECT_EQ(store.ReadString(QStringLiteral("Aliases"), QStringLiteral("GlbPasswordWithAlias"), QString()), QStringLiteral("1"));
  // This option was switched off for the program, so its field was hidden and its key is left out,
  // although other keys of the same section are written.
  EXPECT_FALSE(store.ValueExists(QStringLiteral("GlbVar"), QStringLiteral("VarFltSynchroDates")));
  EXPECT_FALSE(GridCanExport());
  EXPECT_EQ(store.ReadString(QStringLiteral("GlbVar"), QStringLiteral("GlbGridCanExport"), QString()), QStringLiteral("0"));
  // The field showed the default host and was left as it was, so no key is stored for it.
  EXPECT_FALSE(store.ValueExists(QStringLiteral("boot"), QStringLiteral("FtpHost")));
  EXPECT_EQ(store.ReadString(QStringLiteral("boot"), QStringLiteral("FtpUsername"), QString()), QStringLiteral("update"));
  // The stored text must be recognised as protected and must also give back exactly what was
  // typed.
  const QString stored = store.ReadString(QStringLiteral("boot"), QStringLiteral("FtpPassword"), QString());
  EXPECT_TRUE(IsProtectedSecret(stored));
  EXPECT_EQ(UnprotectSecret(stored), QStringLiteral("Секрет-42"));
  // The raw file is read past the store, which shows what is really on disk. Only the first part
  // of the password is searched for, so a fragment of it in plain text would be found too.
  QFile file(store.FileName());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_FALSE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("Секрет")));
  // The mask keeps the four rights of group and others. Two of them were granted above, so a
  // result of 0 means that saving the password took them away.
  EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);
}

// From a list window the program page stays hidden and nothing global is written; the toolbar
// options follow "Параметры по умолчанию", and docking the preview left says "Слева" with
// buttons of one width.
TEST(FormAmbStyle, FromAListWindowOnlyTheWindowsStyleChanges) {
  TOptionsGuard options;
  TProgramOptionsGuard guard;
  TSettingsFiles files;
  TStyleList list;
  list.show();
  QApplication::processEvents();
  bool shown = false;
  amb::test::onModal([&](QWidget* window) {
    auto* form = qobject_cast<TFormAmbStyle*>(window);
    ASSERT_TRUE(form);
    shown = true;
    // The reverse of the program-wide case: the program page is hidden and the panel with the
    // choice of defaults is shown.
    EXPECT_FALSE(form->ProgramPageVisible());
    EXPECT_FALSE(form->pDef->isHidden());
    // While the defaults are on, the separate toolbar options are locked; switching them off
    // unlocks them again.
    form->BtnDef->setChecked(true);
    EXPECT_FALSE(form->EBarAlign->isEnabled());
    EXPECT_FALSE(form->cbFlat->isEnabled());
    form->BtnDef->setChecked(false);
    EXPECT_TRUE(form->EBarAlign->isEnabled());
    form->EBarAlign->setCurrentIndex(2);
    EXPECT_EQ(form->EBarAlign->currentText(), QStringLiteral("Слева"));
    QApplication::processEvents();
    QList<int> widths;
    for (QToolButton* b : form->ButtonBar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
      if (b->isVisible()) widths << b->minimumWidth();
    // An empty list would have no first() to compare with. Otherwise the widths are equal when the
    // first one occurs as often as there are buttons: for 60, 60, 60 that is 3 of 3.
    ASSERT_FALSE(widths.isEmpty());
    EXPECT_EQ(std::count(widths.begin(), widths.end(), widths.first()), widths.size());
    // Dragged to the right dock: the page follows and the defaults are off.
    form->BtnDef->setChecked(true);
    // Moving the bar in the preview has the effect of a drag. The defaults were switched on just
    // before, so that their going off again can be seen.
    form->PanelPreview->addToolBar(Qt::RightToolBarArea, form->ButtonBar);
    QApplication::processEvents();
    EXPECT_EQ(form->EBarAlign->currentText(), QStringLiteral("Справа"));
    EXPECT_FALSE(form->BtnDef->isChecked());
    // Now the other way round, the choice moves the bar. After the events have run the index must
    // still be 2, so the bar's move must not write a different side back into the box.
    form->EBarAlign->setCurrentIndex(2);
    QApplication::processEvents();
    EXPECT_EQ(form->EBarAlign->currentIndex(), 2);
    form->EBarDisplayMode->setCurrentIndex(1);
    form->EGlbMainAskOnExit->setChecked(true);  // hidden: never written
    EXPECT_EQ(form->EBarAlign->currentIndex(), 2);
    amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/style-window-toolbar.png"));
    form->BtnOk->click();
  });
  list.nAmbStyleClick();
  ASSERT_TRUE(shown);
  // The stored numbers are one above the list positions: position 2, "Слева", is stored as 3, and
  // display mode position 1 is stored as 2.
  EXPECT_EQ(list.ToolbarStyle->GetAlign(), 3);
  EXPECT_EQ(list.ToolbarStyle->GetButtonView(), 2);
  EXPECT_FALSE(list.ToolbarStyle->GetUseDefault());
  EXPECT_FALSE(GlbMainAskOnExit);
  // Confirming from a list window must leave none of the three program-wide sections in the
  // settings file, in whatever case the names are written.
  for (const QString& s : Sections(*files.Store))
    EXPECT_TRUE(s.compare(QStringLiteral("GlbVar"), Qt::CaseInsensitive) != 0 &&
                s.compare(QStringLiteral("boot"), Qt::CaseInsensitive) != 0 &&
                s.compare(QStringLiteral("Aliases"), Qt::CaseInsensitive) != 0)
        << s.toStdString();
  // Compared with the copy the guard took at the start: the list changed its own style, not the
  // shared default.
  EXPECT_EQ(DefaultToolBarStyle->GetButtonView(), guard.Default.GetButtonView());
}

// Leaving the update path with a file that is not there says so; the file choice fills it.
TEST(FormAmbStyle, UpdateFileIsCheckedWhenLeft) {
  TProgramOptionsGuard guard;
  TSettingsFiles files;
  amb::test::ScriptedPrompter prompter;
  TFormAmbStyle form;
  // The form is built without ShowStyleWindow here, so the test shows the program page itself.
  form.SetProgramPageVisible(true);
  prompter.Answer(IDOK);
  form.eUpdateFile->setText(QStringLiteral("/нет/такой/программы"));
  EXPECT_FALSE(form.eUpdateFileExit());
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("\"/нет/такой/программы\" Не существует")});
  // An existing folder passes as well. The only queued answer has been used, and this call must
  // not need another.
  form.eUpdateFile->setText(files.Dir.path());
  EXPECT_TRUE(form.eUpdateFileExit());
  // This file is never created. Only its folder matters, as the place where the file choice
  // starts.
  form.eUpdateFile->setText(files.Dir.path() + QStringLiteral("/old/paydoc"));
  prompter.AnswerFile(files.Dir.path() + QStringLiteral("/paydoc"));
  form.BtnUpdFileClick();
  EXPECT_EQ(form.eUpdateFile->text(), files.Dir.path() + QStringLiteral("/paydoc"));
  EXPECT_EQ(prompter.Asked().last().Text, QStringLiteral("Выбор программы"));
  EXPECT_EQ(prompter.LastInitialDir, files.Dir.path() + QStringLiteral("/old"));
}

// The program page belongs to the program-wide style; a "Vosk" program shows it only when
// started with the switch "Style".
TEST(FormAmbStyle, ProgramPageOnlyForTheProgramWideStyle) {
  struct Row {
    const char* Case;
    bool Default;
    const char* Options;
    const char* Switch;  // null: no workstation
    bool Visible;
  };
  // The switch in the last row is in lower case and still counts as "Style". The rows with a null
  // switch come first, so they run before any workstation has been created.
  const Row rows[] = {
      {"default style", true, "", nullptr, true},
      {"a window's style", false, "", nullptr, false},
      {"Vosk without workstation", true, "Vosk", nullptr, false},
      {"Vosk without the switch", true, "Debug;Vosk", "Debug", false},
      {"Vosk with the switch", true, "Vosk", "style", true},
  };
  const QString saved = ProgramSwitches;
  // Stands for the style of a single window, any style that is not the shared default object.
  TGridToolBarStyle own;
  for (const Row& row : rows) {
    ProgramSwitches = QString::fromLatin1(row.Options);
    std::unique_ptr<TCustomArm> arm;
    if (row.Switch) {
      arm = std::make_unique<TCustomArm>();
      arm->Switches = QStringList{QString::fromLatin1(row.Switch)};
      arm->SetAsCurrent();
    }
    EXPECT_EQ(StyleWindowShowsProgramPage(row.Default ? DefaultToolBarStyle : &own), row.Visible) << row.Case;
  }
  // Restored by hand. The loop uses EXPECT, which does not leave the test on failure, so this line
  // is reached.
  ProgramSwitches = saved;
}

// "Шрифт таблицы" and "Шрифт окна" change the common fonts only when "Применить" confirms.
TEST(FormAmbStyle, FontsBecomeCommonOnlyWhenConfirmed) {
  TProgramOptionsGuard guard;
  TSettingsFiles files;
  const TFont formFont = CommonStyle->FormFont.Font(), gridFont = CommonStyle->GridFont.Font();
  // The cancelled run has to come first. After a confirmed one the common grid font would already
  // be "DejaVu Serif", and the check for an unchanged font would fail.
  for (const bool confirm : {false, true}) {
    amb::test::ScriptedPrompter prompter;
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSize(14);
    prompter.AnswerFont(chosen);
    amb::test::onModal([&](QWidget* window) {
      auto* form = qobject_cast<TFormAmbStyle*>(window);
      ASSERT_TRUE(form);
      EXPECT_EQ(form->nScale->isVisible(), ScaleFormsSwitch);
      form->NFontGrid->trigger();
      // The preview takes the chosen font at once, in both runs; the button decides only whether
      // it becomes common.
      EXPECT_EQ(form->Grid->font().family(), QStringLiteral("DejaVu Serif"));
      (confirm ? static_cast<QAbstractButton*>(form->BtnOk) : static_cast<QAbstractButton*>(form->BtnCancel))->click();
    });
    EXPECT_EQ(ShowStyleWindow(DefaultToolBarStyle), confirm);
    EXPECT_EQ(CommonStyle->GridFont.Font().Name == QStringLiteral("DejaVu Serif"), confirm) << confirm;
    // Choosing a font for the table must leave the window font alone, even when confirmed.
    EXPECT_TRUE(FontsEqual(CommonStyle->FormFont.Font(), formFont));
  }
  // The options guard does not cover the common fonts, so the grid font is put back here.
  CommonStyle->GridFont.SetFont(gridFont);
}
