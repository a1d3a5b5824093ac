/*
 * Imports a whole folder of XML notices through a dialog built on TFormImpSedFile. The constructor
 * adds a single source row for the folder, then the archive row, and loads the remembered folders.
 * ValidateRecord checks the entries, passes them to ImportSedXmlFolder and updates the folders
 * that the base destructor saves.
 */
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
// A section of its own keeps these folders and the archive switch apart from those of the
// statement import, which uses the same key names.
const QString kSection = QStringLiteral("ImportUved");

bool Refuse(QWidget* Control, const QString& Text) {
  ShowAndFocusControl(Control);
  ShowMessage(Text);
  return false;
}
}  // namespace

TFormImpXml::TFormImpXml(QWidget* Parent) : TFormImpSedFile(Parent, kSection, QStringLiteral("ImpXml")) {
  setObjectName(QStringLiteral("FormImpXml"));
  DesignCaption = QStringLiteral("Импорт уведомлений формата XML из СЭД");
  setWindowTitle(DesignCaption);
  ePath = AddSourceRow(QStringLiteral("ePath"), QStringLiteral("Файл выписок"), &ePathButton);
  AddArchiveRow();
  connect(ePathButton, &QAction::triggered, this, [this] { ePathButtonClick(); });
  ReadKeptFolders();
  resize(520, 10);
}

void TFormImpXml::Setup(TFldsRec* Header) { SetModeAndRecord(actAdd, Header ? Header : &FRec); }

// OK alone decides the answer, so true does not mean that any notice was imported; the count is in
// FResult.Imported.
bool TFormImpXml::Run() { return ShowModal() == mrOk; }

void TFormImpXml::ePathButtonClick() {
  // Without a usable remembered folder the chooser starts in the process's current directory,
  // unlike SedStartDir, which falls back to the settings folder.
  QString dir = !LastDir.isEmpty() && QFileInfo(LastDir).isDir() ? LastDir : QDir::currentPath();
  if (!SelectFolder(dir, 0, QString())) return;
  dir = dir.trimmed();
  while (dir.size() > 1 && (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\')))) dir.chop(1);
  ePath->setText(dir);
}

bool TFormImpXml::ValidateRecord() {
  if (!TFormImpSedFile::ValidateRecord()) return false;
  const QString path = ePath->text().trimmed();
  if (path.isEmpty()) return Refuse(ePath, QStringLiteral("Укажите директорию с файлами для импорта"));
  if (!QFileInfo(path).isDir()) return Refuse(ePath, QStringLiteral("Выбранная директория не существует"));
  // Read before the switch is tested because the text is passed on in ArchiveDir either way; it is
  // checked only when archiving is on.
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
  // An empty LastDir in the result leaves the earlier remembered folder in place.
  if (!FResult.LastDir.isEmpty()) LastDir = FResult.LastDir;
  // The archive folder is remembered when archiving was on and at least one notice came in; a run
  // with Imported at 0 keeps the old one.
  if (in.Archive && FResult.Imported > 0) LastDirArc = arc;
  // Once the entries pass the checks the window may close whatever the import's outcome.
  return true;
}
