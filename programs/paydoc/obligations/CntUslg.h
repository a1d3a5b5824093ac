#pragma once
#include "EditorsFwd.h"
#include "FormRef.h"
#include "GridSpr.h"
#include "RefClass.h"

#include <QtCore/QString>
#include <functional>

class QAction;
class QMenu;
class QPushButton;
class TAmbDBGrid;
class TFltField;
class TFltSelect;
class TFltString;

inline constexpr int kCntUslgRef = 600;
inline constexpr int kCntUslgBORef = 3000;

// Whether the program carries the obligation part (paydoc, tender) or only the contracts of
// services ("Договоры услуг": no obligation check box, button, columns, filters or export, no
// reference 3000, no view mode for a closed period). Full unless the program says otherwise.
extern const bool& CntUslgFull;
// A program that carries the reduced form calls it with false at start, before a workstation
// or a reference of the two is made.
void SetCntUslgFull(bool Full);
// "№" written as "#" in exported files; the payment settings fill it.
extern std::function<bool()> BONomerToResh;
// The folder of an export; tests replace the dialog.
extern std::function<bool(QString& Dir)> ChooseBOExportFolder;

// Reference 600: the contracts and obligations, several rows at a time. The correspondent
// presets come from SelectContract.
class TCntUslgRef : public TRefClass {
public:
  TCntUslgRef(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  int PresetCorRef = 0;
  int PresetCorCode = 0;
};

// Reference 3000: one obligation at a time (the one a correction changes, an order's one).
class TCntUslgBORef : public TCntUslgRef {
public:
  TCntUslgBORef(TRefListClass* List, const QString& TableName, const QString& Caption);
};

TCntUslgRef* CntUslgRef();

// Chooses a contract from reference 600 with the correspondent filter preset; false when
// nothing was chosen.
bool SelectContract(int& Key, QString& Number, TDateTime& Date, int CorRef, int CorCode);

// The list of contracts and budget obligations.
class TGridCntUslg : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridCntUslg(QWidget* Parent = nullptr);

  QAction* BtnBOExp = nullptr;  // the newest form; the others in its drop-down
  QMenu* BOExpMenu = nullptr;
  TFltField* FltCou = nullptr;
  TFltField* FltCBCB = nullptr;
  TFltField* FltIsBO = nullptr;
  TFltSelect* FltCor = nullptr;
  TFltString* FltKeyCnt = nullptr;  // "Код": the row's key as typed digits

  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
  void AddJoins(QStringList& Sql) override;
  void EnsureFilterFields() override;
  void GetWhere(QString& Text) override;
  void SetupFields(TDataSet* DataSet) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void RefreshActionControls() override;

  // The export of the marked obligations (or the current one) in the version of Item.
  void ExportObligations(QAction* Item);
  // Whether a row (data-set row) has a correction: drawn money-green.
  bool RowCorrected(int Row);

private:
  void DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State);
  QString FLastDir;
};

// The contract edit window.
class TFormAmbCnt : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormAmbCnt(QWidget* Parent = nullptr);
  ~TFormAmbCnt() override;
  TFldEdit* EDateCnt = nullptr;
  TFldComboBox* ESprCor = nullptr;
  TAmbFldRefLookup* ECodeCor = nullptr;
  TAmbFldLookup* ERegCode = nullptr;
  QCheckBox* EIsBO = nullptr;
  QPushButton* BtnBO = nullptr;
  void SetRecord(TFldsRec* Rec) override;
  // Change and delete of an obligation with entries in a closed period turn into viewing.
  int ResolveMode(int RequestedMode, TFldsRec* Rec) override;
  void UpdateBOButton();
};

// Whether the contract record Rec has entries and its check date (DateBO, or DateBOOFK when
// earlier on a main obligation) lies in a closed period of its budget; the accounting section
// says so when Caption is given.
bool CntInClosedPeriod(TFldsRec* Rec, const QString& Caption);
