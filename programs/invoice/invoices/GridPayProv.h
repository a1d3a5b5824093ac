#pragma once
#include "GridTools.h"

#include <memory>

class TAccGetText;
class TFltBits;
class TFltBoolean;
class TFltDate;
class TFltField;
class TFltSelect;

// "Проводки по платежам" / "Проводки по счетам": per correspondent its documents of the mode
// with their accounting entries, either document by document (a document with one entry pair
// carries it on its own row) or summed by account pair, optionally with the entry totals by
// pair per correspondent and overall, and the grand total. In the payment mode a payment that
// belongs to a bank order, cash order or advance report also shows that document's entries.
class TGridPayProv : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPayProv(QWidget* Parent = nullptr);
  ~TGridPayProv() override;

  // Set by the main window right after creation: the invoice mode ("Проводки по счетам").
  void SetByBill(bool ByBill);
  bool ByBill() const { return FByBill; }
  bool SrcFinUsed() const;
  static QString WorkTable();

  TFltDate* FltDateReg = nullptr;
  TFltSelect* FltCodeType = nullptr;
  TFltSelect* FltCorr = nullptr;
  TFltBits* FltSrcFin = nullptr;
  TFltBoolean* FltByDoc = nullptr;
  TFltBoolean* FltWithPrvAll = nullptr;
  TFltBoolean* FltShowComm = nullptr;
  TFltField* FltGrpDeb = nullptr;
  TFltField* FltGrpCre = nullptr;

  bool ByDoc() const;
  bool WithPrvAll() const;
  bool ShowComm() const;

  int Execute() override;
  bool EditFilter() override;
  void GetWhere(QString& Text) override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterReopen() override;
  bool ExecuteAction(int Action) override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;

private:
  void BuildRows(TAmbQuery* Q);
  QString Key() const;
  QString Source() const;
  // The SQL of a group field ("Дебет", "Кредит") when it is on.
  QString GroupSql(TFltField* Group);
  void ApplySubType();
  bool FByBill = false;
  std::unique_ptr<TAccGetText> FDebText;
  std::unique_ptr<TAccGetText> FCreText;
};
