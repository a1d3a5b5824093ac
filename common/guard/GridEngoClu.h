#pragma once
// Keys of objects: the key list (a page of the object or frontier window, a list of its own, or
// the duplicates of one key) and the window of one key.
#include "AmbDateTime.h"
#include "ChildFormAvto.h"
#include "GridTools.h"
#include "TableRec.h"
#include "TempTableBuild.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;
class TAmbFldRefLookup;
class TAmbPageControl;
class TAmbQuery;
class TDateEdit;
class TFldCheckBox;
class TFldEdit;
class TFltBits;
class TFltField;
class TFltSelect;

// A key of an object; its delete takes the key's guard-kind links in the same transaction.
class TEngObjCluRec : public TDblKeyRec {
public:
  explicit TEngObjCluRec(const QString& DatabaseName = QString());
  bool Delete() override;
};

// The statements that fill tmp_TempClu (CluKey, ObjCode, Stat, hDate, hKey) with the keys of
// KeySelect (a SELECT of CluKey, ObjCode) and their state at StateDate (0: the latest); with
// States (a comma list of 0, 16, 32, 48) the keys in other states go, stateless ones stay.
QStringList KeyStateStatements(const QString& KeySelect, TDateTime StateDate, const QString& States, bool FilterStates);

class TFormEngoClu : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormEngoClu(QWidget* Parent = nullptr);
  ~TFormEngoClu() override;

  TFldEdit* eComm;
  TFldEdit* eClue;
  TFldEdit* ePhone;
  TFldEdit* ePost;
  TAmbFldRefLookup* ePswCode;
  TFldCheckBox* eTieCode;
  QComboBox* cbFrn;
  TDateEdit* eBegDate;
  TDateEdit* eEndDate;
  QWidget* pMain;
  QWidget* pDate;
  QWidget* pEnd;
  QPushButton* BtnTest;
  QPushButton* btnEmpty;
  TAmbPageControl* Pages;
  QWidget* PageMns;

  void SetRecord(TFldsRec* Rec) override;
  void GetModeName(QString& Text) override;
  TFormClass GetPageFormClass(int Index) override;
  void GetPageKeyFields(int Index, QString& Names) override;
  void ApplyModeToControls() override;

  // "Дубли": the keys of other rows with the typed key number and the chosen call sign.
  void ShowDoubles();
  // "Свободные": a free key chosen into the record; false on Cancel.
  bool ChooseFreeKey();

private:
  void FillFrontiers();
  void FrontierChosen(int Index);
  bool FFilling = false;
};

class TGridEngoClu : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridEngoClu(QWidget* Parent = nullptr);
  ~TGridEngoClu() override;

  // eng keeps no entrance-door key counts: its main clears this before any list opens.
  static bool WithEntranceKeys;

  QAction* BtnHst;
  QAction* btnCross;
  QAction* BtnSrb;
  QWidget* pTop;
  QPushButton* BtnZoomIn;
  QPushButton* BtnZoomOut;
  TFltField* FltStateGroup = nullptr;
  TFltField* FltStateDate = nullptr;
  TFltBits* FltState = nullptr;
  TFltField* FltAgr = nullptr;
  TFltSelect* FltOwner = nullptr;
  std::unique_ptr<TAmbQuery> QTmp;

  // The owning object (object or frontier mode); 0 standalone.
  int ObjCode = 0;
  int ObjKind = 0;
  // The frontier in frontier mode, else 0.
  int FrnCode = 0;
  bool FrontierMode = false;
  // The duplicates of one key ("Double"): call sign, key number and the key itself left out.
  bool Doubles = false;
  int DupPswCode = 0;
  int DupClue = 0;
  int DupKey = 0;

  bool Embedded() const { return ObjCode != 0 || MasterRecord != nullptr; }
  void SetDoubles(int PswCode, int Clue, int ExceptKey);

  void GetColumns(QStringList& List) override;
  void GetDefaultSortFields(QStringList& List) override;
  void BuildQuery() override;
  void PrepareQuery() override;
  void SetQueryActive(bool Active) override;
  bool ExecuteAction(int Action) override;
  void SetActions(const TActionSet& Set) override;
  void UpdateCommands() override;
  TFldsRec* CreateRecord() override;

  // "Операции", "Кросс", "Сработки" on the current row.
  bool RunOperations();
  bool RunCross();
  void RunAlarmTriggers();

private:
  void TakeMaster();
  QStringList FillStatements();
  bool OpenKey(int Action, TEngObjCluRec& Rec, int FormMode);
  int CurrentInt(const char* Field);
  TTempTableBuild FTmpBuild;
};
