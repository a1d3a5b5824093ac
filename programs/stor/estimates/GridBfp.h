#pragma once
#include "FltField.h"
#include "GridTools.h"

class TFltBoolean;
class TFltString;


// "Счета": bills for payment, embedded as a page of the estimate, act and contract windows.
// Each opens in "Счёт"; in linked mode the rows are those linked to the master through
// TblToTbl, and a bill made or deleted here makes or removes its link.
class TGridBfp : public TGridTools {
  Q_OBJECT
public:
  enum : int { actGenerate = 100, actDisconnect = 101 };

  Q_INVOKABLE explicit TGridBfp(QWidget* Parent = nullptr);

  QAction* BtnGen;
  QAction* BtnDisconnect;
  QAction* NPrSchet;
  TFltString* FltNumReg = nullptr;
  TFltString* FltNamePay = nullptr;
  TFltBoolean* FltFlgDir = nullptr;
  TFltBoolean* FltHaveSF = nullptr;
  bool LinkedMode = false;
  bool GenerateMode = false;

  virtual QString GetFromTables();
  virtual QString GetSrcTbl();
  virtual int GetSrcId();
  virtual QString GetDstTbl() { return QStringLiteral("bfpbill"); }
  virtual int GetKind() { return 0; }
  virtual bool Generate() { return false; }

  void CreateFilters();
  static void HaveInvoicesSql(TFltField* Field, const QString& FldName, QString& Value, TReplaceSql& Replace);
  void InsertLink(int DstId);
  void DeleteLink(int DstId);
  void BtnDisconnectClick();
  void NPrSchetClick();

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void GetSortFields(QStringList& List) override;
  void BuildQuery() override;
  void GetWhere(QString& Text) override;
  void SetRights(const TActionSet& Set) override;
  void GetRecordActions(TActionSet& Set) override;
  bool ExecuteAction(int Action) override;
  void CheckAction(int& Action, const Variant& Key) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
  void AfterEditForm(bool Result, int Action) override;

protected:
  int BillKeyOf(TFldsRec* Rec);
};

// "Счета" of an estimate or act: its linked bills; new ones take the estimate's sides,
// number and finance, and "Генерация" makes one from the estimate's content.
class TGridSmHdrBfp : public TGridBfp {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridSmHdrBfp(QWidget* Parent = nullptr);
  void CheckAction(int& Action, const Variant& Key) override;
  bool Generate() override;
};

// "Счета" of a contract: the bills that name it; no generation.
class TGridSmCntBfp : public TGridBfp {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridSmCntBfp(QWidget* Parent = nullptr);
  void CheckAction(int& Action, const Variant& Key) override;
  void GetWhere(QString& Text) override;
};
