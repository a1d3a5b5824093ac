#pragma once
#include "ChildFormAvto.h"
#include "CustomArm.h"
#include "CustomMainForm.h"
#include "RecArmSection.h"
#include "TableRec.h"

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class TFldEdit;

// The workstation section "payxchg" ("СМС оповещение"): the export folder and the folder of the
// last imported registry, kept per workstation in the settings store.
class TPayxchgSection : public TRecArmSection {
public:
  TPayxchgSection();

  void DeclareFields() override;
  bool EditSettings() override;
  bool AcceptField(TFldRec* Field) override { (void)Field; return true; }
  bool TableExists() override { return true; }
  void GetExportFolder(QString& Folder) const;
  void GetImportFolder(QString& Folder) const;
  void SetImportFolder(const QString& Folder);
  QString ExportFolder() const;
  QString ImportFolder() const;
};

// The section "payxchg" of the current workstation; raises when there is none.
TPayxchgSection* PayxchgSection();

class TPayxchgArm : public TCustomArm {
  Q_OBJECT
public:
  explicit TPayxchgArm(QObject* Owner = nullptr);
  void CreateSections() override;
};

// "Настройка АРМа": the export folder of the workstation and the shared exchange settings.
class TFormArmSet : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormArmSet(QWidget* Parent = nullptr);
  ~TFormArmSet() override;

  QWidget* PValues;
  TFldEdit* EDirExpToCB;
  QPushButton* BtnDir;
  TFldEdit* ECbCode;
  TFldEdit* ECbExt;
  TFldEdit* EPrcExpToCB;
  TFldEdit* EPrcImpFromCB;
  // The folder browser, started at the current text; false when cancelled (tests replace it).
  std::function<bool(QString& Folder)> ChooseFolder;

  void SetRecord(TFldsRec* Rec) override;
  bool ValidateRecord() override;
  TTableRec* Copy() const { return FCopy.get(); }

private:
  TTableRec* FSectionRec = nullptr;
  std::unique_ptr<TTableRec> FCopy;
};

// The main window of payxchg.
class TMain : public TCustomMainForm {
  Q_OBJECT
public:
  explicit TMain(QWidget* Parent = nullptr);

  TPayxchgArm* Arm;
  QAction* NSaldo;
  QMenu* NSber;
  QAction* NCbTpHdr;
  QAction* NCbTpLstAll;
  QAction* NArmSettings;
  QLabel* SPanel1;
  QLabel* SPanel2;
  QLabel* SPanel3;

  bool StartWorkstation() override;
  void ListMenuRefs(QMenu* Submenu, QList<int>& Numbers) override;
  // Shows the database and alias of the current database in the status bar.
  void ShowDatabaseStatus();
};
