#include "GridKasSOCBC.h"

#include "AmbDBGridView.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "BandedHeader.h"
#include "Budget.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "StrUtils.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "GridPrintParms.h"
#include "GridTemplate.h"
#include "KasFlt.h"
#include "KasSection.h"
#include "MTable.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtCore/QHash>
#include <algorithm>
#include <vector>

namespace {

const QString kCbc = QStringLiteral("tmp_CBC");
QString Num(int N) { return QString::number(N); }

// Characters of an amount up to hundreds of millions with its separators, and of "Кон.сальдо".
constexpr int kAmountWidth = 14;
constexpr int kDateWidth = 11;

}  // namespace

int TGridKasSOCBC::ServerCodeLimit = 530;

TGridKasSOCBC::TGridKasSOCBC(QWidget* Parent) : TGridPrint(Parent), QCols(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("GridKasSOCBC"));
  UseStandardPrint = true;
  EnsureDBFlt(this);
  qSelect->SetDatabaseName(kasrep::CashDatabaseName());
  QCols->SetDatabaseName(qSelect->DatabaseName());
  SetActions(MakeActionSet({actFilter}));
  SetStoreColumns(true);
  // Hundreds of code columns are not measured cell by cell: each takes the width of an amount.
  SetAutoWidth(false);
  auto* flt = static_cast<TDBFlt*>(Flt);
  flt->Title = QStringLiteral("Фильтр для Сальдо-оборотной ведомости по КБК");
  const auto atEnd = [flt] { return FltFieldCount(flt, nullptr); };
  const QDate today = QDate::currentDate();
  auto* beg = static_cast<TFltNumeric*>(CreateFltField(QStringLiteral("TFltDateSimple"), flt, nullptr, QStringLiteral("DateDoc"), QString(),
                                                       QStringLiteral("Начало"), QStringLiteral("FltBeg"), atEnd()));
  beg->SetValue(TDateTime::EncodeDate(today.year(), today.month(), 1).Value());
  beg->SetIsOn(true);
  auto* end = static_cast<TFltNumeric*>(CreateFltField(QStringLiteral("TFltDateSimple"), flt, nullptr, QStringLiteral("DateDoc"), QString(),
                                                       QStringLiteral("Окончание"), QStringLiteral("FltEnd"), atEnd()));
  end->SetValue(TDateTime::EncodeDate(today.year(), today.month(), today.daysInMonth()).Value());
  end->SetIsOn(true);
  FltBeg = beg;
  FltEnd = end;
  FltCou = AddCouFilter(flt, QStringLiteral("RegCode"));
  if (kasrep::KasHasFondStat()) {
    FltFondStat = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QStringLiteral("FondStat"), QString(),
                                                           QStringLiteral("Фондовые"), QStringLiteral("FltFondStat"), atEnd()));
    FltFondStat->SetIsOn(true);
  }
  // The window builds its own conditions from these fields.
  for (TFltField* f : {FltBeg, FltEnd, static_cast<TFltField*>(FltCou), static_cast<TFltField*>(FltFondStat)})
    if (f) f->ToSQL = false;
  Grid->HeaderLines = 2;
  resize(1000, 480);
}

TGridKasSOCBC::~TGridKasSOCBC() {
  if (FRows) SetDataSet(nullptr);
}

QStringList TGridKasSOCBC::WorkTables() { return {kCbc}; }

TDateTime TGridKasSOCBC::DateBeg() const { return TDateTime(static_cast<TFltNumeric*>(FltBeg)->Value()); }
TDateTime TGridKasSOCBC::DateEnd() const { return TDateTime(static_cast<TFltNumeric*>(FltEnd)->Value()); }

TCustomGridPrintParms* TGridKasSOCBC::CreatePrintParms() {
  TCustomGridPrintParms* parms = TGridPrint::CreatePrintParms();
  if (auto* p = dynamic_cast<TGridPrintParms*>(parms)) p->Orientation = 1;
  return parms;
}

void TGridKasSOCBC::UpdateCaption() {
  QString t = QStringLiteral("Сальдо-оборотная ведомость по КБК ") + PeriodText(false, DateBeg(), DateEnd());
  if (CurrentBudCode() != 0) t += QStringLiteral(" (") + CurrentBudName().trimmed() + QLatin1Char(')');
  setWindowTitle(t);
}

QString TGridKasSOCBC::FondPart(const QString& Prefix, bool Balances) const {
  if (!FltFondStat || !FltFondStat->GetIsOn()) return {};
  if (Balances ? !kasrep::KassOstHasFondStat() : !kasrep::KasHasFondStat()) return {};
  // Spelled so that the planner sees how few rows it drops (the same rows as COALESCE(…,0)=0).
  if (!FltFondStat->Value) return QStringLiteral(" AND (") + Prefix + QStringLiteral("FondStat IS NULL OR ") + Prefix + QStringLiteral("FondStat=0)");
  return QStringLiteral(" AND ") + Prefix + QStringLiteral("FondStat=1");
}

QString TGridKasSOCBC::CouPart(const QString& Expr) const {
  QString sql;
  CouCondition(QString(), OwnCouNo(), FltCou, sql, Expr);
  return sql.isEmpty() ? QString() : QStringLiteral(" AND (") + sql + QLatin1Char(')');
}

void TGridKasSOCBC::BuildTables(TAmbQuery* Q) {
  const QString bud = CurrentBudCode() != 0 ? QStringLiteral(" AND BudCode=") + SqlIntLiteral(CurrentBudCode()) : QString();
  const QString koBud = CurrentBudCode() != 0 ? QStringLiteral(" AND KO.BudCode=") + SqlIntLiteral(CurrentBudCode()) : QString();
  const QString beg = SqlDateLiteral(DateBeg()), end = SqlDateLiteral(DateEnd());
  const QString ostWhere = bud + FondPart(QString(), true) + CouPart(QStringLiteral("RegCode"));
  const QString koWhere = FondPart(QStringLiteral("KO."), false) + koBud + CouPart(QStringLiteral("CBC.RegCode"));
  const QString code = QStringLiteral("COALESCE(CBC.CBC,'')||COALESCE(CBC.COSGU,'')");
  kasrep::DropQuiet(Q, WorkTables());
  const QString d0 = kasrep::Scalar(Q, {QStringLiteral("SELECT to_char(MAX(DateReg),'YYYY-MM-DD HH24:MI:SS') FROM KassOst WHERE DateReg<=") + beg + ostWhere});
  const QString d0Lit = d0.isEmpty() ? QString() : SqlStrLiteral(d0) + QStringLiteral("::timestamp");
  const QString since = d0.isEmpty() ? QString() : QStringLiteral(" AND KO.DateDoc>=") + d0Lit;
  const bool withCodes = kasrep::KassOstHasCBC();
  Currency opening;
  // The table is made from one statement, so that the server may read the orders in parallel
  // (it never does for an INSERT … SELECT).
  QStringList parts;
  if (withCodes) {
    // Per code the balance of its day and the signed order lines since; a positive opening is
    // a receipt of the opening line, a negative one an expense; a code netting to 0 has none.
    QStringList opens;
    if (!d0.isEmpty())
      opens << QStringLiteral("SELECT COALESCE(CBC,'')||COALESCE(COSGU,'') CBC,SumOst x FROM KassOst WHERE DateReg=") + d0Lit + ostWhere;
    opens << QStringLiteral("SELECT ") + code + QStringLiteral(" CBC,CASE COALESCE(KO.FlgDir,0) WHEN 0 THEN CBC.SumAll ELSE -CBC.SumAll END x") +
                 QStringLiteral(" FROM KASSORDER KO,KassCBC CBC WHERE KO.DateDoc<") + beg + since + QStringLiteral(" AND KO.Code=CBC.KOCode") + koWhere;
    parts << QStringLiteral("SELECT 0::smallint,(CASE WHEN s>=0 THEN 0 ELSE 1 END)::smallint,NULL::timestamp(0),CBC::varchar(28),abs(s)::numeric(19,4)") +
                 QStringLiteral(" FROM (SELECT CBC,SUM(x) s FROM (") + opens.join(QStringLiteral(" UNION ALL ")) +
                 QStringLiteral(") o GROUP BY CBC HAVING SUM(x)<>0) z");
  }
  parts << QStringLiteral("SELECT 1::smallint,COALESCE(KO.FlgDir,0)::smallint,KO.DateDoc::timestamp(0),(") + code +
               QStringLiteral(")::varchar(28),SUM(CBC.SumAll)::numeric(19,4) FROM KASSORDER KO,KassCBC CBC WHERE KO.DateDoc>=") + beg +
               QStringLiteral(" AND KO.DateDoc<=") + end + QStringLiteral(" AND KO.Code=CBC.KOCode") + koWhere +
               QStringLiteral(" GROUP BY 2,3,4 HAVING SUM(CBC.SumAll)<>0");
  const QStringList steps{QStringLiteral("CREATE TEMP TABLE ") + kCbc + QStringLiteral("(NN,FlgDir,DateDoc,CBC,SumAll) AS ") +
                          parts.join(QStringLiteral(" UNION ALL "))};
  kasrep::Exec(Q, steps);
  if (!withCodes) {
    if (!d0.isEmpty()) {
      const QString s = kasrep::Scalar(Q, {QStringLiteral("SELECT SUM(SumOst) FROM KassOst WHERE DateReg=") + d0Lit + ostWhere});
      if (!s.isEmpty()) opening = Currency::Parse(s);
    }
    Q->Close();
    RunQueryLines(Q, true, {QStringLiteral("SELECT COALESCE(KO.FlgDir,0),SUM(CBC.SumAll) FROM KASSORDER KO,KassCBC CBC WHERE KO.DateDoc<") + beg + since +
                            QStringLiteral(" AND KO.Code=CBC.KOCode") + koWhere + QStringLiteral(" GROUP BY 1")});
    for (Q->First(); !Q->Eof(); Q->Next()) {
      const Currency v = Q->Fields(1)->IsNull() ? Currency() : Q->Fields(1)->AsCurrency();
      opening = Q->Fields(0)->AsInteger() == 0 ? opening + v : opening - v;
    }
    Q->Close();
  }
  Codes.clear();
  QCols->Close();
  RunQueryLines(QCols.get(), true, {QStringLiteral("SELECT DISTINCT CBC FROM ") + kCbc + QStringLiteral(" ORDER BY CBC")});
  for (QCols->First(); !QCols->Eof(); QCols->Next()) Codes << QCols->Fields(0)->AsString();
  QCols->Close();
  if (Codes.size() > ServerCodeLimit) {
    FNewRows = PivotRows(Q, withCodes, opening);
    return;
  }

  // The lines go straight to the list: a table of hundreds of columns would cost its catalog
  // rows, its writing and its drop, for a few dozen lines read once.
  // Every line in one narrow pass, its cells gathered into arrays in code order and read out
  // by place: the n-th code is the n-th in code order, as the codes' query reads them. The
  // total line sums the days, the closing line the opening and the days; a cell without lines
  // of its code and direction stays empty, a balance only on a line that sums no line at all.
  // Numbers keep their exact value and the type of a stored amount.
  const QString money = QStringLiteral("::numeric(19,4)");
  QStringList cells, empty;
  for (int n = 1; n <= Codes.size(); ++n) {
    cells << QStringLiteral("i[%1] i_%2,ou[%1] o_%2,sa[%1] s_%2").arg(n).arg(n - 1);
    empty << QStringLiteral("NULL%1,NULL%1,NULL%1").arg(money);
  }
  const QString closing = withCodes ? QStringLiteral(" UNION ALL SELECT 3,NULL,CBC,o,SUM(s) FROM c GROUP BY CBC,o") : QString();
  const QString closingLine = withCodes ? QStringLiteral(" UNION ALL SELECT 3,NULL,3,EXISTS(SELECT 1 FROM c)") : QString();
  QString lines = QStringLiteral("SELECT nn,datedoc,") + (cells.isEmpty() ? QString() : cells.join(QLatin1Char(',')) + QLatin1Char(',')) +
                  QStringLiteral("inallsum,ouallsum,allsum FROM (WITH c AS (SELECT NN,DateDoc,CBC,CASE WHEN FlgDir=0 THEN 0 ELSE 1 END o,SUM(SumAll) s FROM ") + kCbc +
                  QStringLiteral(" WHERE FlgDir IS NOT NULL GROUP BY 1,2,3,4),") +
                  QStringLiteral("k AS (SELECT CBC,(dense_rank() OVER (ORDER BY CBC))::int n FROM (SELECT DISTINCT CBC FROM ") + kCbc + QStringLiteral(") d),") +
                  // Each line numbered, so that its cells join on numbers.
                  QStringLiteral("l AS (SELECT NN,DateDoc,(row_number() OVER ())::int+3 id,true src FROM c GROUP BY 1,2") +
                  QStringLiteral(" UNION ALL SELECT 2,NULL,2,EXISTS(SELECT 1 FROM c WHERE NN=1)") + closingLine + QStringLiteral("),") +
                  QStringLiteral("e AS (SELECT COALESCE(l.id,u.NN) id,k.n,SUM(u.s) FILTER (WHERE u.o=0) i,SUM(u.s) FILTER (WHERE u.o=1) ou FROM (") +
                  QStringLiteral("SELECT NN,DateDoc,CBC,o,s FROM c UNION ALL SELECT 2,NULL,CBC,o,SUM(s) FROM c WHERE NN=1 GROUP BY CBC,o") + closing +
                  QStringLiteral(") u JOIN k ON k.CBC=u.CBC LEFT JOIN l ON u.NN<2 AND l.id>3 AND l.NN=u.NN") +
                  QStringLiteral(" AND COALESCE(l.DateDoc,'-infinity')=COALESCE(u.DateDoc,'-infinity') GROUP BY 1,2)") +
                  // An array cast once types every cell read out of it.
                  QStringLiteral(" SELECT l.NN::smallint nn,l.DateDoc::timestamp(0) datedoc,SUM(e.i)") + money + QStringLiteral(" inallsum,SUM(e.ou)") + money +
                  QStringLiteral(" ouallsum,(CASE WHEN l.src THEN COALESCE(SUM(e.i),0)-COALESCE(SUM(e.ou),0) END)") + money + QStringLiteral(" allsum,") +
                  QStringLiteral("array_agg(e.i ORDER BY k.n)") + money + QStringLiteral("[] i,array_agg(e.ou ORDER BY k.n)") + money + QStringLiteral("[] ou,") +
                  QStringLiteral("array_agg(CASE WHEN l.src THEN COALESCE(e.i,0)-COALESCE(e.ou,0) END ORDER BY k.n)") + money + QStringLiteral("[] sa") +
                  QStringLiteral(" FROM l LEFT JOIN k ON true LEFT JOIN e ON e.id=l.id AND e.n=k.n GROUP BY l.id,l.NN,l.DateDoc,l.src) y");
  if (!withCodes) {
    // The opening line carries only the total, the closing line it and the total line's balance.
    const QString frame = QStringLiteral("NULL::timestamp(0),") + (empty.isEmpty() ? QString() : empty.join(QLatin1Char(',')) + QLatin1Char(',')) +
                          QStringLiteral("NULL") + money + QStringLiteral(",NULL") + money + QLatin1Char(',');
    const QString open = opening.ToString(4) + money;
    lines = QStringLiteral("WITH y AS (") + lines + QStringLiteral(") SELECT * FROM y UNION ALL SELECT 0::smallint,") + frame + open +
            QStringLiteral(" UNION ALL SELECT 3::smallint,") + frame + QStringLiteral("(") + open +
            QStringLiteral("+COALESCE((SELECT AllSum FROM y WHERE nn=2),0))") + money;
  }
  FSelect = lines + QStringLiteral(" ORDER BY 1,2 NULLS FIRST");
}

// The same lines as the server's statement: a day's cell is the sum of its code's lines of that
// direction or empty, the balance never empty; the total and closing lines sum as SUM does.
std::unique_ptr<TMTable> TGridKasSOCBC::PivotRows(TAmbQuery* Q, bool WithCodes, const Currency& Opening) const {
  auto rows = std::make_unique<TMTable>();
  rows->CreateField(QStringLiteral("nn"), ftSmallint);
  rows->CreateField(QStringLiteral("datedoc"), ftDateTime);
  for (int n = 0; n < Codes.size(); ++n)
    for (const char* p : {"i_", "o_", "s_"}) rows->CreateField(QLatin1String(p) + Num(n), ftCurrency);
  for (const char* f : {"inallsum", "ouallsum", "allsum"}) rows->CreateField(QLatin1String(f), ftCurrency);
  rows->Open();
  const int width = 2 + 3 * int(Codes.size()) + 3;
  const int inAll = width - 3, outAll = width - 2, all = width - 1;
  QHash<QString, int> code;
  for (int n = 0; n < Codes.size(); ++n) code.insert(Codes[n], n);
  using TRow = std::vector<Variant>;
  const auto add = [](Variant& Cell, const Currency& Sum) { Cell = Cell.IsNull() ? Variant(Sum) : Variant(Cell.ToCurrency() + Sum); };
  std::vector<TRow> lines;
  RunQueryLines(Q, true, {QStringLiteral("SELECT NN,DateDoc,CBC,CASE WHEN FlgDir=0 THEN 0 ELSE 1 END,SUM(SumAll) FROM ") + kCbc +
                          QStringLiteral(" GROUP BY 1,2,3,4 ORDER BY 1,2 NULLS FIRST")});
  for (Q->First(); !Q->Eof(); Q->Next()) {
    const int nn = Q->Fields(0)->AsInteger();
    const Variant day = Q->Fields(1)->IsNull() ? Variant::Null() : Variant(Q->Fields(1)->AsDateTime());
    if (lines.empty() || lines.back()[0].ToInt() != nn || lines.back()[1].IsNull() != day.IsNull() ||
        (!day.IsNull() && lines.back()[1].ToDateTime() != day.ToDateTime())) {
      lines.emplace_back(size_t(width), Variant::Null());
      lines.back()[0] = Variant(nn);
      lines.back()[1] = day;
    }
    if (Q->Fields(4)->IsNull()) continue;
    const Currency sum = Q->Fields(4)->AsCurrency();
    const int out = Q->Fields(3)->AsInteger();
    add(lines.back()[size_t(2 + 3 * code.value(Q->Fields(2)->AsString()) + out)], sum);
    add(lines.back()[size_t(out == 0 ? inAll : outAll)], sum);
  }
  Q->Close();
  const auto value = [](const Variant& Cell) { return Cell.IsNull() ? Currency() : Cell.ToCurrency(); };
  for (TRow& r : lines) {
    for (int n = 0; n < Codes.size(); ++n) r[size_t(4 + 3 * n)] = Variant(value(r[size_t(2 + 3 * n)]) - value(r[size_t(3 + 3 * n)]));
    r[size_t(all)] = Variant(value(r[size_t(inAll)]) - value(r[size_t(outAll)]));
  }
  const auto sumOf = [&](std::initializer_list<int> Blocks, int Nn) {
    TRow s(size_t(width), Variant::Null());
    s[0] = Variant(Nn);
    for (const TRow& r : lines)
      if (std::find(Blocks.begin(), Blocks.end(), r[0].ToInt()) != Blocks.end())
        for (int i = 2; i < width; ++i)
          if (!r[size_t(i)].IsNull()) add(s[size_t(i)], r[size_t(i)].ToCurrency());
    return s;
  };
  lines.push_back(sumOf({1}, 2));
  if (WithCodes) {
    lines.push_back(sumOf({0, 2}, 3));
  } else {
    TRow open(size_t(width), Variant::Null());
    open[0] = Variant(0);
    open[size_t(all)] = Variant(Opening);
    TRow close(size_t(width), Variant::Null());
    close[0] = Variant(3);
    close[size_t(all)] = Variant(Opening + value(lines.back()[size_t(all)]));
    lines.insert(lines.begin(), std::move(open));
    lines.push_back(std::move(close));
  }
  for (const TRow& r : lines) rows->AppendRecord(r);
  rows->First();
  return rows;
}

void TGridKasSOCBC::PrepareQuery() {
  std::unique_ptr<TAmbQuery> q = std::make_unique<TAmbQuery>();
  q->SetDatabaseName(qSelect->DatabaseName());
  FNewRows.reset();
  kasrep::WithWorkTables(q.get(), WorkTables(), [this, &q] {
    BuildTables(q.get());
    if (FNewRows) {
      TGridPrint::PrepareQuery();
      SetRebuildColumns(true);
      SetDataSet(FNewRows.get());
      FRows = std::move(FNewRows);
      AfterOpen();
    } else {
      if (FRows) {
        SetDataSet(qSelect);
        FRows.reset();
        SetRebuildColumns(true);
      }
      PrepareAndOpenQuery();
    }
  });
}

void TGridKasSOCBC::BuildQuery() {
  TGridPrint::BuildQuery();
  qSelect->SQL().Assign({FSelect});
}

void TGridKasSOCBC::GetColumns(QStringList& List) { List.clear(); }

void TGridKasSOCBC::SetupFields(TDataSet* DataSet) {
  TGridPrint::SetupFields(DataSet);
  if (!DataSet) return;
  // Each label would otherwise lay out every column again: hundreds of codes made it quadratic.
  // The columns are rebuilt from the fields right after.
  DataSet->DisableControls();
  const std::unique_ptr<TDataSet, void (*)(TDataSet*)> enable(DataSet, [](TDataSet* D) { D->EnableControls(); });
  QString money;
  GetMoneyFormat(money);
  for (int i = 0; i < DataSet->FieldCount(); ++i) {
    TField* f = DataSet->Fields(i);
    const QString n = f->FieldName().toLower();
    if (n.startsWith(QLatin1String("i_"))) f->SetDisplayLabel(QStringLiteral("Приход"));
    else if (n.startsWith(QLatin1String("o_"))) f->SetDisplayLabel(QStringLiteral("Расход"));
    else if (n.startsWith(QLatin1String("s_"))) f->SetDisplayLabel(QStringLiteral("Сальдо"));
    if (n != QLatin1String("nn") && n != QLatin1String("datedoc")) {
      f->SetDisplayFormat(money);
      f->SetDisplayWidth(kAmountWidth);
    } else if (n == QLatin1String("datedoc")) {
      f->SetDisplayWidth(kDateWidth);
    }
  }
  if (TField* f = DataSet->FindField(QStringLiteral("InAllSum"))) f->SetDisplayLabel(QStringLiteral("Приход"));
  if (TField* f = DataSet->FindField(QStringLiteral("OuAllSum"))) f->SetDisplayLabel(QStringLiteral("Расход"));
  if (TField* f = DataSet->FindField(QStringLiteral("AllSum"))) f->SetDisplayLabel(QStringLiteral("Итого"));
  if (TField* f = DataSet->FindField(QStringLiteral("NN"))) f->SetVisible(false);
  if (TField* f = DataSet->FindField(QStringLiteral("DateDoc"))) {
    f->SetDisplayLabel(QStringLiteral("Дата"));
    f->OnGetText = [DataSet](TField& F, QString& Text, bool) {
      TField* nn = DataSet->FindField(QStringLiteral("NN"));
      switch (nn ? nn->AsInteger() : 1) {
        case 0: Text = QStringLiteral("Нач.сальдо"); break;
        case 2: Text = QStringLiteral("ИТОГО"); break;
        case 3: Text = QStringLiteral("Кон.сальдо"); break;
        default: Text = F.IsNull() ? QString() : DateToStrDmy(F.AsDateTime());
      }
    };
  }
}

void TGridKasSOCBC::RebuildColumns() {
  FillViewColumnsFromFields(GetGridIntf());
  SetGroupedHeader(
      Grid,
      [this](const QString& Field) -> THeaderGroup {
        const QString f = Field.toLower();
        if (f.size() > 2 && f[1] == QLatin1Char('_') && (f[0] == QLatin1Char('i') || f[0] == QLatin1Char('o') || f[0] == QLatin1Char('s'))) {
          const int n = f.mid(2).toInt();
          const QString code = n < Codes.size() ? Codes[n].trimmed() : QString();
          return {QString::number(n), code.isEmpty() ? QStringLiteral(" ") : code};
        }
        if (f == QLatin1String("inallsum") || f == QLatin1String("ouallsum")) return {QStringLiteral("all"), QStringLiteral("Всего")};
        return {};
      },
      3);
}

void TGridKasSOCBC::AfterReopen() {
  TGridPrint::AfterReopen();
  UpdateCaption();
}
