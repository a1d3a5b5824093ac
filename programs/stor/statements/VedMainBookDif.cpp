/*
 * Compares the amount to post of stock document lines with the ledger entries made from them.
 * PrepareQuery drives a run: it drops a leftover temporary table, has FillLines create and fill it
 * under the window's filter, then opens the grid over it and drops it again. The filter conditions
 * go into the fill, while the final select in BuildQuery decides whether matching lines are shown.
 * Opening a row shows the stock document the line belongs to.
 */
#include "VedMainBookDif.h"

#include "AmbApplication.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhSection.h"
#include "Budget.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "CustomMainForm.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FormStorDoc.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StorDef.h"
#include "StorFlt.h"
#include "StorListWindows.h"
#include "StorRec.h"
#include "StorStatementParts.h"
#include "WindowActions.h"

namespace {

// The name ties the fill, the select and the drops together; all of them must address the same
// table.
const QString kSv = QStringLiteral("#tmpsv");

}  // namespace

TVedMainBookDif::TVedMainBookDif(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("VedMainBookDif"));
  DesignCaption = QStringLiteral("Сверка с главной книгой");
  setWindowTitle(WithBudgetName(DesignCaption));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TStorSection* s = FindStorSection();
  // Within one date the number is ordered by the section's own expression; without a section the
  // bare column is used.
  DefaultOrder = QStringLiteral("DateReg,") + (s ? s->FormatNumReg(QStringLiteral("NumReg")) : QStringLiteral("NumReg"));
  AskFilter = true;
  SetActions(MakeActionSet({actView, actFilter}));
  SetRights(MakeActionSet({actView, actFilter}));
  SetStoreColumns(true);
  TDBFlt* flt = EnsureDBFlt(this);
  AddStorPlaceFilter(flt, QStringLiteral("doc.place"));
  AddStorDocDateFilter(flt, QStringLiteral("doc.datereg"));
  AddStorAccDstFilter(nullptr, flt, QStringLiteral("lsn."), QStringLiteral("accdst"));
  AddStorAccSrcFilter(nullptr, flt, QStringLiteral("lsn."), QStringLiteral("accsrc"));
  FltLSum = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QStringLiteral("lsum"), kSv,
                                                     QStringLiteral("Показывать совпадающие"), QStringLiteral("FltLSum"), FltFieldCount(flt, nullptr)));
  // The window reads the value; the field writes no condition.
  FltLSum->ToSQL = false;
  // Starting from false, the first run lists differing lines only.
  FltLSum->Value = false;
  FltLSum->IsNull = false;
  FltLSum->SetIsOn(false);
  AddCouRefFilter(flt, QStringLiteral("doc.Reg"), nullptr, QString(), QStringLiteral("FltCou"));
  resize(900, 460);
}

TFldsRec* TVedMainBookDif::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TStorDocRec(qSelect->DatabaseName());
}

TAmbForm* TVedMainBookDif::CreateEditForm(int Action) {
  (void)Action;
  // No form is built here, because ShowEditForm opens the document's own window from the current
  // row.
  return nullptr;
}

bool TVedMainBookDif::ShowEditForm(int Action, TAmbForm* Form) {
  (void)Form;
  return TFormStorDoc::EditRowDocument(Action, GetDataSet(), qSelect->DatabaseName(), this);
}

// These conditions name the alias doc, so they fit the INSERT in FillLines, where stordoc is
// joined under it, and not the select over the temporary table, which has no such alias.
void TVedMainBookDif::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  // A budget code of 0 means no budget is chosen and adds no condition.
  if (CurrentBudCode() != 0) AppendAndCond(Text, QStringLiteral("doc.BudCode=") + SqlIntLiteral(CurrentBudCode()));
  AppendAndCond(Text, PlanIdCondSql(QStringLiteral("doc.Plan_Id")));
}

void TVedMainBookDif::GetColumns(QStringList& List) {
  List = QStringList{QStringLiteral("Дата;datereg;10"),     QStringLiteral("№ док;numreg;10"),     QStringLiteral("Тип док.;tname;10"),
                     QStringLiteral("Наименование;nname;20"), QStringLiteral("Дебет;deb;10"),        QStringLiteral("Кредит;cre;10"),
                     QStringLiteral("Сумма док.;lsum;12"),   QStringLiteral("Сумма пров.;psum;12")};
}

// Needs the table to be absent, since CREATE TEMP TABLE fails on an existing name. Lines go in
// first with psum empty, then the UPDATE sums each line's entries. In the subquery the bare deb
// and cre are the entry's accounts, t.deb and t.cre the line's. A line of 150 with entries of 100
// and 50 gets psum 150 and counts as matching; one without entries gets 0 rather than NULL, so it
// still shows as a difference.
void TVedMainBookDif::FillLines(TAmbQuery* Work) {
  TStorSection* s = FindStorSection();
  const QString t = TempTableName(kSv);
  QString where;
  GetWhere(where);
  Work->Close();
  RunQueryLines(Work, false,
                {QStringLiteral("CREATE TEMP TABLE ") + t + QStringLiteral(" (DateReg TIMESTAMP(0) NULL,") +
                     (s ? s->NumRegColumnDecl() : QStringLiteral("NumReg VARCHAR(10) NULL")) + QLatin1Char(','),
                 QStringLiteral("tname VARCHAR(60) NULL, nname VARCHAR(70) NULL, ncode INT NULL, lsncode INT NULL, keydoc INT NULL,"),
                 QStringLiteral("deb VARCHAR(%1) NULL, cre VARCHAR(%1) NULL, lsum NUMERIC(19,4) NULL, psum NUMERIC(19,4) NULL);").arg(AccPathSize()),
                 QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (DateReg,NumReg,tname,nname,ncode,lsncode,keydoc,deb,cre,lsum)"),
                 QStringLiteral("SELECT doc.DateReg,doc.NumReg,LEFT(def.name,60),LEFT(nom.name,70),lsn.nomsrc,lsn.keylsn,doc.keydoc,lsn.accdst,lsn.accsrc,lsn.sumprov"),
                 QStringLiteral("FROM storlsn lsn"), QStringLiteral("LEFT OUTER JOIN stordoc doc ON doc.keydoc=lsn.doccode"),
                 QStringLiteral("LEFT OUTER JOIN stordocdef def ON def.keydoc=doc.defcode"),
                 QStringLiteral("LEFT OUTER JOIN nomenclature nom ON nom.keynom=lsn.nomsrc"),
                 where.isEmpty() ? QStringLiteral(";") : QStringLiteral("WHERE ") + where + QLatin1Char(';'),
                 // The line's accounts are the patterns of its entries' accounts; a backslash in
                 // them stays a plain character. A side the line leaves empty (an issue names no
                 // debit, a receipt no credit) is posted to whatever account its template gives.
                 QStringLiteral("UPDATE ") + t + QStringLiteral(" t SET psum=COALESCE((SELECT SUM(sumprv) FROM BUHPROV"),
                 QStringLiteral("WHERE table_id=") + SqlStrLiteral(QStringLiteral("storlsn")) + QStringLiteral(" AND doc_id=t.lsncode"),
                 QStringLiteral("AND (COALESCE(t.deb,'')='' OR deb LIKE t.deb ESCAPE '')"),
                 QStringLiteral("AND (COALESCE(t.cre,'')='' OR cre LIKE t.cre ESCAPE '')),0)")});
}

void TVedMainBookDif::BuildQuery() {
  // The value decides, whether or not the field is switched on; an empty amount to post is
  // never a difference.
  const bool all = FltLSum && FltLSum->Value;
  // The base call comes first, because Assign below replaces whatever statement it leaves in
  // qSelect.
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  qSelect->SQL().Assign({QStringLiteral("SELECT * FROM ") + TempTableName(kSv) + (all ? QString() : QStringLiteral(" WHERE psum<>lsum")), order});
}

void TVedMainBookDif::PrepareQuery() {
  TAmbQuery work;
  // A temporary table is visible to its own session alone, so the helper query uses the same
  // database name as the grid's query.
  work.SetDatabaseName(qSelect->DatabaseName());
  // Clears what an earlier run may have left, or the CREATE in FillLines would fail.
  DropTableQuiet(&work, kSv);
  try {
    FillLines(&work);
    PrepareAndOpenQuery();
  } catch (...) {
    // A failed fill or open also removes the table before the error goes on to the caller.
    DropTableQuiet(&work, kSv);
    throw;
  }
  // The open cursor keeps the rows without the table.
  DropTableQuiet(&work, kSv);
}

void OpenVedMainBookDif() {
  bool made = false;
  RunList(KeptList<TVedMainBookDif>(0, made, true));
}
