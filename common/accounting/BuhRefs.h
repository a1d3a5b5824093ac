#pragma once
#include "AmbControlEventer.h"
#include "AmbDateTime.h"
#include "Currency.h"
#include "RefClass.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <memory>

class QComboBox;
class TFltBoolean;

inline constexpr int kBuhPlanRef = 110;
inline constexpr int kBuhGrpRef = 316;
inline constexpr int kBuhZhoRef = 125;
inline constexpr int kBuhHboRef = 126;
inline constexpr int kOrvZhoRef = 127;
inline constexpr int kOrvVedRef = 128;
inline constexpr int kBuhCosguRef = 306;

// Account lookups: a typed comma becomes a point, the account column matched from the left,
// the account's name beside the edit, the list opened at once.
class TAmbFldAccEventer : public TAmbFldRefEventer {
  Q_OBJECT
public:
  using TAmbFldRefEventer::TAmbFldRefEventer;
  void SetControl(QObject* Control) override;
  void KeyPress(QChar& Key) override;
};

// Account group lookups: a typed comma becomes a point; with account groups, set up as accounts.
class TAmbFldBuhGrpEventer : public TAmbFldAccEventer {
  Q_OBJECT
public:
  using TAmbFldAccEventer::TAmbFldAccEventer;
  void SetControl(QObject* Control) override;
};

// Journal lookups: labelled "№ Ж/О", the list opened at once.
class TAmbZhoEventer : public TAmbFldRefEventer {
  Q_OBJECT
public:
  using TAmbFldRefEventer::TAmbFldRefEventer;
  void SetControl(QObject* Control) override;
};

// COSGU lookups: keyed and edited by the code, showing the name, the list opened at once.
class TAmbFldCOSGUEventer : public TAmbFldRefEventer {
  Q_OBJECT
public:
  using TAmbFldRefEventer::TAmbFldRefEventer;
  void SetControl(QObject* Control) override;
};

// Reference 110, the chart of accounts: accounts of the current chart; outside the head centre
// the accounts withdrawn from the centres stay hidden.
class TPlanRefClass : public TRefClass {
public:
  TPlanRefClass(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  QString GetBaseWhere() const override;
  void GetSearchCondition(bool ByShifr, const QString& Text, QString& Where, bool Exact, bool IncludeDeleted) const override;
  QString GetJoin(const QString& Alias, const QString& KeyExpr) const override;
  void PrepareSelectionTable(TMTable* DataSet) override;
  QObject* CreateFieldEventer(QObject* Owner) override { return new TAmbFldAccEventer(Owner); }
};

// Reference 316, the account groups of the current chart.
class TBuhGrpRefClass : public TRefClass {
public:
  TBuhGrpRefClass(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  QString GetBaseWhere() const override;
  QString GetJoin(const QString& Alias, const QString& KeyExpr) const override;
  void GetRights(TActionSet& Set) const override;
  QObject* CreateFieldEventer(QObject* Owner) override { return new TAmbFldBuhGrpEventer(Owner); }
};

// Reference 125, the journals of operations of the current chart.
class TZhoRefClass : public TRefClass {
public:
  TZhoRefClass(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  QString GetBaseWhere() const override;
  QString GetSelectCaption() const override;
  QObject* CreateFieldEventer(QObject* Owner) override { return new TAmbZhoEventer(Owner); }
};

// Reference 126, the operation templates of the current chart.
class THboRefClass : public TRefClass {
public:
  THboRefClass(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  QString GetBaseWhere() const override;
  bool SelectValue(Variant& Key, QString& Text, bool Full, bool Modal) override;

  // The modal choice of a template positioned on Code; the templates list shows the date and
  // the sum to ask for while it runs. On OK Code, Date and Sum take the chosen values.
  bool SelectTemplate(int& Code, bool AskDate, TDateTime& Date, bool AskSum, Currency& Sum, int Mode, int BudCode);
  bool HasSrcFin() const;
  // The templates list keeps a sum per template (TGridHbo's TmpTable) instead of one choice.
  bool SeveralSums = false;
  // The sources of finance (bits 1, 2, 4) the current choice is limited to; 0: any.
  int SelectSrcFin = 0;
  // Templates carry a budget: only in the program that switches it on, and only when the
  // table has the column.
  bool UsesBudget() const;
  // The last template was chosen with the templates list's "Сохранить".
  bool LastChoiceQuick = false;
};

// What the templates list shows and returns while SelectTemplate runs.
struct TTemplateChoice {
  bool Active = false;
  bool AskDate = false;
  TDateTime Date;
  bool AskSum = false;
  Currency Sum;
  int Mode = 0;
  // Chosen with "Сохранить": the caller stores its document right after.
  bool Quick = false;
};
TTemplateChoice& TemplateChoice();

// The budget a choice of templates is restricted to (0: none).
int TemplateBudget();
void SetTemplateBudget(int Value);
// The program whose templates carry a budget switches it on at start.
extern bool GlbHboUsesBudget;
// While set, a new templates list offers "Сохранить": choose, close and store the document.
extern bool GlbHboQuickSave;

// The last settings of a journal-order or statement report.
class TOrvFlt : public QObject {
  Q_OBJECT
public:
  explicit TOrvFlt(QObject* Owner = nullptr) : QObject(Owner) {}
  int Detail = 0;
  int OrvCode = 0;
  int ZhoCode = 0;
  QString Accounts;
  void Assign(const TOrvFlt& Source);
};

// References 127 (journal-orders, type 1) and 128 (statements, type 0) of the current workplace.
class TOrvRefClass : public TRefClass {
public:
  TOrvRefClass(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  QString GetBaseWhere() const override;
  int OrvType() const;
  TOrvFlt* Flt() const { return FFlt.get(); }

private:
  std::unique_ptr<TOrvFlt> FFlt;
};

// Reference 306, the COSGU codes.
class TCOSGURef : public TRefClass {
public:
  TCOSGURef(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  QString GetJoin(const QString& Alias, const QString& KeyExpr) const override;
  QObject* CreateFieldEventer(QObject* Owner) override { return new TAmbFldCOSGUEventer(Owner); }
};

// The references of the accounting section's database, one cached instance each. BuhGrpRef
// is null for a chart without account groups.
TPlanRefClass* BuhPlanRef();
TBuhGrpRefClass* BuhGrpRef();
TZhoRefClass* BuhZhoRef();
THboRefClass* BuhHboRef();
TOrvRefClass* OrvZhoRef();
TOrvRefClass* OrvVedRef();
TCOSGURef* BuhCosguRef();
// Restricts a choice of the COSGU reference to the codes allowed for the account of the chart;
// empty without an account.
QString AllowedCosguCondSql(const QString& PlanId, const QString& Account);
// Forgets the cached references (tests).
void ResetBuhRefs();

// Fills the combo with the template codes of the current chart; DelFilter, when on, restricts
// them by their deleted mark.
void FillTemplateShifrCombo(QComboBox* Combo, TFltBoolean* DelFilter);

// The sum of an entry made by an operation-template line from the document sum, by the first
// character of Sign: "*" Sum × Value, "/" Sum ÷ Value (0 for a zero Value), "%" that percent
// of Sum, anything else Sum; to 1/10000, halves to even. The coefficient keeps ten decimals.
Currency TemplateLineSum(const QString& Sign, double Value, Currency Sum);
