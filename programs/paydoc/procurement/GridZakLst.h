#pragma once
#include "ZakWindow.h"
#include "Currency.h"
#include "GridTools.h"
#include "GridZakPage.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>

class TAmbFldRefLookup;
class TFldEdit;
class TFltDate;
class TFltField;

// Price and sum of a line after its quantity or price changed: the sum is price times quantity
// to four decimals; the price is then the sum over the quantity, or 0 at a quantity up to 0.01.
struct TZakLineSums {
  Currency Cost;
  Currency SumAll;
};
TZakLineSums ZakLineRecalc(Currency Cost, Quantity Qty);

class TFldRec;
// The price and quantity a line's sums were last worked out from: the editors report every
// post, changed or not, and a sum typed by hand stays until the price or quantity changes.
struct TZakLineInputs {
  QString Cost, Qty;
  void Remember(const TFldRec* CostField, const TFldRec* QtyField);
  bool Changed(const TFldRec* CostField, const TFldRec* QtyField) const;
};

// Line kinds of ZakLst.
constexpr int ZakLstItems = 1;
constexpr int ZakLstAgreement = 2;

// The order-273 number typed in the procurement window's "Приказ", 0 when none or another window.
int ZakOrderOfWindow(TAmbForm* Window);
// Sets NomOrderPreset for the duration of an action, also when it fails.
struct TNomOrderScope {
  explicit TNomOrderScope(int Order);
  ~TNomOrderScope();
};

// The keys (column KeyField) of a list's marked rows; the current row's alone when none is marked.
QList<int> ZakMarkedKeys(TGridCustomDataSet& List, const QString& KeyField = QStringLiteral("Id"));

// The bulk operations of the item-lines page, each one transaction.
// The lines of stock document DocCode added to procurement ZakCode's item lines.
void ZakAddStockDocumentLines(int ZakCode, int DocCode);
// The confirmed lines of those of the claims Claims still drawn up, taken into procurement
// ZakCode's item lines (an equal line gets the sum added), and the claims accepted.
void ZakTakeClaims(int ZakCode, const QList<int>& Claims);
// Its statements, in order, with the parameters :zak and :keys (an integer array).
QStringList ZakTakeClaimsSql();
// COSGU Code set on the lines Keys.
void ZakSetLinesCosgu(const QList<int>& Keys, const QString& Code);

// The lines of one owner (a procurement or an agreement) and one kind, with a totals row.
class TGridZakLst : public TGridZakPage {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridZakLst(QWidget* Parent = nullptr);

  int Kind = ZakLstItems;
  // The keys of the marked lines; the current one alone when none is marked.
  QList<int> MarkedKeys();

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void GetOrderBy(QString& Text) override;
  void SetupFields(TDataSet* DataSet) override;
  bool RunEditForm(int Action, Variant& Key) override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;
  void TakeMasterKey(TFldsRec* Row) override;
};

// The page "Спецификация" of the procurement window.
class TGridZakLstZak : public TGridZakLst {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridZakLstZak(QWidget* Parent = nullptr);

  QAction* BtnCosgu = nullptr;
  QAction* BtnFromStor = nullptr;
  QAction* BtnFromClaims = nullptr;

  bool AddFromClaims();
  bool AddFromStockDocument();
  bool ChangeCosgu();
  // Runs on the selector before it is shown (tests choose there).
  std::function<void(class TGridStorDocSelect& Selector)> OnStorSelector;
  std::function<void(class TGridZakClmWork& Selector)> OnClaimSelector;
  // Stands in for the COSGU dialog in tests.
  std::function<bool(Variant& Code)> OnCosguDialog;

private:
  int StoredOwnerCode();
};

// The page "Расшифровка" of the agreement window.
class TGridZakLstDop : public TGridZakLst {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridZakLstDop(QWidget* Parent = nullptr);
};

// The stock documents to copy from: type, date, number and sum, filtered by type and date.
class TGridStorDocSelect : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridStorDocSelect(QWidget* Parent = nullptr);

  TFltField* FltType = nullptr;
  TFltDate* FltDate = nullptr;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
};

// A line form "Спецификация" of the procurement lists: written only when saved.
class TFormZakLineBase : public TFormZakWindow {
  Q_OBJECT
public:
  explicit TFormZakLineBase(QWidget* Parent);
};

// Fills a line's unit (while it is empty and UnitShown), OKDP with its order, OKPD and
// description, the fields led by Prefix, from the nomenclature item chosen in NomEditor; false
// when no item is read.
bool ZakLineTakeNomenclature(TFldsRec* Rec, const QString& Prefix, TAmbFldRefLookup* NomEditor, bool UnitShown);

// "Спецификация": one line.
class TFormZakLst : public TFormZakLineBase {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormZakLst(QWidget* Parent = nullptr);

  TAmbFldRefLookup* ENomCode;
  TFldEdit* EQuantity;
  TAmbFldRefLookup* EEdIzm;
  TFldEdit* ECost;
  TFldEdit* ESumAll;
  TFldEdit* EOKDP;
  TFldEdit* EOrd;
  TAmbFldRefLookup* ECOSGU;
  TFldEdit* EModel;
  TFldEdit* EDescr;
  TFldEdit* ECbc;
  TFldEdit* EOKPD;

  void SetRecord(TFldsRec* Rec) override;
  void ENomCodeUpdateRecord();
  void RecalcSums();

private:
  TZakLineInputs FInputs;
};
