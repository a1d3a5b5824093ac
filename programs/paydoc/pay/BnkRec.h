#pragma once
#include "LogRecCustom.h"
#include "SedRec.h"
#include "TableRec.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

// Bank statement days (BANKHORDER) and their documents (BANKDORDER), cash checks and the
// treasury exchange tables. A statement document may execute a payment order (plp.FlgExec,
// DateExec) or a cash check (BankChek.PrvDate), carry entries (BUHPROV under "border") and a
// group of payments (pay.KeyGroup). Each save or delete of a day or a document runs with all
// it implies in one transaction, so an order is never left marked by a document that is gone.

// A statement day.
class TBnkHRec : public TTableRec {
public:
  explicit TBnkHRec(const QString& DatabaseName = QString());
  // SumDeb and SumCre from the day's stored documents, SumEnd from them; in memory only.
  void RecalcTotals();
  void BuildSql(int Kind, QStringList& Lines) override;

protected:
  bool DoUpdate() override;
  bool DoDelete() override;
};

// A statement document. Only the sum of its direction is kept; a changed order or check link
// releases the old one and marks the new one, which leaves any other document.
class TBnkDRec : public TTableRec {
public:
  explicit TBnkDRec(const QString& DatabaseName = QString());
  void BuildSql(int Kind, QStringList& Lines) override;
  void AfterBuildSql(int Kind, QStringList& Lines) override;
  int SavedPlpCode() const { return FPlpCode; }
  int SavedChekCode() const { return FChekCode; }

protected:
  bool DoInsert() override;
  bool DoUpdate() override;
  bool DoDelete() override;
  void AfterWrite() override;

private:
  void ApplySumRule();
  // Leave: the new order and check leave other documents; Mark: the old ones are released and
  // the new ones marked.
  void AddLinkLines(QStringList& Lines, int OldPlp, int OldChek, bool Leave, bool Mark);
  int FPlpCode = 0;
  int FChekCode = 0;
};

// A cash check; its lines go with it.
class TBankChekRec : public TTableRec {
public:
  explicit TBankChekRec(const QString& DatabaseName = QString());

protected:
  bool DoDelete() override;
};

// The edit test of every window that changes or deletes statement documents: change (2) or
// delete (3) of a document of a closed period that has entries there, or that the settlement
// centre has distributed, becomes view (4) after saying why; other actions pass as they are.
int CheckStatementDocAction(int Action, TTableRec& Doc);

// Appends the removal of every payment of the group KeyGroup, in key order, with the entries
// of the payments, their taxes and allocations; nothing for group 0.
void AppendDelPayLoop(QStringList& Lines, int KeyGroup);

// Runs Lines on Rec's connection as one transaction (the caller's when one is open). A failure
// rolls back and is raised or shown as the record layer does it; false then.
bool RunRecBatch(TTableRec& Rec, const QStringList& Lines);
