/*
 * Runs the dialog that imports one treasury file of days; the query and notice windows share it
 * and differ in the kind they pass down, the object name and the caption. Setup hands over the
 * record, Run shows the dialog modally, and ValidateRecord does the import itself and fills
 * FResult. FResult therefore says nothing about a file until ValidateRecord has got past its
 * checks, and Run reports success only when the dialog was accepted and FResult.Ok is set.
 */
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

TFormImpDayCustom::TFormImpDayCustom(TSedDayKind Kind, QWidget* Parent)
    : TFormImpSedFile(Parent, Kind == TSedDayKind::Queries ? QStringLiteral("ImportZF") : QStringLiteral("ImportUved"),
                      QStringLiteral("ImpDay")),
      FKind(Kind) {
  eFile = AddSourceRow(QStringLiteral("eFile"), QStringLiteral("Файл выписок"), &eFileButton);
  AddArchiveRow();
  connect(eFileButton, &QAction::triggered, this, [this] { eFileButtonClick(); });
  ReadKeptFolders();
  resize(520, 10);
}

void TFormImpDayCustom::Setup(TFldsRec* Header) { SetModeAndRecord(actAdd, Header ? Header : &FRec); }

bool TFormImpDayCustom::Run() { return ShowModal() == mrOk && FResult.Ok; }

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

// The import is the last step of validation, so returning false refuses the file, and the paths
// can be corrected and tried again.
bool TFormImpDayCustom::ValidateRecord() {
  if (!TFormImpSedFile::ValidateRecord()) return false;
  // The || stops at the first failed check, so a bad data file is reported without the archive
  // folder being looked at.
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
  // A refused import leaves before the folders are remembered, so LastDir still names the folder
  // of the last accepted file.
  if (!FResult.Ok) return false;
  LastDir = QFileInfo(file).absolutePath();
  // The archive folder is kept only if archiving was asked for and the import reports that it took
  // place.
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
