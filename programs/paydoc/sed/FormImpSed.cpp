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
  if (!Last.isEmpty() && QFileInfo(Last).isDir()) return Last;
  return TAmbLocalServer::SettingsFolder();
}

bool SelectSedArchiveDir(QString& Dir, const QString& Last) {
  QString dir = SedStartDir(Last);
  if (!SelectFolder(dir, 1 | 2 | 4, QString())) return false;
  dir = dir.trimmed();
  while (dir.size() > 1 && (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\')))) dir.chop(1);
  Dir = dir;
  return true;
}

namespace {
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
  if (!FlgArc->isChecked()) return true;
  const QString arc = Arc->text().trimmed();
  if (arc.isEmpty()) return Refuse(Arc, QStringLiteral("Укажите директорию для архивов"));
  if (!QFileInfo(arc).isDir()) return Refuse(Arc, QStringLiteral("Выбранный директория для архивов не существует"));
  return true;
}

QString ReadSedSetting(const QString& Section, const QString& Key) {
  TAmbIniFile* ini = UserSettingsFile();
  return ini ? ini->ReadString(Section, Key, QString()) : QString();
}

void WriteSedSetting(const QString& Section, const QString& Key, const QString& Value, const QString& Default) {
  TAmbIniFile* ini = UserSettingsFile();
  if (!ini) return;
  if (Value == Default) ini->DeleteKey(Section, Key);
  else ini->WriteString(Section, Key, Value);
}

// ---- the window ----

TFormImpSed::TFormImpSed(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormImpSed"));
  WritesRecord = false;
  DesignCaption = QStringLiteral("Импорт данных из СЭД");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("ImpSed"));
  FRec.DeclareFields(QStringList{QStringLiteral("ID INTEGER")});

  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("PMain"));
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(8, 8, 8, 8);
  eFile = NewSedFileEdit(panel, QStringLiteral("eFile"), &eFileButton);
  ePP = NewSedFileEdit(panel, QStringLiteral("ePP"), &ePPButton);
  eArc = NewSedFileEdit(panel, QStringLiteral("eArc"), &eArcButton);
  eFlgArc = new QCheckBox(QStringLiteral("Архивировать"), panel);
  eFlgArc->setObjectName(QStringLiteral("eFlgArc"));
  auto* lFile = new QLabel(QStringLiteral("Файл выписок"), panel);
  lFile->setBuddy(eFile);
  auto* lPP = new QLabel(QStringLiteral("Расшифровка"), panel);
  lPP->setBuddy(ePP);
  grid->addWidget(lFile, 0, 0);
  grid->addWidget(eFile, 0, 1);
  grid->addWidget(lPP, 1, 0);
  grid->addWidget(ePP, 1, 1);
  grid->addWidget(eFlgArc, 2, 0);
  grid->addWidget(eArc, 2, 1);
  AddControl(panel);

  eCorrect = new QCheckBox(QStringLiteral("Корректирующая выписка"), PanelBtn);
  eCorrect->setObjectName(QStringLiteral("eCorrect"));
  if (auto* buttons = qobject_cast<QHBoxLayout*>(PanelBtn->layout())) buttons->insertWidget(0, eCorrect);

  connect(eFileButton, &QAction::triggered, this, [this] { eFileButtonClick(); });
  connect(ePPButton, &QAction::triggered, this, [this] { ePPButtonClick(); });
  connect(eArcButton, &QAction::triggered, this, [this] { eArcButtonClick(); });
  connect(eFlgArc, &QCheckBox::toggled, this, [this] { eFlgArcChange(); });
  connect(eCorrect, &QCheckBox::toggled, this, [this] { eFlgArcChange(); });
  FormCreate();
  resize(520, 10);
}

TFormImpSed::~TFormImpSed() { FormDestroy(); }

void TFormImpSed::FormCreate() {
  const QString arc = ReadSedSetting(kSection, QStringLiteral("FlgArc"));
  eFlgArc->setChecked(arc.isEmpty() ? true : arc != QLatin1String("0"));
  LastDir = ReadSedSetting(kSection, QStringLiteral("LastDir"));
  LastDirPP = ReadSedSetting(kSection, QStringLiteral("LastDirPP"));
  LastDirArc = ReadSedSetting(kSection, QStringLiteral("LastDirArc"));
}

void TFormImpSed::FormDestroy() {
  WriteSedSetting(kSection, QStringLiteral("FlgArc"), eFlgArc->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                  QStringLiteral("1"));
  WriteSedSetting(kSection, QStringLiteral("LastDir"), LastDir, QString());
  WriteSedSetting(kSection, QStringLiteral("LastDirPP"), LastDirPP, QString());
  WriteSedSetting(kSection, QStringLiteral("LastDirArc"), LastDirArc, QString());
}

void TFormImpSed::Setup(bool Vt, TFldsRec* Header) {
  FVt = Vt;
  SetModeAndRecord(actAdd, Header ? Header : &FRec);
}

bool TFormImpSed::Run() { return ShowModal() == mrOk && FResult.Ok; }

void TFormImpSed::BindControls() {
  TChildFormAvto::BindControls();
  eArc->setText(LastDirArc);
}

void TFormImpSed::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  eArc->setEnabled(eFlgArc->isChecked());
}

void TFormImpSed::eFlgArcChange() { ApplyModeToControls(); }

void TFormImpSed::eFileButtonClick() {
  QString name;
  const QString filter = FVt ? QStringLiteral("Файл выписок (*.vt*)|*.vt*|Все (*.*)|*.*")
                             : QStringLiteral("Файл выписок (*.vp*)|*.vp*|Все (*.*)|*.*");
  if (!SelectFileName(name, QStringLiteral("Файл выписок"), SedStartDir(LastDir),
                      FVt ? QStringLiteral("*.vt*") : QStringLiteral("*.vp*"), filter, true))
    return;
  eFile->setText(name);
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

void TFormImpSed::eArcButtonClick() {
  QString dir;
  if (SelectSedArchiveDir(dir, LastDirArc)) eArc->setText(dir);
}

bool TFormImpSed::ValidateRecord() {
  if (!TChildFormAvto::ValidateRecord()) return false;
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
  FResult = ImportSedStatement(in, FList, [](const QString& Text) { ShowMessage(Text); });
  if (!FResult.Ok) return false;
  LastDir = QFileInfo(file).absolutePath();
  if (FResult.AppendixApplied) LastDirPP = QFileInfo(pp).absolutePath();
  if (FResult.Archived) LastDirArc = arc;
  return true;
}
