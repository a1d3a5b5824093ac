#pragma once
#include "GridTools.h"

#include <QtCore/QString>
#include <functional>

class QLabel;
class TAmbDBGrid;

// The bills of one agreement for one billing place: its payment requirements listed with their
// totals under the list, added, changed and deleted. The windows that edit a bill, the delete
// of several marked bills, the budget option of the contract settings and the monthly accrual
// of the places "guard" and "flat" belong to the programs above; they reach the list through
// the hooks below, filled at start-up.
class TGridBilCnt : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBilCnt(QWidget* Parent = nullptr);
  ~TGridBilCnt() override;

  // The edit window class of Action (add, or any other).
  static std::function<TFormClass(int Action)> EditFormHook;
  // Hands the place to a new edit window.
  static std::function<void(TAmbForm* Form, const QString& Place)> PlaceToFormHook;
  // Deletes the marked bills of Grid that have no payments; true when a deletion ran.
  static std::function<bool(TAmbDBGrid* Grid)> DeleteMarkedHook;
  // The contract settings ask for a budget on every new bill.
  static std::function<bool()> BudgetOptionHook;
  // The monthly accrual of one agreement for "guard" and "flat"; without it those places
  // cannot add.
  static std::function<bool(TGridBilCnt* Grid, int& NewKey)> AccrualHook;

  QLabel* LFooter;

  // Contract mode: the invoices of one contract of kind ContractKind (the master's key), a new
  // one taking the contract, its number and date and its correspondent from the master's fields.
  int ContractKind = 0;
  QString NumberField, DateField, CorSprField, CorCodeField;
  TFormClass ContractEditForm;
  bool IsContractMode() const { return ContractKind != 0; }
  void SetContractMode(int Kind, const QString& Number, const QString& Date, const QString& CorSpr, const QString& CorCode);

  // The billing place: the settings name, key fields, columns and actions follow it.
  void SetPlace(const QString& Value);
  const QString& Place() const { return FPlace; }
  bool IsFine() const;
  bool IsAccrualPlace() const;
  // The footer's text from one statement over the list's rows.
  void RefreshFooter();
  QString FooterText() const;

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterOpen() override;
  void GetSettingsName(QString& Name) override;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  TFormClass GetEditFormClass(int Action) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;
  bool ExecuteAction(int Action) override;
  void CheckAction(int& Action, const Variant& Key) override;
  // "Счета по договору " with the master's number and date.
  QString ContractCaption();

protected:
  // The condition of the list's rows over the alias bil.
  QString ListCondition();

private:
  QString FPlace;
};
