/*
 * Builds the import dialogs for treasury files and runs the statement import from one of them.
 * TFormImpSedFile supplies the grid, the archive row and the remembered folders; a derived
 * constructor adds its source rows, then the archive row, then calls ReadKeptFolders. TFormImpSed
 * adds the statement and appendix edits and performs the import inside ValidateRecord. The folders
 * are read from the user's settings at construction, change after a successful import and are
 * written back by the destructors.
 */
#include "FormImpSed.h"

#include "AmbIniFile.h"
#include "AmbLocalServer.h"
#include "AmbSqlIniFile.h"
#include "BuhSection.h"
#include "FieldControls.h"
#include "FileDialogs.h"
#include "Firm.h"
#include "Prompter.h"
#include "WindowActions.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyle>

namespace {

const QString kSection = QStringLiteral("Import");

}  // namespace

// ---- helpers ----

QLineEdit* NewSedFileEdit(QWidget* Parent, const QString& Name, QAction** Button) {
  auto* e = new QLineEdit(Parent);
  e->setObjectName(Name);
  e->setMinimumWidth(360);
  QAction* a = e->addAction(QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
  a->setObjectName(Name + QStringLiteral("Button"));
  *Button = a;
  return e;
}

QString SedStartDir(const QString& Last) {
  // The remembered folder may have been deleted or be on an unmounted drive since the last run,
  // hence the check on disk.
  if (!Last.isEmpty() && QFileInfo(Last).isDir()) return Last;
  return TAmbLocalServer::SettingsFolder();
}

bool SelectSedArchiveDir(QString& Dir, const QString& Last) {
  QString dir = SedStartDir(Last);
  if (!SelectFolder(dir, 1 | 2 | 4, QString())) return false;
  // Trailing separators are cut so one folder has one spelling: "/srv/arc//" becomes "/srv/arc".
  // The size test keeps a lone "/" intact.
  dir = dir.trimmed();
  while (dir.size() > 1 && (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\')))) dir.chop(1);
  // Dir is assigned only after a confirmed choice, so a cancelled dialog leaves the caller's value
  // alone.
  Dir = dir;
  return true;
}

namespace {
// Returns false so that a check can report the problem and fail in one return statement.
bool Refuse(QWidget* Control, const QString& Text) {
  ShowAndFocusControl(Control);
  ShowMessage(Text);
  return false;
}
}  // namespace

bool CheckSedFile(QLineEdit* File, const QString& Empty, const QString& Missing) {
  const QString file = File->text().trimmed();
  if (file.isEmpty()) return Refuse(File, Empty);
  if (!QFileInfo(file).isFile()) return Refuse(File, Missing);
  return true;
}

bool CheckSedArchive(QCheckBox* FlgArc, QLineEdit* Arc) {
  // With archiving off the folder edit is not examined, so stale or empty text there does not
  // block the import.
  if (!FlgArc->isChecked()) return true;
  const QString arc = Arc->text().trimmed();
  if (arc.isEmpty()) return Refuse(Arc, QStringLiteral("Укажите директорию для архивов"));
  if (!QFileInfo(arc).isDir()) return Refuse(Arc, QStringLiteral("Выбранный директория для архивов не существует"));
  return true;
}

QString ReadSedSetting(const QString& Section, const QString& Key) {
  TAmbIniFile* ini = UserSettingsFile();
  // A missing settings file and a missing key both read as an empty string, which callers treat as
  // "use the default".
  return ini ? ini->ReadString(Section, Key, QString()) : QString();
}

void WriteSedSetting(const QString& Section, const QString& Key, const QString& Value, const QString& Default) {
  TAmbIniFile* ini = UserSettingsFile();
  if (!ini) return;
  // Deleting the key works because readers fall back to the same default when it is absent.
  if (Value == Default) ini->DeleteKey(Section, Key);
  else ini->WriteString(Section, Key, Value);
}

// ---- the window ----

TFormImpSedFile::TFormImpSedFile(QWidget* Parent, const QString& Section, const QString& RecName)
    : TChildFormAvto(Parent), FSection(Section) {
  WritesRecord = false;
  FRec.SetRecName(RecName);
  FRec.DeclareFields(QStringList{QStringLiteral("ID INTEGER")});
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  FGrid = new QGridLayout(PMain);
  FGrid->setContentsMargins(8, 8, 8, 8);
}

TFormImpSedFile::~TFormImpSedFile() {
  // eFlgArc stays null until AddArchiveRow has run, and then there are no settings to keep. The
  // checkbox can still be read here because QWidget deletes its children after this body has
  // finished.
  if (!eFlgArc) return;
  // The default is "1": a ticked box removes the key, and the next window reads the empty value as
  // ticked. An unticked box stores "0".
  WriteSedSetting(FSection, QStringLiteral("FlgArc"), eFlgArc->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                  QStringLiteral("1"));
  WriteSedSetting(FSection, QStringLiteral("LastDir"), LastDir, QString());
  WriteSedSetting(FSection, QStringLiteral("LastDirArc"), LastDirArc, QString());
}

// Rows fill the grid in call order through FRows, with the label in column 0 and the edit in
// column 1. The buddy link moves focus to the edit when the label's shortcut is used.
QLineEdit* TFormImpSedFile::AddSourceRow(const QString& Name, const QString& Caption, QAction** Button) {
  QLineEdit* edit = NewSedFileEdit(PMain, Name, Button);
  auto* label = new QLabel(Caption, PMain);
  label->setBuddy(edit);
  FGrid->addWidget(label, FRows, 0);
  FGrid->addWidget(edit, FRows, 1);
  ++FRows;
  return edit;
}

// Call this after the last AddSourceRow, since it takes the next grid row and then hands PMain
// over to the window. It must also come before ReadKeptFolders, which dereferences eFlgArc.
void TFormImpSedFile::AddArchiveRow() {
  eArc = NewSedFileEdit(PMain, QStringLiteral("eArc"), &eArcButton);
  eFlgArc = new QCheckBox(QStringLiteral("Архивировать"), PMain);
  eFlgArc->setObjectName(QStringLiteral("eFlgArc"));
  FGrid->addWidget(eFlgArc, FRows, 0);
  FGrid->addWidget(eArc, FRows, 1);
  ++FRows;
  AddControl(PMain);
  connect(eArcButton, &QAction::triggered, this, [this] { eArcButtonClick(); });
  connect(eFlgArc, &QCheckBox::toggled, this, [this] { eFlgArcChange(); });
}

void TFormImpSedFile::ReadKeptFolders() {
  const QString arc = ReadSedSetting(FSection, QStringLiteral("FlgArc"));
  // Anything but "0" ticks the box, including an absent key. Ticking it emits toggled, so
  // eFlgArcChange already runs here.
  eFlgArc->setChecked(arc.isEmpty() ? true : arc != QLatin1String("0"));
  LastDir = ReadSedSetting(FSection, QStringLiteral("LastDir"));
  LastDirArc = ReadSedSetting(FSection, QStringLiteral("LastDirArc"));
}

void TFormImpSedFile::BindControls() {
  TChildFormAvto::BindControls();
  // Only the archive edit is prefilled; LastDir merely sets where a file dialog starts.
  eArc->setText(LastDirArc);
}

void TFormImpSedFile::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  eArc->setEnabled(eFlgArc->isChecked());
}

void TFormImpSedFile::eFlgArcChange() { ApplyModeToControls(); }

void TFormImpSedFile::eArcButtonClick() {
  QString dir;
  // LastDirArc is not updated by the choice itself, so a folder picked and then abandoned is not
  // remembered.
  if (SelectSedArchiveDir(dir, LastDirArc)) eArc->setText(dir);
}

TFormImpSed::TFormImpSed(QWidget* Parent) : TFormImpSedFile(Parent, kSection, QStringLiteral("ImpSed")) {
  setObjectName(QStringLiteral("FormImpSed"));
  DesignCaption = QStringLiteral("Импорт данных из СЭД");
  setWindowTitle(DesignCaption);
  eFile = AddSourceRow(QStringLiteral("eFile"), QStringLiteral("Файл выписок"), &eFileButton);
  ePP = AddSourceRow(QStringLiteral("ePP"), QStringLiteral("Расшифровка"), &ePPButton);
  AddArchiveRow();

  eCorrect = new QCheckBox(QStringLiteral("Корректирующая выписка"), PanelBtn);
  eCorrect->setObjectName(QStringLiteral("eCorrect"));
  // Position 0 puts the switch ahead of the buttons in the panel's row.
  if (auto* buttons = qobject_cast<QHBoxLayout*>(PanelBtn->layout())) buttons->insertWidget(0, eCorrect);

  connect(eFileButton, &QAction::triggered, this, [this] { eFileButtonClick(); });
  connect(ePPButton, &QAction::triggered, this, [this] { ePPButtonClick(); });
  // Toggling the correction switch goes through the same handler, which reapplies the mode to the
  // controls.
  connect(eCorrect, &QCheckBox::toggled, this, [this] { eFlgArcChange(); });
  ReadKeptFolders();
  LastDirPP = ReadSedSetting(kSection, QStringLiteral("LastDirPP"));
  resize(520, 10);
}

TFormImpSed::~TFormImpSed() { WriteSedSetting(kSection, QStringLiteral("LastDirPP"), LastDirPP, QString()); }

void TFormImpSed::Setup(bool Vt, TFldsRec* Header) {
  FVt = Vt;
  SetModeAndRecord(actAdd, Header ? Header : &FRec);
}

// Both conditions are needed: the window must close with OK and the last import must have
// succeeded.
bool TFormImpSed::Run() { return ShowModal() == mrOk && FResult.Ok; }

void TFormImpSed::eFileButtonClick() {
  QString name;
  const QString filter = FVt ? QStringLiteral("Файл выписок (*.vt*)|*.vt*|Все (*.*)|*.*")
                             : QStringLiteral("Файл выписок (*.vp*)|*.vp*|Все (*.*)|*.*");
  if (!SelectFileName(name, QStringLiteral("Файл выписок"), SedStartDir(LastDir),
                      FVt ? QStringLiteral("*.vt*") : QStringLiteral("*.vp*"), filter, true))
    return;
  eFile->setText(name);
  // An appendix already entered is kept; the derived name fills a blank edit only, and only when
  // DeriveAppendixName returns one.
  if (ePP->text().trimmed().isEmpty()) {
    const QString pp = DeriveAppendixName(name);
    if (!pp.isEmpty()) ePP->setText(pp);
  }
}

void TFormImpSed::ePPButtonClick() {
  QString name;
  if (SelectFileName(name, QStringLiteral("Файл ПП"), SedStartDir(LastDirPP), QStringLiteral("*.bd*"),
                     QStringLiteral("Файл ПП (*.bd*)|*.bd*|Все (*.*)|*.*"), true))
    ePP->setText(name);
}

// The import itself happens here, so returning false after a failure leaves the entered files in
// place for another try. The checks short-circuit, so the user sees one refusal at a time, in the
// order statement, appendix, archive.
bool TFormImpSed::ValidateRecord() {
  if (!TFormImpSedFile::ValidateRecord()) return false;
  if (!CheckSedFile(eFile, QStringLiteral("Укажите файл данных"), QStringLiteral("Выбранный файл данных не существует")) ||
      !CheckSedFile(ePP, QStringLiteral("Укажите файл ПП"), QStringLiteral("Выбранный файл ПП не существует")) ||
      !CheckSedArchive(eFlgArc, eArc))
    return false;
  const QString file = eFile->text().trimmed();
  const QString pp = ePP->text().trimmed();
  const QString arc = eArc->text().trimmed();

  TSedStatementInput in;
  in.StatementFile = file;
  in.AppendixFile = pp;
  in.Vt = FVt;
  in.Correct = eCorrect->isChecked();
  in.Archive = eFlgArc->isChecked();
  in.ArchiveDir = arc;
  in.RegCode = CurRegCodeStr().toInt();
  in.CurrentFirm = CurrentFirmCode();
  // Each attempt overwrites FResult, which Run and NewHdrId read afterwards. Messages raised
  // during the import are shown through the callback.
  FResult = ImportSedStatement(in, FList, [](const QString& Text) { ShowMessage(Text); });
  if (!FResult.Ok) return false;
  // Folders are remembered only once the import has succeeded, and each under its own condition:
  // the appendix folder if the appendix was applied, the archive folder if files were archived.
  LastDir = QFileInfo(file).absolutePath();
  if (FResult.AppendixApplied) LastDirPP = QFileInfo(pp).absolutePath();
  if (FResult.Archived) LastDirArc = arc;
  return true;
}
