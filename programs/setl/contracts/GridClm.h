#pragma once
#include "GridTools.h"

#include <functional>
#include <memory>

class TAgrHRec;
class TFltString;

// What tells claims and suits apart: their table, key, type column and reference, and the
// columns of the repaid sums.
struct TClaimFamily {
  QString Table;
  QString Key;
  QString TypeColumn;
  QString PayDeb;
  QString PayFine;
  // The type name's column in the list: ClmName or SuiName.
  QString TypeName;
  int TypeRef = 0;
  bool Suits = false;
};
const TClaimFamily& ClaimFamily();
const TClaimFamily& SuitFamily();

// The claims or suits against debtors: the general list of one contract kind (no add) or the
// list of one contract opened from its window. The sums are entered by the clerk; the list
// only shows what remains of them.
class TGridClmCustom : public TGridTools {
  Q_OBJECT
public:
  TGridClmCustom(const TClaimFamily& Family, QWidget* Parent);
  ~TGridClmCustom() override;

  // Lets the clerk choose the document type of a new row in reference Number; false when
  // cancelled. The reference's selection unless a caller (a test) set it.
  static std::function<bool(int Number, Variant& Key)> ChooseType;

  const TClaimFamily& Family() const { return FFamily; }
  // The contract the list is bound to, 0 for the general list.
  int AgrKey() const { return FAgrKey; }
  // 0 all, 1 legal persons, 2 natural persons.
  int Kind() const { return FKind; }
  virtual void SetKind(int Kind);
  // The owner's name, applied to the computed name outside the source's condition.
  TFltString* FltAgrCorName = nullptr;

  // The general list of Kind from the main menu: sub-type "All", the filter asked first.
  void OpenGeneral(int Kind);
  // The list of one contract (its kind Kind); Editable when the contract window may edit.
  void BindToAgreement(int Key, int Kind, bool Editable);
  // Offered, less what the user's level of this family takes away (0: every record action,
  // 1: all but view).
  TActionSet RightsFiltered(const TActionSet& Offered) const;
  int RightsLevel() const;

  void GetColumns(QStringList& List) override;
  void GetWhere(QString& Text) override;
  void BuildQuery() override;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void ReadRecordForAction(int& Action, const Variant& Key) override;

private:
  void CreateFilterFields();
  void ApplyActions(const TActionSet& Offered);
  const TClaimFamily& FFamily;
  int FAgrKey = 0;
  int FKind = 0;
};

// "Претензии". Its menu "Требования" holds one item per enabled bill list of its kind: the bills
// of the current row's contract, view only.
class TGridClm : public TGridClmCustom {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridClm(QWidget* Parent = nullptr);
  ~TGridClm() override;

  QMenu* nBills = nullptr;
  // The contract of the current row, read when a bill list is chosen.
  std::unique_ptr<TAgrHRec> Header;

  void SetKind(int Kind) override;
  void RebuildBillsMenu();
  // The bills of Place for the current row's contract; false when there is no row or contract.
  bool OpenContractBills(const QString& Place);
};

// "Иски".
class TGridSuit : public TGridClmCustom {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridSuit(QWidget* Parent = nullptr);
};

// The claims (Suits false) or suits of one contract, opened modally from its window.
void ShowAgreementClaims(bool Suits, int AgrKey, int Kind, bool Editable);
