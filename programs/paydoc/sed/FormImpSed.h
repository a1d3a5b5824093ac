#pragma once
#include "ChildFormAvto.h"
#include "SedImport.h"
#include "TableRec.h"

class QAction;
class QCheckBox;
class QGridLayout;
class QLineEdit;

// An import dialog of treasury files: its source rows, then the switch "Архивировать" with the
// archive folder, on PMain; the folders last used stay under Section of the user's settings.
// The import runs when "Импорт" closes it.
class TFormImpSedFile : public TChildFormAvto {
  Q_OBJECT
public:
  TFormImpSedFile(QWidget* Parent, const QString& Section, const QString& RecName);
  ~TFormImpSedFile() override;

  QCheckBox* eFlgArc = nullptr;
  QLineEdit* eArc = nullptr;
  QAction* eArcButton = nullptr;
  QString LastDir, LastDirArc;

  void eArcButtonClick();
  void eFlgArcChange();

  void BindControls() override;
  void ApplyModeToControls() override;
  void GetModeName(QString& Text) override { Text.clear(); }
  void GetOkCaption(QString& Text) override { Text = QStringLiteral("Импорт"); }

protected:
  // A source edit named Name with its button, under the label Caption, in the next row.
  QLineEdit* AddSourceRow(const QString& Name, const QString& Caption, QAction** Button);
  // The archive row below the sources; then the panel joins the window.
  void AddArchiveRow();
  // The switch and the folders as the settings keep them.
  void ReadKeptFolders();
  const QString& Section() const { return FSection; }

  QWidget* PMain;
  TTableRec FRec;

private:
  QGridLayout* FGrid;
  int FRows = 0;
  QString FSection;
};

// "Импорт данных из СЭД": one treasury statement (VP or VT) with its appendix becomes a received
// day. The register opens it as the edit window of a new day; the import runs when "Импорт"
// closes it, and the window stays open while the import refuses.
class TFormImpSed : public TFormImpSedFile {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormImpSed(QWidget* Parent = nullptr);
  ~TFormImpSed() override;

  QLineEdit* eFile;
  QLineEdit* ePP;
  QCheckBox* eCorrect;
  QAction* eFileButton;
  QAction* ePPButton;

  // The statement kind (VT or VP) and the header record the register hands over (null: the
  // window's own); shows the window's controls in the add mode.
  void Setup(bool Vt, TFldsRec* Header = nullptr);
  bool Vt() const { return FVt; }
  // Shows the dialog modally; true when a statement was stored.
  bool Run();
  // The day the last import stored (0 when none).
  int NewHdrId() const { return FResult.HdrId; }
  const TPPList& PPList() const { return FList; }

  void eFileButtonClick();
  void ePPButtonClick();

  bool ValidateRecord() override;

  QString LastDirPP;

private:
  bool FVt = false;
  TPPList FList;
  TSedStatementResult FResult;
};

// ---- helpers shared by the import dialogs ----

// A file or folder edit with its button inside on the right (the action named Name + "Button").
QLineEdit* NewSedFileEdit(QWidget* Parent, const QString& Name, QAction** Button);
// The folder the open dialog starts in: Last when it exists, else the settings folder.
QString SedStartDir(const QString& Last);
// The folder chooser of the archive: may create the folder (asking first).
bool SelectSedArchiveDir(QString& Dir, const QString& Last);
// The checks of a file edit and, when archiving, of the archive folder before an import; a
// refusal puts the focus on its edit and says why (Empty or Missing for the file).
bool CheckSedFile(QLineEdit* File, const QString& Empty, const QString& Missing);
bool CheckSedArchive(QCheckBox* FlgArc, QLineEdit* Arc);
// Reads or writes a settings key of the user's file; a value equal to its default is removed.
QString ReadSedSetting(const QString& Section, const QString& Key);
void WriteSedSetting(const QString& Section, const QString& Key, const QString& Value, const QString& Default);
