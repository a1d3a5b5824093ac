#pragma once
#include "ChildFormAvto.h"
#include "GridTools.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QStringList>
#include <functional>

class TAmbFldRefLookup;
class TAmbQuery;
class TDBFlt;
class TFldEdit;
class TFltBoolean;
class TFltField;
class TFltSelect;

// What one opening of the distribution list is built from.
struct TZakLimDistrParams {
  int Year = 0;
  int BudCode = 0;            // 0: every budget
  QString PrvCouCond;         // the centre condition on the entries' debit centre; empty: none
  QString DistrCouCond;       // the same condition on the distributions' centre
  int Procurement = 1;        // filter "Закупки (КБК)": 1 yes, 0 no, -1 off
  QString Acc501_05;          // the received-limit accounts of the chart ("Пустой" matches none)
  QString Acc_501_12;
};

// The statements that fill tmp_Tmp: received per code, the distributions, the codes that are
// not procurements taken out or kept, the code rows with received, distributed and remainder,
// the code's remainder on each of its rows, and the grand total. The table is made first.
QStringList ZakLimDistrFillSql(const TZakLimDistrParams& P);
// The list over tmp_Tmp: code rows before their distribution rows, the total row last.
QStringList ZakLimDistrListSql();

// A (CBC, COSGU) pair.
using TZakCodePair = QPair<QString, QString>;

// Takes the pairs out of procurement (Out) or back in (!Out) on Query's connection, in one
// transaction: the pairs are removed from ZakCbcNoZak and, for Out, written again once each
// with UserCode and the server's time. Pairs with an empty code are skipped; nothing happens
// without pairs.
void MoveZakCodes(TAmbQuery* Query, const QList<TZakCodePair>& Pairs, bool Out, int UserCode);
// Runs between the delete and the insert of MoveZakCodes (tests inject a failure there).
extern std::function<void()> MoveZakCodesStepHook;

// "Распределение лимитов": for each budget, centre, CBC and COSGU of the year what the ledger
// received, what was distributed over OKPD codes and what remains, each code row followed by
// its distribution rows and the grand total last. Two commands take the marked codes out of
// procurement and back.
class TGridZakLimDistr : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridZakLimDistr(QWidget* Parent = nullptr);
  ~TGridZakLimDistr() override;

  TFltField* FltYear = nullptr;
  TFltSelect* FltCou = nullptr;
  TFltBoolean* FltZakup = nullptr;
  QAction* BtnNoZak = nullptr;
  QAction* BtnToZak = nullptr;

  // The year of the filter (the current year while the filter has no value).
  int Year() const;
  // The parameters of the next opening, from the filters, the chosen budget and the chart.
  TZakLimDistrParams Params() const;
  // The pairs of the marked rows (the current row marked first when none is); rows without a
  // code, the total row among them, give none.
  QList<TZakCodePair> MarkedPairs();
  // "Не закупки" (Out) and "В закупки": asks, moves the marked pairs, reopens on the same row.
  void MoveMarked(bool Out);

  TFldsRec* CreateRecord() override;
  void CheckAction(int& Action, const Variant& Key) override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void PrepareQuery() override;
  void SetupFields(TDataSet* DataSet) override;

private:
  // The current row's integer field (0 for null or no row) and text field.
  int RowInt(const char* Name) const;
  QString RowText(const char* Name) const;
};

// The edit window of one distribution row.
class TFormZakLimDistr : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormZakLimDistr(QWidget* Parent = nullptr);

  TFldEdit* EY;
  TAmbFldRefLookup* EBudCode;
  TAmbFldRefLookup* EReg;
  TFldEdit* ECbc;
  TAmbFldRefLookup* ECOSGU;
  TFldEdit* EOKPD;
  TFldEdit* ESumAll;

  void SetChecking(bool Active) override;
  bool ValidateRecord() override;
};

// Shared by the two edit windows of subsystem 19: a lookup with a name label beside it, as wide
// as the save button, lowered and 4 points away.
QWidget* ZakLookupWithName(TAmbFldRefLookup* Lookup, int SaveButtonWidth);
TAmbFldRefLookup* ZakLookup(QWidget* Parent, const char* Name, const char* Field, int SysNo);
TFldEdit* ZakFieldEdit(QWidget* Parent, const char* Name, const char* Field);

// The filters the limit lists open on, their conditions written by the lists themselves: "Год"
// over YearTable's y (this year, on, not to be inverted) and the centre.
void AddLimitYearCouFilters(TDBFlt* Filter, const QString& YearTable, TFltField*& Year, TFltSelect*& Cou);
// "Закупки (КБК)", on and not to be inverted.
TFltBoolean* AddZakupFilter(TDBFlt* Filter);
// A CBC editor whose button picks from the CBC reference.
TFldEdit* ZakCbcEdit(QWidget* Parent, const char* Name, const char* Field);
// A code of 20 digits or capital letters; otherwise the clerk is told and taken to the editor.
bool ZakCbcAccepted(TFldEdit* Edit);
