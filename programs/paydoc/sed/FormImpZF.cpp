#include "FormImpZF.h"

#include "BuhSection.h"
#include "FieldControls.h"
#include "FormImpSed.h"
#include "FormImpUved.h"
#include "Firm.h"
#include "Prompter.h"
#include "WindowActions.h"

#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

TFormImpDayCustom::TFormImpDayCustom(TSedDayKind Kind, QWidget* Parent) : TChildFormAvto(Parent), FKind(Kind) {
  WritesRecord = false;
  FRec.SetRecName(QStringLiteral("ImpDay"));
  FRec.DeclareFields(QStringList{QStringLiteral("ID INTEGER")});

  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("PMain"));
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(8, 8, 8, 8);
  eFile = NewSedFileEdit(panel, QStringLiteral("eFile"), &eFileButton);
  eArc = NewSedFileEdit(panel, QStringLiteral("eArc"), &eArcButton);
  eFlgArc = new QCheckBox(QStringLiteral("Архивировать"), panel);
  eFlgArc->setObjectName(QStringLiteral("eFlgArc"));
  auto* lFile = new QLabel(QStringLiteral("Файл выписок"), panel);
  lFile->setBuddy(eFile);
  grid->addWidget(lFile, 0, 0);
  grid->addWidget(eFile, 0, 1);
  grid->addWidget(eFlgArc, 1, 0);
  grid->addWidget(eArc, 1, 1);
  AddControl(panel);

  connect(eFileButton, &QAction::triggered, this, [this] { eFileButtonClick(); });
  connect(eArcButton, &QAction::triggered, this, [this] { eArcButtonClick(); });
  connect(eFlgArc, &QCheckBox::toggled, this, [this] { eFlgArcChange(); });

  const QString arc = ReadSedSetting(Section(), QStringLiteral("FlgArc"));
  eFlgArc->setChecked(arc.isEmpty() ? true : arc != QLatin1String("0"));
  LastDir = ReadSedSetting(Section(), QStringLiteral("LastDir"));
  LastDirArc = ReadSedSetting(Section(), QStringLiteral("LastDirArc"));
  resize(520, 10);
}

TFormImpDayCustom::~TFormImpDayCustom() {
  WriteSedSetting(Section(), QStringLiteral("FlgArc"), eFlgArc->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                  QStringLiteral("1"));
  WriteSedSetting(Section(), QStringLiteral("LastDir"), LastDir, QString());
  WriteSedSetting(Section(), QStringLiteral("LastDirArc"), LastDirArc, QString());
}

QString TFormImpDayCustom::Section() const {
  return FKind == TSedDayKind::Queries ? QStringLiteral("ImportZF") : QStringLiteral("ImportUved");
}

void TFormImpDayCustom::Setup(TFldsRec* Header) { SetModeAndRecord(actAdd, Header ? Header : &FRec); }

bool TFormImpDayCustom::Run() { return ShowModal() == mrOk && FResult.Ok; }

void TFormImpDayCustom::BindControls() {
  TChildFormAvto::BindControls();
  eArc->setText(LastDirArc);
}

void TFormImpDayCustom::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  eArc->setEnabled(eFlgArc->isChecked());
}

void TFormImpDayCustom::eFlgArcChange() { ApplyModeToControls(); }

void TFormImpDayCustom::eFileButtonClick() {
  const bool q = FKind == TSedDayKind::Queries;
  QString name;
  if (SelectFileName(name, q ? QStringLiteral("Файл запросов") : QStringLiteral("Файл уведомлений"), SedStartDir(LastDir),
                     q ? QStringLiteral("*.zf*") : QStringLiteral("*.uf*"),
                     q ? QStringLiteral("Файл запросов (*.zf*)|*.zf*|Все (*.*)|*.*")
                       : QStringLiteral("Файл уведомлений (*.uf*)|*.uf*|Все (*.*)|*.*"),
                     true))
    eFile->setText(name);
}

void TFormImpDayCustom::eArcButtonClick() {
  QString dir;
  if (SelectSedArchiveDir(dir, LastDirArc)) eArc->setText(dir);
}

bool TFormImpDayCustom::ValidateRecord() {
  if (!TChildFormAvto::ValidateRecord()) return false;
  if (!CheckSedFile(eFile, QStringLiteral("Укажите файл данных"), QStringLiteral("Выбранный файл данных не существует")) ||
      !CheckSedArchive(eFlgArc, eArc))
    return false;
  const QString file = eFile->text().trimmed();
  const QString arc = eArc->text().trimmed();
  TSedDayInput in;
  in.File = file;
  in.Kind = FKind;
  in.Archive = eFlgArc->isChecked();
  in.ArchiveDir = arc;
  in.RegCode = CurRegCodeStr().toInt();
  in.CurrentFirm = CurrentFirmCode();
  FResult = ImportSedDays(in, [](const QString& Text) { ShowMessage(Text); });
  if (!FResult.Ok) return false;
  LastDir = QFileInfo(file).absolutePath();
  if (in.Archive && FResult.Archived) LastDirArc = arc;
  return true;
}

TFormImpZF::TFormImpZF(QWidget* Parent) : TFormImpDayCustom(TSedDayKind::Queries, Parent) {
  setObjectName(QStringLiteral("FormImpZF"));
  DesignCaption = QStringLiteral("Импорт запросов из СЭД");
  setWindowTitle(DesignCaption);
}

TFormImpUved::TFormImpUved(QWidget* Parent) : TFormImpDayCustom(TSedDayKind::Notices, Parent) {
  setObjectName(QStringLiteral("FormImpUved"));
  DesignCaption = QStringLiteral("Импорт уведомлений из СЭД");
  setWindowTitle(DesignCaption);
}
