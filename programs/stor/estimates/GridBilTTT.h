#pragma once
#include "GridBilCustom.h"

#include <QtCore/QString>

class TBilRec;

// The invoices made from one source document, listed through its TblToTbl links: "Генерация"
// makes a new one from the source and opens it stored, "Отсоединить" removes the link of the
// current invoice (the invoice stays). A new, copied or deleted invoice keeps its link right.
class TGridBilTTT : public TGridBilCustom {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBilTTT(QWidget* Parent = nullptr);

  static constexpr int actGenerate = 100;
  static constexpr int actDisconnect = 101;

  QAction* BtnGenerate;
  QAction* BtnDisconnect;
  // The running add is a generation.
  bool GenerateMode = false;

  virtual QString GetSrcTbl() { return QString(); }
  virtual int GetSrcId();
  virtual QString GetDstTbl() { return QStringLiteral("bill"); }
  virtual int GetKind() { return 0; }
  // Makes the content of the new invoice in DataRec, stored; false shows no window.
  virtual bool Generate() { return false; }
  void InsertLink(int DstId);
  void DeleteLink(int DstId);
  void BtnDisconnectClick();

  void SetRights(const TActionSet& Set) override;
  void GetRecordActions(TActionSet& Set) override;
  bool ExecuteAction(int Action) override;
  void CheckAction(int& Action, const Variant& Key) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
  void AfterEditForm(bool Result, int Action) override;
  void GetWhere(QString& Text) override;
  void GetBillFrom(QString& Text) override;

protected:
  TBilRec* BillRec();
};

// The invoices of an estimate or act: a new one takes the estimate's data, a generation its
// billed values.
class TGridSmHdrBil : public TGridBilTTT {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridSmHdrBil(QWidget* Parent = nullptr);
  QString GetSrcTbl() override { return QStringLiteral("SmHdr"); }
  void CheckAction(int& Action, const Variant& Key) override;
  bool Generate() override;
};

// The invoices of a bill for payment: a new one takes the bill's data, a generation its lines.
class TGridBfpBil : public TGridBilTTT {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBfpBil(QWidget* Parent = nullptr);
  QString GetSrcTbl() override { return QStringLiteral("bfpbill"); }
  void CheckAction(int& Action, const Variant& Key) override;
  bool Generate() override;
};
