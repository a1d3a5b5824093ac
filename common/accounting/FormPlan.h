#pragma once
#include "ChildFormAvto.h"
#include "GridTools.h"
#include "TableRec.h"

class TAmbFldRefLookup;

class QLabel;
class QLineEdit;
class QToolButton;
class TAmbPageControl;
class TFldCheckBox;
class TFldComboBox;
class TFldEdit;
class TFltField;

// The account edit window: the account's fields, its total opening balance and, on two pages,
// its opening balances by budget and the COSGU codes allowed for it. Everything it touches
// belongs to the current chart and, for balances, to the opening-balance date.
class TFormPlan : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormPlan(QWidget* Parent = nullptr);
  ~TFormPlan() override;

  QWidget* PMain;
  TFldCheckBox* ETypeSub;
  TFldComboBox* ETypeBalance;
  TFldCheckBox* ETypeSaldo;
  TFldCheckBox* EByCosgu;
  TFldEdit* EShifr;
  TFldEdit* EName;
  QLineEdit* EBudCode;
  TFldComboBox* ESrcFin;
  QWidget* PDebBeg;
  QLabel* LDebBeg;
  QLineEdit* EDebBeg;
  QWidget* PCreBeg;
  QLabel* LCreBeg;
  QLineEdit* ECreBeg;
  TAmbPageControl* Pages;
  QWidget* PgBud;
  QWidget* PgCOSGU;

  // The centre filter of the chart window that opened it (may be null); setting it recomputes
  // the total and reopens the budgets page.
  TFltField* CouFilter = nullptr;
  void SetCouFilter(TFltField* Filter);

  QString ParentPath() const { return FParent; }
  QString Path() const;
  bool HasSubs() const { return FHasSubs; }
  bool HasEntries() const { return FHasEntries; }
  int TypeBalance() const;
  // The account's own balances in total (debit, credit) at the opening-balance date.
  void RecalcTotal();
  // Writes the account first when it has unsaved changes (the pages work on a stored account).
  bool SaveAccount();

  void SetRecord(TFldsRec* Rec) override;
  TFormClass GetPageFormClass(int Index) override;
  bool ValidateRecord() override;
  void GetCaptionText(QString& Text) override;
  void ApplyModeToControls() override;
  void GetLockComment(TFldsRec* Rec, QString& Text) override;
  bool UpdateRecord(TFldsRec* Rec) override;
  void PageDataChanged(QObject* Form) override;
  bool GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) override;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void ShowPanels();
  void EnableTypeSub();
  void ShifrBeforeUpdate();
  void ShifrUpdated();
  void TypeSubUpdated();
  QString FParent;
  QString FOldPath;
  int FOldSrcFin = 0;
  bool FHasSubs = false;
  bool FHasEntries = false;
};

// "Остатки по бюджетам": a leaf account's balance rows at the opening-balance date, or, read
// only, the sums of a parent's sub-accounts. On the head organisation's centre a button moves a
// COSGU row to the head centre.
class TGridPlanOst_ : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPlanOst_(QWidget* Parent = nullptr);
  ~TGridPlanOst_() override;

  QAction* BtnHeadCou = nullptr;

  TFormPlan* Account() const;
  QString AccountPath() const;
  bool IsParentAccount() const;
  void MoveToHeadCentre();

  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void GetDefaultSortFields(QStringList& List) override;
  TFldsRec* CreateRecord() override;
  TFormClass GetEditFormClass(int Action) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void AfterEditForm(bool Result, int Action) override;
  void UpdateCommands() override;
  void AfterOpen() override;
  void SetQueryActive(bool Active) override;

private:
  bool HeadButtonAllowed() const;
  QString FTemp;
};

// "Остаток по счету": one opening balance row.
class TFormPlanOst : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormPlanOst(QWidget* Parent = nullptr);
  ~TFormPlanOst() override;
  QWidget* PMain;
  TAmbFldRefLookup* EPath;
  TAmbFldRefLookup* EBudCode;
  TFldEdit* ECBC;
  TFldComboBox* EReg;
  TAmbFldRefLookup* ECOSGU;
  TFldEdit* EDebBeg;
  TFldEdit* ECreBeg;
  // The account's balance type; set by the budgets page before the record is bound.
  int AccountType = 2;
  bool LeafAccount = true;

  void SetRecord(TFldsRec* Rec) override;
  void ApplyModeToControls() override;
};

// "КОСГУ": the COSGU codes allowed for the account.subaccount level of the account, with the
// default code of each side marked "*".
class TGridCOSGU_ : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridCOSGU_(QWidget* Parent = nullptr);
  QString Level() const;
  // Adds Code for the level (a row of the code there before is replaced).
  void AddCode(const QString& Code);
  void DeleteCode(const QString& Code);
  // Marks Code as the default of the side Column ("Deb" or "Cre"), or clears it when it was.
  void ToggleMark(const QString& Column, const QString& Code);

  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  bool RunActionAndLocate(int Action) override;
  bool GridKeyDown(int Key, Qt::KeyboardModifiers Shift) override;
  void AfterOpen() override;
};

// Picks a COSGU code allowed by Cond (on the reference's columns): by default the COSGU
// reference's selection window; tests replace it.
extern std::function<bool(QString& Code, const QString& Cond)> PickCosguHook;
