#pragma once
#include "ChildFormAvto.h"
#include "EditorsFwd.h"
#include "GridTools.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

class TFltField;
class TFltReal;

// The payer's account as the savings bank knows it: the branch code as three digits with
// leading zeros, then the payer code.
QString PayerAccountCode(int CodeCou, int CodePay);

// The service kinds a registry line may carry ("flat" and "errflat") as drop-down lines
// "short name;kind".
void AddServiceKindItem(const QString& Kind, QStringList& List);
QStringList ServiceKindLines();
// The same kinds as a select filter's "title=value" lines, so that its drop-down shows the names.
QStringList ServiceKindFilterLines();
void FillServiceKindLookup(TAmbFldLookup* Lookup);

// The state of the "Сумма реестра по выписке" filter: compared with the registry total in the
// working table, never with single lines. Empty when the filter is off.
QString RegistrySumCondition(TFltReal* Filter, const QString& Column);

// "Реестр переводов Сбербанка" as clr chooses from it: one row per registry with its totals and,
// for a registry of one line, the payer.
class TGridCbTpHdr_ : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridCbTpHdr_(QWidget* Parent = nullptr);

  TFltField* FltRegData = nullptr;
  TFltField* FltIsClr = nullptr;
  TFltReal* FltSumPure = nullptr;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void PrepareQuery() override;
  void Reopen() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
};

// A registry's header window with the registry's lines on its page "Расшифровка", opened with
// the window; the lines can be filtered and sorted in every mode of the header.
class TFormRegistryHdr : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TFormRegistryHdr(QWidget* Parent = nullptr);

  TAmbPageControl* Pages = nullptr;

  bool GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) override;

protected:
  // The lines page below the controls added so far.
  void AddLinesPage();
};

// The registry header window, with the registry's lines on its page "Расшифровка".
class TFormCbTpHdr : public TFormRegistryHdr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormCbTpHdr(QWidget* Parent = nullptr);
  ~TFormCbTpHdr() override;

  QWidget* PMain;
  TDateEdit* EDateReg;
  TFldEdit* EDayNn;
  TDateEdit* EDateIncome;

  TFormClass GetPageFormClass(int Index) override;
};

// "Расшифровка реестра переводов Сбербанка": one transfer line.
class TFormCbTpLst : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormCbTpLst(QWidget* Parent = nullptr);
  ~TFormCbTpLst() override;

  QWidget* PMain;
  TFldEdit* EAddressPay;
  TFldEdit* ESumPay;
  TFldEdit* ENamePay;
  TAmbFldLookup* EPlace;
  TAmbFldRefLookup* ECodeCou;
  QLabel* LCodeCou;
  TDateEdit* EDatePay;
  TFldEdit* ECodePay;
  TDateEdit* EMYPay;
  TFldEdit* ECbId;
  TFldEdit* ENumPay;
  TDateEdit* EDateExp;

  void SetRecord(TFldsRec* Rec) override;
  void SetChecking(bool Active) override;
};

// "Изменение отмеченных": one check box whose state the calling list applies to its marked rows.
class TFormFldCheckBox : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormFldCheckBox(QWidget* Parent = nullptr);
  ~TFormFldCheckBox() override;

  QWidget* PMain;
  QCheckBox* CheckBox;
  bool Checked() const;
  // Change mode on the window's own one-field record.
  void Setup(const QString& Caption);

private:
  std::unique_ptr<TTableRec> FRec;
};

// The lines of transfer registries: embedded, the page of TFormCbTpHdr with that registry's
// lines; standalone, the lines of all registries with their registry columns.
class TGridCbTpLst : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridCbTpLst(QWidget* Parent = nullptr);

  TFltField* FltCodeCou = nullptr;
  TFltField* FltNamePay = nullptr;
  TFltField* FltAddressPay = nullptr;
  TFltField* FltDateExp = nullptr;
  TFltField* FltPlace = nullptr;
  QAction* NMarkExported = nullptr;
  // The check-box dialog of MarkExported; answers false when cancelled (tests replace it).
  std::function<bool(bool& Checked)> AskExported;

  bool Embedded();
  virtual void SetupFilter();
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void CheckAction(int& Action, const Variant& Key) override;
  bool LoadFilter() override;
  bool EditFilter() override;
  // Sets (or clears) the export date of the marked lines, of the current one without marks.
  void MarkExported();

protected:
  void ParentSet() override;
  void FinishFilter();
  bool FFilterBuilt = false;
};
