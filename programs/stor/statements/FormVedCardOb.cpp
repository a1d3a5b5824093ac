/*
 * Makes the turnover statement of stock cards for a period: opening balance, received, issued and
 * closing balance, in quantity and, where cards have a price, in money. ResultScript describes the
 * chosen cards and their figures as a temporary view, or as a table when documents are to be shown
 * too, and the grouping statement then sums them. PrepareQuery removes leftovers, sets up the
 * document column and runs the script; ShowResult shows the open rows and afterwards undoes what
 * was set up for the run. Both share Query, Groups and the temporary name, so ShowResult has to
 * follow a successful PrepareQuery.
 */
#include "FormVedCardOb.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DateEdit.h"
#include "Employee.h"
#include "FldRec.h"
#include "FltField.h"
#include "PrvFilters.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "QueryWindow.h"
#include "ShowReportForm.h"
#include "SqlUtils.h"
#include "StorCardRoutines.h"
#include "StorFlt.h"
#include "StorRec.h"
#include "StorStatementParts.h"
#include "StorUtils.h"
#include "StrUtils.h"

#include <QtCore/QDate>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>

#include <cmath>

namespace {

// The dropping helpers and the grouping source take this name; SQL text written here takes the
// real one from T().
const QString kCards = QStringLiteral("#TmpOborCards");
// The alias links three places: the added group field, the sums that test it for NULL and the
// clean-up that looks for it.
const QString kDocAlias = QStringLiteral("doc");

QString T() { return TempTableName(kCards); }

// The cards' rows are a view, or a table when the document rows are added to them: whichever a
// run left is dropped.
void DropCards(const QString& DatabaseName) {
  TAmbQuery q;
  q.SetDatabaseName(DatabaseName);
  DropViewQuiet(&q, kCards);
  DropTableQuiet(&q, kCards);
}

// Cuts the time of day, so that a period starting at 45000.75 begins with the whole day 45000.
TDateTime Day(TDateTime D) { return TDateTime(std::floor(D.Value())); }

// Turns the codes 1 to 3 into their names as SQL literals. There is no ELSE, so another code or a
// NULL gives NULL.
QString SrcFinCaseSql(const QString& Expr) {
  QString s = QStringLiteral("CASE ") + Expr;
  for (int code = 1; code <= 3; ++code)
    s += QStringLiteral(" WHEN ") + QString::number(code) + QStringLiteral(" THEN ") + SqlStrLiteral(SrcFinName(code));
  return s + QStringLiteral(" END");
}

// The budget and chart condition on Prefix's columns, led by Lead, or empty.
QString BudgetChartCond(const QString& Prefix, const QString& Lead) {
  // Prefix includes its dot, as in "Doc.". Budget code 0 adds no budget condition. Lead is put in
  // front only when there is something to lead, so the result can be appended to a WHERE as it is.
  QString c;
  if (CurrentBudCode() != 0) AppendAndCond(c, Prefix + QStringLiteral("BudCode=") + SqlIntLiteral(CurrentBudCode()));
  AppendAndCond(c, PlanIdCondSql(Prefix + QStringLiteral("Plan_Id")));
  return c.isEmpty() ? QString() : Lead + c;
}

// With the document breakdown the card rows (no document) carry the card's whole turnover and
// the document rows repeat it line by line: subtotals and the total add up the card rows only.
class TNullNameSql : public TGroupsSql {
public:
  // NullName is the alias of the column that is NULL in card rows and filled in document rows.
  TNullNameSql(TQGroups& Groups, const QString& NullName) : TGroupsSql(Groups), FNull(TQGroups::AliasSql(NullName)) {}
  QString SubtotalValues(int Level) override {
    Q_UNUSED(Level);
    QStringList values;
    // The values follow the visible sum fields in their order, with the same expression on each
    // level.
    for (int i = 0; i < Groups.SumFields().VisibleCount(); ++i) values << TotalSumExpr(TQGroups::AliasSql(Groups.SumFields().VisibleItem(i)->Alias));
    return values.join(QLatin1Char(','));
  }
  QString TotalSumExpr(const QString& Name) override {
    // A card that received 10 in documents of 4 and 6 has three rows: 10, 4 and 6. A plain SUM
    // would give 20; taking only the row without a document gives 10.
    return QStringLiteral("SUM(CASE WHEN ") + FNull + QStringLiteral(" IS NULL THEN ") + Name + QStringLiteral(" END)");
  }

private:
  QString FNull;
};

}  // namespace

TFormVedCardOb::TFormVedCardOb(QWidget* Parent)
    : TFormReport(Parent), FDefRec(std::make_unique<TStorCardDefRec>()) {
  setObjectName(QStringLiteral("FormVedCardOb"));
  // The filter and grouping pages used below must be ready first, and the statement is finished
  // only after the filters have been added.
  StartStorStatement(*this, QStringLiteral("Оборотная ведомость"));

  const QDate today = QDate::currentDate();
  auto* row = new QWidget(PgFlt);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(4, 4, 4, 0);
  const auto addDate = [&](const char* Name, const QString& Label, QDate Value) {
    h->addWidget(new QLabel(Label, row));
    auto* e = new TDateEdit(row);
    e->setObjectName(QLatin1String(Name));
    e->SetDate(TDateTime::FromDate(Value));
    e->setFixedWidth(110);
    h->addWidget(e);
    return e;
  };
  // The period starts out as the current month, from its first day to its last.
  BegDate = addDate("BegDate", QStringLiteral("Начальная дата"), QDate(today.year(), today.month(), 1));
  EndDate = addDate("EndDate", QStringLiteral("Конечная дата"), QDate(today.year(), today.month(), today.daysInMonth()));
  h->addStretch(1);
  if (auto* l = qobject_cast<QBoxLayout*>(PgFlt->layout())) l->insertWidget(0, row);
  CBDocs = new QCheckBox(QStringLiteral("Расшифровка по документам"), PgGrp);
  CBDocs->setObjectName(QStringLiteral("CBDocs"));
  if (auto* l = qobject_cast<QBoxLayout*>(PgGrp->layout())) l->addWidget(CBDocs);

  const TStorCardFilters cards = AddStorCardFilters(FDefRec.get(), flt);
  FltDefCode = cards.DefCode;
  FltRspCode = cards.RspCode;
  FltSklCode = cards.SklCode;
  FltAccount = cards.Account;
  // The financing source comes from the chart of accounts row joined as Acc in ResultScript, not
  // from the card; the next two filters read the card itself as ctab. Those aliases have to stay
  // in step with the script.
  FltSrcFin = AddSrcFinFilter(flt, nullptr, -1, QStringLiteral("Acc.SrcFin"));
  FltCou = AddCouFilter(flt, QStringLiteral("ctab.Reg"));
  FltCbc = AddAccCbcFilter(flt, nullptr, QStringLiteral("ctab.CBC"), QStringLiteral("FltCBC"), QStringLiteral("Код бюдж.класс."));

  // The alias t given here is the one the group fields use, as in t.account and t.rspcode.
  FinishStorStatement(*this, kCards + QStringLiteral(" t"), QStringLiteral("StorVedMove"), true);
  BuildGroups();
}

TFormVedCardOb::~TFormVedCardOb() = default;

// The answer follows what FDefRec holds at the moment, so it can change once FormShow has merged
// the card files' attributes.
bool TFormVedCardOb::Uses(const char* Attr) const { return DefUsesAttr(FDefRec.get(), QLatin1String(Attr)); }

void TFormVedCardOb::BuildGroups() {
  // Each entry is title, expression, alias and, where needed, the join that the expression depends
  // on. The list is built again on showing and after a run with documents, which also removes the
  // added document field.
  QStringList grp{QStringLiteral("ЦОУ;nRegName;nregname")};
  if (Uses("rspcode")) {
    TEmpRefClass* mol = MolRef();
    // With the reference of persons the name is followed by the personnel number, "||" joining
    // them in SQL, and needs a join; without it a subselect gives the name alone.
    if (mol)
      grp << QStringLiteral("Подотчетник;") + mol->QualifiedName(QStringLiteral("e")) + QStringLiteral("||' (Т№'||COALESCE(e.TabNum,'')||')';family;") +
                 mol->GetJoin(QStringLiteral("e"), QStringLiteral("t.rspcode"));
    else
      grp << QStringLiteral("Подотчетник;") + EmpNameSubselect(QStringLiteral("e"), QStringLiteral("t.rspcode")) + QStringLiteral(";family");
  }
  if (Uses("sklcode")) grp << QStringLiteral("Склад;skl.name;sname;LEFT OUTER JOIN reference skl ON skl.code=t.sklcode");
  grp << QStringLiteral("Бюджет;BudName;gBudName") << QStringLiteral("Ист.фин.;SrcFinName;gSrcFinName");
  if (Uses("account")) grp << QStringLiteral("Б.счет;t.account;tacc");
  grp << QStringLiteral("КБК;t.Cbc;tcbc") << QStringLiteral("Номенклатура;nname;nname") << QStringLiteral("Инв.номер;t.InvNum;InvNum")
      << QStringLiteral("Ед.изм.;UnitSymbol(pac.StdName,pac.name);pname;LEFT OUTER JOIN reference pac ON pac.code=t.paccode") << QStringLiteral("К.ед.изм.;t.edpac;edpac");
  if (Uses("cost")) grp << QStringLiteral("Цена;t.cost;cost");
  LoadStorCardGroups(*this, grp);
  for (int i = 0; i < Groups.GrpFields().Count(); ++i) {
    TQGrouped* g = Groups.GrpFields().Items(i);
    // Widths of a first showing, before the clerk's own layout is stored.
    g->DefaultWidth = !g->IsString ? 10 : g->Alias.compare(QLatin1String("nname"), Qt::CaseInsensitive) == 0 ? 30 : 16;
    // Budget and financing source can be chosen but are hidden at first.
    if (g->Alias.compare(QLatin1String("gBudName"), Qt::CaseInsensitive) == 0 || g->Alias.compare(QLatin1String("gSrcFinName"), Qt::CaseInsensitive) == 0)
      g->Visible = false;
  }
  // When the card files keep no price, the four sum columns are left out and only quantities
  // remain.
  const bool money = Uses("cost");
  QStringList sums;
  const struct {
    const char *Cnt, *Sum;
  } lines[] = {{"Нач.к-во;restcnt;cnt", "Нач.сумма;restsum;rsum;curr"},
               {"Дб.к-во;incnt;icnt", "Дб.сумма;insum;isum;curr"},
               {"Кр.к-во;outcnt;ocnt", "Кр.сумма;outsum;osum;curr"},
               {"Ост.к-во;allcnt;acnt", "Ост.сумма;allsum;asum;curr"}};
  // Each quantity is followed at once by its sum, which sets the column order of the statement.
  for (const auto& l : lines) {
    sums << QString::fromUtf8(l.Cnt);
    if (money) sums << QString::fromUtf8(l.Sum);
  }
  Groups.SumFields().LoadFromStrings(sums);
  for (int i = 0; i < Groups.SumFields().Count(); ++i) Groups.SumFields().Items(i)->DefaultWidth = 12;
}

void TFormVedCardOb::FormShow() {
  // Filters are adjusted only when the card files' attributes could be merged into FDefRec; the
  // groups are rebuilt in either case.
  if (UnionCardFileAttrs(FDefRec.get())) {
    SetFilterByDefFlag(FDefRec.get(), FltRspCode, QStringLiteral("rspcode"));
    SetFilterByDefFlag(FDefRec.get(), FltSklCode, QStringLiteral("sklcode"));
    SetFilterByDefFlag(FDefRec.get(), FltAccount, QStringLiteral("account"));
    // The financing source is reached through the card's account, so its filter is open to the
    // user exactly when the account's is.
    if (FltSrcFin && FltAccount) FltSrcFin->SetUsrEdit(FltAccount->UsrEdit);
  }
  // The base class shows the window, so the groups have to match the merged attributes before it
  // is called.
  BuildGroups();
  TFormReport::FormShow();
}

void TFormVedCardOb::GetOkCaption(QString& Text) { Text = QStringLiteral("Составить"); }

void TFormVedCardOb::GetCancelCaption(QString& Text) { Text = QStringLiteral("Закрыть"); }

void TFormVedCardOb::RunReport() {
  // Equal dates pass and give a statement for one day; only an end before the beginning stops the
  // run.
  if (EndDate->Date().Value() < BegDate->Date().Value()) {
    ShowMessage(QStringLiteral("Конечная дата должна быть больше начальной."));
    return;
  }
  TFormReport::RunReport();
}

// Returns a query with one row per card that moved: r and rs are the net movement before the
// period, i and isum what was received in it, o and osum what was issued. The card's own stored
// opening balance is not included; ResultScript adds it.
QString TFormVedCardOb::CardMovesSql(TDateTime B, TDateTime E) const {
  const QString b = SqlDateLiteral(Day(B));
  // The upper bound is the start of the next day with a strict comparison, so documents with a
  // time on the last day are counted.
  const QString e1 = SqlDayAfterLiteral(E);
  QString docCond = QStringLiteral("Doc.DateReg<") + e1;
  const QString docCb = BudgetChartCond(QStringLiteral("Doc."), QString());
  if (!docCb.isEmpty()) docCond += QStringLiteral(" AND ") + docCb;
  // One pass over the lines up to the last day: before B from the card's opening date, within
  // the period from B whatever that date. Each side of a line meets its card once and carries
  // one quantity and one sum into one of three piles (0 the opening, signed; 1 received, 2
  // issued within); a card without a pile gets no figure, read as 0 there.
  const QString pile = QStringLiteral("CASE WHEN Doc.DateReg>=") + b + QStringLiteral(" THEN %1 WHEN Doc.DateReg>=COALESCE(Cr.RestDate,'1900-01-01') THEN 0 END k,");
  // The same test puts a line into the period's pile and gives an issue its sign, so both must use
  // the same bound.
  const QString within = QStringLiteral("Doc.DateReg>=") + b;
  const auto side = [&](const char* Card, const QString& Values) {
    // Card names the line's column for this side. A line that moves goods from one card to another
    // is therefore read twice, once as an issue and once as a receipt.
    return QStringLiteral("SELECT Cr.KeyCard,") + Values + QStringLiteral(" FROM storlsn Lsn JOIN stordoc Doc ON Doc.KeyDoc=Lsn.DocCode JOIN storcard Cr ON Cr.KeyCard=Lsn.") +
           QLatin1String(Card) + QStringLiteral(" WHERE (") + docCond + QLatin1Char(')');
  };
  // A FILTER that matches no row gives NULL, not 0; the reader has to allow for it.
  const auto sum = [](const char* Value, int Pile, const char* Name) {
    return QStringLiteral("SUM(Mv.") + QLatin1String(Value) + QStringLiteral(") FILTER (WHERE Mv.k=") + QString::number(Pile) + QStringLiteral(") ") + QLatin1String(Name);
  };
  // The issue half comes first because a UNION takes its column names q and s from the first
  // SELECT. Issues count negative before the period and positive within it, as they have a pile of
  // their own there. For March and a card opened on 01.02 with a receipt of 10 on 10.02, an issue
  // of 4 on 20.02 and an issue of 3 on 05.03, pile 0 gets 10 - 4 = 6 and pile 2 gets 3, so r = 6,
  // i is NULL and o = 3.
  return QStringLiteral("SELECT Mv.KeyCard,") +
         QStringList{sum("q", 0, "r"), sum("s", 0, "rs"), sum("q", 1, "i"), sum("s", 1, "isum"), sum("q", 2, "o"), sum("s", 2, "osum")}.join(QLatin1Char(',')) +
         QStringLiteral(" FROM (") +
         side("CardSrc", pile.arg(2) + QStringLiteral("CASE WHEN ") + within + QStringLiteral(" THEN 1 ELSE -1 END*COALESCE(Lsn.CntSrc,0) q,CASE WHEN ") + within +
                             QStringLiteral(" THEN 1 ELSE -1 END*COALESCE(Lsn.SumSrc,0) s")) +
         QStringLiteral(" UNION ALL ") + side("CardDst", pile.arg(1) + QStringLiteral("COALESCE(Lsn.Cnt,0),COALESCE(Lsn.SumDst,0)")) +
         QStringLiteral(") Mv GROUP BY Mv.KeyCard");
}

// Returns the script as lines, with GO between statements. The last GO is removed, because the
// grouping statement is appended and must not be cut off from what follows.
QStringList TFormVedCardOb::ResultScript(TDateTime B, TDateTime E) {
  const QString b = SqlDateLiteral(Day(B));
  const QString e1 = SqlDayAfterLiteral(E);
  TBudgetRef* bud = BudgetRef();
  QString filter = flt->GetSqlWhere();
  // The filter joins a WHERE that already has conditions, so it needs a leading AND, and nothing
  // at all when no filter is set.
  if (!filter.trimmed().isEmpty()) filter = QStringLiteral("AND ") + filter;
  // The chosen cards with their item, opening and moves. Without the documents a view: the
  // grouping statement sums the lines itself, with no table written and read back.
  const bool docs = CBDocs->isChecked();
  // Without the reference of centres the name column is NULL and its join is left out; both places
  // test the same pointer.
  TCouRef* cou = CouRef();
  const auto as = TableColumnAs;
  // Each column gets an explicit type, which also fixes the types of doccode and docname: they
  // start as NULL here and are filled in later when documents are shown.
  const QString in = QStringLiteral("INT"), n3 = QStringLiteral("NUMERIC(28,3)"), n4 = QStringLiteral("NUMERIC(19,4)");
  // The closing balance is computed as opening plus received minus issued, for quantities and sums
  // alike, so it agrees with the three columns before it.
  const QStringList cols{
      as(QStringLiteral("ctab.keycard"), in, "keycard"),
      as(QStringLiteral("ctab.defcode"), in, "defcode"),
      as(QStringLiteral("ctab.rspcode"), in, "rspcode"),
      as(QStringLiteral("ctab.sklcode"), in, "sklcode"),
      as(QStringLiteral("ctab.account"), QStringLiteral("VARCHAR(%1)").arg(AccPathSize()), "account"),
      as(QStringLiteral("LEFT(") + (bud ? bud->QualifiedName(QStringLiteral("Bud")) : QStringLiteral("Bud.Name")) + QStringLiteral(",70)"),
         QStringLiteral("VARCHAR(70)"), "BudName"),
      as(SrcFinCaseSql(QStringLiteral("Acc.SrcFin")), QStringLiteral("VARCHAR(10)"), "SrcFinName"),
      as(QStringLiteral("ctab.Reg"), in, "Reg"),
      as(cou ? QStringLiteral("CASE WHEN Cou.Id IS NOT NULL THEN LEFT(CAST(ctab.Reg AS VARCHAR(12))||'-'||COALESCE(Cou.name,''),70) END")
             : QStringLiteral("NULL"),
         QStringLiteral("VARCHAR(70)"), "nRegName"),
      as(QStringLiteral("ctab.Cbc"), QStringLiteral("VARCHAR(20)"), "Cbc"),
      as(QStringLiteral("ctab.nomcode"), in, "nomcode"),
      as(QStringLiteral("ctab.InvNum"), QStringLiteral("VARCHAR(20)"), "InvNum"),
      as(QStringLiteral("ctab.paccode"), in, "paccode"),
      as(QStringLiteral("ctab.edpac"), n3, "edpac"),
      // The card keeps the package price; the statement shows the unit's.
      as(QStringLiteral("ctab.cost/NULLIF(ctab.edpac,0)"), n4, "cost"),
      as(QStringLiteral("COALESCE(ctab.restdate,'1900-01-01')"), QStringLiteral("TIMESTAMP(0)"), "restdate"),
      as(QStringLiteral("CrdSum.r"), n3, "restcnt"),
      as(QStringLiteral("CrdSum.i"), n3, "incnt"),
      as(QStringLiteral("CrdSum.o"), n3, "outcnt"),
      as(QStringLiteral("CrdSum.r+CrdSum.i-CrdSum.o"), n3, "allcnt"),
      as(QStringLiteral("CrdSum.rs"), n4, "restsum"),
      as(QStringLiteral("CrdSum.isum"), n4, "insum"),
      as(QStringLiteral("CrdSum.osum"), n4, "outsum"),
      as(QStringLiteral("CrdSum.rs+CrdSum.isum-CrdSum.osum"), n4, "allsum"),
      as(QStringLiteral("NULL"), in, "doccode"),
      as(QStringLiteral("NULL"), QStringLiteral("VARCHAR(50)"), "docname"),
      // The item's name with its unit, written with the row rather than updated after.
      as(QStringLiteral("LEFT(nom.name||COALESCE(' ('||UnitSymbol(ei.StdName,ei.shifr)||')',''),70)"), QStringLiteral("VARCHAR(70)"), "nname")};
  // CrdSum adds the card's stored opening balance to the movement before the period and reads
  // missing figures as 0, so cards without movement stay in the statement. A stored 2 with r = 6
  // opens at 8, and an issue of 3 closes it at 5. Cards opened after the last day are left out; a
  // card with no opening date counts as opened in 1900 and stays.
  QStringList s{(docs ? QStringLiteral("CREATE TEMP TABLE ") : QStringLiteral("CREATE TEMP VIEW ")) + T() + QStringLiteral(" AS SELECT ") +
                    cols.join(QLatin1Char(',')),
                QStringLiteral("FROM storcard ctab"),
                QStringLiteral("LEFT OUTER JOIN nomenclature nom ON nom.keynom=ctab.nomcode LEFT OUTER JOIN reference ei ON ei.code=nom.codeizm"),
                QStringLiteral("LEFT OUTER JOIN storcarddef Def ON ctab.DefCode=Def.KeyCard"),
                bud ? bud->GetJoin(QStringLiteral("Bud"), QStringLiteral("ctab.BudCode")) : QStringLiteral("LEFT OUTER JOIN BuhSrcFin Bud ON Bud.Id=ctab.BudCode"),
                QStringLiteral("LEFT OUTER JOIN buhplan Acc ON Acc.Path=ctab.Account AND ") + PlanIdCondSql(QStringLiteral("Acc.Plan_Id")),
                cou ? QStringLiteral("LEFT OUTER JOIN ") + cou->GetTableName() + QStringLiteral(" Cou ON Cou.Id=ctab.Reg") : QString(),
                QStringLiteral("LEFT OUTER JOIN (") + CardMovesSql(B, E) + QStringLiteral(") CrdMv ON CrdMv.KeyCard=ctab.keycard"),
                QStringLiteral("CROSS JOIN LATERAL (SELECT COALESCE(ctab.restcnt,0)+COALESCE(CrdMv.r,0) r,COALESCE(ctab.RestSum,0)+COALESCE(CrdMv.rs,0) rs,"),
                QStringLiteral("COALESCE(CrdMv.i,0) i,COALESCE(CrdMv.isum,0) isum,COALESCE(CrdMv.o,0) o,COALESCE(CrdMv.osum,0) osum) CrdSum"),
                QStringLiteral("WHERE COALESCE(ctab.restdate,'1900-01-01')<") + e1, BudgetChartCond(QStringLiteral("ctab."), QStringLiteral("AND ")), filter,
                QStringLiteral("GO")};
  if (docs) {
    // One row per line of the period and side, from the same movements the totals sum.
    const QString cards = QStringLiteral("(SELECT keycard AS KeyCard,NULL::timestamp AS RestDate FROM ") + T() + QStringLiteral(" WHERE doccode IS NULL)");
    // One list serves both the INSERT columns and the SELECT, which keeps their order the same.
    // Document rows repeat the card's attributes so that they fall into the same groups.
    const QString cardCols =
        QStringLiteral("keycard,defcode,rspcode,sklcode,BudName,SrcFinName,account,nomcode,InvNum,Reg,nRegName,Cbc,paccode,edpac,cost,restdate,nname");
    QStringList c;
    for (const QString& n : cardCols.split(QLatin1Char(','))) c << QStringLiteral("ctab.") + n;
    // The document rows find their card's row by its key.
    s << QStringLiteral("CREATE INDEX ON ") + T() + QStringLiteral(" (keycard)") << QStringLiteral("GO");
    // Document rows carry only received and issued figures; opening and closing are 0, as they
    // belong to the card row. The join takes just the rows without a document, one per card. The
    // UPDATE then names the document rows and leaves docname NULL in card rows, which is how the
    // totals tell them apart. Each part of the name is wrapped in COALESCE, since one NULL would
    // make the whole name NULL and the row would be added up as a card row.
    s << QStringLiteral("INSERT INTO ") + T() + QStringLiteral(" (") + cardCols + QStringLiteral(",doccode,restcnt,incnt,outcnt,allcnt,restsum,insum,outsum,allsum)")
      << QStringLiteral("SELECT ") + c.join(QLatin1Char(',')) + QStringLiteral(",l.DocCode,0,l.DstCnt,l.SrcCnt,0,0,l.DstSum,l.SrcSum,0")
      << QStringLiteral("FROM (") << CardLineMovementsSql(cards, QStringLiteral("Doc.DateReg>=") + b + QStringLiteral(" AND Doc.DateReg<") + e1)
      << QStringLiteral(") l JOIN ") + T() + QStringLiteral(" ctab ON ctab.keycard=l.KeyCard AND ctab.doccode IS NULL") << QStringLiteral("GO")
      << QStringLiteral("UPDATE ") + T() + QStringLiteral(" t SET docname=(SELECT")
      << QStringLiteral("LEFT(COALESCE(def.name,'')||' '||COALESCE(to_char(d.datereg,'DD.MM.YY'),'')||' № '||COALESCE(CAST(d.numreg AS VARCHAR(10)),''),50)")
      << QStringLiteral("FROM stordoc d LEFT OUTER JOIN stordocdef def ON def.keydoc=d.defcode WHERE d.keydoc=t.doccode)")
      << QStringLiteral("WHERE t.doccode IS NOT NULL") << QStringLiteral("GO");
  }
  // The grouping script follows the last statement.
  if (s.last() == QLatin1String("GO")) s.removeLast();
  return s;
}

void TFormVedCardOb::PrepareQuery() {
  // The previous result may still be reading the temporary rows, so it is closed before they are
  // dropped.
  CloseDataSet(Query.get());
  const TDateTime b = BegDate->Date();
  const TDateTime e = EndDate->Date();
  // What a run that failed left would stop the CREATE.
  DropCards(Query->DatabaseName());
  // The script joins the table of centres, so the table has to exist before the script runs.
  if (CouRef()) EnsureCouTable(CurrentDatabase());
  const bool docs = CBDocs->isChecked();
  TQGrouped* docField = nullptr;
  if (docs) {
    // The field is added for this run only and is selected without being a grouping level. It must
    // be removed again, or a later run without documents would still carry it.
    docField = Groups.GrpFields().Add();
    docField->Title = QStringLiteral("Документ");
    docField->FieldName = QStringLiteral("docname");
    docField->Alias = kDocAlias;
    docField->SelectOnly = true;
    docField->DefaultWidth = 26;
    // The sums switch to counting card rows only; this has to be set before RunStorStatement
    // builds the grouping.
    Groups.SqlClass = [](TQGroups& G) { return std::make_unique<TNullNameSql>(G, kDocAlias); };
  }
  try {
    Query->SQL().Assign(ResultScript(b, e));
    // Read whole rather than through a held cursor, the statement over the view may have the
    // server sum the lines in parallel.
    Query->AllResults = !docs;
    // Runs the script together with the grouping statement and leaves Query open on the result for
    // ShowResult.
    RunStorStatement(*this);
    // The setting belongs to this run and goes back to false on success and on failure.
    Query->AllResults = false;
    // The rows are read: the view is no longer needed.
    if (!docs) DropCards(Query->DatabaseName());
  } catch (...) {
    Query->AllResults = false;
    // On a failure ShowResult's clean-up cannot be counted on, so everything is undone here: the
    // rows are closed, the view or table dropped and the grouping restored. Closing comes first,
    // as above. The error then passes on.
    CloseDataSet(Query.get());
    DropCards(Query->DatabaseName());
    Groups.SqlClass = nullptr;
    if (docs) BuildGroups();
    throw;
  }
}

QString TFormVedCardOb::ReportTitle() {
  // The filter text goes on a new line, because ShowResult splits the title at line breaks to make
  // the printed header.
  QString title = QStringLiteral("Оборотная ведомость за период с ") + DateToStrDmy(BegDate->Date()) + QStringLiteral(" по ") +
                  DateToStrDmy(EndDate->Date()) + QLatin1Char('.');
  if (flt->IsActive()) title += QStringLiteral("\nФильтр: ") + flt->GetCaptionText();
  return title;
}

void TFormVedCardOb::ShowResult() {
  // Undoes what PrepareQuery left in place after a successful run. With documents the table is
  // still there; without them the view is already gone and dropping finds nothing to do.
  const auto cleanUp = [this] {
    DropTableQuiet(Query.get(), kCards);
    Groups.SqlClass = nullptr;
    // The document field was for this run only.
    if (Groups.GrpFields().FindByAlias(kDocAlias)) BuildGroups();
  };
  try {
    const QString title = ReportTitle();
    TShowReportForm window;
    // The same subtype is given to FinishStorStatement, so the two must be changed together.
    window.SetFormSubType(QStringLiteral("StorVedMove"));
    window.SetStoreColumns(true);
    window.SetAutoWidth(false);
    window.PrintHeader = title.split(QLatin1Char('\n'));
    window.SetTitle(title);
    window.SetDataSet(Query.get());
    window.SetFieldColumns(true);
    // A handler, when set, receives the prepared window in place of the usual showing.
    if (OnResultShown) OnResultShown(&window);
    else ShowQueryGrid(Query.get(), title, &window);
  } catch (...) {
    // The clean-up runs on this path as well as after a normal close, so a failed showing does not
    // leave the document field or the special sums to the next run.
    cleanUp();
    throw;
  }
  // The rows must stay available while the window is shown, so the table is dropped only now.
  cleanUp();
}

void OpenVedCardOb() {
  // The form lives on the stack for the length of the modal call, and its filters and dates go
  // with it.
  TFormVedCardOb form;
  form.ShowModal();
}
