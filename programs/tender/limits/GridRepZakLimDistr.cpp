/*
 * Compares the limits received in a year with the amounts of that year's documents, code by code,
 * and splits the spending of each code by OKPD. Params gathers the filters and accounts,
 * RepZakLimDistrSql makes a single statement of them, BuildQuery hands it to the query and
 * PrepareQuery opens it. Three kinds of rows come back in one list: IsRec 0 is a code, IsRec 1 its
 * spending on one OKPD, IsAll 1 the total. SetupFields relies on these flags to show each code
 * once.
 */
#include "GridRepZakLimDistr.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"
#include "ZakLimDistr.h"
#include "ZakSqlParts.h"

#include <QtCore/QDate>

// Say a code received 1000, one document without lines spent 300 on OKPD X, and another has lines
// of 200 on X and 100 on Y. Okp then holds X 500 from 2 documents and Y 100 from 1; Cod holds
// received 1000, spent 600, difference 400. SumOst is 400 on the code row, 800 on X and 400 on Y.
// The total sums Cod and not the spending rows, so no document is added twice, and it appears with
// NULL sums even when nothing was found.
QStringList RepZakLimDistrSql(const TZakLimDistrParams& P) {
  const QString y1 = SqlDateLiteral(TDateTime::EncodeDate(P.Year, 1, 1));
  const QString y2 = SqlDateLiteral(TDateTime::EncodeDate(P.Year + 1, 1, 1));
  const QString prvCond =
      SqlAnd({PlanIdCondSql(QStringLiteral("Prv.Plan_Id")), P.BudCode ? QStringLiteral("Prv.BudCode=") + SqlIntLiteral(P.BudCode) : QString(),
           P.PrvCouCond, AccOrSubAccCondSql(QStringLiteral("Prv.Deb"), P.Acc501_05), AccOrSubAccCondSql(QStringLiteral("Prv.Cre"), P.Acc_501_12),
           QStringLiteral("Prv.DateReg>=") + y1, QStringLiteral("Prv.DateReg<") + y2});
  // Codes in one width and the database's collation whatever column they come from, so that
  // they group, match the excluded pairs and sort alike.
  const auto code = [](const QString& Expr, const char* Type) {
    return QStringLiteral("CAST(%1 AS %2) COLLATE \"default\"").arg(Expr, QLatin1String(Type));
  };
  const QString docCond = QStringLiteral("Hdr.DateBeg>=") + y1 + QStringLiteral(" AND Hdr.DateBeg<") + y2;
  // A line's own code wins; an empty or NULL one falls back to the document's. The same expression
  // has to stand in both SELECT and GROUP BY, so both are built from here.
  const auto own = [](const char* F) {
    return QStringLiteral("CASE WHEN COALESCE(Lst.%1,'')='' THEN Hdr.%1 ELSE Lst.%1 END").arg(QLatin1String(F));
  };
  // Received limits by code.
  const QString received = QStringLiteral("SELECT ") + code(QStringLiteral("COALESCE(Prv.DebCBC,'')"), "VARCHAR(25)") + QStringLiteral(" CBC, ") +
                           code(QStringLiteral("COALESCE(Prv.DebCOSGU,'')"), "VARCHAR(3)") +
                           QStringLiteral(" COSGU, SUM(Prv.SumPrv)::NUMERIC(19,4) SumRep FROM BUHPROV Prv WHERE ") + prvCond +
                           QStringLiteral(" GROUP BY COALESCE(Prv.DebCBC,''), COALESCE(Prv.DebCOSGU,'')");
  // The spending of each document: a document with item lines counts by its lines only, whole
  // documents are taken only when they have none.
  const QString spent =
      QStringLiteral("SELECT Hdr.Id, ") + code(QStringLiteral("Hdr.CBC"), "VARCHAR(25)") + QStringLiteral(" CBC, ") +
      code(QStringLiteral("Hdr.COSGU"), "VARCHAR(3)") + QStringLiteral(" COSGU, ") + code(QStringLiteral("Hdr.OKPD"), "VARCHAR(12)") +
      QStringLiteral(" OKPD, Hdr.Cost SumAll FROM ZakHdr Hdr WHERE ") + docCond +
      QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM ZakLst Lst WHERE Lst.HdrCode=Hdr.Id AND Lst.HdrKind=1) UNION ALL SELECT Hdr.Id, ") +
      code(own("CBC"), "VARCHAR(25)") + QStringLiteral(", ") + code(own("COSGU"), "VARCHAR(3)") + QStringLiteral(", ") + code(own("OKPD"), "VARCHAR(12)") +
      QStringLiteral(", SUM(Lst.SumAll)::NUMERIC(19,4) FROM ZakHdr Hdr JOIN ZakLst Lst ON Hdr.Id=Lst.HdrCode AND Lst.HdrKind=1 WHERE ") + docCond +
      QStringLiteral(" GROUP BY Hdr.Id, ") + own("CBC") + QStringLiteral(", ") + own("COSGU") + QStringLiteral(", ") + own("OKPD");
  // Relies on the alias Dst, which the received and the spent rows are both given below; renaming
  // it in one place breaks the condition.
  const QString excluded = QStringLiteral("EXISTS (SELECT 1 FROM ZakCbcNoZak Src WHERE Src.COSGU=Dst.COSGU AND Src.Cbc=Dst.CBC)");
  // Applied to received limits and spending alike, so that the difference compares the same set of
  // codes. A document with a NULL code matches no listed pair: it stays in the list for 1 and
  // drops out for 0. Any other value, such as the -1 from Params, keeps everything.
  const QString kept = P.Procurement == 1 ? QStringLiteral(" WHERE NOT ") + excluded
                       : P.Procurement == 0 ? QStringLiteral(" WHERE ") + excluded
                                            : QString();
  // The documents fold by code and OKPD once; each code's row (received, spent, their
  // difference) is made from those folds, the spending rows carry their code's difference once
  // for every document folded in, and the total closes the list. Codes match by equality: a row
  // without both codes carries none.
  return {QStringLiteral("WITH Rec AS (SELECT * FROM (") + received + QStringLiteral(") Dst") + kept + QStringLiteral("),"
                         " Okp AS (SELECT CBC, COSGU, OKPD, SUM(SumAll) SumAll, count(*) Docs FROM (") + spent + QStringLiteral(") Dst") + kept +
              QStringLiteral(" GROUP BY CBC, COSGU, OKPD),"
                             " Cod AS (SELECT CBC, COSGU, SUM(SumRep)::NUMERIC(19,4) SumRep, SUM(SumAll)::NUMERIC(19,4) SumAll,"
                             " SUM(COALESCE(SumRep,0)-COALESCE(SumAll,0))::NUMERIC(19,4) SumDif"
                             " FROM (SELECT CBC, COSGU, SumRep, NULL::NUMERIC SumAll FROM Rec"
                             " UNION ALL SELECT CBC, COSGU, NULL, SUM(SumAll) FROM Okp GROUP BY CBC, COSGU) x GROUP BY CBC, COSGU)"),
          // The sums keep the money type, so that the list and its prints show them as money.
          QStringLiteral("SELECT Tmp.IsAll, Tmp.IsRec, Tmp.CBC, Tmp.COSGU, Tmp.OKPD, Tmp.SumAll::NUMERIC(19,4) SumAll,"
                         " Tmp.SumRep::NUMERIC(19,4) SumRep, Tmp.SumDif::NUMERIC(19,4) SumDif, Tmp.SumOst::NUMERIC(19,4) SumOst FROM ("
                         "SELECT NULL::smallint IsAll, 0::smallint IsRec, CBC, COSGU, NULL::varchar OKPD, SumAll, SumRep, SumDif,"
                         " CASE WHEN CBC IS NOT NULL AND COSGU IS NOT NULL THEN SumDif END SumOst FROM Cod"
                         " UNION ALL SELECT NULL, 1, k.CBC, k.COSGU, k.OKPD, k.SumAll, NULL, NULL, c.SumDif*k.Docs FROM Okp k"
                         " LEFT JOIN Cod c ON c.CBC=k.CBC AND c.COSGU=k.COSGU"
                         " UNION ALL SELECT 1, NULL, NULL, NULL, NULL, SUM(SumAll), SUM(SumRep), SUM(SumDif), NULL FROM Cod) Tmp"),
          // The old server sorted NULL first: code rows (no OKPD) lead, the total row (IsAll 1) ends.
          QStringLiteral("ORDER BY Tmp.IsAll NULLS FIRST, Tmp.CBC NULLS FIRST, Tmp.COSGU NULLS FIRST, Tmp.IsRec NULLS FIRST,"
                         " Tmp.OKPD NULLS FIRST")};
}

TGridRepZakLimDistr::TGridRepZakLimDistr(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridRepZakLimDistr"));
  setWindowTitle(QStringLiteral("Распределение лимитов"));
  auto* flt = EnsureDBFlt(this);
  AddLimitYearCouFilters(flt, QString(), FltYear, FltCou);
  FltZakup = AddZakupFilter(flt);
  AskFilter = true;
  qSelect->SetDatabaseName(CurrentDatabaseName());
  SetAutoSave(true);
  SetStoreColumns(true);
  SetActions(MakeActionSet({actFilter}));
  resize(900, 480);
}

// Returns the current year when the filter is off or its value is not positive, so the date bounds
// can always be built. The unchecked cast needs FltYear to be null or a numeric filter.
int TGridRepZakLimDistr::Year() const {
  auto* y = static_cast<TFltNumeric*>(FltYear);
  const int v = y && y->GetIsOn() ? int(y->Value()) : 0;
  return v > 0 ? v : QDate::currentDate().year();
}

// The procurement filter has three outcomes: on and true gives 1, on and false 0, off or absent
// -1. Off must not turn into 0, which would list just the codes that are not procurements.
TZakLimDistrParams TGridRepZakLimDistr::Params() const {
  TZakLimDistrParams p;
  p.Year = Year();
  p.BudCode = CurrentBudCode();
  p.PrvCouCond = FltCondOn(FltCou, QStringLiteral("Prv.DebReg"));
  p.Procurement = FltZakup && FltZakup->GetIsOn() ? (FltZakup->Value ? 1 : 0) : -1;
  p.Acc501_05 = RptAcc501_05();
  p.Acc_501_12 = RptAcc_501_12();
  return p;
}

void TGridRepZakLimDistr::BuildQuery() {
  TGridTools::BuildQuery();
  qSelect->SQL().Assign(RepZakLimDistrSql(Params()));
}

// The remainder column reads SumDif, which is NULL on spending rows, so it is filled for codes and
// the total. SumOst is selected but not offered as a column.
void TGridRepZakLimDistr::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("КБК;Tmp.CBC;12") << QStringLiteral("КОСГУ;Tmp.COSGU;10") << QStringLiteral("ОКПД;Tmp.OKPD;18")
       << QStringLiteral("Получено;SumRep;14") << QStringLiteral("Распределено;SumAll;14") << QStringLiteral("Остаток;SumDif;14");
}

void TGridRepZakLimDistr::PrepareQuery() {
  if (TAmbDatabase* db = FindAmbDatabase(qSelect->DatabaseName())) EnsureCouTable(db);
  PrepareAndOpenQuery();
}

void TGridRepZakLimDistr::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  // NULL counts as unset. That matters because code and spending rows have a NULL IsAll, and the
  // total row a NULL IsRec.
  auto flag = [DataSet](const char* Name) {
    TField* f = DataSet->FindField(QLatin1String(Name));
    return f && !f->IsNull() && f->AsInteger() != 0;
  };
  for (const char* f : {"IsAll", "IsRec", "SumOst"})
    if (TField* field = DataSet->FindField(QLatin1String(f))) field->SetVisible(false);
  // The code's own row shows it, and the spending rows below leave the cell blank so that the
  // group reads as one block.
  if (TField* f = DataSet->FindField(QStringLiteral("CBC")))
    f->OnGetText = [flag](TField& F, QString& Text, bool) {
      Text = flag("IsAll") ? QStringLiteral("ВСЕГО") : flag("IsRec") ? QString() : F.AsString();
    };
  // Needs no test for the total row: its COSGU is NULL, so there is no code to show.
  if (TField* f = DataSet->FindField(QStringLiteral("COSGU")))
    f->OnGetText = [flag](TField& F, QString& Text, bool) { Text = flag("IsRec") ? QString() : F.AsString(); };
}
