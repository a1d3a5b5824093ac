/*
 * Lists cash expense documents through a temporary table that lives only for one opening of the
 * window. PrepareQuery creates the table, fills it in three dependent steps, opens the grid's
 * query over it and drops it again. A row's kind is held in two flags: IsDoc 1 is a document,
 * IsDoc 0 a subtotal by code and COSGU, and IsAll 1 the grand total. BuildQuery sorts by those
 * flags, and SetupFields turns them into the text of the first column. The filter fields made in
 * the constructor feed DocumentRowsSql.
 */
#include "GridRasKasRasByDoc.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BudgetReportSql.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "PrvFilters.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "WindowActions.h"

namespace {

}  // namespace

TGridRasKasRasByDoc::TGridRasKasRasByDoc(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridRasKasRasByDoc"));
  setWindowTitle(QStringLiteral("Расшифровка кассового расхода по документам"));
  // The static_cast to TDBFlt further down relies on this swap. Flt is pointed at the new filter
  // before the old one is deleted, so it does not dangle in between.
  if (!qobject_cast<TDBFlt*>(Flt)) {
    TCustomDBFlt* old = Flt;
    Flt = new TDBFlt(this);
    Flt->setObjectName(QStringLiteral("Flt"));
    delete old;
  }
  qSelect->SetDatabaseName(CurrentDatabaseName());
  SetActions(MakeActionSet({actFilter}));
  // The period is chosen before the first build; cancelling leaves the window unopened.
  AskFilter = true;
  SetStoreColumns(true);
  auto* flt = static_cast<TDBFlt*>(Flt);
  // Counted anew at each call, so a field created with it lands after those already added.
  const auto atEnd = [flt] { return FltFieldCount(flt, nullptr); };
  FltDateReg = static_cast<TFltDate*>(CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("Prv.DateReg"), QString(),
                                                     QStringLiteral("Дата проводки"), QStringLiteral("FltDateReg"), atEnd()));
  FltDateReg->Zoomed = true;
  FltDateReg->SetIsOn(true);
  FltIsKazn = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QString(), QString(),
                                                       QStringLiteral("Казначейский счет"), QStringLiteral("FltIsKazn"), atEnd()));
  FltIsKazn->Value = true;
  // Not a condition of its own: DocumentRowsSql reads the value to choose the account the credit
  // side must match.
  FltIsKazn->ToSQL = false;
  FltIsKazn->SetIsOn(true);
  FltCBC = AddAccCbcFilter(flt, nullptr, QStringLiteral("Prv.CreCBC"), QStringLiteral("FltCBC"), QStringLiteral("Код бюдж.класс."));
  FltCOSGU = AddCosguFilter(flt, nullptr, QStringLiteral("FltCOSGU"), QStringLiteral("Prv.CreCOSGU"));
  FltCou = AddCouFilter(flt, QString());
  // Kept out of the filter's own conditions because the centre has to be tested on both sides of
  // an entry, which DocumentRowsSql does through CouCondition.
  FltCou->ToSQL = false;
  resize(800, 480);
}

TGridRasKasRasByDoc::~TGridRasKasRasByDoc() = default;

QString TGridRasKasRasByDoc::WorkTable() const { return TempTableName(QStringLiteral("#RasKasRas")); }

// Entries sharing date, number, codes and comment merge into one row: two of 100 and 50 show as
// one document of 150. Grouping uses the whole comment while the table stores its first 250
// characters, so texts that differ only after that point stay separate rows.
QString TGridRasKasRasByDoc::DocumentRowsSql() {
  // Only entries made from a bank statement document find it; the others keep their own comment.
  const QString comm = QStringLiteral("CASE WHEN Doc.Code IS NULL THEN Prv.Comm ELSE Doc.Comm END");
  const QString cbc = QStringLiteral("COALESCE(Prv.CreCBC,''),COALESCE(Prv.CreCOSGU,'')");
  // Only the switch's value counts, whether the field is on or not.
  const QString account = FltIsKazn->Value ? RptAcc304_05() : RptAcc201_01();
  QString sql = QStringLiteral("INSERT INTO ") + WorkTable() +
                QStringLiteral("(IsDoc,DateDoc,NumDoc,SumPrv,CBC,COSGU,Comm) SELECT 1,Prv.DateDoc,Prv.NumDoc,SUM(Prv.SumPrv),") + cbc +
                QStringLiteral(",LEFT(") + comm + QStringLiteral(",250) FROM BUHPROV Prv LEFT OUTER JOIN BANKDORDER Doc ON Doc.Code=Prv.Doc_Id") +
                QStringLiteral(" AND lower(Prv.Table_Id)='border' WHERE ") + PlanIdCondSql(QStringLiteral("Prv.Plan_Id")) + QStringLiteral(" AND ") +
                AccOrSubAccCondSql(QStringLiteral("Prv.Cre"), account);
  if (CurrentBudCode() != 0) sql += QStringLiteral(" AND Prv.BudCode=") + SqlIntLiteral(CurrentBudCode());
  QString deb, cre;
  // An empty debit condition means the centre is not restricted, so the credit side is not asked
  // either. Otherwise an entry passes when either of its sides belongs to the centre.
  CouCondition(QString(), OwnCouNo(), FltCou, deb, QStringLiteral("Prv.DebReg"));
  if (!deb.isEmpty()) {
    CouCondition(QString(), OwnCouNo(), FltCou, cre, QStringLiteral("Prv.CreReg"));
    sql += QStringLiteral(" AND ((") + deb + QStringLiteral(") OR (") + cre + QStringLiteral("))");
  }
  QString where;
  GetWhere(where);
  if (!where.trimmed().isEmpty()) sql += QStringLiteral(" AND ") + where;
  sql += QStringLiteral(" GROUP BY Prv.DateDoc,Prv.NumDoc,") + cbc + QLatin1Char(',') + comm;
  return sql;
}

// The order of the inserts matters. The subtotals are summed while the table holds document rows
// alone, and the total is then taken from the subtotals: documents of 100 and 50 give a subtotal
// of 150 and a total of 150, where summing all rows would give 300.
void TGridRasKasRasByDoc::PrepareQuery() {
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  const QString t = WorkTable();
  // A table left under this name would make the CREATE fail.
  DropTableQuiet(&q, t);
  RunReportStep(q, QStringLiteral("CREATE TEMP TABLE ") + t +
              QStringLiteral("(IsAll SMALLINT NULL,IsDoc SMALLINT NULL,DateDoc TIMESTAMP(0) NULL,NumDoc VARCHAR(10) NULL,"
                             "SumPrv NUMERIC(19,4) NULL,CBC VARCHAR(25) NULL,COSGU VARCHAR(3) NULL,Comm VARCHAR(250) NULL)"));
  try {
    RunReportStep(q, DocumentRowsSql());
    RunReportStep(q, QStringLiteral("INSERT INTO ") + t + QStringLiteral("(IsDoc,SumPrv,CBC,COSGU) SELECT 0,SUM(SumPrv),CBC,COSGU FROM ") + t +
                QStringLiteral(" GROUP BY CBC,COSGU"));
    RunReportStep(q, QStringLiteral("INSERT INTO ") + t + QStringLiteral("(IsAll,SumPrv) SELECT 1,SUM(SumPrv) FROM ") + t +
                QStringLiteral(" WHERE IsDoc=0"));
    // Has to run before the drop below, as the query opened here reads the working table.
    PrepareAndOpenQuery();
  } catch (...) {
    DropTableQuiet(&q, t);
    throw;
  }
  DropTableQuiet(&q, t);
}

void TGridRasKasRasByDoc::BuildQuery() {
  TGridTools::BuildQuery();
  // Nulls first: each subtotal above its documents, the grand total last.
  qSelect->SQL().Assign({QStringLiteral("SELECT IsAll,IsDoc,DateDoc,NumDoc,SumPrv,CBC,COSGU,Comm FROM ") + WorkTable(),
                         QStringLiteral("ORDER BY IsAll NULLS FIRST,CBC NULLS FIRST,COSGU NULLS FIRST,IsDoc NULLS FIRST,"
                                        "DateDoc NULLS FIRST,NumDoc NULLS FIRST")});
}

void TGridRasKasRasByDoc::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  // Number and date get no columns of their own; SetupFields writes them into the CBC column.
  List << QStringLiteral("Документ;CBC;20") << QStringLiteral("Сумма;SumPrv;15") << QStringLiteral("Комментарий;Comm;30");
}

void TGridRasKasRasByDoc::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  TField* cbc = DataSet->FindField(QStringLiteral("CBC"));
  if (!cbc) return;
  // Only the displayed text changes; the field keeps its code, which the subtotal branch still
  // reads.
  cbc->OnGetText = [DataSet](TField& F, QString& Text, bool) {
    if (DataSet->IsEmpty()) {
      Text = F.AsString();
      return;
    }
    if (DataSet->FieldByName(QStringLiteral("IsAll"))->AsInteger() == 1) {
      Text = QStringLiteral("ВСЕГО:");
    } else if (DataSet->FieldByName(QStringLiteral("IsDoc"))->AsInteger() == 1) {
      QStringList parts;
      // A document numbered 12 shows as four spaces, "№ 12" and "от" with its date. A missing
      // number or date drops its own part, and with both missing only the indent remains.
      const QString num = DataSet->FieldByName(QStringLiteral("NumDoc"))->AsString().trimmed();
      if (!num.isEmpty()) parts << QStringLiteral("№ ") + num;
      TField* date = DataSet->FieldByName(QStringLiteral("DateDoc"));
      if (!date->IsNull() && !date->AsDateTime().IsZero()) parts << QStringLiteral("от ") + DateToStrDmy(date->AsDateTime());
      Text = QStringLiteral("    ") + parts.join(QLatin1Char(' '));
    } else {
      Text = FullAccountText(F.AsString(), QString(), DataSet->FieldByName(QStringLiteral("COSGU"))->AsString());
    }
  };
}
