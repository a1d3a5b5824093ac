/*
 * Gathers stock documents and their accounting entries into one temporary table and shows it as a
 * flat list, each document row followed by its entry rows. PrepareQuery creates and fills the
 * table and BuildQuery writes the SELECT that reads it, so the fill has to run before the list is
 * opened. IsPrv tells the rows apart: 0 for a document, 1 for an entry. A temporary table is
 * visible only to the connection that made it, so the fill, the drop and the totals window take
 * their database name from qSelect.
 */
#include "GridStorPrvByDoc.h"

#include "AmbDatabase.h"
#include "AmbApplication.h"
#include "AmbFormList.h"
#include "CustomMainForm.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FltString.h"
#include "FormStorDoc.h"
#include "GridProvAll.h"
#include "SqlUtils.h"
#include "StorDef.h"
#include "StorFlt.h"
#include "StorListWindows.h"
#include "StorRec.h"
#include "StorUtils.h"
#include "WindowActions.h"

#include <QtCore/QPointer>

namespace {

// One list serves as insert columns, as select columns once each name gets the Doc. prefix, and as
// the SET list for grouped entries. A name added here needs a column of that name both in stordoc
// and in the CREATE TABLE of PrepareQuery.
const char* const kHeaderCols = "place,numreg,datereg,sprsrc,codesrc,sprdst,codedst,sprpay,codepay,sprrec,coderec,rspsrc,rspdst,sklsrc,skldst,medspr,medcode";

}  // namespace

TGridStorPrvByDoc::TGridStorPrvByDoc(QWidget* Parent) : TGridToolBar(Parent) {
  setObjectName(QStringLiteral("GridStorPrvByDoc"));
  DesignCaption = QStringLiteral("Проводки по документам");
  setWindowTitle(DesignCaption);
  FTable = StorWorkTableName(QStringLiteral("tmp_storprvbydoc_"));
  TDBFlt* flt = EnsureDBFlt(this);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  // An entry row carries the key of its document, so the key repeats within the list and either
  // kind of row leads to the document.
  KeyFields = QStringLiteral("keydoc");
  SetActions(MakeActionSet({actView, actFilter}));
  // At document level 1 or lower the rights to add, change, delete and copy are cleared, whatever
  // GetActions returned; with no stock section the rights stay as they were.
  if (TStorSection* s = FindStorSection(); s && s->DocLevel <= 1) {
    TActionSet rights;
    GetActions(rights);
    for (int a : {actAdd, actChange, actDelete, actCopy}) rights.reset(size_t(a));
    SetRights(rights);
  }
  AskFilter = true;
  SetStoreColumns(true);
  TStorSection* s = FindStorSection();
  // KeyDoc keeps documents with the same date and number apart, and IsPrv puts the document before
  // its entries: keys 10 and 11 come out as 10/0, 10/1, 11/0, 11/1.
  DefaultOrder = QStringLiteral("Doc.DateReg,") + (s ? s->FormatNumReg(QStringLiteral("Doc.NumReg")) : QStringLiteral("Doc.NumReg")) +
                 QStringLiteral(",Doc.KeyDoc,Doc.IsPrv");
  // The Doc and Def prefixes are the aliases of stordoc and stordocdef in the filling INSERT of
  // PrepareQuery, so these filters depend on the aliases chosen there.
  AddStorPlaceFilter(flt, QStringLiteral("doc.place"));
  AddStorDocDateFilter(flt, QStringLiteral("doc.datereg"));
  AddStorDocNumFilter(flt, QStringLiteral("Doc.NumReg"));
  AddStorDocTypeFilter(flt, QStringLiteral("def.name"));
  AddStorSrcFilter(flt, QStringLiteral("Doc."));
  AddStorDstFilter(flt, QStringLiteral("Doc."));
  AddStorPayFilter(flt, QStringLiteral("Doc."));
  AddStorRecFilter(flt, QStringLiteral("Doc."));
  AddStorMedFilter(flt, QStringLiteral("Doc."));
  AddStorRspSrcFilter(nullptr, flt, QStringLiteral("Doc."), QStringLiteral("RspSrc"));
  AddStorRspDstFilter(nullptr, flt, QStringLiteral("Doc."), QStringLiteral("RspDst"));
  AddStorSklSrcFilter(nullptr, flt, QStringLiteral("Doc."), QStringLiteral("SklSrc"));
  AddStorSklDstFilter(nullptr, flt, QStringLiteral("Doc."), QStringLiteral("SklDst"));
  // The accounts narrow the entries, not the documents.
  FltDeb = AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltPrvDeb"), QStringLiteral("Дебет"), QString(),
                        QStringLiteral("Prv.Deb"), FltOpt(fsoSubLStr));
  // PrepareQuery adds this condition to the entry join itself, since the alias Prv does not exist
  // in the query that selects the documents. A document with no matching entry still keeps its own
  // row.
  FltDeb->ToSQL = false;
  FltCre = AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltPrvCre"), QStringLiteral("Кредит"), QString(),
                        QStringLiteral("Prv.Cre"), FltOpt(fsoSubLStr));
  FltCre->ToSQL = false;
  AddCouFilter(flt, QStringLiteral("Doc.Reg"));
  FltPrvGrp = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QString(), QString(),
                                                       QStringLiteral("Группировать проводки"), QStringLiteral("FltPrvGrp"),
                                                       FltFieldCount(flt, nullptr)));
  FltPrvGrp->ToSQL = false;
  // Grouping is the default. GroupEntries tests both the switch and the value, so both are set
  // here.
  FltPrvGrp->Value = true;
  FltPrvGrp->IsNull = false;
  FltPrvGrp->SetIsOn(true);
  // Budget code 0 adds no budget condition; the plan condition is appended in either case.
  flt->OnSqlValue = [](TDBFlt*, QString& Value) {
    if (CurrentBudCode() != 0) AppendAndCond(Value, QStringLiteral("Doc.BudCode=") + SqlIntLiteral(CurrentBudCode()));
    AppendAndCond(Value, PlanIdCondSql(QStringLiteral("Doc.Plan_Id")));
  };
  BtnProv = AddButton("BtnProv", QStringLiteral("Проводки"), QStringLiteral("Итого проводок"), 0);
  connect(BtnProv, &QAction::triggered, this, [this] { RunCommand([this] { BtnProvClick(); }); });
  CollectActions();
  resize(1000, 480);
}

// The query is closed first because PostgreSQL refuses to drop a table that an open query in the
// session still uses. IF EXISTS covers a window closed before its first fill, and the catch keeps
// an exception from leaving the destructor.
TGridStorPrvByDoc::~TGridStorPrvByDoc() {
  try {
    TAmbQuery q;
    q.SetDatabaseName(qSelect->DatabaseName());
    qSelect->Close();
    RunQueryLines(&q, false, {QStringLiteral("DROP TABLE IF EXISTS ") + FTable});
  } catch (...) {
    // A lost connection took the temporary table with it.
  }
}

bool TGridStorPrvByDoc::GroupEntries() const { return FltPrvGrp && FltPrvGrp->GetIsOn() && FltPrvGrp->Value; }

TFldsRec* TGridStorPrvByDoc::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TStorDocRec(CurrentDatabaseName());
}

void TGridStorPrvByDoc::PrepareQuery() {
  TStorSection* s = FindStorSection();
  const QString numType = s ? s->NumRegSqlType() : QStringLiteral("VARCHAR(20)");
  const QString acc = QStringLiteral("VARCHAR(30)");
  QString where;
  GetWhere(where);
  // An empty filter becomes a true condition, so the WHERE below stays valid SQL.
  if (where.trimmed().isEmpty()) where = QStringLiteral("1=1");
  QString prvCond;
  // Each account condition gets its own brackets, so an OR inside it cannot loosen the join
  // conditions it is appended to.
  for (TFltField* f : {static_cast<TFltField*>(FltDeb), static_cast<TFltField*>(FltCre)})
    if (const QString c = OnFieldCondition(f); !c.isEmpty()) prvCond += QStringLiteral(" AND (") + c + QLatin1Char(')');
  const QString cols = QLatin1String(kHeaderCols);
  QStringList docCols = cols.split(QLatin1Char(','));
  for (QString& c : docCols) c = QStringLiteral("Doc.") + c;
  // The table is made once and emptied on later refreshes, so the type of NumReg stays the one
  // chosen at the first fill. Document rows go in first, because the entry statements read them
  // back to find the documents that passed the filter.
  QStringList sql{
      QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ") + FTable +
          QStringLiteral(" (IsPrv SMALLINT, keydoc INT, place VARCHAR(10), NumReg ") + numType +
          QStringLiteral(", datereg TIMESTAMP(0), sprsrc SMALLINT, codesrc INT, sprdst SMALLINT, codedst INT, sprpay SMALLINT, codepay INT,"
                         " sprrec SMALLINT, coderec INT, rspsrc INT, rspdst INT, sklsrc INT, skldst INT, medspr SMALLINT, medcode INT,"
                         " DefName VARCHAR(100), KeyProv INT, PrvDateReg TIMESTAMP(0), Deb ") +
          acc + QStringLiteral(", Cre ") + acc + QStringLiteral(", SumPrv NUMERIC(19,4));"),
      QStringLiteral("CREATE INDEX IF NOT EXISTS ") + FTable + QStringLiteral("_bykey ON ") + FTable + QStringLiteral("(keydoc);"),
      QStringLiteral("TRUNCATE TABLE ") + FTable + QLatin1Char(';'),
      QStringLiteral("INSERT INTO ") + FTable + QStringLiteral("(IsPrv,keydoc,") + cols + QStringLiteral(",DefName)"),
      QStringLiteral("SELECT 0,Doc.KeyDoc,") + docCols.join(QLatin1Char(',')) + QStringLiteral(",def.name"),
      QStringLiteral("FROM stordoc doc LEFT OUTER JOIN stordocdef def ON def.keydoc=doc.defcode"),
      QStringLiteral("WHERE ") + where + QLatin1Char(';')};
  // Entries of a document are marked in any letter case.
  const QString prvJoin = QStringLiteral("FROM ") + FTable + QStringLiteral(" Doc, BUHPROV Prv") +
                          QStringLiteral(" WHERE Doc.IsPrv=0 AND Doc.keydoc=Prv.HDoc_Id AND lower(Prv.HTable_Id)=") +
                          SqlStrLiteral(kStorDocTable) + prvCond;
  // Entries with the same document, debit and credit become one row: sums 100 and 50 on one
  // account pair give 150, while 30 on another pair stays a row of its own. Key and date are the
  // largest in the group, so they need not come from the same entry.
  if (GroupEntries()) {
    sql << QStringLiteral("INSERT INTO ") + FTable + QStringLiteral("(IsPrv,keydoc,KeyProv,PrvDateReg,Deb,Cre,SumPrv)")
        << QStringLiteral("SELECT 1,Doc.KeyDoc,MAX(Prv.KeyProv),MAX(Prv.DateReg),Prv.Deb,Prv.Cre,SUM(Prv.SumPrv) ") + prvJoin
        << QStringLiteral("GROUP BY Doc.KeyDoc,Prv.Deb,Prv.Cre;");
    // The grouped insert leaves the document columns null; they are copied here from the document
    // row with the same key. Sorting needs them: PostgreSQL puts nulls last in ascending order, so
    // without the copy the entries would gather after all the documents.
    QStringList set;
    for (const QString& c : cols.split(QLatin1Char(','))) set << c + QStringLiteral("=Doc.") + c;
    set << QStringLiteral("DefName=Doc.DefName");
    sql << QStringLiteral("UPDATE ") + FTable + QStringLiteral(" Dst SET ") + set.join(QLatin1Char(','))
        << QStringLiteral("FROM ") + FTable + QStringLiteral(" Doc WHERE Doc.KeyDoc=Dst.KeyDoc AND Doc.IsPrv=0 AND Dst.IsPrv=1;");
  } else {
    // Without grouping the document columns come straight from the join. The statement reads the
    // table it writes to, and Doc.IsPrv=0 limits the reading to document rows.
    sql << QStringLiteral("INSERT INTO ") + FTable + QStringLiteral("(IsPrv,keydoc,") + cols +
               QStringLiteral(",DefName,KeyProv,PrvDateReg,Deb,Cre,SumPrv)")
        << QStringLiteral("SELECT 1,Doc.KeyDoc,") + docCols.join(QLatin1Char(',')) +
               QStringLiteral(",Doc.DefName,Prv.KeyProv,Prv.DateReg,Prv.Deb,Prv.Cre,Prv.SumPrv ") + prvJoin + QLatin1Char(';');
  }
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  RunQueryLines(&q, false, sql);
  TGridToolBar::PrepareQuery();
}

void TGridStorPrvByDoc::BuildQuery() {
  TGridToolBar::BuildQuery();
  // Blanks a document column on entry rows, so a document's details show once above its entries.
  // The result ends in a comma, so another column must follow it in the SELECT.
  auto docOnly = [](const QString& Expr, const QString& Name) {
    return QStringLiteral("CASE Doc.IsPrv WHEN 0 THEN ") + Expr + QStringLiteral(" ELSE NULL END ") + Name + QLatin1Char(',');
  };
  QString order;
  GetOrderBy(order);
  if (order.trimmed().isEmpty()) order = DefaultOrder;
  // Date and number are shown as text under names of their own, while DefaultOrder sorts on the
  // stored columns; sorted as text, dates would compare by day first.
  qSelect->SQL().Assign(
      {QStringLiteral("SELECT Doc.KeyDoc,Doc.IsPrv,"), docOnly(QStringLiteral("Doc.Place"), QStringLiteral("Place")),
       docOnly(QStringLiteral("to_char(Doc.DateReg,'DD.MM.YYYY')"), QStringLiteral("DateRegStr")),
       docOnly(QStringLiteral("Doc.NumReg::text"), QStringLiteral("NumRegStr")), docOnly(QStringLiteral("Doc.DefName"), QStringLiteral("DefName")),
       docOnly(AllRefNameSubselect(QStringLiteral("Src"), QStringLiteral("Doc.SprSrc"), QStringLiteral("Doc.CodeSrc")), QStringLiteral("SrcName")),
       docOnly(AllRefNameSubselect(QStringLiteral("Dst"), QStringLiteral("Doc.SprDst"), QStringLiteral("Doc.CodeDst")), QStringLiteral("DstName")),
       docOnly(AllRefNameSubselect(QStringLiteral("Pay"), QStringLiteral("Doc.SprPay"), QStringLiteral("Doc.CodePay")), QStringLiteral("PayName")),
       docOnly(AllRefNameSubselect(QStringLiteral("Rec"), QStringLiteral("Doc.SprRec"), QStringLiteral("Doc.CodeRec")), QStringLiteral("RecName")),
       docOnly(AllRefNameSubselect(QStringLiteral("Med"), QStringLiteral("Doc.MedSpr"), QStringLiteral("Doc.MedCode")), QStringLiteral("MedName")),
       docOnly(AllRefNameSubselect(QStringLiteral("RspS"), QStringLiteral("3"), QStringLiteral("Doc.RspSrc")), QStringLiteral("RspSrcName")),
       docOnly(AllRefNameSubselect(QStringLiteral("RspD"), QStringLiteral("3"), QStringLiteral("Doc.RspDst")), QStringLiteral("RspDstName")),
       docOnly(RefNameSubselect(QStringLiteral("SklS"), QStringLiteral("Doc.SklSrc")), QStringLiteral("SklSrcName")),
       docOnly(RefNameSubselect(QStringLiteral("SklD"), QStringLiteral("Doc.SklDst")), QStringLiteral("SklDstName")),
       QStringLiteral("Doc.KeyProv,Doc.PrvDateReg,Doc.Deb,Doc.Cre,Doc.SumPrv"), QStringLiteral("FROM ") + FTable + QStringLiteral(" Doc"),
       QStringLiteral("ORDER BY ") + order});
}

void TGridStorPrvByDoc::GetColumns(QStringList& List) {
  List.clear();
  // Each item is title, field and width; the field must match a name in the SELECT of BuildQuery,
  // in any letter case. The entry date, accounts and sum are empty on document rows because the
  // first insert does not set them.
  List << QStringLiteral("Дата док.;dateregstr;10") << QStringLiteral("№ док;numregstr;10") << QStringLiteral("Тип док.;DefName;10")
       << QStringLiteral("Дата пров.;PrvDateReg;10") << QStringLiteral("Дебет;deb;10") << QStringLiteral("Кредит;cre;10")
       << QStringLiteral("Сумма пров.;SumPrv;12") << StorPlaceColumn(QStringLiteral("Place")) << QStringLiteral("Отправитель;SrcName;15")
       << QStringLiteral("Получатель;DstName;15") << QStringLiteral("Плательщик;PayName;15") << QStringLiteral("Пол.платежа;RecName;15")
       << QStringLiteral("Подотчетник-отправитель;RspSrcName;15") << QStringLiteral("Подотчетник-получатель;RspDstName;15")
       << QStringLiteral("Склад-отправитель;SklSrcName;10") << QStringLiteral("Склад-получатель;SklDstName;10")
       << QStringLiteral("Через кого;MedName;15");
}

void TGridStorPrvByDoc::DoAfterReopen() {
  TGridToolBar::DoAfterReopen();
  // The caption starts from DesignCaption at each reopen, so the budget name is replaced rather
  // than added again.
  QString caption = DesignCaption;
  if (CurrentBudCode() != 0) caption += QStringLiteral(" (") + CurrentBudName() + QLatin1Char(')');
  setWindowTitle(caption);
}

bool TGridStorPrvByDoc::ShowEditForm(int Action, TAmbForm* Form) {
  (void)Form;
  if (Action < actAdd || Action > actView) return false;
  // DataRec is the TStorDocRec made by CreateRecordFor; a null or different record makes the cast
  // fail and the method return false.
  auto* doc = dynamic_cast<TStorDocRec*>(DataRec);
  return doc && TFormStorDoc::EditDocument(Action, doc, this);
}

void TGridStorPrvByDoc::BtnProvClick() {
  TGridProvAll_ totals;
  // The totals window reads the rows already in this window's table, so its totals follow the
  // filter and grouping of the last fill.
  totals.SourceTable = FTable;
  totals.SetDatabaseName(qSelect->DatabaseName());
  totals.Execute();
}

TGridStorPrvByDoc* OpenStorPrvByDoc() { return RunKeptList<TGridStorPrvByDoc>(0); }
