/*
 * Builds a turnover statement of stock documents: one row per correspondent, one money column per
 * debit or credit account, and a total row. Confirming the window reaches ValidateRecord, which
 * checks the input and calls Compose. Compose takes its conditions from FilterConds, gathers
 * documents, entries and accounts into temporary tables in that order, then pivots the entries in
 * memory. QVed serves all the queries, so a result is closed before the next statement runs. The
 * work tables live within one Compose call, and its success, empty and failure paths all drop
 * them.
 */
#include "StorOAVed.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "Currency.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "ExpTable.h"
#include "FltForm.h"
#include "FltNumeric.h"
#include "MTable.h"
#include "Prompter.h"
#include "QueryInGrid.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StorFlt.h"
#include "StorStatementParts.h"
#include "WindowActions.h"

#include <QtCore/QHash>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <map>

namespace {

// The tables feed one another: #tmpdoc holds documents with a correspondent, #tmpprov the entry
// sums per correspondent and account pair, #tmpaccs the accounts that become columns.
// DropTableQuiet takes these raw names, while SQL text needs them passed through N.
const QString kDoc = QStringLiteral("#tmpdoc");
const QString kProv = QStringLiteral("#tmpprov");
const QString kAccs = QStringLiteral("#tmpaccs");
const QString kRez = QStringLiteral("#rez");

QString N(const QString& T) { return TempTableName(T); }
// A blank condition adds nothing, so optional conditions can be chained after an existing WHERE
// term. Cond is not bracketed here, so an OR at its top level has to arrive already in brackets.
QString Lead(const QString& Cond) { return Cond.trimmed().isEmpty() ? QString() : QStringLiteral(" AND ") + Cond; }

}  // namespace

QStringList TStorOAVed::WorkTables() { return {kDoc, kProv, kAccs, kRez}; }

TStorOAVed::TStorOAVed(QWidget* Parent) : TChildFormAvto(Parent), QVed(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("StorOAVed"));
  WritesRecord = false;
  DesignCaption = QStringLiteral("Обороты корреспондент/счета");
  setWindowTitle(DesignCaption);
  QVed->SetDatabaseName(CurrentDatabaseName());
  QVed->SetName(QStringLiteral("QVed"));
  FRec.SetRecName(QStringLiteral("StorOAVed"));
  FRec.DeclareFields(QStringList{QStringLiteral("Account VARCHAR(30)")});

  Flt = new TDBFlt(this);
  Flt->setObjectName(QStringLiteral("Flt"));
  // The filter columns use the aliases ctab for stordoc and f for stordocdef; both INSERTs into
  // #tmpdoc in Compose must keep these aliases.
  FltCardDef = AddStorCardDefFilter(Flt, QStringLiteral("f.cdefdst"));
  AddStorPlaceFilter(Flt, QStringLiteral("ctab.Place"));
  auto* date = static_cast<TFltNumeric*>(CreateFltField(QStringLiteral("TFltDate"), Flt, nullptr, QStringLiteral("DateReg"), QStringLiteral("ctab"),
                                                        QStringLiteral("Дата документа"), QStringLiteral("FltDateReg"), FltFieldCount(Flt, nullptr)));
  date->SetMinOn(true);
  date->SetMaxOn(true);
  date->SetIsOn(true);
  // One correspondent condition is needed against the source columns and against the destination
  // columns, hence two fields with the same title. FilterConds copies the state of this one into
  // the other.
  FltCorr = AddStorCorrFilter(Flt, QStringLiteral("Корреспондент"), QStringLiteral("CodeSrc"), QStringLiteral("SprSrc"), QStringLiteral("ctab."));
  FltCorrMirror = AddStorCorrFilter(Flt, QStringLiteral("Корреспондент"), QStringLiteral("CodeDst"), QStringLiteral("SprDst"), QStringLiteral("ctab."));
  // The mirror is the user's field on the other side; it writes SQL only while a condition is taken.
  FltCorrMirror->SetUsrEdit(false);
  FltCorrMirror->SetUsrVisible(false);
  FltCorrMirror->ToSQL = false;
  FltCorrMirror->CanRestored = false;
  AddCouFilter(Flt, QStringLiteral("ctab.Reg"));

  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* v = new QVBoxLayout(PMain);
  v->setContentsMargins(0, 0, 0, 0);
  auto* pFlt = new QWidget(PMain);
  pFlt->setObjectName(QStringLiteral("pFlt"));
  v->addWidget(pFlt, 1);
  auto* row = new QWidget(PMain);
  auto* grid = new QGridLayout(row);
  grid->setContentsMargins(6, 4, 6, 4);
  LAccount = new QLabel(QStringLiteral("Базовый счет"), row);
  EAccount = new TAmbFldRefLookup(row);
  EAccount->setObjectName(QStringLiteral("EAccount"));
  // Binds the editor by name to the field declared in FRec above; Compose and ReportTitle read the
  // base account from there.
  EAccount->SetFieldName(QStringLiteral("Account"));
  EAccount->setFixedWidth(110);
  auto* name = new TAmbLabel(row);
  name->setObjectName(QStringLiteral("LAccountName"));
  name->SetBevelInner(bvLowered);
  name->setMinimumWidth(87);
  EAccount->SetDisplayControl(name);
  grid->addWidget(LAccount, 0, 0);
  grid->addWidget(EAccount, 0, 1);
  grid->addWidget(name, 0, 2);
  grid->setColumnStretch(2, 1);
  v->addWidget(row);
  AddControl(PMain, 1);
  FFltForm = new TFltForm(nullptr);
  FFltForm->Embed(pFlt);
  if (TPlanRefClass* plan = BuhPlanRef()) EAccount->SetupForRef(plan, EAccount->width(), LAccount, true, 4);
  SetModeAndRecord(actChange, &FRec);
  resize(640, 460);
}

TStorOAVed::~TStorOAVed() {
  // The form lets go of Flt while both still exist: Flt is a child of this window and is freed
  // only later, by the base class.
  if (FFltForm) FFltForm->SetFilter(nullptr);
  // The editor is bound to FRec, which goes before the base class frees it.
  delete PMain;
  PMain = nullptr;
}

void TStorOAVed::FormShow() {
  TChildFormAvto::FormShow();
  FFltForm->SetFilter(Flt);
}

void TStorOAVed::GetOkCaption(QString& Text) { Text = QStringLiteral("Составить"); }

void TStorOAVed::GetCancelCaption(QString& Text) { Text = QStringLiteral("Отказ"); }

// Confirming runs the statement instead of saving. Compose is called only when the base check and
// then the filter form's check have passed.
bool TStorOAVed::ValidateRecord() {
  if (TChildFormAvto::ValidateRecord() && FFltForm->CheckFields()) Compose();
  // The window stays open for the next statement.
  return false;
}

// Renders the card file condition for another column by swapping FieldName during the call, so one
// filter field serves both f.cdefsrc and f.cdefdst. The fixed part is taken even when the field is
// off; the chosen part is added only when it is on.
QString TStorOAVed::CardFileCond(const QString& Column) {
  const QString keep = FltCardDef->FieldName;
  FltCardDef->FieldName = Column;
  QString c;
  AppendAndCond(c, FltCardDef->GetFixSQLText());
  if (FltCardDef->GetIsOn()) AppendAndCond(c, FltCardDef->GetSql());
  FltCardDef->FieldName = keep;
  return c;
}

// The results pair crosswise in Compose: Ks goes with Wd, because a document taken by its source
// card file has its correspondent on the destination side, and Kd goes with Ws.
void TStorOAVed::FilterConds(QString& Kd, QString& Ks, QString& Wd, QString& Ws) {
  // The card file field gives the document type's card files on either side; the rest of the
  // filter is taken without it.
  Kd = CardFileCond(QStringLiteral("f.cdefdst"));
  Ks = CardFileCond(QStringLiteral("f.cdefsrc"));
  // The field has a chosen and a fixed condition, so both are silenced. Otherwise GetSqlWhere
  // would tie either side to the one column held in FieldName.
  const bool toSql = FltCardDef->ToSQL;
  const TOnSQL onFix = FltCardDef->OnFixSQL;
  FltCardDef->ToSQL = false;
  FltCardDef->OnFixSQL = [](QObject*, QString& Sql) { Sql.clear(); };
  try {
    FltCorrMirror->AssignState(FltCorr);
    // Just one of the two correspondent fields writes SQL at a time. With correspondent 7 chosen,
    // Wd tests it against CodeDst and Ws against CodeSrc; with both writing, a document would need
    // it on both sides at once.
    if (FltCorr->GetIsOn()) {
      FltCorr->ToSQL = false;
      FltCorrMirror->ToSQL = true;
      Wd = Flt->GetSqlWhere();
      FltCorr->ToSQL = true;
      FltCorrMirror->ToSQL = false;
      Ws = Flt->GetSqlWhere();
    } else {
      Wd = Ws = Flt->GetSqlWhere();
    }
  } catch (...) {
    // The same filter objects serve the next run, so their switches are put back on failure as
    // well.
    FltCorr->ToSQL = true;
    FltCorrMirror->ToSQL = false;
    FltCardDef->ToSQL = toSql;
    FltCardDef->OnFixSQL = onFix;
    throw;
  }
  FltCardDef->ToSQL = toSql;
  FltCardDef->OnFixSQL = onFix;
}

void TStorOAVed::Exec(const QStringList& Lines) {
  QVed->Close();
  RunQueryLines(QVed.get(), false, Lines);
}

void TStorOAVed::DropWorkTables() {
  for (const QString& t : WorkTables()) DropTableQuiet(QVed.get(), t);
}

QString TStorOAVed::ReportTitle() {
  QString t = QStringLiteral("Обороты корреспондент-счета по счету ") + FRec.FieldByName(QStringLiteral("Account"))->GetAsString().trimmed();
  t = WithBudgetName(t);
  if (Flt->IsActive()) t += QStringLiteral("\nФильтр: ") + Flt->GetCaptionText();
  return t;
}

void TStorOAVed::Compose() {
  QVed->Close();
  const QString base = FRec.FieldByName(QStringLiteral("Account"))->GetAsString().trimmed();
  QString kd, ks, wd, ws;
  FilterConds(kd, ks, wd, ws);
  // Budget and plan limits do not depend on the side, so cb goes into both INSERTs. Budget code 0
  // sets no budget limit.
  QString cb;
  if (CurrentBudCode() != 0) AppendAndCond(cb, QStringLiteral("ctab.BudCode=") + SqlIntLiteral(CurrentBudCode()));
  AppendAndCond(cb, PlanIdCondSql(QStringLiteral("ctab.Plan_Id")));
  const QString path = QStringLiteral("VARCHAR(%1)").arg(AccPathSize());
  // Tables left by an earlier failure on this connection go first, and every path drops them.
  DropWorkTables();
  TExpTable columns;
  TMTable result;
  try {
    Exec({QStringLiteral("CREATE TEMP TABLE ") + N(kDoc) + QStringLiteral(" (corspr SMALLINT NULL, corcode INT NULL, doccode INT NULL)")});
    // The source card file is tested here and the destination becomes the correspondent; the next
    // INSERT is the reverse. A document that passes both stands in the table twice, once under
    // each correspondent. A type whose reference on the correspondent's side is zero or null is
    // left out.
    Exec({QStringLiteral("INSERT INTO ") + N(kDoc) + QStringLiteral(" (corspr,corcode,doccode) SELECT ctab.sprdst,ctab.codedst,ctab.keydoc"),
          QStringLiteral("FROM stordoc ctab JOIN stordocdef f ON f.keydoc=ctab.defcode"),
          QStringLiteral("WHERE COALESCE(f.sprdst,0)<>0") + Lead(ks) + Lead(wd) + Lead(cb)});
    Exec({QStringLiteral("INSERT INTO ") + N(kDoc) + QStringLiteral(" (corspr,corcode,doccode) SELECT ctab.sprsrc,ctab.codesrc,ctab.keydoc"),
          QStringLiteral("FROM stordoc ctab JOIN stordocdef f ON f.keydoc=ctab.defcode"),
          QStringLiteral("WHERE COALESCE(f.sprsrc,0)<>0") + Lead(kd) + Lead(ws) + Lead(cb)});
    Exec({QStringLiteral("CREATE TEMP TABLE ") + N(kProv) + QStringLiteral(" (corspr SMALLINT NULL, corcode INT NULL, deb ") + path +
          QStringLiteral(" NULL, cre ") + path + QStringLiteral(" NULL, sump NUMERIC(19,4) NULL)")});
    // Without a base account the outer join keeps documents that have no entries, as rows with
    // null accounts and a null sum. With one, only entries touching it on the credit or debit side
    // stay. Sums are per correspondent and account pair.
    Exec({QStringLiteral("INSERT INTO ") + N(kProv) + QStringLiteral(" (corspr,corcode,deb,cre,sump) SELECT d.corspr,d.corcode,b.deb,b.cre,SUM(b.sumprv)"),
          QStringLiteral("FROM ") + N(kDoc) + QStringLiteral(" d LEFT OUTER JOIN BUHPROV b ON b.hdoc_id=d.doccode AND b.htable_id=") +
              SqlStrLiteral(QStringLiteral("stordoc")),
          base.isEmpty() ? QString()
                         : QStringLiteral("WHERE (") + AccOrSubAccCondSql(QStringLiteral("b.cre"), base) + QStringLiteral(") OR (") +
                               AccOrSubAccCondSql(QStringLiteral("b.deb"), base) + QLatin1Char(')'),
          QStringLiteral("GROUP BY d.corspr,d.corcode,b.deb,b.cre")});
    Exec({QStringLiteral("CREATE TEMP TABLE ") + N(kAccs) + QStringLiteral(" (id INT GENERATED BY DEFAULT AS IDENTITY, acc ") + path +
          QStringLiteral(" NULL, isdeb SMALLINT NULL)")});
    // An entry crediting the base account gives its debit account as a debit column; the next
    // INSERT does the reverse. For base 60, an entry 10/60 gives account 10 with isdeb 1, and an
    // entry 60/51 gives account 51 with isdeb 0.
    Exec({QStringLiteral("INSERT INTO ") + N(kAccs) + QStringLiteral(" (isdeb,acc) SELECT DISTINCT 1,deb FROM ") + N(kProv) +
          (base.isEmpty() ? QString() : QStringLiteral(" WHERE ") + AccOrSubAccCondSql(QStringLiteral("cre"), base))});
    Exec({QStringLiteral("INSERT INTO ") + N(kAccs) + QStringLiteral(" (isdeb,acc) SELECT DISTINCT 0,cre FROM ") + N(kProv) +
          (base.isEmpty() ? QString() : QStringLiteral(" WHERE ") + AccOrSubAccCondSql(QStringLiteral("deb"), base))});
    QVed->Close();
    // The column's field name joins side and id: id 3 with isdeb 1 becomes dSum3. Both INSERTs
    // draw on one identity, so an account found on both sides still gets two distinct names. The
    // order here is the order of the money columns.
    RunQueryLines(QVed.get(), true,
                  {QStringLiteral("SELECT acc,(CASE isdeb WHEN 0 THEN 'kSum' WHEN 1 THEN 'dSum' END||CAST(id AS VARCHAR(5))) fldid,isdeb FROM ") + N(kAccs),
                   QStringLiteral("ORDER BY acc NULLS FIRST,isdeb")});
    columns.LoadFromQuery(QVed.get());
    QVed->Close();
    DropTableQuiet(QVed.get(), kAccs);
    if (columns.Fields().Count() == 0) {
      DropWorkTables();
      ShowMessage(QStringLiteral("Нет проводок (или документов) с заданными параметрами"));
      return;
    }
    // Called inside the try, so an exception from the hook goes through the same cleanup as a
    // failed query.
    if (BeforeSecondBatch) BeforeSecondBatch();
    // One pass over the pairs; each pair's sum goes to the columns of its accounts.
    RunQueryLines(QVed.get(), true,
                  {QStringLiteral("SELECT p.corspr,p.corcode,(SELECT a.name FROM allref a WHERE a.code=p.corcode AND a.codespr=p.corspr) AS name,"),
                   QStringLiteral("p.deb,p.cre,p.sump FROM ") + N(kProv) + QStringLiteral(" p")});
    struct TRez {
      QString Name;
      bool NameNull = true;
      std::vector<Currency> Sums;
    };
    // Keyed by reference and code, so two correspondents with the same name keep separate rows.
    std::map<std::pair<int, int>, TRez> rows;
    std::map<std::pair<int, QString>, std::vector<int>> debCols, creCols;
    // A null account gets a key apart from the empty string, so rows without an account meet the
    // column loaded for the null account.
    const auto key = [](bool Null, const QString& Acc) { return std::pair<int, QString>(Null ? 0 : 1, Null ? QString() : Acc); };
    for (int i = 0; i < columns.Fields().Count(); ++i) {
      const TExpTabField* f = columns.Fields().Items(i);
      (f->IsDeb ? debCols : creCols)[key(f->AccIsNull, f->Acc)].push_back(i);
    }
    const int n = columns.Fields().Count();
    for (QVed->First(); !QVed->Eof(); QVed->Next()) {
      TRez& r = rows[{QVed->Fields(0)->AsInteger(), QVed->Fields(1)->AsInteger()}];
      // At least one column exists by now, so an empty Sums marks a correspondent not met before.
      // Its name depends only on the key, so taking it once is enough.
      if (r.Sums.empty()) {
        r.Sums.assign(size_t(n), Currency());
        r.NameNull = QVed->Fields(2)->IsNull();
        r.Name = QVed->Fields(2)->AsString();
      }
      // An entry is looked up on both sides. Without a base account, 500 on 10/60 adds 500 to
      // debit column 10 and 500 to credit column 60. An account with no column on its side is
      // passed over, and a null sum counts as zero.
      const Currency sum = QVed->Fields(5)->IsNull() ? Currency() : QVed->Fields(5)->AsCurrency();
      if (auto it = debCols.find(key(QVed->Fields(3)->IsNull(), QVed->Fields(3)->AsString())); it != debCols.end())
        for (int c : it->second) r.Sums[size_t(c)] += sum;
      if (auto it = creCols.find(key(QVed->Fields(4)->IsNull(), QVed->Fields(4)->AsString())); it != creCols.end())
        for (int c : it->second) r.Sums[size_t(c)] += sum;
    }
    // Everything needed is in memory now, so the tables can go before sorting and filling.
    QVed->Close();
    DropWorkTables();
    std::vector<const TRez*> order;
    for (const auto& [k, r] : rows) order.push_back(&r);
    // Nameless correspondents come first, then names in the locale's order; equal names keep the
    // map's order by reference and code. The pointers stay valid because rows no longer changes.
    std::stable_sort(order.begin(), order.end(), [](const TRez* a, const TRez* b) {
      if (a->NameNull != b->NameNull) return a->NameNull;
      return QString::localeAwareCompare(a->Name, b->Name) < 0;
    });
    result.CreateField(QStringLiteral("name"), ftString, 100);
    for (int i = 0; i < n; ++i) result.CreateField(columns.Fields().Items(i)->FldId, ftCurrency);
    result.Open();
    std::vector<Currency> total(static_cast<size_t>(n));
    for (const TRez* r : order) {
      result.Append();
      if (!r->NameNull) result.Fields(0)->SetAsString(r->Name);
      for (int i = 0; i < n; ++i) {
        // Field 0 is the name, so money column i sits in field i + 1, as created above.
        result.Fields(i + 1)->SetAsCurrency(r->Sums[size_t(i)]);
        total[size_t(i)] += r->Sums[size_t(i)];
      }
      result.Post();
    }
    result.Append();
    result.Fields(0)->SetAsString(QStringLiteral("Итого"));
    for (int i = 0; i < n; ++i) result.Fields(i + 1)->SetAsCurrency(total[size_t(i)]);
    result.Post();
  } catch (...) {
    // The query is closed first because the same object then runs the drops. The error goes on to
    // the caller.
    QVed->Close();
    DropWorkTables();
    throw;
  }
  // The work tables are already gone here, so showing the result needs no cleanup of them.
  columns.SetDisplayLabels(&result);
  result.Fields(0)->SetDisplayLabel(QStringLiteral("Наименование"));
  result.Fields(0)->SetDisplayWidth(40);
  for (int i = 1; i < result.FieldCount(); ++i) result.Fields(i)->SetDisplayWidth(14);
  result.First();
  if (OnResultShown) OnResultShown(result, columns);
  else ShowQueryInGrid(&result, ReportTitle());
}

void OpenStorOAVed() {
  TStorOAVed form;
  form.ShowModal();
}
