#pragma once
#include "Currency.h"
#include "LogRecCustom.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>

// One non-zero cell of an expense document: department, analytics code and amount.
struct TDispLine {
  int Reg = 0;
  int SubCode = 0;
  Currency Sum;
};

// The header of a distribution document (table AmbDisp), stamped with who changed it and when.
// An expense document hands its lines to the record before the save: they are written in the
// header's own statement batch (one transaction), after the header, under its key.
class TDispRec : public TLogRecCustom {
public:
  TDispRec();
  // The lines that replace the stored ones at the next insert or update.
  void SetPendingLines(const QList<TDispLine>& Lines);
  bool LinesPending() const { return FLinesPending; }

protected:
  void AfterBuildSql(int Kind, QStringList& Lines) override;
  bool DoInsert() override;
  bool DoUpdate() override;

private:
  QList<TDispLine> FLines;
  bool FLinesPending = false;
};

// A document record open on database DatabaseName, keyed by ID.
std::unique_ptr<TDispRec> OpenDispRec(const QString& DatabaseName);

// A line of an expense document (table AmbDispLst).
class TDispLstRec : public TTableRec {
public:
  TDispLstRec();
};

// The statements that write the lines of document KeyExpr: the non-zero ones with their exact
// amounts, after deleting the stored ones when Replace (a stored document has them).
QStringList DispLinesSql(const QString& KeyExpr, const QList<TDispLine>& Lines, bool Replace);

// The typed text of a distribution cell: trimmed, "-" and digits kept, "," and "." taken as the
// decimal separator, any other character dropped. False for a rest that is no number and for
// typed text that leaves nothing; a blank text clears the cell (Empty).
bool DispCellValue(const QString& Text, Currency& Value, bool& Empty);

// The fixed departments: codes 1 to 11 (the city's districts) and 20, the city.
const QList<int>& DepartmentCodes();
// A department's name: the setting "Отделы"/<code> of fund, else the built-in name.
QString DepartmentName(int Code);
