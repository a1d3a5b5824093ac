#include "GridRasKasRas.h"

#include "AmbDBGridView.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "FieldConvert.h"
#include "FormFltRasKasRas.h"
#include "GridPrintParms.h"
#include "GridTemplate.h"
#include "MTable.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StrUtils.h"

#include <algorithm>
#include <numeric>
#include <QtCore/QHash>
#include <QtWidgets/QCheckBox>
#include <map>
#include <vector>

namespace {

TRasKasRasState NewState() {
  TRasKasRasState s;
  const QDate today = QDate::currentDate();
  s.DateMin = TDateTime::EncodeDate(today.year(), today.month(), 1);
  s.DateMax = TDateTime::EncodeDate(today.year(), today.month(), today.daysInMonth());
  return s;
}

constexpr int kAmountWidth = 14;

// A detail row's place: nulls first, as the report has always sorted them.
struct TRowKey {
  bool HasReg = false;
  int Reg = 0;
  bool HasDate = false;
  double Date = 0;
  bool operator<(const TRowKey& O) const {
    if (HasReg != O.HasReg) return !HasReg;
    if (Reg != O.Reg) return Reg < O.Reg;
    if (HasDate != O.HasDate) return !HasDate;
    return Date < O.Date;
  }
};

}  // namespace

TRasKasRasState& RasKasRasState() {
  static TRasKasRasState s = NewState();
  return s;
}

TGridRasKasRas::TGridRasKasRas(QWidget* Parent) : TGridPrint(Parent) {
  setObjectName(QStringLiteral("GridRasKasRas"));
  UseStandardPrint = true;
  // The period is chosen before the first build; cancelling leaves the window unopened.
  AskFilter = true;
  // Hundreds of code columns are not measured cell by cell: each takes the width of an amount.
  SetAutoWidth(false);
  CouNo = OwnCouNo();
  qSelect->SetDatabaseName(CurrentDatabaseName());
  Account = RasKasRasState().IsKazn ? RptAcc304_05() : RptAcc201_01();
  KeyFields = QStringLiteral("NN");
  Grid->HeaderLines = 2;
  setWindowTitle(QStringLiteral("Расшифровка кассового расхода"));
  resize(1000, 480);
}

TGridRasKasRas::~TGridRasKasRas() {
  if (FRows) SetDataSet(nullptr);
}

QString TGridRasKasRas::CommonCond(const QString& AccountCond) const {
  QString sql = QStringLiteral(" AND ") + PlanIdCondSql(QStringLiteral("Plan_Id")) + QStringLiteral(" AND ") + AccountCond;
  if (CurrentBudCode() != 0) sql += QStringLiteral(" AND BudCode=") + SqlIntLiteral(CurrentBudCode());
  QString deb, cre;
  CouCondition(QString(), CouNo, nullptr, deb, QStringLiteral("DebReg"));
  if (!deb.isEmpty()) {
    CouCondition(QString(), CouNo, nullptr, cre, QStringLiteral("CreReg"));
    sql += QStringLiteral(" AND ((") + deb + QStringLiteral(") OR (") + cre + QStringLiteral("))");
  }
  return sql;
}

QString TGridRasKasRas::ExpenseCond() const { return AccOrSubAccCondSql(QStringLiteral("Cre"), Account); }

QString TGridRasKasRas::RestorationCond() const {
  return QStringLiteral("(") + AccOrSubAccCondSql(QStringLiteral("Deb"), RptAcc304_05()) + QStringLiteral(" AND NOT(") +
         AccOrSubAccCondSql(QStringLiteral("Cre"), RptAcc304_04()) + QStringLiteral("))");
}

QString TGridRasKasRas::TurnoverSql() const {
  const TRasKasRasState& s = RasKasRasState();
  const QString reg = s.ByCou ? QStringLiteral("CreReg") : QStringLiteral("NULL::integer");
  const QString day = s.ByDay ? QStringLiteral("DateReg") : QStringLiteral("NULL::timestamp");
  const QString period = QStringLiteral(" WHERE DateReg>=") + SqlDateLiteral(s.DateMin) + QStringLiteral(" AND DateReg<=") + SqlDateLiteral(s.DateMax);
  // The code and its COSGU (25 and 3 characters by their columns) fit the 28 characters the
  // report's code has always had, so no row's code needs cutting.
  const auto part = [&](const char* Side, const char* Sign, const QString& Cond) {
    const QString code = QStringLiteral("COALESCE(") + QLatin1String(Side) + QStringLiteral("CBC,'')||COALESCE(") + QLatin1String(Side) +
                         QStringLiteral("COSGU,'')");
    return QStringLiteral("SELECT ") + reg + QStringLiteral(" Reg,") + day + QStringLiteral(" DateReg,") + code + QStringLiteral(" CBC,") +
           QLatin1String(Sign) + QStringLiteral("SumPrv SumPrv FROM BUHPROV") + period + CommonCond(Cond);
  };
  QString rows = part("Cre", "", ExpenseCond());
  // Restorations come in negative under the debit side's code.
  if (s.IsKazn) rows += QStringLiteral(" UNION ALL ") + part("Deb", "-", RestorationCond());
  // The day comes as its text: a month has few days, so each is read once (BuildRows). The sum
  // keeps the entries' money type, read straight as an amount rather than as decimal text.
  // The rows come unsorted: only the few distinct codes need an order, and BuildRows gives it
  // them rather than have the server sort every cell by its code.
  return QStringLiteral("SELECT 1 NN,Reg,DateReg::text DayText,CBC,SUM(SumPrv)::NUMERIC(19,4) SumPrv FROM (") + rows +
         QStringLiteral(") t GROUP BY Reg,DateReg,CBC");
}

Currency TGridRasKasRas::OpeningBalance(TAmbQuery& Query) const {
  const TRasKasRasState& s = RasKasRasState();
  // Both sums in one statement: one round trip.
  const QString sum = QStringLiteral("SELECT SUM(SumPrv) FROM BUHPROV WHERE DateReg>=") + SqlDateLiteral(TDateTime::EncodeDate(s.DateMin.Year(), 1, 1)) +
                      QStringLiteral(" AND DateReg<") + SqlDateLiteral(s.DateMin);
  const QString restoration = s.IsKazn ? QStringLiteral("(") + sum + CommonCond(RestorationCond()) + QStringLiteral(")") : QStringLiteral("NULL::numeric");
  Query.Close();
  RunQueryLines(&Query, true, {QStringLiteral("SELECT (") + sum + CommonCond(ExpenseCond()) + QStringLiteral("),") + restoration});
  const auto value = [&](int I) { return Query.Fields(I)->IsNull() ? Currency() : Query.Fields(I)->AsCurrency(); };
  const Currency balance = value(0) - value(1);
  Query.Close();
  return balance;
}

std::unique_ptr<TMTable> TGridRasKasRas::BuildRows() {
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  const Currency opening = OpeningBalance(q);
  struct TCell {
    TRowKey Key;
    int Code;
    Variant Sum;
  };
  std::vector<TCell> cells;
  Codes.clear();
  // The codes as they first come, each cell holding its code's place among them.
  QHash<QString, int> codeAt;
  QStringList seen;
  // Every row is read at once, in one plain statement: a cursor would copy the rows after its
  // first batch into a store on the server and hand them over in a second round trip.
  q.AllResults = true;
  RunQueryLines(&q, true, {TurnoverSql()});
  TField* const reg = q.Fields(1);
  TField* const date = q.Fields(2);
  TField* const cbc = q.Fields(3);
  TField* const sum = q.Fields(4);
  QHash<QString, double> days;
  cells.reserve(size_t(q.RecordCount()));
  for (q.First(); !q.Eof(); q.Next()) {
    const QString code = cbc->AsString();
    auto at = codeAt.constFind(code);
    if (at == codeAt.constEnd()) {
      at = codeAt.insert(code, int(seen.size()));
      seen << code;
    }
    TCell c;
    c.Key.HasReg = !reg->IsNull();
    c.Key.Reg = c.Key.HasReg ? reg->AsInteger() : 0;
    c.Key.HasDate = !date->IsNull();
    if (c.Key.HasDate) {
      const QString text = date->AsString();
      auto it = days.constFind(text);
      if (it == days.constEnd()) {
        const QByteArray utf8 = text.toUtf8();
        it = days.insert(text, amb::PgTextToStorage(ftDateTime, utf8.constData(), utf8.size()).ToDateTime().Value());
      }
      c.Key.Date = it.value();
    }
    c.Code = at.value();
    c.Sum = sum->IsNull() ? Variant::Null() : Variant(sum->AsCurrency());
    cells.push_back(std::move(c));
  }
  q.Close();
  // The columns in the order the server sorts the codes; codes its collation holds equal
  // fall by their characters, as the server breaks such ties.
  std::vector<int> order(size_t(seen.size()));
  std::iota(order.begin(), order.end(), 0);
  {
    const QCollator collator = amb::DatabaseTextCollator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(seen.size()));
    for (const QString& code : seen) keys.push_back(collator.sortKey(code));
    std::sort(order.begin(), order.end(), [&](int A, int B) {
      const int r = keys[size_t(A)].compare(keys[size_t(B)]);
      return r != 0 ? r < 0 : seen[A] < seen[B];
    });
  }
  std::vector<int> column(order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    column[size_t(order[i])] = int(i);
    Codes << seen[order[i]];
  }
  for (TCell& c : cells) c.Code = column[size_t(c.Code)];

  const int n = int(Codes.size());
  const int width = 3 + n + 1;
  const int all = width - 1;
  using TRow = std::vector<Variant>;
  const auto add = [](Variant& Cell, const Variant& Sum) {
    if (Sum.IsNull()) return;
    Cell = Cell.IsNull() ? Sum : Variant(Cell.ToCurrency() + Sum.ToCurrency());
  };
  std::map<TRowKey, TRow> details;
  for (const TCell& c : cells) {
    auto it = details.find(c.Key);
    if (it == details.end()) {
      TRow r(size_t(width), Variant::Null());
      r[0] = Variant(1);
      if (c.Key.HasReg) r[1] = Variant(c.Key.Reg);
      if (c.Key.HasDate) r[2] = Variant(TDateTime(c.Key.Date));
      it = details.emplace(c.Key, std::move(r)).first;
    }
    add(it->second[size_t(3 + c.Code)], c.Sum);
    add(it->second[size_t(all)], c.Sum);
  }
  TRow total(size_t(width), Variant::Null());
  total[0] = Variant(2);
  for (const auto& [key, r] : details)
    for (int i = 3; i < width; ++i) add(total[size_t(i)], r[size_t(i)]);
  TRow open(size_t(width), Variant::Null());
  open[0] = Variant(0);
  open[size_t(all)] = Variant(opening);
  TRow close(size_t(width), Variant::Null());
  close[0] = Variant(3);
  close[size_t(all)] = Variant(total[size_t(all)].IsNull() ? opening : opening + total[size_t(all)].ToCurrency());

  auto rows = std::make_unique<TMTable>();
  rows->CreateField(QStringLiteral("nn"), ftSmallint);
  rows->CreateField(QStringLiteral("reg"), ftInteger);
  rows->CreateField(QStringLiteral("datereg"), ftDateTime);
  for (int i = 0; i < n; ++i) rows->CreateField(QStringLiteral("i_") + QString::number(i), ftCurrency);
  rows->CreateField(QStringLiteral("i_allsum"), ftCurrency);
  rows->Open();
  rows->AppendRecord(open);
  for (const auto& [key, r] : details) rows->AppendRecord(r);
  rows->AppendRecord(total);
  rows->AppendRecord(close);
  rows->First();
  return rows;
}

void TGridRasKasRas::PrepareQuery() {
  std::unique_ptr<TMTable> rows = BuildRows();
  TGridPrint::PrepareQuery();
  SetRebuildColumns(true);
  SetDataSet(rows.get());
  FRows = std::move(rows);
  AfterOpen();
}

void TGridRasKasRas::BuildQuery() {
  // The rows are spread on the client; the grid's own query stays idle.
  TGridPrint::BuildQuery();
}

void TGridRasKasRas::GetColumns(QStringList& List) { List.clear(); }

void TGridRasKasRas::SetupFields(TDataSet* DataSet) {
  TGridPrint::SetupFields(DataSet);
  if (!DataSet) return;
  // Each label would otherwise lay out every column again; the columns are rebuilt right after.
  DataSet->DisableControls();
  const std::unique_ptr<TDataSet, void (*)(TDataSet*)> enable(DataSet, [](TDataSet* D) { D->EnableControls(); });
  const TRasKasRasState& s = RasKasRasState();
  QString money;
  GetMoneyFormat(money);
  for (int i = 0; i < DataSet->FieldCount(); ++i) {
    TField* f = DataSet->Fields(i);
    const QString name = f->FieldName().toLower();
    if (!name.startsWith(QLatin1String("i_"))) continue;
    f->SetDisplayFormat(money);
    f->SetDisplayWidth(kAmountWidth);
    if (name == QLatin1String("i_allsum")) {
      f->SetDisplayLabel(QStringLiteral("Итого"));
    } else {
      const int n = name.mid(2).toInt();
      const QString code = n < Codes.size() ? Codes[n] : QString();
      f->SetDisplayLabel(code.isEmpty() ? QStringLiteral(" ") : code);
      // A code is one word the heading cannot wrap: the column holds it whole, so that codes
      // alike in their first digits stay apart.
      f->SetDisplayWidth(std::max(kAmountWidth, int(code.size()) + 1));
    }
  }
  TField* nn = DataSet->FindField(QStringLiteral("NN"));
  if (nn) nn->SetVisible(false);
  if (TField* f = DataSet->FindField(QStringLiteral("Reg"))) {
    f->SetDisplayLabel(QStringLiteral("ЦОУ"));
    f->SetVisible(s.ByCou);
    f->OnGetText = [](TField& F, QString& Text, bool) { Text = F.IsNull() ? QString() : CouName(F.AsInteger()); };
  }
  if (TField* f = DataSet->FindField(QStringLiteral("DateReg"))) {
    f->SetDisplayLabel(QStringLiteral("Дата"));
    f->SetDisplayWidth(11);
    f->OnGetText = [nn](TField& F, QString& Text, bool) {
      switch (nn ? nn->AsInteger() : 1) {
        case 0: Text = QStringLiteral("Нач.сальдо"); break;
        case 2: Text = QStringLiteral("ИТОГО"); break;
        case 3: Text = QStringLiteral("Кон.сальдо"); break;
        default: Text = F.IsNull() ? QString() : DateToStrDmy(F.AsDateTime());
      }
    };
  }
}

void TGridRasKasRas::RebuildColumns() {
  FillViewColumnsFromFields(GetGridIntf());
  THeaderSections& top = Grid->HeaderSections();
  top.Clear();
  TDBGridColumns& columns = Grid->Columns();
  for (int i = 0; i < columns.Count(); ++i) {
    THeaderSection* h = top.Add();
    h->Caption = columns[i]->Caption();
    h->ColumnIndex = i;
    h->Alignment = taCenter;
    h->WordWrap = true;
  }
  Grid->HeaderChanged();
}

bool TGridRasKasRas::EditFilter() {
  TRasKasRasState& s = RasKasRasState();
  TFormFltRasKasRas form(this);
  form.Setup(s.DateMin, s.DateMax, s.IsKazn, s.ByDay, s.ByCou, CouNo);
  if (!form.Run()) return false;
  s.DateMin = form.DateMin();
  s.DateMax = form.DateMax();
  s.IsKazn = form.EIsKazn->isChecked();
  s.ByDay = form.EByDay->isChecked();
  s.ByCou = form.EByCou->isChecked();
  CouNo = form.Reg();
  Account = s.IsKazn ? RptAcc304_05() : RptAcc201_01();
  return true;
}

void TGridRasKasRas::AfterReopen() {
  TGridPrint::AfterReopen();
  const TRasKasRasState& s = RasKasRasState();
  setWindowTitle(QStringLiteral("Расшифровка кассового расхода ") + PeriodText(false, s.DateMin, s.DateMax));
}

TCustomGridPrintParms* TGridRasKasRas::CreatePrintParms() {
  TCustomGridPrintParms* parms = TGridPrint::CreatePrintParms();
  if (auto* p = dynamic_cast<TGridPrintParms*>(parms)) p->Orientation = 1;
  return parms;
}
