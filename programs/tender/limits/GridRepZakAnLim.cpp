/*
 * Measures how much of a year's received limits went to each configured indicator and whether that
 * keeps within the indicator's bound. The window turns its filters into parameters with Params,
 * RepZakAnLimSql makes one statement of them, and PrepareQuery opens it and copies the two yearly
 * volumes into Volumes. The SQL computes amounts and percentages; the bound in money is worked out
 * here, row by row, from Volumes, both for the cell texts and for the mark drawn beside the
 * percentage. So Volumes has to be set before a row can show a meaningful bound. The plan window
 * reuses all of this and switches the source table through IsPlan.
 */
#include "GridRepZakAnLim.h"

#include "AmbDBGridView.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DMBmp.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "DisplayFormats.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "GridPrintParms.h"
#include "SqlUtils.h"
#include "WindowActions.h"
#include "ZakLimDistr.h"
#include "ZakTypeRef.h"
#include "ZakSqlParts.h"

#include <QtCore/QDate>
#include <QtGui/QPainter>

namespace {

// A missing dataset, a missing field and NULL all read as 0, which the callers take as no bound or
// as a row that is not the annual volume.
int FieldInt(const TDataSet* Ds, const char* Name) {
  TField* f = Ds ? Ds->FindField(QLatin1String(Name)) : nullptr;
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

}  // namespace

// Builds the statement in steps: Rec sums the received limits by code, Ann totals those on
// procurement codes, Spent sums the documents by indicator and code, Kept drops the codes that are
// not procurements, Excl totals the single-supplier and defence part of Kept, and Ind lists the
// year's indicators with their sums. Ind starts from the configuration, so an indicator without
// spending still gets a row, with a NULL amount.
QStringList RepZakAnLimSql(const TZakAnLimParams& P) {
  // The year is a half-open range: for 2024, from 1 January 2024 up to but not including 1 January
  // 2025, so a time of day on 31 December still falls inside.
  const QString y1 = SqlDateLiteral(TDateTime::EncodeDate(P.Year, 1, 1));
  const QString y2 = SqlDateLiteral(TDateTime::EncodeDate(P.Year + 1, 1, 1));
  const QString year = SqlIntLiteral(P.Year);
  const QString prvCond = SqlAnd({PlanIdCondSql(QStringLiteral("Prv.Plan_Id")),
                               P.BudCode ? QStringLiteral("Prv.BudCode=") + SqlIntLiteral(P.BudCode) : QString(), P.PrvCouCond,
                               AccOrSubAccCondSql(QStringLiteral("Prv.Deb"), P.Acc501_05),
                               AccOrSubAccCondSql(QStringLiteral("Prv.Cre"), P.Acc_501_12), QStringLiteral("Prv.DateReg>=") + y1,
                               QStringLiteral("Prv.DateReg<") + y2});
  // Codes in one width and the database's collation whatever column they come from, so that
  // they match the pairs that are not procurements alike.
  const auto code = [](const QString& Expr, const char* Type) {
    return QStringLiteral("CAST(%1 AS %2) COLLATE \"default\"").arg(Expr, QLatin1String(Type));
  };
  // One arg call fills both %1 with the alias of the rows under test. Those rows turn NULL codes
  // into empty strings beforehand, because a NULL would never equal a listed code.
  const QString procurement = QStringLiteral("NOT EXISTS (SELECT 1 FROM ZakCbcNoZak Src WHERE Src.COSGU=%1.COSGU AND Src.Cbc=%1.CBC)");
  const QString table = P.Plan ? QStringLiteral("ZakPlanHdr") : QStringLiteral("ZakHdr");
  const QString amount = P.Plan ? QStringLiteral("Zak.BegCost") : QStringLiteral("Zak.Cost");
  // A join passed in by the caller has to define the alias Typ with a SingleSrc column, as Spent
  // reads it.
  const QString typJoin = P.TypJoin.isEmpty() ? ZakTypeRef()->GetJoin(QStringLiteral("Typ"), QStringLiteral("Zak.TypeCode")) : P.TypJoin;
  // The annual volume: the received limits less the codes that are not procurements. Each
  // indicator: what its procurement types spent on procurement codes, with its bounds; its share
  // of the annual volume (less the single-supplier and defence spending where it counts from
  // that), none when the base is zero.
  const QString base = P.Plan ? QStringLiteral("a.v")
                              : QStringLiteral("CASE WHEN COALESCE(i.FromSum,0)=0 THEN a.v ELSE a.v-COALESCE(e.v,0) END");
  // Ann and Excl are sums without GROUP BY, so each is exactly one row even when nothing matches,
  // and joining them without a condition neither drops nor multiplies rows. With an annual volume
  // of 1000, exclusions of 200 and an indicator amount of 120, the share is 12 % when FromSum is 0
  // and, for procurements, 120*100/800 = 15 % when it is 1. The CASE has no ELSE, so a zero base
  // gives NULL instead of a division error. PlanSum stays NULL here; SetupFields supplies its
  // text.
  return {
      QStringLiteral("WITH Rec AS (SELECT ") + code(QStringLiteral("COALESCE(Prv.DebCBC,'')"), "VARCHAR(25)") + QStringLiteral(" CBC, ") +
          code(QStringLiteral("COALESCE(Prv.DebCOSGU,'')"), "VARCHAR(3)") + QStringLiteral(" COSGU, SUM(Prv.SumPrv)::NUMERIC(19,4) s FROM BUHPROV Prv WHERE ") +
          prvCond + QStringLiteral(" GROUP BY COALESCE(Prv.DebCBC,''), COALESCE(Prv.DebCOSGU,'')),"),
      QStringLiteral(" Ann AS (SELECT SUM(r.s)::NUMERIC(19,4) v FROM Rec r WHERE ") + procurement.arg(QStringLiteral("r")) + QStringLiteral("),"),
      QStringLiteral(" Spent AS (SELECT Cfg.Id, ") + code(QStringLiteral("COALESCE(Zak.CBC,'')"), "VARCHAR(25)") + QStringLiteral(" CBC, ") +
          code(QStringLiteral("COALESCE(Zak.COSGU,'')"), "VARCHAR(3)") + QStringLiteral(" COSGU, SUM(") + amount +
          QStringLiteral(")::NUMERIC(19,4) s, COALESCE(Typ.SingleSrc,0) SingleSrc, COALESCE(Zak.ForGuard,0) ForGuard FROM ") + table +
          QStringLiteral(" Zak JOIN ZakAnLimCfgLst CfgLst ON CfgLst.TypCode=Zak.TypeCode JOIN ZakAnLimCfg Cfg ON CfgLst.HdrCode=Cfg.Id AND Cfg.y=") +
          year + QLatin1Char(' ') + typJoin + QStringLiteral(" WHERE Zak.DateBeg>=") + y1 + QStringLiteral(" AND Zak.DateBeg<") + y2 +
          QStringLiteral(" GROUP BY Cfg.Id, COALESCE(Zak.CBC,''), COALESCE(Zak.COSGU,''), COALESCE(Typ.SingleSrc,0), COALESCE(Zak.ForGuard,0)),"),
      QStringLiteral(" Kept AS (SELECT * FROM Spent k WHERE ") + procurement.arg(QStringLiteral("k")) + QStringLiteral("),"),
      QStringLiteral(" Excl AS (SELECT SUM(s)::NUMERIC(19,4) v FROM Kept WHERE SingleSrc<>0 OR ForGuard<>0),"
                     " Ind AS (SELECT c.Id, (SELECT SUM(k.s)::NUMERIC(19,4) FROM Kept k WHERE k.Id=c.Id) FactSum, c.MinPrc, c.MaxPrc, c.FromSum"
                     " FROM ZakAnLimCfg c WHERE c.y=") + year + QStringLiteral(")"),
      QStringLiteral("SELECT Tmp.IsSum, Tmp.NN, Tmp.Id, Cfg.Name, Tmp.FactSum, Tmp.FactPrc, Tmp.PlanSum, Tmp.MinPrc, Tmp.MaxPrc, Tmp.FromSum,"
                     " Tmp.AnnSum, Tmp.ExclSum"),
      // Both halves typed alike, as the work table's columns were: money and percentages read as
      // money.
      QStringLiteral("FROM (SELECT 1::SMALLINT IsSum, 0::SMALLINT NN, NULL::INT Id, a.v::NUMERIC(19,4) FactSum, NULL::NUMERIC(19,4) FactPrc,"
                     " NULL::NUMERIC(19,4) PlanSum, NULL::INT MinPrc, NULL::INT MaxPrc, NULL::SMALLINT FromSum, a.v::NUMERIC(19,4) AnnSum,"
                     " e.v::NUMERIC(19,4) ExclSum FROM Ann a, Excl e"),
      QStringLiteral(" UNION ALL SELECT 0::SMALLINT, 2::SMALLINT, i.Id::INT, i.FactSum::NUMERIC(19,4), (CASE WHEN COALESCE(a.v,0)<>0 AND ") + base +
          QStringLiteral("<>0 THEN ROUND(i.FactSum*100.0/(") + base +
          QStringLiteral("),4) END)::NUMERIC(19,4), NULL::NUMERIC(19,4), i.MinPrc::INT, i.MaxPrc::INT, i.FromSum::SMALLINT, a.v::NUMERIC(19,4),"
                         " e.v::NUMERIC(19,4) FROM Ind i, Ann a, Excl e) Tmp"),
      QStringLiteral("LEFT OUTER JOIN ZakAnLimCfg Cfg ON Cfg.Id=Tmp.Id"),
      QStringLiteral("ORDER BY Tmp.IsSum DESC, Tmp.Id")};
}

// Any row would do as the source, since all carry the same two values. The annual-volume row comes
// back even when the year has no indicators, so the volumes can be read then too.
TZakAnLimVolumes ZakAnLimVolumesOf(TDataSet* DataSet) {
  const auto money = [DataSet](const char* Name) {
    TField* f = DataSet && DataSet->Active() && !DataSet->IsEmpty() ? DataSet->FindField(QLatin1String(Name)) : nullptr;
    return f && !f->IsNull() ? f->AsCurrency() : Currency();
  };
  return {money("AnnSum"), money("ExclSum")};
}

// A percentage of 0 means that the bound is not set. If both are given, the lower one wins and
// MaxPrc is ignored. With MinPrc 15, FromSum 1 and volumes of 1000 and 200 the result is Lower, 15
// %, 120.00.
TZakAnLimBound ZakAnLimBoundOf(int MinPrc, int MaxPrc, int FromSum, const TZakAnLimVolumes& V) {
  TZakAnLimBound b;
  if (MinPrc != 0) {
    b.Kind = TZakAnLimBound::Lower;
    b.Prc = MinPrc;
  } else if (MaxPrc != 0) {
    b.Kind = TZakAnLimBound::Upper;
    b.Prc = MaxPrc;
  } else {
    return b;
  }
  // Exactly 1 selects the reduced base; any other FromSum takes the whole annual volume.
  Currency base = FromSum == 1 ? V.AnnualVolume - V.ExcludedVolume : V.AnnualVolume;
  // More excluded than received (no receipts yet, say) leaves nothing to take a share of.
  if (base < Currency()) base = Currency();
  // Prc × base / 100 straight to kopecks: a rounding to 4 decimals first could move a half.
  const std::int64_t kopecks = amb::DivRound(static_cast<__int128>(base.Raw()) * b.Prc, 100 * 100, TRoundMode::HalfAway);
  // Raw values count ten-thousandths, so a kopeck is 100 of them. For 15 % of 10.10:
  // 101000*15/10000 = 151.5, rounded to 152 kopecks, stored as raw 15200, that is 1.52. The
  // product is taken in 128 bits because it may not fit in 64.
  b.Amount = Currency::FromRaw(kopecks * 100);
  return b;
}

int ZakAnLimPicture(const TZakAnLimBound& Bound, Currency FactSum) {
  switch (Bound.Kind) {
    case TZakAnLimBound::Lower: return FactSum < Bound.Amount ? 25 : 24;
    case TZakAnLimBound::Upper: return FactSum <= Bound.Amount ? 24 : 25;
    default: return 0;
  }
}

// ---- the window ----

TGridRepZakAnLim::TGridRepZakAnLim(QWidget* Parent) : TGridPrint(Parent) {
  setObjectName(QStringLiteral("GridRepZakAnLim"));
  BaseCaption = QStringLiteral("Анализ по лимитам (закупки)");
  setWindowTitle(BaseCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  UseStandardPrint = true;
  SetActions(MakeActionSet({actPrint, actFilter, actRefresh}));
  SetStoreColumns(true);
  auto* flt = EnsureDBFlt(this);
  AddLimitYearCouFilters(flt, QStringLiteral("Tmp"), FltYear, FltCou);
  AskFilter = true;
  Grid->HeaderLines = 2;
  Grid->OnDrawColumnCell = [this](TAmbDBGrid* G, QPainter* P, const QRect& R, TColumn* Column, TGridDrawState) {
    if (!Column || Column->FieldName().compare(QLatin1String("FactPrc"), Qt::CaseInsensitive) != 0 || !DMBmp) return;
    TDataSet* ds = GetDataSet();
    const int row = G->rowAt(R.center().y());
    if (!ds || row < 0) return;
    int picture = 0;
    {
      // RowPicture reads the dataset's current row, so the row being painted is made active for
      // that call; the inner block ends the scope before anything is drawn.
      TActiveRowScope scope(*ds, G->GridModel()->DataSetRow(row));
      picture = RowPicture();
    }
    if (!picture) return;
    const QPixmap pm = DMBmp->ImageList.Pixmap(DMBmp->GetImageIndex(picture));
    P->drawPixmap(R.left() + 2, R.top() + (R.height() - pm.height()) / 2, pm);
  };
  resize(760, 360);
}

// A filter that is off, or a value of zero or less, falls back to the current year. The cast is
// unchecked: FltYear has to be null or a numeric filter.
int TGridRepZakAnLim::Year() const {
  auto* y = static_cast<TFltNumeric*>(FltYear);
  const int v = y && y->GetIsOn() ? int(y->Value()) : 0;
  return v > 0 ? v : QDate::currentDate().year();
}

// IsPlan is virtual, so this must not be called from the base constructor, where the plan window's
// override is not yet in effect. TypJoin stays empty, which selects the reference's own join.
TZakAnLimParams TGridRepZakAnLim::Params() const {
  TZakAnLimParams p;
  p.Year = Year();
  p.BudCode = CurrentBudCode();
  p.PrvCouCond = FltCondOn(FltCou, QStringLiteral("Prv.DebReg"));
  p.Acc501_05 = RptAcc501_05();
  p.Acc_501_12 = RptAcc_501_12();
  p.Plan = IsPlan();
  return p;
}

// The annual-volume row has no bound of its own, so it gets neither a bound text nor a picture.
TZakAnLimBound TGridRepZakAnLim::RowBound() const {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty() || FieldInt(ds, "IsSum") != 0) return {};
  return ZakAnLimBoundOf(FieldInt(ds, "MinPrc"), FieldInt(ds, "MaxPrc"), FieldInt(ds, "FromSum"), Volumes);
}

int TGridRepZakAnLim::RowPicture() const {
  TDataSet* ds = GetDataSet();
  TField* fact = ds && ds->Active() && !ds->IsEmpty() ? ds->FindField(QStringLiteral("FactSum")) : nullptr;
  return ZakAnLimPicture(RowBound(), fact && !fact->IsNull() ? fact->AsCurrency() : Currency());
}

TCustomGridPrintParms* TGridRepZakAnLim::CreatePrintParms() {
  TCustomGridPrintParms* parms = TGridPrint::CreatePrintParms();
  if (auto* p = dynamic_cast<TGridPrintParms*>(parms)) {
    p->Orientation = 0;
    p->CutColumn = true;
  }
  return parms;
}

void TGridRepZakAnLim::BuildQuery() {
  TGridPrint::BuildQuery();
  qSelect->SQL().Assign(RepZakAnLimSql(Params()));
}

// Two captions occur twice; the bands made in RebuildColumns tell them apart. The MinPrc column
// shows the upper bound as well when that is the one in force.
void TGridRepZakAnLim::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Контролируемый показатель;Cfg.Name;15") << QStringLiteral("Сумма;Tmp.FactSum;14") << QStringLiteral("%;Tmp.FactPrc;10")
       << QStringLiteral("Сумма;Tmp.PlanSum;20") << QStringLiteral("%;Tmp.MinPrc;10");
}

// The volumes come from the result itself, so they are read after the open. RowBound then uses
// this copy for each row, and it has to be renewed with every reopen.
void TGridRepZakAnLim::PrepareQuery() {
  if (TAmbDatabase* db = FindAmbDatabase(qSelect->DatabaseName())) EnsureCouTable(db);
  PrepareAndOpenQuery();
  Volumes = ZakAnLimVolumesOf(GetDataSet());
}

void TGridRepZakAnLim::AfterReopen() {
  setWindowTitle(BaseCaption + QStringLiteral(" за ") + QString::number(Year()) + QStringLiteral(" год"));
  // The bounds read in money only once the volumes are known, after the columns were first fitted
  // to rows that showed none: fitted again, and the percentage made room for its mark.
  ApplyAutoWidth();
  // Runs after the automatic fit, which could otherwise take the added room away again. The 4
  // pixels cover the 2 left of the mark, as drawn by OnDrawColumnCell, and 2 after it.
  IAmbDBGrid* g = GetGridIntf();
  for (int i = 0; g && DMBmp && i < g->GetColumnCount(); ++i) {
    QString name;
    g->GetColumnFieldName(i, name);
    if (name.compare(QLatin1String("FactPrc"), Qt::CaseInsensitive) == 0)
      g->SetColumnWidth(i, g->GetColumnWidth(i) + DMBmp->ImageList.Pixmap(0).width() + 4);
  }
}

void TGridRepZakAnLim::RebuildColumns() {
  TGridPrint::RebuildColumns();
  THeaderSections& top = Grid->HeaderSections();
  top.Clear();
  TDBGridColumns& columns = Grid->Columns();
  THeaderSection* done = nullptr;
  THeaderSection* limits = nullptr;
  for (int i = 0; i < columns.Count(); ++i) {
    const QString f = columns[i]->FieldName().toLower();
    // A reference to one of the two pointers, not a copy: the section created for the first column
    // of a band is stored in done or limits, and the next column of that band finds it there. With
    // a copy each column would open a band of its own. The caption is chosen by comparing
    // addresses for the same reason. Columns with an unlisted field name join the first band.
    THeaderSection*& band = f == QLatin1String("factsum") || f == QLatin1String("factprc") ? done
                            : f == QLatin1String("plansum") || f == QLatin1String("minprc") ? limits
                                                                                             : done;
    THeaderSection* s = nullptr;
    if (f == QLatin1String("name")) {
      s = top.Add();
      s->Lines = 2;
    } else {
      if (!band) {
        band = top.Add();
        band->Caption = &band == &done ? QStringLiteral("Осуществлено") : QStringLiteral("Ограничения");
        band->Alignment = taCenter;
        band->WordWrap = true;
      }
      s = band->Sections.Add();
    }
    s->Caption = columns[i]->Caption();
    s->Alignment = taCenter;
    s->WordWrap = true;
    s->ColumnIndex = i;
  }
  Grid->HeaderChanged();
}

void TGridRepZakAnLim::SetupFields(TDataSet* DataSet) {
  TGridPrint::SetupFields(DataSet);
  if (!DataSet) return;
  // Hidden but still needed: the bound, the picture and the row title are worked out from these
  // fields.
  for (const char* f : {"IsSum", "NN", "Id", "MaxPrc", "FromSum", "AnnSum", "ExclSum"})
    if (TField* field = DataSet->FindField(QLatin1String(f))) field->SetVisible(false);
  if (TField* f = DataSet->FindField(QStringLiteral("FactPrc"))) f->SetDisplayFormat(QStringLiteral("###0.00;; "));
  auto annual = [DataSet] { return FieldInt(DataSet, "IsSum") != 0; };
  // The annual-volume row has a NULL Id and so finds no name in ZakAnLimCfg; its title is supplied
  // here.
  if (TField* f = DataSet->FindField(QStringLiteral("Name")))
    f->OnGetText = [annual](TField& F, QString& Text, bool) { Text = annual() ? QStringLiteral("Годовой объем закупок") : F.AsString(); };
  // Goes through RowBound instead of the field's own value, which is 0 or NULL when just the upper
  // bound is set. MinPrc 0 with MaxPrc 5 reads "не более 5%".
  if (TField* f = DataSet->FindField(QStringLiteral("MinPrc")))
    f->OnGetText = [this](TField&, QString& Text, bool) {
      const TZakAnLimBound b = RowBound();
      Text = b.Kind == TZakAnLimBound::Lower   ? QStringLiteral("не менее ") + QString::number(b.Prc) + QLatin1Char('%')
             : b.Kind == TZakAnLimBound::Upper ? QStringLiteral("не более ") + QString::number(b.Prc) + QLatin1Char('%')
                                               : QString();
    };
  if (TField* f = DataSet->FindField(QStringLiteral("PlanSum")))
    f->OnGetText = [this](TField&, QString& Text, bool) {
      const TZakAnLimBound b = RowBound();
      const QString amount = FormatCurr(MoneyDisplayFormat(), b.Amount);
      Text = b.Kind == TZakAnLimBound::Lower   ? QStringLiteral("от ") + amount
             : b.Kind == TZakAnLimBound::Upper ? QStringLiteral("до ") + amount
                                               : QString();
    };
}

// Replaces the caption set by the base constructor; AfterReopen appends the year to BaseCaption,
// so setting the window title alone would not last.
TGridRepZakAnLimPlan::TGridRepZakAnLimPlan(QWidget* Parent) : TGridRepZakAnLim(Parent) {
  setObjectName(QStringLiteral("GridRepZakAnLimPlan"));
  BaseCaption = QStringLiteral("Анализ по лимитам (план)");
  setWindowTitle(BaseCaption);
}
