#pragma once
#include "AmbForm.h"
#include "PostingRules.h"
#include "TableRec.h"

#include <memory>

class QLabel;
class QPushButton;
class TAmbDBGrid;
class TAmbFldRefLookup;
class TAmbQuery;
class TDataSource;

// The balance accounts of invoice or payment kinds (rules "orBillType" and "orPayType" without
// a detail) for one direction: every kind with its account, and the account of the current kind
// set to the one chosen below the list, or removed when none is chosen. The kinds are copied
// into tmp_ORCodeAcc for the time the window is shown.
class TGridORCodeAcc : public TAmbForm {
  Q_OBJECT
public:
  explicit TGridORCodeAcc(QWidget* Parent = nullptr);
  ~TGridORCodeAcc() override;

  TAmbDBGrid* Grid;
  QPushButton* btnChg;
  QPushButton* BtnCancel;
  QLabel* LAcc;
  TAmbFldRefLookup* EAcc;

  // Both share the connection of the work table.
  TAmbQuery* ListQuery() const { return FList.get(); }
  TAmbQuery* WorkQuery() const { return FWork.get(); }

  QString ChosenAccount() const { return FAccount; }
  void SetChosenAccount(const QString& Account);
  // Reads the list again; with ReturnToRow it stands on the remembered row afterwards.
  void Refresh(bool ReturnToRow);
  // The account of the current kind: stored, or removed when none is chosen.
  void Change();

  QString Kind;
  int Direction = 0;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void RememberRow();
  void Run(const QStringList& Lines);
  std::unique_ptr<TAmbQuery> FList;
  std::unique_ptr<TAmbQuery> FWork;
  std::unique_ptr<TDataSource> FSource;
  TTableRec FAccRec;
  tORrec FRule;
  QString FAccount;
  QString FRowShifr;
  int FRowCode = 0;
  bool FReturn = false;
};

// Shows the window modally for the rule kind TableId ("orBillType" or "orPayType") and the
// kinds stored under KindsType in the common reference table, deleted ones too when asked.
void ShowTypeAccounts(const QString& Caption, int Direction, const QString& TableId, bool WithDeleted, const QString& KindsType);
