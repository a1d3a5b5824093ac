/*
 * Fills two temporary tables with outgoing bills and their VAT split, then shows one of them as a
 * grid with a totals bar. A refresh runs PrepareQuery, which settles the grouping kind and
 * executes the statements of RefreshSql; BuildQuery selects from the table of that kind, and
 * AfterReopen sums the same table into the labels. Kind() reads the filter anew at each call and
 * decides the table, the columns, the sort fields and the packet's numbers alike, so a change to
 * one kind has to be carried through all of them. FormUnpaidPacket copies the remainders from the
 * working table and never goes back to the bills.
 */
#include "GridBilNoPay.h"

#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "BilFlt.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "Firm.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "AmbDBGrid.h"
#include "FormDate.h"
#include "PackPrintGridForm.h"
#include "PacketTable.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StornoBill.h"
#include "WindowActions.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {

// Gives the column definitions without a comma at either end, e.g. "SumPrc NUMERIC(19,4)
// NULL,SumTax NUMERIC(19,4) NULL", so the caller's CREATE text has to supply the commas around
// them.
QString MoneyCols(const QStringList& Names) {
  QStringList c;
  for (const QString& n : Names) c << n + QStringLiteral(" NUMERIC(19,4) NULL");
  return c.join(QLatin1Char(','));
}

// One list serves the CREATE statements, the grouped INSERT's columns and its SUM expressions.
// Target and source therefore keep the same order; a sum added here must also be a column that
// RefreshSql fills.
const QStringList kSums{QStringLiteral("SumPrc"), QStringLiteral("SumTax"), QStringLiteral("SumPay"), QStringLiteral("SumPayTax"),
                        QStringLiteral("SumRest"), QStringLiteral("SumRestTax")};

// For statements that return no rows. The query is closed before its text is replaced and again
// afterwards, so QTmp can be used for one statement after another; an exception passes to the
// caller.
void Run(TAmbQuery* Q, const QString& Sql) {
  Q->Close();
  RunQueryLines(Q, false, {Sql});
  Q->Close();
}

// SUM over no rows is NULL in SQL, so an empty list shows a zero amount here instead of failing in
// the conversion.
QString SumText(const Variant& V) { return QLatin1Char(' ') + MoneyTotalText(V.IsNull() ? Currency() : V.ToCurrency()) + QLatin1Char(' '); }

}  // namespace

TGridBilNoPay::TGridBilNoPay(QWidget* Parent) : TGridTools(Parent), QTmp(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("GridBilNoPay"));
  DesignCaption = QStringLiteral("Неоплаченные начисления");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  // The statements are complete text with their values written in, and some hold "::numeric"
  // casts, so colons must not be read as parameter marks. QTmp below needs the same.
  qSelect->SetParamCheck(false);
  QTmp->SetDatabaseName(qSelect->DatabaseName());
  QTmp->SetParamCheck(false);
  // The counter only grows, so a second window gets "_2" and a name is not used twice in one run
  // of the program, even after the earlier window has closed. Without the suffix two windows on
  // one connection would empty each other's tables.
  static int windows = 0;
  const QString suffix = QStringLiteral("_%1").arg(++windows);
  FBillTable = QStringLiteral("tmp_BilNoPay") + suffix;
  FGroupTable = QStringLiteral("tmp_BilNoPayEnd") + suffix;
  for (const QString& sql : CreateSql()) Run(QTmp.get(), sql);
  KeyFields = QString();
  DefaultOrder = QStringLiteral("CorName");
  SetStoreColumns(true);
  SetActions(MakeActionSet({actFilter, actSort}));
  AskFilter = true;

  TDBFlt* flt = EnsureDBFlt(this);
  flt->Title = QStringLiteral("Фильтр (") + DesignCaption + QLatin1Char(')');
  // The position of a new field is the number of fields already there, so the order of the calls
  // below is the order in the filter window.
  const auto at = [flt] { return FltFieldCount(flt, nullptr); };
  const auto field = [&](const char* Class, const char* Column, const QString& Title, const char* Key) {
    return CreateFltField(QLatin1String(Class), flt, nullptr, QLatin1String(Column), QString(), Title, QLatin1String(Key), at());
  };
  FltGrpType = qobject_cast<TFltSelectValue*>(field("TFltSelectValue", "GrpType", QStringLiteral("Тип группировки"), "FltGrpType"));
  FltGrpType->SetStrings({QStringLiteral("По требованиям=0"), QStringLiteral("По плательщику=1"), QStringLiteral("По договору=2")});
  FltGrpType->Value = Variant(std::int64_t(0));
  // The grouping is a choice read by Kind() and not a condition on bills, so it must stay out of
  // the WHERE text.
  FltGrpType->ToSQL = false;
  FltGrpType->SetIsOn(true);
  AddBilDateRegFilter(flt, QStringLiteral("Bil.DateReg"));
  field("TFltString", "Bil.NumReg", QStringLiteral("Регистрационный №"), "FltNumReg")->SetIsOn(false);
  field("TFltDate", "Bil.DateDem", QStringLiteral("Дата договора"), "FltDateDem")->SetIsOn(false);
  field("TFltString", "Bil.NumDem", QStringLiteral("№ договора"), "FltNumDem")->SetIsOn(false);
  if (TFltSelect* cor = AddCorRefSelect(flt, nullptr, at(), QStringLiteral("FltCor"), QStringLiteral("Плательщик"), QStringLiteral("Bil.SprPay"),
                                        QStringLiteral("Bil.CodePay"), false))
    cor->SetIsOn(false);
  AddBilPlaceFilter(flt, nullptr, QStringLiteral("Bil.Place"));
  // The same expression fills SumRest in RefreshSql; the two must change together, or the filter
  // would pick bills by another remainder than the one shown. The minimum of 0.01 makes switching
  // the field on enough to leave out bills with nothing remaining.
  FltBilRest = qobject_cast<TFltReal*>(
      field("TFltReal", "COALESCE(Bil.SumPrc,0)-COALESCE(Bil.SumPay,0)-COALESCE(Bil.SumStr,0)", QStringLiteral("Неоплач. остаток треб."), "FltBilRest"));
  FltBilRest->SetMinValue(0.01);
  FltBilRest->SetIsOn(false);
  FltNdsExist = qobject_cast<TFltBoolean*>(field("TFltBoolean", "SumTax", QStringLiteral("Есть НДС в треб."), "FltNdsExist"));
  FltNdsExist->Value = true;
  // SumTax is known only once the working table has been filled, so this condition is kept out of
  // the selection from Bill and applied by RefreshSql as a DELETE.
  FltNdsExist->ToSQL = false;
  FltNdsExist->SetIsOn(false);

  auto* totals = new QWidget(this);
  totals->setObjectName(QStringLiteral("PTotals"));
  auto* row = new QHBoxLayout(totals);
  row->setContentsMargins(4, 2, 4, 2);
  const auto pair = [&](const QString& Caption, const char* Name) {
    row->addWidget(new QLabel(Caption, totals));
    auto* value = new QLabel(totals);
    value->setObjectName(QLatin1String(Name));
    value->setFrameShape(QFrame::StyledPanel);
    row->addWidget(value);
    return value;
  };
  EShowCount = pair(QStringLiteral(" К-во "), "EShowCount");
  ESumPrc = pair(QStringLiteral(" Выставлено "), "ESumPrc");
  ESumTax = pair(QStringLiteral(" В т.ч.НДС "), "ESumTax");
  ESumPay = pair(QStringLiteral(" Оплачено "), "ESumPay");
  ESumPayTax = pair(QStringLiteral(" В т.ч.НДС "), "ESumPayTax");
  ESumRest = pair(QStringLiteral(" Остаток "), "ESumRest");
  ESumRestTax = pair(QStringLiteral(" В т.ч.НДС "), "ESumRestTax");
  row->addStretch(1);
  if (layout()) layout()->addWidget(totals);

  QMenu* utils = AddMenu("nUtils", QStringLiteral("Утилиты"), 0);
  NFormPacket = AddMenuItem(utils, "NFormPacket", QStringLiteral("Пакетная печать пл.документов по юр.лицам"), 0);
  connect(NFormPacket, &QAction::triggered, this, [this] { RunCommand([this] { FormUnpaidPacket(); }); });
  AskRegDate = [](TDateTime& Date) { return InputRequiredDate(QStringLiteral("Регистрационная дата"), Date); };
  ShowPacket = [](bool Mode) { ShowPackPrintGrid(Mode); };
  // Numbers and code words read right-aligned.
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (!Column) return;
    for (const char* name : {"NumReg", "NumDem", "CorShifr"})
      if (Column->FieldName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0) Alignment = taRightJustify;
  };
  // Matches the starting value of FltGrpType, so ApplyKind sees no change until the clerk picks
  // another grouping.
  SetSubType(QStringLiteral("0"));
  CollectActions();
  resize(1100, 520);
}

// The tables would otherwise stay until the connection ends. A failure, for instance on a lost
// connection, is swallowed because an exception leaving a destructor terminates the program.
TGridBilNoPay::~TGridBilNoPay() {
  try {
    Run(QTmp.get(), QStringLiteral("DROP TABLE IF EXISTS %1,%2").arg(FBillTable, FGroupTable));
  } catch (...) {
  }
}

// A value outside 0..2 counts as 0, as does a filter field not yet made, so callers can compare
// the result without checking it: 3 gives 0, 2 gives 2.
int TGridBilNoPay::Kind() const {
  const int k = FltGrpType ? FltGrpType->Value.ToInt() : 0;
  return k >= 0 && k <= 2 ? k : 0;
}

// Kinds 1 and 2 share the group table; they differ in whether the contract columns are filled.
QString TGridBilNoPay::KindTable() const { return Kind() == 0 ? FBillTable : FGroupTable; }

// Argument, the VAT rate, is a double while the sums are NUMERIC. PostgreSQL rounds to a given
// number of digits only for numeric, hence the casts where RefreshSql rounds the stored rate.
QStringList TGridBilNoPay::CreateSql() const {
  const QString rate = QStringLiteral("Argument DOUBLE PRECISION NULL");
  return {QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (KeyBill INT NULL, Place VARCHAR(8) NULL, NumReg VARCHAR(10) NULL,"
                         " DateReg TIMESTAMP(0) NULL, NumDem VARCHAR(30) NULL, DateDem TIMESTAMP(0) NULL, SprPay INT NULL,"
                         " CodePay INT NULL, %2, %3)")
              .arg(FBillTable, MoneyCols(kSums), rate),
          QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (Place VARCHAR(8) NULL, NumDem VARCHAR(30) NULL,"
                         " DateDem TIMESTAMP(0) NULL, SprPay INT NULL, CodePay INT NULL, %2, %3)")
              .arg(FGroupTable, MoneyCols(kSums), rate)};
}

// The order matters: tax of the bills, tax filter, paid and remaining tax, grouping, rate. With
// 1200 billed, 200 of it VAT, and 600 paid, SumPayTax is 600*200/1200 = 100 and SumRestTax 200-100
// = 100. With nothing paid SumPayTax stays NULL, counts as 0, and the whole 200 remains. The
// division is reached only for a non-zero SumPrc.
QStringList TGridBilNoPay::RefreshSql() {
  QString where;
  GetWhere(where);
  QString cond = QStringLiteral("Bil.FlgDir=0 AND ") + BillNotStornoSql(QStringLiteral("Bil"));
  AppendAndCond(cond, where);
  const QString b = FBillTable;
  // Made again when a reconnect has taken them away.
  QStringList sql = CreateSql();
  // The condition is joined on after arg() has put in the table name, so a percent sign in a
  // clerk's filter text cannot be mistaken for a placeholder.
  sql << QStringLiteral("TRUNCATE TABLE ") + b << QStringLiteral("TRUNCATE TABLE ") + FGroupTable
      << QStringLiteral("INSERT INTO %1 (KeyBill,Place,NumReg,DateReg,NumDem,DateDem,SprPay,CodePay,SumPrc,SumPay,SumRest)"
                        " SELECT Bil.KeyBill,Bil.Place,Bil.NumReg,Bil.DateReg,Bil.NumDem,Bil.DateDem,Bil.SprPay,Bil.CodePay,"
                        " Bil.SumPrc,Bil.SumPay,COALESCE(Bil.SumPrc,0)-COALESCE(Bil.SumPay,0)-COALESCE(Bil.SumStr,0) FROM Bill Bil WHERE ")
                 .arg(b) +
             cond
      << QStringLiteral("UPDATE %1 t SET SumTax=(SELECT SUM(Blc.SumTax) FROM listblc Blc WHERE Blc.KeyBill=t.KeyBill)").arg(b);
  // Stands after the UPDATE that fills SumTax and before the grouping, so that the groups add up
  // only the bills that pass.
  if (FltNdsExist->GetIsOn()) sql << QStringLiteral("DELETE FROM %1 WHERE NOT %2").arg(b, FltNdsExist->BuildSql());
  // A bill paid in full has paid all its VAT; a part payment bears its share, to the kopeck.
  sql << QStringLiteral("UPDATE %1 SET SumPayTax=CASE WHEN COALESCE(SumPrc,0)=COALESCE(SumPay,0) THEN COALESCE(SumTax,0)"
                        " ELSE ROUND(COALESCE(SumPay,0)*COALESCE(SumTax,0)/SumPrc,2) END"
                        " WHERE COALESCE(SumPrc,0)<>0 AND COALESCE(SumPay,0)<>0")
             .arg(b)
      << QStringLiteral("UPDATE %1 SET SumRestTax=COALESCE(SumTax,0)-COALESCE(SumPayTax,0) WHERE COALESCE(SumTax,0)<>COALESCE(SumPayTax,0)").arg(b);
  const int kind = Kind();
  // Place belongs to the group although the grid does not show it, because the packet takes it
  // from this table; a payer billed at two places gives two rows. Kind 2 adds the contract's
  // number and date to both the column list and the GROUP BY, while kind 1 leaves them NULL.
  if (kind != 0) {
    QStringList sums;
    for (const QString& s : kSums) sums << QStringLiteral("SUM(Bil.%1)").arg(s);
    const QString dem = kind == 2 ? QStringLiteral(",NumDem,DateDem") : QString();
    const QString demSel = kind == 2 ? QStringLiteral(",Bil.NumDem,Bil.DateDem") : QString();
    sql << QStringLiteral("INSERT INTO %1 (Place,SprPay,CodePay,%2%3) SELECT Bil.Place,Bil.SprPay,Bil.CodePay,%4%5 FROM %6 Bil"
                          " GROUP BY Bil.Place,Bil.SprPay,Bil.CodePay%5")
               .arg(FGroupTable, kSums.join(QLatin1Char(',')), dem, sums.join(QLatin1Char(',')), demSel, b);
  }
  // The rate is read back from the sums and kept only when it is a whole multiple of ten.
  const QString t = KindTable();
  // 1200 with 200 VAT gives 200*100/1000 = 20, which stays. A group of that bill and one of 1100
  // with 100 VAT gives 300*100/2000 = 15, a mixture and no real rate, so it becomes 0. Where
  // nothing is left after the tax is taken off, the division is skipped and the rate stays NULL.
  sql << QStringLiteral("UPDATE %1 SET Argument=ROUND(COALESCE(SumTax,0)*100.0/(COALESCE(SumPrc,0)-COALESCE(SumTax,0)),2)"
                        " WHERE ROUND(COALESCE(SumPrc,0)-COALESCE(SumTax,0),2)<>0")
             .arg(t)
      << QStringLiteral("UPDATE %1 SET Argument=0 WHERE Argument<>0 AND ROUND(Argument::numeric,-1)<>Argument::numeric").arg(t);
  return sql;
}

// The column layout must be saved while the old sub-type is still set, or it would be kept under
// the new kind. An unchanged kind returns early and leaves the columns as they are.
void TGridBilNoPay::ApplyKind() {
  const QString kind = QString::number(Kind());
  if (kind == GetFormSubType()) return;
  SaveColumnTemplate();
  SetSubType(kind);
}

// The kind comes first because the columns depend on it, and the tables are filled before the base
// class prepares the query that reads them.
void TGridBilNoPay::PrepareQuery() {
  ApplyKind();
  for (const QString& s : RefreshSql()) Run(QTmp.get(), s);
  TGridTools::PrepareQuery();
}

// Both tables go under the alias Bil, so one set of sort expressions fits every kind. The
// tie-breakers are added with a leading comma and therefore need an order clause that is not
// empty, for which the constructor names CorName as the default. NumDem, KeyBill and the like are
// selected only for the kinds whose table holds them.
void TGridBilNoPay::BuildQuery() {
  TGridTools::BuildQuery();
  const int kind = Kind();
  QString order;
  GetOrderByClause(order);
  // Rows equal in the clerk's order come in one order whatever plan the server takes.
  order += QStringLiteral(", Bil.SprPay, Bil.CodePay") + (kind != 1 ? QStringLiteral(", Bil.NumDem, Bil.DateDem") : QString()) +
           (kind == 0 ? QStringLiteral(", Bil.KeyBill") : QString());
  QStringList q{QStringLiteral("SELECT Bil.SprPay, Bil.CodePay, Bil.SumPrc, Bil.SumTax, Bil.Argument, Bil.SumPay, Bil.SumPayTax,"
                               " Bil.SumRest, Bil.SumRestTax, Cor.Shifr AS CorShifr, Cor.Name AS CorName") +
                (kind != 1 ? QStringLiteral(", Bil.NumDem, Bil.DateDem") : QString()) +
                (kind == 0 ? QStringLiteral(", Bil.KeyBill, Bil.NumReg, Bil.DateReg") : QString()),
                QStringLiteral("FROM ") + KindTable() + QStringLiteral(" Bil"),
                SqlLeftJoinAllRef(QStringLiteral("Cor"), QStringLiteral("Bil.SprPay"), QStringLiteral("Bil.CodePay")), order};
  qSelect->SQL().Assign(q);
}

// Each entry is title, field and width. The conditions on kind have to match those in BuildQuery,
// otherwise a column would name a field that the query does not return.
void TGridBilNoPay::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  const int kind = Kind();
  if (kind == 0) List << QStringLiteral("Номер;NumReg;10") << QStringLiteral("Дата;DateReg;10");
  if (kind != 1) List << QStringLiteral("№ договора;NumDem;10") << QStringLiteral("Дата дог-ра;DateDem;10");
  List << QStringLiteral("Шифр;CorShifr;10") << QStringLiteral("Корреспондент;CorName;30") << QStringLiteral("Выставлено;SumPrc;12")
       << QStringLiteral("В т.ч.НДС;SumTax;12") << QStringLiteral("Ставка НДС;Argument;12") << QStringLiteral("Оплачено;SumPay;12")
       << QStringLiteral("В т.ч.опл.НДС;SumPayTax;12") << QStringLiteral("Остаток;SumRest;12") << QStringLiteral("В т.ч.ост.НДС;SumRestTax;12");
}

// Numbers and code words are stored as text, so they are compared right-aligned to 10 characters;
// plain text order would put "10" before "9".
void TGridBilNoPay::GetSortFields(QStringList& List) {
  const int kind = Kind();
  if (kind == 0)
    List << QStringLiteral("Номер;") + SqlRightAlignExpr(QStringLiteral("Bil.NumReg"), 10) << QStringLiteral("Дата;Bil.DateReg");
  if (kind != 1)
    List << QStringLiteral("№ договора;") + SqlRightAlignExpr(QStringLiteral("Bil.NumDem"), 10) << QStringLiteral("Дата дог-ра;Bil.DateDem");
  List << QStringLiteral("Шифр;") + SqlRightAlignExpr(QStringLiteral("Cor.Shifr"), 10) << QStringLiteral("Корреспондент;CorName");
}

void TGridBilNoPay::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  // The third section of the format, a single space, is for zero: a rate that RefreshSql has set
  // to 0 shows as blank.
  if (TField* f = DataSet->FindField(QStringLiteral("Argument"))) f->SetDisplayFormat(QStringLiteral("###0.##%;; "));
}

void TGridBilNoPay::AfterReopen() {
  TGridTools::AfterReopen();
  UpdateTotals();
}

// The labels are matched to the sums by position: field 0 is the count and fields 1 to 6 follow
// the order of the labels array. In the grouped kinds the count is of groups, not of bills.
void TGridBilNoPay::UpdateTotals() {
  QTmp->Close();
  RunQueryLines(QTmp.get(), true,
                {QStringLiteral("SELECT COUNT(*),SUM(SumPrc),SUM(SumTax),SUM(SumPay),SUM(SumPayTax),SUM(SumRest),SUM(SumRestTax) FROM ") +
                 KindTable()});
  EShowCount->setText(QLatin1Char(' ') + QString::number(QTmp->Fields(0)->AsInteger()) + QLatin1Char(' '));
  QLabel* labels[] = {ESumPrc, ESumTax, ESumPay, ESumPayTax, ESumRest, ESumRestTax};
  for (int i = 0; i < 6; ++i) labels[i]->setText(SumText(QTmp->Fields(i + 1)->AsVariant()));
  QTmp->Close();
}

void TGridBilNoPay::FormUnpaidPacket() {
  TDateTime date = PacketRegDate();
  // The remembered date is replaced only after the clerk confirms, so cancelling leaves both the
  // date and the packet set untouched.
  if (!AskRegDate || !AskRegDate(date)) return;
  PacketRegDate() = date;
  const int kind = Kind();
  // Used as both NumReg and NumDem of the packet row. Rows per payer have no contract number, so
  // the payer's code word stands in for it.
  const QString number = kind == 1 ? QStringLiteral("LTRIM(Cor.Shifr)") : QStringLiteral("LTRIM(Bil.NumDem)");
  const QString firm = SqlIntLiteral(CurrentFirmCode());
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  WithPacketSet(
      &q,
      [&] {
        // Only payers of reference 1, the one looked up in Firm, with something left to pay are
        // taken. The remainder and its VAT become the document's SumPrc and SumTax: a bill of 1200
        // with 600 paid goes in as 600. Grouped rows belong to no single bill and carry 1 as
        // KeyBill. The LEFT JOIN keeps a payer that has no Firm row, with empty bank details.
        Run(&q, QStringLiteral("INSERT INTO %1 (Place,IsRest,KeyBill,DateReg,NumReg,CodePay,CodeRec,CodeSrc,CodeDst,NumDem,n,BikPay,AccPay,"
                               "SumPrc,SumTax,TaxRate) SELECT Bil.Place,1,%2,%3,%4,Bil.CodePay,%5,%5,Bil.CodePay,%4,0,Cor.mfo,Cor.account,"
                               "Bil.SumRest,Bil.SumRestTax,Bil.Argument FROM %6 Bil LEFT JOIN Firm Cor ON Cor.code=Bil.CodePay"
                               " WHERE Bil.SprPay=1 AND Bil.SumRest>0")
                    .arg(QLatin1String(kPacketTable), kind == 0 ? QStringLiteral("Bil.KeyBill") : QStringLiteral("1"), SqlDateLiteral(date),
                         number, firm, KindTable()));
      },
      [&] {
        if (ShowPacket) ShowPacket(false);
      });
}

void ShowBilNoPay() {
  TGridBilNoPay* w = nullptr;
  bool made = true;
  if (FormList()) made = FormList()->FindOrCreateForm(nullptr, 0, nullptr, false, w);
  else w = new TGridBilNoPay();
  // Only a window made just now gets these settings; one found already open is simply executed
  // again.
  if (made) {
    w->NonModal = true;
    w->FreeOnClose = true;
  }
  w->Execute();
}
