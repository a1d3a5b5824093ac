#include "FormImpXml.h"

#include "BuhSection.h"
#include "FieldControls.h"
#include "FileDialogs.h"
#include "Firm.h"
#include "FormImpSed.h"
#include "Prompter.h"
#include "WindowActions.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace {
const QString kSection = QStringLiteral("ImportUved");

bool Refuse(QWidget* Control, const QString& Text) {
  ShowAndFocusControl(Control);
  ShowMessage(Text);
  return false;
}
}  // namespace

TFormImpXml::TFormImpXml(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormImpXml"));
  DesignCaption = QStringLiteral("Импорт уведомлений формата XML из СЭД");
  setWindowTitle(DesignCaption);
  WritesRecord = false;
  FRec.SetRecName(QStringLiteral("ImpXml"));
  FRec.DeclareFields(QStringList{QStringLiteral("ID INTEGER")});

  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("PMain"));
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(8, 8, 8, 8);
  ePath = NewSedFileEdit(panel, QStringLiteral("ePath"), &ePathButton);
  eArc = NewSedFileEdit(panel, QStringLiteral("eArc"), &eArcButton);
  eFlgArc = new QCheckBox(QStringLiteral("Архивировать"), panel);
  eFlgArc->setObjectName(QStringLiteral("eFlgArc"));
  auto* lPath = new QLabel(QStringLiteral("Файл выписок"), panel);
  lPath->setBuddy(ePath);
  grid->addWidget(lPath, 0, 0);
  grid->addWidget(ePath, 0, 1);
  grid->addWidget(eFlgArc, 1, 0);
  grid->addWidget(eArc, 1, 1);
  AddControl(panel);

  connect(ePathButton, &QAction::triggered, this, [this] { ePathButtonClick(); });
  connect(eArcButton, &QAction::triggered, this, [this] { eArcButtonClick(); });
  connect(eFlgArc, &QCheckBox::toggled, this, [this] { eFlgArcChange(); });

  const QString arc = ReadSedSetting(kSection, QStringLiteral("FlgArc"));
  eFlgArc->setChecked(arc.isEmpty() ? true : arc != QLatin1String("0"));
  LastDir = ReadSedSetting(kSection, QStringLiteral("LastDir"));
  LastDirArc = ReadSedSetting(kSection, QStringLiteral("LastDirArc"));
  resize(520, 10);
}

TFormImpXml::~TFormImpXml() {
  WriteSedSetting(kSection, QStringLiteral("FlgArc"), eFlgArc->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                  QStringLiteral("1"));
  WriteSedSetting(kSection, QStringLiteral("LastDir"), LastDir, QString());
  WriteSedSetting(kSection, QStringLiteral("LastDirArc"), LastDirArc, QString());
}

void TFormImpXml::Setup(TFldsRec* Header) { SetModeAndRecord(actAdd, Header ? Header : &FRec); }

bool TFormImpXml::Run() { return ShowModal() == mrOk; }

void TFormImpXml::BindControls() {
  TChildFormAvto::BindControls();
  eArc->setText(LastDirArc);
}

void TFormImpXml::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  eArc->setEnabled(eFlgArc->isChecked());
}

void TFormImpXml::eFlgArcChange() { ApplyModeToControls(); }

void TFormImpXml::ePathButtonClick() {
  QString dir = !LastDir.isEmpty() && QFileInfo(LastDir).isDir() ? LastDir : QDir::currentPath();
  if (!SelectFolder(dir, 0, QString())) return;
  dir = dir.trimmed();
  while (dir.size() > 1 && (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\')))) dir.chop(1);
  ePath->setText(dir);
}

void TFormImpXml::eArcButtonClick() {
  QString dir;
  if (SelectSedArchiveDir(dir, LastDirArc)) eArc->setText(dir);
}

bool TFormImpXml::ValidateRecord() {
  if (!TChildFormAvto::ValidateRecord()) return false;
  const QString path = ePath->text().trimmed();
  if (path.isEmpty()) return Refuse(ePath, QStringLiteral("Укажите директорию с файлами для импорта"));
  if (!QFileInfo(path).isDir()) return Refuse(ePath, QStringLiteral("Выбранная директория не существует"));
  const QString arc = eArc->text().trimmed();
  if (eFlgArc->isChecked()) {
    if (arc.isEmpty()) return Refuse(eArc, QStringLiteral("Укажите директорию для архивов"));
    if (!QFileInfo(arc).isDir()) return Refuse(eArc, QStringLiteral("Выбранная директория для архивов не существует"));
  }
  TSedXmlInput in;
  in.Folder = path;
  in.Archive = eFlgArc->isChecked();
  in.ArchiveDir = arc;
  in.RegCode = CurRegCodeStr().toInt();
  in.CurrentFirm = CurrentFirmCode();
  FResult = ImportSedXmlFolder(in, [](const QString& Text) { ShowMessage(Text); });
  if (!FResult.LastDir.isEmpty()) LastDir = FResult.LastDir;
  if (in.Archive && FResult.Imported > 0) LastDirArc = arc;
  return true;
}
