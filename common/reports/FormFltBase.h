#pragma once
#include "AmbDateTime.h"
#include "ChildFormAvto.h"
#include "TableRec.h"

#include <QtCore/QList>
#include <QtCore/QStringList>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class TAmbFldLookup;
class TAmbFldRefLookup;
class TDateEdit;
class TFldEdit;

// The family of the account reports' filters: a period, the ЦОУ, an account or an account group
// (the group row hidden when the chart has no groups), each member with its own breakdown
// options. The record is declared, not read from a table; the report window writes its values
// in, shows the window modally and reads them back on "Применить".
class TFormFltAccCustom : public TChildFormAvto {
  Q_OBJECT
public:
  ~TFormFltAccCustom() override;

  QWidget* PMain = nullptr;
  TDateEdit* EDateBeg = nullptr;
  TDateEdit* eDateEnd = nullptr;
  TAmbFldLookup* EReg = nullptr;
  TAmbFldRefLookup* EAcc = nullptr;
  QWidget* PGrp = nullptr;
  TAmbFldRefLookup* ECurGrp = nullptr;
  QGroupBox* LSrcFin = nullptr;
  QCheckBox* ESrcFinBudget = nullptr;
  QCheckBox* ESrcFinPD = nullptr;
  QCheckBox* ESrcFinCS = nullptr;
  QCheckBox* EByCBC = nullptr;
  QCheckBox* EByBranch = nullptr;

  // Set by the report before the window is shown.
  bool GroupsAvailable = false;

  void SetDateBeg(TDateTime Value);
  void SetDateEnd(TDateTime Value);
  TDateTime DateBeg() const;
  TDateTime DateEnd() const;
  virtual void SetCurBaseAcc(const QString& Value);
  QString CurBaseAcc() const;
  void SetCurGrp(const QString& Value);
  QString CurGrp() const;
  void SetReg(int Value);
  int Reg() const;
  // The boxes of the sources of finance from and to a set of 1, 2, 3 (members without a box
  // are dropped).
  void SetSrcFin(const QList<int>& Set);
  QList<int> SrcFin() const;

  // Binds the record to the edits in change mode (Run does it first).
  void BindRecord();
  // Shows the record in change mode modally; true on "Применить".
  bool Run();

  void GetModeName(QString& Text) override;
  void GetOkCaption(QString& Text) override;
  void FormShow() override;
  void SetChecking(bool Active) override;
  bool ValidateRecord() override;

  virtual void EAccUpdateRecord();
  virtual void ECurGrpUpdateRecord();

protected:
  // MandatoryAcc: the account is required unless a group is chosen.
  TFormFltAccCustom(QWidget* Parent, const char* Name, const QString& Caption, const QStringList& Fields, bool MandatoryAcc);
  QCheckBox* AddCheck(const char* Name, const QString& Caption, QWidget* Owner = nullptr);
  // The source-of-finance boxes in their panel, placed at Row of the main grid.
  void AddSrcFinBoxes(int Row);
  // The rows below the period: ЦОУ, account, group, each at the given row.
  void AddAccountRows(int RegRow, int AccRow, int GrpRow);
  // The account and group rows alone.
  void AddAccountGroupRows(int AccRow, int GrpRow);
  void PlaceAt(QWidget* W, int Row);
  TFldRec* Field(const char* Name) const;
  QGridLayout* Grid = nullptr;
  TTableRec FRec;
  bool FMandatoryAcc = false;
  bool FAccRequired = false;
};

// A report's GroupsAvailable, period, Account, Group and centre shown in its filter dialog, and
// taken back from it once accepted.
template <class R>
void ShowReportParams(TFormFltAccCustom& Filter, const R& Report) {
  Filter.GroupsAvailable = Report.GroupsAvailable;
  Filter.SetDateBeg(Report.DateBeg);
  Filter.SetDateEnd(Report.DateEnd);
  Filter.SetCurBaseAcc(Report.Account);
  Filter.SetCurGrp(Report.Group);
  Filter.SetReg(Report.CouNo);
}
template <class R>
void TakeReportParams(const TFormFltAccCustom& Filter, R& Report) {
  Report.DateBeg = Filter.DateBeg();
  Report.DateEnd = Filter.DateEnd();
  Report.Account = Filter.CurBaseAcc();
  Report.Group = Filter.CurGrp();
  Report.CouNo = Filter.Reg();
}

// "Фильтр" of the statement of operations by account.
class TFormFltBase : public TFormFltAccCustom {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormFltBase(QWidget* Parent = nullptr);
  QWidget* PBud = nullptr;
};

// "Фильтр" of the turnover sheet by account.
class TFormFltDayOborAcc : public TFormFltAccCustom {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormFltDayOborAcc(QWidget* Parent = nullptr);
  void SetByCBC(int Value);
  int ByCBC() const;

protected:
  TFormFltDayOborAcc(QWidget* Parent, const char* Name, bool WithBranch);
};

// "Фильтр" of the daily turnover-balance sheet: the turnover sheet's without the ЦОУ breakdown.
class TFormFltDayObor : public TFormFltDayOborAcc {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormFltDayObor(QWidget* Parent = nullptr);
};

// "Фильтр (Сводная сальдо-оборотная ведомость)": no mandatory account; an account, a group or a
// list of accounts, each clearing the others.
class TFormFltBuhObor : public TFormFltAccCustom {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormFltBuhObor(QWidget* Parent = nullptr);

  TAmbFldRefLookup* EZhoCode = nullptr;
  TFldEdit* ESelAcc = nullptr;
  QCheckBox* EWithAll = nullptr;
  QCheckBox* EByCOSGU = nullptr;

  void SetCurBaseAcc(const QString& Value) override;
  void SetSelAcc(const QString& Value);
  QString SelAcc() const;
  void SetByCBC(int Value);
  int ByCBC() const;
  void SetByCOSGU(int Value);
  int ByCOSGU() const;
  void SetByBranch(int Value);
  int ByBranch() const;
  void SetZhoCode(int Value);
  int ZhoCode() const;

  void EAccUpdateRecord() override;
  void ECurGrpUpdateRecord() override;
  void ESelAccButtonClick();
  void ESrcFinBudgetClick();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
};

// The account paths chosen in the chart's selection window; false when cancelled. Tests
// replace it.
extern std::function<bool(QWidget* Owner, QStringList& Paths)> SelectAccountListHook;
