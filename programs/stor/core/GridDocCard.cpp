/*
 * Shows the document lines that move stock into or out of one card, with a line of totals below
 * the list. The card key comes from the master list and goes into a derived table that both the
 * list query and the totals query read with the same filter, so the totals match the rows shown.
 * The totals are counted anew after each reopening. Editing a row is passed on to the window of
 * its document.
 */
#include "GridDocCard.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DisplayFormats.h"
#include "FltField.h"
#include "FltString.h"
#include "FormStorDoc.h"
#include "SqlUtils.h"
#include "StorDef.h"
#include "StorFlt.h"
#include "StorRec.h"
#include "WindowActions.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace {

// Quantities show up to three decimals and sums up to two, with trailing zeros dropped.
QString Qty(const Quantity& Value) { return FormatFloat(QStringLiteral("#,##0.###;;"), Value.ToDouble()); }
QString Money(const Currency& Value) { return FormatFloat(QStringLiteral("#,##0.##;;"), Value.ToDouble()); }

// Without a stock section the expression is used as it is. The default order and the column sort
// both go through here, so they order the numbers alike.
QString NumRegExpr(const QString& Expr) {
  TStorSection* s = FindStorSection();
  return s ? s->FormatNumReg(Expr) : Expr;
}

}  // namespace

// With 10 in and 4 out the quantity part reads 10 - 4 = 6. The differences are taken from the
// exact values and formatted afterwards. Under a filter they are the net of the listed rows, not
// of the whole card.
QString DocCardTotalsText(const TDocCardTotals& T) {
  return QStringLiteral(" Записей : ") + QString::number(T.Count) + QStringLiteral(" Кол-во : ") + Qty(T.CntIn) + QStringLiteral(" - ") +
         Qty(T.CntOut) + QStringLiteral(" = ") + Qty(T.CntIn - T.CntOut) + QStringLiteral(" Сумма : ") + Money(T.SumIn) +
         QStringLiteral(" - ") + Money(T.SumOut) + QStringLiteral(" = ") + Money(T.SumIn - T.SumOut);
}

TGridDocCard::TGridDocCard(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridDocCard"));
  DesignCaption = QStringLiteral("Движение по картотеке");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  // A row is a document line, so the line key identifies it; one document can take several rows.
  KeyFields = QStringLiteral("KeyLsn");
  SetStoreColumns(true);
  DefaultOrder = QStringLiteral("DateReg,") + NumRegExpr(QStringLiteral("NumReg"));
  TDBFlt* flt = EnsureDBFlt(this);
  // The present count of filter fields serves as the position, so each new filter goes after those
  // already there and the order of the calls is the order of the filters.
  auto make = [flt](const char* Class, const char* Field, const QString& Title, const char* Name) {
    return CreateFltField(QString::fromLatin1(Class), flt, nullptr, QString::fromLatin1(Field), QString(), Title, QString::fromLatin1(Name),
                          FltFieldCount(flt, nullptr));
  };
  make("TFltDate", "DateReg", QStringLiteral("Дата рег."), "FltDateReg");
  AddStorDocNumFilter(flt, QStringLiteral("NumReg"));
  make("TFltDate", "DateDem", QStringLiteral("Дата док."), "FltDateDem");
  AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltNumDem"), QStringLiteral("№ док."), QString(),
               QStringLiteral("NumDem"), FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  make("TFltReal", "SumDst", QStringLiteral("Сумма док."), "FltSumDst");
  AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltDefName"), QStringLiteral("Тип док-та"), QString(),
               QStringLiteral("DefName"), FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  // These names are aliases computed in RowsSql. They can be filtered because the condition stands
  // outside the derived table.
  make("TFltReal", "LsnCntDst", QStringLiteral("+Кол-во"), "FltLsnCntDst");
  make("TFltReal", "LsnSumDst", QStringLiteral("+Сумма"), "FltLsnSumDst");
  make("TFltReal", "LsnCntSrc", QStringLiteral("-Кол-во"), "FltLsnCntSrc");
  make("TFltReal", "LsnSumSrc", QStringLiteral("-Сумма"), "FltLsnSumSrc");

  LTotals = new QLabel(this);
  LTotals->setObjectName(QStringLiteral("LTotals"));
  LTotals->setContentsMargins(4, 2, 4, 2);
  // The label joins the layout only if that is a box layout; the totals are set on it in either
  // case.
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->addWidget(LTotals);
  resize(1000, 420);
}

TGridDocCard::~TGridDocCard() = default;

// A missing or empty master key becomes 0, so the SQL can still be built when no card is chosen.
int TGridDocCard::CardKey() {
  Variant key;
  GetMasterKey(key);
  return key.IsNull() || key.IsEmpty() ? 0 : key.ToInt();
}

TFldsRec* TGridDocCard::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TStorDocRec(CurrentDatabaseName());
}

// No form is made here, because ShowEditForm hands the action to the document window.
TAmbForm* TGridDocCard::CreateEditForm(int Action) {
  (void)Action;
  return nullptr;
}

// The document window works from the list's own dataset and database, so the Form argument is not
// used.
bool TGridDocCard::ShowEditForm(int Action, TAmbForm* Form) {
  (void)Form;
  return TFormStorDoc::EditRowDocument(Action, GetDataSet(), qSelect->DatabaseName(), this);
}

// For a line that moves stock from card 7 to card 9, card 7 sees the source values under minus and
// zeros under plus, and card 9 the reverse. A line from card 7 to card 7 fills both sides of its
// single row.
QString TGridDocCard::RowsSql() {
  const QString k = SqlIntLiteral(CardKey());
  // Out values only where the card is the line's source, in values only where it is the
  // destination; a line with both sides on the card is one row.
  auto out = [&](const char* Column) {
    return QStringLiteral("CASE WHEN COALESCE(Lsn.CardSrc,0)=") + k + QStringLiteral(" THEN Lsn.") + QString::fromLatin1(Column) +
           QStringLiteral(" ELSE 0 END");
  };
  auto in = [&](const char* Column) {
    return QStringLiteral("CASE WHEN COALESCE(Lsn.CardDst,0)=") + k + QStringLiteral(" THEN Lsn.") + QString::fromLatin1(Column) +
           QStringLiteral(" ELSE 0 END");
  };
  // The select is wrapped as table T because a WHERE clause cannot name aliases of its own select.
  // The left joins keep a line whose document or type is missing.
  return QStringLiteral("(SELECT Doc.keydoc,Lsn.KeyLsn,Doc.defcode,Doc.place,Doc.NumReg,Doc.DateReg,Doc.NumDem,Doc.DateDem,Doc.SumDst,") +
         QStringLiteral("def.name DefName,Lsn.CardSrc LsnCardSrc,Lsn.CardDst LsnCardDst,") + out("CntSrc") + QStringLiteral(" LsnCntSrc,") +
         in("Cnt") + QStringLiteral(" LsnCntDst,") + out("CostSrc") + QStringLiteral(" LsnCostSrc,") + in("CostDst") +
         QStringLiteral(" LsnCostDst,") + out("SumSrc") + QStringLiteral(" LsnSumSrc,") + in("SumDst") + QStringLiteral(" LsnSumDst") +
         QStringLiteral(" FROM storlsn Lsn LEFT OUTER JOIN stordoc Doc ON Doc.keydoc=Lsn.doccode") +
         QStringLiteral(" LEFT OUTER JOIN stordocdef def ON def.keydoc=Doc.defcode") + QStringLiteral(" WHERE Lsn.CardSrc=") + k +
         QStringLiteral(" OR Lsn.CardDst=") + k + QStringLiteral(") T");
}

// Without a filter the answer is an empty string, so the query never ends up with a bare WHERE.
QString TGridDocCard::WhereSql() {
  QString where;
  TGridTools::GetWhere(where);
  return where.trimmed().isEmpty() ? QString() : QStringLiteral("WHERE ") + where;
}

// The base method runs first and its SQL is then replaced. An order is always needed, since ORDER
// BY is written unconditionally; DefaultOrder fills in when no column is chosen. The columns
// selected here must be among the aliases of RowsSql.
void TGridDocCard::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderBy(order);
  if (order.trimmed().isEmpty()) order = DefaultOrder;
  qSelect->SQL().Assign({QStringLiteral("SELECT keydoc,KeyLsn,defcode,place,NumReg,DateReg,NumDem,DateDem,SumDst,DefName,"),
                         QStringLiteral("LsnCardSrc,LsnCardDst,LsnCntSrc,LsnCntDst,LsnCostSrc,LsnCostDst,LsnSumSrc,LsnSumDst"),
                         QStringLiteral("FROM ") + RowsSql(), WhereSql(), QStringLiteral("ORDER BY ") + order});
}

// Each entry begins with a title, a field and a width. The fields must be among the columns that
// BuildQuery selects.
void TGridDocCard::GetColumns(QStringList& List) {
  List = QStringList{QStringLiteral("Дата рег.;DateReg;10"),   QStringLiteral("Рег.№;NumReg;10"),      QStringLiteral("Дата док.;DateDem;10"),
                     QStringLiteral("№ док.;NumDem;10"),       QStringLiteral("Тип док.;DefName;20"),  QStringLiteral("Сумма док.;SumDst;12"),
                     QStringLiteral("+Кол-во;LsnCntDst;8"),    QStringLiteral("+Цена;LsnCostDst;12;v"), QStringLiteral("+Сумма;LsnSumDst;12"),
                     QStringLiteral("-Кол-во;LsnCntSrc;8"),    QStringLiteral("-Цена;LsnCostSrc;12;v"), QStringLiteral("-Сумма;LsnSumSrc;12")};
}

void TGridDocCard::AddColumn(QStringList& List, const QString& Title, const QString& FieldName) {
  // Registration numbers sort by value.
  if (FieldName.compare(QStringLiteral("NumReg"), Qt::CaseInsensitive) == 0) {
    TGridTools::AddColumn(List, Title, NumRegExpr(QStringLiteral("NumReg")));
    return;
  }
  TGridTools::AddColumn(List, Title, FieldName);
}

// The third part of the format is a space, so a zero shows as blank: the side the card does not
// take part in stays empty instead of showing 0.
void TGridDocCard::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  for (const char* name : {"LsnCntSrc", "LsnCntDst"})
    if (TField* f = DataSet->FindField(QString::fromLatin1(name))) f->SetDisplayFormat(QStringLiteral("#,##0.###;; "));
}

// A separate query sums the whole filtered set, so the list's cursor is not moved. Over no rows
// COUNT gives 0 but SUM gives NULL, which the two helpers turn into zero values. Quantities are
// parsed from text and so do not pass through a double.
TDocCardTotals TGridDocCard::Totals() {
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT COUNT(*),SUM(LsnCntDst),SUM(LsnCntSrc),SUM(LsnSumDst),SUM(LsnSumSrc)"), QStringLiteral("FROM ") + RowsSql(),
                  WhereSql()});
  RunQuery(&q, true);
  TDocCardTotals t;
  auto qty = [&](int I) { return q.Fields(I)->IsNull() ? Quantity() : Quantity::Parse(q.Fields(I)->AsString()); };
  auto money = [&](int I) { return q.Fields(I)->IsNull() ? Currency() : q.Fields(I)->AsCurrency(); };
  // The values are assigned by position, incoming before outgoing, so the select list and the
  // members of TDocCardTotals must keep the same order.
  if (!q.Eof()) t = {q.Fields(0)->AsInteger(), qty(1), qty(2), money(3), money(4)};
  q.Close();
  return t;
}

// Runs after the base handling at each reopening, so a changed filter or an edited document shows
// in the totals at once.
void TGridDocCard::DoAfterReopen() {
  TGridTools::DoAfterReopen();
  LTotals->setText(DocCardTotalsText(Totals()));
}
