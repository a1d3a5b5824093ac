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
#include "TempTableBuild.h"
#include "WindowActions.h"
#include "ZakSqlParts.h"

#include <QtCore/QDate>

namespace {

const QString kTmp = QStringLiteral("#Tmp");

}  // namespace

QStringList RepZakLimDistrFillSql(const TZakLimDistrParams& P) {
  const QString y1 = SqlDateLiteral(TDateTime::EncodeDate(P.Year, 1, 1));
  const QString y2 = SqlDateLiteral(TDateTime::EncodeDate(P.Year + 1, 1, 1));
  QStringList s;
  s << QStringLiteral("DROP TABLE IF EXISTS tmp_Tmp")
    << QStringLiteral(
           "CREATE TEMP TABLE tmp_Tmp (Nn SMALLINT NULL, IsAll SMALLINT NULL, IsRec SMALLINT NULL, Id INT NULL, CBC VARCHAR(25) NULL,"
           " COSGU VARCHAR(3) NULL, OKPD VARCHAR(12) NULL, SumRep NUMERIC(19,4) NULL, SumAll NUMERIC(19,4) NULL,"
           " SumDif NUMERIC(19,4) NULL, SumOst NUMERIC(19,4) NULL)")
    << QStringLiteral("CREATE INDEX ON tmp_Tmp (Id)") << QStringLiteral("CREATE INDEX ON tmp_Tmp (CBC, COSGU)");
  const QString prvCond =
      SqlAnd({PlanIdCondSql(QStringLiteral("Prv.Plan_Id")), P.BudCode ? QStringLiteral("Prv.BudCode=") + SqlIntLiteral(P.BudCode) : QString(),
           P.PrvCouCond, AccOrSubAccCondSql(QStringLiteral("Prv.Deb"), P.Acc501_05), AccOrSubAccCondSql(QStringLiteral("Prv.Cre"), P.Acc_501_12),
           QStringLiteral("Prv.DateReg>=") + y1, QStringLiteral("Prv.DateReg<") + y2});
  s << QStringLiteral("INSERT INTO tmp_Tmp (Nn, IsRec, CBC, COSGU, SumRep) SELECT 1, 0, COALESCE(Prv.DebCBC,''), COALESCE(Prv.DebCOSGU,''),"
                      " SUM(Prv.SumPrv) FROM BUHPROV Prv WHERE ") +
           prvCond + QStringLiteral(" GROUP BY COALESCE(Prv.DebCBC,''), COALESCE(Prv.DebCOSGU,'')");
  const QString docCond = QStringLiteral("Hdr.DateBeg>=") + y1 + QStringLiteral(" AND Hdr.DateBeg<") + y2;
  // A document with item lines counts by its lines only: whole documents are taken
  // only when they have none, and the lines go in as spending rows of their own.
  s << QStringLiteral("INSERT INTO tmp_Tmp (IsRec, Id, CBC, COSGU, OKPD, SumAll) SELECT 1, Hdr.Id, Hdr.CBC, Hdr.COSGU, Hdr.OKPD, Hdr.Cost"
                      " FROM ZakHdr Hdr WHERE ") +
           docCond + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM ZakLst Lst WHERE Lst.HdrCode=Hdr.Id AND Lst.HdrKind=1)");
  auto own = [](const char* F) {
    return QStringLiteral("CASE WHEN COALESCE(Lst.%1,'')='' THEN Hdr.%1 ELSE Lst.%1 END").arg(QLatin1String(F));
  };
  s << QStringLiteral("INSERT INTO tmp_Tmp (IsRec, Id, CBC, COSGU, OKPD, SumAll) SELECT 1, Hdr.Id, ") + own("CBC") + QStringLiteral(", ") +
           own("COSGU") + QStringLiteral(", ") + own("OKPD") +
           QStringLiteral(", SUM(Lst.SumAll) FROM ZakHdr Hdr JOIN ZakLst Lst ON Hdr.Id=Lst.HdrCode AND Lst.HdrKind=1 WHERE ") + docCond +
           QStringLiteral(" GROUP BY Hdr.Id, ") + own("CBC") + QStringLiteral(", ") + own("COSGU") + QStringLiteral(", ") + own("OKPD");
  if (P.Procurement == 1)
    s << QStringLiteral("DELETE FROM tmp_Tmp Dst USING ZakCbcNoZak Src WHERE Src.COSGU=Dst.COSGU AND Src.Cbc=Dst.CBC");
  else if (P.Procurement == 0)
    s << QStringLiteral(
        "DELETE FROM tmp_Tmp Dst WHERE NOT EXISTS (SELECT 1 FROM ZakCbcNoZak Src WHERE Src.COSGU=Dst.COSGU AND Src.Cbc=Dst.CBC)");
  s << QStringLiteral("INSERT INTO tmp_Tmp (Nn, IsRec, CBC, COSGU, SumAll) SELECT 1, 0, CBC, COSGU, SUM(SumAll) FROM tmp_Tmp WHERE IsRec=1"
                      " GROUP BY CBC, COSGU")
    << QStringLiteral("INSERT INTO tmp_Tmp (Nn, IsRec, CBC, COSGU, SumRep, SumAll, SumDif) SELECT 0, 0, CBC, COSGU, SUM(SumRep), SUM(SumAll),"
                      " SUM(COALESCE(SumRep,0)-COALESCE(SumAll,0)) FROM tmp_Tmp WHERE IsRec=0 GROUP BY CBC, COSGU")
    << QStringLiteral("DELETE FROM tmp_Tmp WHERE IsRec=0 AND Nn<>0")
    // A temporary table has no statistics of its own: without them the self-join is planned as
    // if the table were empty.
    << QStringLiteral("ANALYZE tmp_Tmp")
    << QStringLiteral("UPDATE tmp_Tmp Tmp SET SumOst=Cod.SumDif FROM tmp_Tmp Cod WHERE Cod.IsRec=0 AND Cod.CBC=Tmp.CBC AND Cod.COSGU=Tmp.COSGU")
    << QStringLiteral("INSERT INTO tmp_Tmp (IsAll, SumRep, SumAll, SumDif) SELECT 1, SUM(SumRep), SUM(SumAll), SUM(SumDif) FROM tmp_Tmp"
                      " WHERE IsRec=0");
  return s;
}

QStringList RepZakLimDistrListSql() {
  // The old server sorted NULL first: code rows (no OKPD) lead, the total row (IsAll 1) ends.
  return {QStringLiteral("SELECT Tmp.IsAll, Tmp.IsRec, Tmp.CBC, Tmp.COSGU, Tmp.OKPD, SUM(Tmp.SumAll) SumAll, SUM(Tmp.SumRep) SumRep,"
                         " SUM(Tmp.SumDif) SumDif, SUM(Tmp.SumOst) SumOst"),
          QStringLiteral("FROM tmp_Tmp Tmp"), QStringLiteral("GROUP BY Tmp.IsAll, Tmp.IsRec, Tmp.CBC, Tmp.COSGU, Tmp.OKPD"),
          QStringLiteral("ORDER BY Tmp.IsAll NULLS FIRST, Tmp.CBC NULLS FIRST, Tmp.COSGU NULLS FIRST, Tmp.IsRec NULLS FIRST,"
                         " Tmp.OKPD NULLS FIRST")};
}

TGridRepZakLimDistr::TGridRepZakLimDistr(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridRepZakLimDistr"));
  setWindowTitle(QStringLiteral("Распределение лимитов"));
  auto* flt = EnsureDBFlt(this);
  auto* year = static_cast<TFltNumeric*>(CreateFltField(QStringLiteral("TFltIntSimple"), flt, nullptr, QStringLiteral("y"), QString(),
                                                        QStringLiteral("Год"), QStringLiteral("FltYear"), FltFieldCount(flt, nullptr)));
  year->SetValue(QDate::currentDate().year());
  year->SetIsOn(true);
  year->CanInvert = false;
  year->ToSQL = false;
  FltYear = year;
  FltCou = AddCouRefFilter(flt, QStringLiteral("Reg"), nullptr, QString(), QStringLiteral("FltCou"));
  FltCou->ToSQL = false;
  auto* zak = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QStringLiteral("Zakup"), QString(),
                                                       QStringLiteral("Закупки (КБК)"), QStringLiteral("FltZakup"), FltFieldCount(flt, nullptr)));
  zak->Value = true;
  zak->IsNull = false;
  zak->SetIsOn(true);
  zak->CanInvert = false;
  zak->ToSQL = false;
  FltZakup = zak;
  AskFilter = true;
  qSelect->SetDatabaseName(CurrentDatabaseName());
  SetAutoSave(true);
  SetStoreColumns(true);
  SetActions(MakeActionSet({actFilter}));
  resize(900, 480);
}

int TGridRepZakLimDistr::Year() const {
  auto* y = static_cast<TFltNumeric*>(FltYear);
  const int v = y && y->GetIsOn() ? int(y->Value()) : 0;
  return v > 0 ? v : QDate::currentDate().year();
}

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
  qSelect->SQL().Assign(RepZakLimDistrListSql());
}

void TGridRepZakLimDistr::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("КБК;Tmp.CBC;12") << QStringLiteral("КОСГУ;Tmp.COSGU;10") << QStringLiteral("ОКПД;Tmp.OKPD;18")
       << QStringLiteral("Получено;SumRep;14") << QStringLiteral("Распределено;SumAll;14") << QStringLiteral("Остаток;SumDif;14");
}

void TGridRepZakLimDistr::PrepareQuery() {
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  RunDroppingTable(&q, kTmp, [&] {
    if (TAmbDatabase* db = FindAmbDatabase(qSelect->DatabaseName())) EnsureCouTable(db);
    for (const QString& stmt : RepZakLimDistrFillSql(Params())) RunQueryLines(&q, false, {stmt});
    PrepareAndOpenQuery();
  });
}

void TGridRepZakLimDistr::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  auto flag = [DataSet](const char* Name) {
    TField* f = DataSet->FindField(QLatin1String(Name));
    return f && !f->IsNull() && f->AsInteger() != 0;
  };
  for (const char* f : {"IsAll", "IsRec", "SumOst"})
    if (TField* field = DataSet->FindField(QLatin1String(f))) field->SetVisible(false);
  if (TField* f = DataSet->FindField(QStringLiteral("CBC")))
    f->OnGetText = [flag](TField& F, QString& Text, bool) {
      Text = flag("IsAll") ? QStringLiteral("ВСЕГО") : flag("IsRec") ? QString() : F.AsString();
    };
  if (TField* f = DataSet->FindField(QStringLiteral("COSGU")))
    f->OnGetText = [flag](TField& F, QString& Text, bool) { Text = flag("IsRec") ? QString() : F.AsString(); };
}
