/*
 * Shows the movements of stock items across all document types, one row per document line that
 * touches a card. PrepareQuery collects the filtered lines in a temporary table, has the attribute
 * names filled in, and lets the base class run the query that BuildQuery writes over that table.
 * FUnion, the united attributes of the document types, decides which columns, sort fields and
 * filters are offered. The table lives for one reading, so the rows must be fetched before
 * PrepareQuery returns. Opening a row shows its document.
 */
#include "GridStorMoveNom.h"

#include "AmbApplication.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "CustomMainForm.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltField.h"
#include "FltSelect.h"
#include "FormStorDoc.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StorDef.h"
#include "StorFlt.h"
#include "StorRec.h"
#include "StorUtils.h"
#include "WindowActions.h"

#include <QtCore/QPointer>

namespace {

// Attribute, title and the column of its name.
struct TMoveAttr {
  const char *Attr, *Title, *Column;
};
// Column is selected as m.Column in BuildQuery, so it must exist in the temporary table. The
// accounts have the same text in both places because the account itself is shown, not a name
// looked up for it.
const TMoveAttr kMoveAttrs[] = {{"SprSrc", "Отправитель", "SrcName"}, {"SprDst", "Получатель", "DstName"}, {"SprPay", "Плательщик", "PayName"},
                                {"SprRec", "Пол.платежа", "RecName"}, {"RspSrc", "Выдал", "RspSName"},    {"RspDst", "Получил", "RspDName"},
                                {"SklSrc", "Со склада", "SklSName"},  {"SklDst", "На склад", "SklDName"}, {"MedSpr", "Через", "MedName"},
                                {"AccSrc", "Кредит", "AccSrc"},       {"AccDst", "Дебет", "AccDst"}};

// A temporary table belongs to the database session, so lists on one connection share this name.
// Each reading therefore drops it at the start and again at the end.
const QString kTmpAllPos = QStringLiteral("tmp_tmpallpos");

}  // namespace

TGridStorMoveNom::TGridStorMoveNom(QWidget* Parent) : TGridTools(Parent), FUnion(std::make_unique<TStorDocDefRec>(CurrentDatabaseName())) {
  setObjectName(QStringLiteral("GridStorMoveNom"));
  DesignCaption = QStringLiteral("Движение материалов");
  qSelect->SetDatabaseName(CurrentDatabaseName());
  KeyFields = QStringLiteral("keylsn");
  SetActions(MakeActionSet({actView, actFilter, actSort}));
  SetRights(MakeActionSet({actView, actFilter, actSort}));
  DefaultOrder = QStringLiteral("nname,keylsn");
  SetStoreColumns(true);
  // The attributes must be united before the filters below are added, since several of them read
  // def.
  UnionDocTypeAttrs(FUnion.get());
  TDBFlt* flt = EnsureDBFlt(this);
  const TFldsRec* def = FUnion.get();
  // The prefixes c, Doc, Nom and l are the table aliases of the SELECT built in PrepareQuery.
  // Renaming an alias there breaks the conditions made here.
  FltCardDef = AddStorCardDefFilter(flt, QStringLiteral("c.defcode"));
  AddStorPlaceFilter(flt, QStringLiteral("Doc.Place"));
  AddStorNomListFilter(flt, QStringLiteral("Nom.keynom"));
  AddStorNomShifrFilter(flt, QStringLiteral("Nom.Shifr"));
  AddStorNomNameFilter(flt, QStringLiteral("Nom.Name"));
  AddStorDocDateFilter(flt, QStringLiteral("Doc.DateReg"));
  AddStorDocNumFilter(flt, QStringLiteral("Doc.NumReg"));
  AddStorSrcFilter(flt, QStringLiteral("Doc."));
  AddStorDstFilter(flt, QStringLiteral("Doc."));
  AddStorPayFilter(flt, QStringLiteral("Doc."));
  AddStorRecFilter(flt, QStringLiteral("Doc."));
  AddStorMedFilter(flt, QStringLiteral("Doc."));
  AddStorRspSrcFilter(def, flt, QStringLiteral("Doc."), QStringLiteral("RspSrc"));
  AddStorRspDstFilter(def, flt, QStringLiteral("Doc."), QStringLiteral("RspDst"));
  AddStorSklSrcFilter(def, flt, QStringLiteral("Doc."), QStringLiteral("SklSrc"));
  AddStorSklDstFilter(def, flt, QStringLiteral("Doc."), QStringLiteral("SklDst"));
  AddStorAccSrcFilter(def, flt, QStringLiteral("l."), QStringLiteral("AccSrc"));
  AddStorAccDstFilter(def, flt, QStringLiteral("l."), QStringLiteral("AccDst"));
  FltCou = AddCouFilter(flt, QStringLiteral("Doc.Reg"));
  flt->OnSqlValue = [](TDBFlt*, QString& Value) {
    // Budget code 0 means no budget is chosen and adds no condition. The plan condition is
    // appended in either case.
    if (CurrentBudCode() != 0) AppendAndCond(Value, QStringLiteral("c.BudCode=") + SqlIntLiteral(CurrentBudCode()));
    AppendAndCond(Value, PlanIdCondSql(QStringLiteral("c.Plan_Id")));
  };
  QString caption = DesignCaption;
  if (CurrentBudCode() != 0)
    if (TCustomRef* bud = FindRefByNumber(kBudgetRef); bud && bud->ReadByCode(Variant(CurrentBudCode())))
      caption += QStringLiteral(" (") + bud->GetFieldValue(RefRoleName).ToString().trimmed() + QLatin1Char(')');
  setWindowTitle(caption);
  flt->Title += QLatin1Char(' ') + caption;
  resize(1000, 480);
}

TGridStorMoveNom::~TGridStorMoveNom() = default;

// An attribute counts as used when its united value is above zero; a missing field, a null and a 0
// all count as unused.
bool TGridStorMoveNom::Uses(const char* Attr) const {
  const TFldRec* f = FUnion->FindField(QLatin1String(Attr));
  return f && !f->IsNull() && f->GetAsInteger() > 0;
}

void TGridStorMoveNom::UpdateFilterFields() {
  const TFldsRec* def = FUnion.get();
  auto* flt = static_cast<TDBFlt*>(Flt);
  const struct {
    const char *Key, *Attr;
  } keys[] = {{"FltCodeSrc", "SprSrc"}, {"FltCodeDst", "SprDst"}, {"FltCodePay", "SprPay"}, {"FltCodeRec", "SprRec"},
              {"FltCodeMed", "MedSpr"}, {"FltRspSrc", "RspSrc"},  {"FltRspDst", "RspDst"},  {"FltSklSrc", "SklSrc"},
              {"FltSklDst", "SklDst"},  {"FltAccSrc", "AccSrc"},  {"FltAccDst", "AccDst"}};
  // The same key is tried under both classes, as a filter may be of either one. A pair that is not
  // found is skipped.
  for (const auto& k : keys)
    for (const char* cls : {"TFltSelect", "TFltAccSelect"})
      if (TFltField* f = flt->FindFieldByName(QLatin1String(k.Key), QLatin1String(cls))) SetFilterByDefFlag(def, f, QLatin1String(k.Attr));
}

// Ties the list to one card file: a single value, switched on, closed to the user and marked as
// not restorable. It has to be called before Execute, so that the first reading is already
// narrowed.
void TGridStorMoveNom::FixCardFile(int CardDef) {
  auto* f = qobject_cast<TFltSelect*>(FltCardDef);
  if (!f) return;
  f->SetMultiSelected(false);
  f->SetValue(Variant(CardDef));
  f->SetIsOn(true);
  f->SetUsrEdit(false);
  f->CanRestored = false;
}

TFldsRec* TGridStorMoveNom::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  // The rows are document lines, but the record is that of the document, which is what gets
  // opened.
  return new TStorDocRec(CurrentDatabaseName());
}

TAmbForm* TGridStorMoveNom::CreateEditForm(int Action) {
  (void)Action;
  // No form is made here because ShowEditForm opens the document window itself from the current
  // row.
  return nullptr;
}

bool TGridStorMoveNom::ShowEditForm(int Action, TAmbForm* Form) {
  (void)Action;
  (void)Form;
  // Every action only shows the document.
  return TFormStorDoc::EditRowDocument(actView, GetDataSet(), qSelect->DatabaseName(), this);
}

void TGridStorMoveNom::GetColumns(QStringList& List) {
  List = QStringList{QStringLiteral("Шифр;nshifr;8"), QStringLiteral("Наименование;nname;30"), QStringLiteral("Расход;cntsrc;10"),
                     QStringLiteral("Приход;cnt;10"), QStringLiteral("Тип движ.;dname;10")};
  // The one flag costsrc governs all four price and sum columns, the input ones included.
  // BuildQuery selects them under the same test, and the two must stay in step or a column would
  // have no field.
  if (Uses("costsrc"))
    List << QStringLiteral("Цена вых.;costsrc;12") << QStringLiteral("Сумма вых.;sumsrc;12") << QStringLiteral("Цена вх.;costdst;12")
         << QStringLiteral("Сумма вх.;sumdst;12");
  List << QStringLiteral("Дата док.;datereg;10") << QStringLiteral("Рег.№;numreg;10");
  for (const TMoveAttr& a : kMoveAttrs)
    if (Uses(a.Attr)) List << QString::fromUtf8(a.Title) + QLatin1Char(';') + QLatin1String(a.Column) + QStringLiteral(";15");
}

void TGridStorMoveNom::GetSortFields(QStringList& List) {
  TStorSection* s = FindStorSection();
  // The section may supply its own sort expression for the registration number; without a section
  // the plain column is used.
  List = QStringList{QStringLiteral("Тип документов;dname"), QStringLiteral("Шифр;nshifr"), QStringLiteral("Наименование;nname"),
                     QStringLiteral("Дата регистрации;datereg"),
                     QStringLiteral("Рег.номер;") + (s ? s->FormatNumReg(QStringLiteral("numreg")) : QStringLiteral("numreg"))};
  for (const TMoveAttr& a : kMoveAttrs)
    if (Uses(a.Attr)) List << QString::fromUtf8(a.Title) + QLatin1Char(';') + QLatin1String(a.Column);
}

void TGridStorMoveNom::PrepareQuery() {
  TStorSection* s = FindStorSection();
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  q.Close();
  // The table is made anew for each reading. The type of NumReg comes from the section, so that
  // the numbers copied from the documents fit the column; without a section it is text of 20
  // characters.
  RunQueryLines(&q, false,
                {QStringLiteral("DROP TABLE IF EXISTS ") + kTmpAllPos + QLatin1Char(';'),
                 QStringLiteral("CREATE TEMP TABLE ") + kTmpAllPos +
                     QStringLiteral("(defcode INT, nomcode INT, keylsn INT, keydoc INT, cntsrc NUMERIC(28,3), cnt NUMERIC(28,3),"
                                    " costsrc NUMERIC(19,4), costdst NUMERIC(19,4), NumReg ") +
                     (s ? s->NumRegSqlType() : QStringLiteral("VARCHAR(20)")) + QStringLiteral(", datereg TIMESTAMP(0), ") +
                     DeclareDocAttrColumns(QStringLiteral("VARCHAR(30)")) + QStringLiteral(");")});
  try {
    QString cond;
    TGridTools::GetWhere(cond);
    // The brackets keep a filter containing OR together once it is joined to the condition of each
    // part. An empty filter adds nothing.
    const QString c = cond.trimmed().isEmpty() ? QString() : QStringLiteral(" AND (") + cond + QLatin1Char(')');
    QStringList docAttrs = DocAttrColumnList().split(QLatin1Char(','));
    for (QString& a : docAttrs) a = QStringLiteral("Doc.") + a;
    // A stored package size of 0 counts as 1, as the line record keeps it.
    const QString perSrc = QStringLiteral("COALESCE(NULLIF(l.edpsrc,0),1)"), perDst = QStringLiteral("COALESCE(NULLIF(l.edpdst,0),1)");
    // Builds one SELECT of the union. Card picks the side whose card is joined as c, and so the
    // side that the card file and budget conditions test; NomCol picks the item of that side. The
    // order of the columns must match the INSERT list below, because the values are assigned by
    // position.
    auto part = [&](const QString& Values, const QString& Card, const QString& NomCol, const QString& Where) {
      return QStringLiteral("SELECT l.defcode,l.") + NomCol + QStringLiteral(",l.keylsn,l.doccode,") + Values + QLatin1Char(',') +
             docAttrs.join(QLatin1Char(',')) + QStringLiteral(",l.AccSrc,l.AccDst,Doc.numreg,Doc.datereg FROM storlsn l") +
             QStringLiteral(" LEFT JOIN storcard c ON c.keycard=l.") + Card + QStringLiteral(" LEFT JOIN stordoc Doc ON Doc.keydoc=l.doccode") +
             QStringLiteral(" LEFT JOIN nomenclature Nom ON Nom.keynom=l.") + NomCol + QStringLiteral(" WHERE ") + Where + c;
    };
    // Each list gives four values in the order cntsrc, cnt, costsrc, costdst, with NULL for the
    // side that did not move. Prices are brought to one unit: a price of 120 with a package size
    // of 12 gives 10, and with a size of 0 or null stays 120.
    const QString issue = QStringLiteral("l.cntsrc,NULL,l.costsrc/") + perSrc + QStringLiteral(",NULL");
    const QString receipt = QStringLiteral("NULL,l.cnt,NULL,l.costdst/") + perDst;
    const QString transfer = QStringLiteral("l.cntsrc,l.cnt,l.costsrc/") + perSrc + QStringLiteral(",l.costdst/") + perDst;
    // The three conditions exclude each other, so no line is counted twice. Source card 5 with
    // destination 0 is an issue, 0 with 7 a receipt, 5 with 7 a transfer, and a line with neither
    // card is left out. UNION ALL is enough for that reason.
    QStringList sql{
        QStringLiteral("INSERT INTO ") + kTmpAllPos + QStringLiteral("(defcode,nomcode,keylsn,keydoc,cntsrc,cnt,costsrc,costdst,") +
            DocAttrColumnList() + QStringLiteral(",AccSrc,AccDst,numreg,datereg)"),
        part(issue, QStringLiteral("cardsrc"), QStringLiteral("nomsrc"), QStringLiteral("COALESCE(l.cardsrc,0)<>0 AND COALESCE(l.carddst,0)=0")),
        QStringLiteral("UNION ALL"),
        part(receipt, QStringLiteral("carddst"), QStringLiteral("nomdst"), QStringLiteral("COALESCE(l.carddst,0)<>0 AND COALESCE(l.cardsrc,0)=0")),
        QStringLiteral("UNION ALL"),
        // A transfer is one row; its card file and budget are those of its destination card.
        part(transfer, QStringLiteral("carddst"), QStringLiteral("nomdst"), QStringLiteral("COALESCE(l.carddst,0)<>0 AND COALESCE(l.cardsrc,0)<>0")) +
            QLatin1Char(';')};
    // The names are filled in on the table's own rows, so this statement has to follow the insert.
    // It may be empty, in which case the insert runs alone.
    const QString names = FillDocAttrNames(FUnion.get(), kTmpAllPos);
    if (!names.isEmpty()) sql << names + QLatin1Char(';');
    q.Close();
    RunQueryLines(&q, false, sql);
    // The base class comes after the table is filled, because the query it prepares reads from it.
    TGridTools::PrepareQuery();
    // The list is read from the table, which goes once the rows are fetched.
    SetQueryActive(true);
  } catch (...) {
    // A failure drops the table as well, and the exception still reaches the caller.
    DropTableQuiet(&q, kTmpAllPos);
    throw;
  }
  DropTableQuiet(&q, kTmpAllPos);
}

void TGridStorMoveNom::BuildQuery() {
  TGridTools::BuildQuery();
  QStringList attrs;
  for (const TMoveAttr& a : kMoveAttrs)
    if (Uses(a.Attr)) attrs << QStringLiteral("m.") + QLatin1String(a.Column);
  QString order;
  GetOrderBy(order);
  // The text goes straight after ORDER BY, which cannot stand empty.
  if (order.trimmed().isEmpty()) order = DefaultOrder;
  // The inner SELECT gives the computed columns their names, and the outer one lets the order use
  // them even inside an expression, which PostgreSQL does not allow for aliases of the same
  // SELECT. Sums are rounded to two places per row: 3.333 units at 2.50 make 8.3325, shown as
  // 8.33.
  qSelect->SQL().Assign(
      {QStringLiteral("SELECT * FROM (SELECT Def.name dname,m.keylsn,m.keydoc,"),
       Uses("costsrc") ? QStringLiteral("m.costsrc,round(m.costsrc*m.cntsrc,2)::numeric(19,4) sumsrc,m.costdst,round(m.costdst*m.cnt,2)::numeric(19,4) sumdst,") : QString(),
       attrs.isEmpty() ? QString() : attrs.join(QLatin1Char(',')) + QLatin1Char(','),
       QStringLiteral("n.shifr nshifr,n.name nname,m.datereg,m.numreg,m.cnt,m.cntsrc FROM ") + kTmpAllPos + QStringLiteral(" m"),
       QStringLiteral("LEFT JOIN nomenclature n ON n.keynom=m.nomcode LEFT JOIN stordocdef Def ON Def.keydoc=m.defcode) l"),
       QStringLiteral("ORDER BY ") + order});
}

int TGridStorMoveNom::Execute() {
  // When the union reports true, the filters and columns that depend on it are renewed before the
  // list runs.
  if (UnionDocTypeAttrs(FUnion.get())) {
    UpdateFilterFields();
    RebuildColumns();
  }
  return TGridTools::Execute();
}

TGridStorMoveNom* OpenStorMoveNom(int CardDef, bool Show) {
  auto* main = qobject_cast<TCustomMainForm*>(TAmbApplication::MainForm());
  TGridStorMoveNom* g = nullptr;
  // Without a card file the main window's existing list is reused or created. A fixed card file
  // gets a window of its own, deleted on close, since FixCardFile locks the filter and would spoil
  // a shared list.
  if (main && CardDef == 0) {
    main->FindOrCreateWindow(g);
  } else {
    g = new TGridStorMoveNom(nullptr);
    g->setAttribute(Qt::WA_DeleteOnClose);
    g->NonModal = true;
  }
  if (!g) return nullptr;
  if (CardDef != 0) g->FixCardFile(CardDef);
  // With Show false the window is returned before Execute, and running it is left to the caller.
  if (!Show) return g;
  // The window may be closed and deleted while Execute runs; the guard then returns null instead
  // of a dangling pointer.
  QPointer<TGridStorMoveNom> guard(g);
  g->Execute();
  return guard.data();
}
