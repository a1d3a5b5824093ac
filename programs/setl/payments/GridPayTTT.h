#pragma once
#include "GridPay.h"

// The payments made from one source document (the master): only those linked to it through a
// link table. A payment added or copied here is linked in the transaction that stores it, and
// one deleted here loses its link in the delete's; "Отсоединить" cuts the link and leaves the
// payment. Every name that goes into the link statements is a virtual operation, so that a list
// over another link table changes only those.
class TGridPayTTT : public TGridPay {
  Q_OBJECT
public:
  static constexpr int actGenerate = 100;
  static constexpr int actDisconnect = 101;

  Q_INVOKABLE explicit TGridPayTTT(QWidget* Parent = nullptr);

  QAction* BtnGen;
  QAction* BtnDisconnect;
  // Set while the generate action runs as add.
  bool Generating() const { return FGenerate; }

  virtual QString LinkTableName();
  virtual QString SrcHeaderTable();
  virtual int SrcHeaderId();
  virtual bool GenerateAllowed();
  virtual QString MasterTableName();
  virtual int MasterKeyInt();
  virtual Variant MasterKeyValue();
  // The statements that link the payment whose key is the SQL text PayKey; they run in the
  // payment's own transaction.
  virtual QStringList AddLink(const QString& PayKey);
  virtual QString PaymentTableName();
  virtual int LinkKind();
  virtual QStringList RemoveLink(const QString& PayKey);
  virtual QString SrcTableColumn();
  virtual QString SrcIdColumn();
  virtual QString DstTableColumn();
  virtual QString DstIdColumn();
  // The condition that ties the link rows to the master and to Pay.
  virtual QString LinkCondition();

  // With the reversed flag the master is the target of the link and the payment its source.
  bool Reversed = false;

  void BtnDisconnectClick();

  void GetFromTable(QString& Text) override;
  void GetWhere(QString& Text) override;
  void CheckAction(int& Action, const Variant& Key) override;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
  bool ExecuteAction(int Action) override;
  void AfterEditForm(bool Result, int Action) override;
  void SetRights(const TActionSet& Set) override;
  void SetActions(const TActionSet& Set) override;
  void GetRecordActions(TActionSet& Set) override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;

protected:
  // The master's key as it stands in the link statements.
  virtual QString MasterKeyLiteral();

private:
  void HookRecord(TFldsRec* Rec);
  bool FGenerate = false;
};
