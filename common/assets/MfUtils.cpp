/*
 * Shared helpers of the asset register: some build SQL text for names and for the wear condition,
 * others work out the budget, workplace, useful life or service term. They keep no state of their
 * own, but several depend on the current references, section or database and have a fallback when
 * one is absent. The SQL builders only return text, which the caller places in a query using the
 * same alias.
 */
#include "MfUtils.h"

#include "AmbDatabase.h"
#include "AmbDateTime.h"
#include "AmbQuery.h"
#include "Employee.h"
#include "FldRec.h"
#include "MfSection.h"
#include "MoneyWords.h"
#include "SqlUtils.h"
#include "Subdivision.h"

QString EmployeeNameExpr(const QString& Alias) {
  const QString p = Alias + QLatin1Char('.');
  if (EmployeeRef() && EmployeeRef()->HasFIO) return p + QStringLiteral("FIO");
  return p + QStringLiteral("Family||' '||") + p + QStringLiteral("Name||' '||") + p + QStringLiteral("Patronymic");
}

// Gives the family name and initials, as in "Family N.P.". An empty alias yields bare column
// names. An empty or NULL name or patronymic fails the <>'' test and adds nothing, so it does not
// turn the whole text NULL.
QString EmployeeShortNameExpr(const QString& Alias) {
  const QString p = Alias.isEmpty() ? QString() : Alias + QLatin1Char('.');
  if (EmployeeRef() && EmployeeRef()->HasFIO) return p + QStringLiteral("FIO");
  return p + QStringLiteral("Family||' '||CASE WHEN ") + p + QStringLiteral("Name<>'' THEN SUBSTRING(") + p +
         QStringLiteral("Name,1,1)||'.' ELSE '' END||CASE WHEN ") + p + QStringLiteral("Patronymic<>'' THEN SUBSTRING(") +
         p + QStringLiteral("Patronymic,1,1)||'.' ELSE '' END");
}

QString SubdivisionNameExpr(const QString& Alias) {
  if (TSbdRefClass* ref = SubdivisionRef()) return ref->QualifiedName(Alias);
  return Alias + QStringLiteral(".Name");
}

// Only directions other than 1 look at the other side when theirs is 0: (3, 5, 0) gives 5, while
// (1, 0, 7) stays 0.
int MoveBudCode(int FlgDir, int KrBudCode, int DbBudCode) {
  if (FlgDir == 1) return KrBudCode;
  if (FlgDir == 3) return DbBudCode != 0 ? DbBudCode : KrBudCode;
  return KrBudCode != 0 ? KrBudCode : DbBudCode;
}

QString MovePlace(const TFldsRec* Line) {
  TMfSection* section = SectionAssets();
  // With no section at all, a given line is still read by its own fields; a field it lacks counts
  // as empty.
  if (!Line || (section && !section->HasPlaceColumns())) return section ? section->Place() : QString();
  auto text = [Line](const char* Name) {
    const TFldRec* f = Line->FindField(QLatin1String(Name));
    return f ? f->GetAsString().trimmed() : QString();
  };
  const TFldRec* dir = Line->FindField(QStringLiteral("FlgDir"));
  const int flgDir = dir ? dir->GetAsInteger() : 0;
  const QString kr = text("KrPlace"), db = text("DbPlace");
  if (flgDir == 1) return kr;
  if (flgDir == 3) return db.isEmpty() ? kr : db;
  return kr.isEmpty() ? db : kr;
}

int EmpSubdivision() {
  TEmpRefClass* mol = MolRef();
  const TFldRec* f = mol && mol->Record() ? mol->Record()->FindField(QStringLiteral("SbdCode")) : nullptr;
  return f ? f->GetAsInteger() : 0;
}

void AmrGroupYears(int Group, int& BegYear, int& EndYear) {
  // Zeroed first, so that each early return leaves both years at 0.
  BegYear = 0;
  EndYear = 0;
  if (Group == 0) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT COALESCE(BegYear,0),COALESCE(EndYear,0) FROM MfAmrGroups WHERE Id=") + SqlIntLiteral(Group)});
  if (!TryRunQuery(&q, true) || q.IsEmpty()) return;
  BegYear = q.Fields(0)->AsInteger();
  EndYear = q.Fields(1)->AsInteger();
}

QString ServiceTermText(TDateTime Date1, TDateTime Date2) {
  if (Date1.IsZero() || Date2.IsZero()) return {};
  if (Date2.Value() < Date1.Value()) std::swap(Date1, Date2);
  int y1, m1, d1, y2, m2, d2;
  Date1.DecodeDate(y1, m1, d1);
  Date2.DecodeDate(y2, m2, d2);
  int years = y2 - y1;
  int months = m2 - m1;
  if (months < 0) {
    months += 12;
    --years;
  }
  // An incomplete last month is taken off, borrowing from the years if needed: 15.03.2020 to
  // 10.03.2022 starts as 2 years 0 months and becomes "1 год, 11 мес.". Less than a full month
  // gives an empty text.
  if (d2 < d1) {
    if (months == 0) {
      months = 11;
      --years;
    } else {
      --months;
    }
  }
  QString text;
  if (years > 0) text = CountedText(years, "год", "года", "лет");
  if (months > 0) {
    if (!text.isEmpty()) text += QStringLiteral(", ");
    text += QString::number(months) + QStringLiteral(" мес.");
  }
  return text;
}

QString CardPersLossCondition(bool MinOn, double Min, bool MaxOn, double Max, bool IncBounds) {
  // Both amounts are rounded before dividing, so a cost of 0.004 counts as 0 and the quotient is
  // NULL. Loss 25 on cost 100 gives 25. With both bounds off the result is empty.
  const QString e = QStringLiteral("(COALESCE(ROUND(MF.Loss,2),0)*100)/NULLIF(COALESCE(ROUND(MF.Cost,2),-1),0)");
  QString text;
  if (MinOn) text = e + (IncBounds ? QStringLiteral(">=") : QStringLiteral(">")) + SqlFloatLiteral(Min);
  if (MaxOn) {
    if (MinOn) text += QStringLiteral(" AND ");
    text += e + (IncBounds ? QStringLiteral("<=") : QStringLiteral("<")) + SqlFloatLiteral(Max);
  }
  return text;
}
