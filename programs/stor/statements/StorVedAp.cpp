/*
 * Builds a statement of quantities and sums charged to assets over a period, grouped by asset and
 * nomenclature item and, on request, by document. The constructor lays out the dates and filter,
 * and FormShow refits the grouping to the card files' attributes. PrepareQuery then runs the
 * script from FillSql together with the grouping's query, and ShowResult displays it. The
 * temporary table outlives PrepareQuery on success and is dropped by ShowResult, so the two belong
 * together in that order.
 */
#include "StorVedAp.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DateEdit.h"
#include "FltField.h"
#include "FltSelect.h"
#include "OfcRef.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "QueryWindow.h"
#include "SqlUtils.h"
#include "StorFlt.h"
#include "StorRec.h"
#include "StorStatementParts.h"
#include "StorUtils.h"
#include "StrUtils.h"

#include <QtCore/QDate>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>

namespace {

// Used for dropping the table and as the grouping's base table, while FillSql spells the same
// table tmp_tmpap in its SQL. A rename has to change both.
const QString kTmp = QStringLiteral("#tmpap");

TDateEdit* DateBox(QWidget* Parent, const char* Name, const QDate& Date) {
  auto* d = new TDateEdit(Parent);
  d->setObjectName(QLatin1String(Name));
  d->SetDate(TDateTime::FromDate(Date));
  d->setFixedWidth(110);
  return d;
}

}  // namespace

TStorVedAp::TStorVedAp(QWidget* Parent) : TFormReport(Parent), FDefRec(std::make_unique<TStorCardDefRec>()) {
  setObjectName(QStringLiteral("StorVedAp"));
  StartStorStatement(*this, QStringLiteral("Ведомость списания на основные средства"));
  const QDate today = QDate::currentDate();
  auto* row = new QWidget(PgFlt);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(4, 4, 4, 0);
  h->addWidget(new QLabel(QStringLiteral("Начальная дата"), row));
  // The period starts as the whole current month: in a month of 30 days, from the 1st to the 30th.
  BegDate = DateBox(row, "BegDate", QDate(today.year(), today.month(), 1));
  h->addWidget(BegDate);
  h->addWidget(new QLabel(QStringLiteral("Конечная дата"), row));
  EndDate = DateBox(row, "EndDate", QDate(today.year(), today.month(), today.daysInMonth()));
  h->addWidget(EndDate);
  h->addStretch(1);
  if (auto* l = qobject_cast<QBoxLayout*>(PgFlt->layout())) l->insertWidget(0, row);
  EByDocs = new QCheckBox(QStringLiteral("Расшифровка по документам"), PgGrp);
  EByDocs->setObjectName(QStringLiteral("EByDocs"));
  if (auto* l = qobject_cast<QBoxLayout*>(PgGrp->layout())) l->addWidget(EByDocs);

  flt->Title = QStringLiteral("Фильтр ведомости списания на основные ср-ва");
  FltDefCode = AddStorCardDefFilter(flt, QStringLiteral("d.cdefsrc"));
  // The card files are the document type's, on either side: their condition is built apart.
  FltDefCode->ToSQL = false;
  FltDefCode->OnFixSQL = [](QObject*, QString& Sql) { Sql.clear(); };
  AddStorNomListFilter(flt, QStringLiteral("v.valcode"));
  AddStorNomShifrFilter(flt, QStringLiteral("Nom.shifr"));
  AddStorNomNameFilter(flt, QStringLiteral("Nom.name"));
  AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("Fltapval"), QStringLiteral("Основное средство"), QStringLiteral("v"),
               QStringLiteral("apval"), kOfcRef, true);
  // Its condition is on the document's Reg, so it is kept out of the general filter text, and
  // FillSql adds it to the selection from stordoc.
  FltCou = AddCouFilter(flt, QStringLiteral("Reg"));
  FltCou->ToSQL = false;

  FinishStorStatement(*this, kTmp + QStringLiteral(" t"), QStringLiteral("StorVedAp"), false);
  // FDefRec has not been filled yet; FormShow repeats this call once the card files' attributes
  // are known.
  BuildGroups();
}

TStorVedAp::~TStorVedAp() = default;

void TStorVedAp::BuildGroups() {
  // Price and sum appear only when the attributes gathered in FDefRec include cost; otherwise the
  // statement shows quantities alone. The price is then marked as a number, not a string.
  FPriced = DefUsesAttr(FDefRec.get(), QStringLiteral("cost"));
  QStringList grp{QStringLiteral("Основн.средство;apname;apname"), QStringLiteral("Номенклатура;nomname;nomname")};
  if (FPriced) grp << QStringLiteral("Цена;cost;cost");
  Groups.GrpFields().LoadFromStrings(grp);
  for (int i = 0; i < Groups.GrpFields().Count(); ++i)
    if (Groups.GrpFields().Items(i)->Alias.compare(QLatin1String("cost"), Qt::CaseInsensitive) == 0) Groups.GrpFields().Items(i)->IsString = false;
  QStringList sums{QStringLiteral("Кол-во;cnt;cnt")};
  if (FPriced) sums << QStringLiteral("Сумма;valsum;valsum;curr");
  Groups.SumFields().LoadFromStrings(sums);
}

void TStorVedAp::FormShow() {
  // The attributes must be gathered before BuildGroups reads them, and the grouping must be ready
  // before the base class shows the form.
  UnionCardFileAttrs(FDefRec.get());
  BuildGroups();
  TFormReport::FormShow();
}

void TStorVedAp::GetOkCaption(QString& Text) { Text = QStringLiteral("Составить"); }

bool TStorVedAp::ValidateRecord() {
  // The comparison is strict, so equal dates are refused too.
  if (!(EndDate->Date() > BegDate->Date())) {
    ShowMessage(QStringLiteral("Конечная дата должна быть больше начальной."));
    return false;
  }
  return TFormReport::ValidateRecord();
}

// Returns the script as separate statements without closing semicolons, which PrepareQuery adds.
// Documents are chosen first, then their asset rows, and both must have a date within the period.
QStringList TStorVedAp::FillSql() {
  const QString b = SqlDateLiteral(BegDate->Date());
  const QString e = SqlDateLiteral(EndDate->Date());
  // The document type takes from or puts into one of the chosen card files (always among the
  // workplace's).
  QString ks;
  if (FltDefCode->GetIsOn()) ks = FltDefCode->GetSql();
  if (auto* def = dynamic_cast<TFltStorCardDef*>(FltDefCode)) AppendAndCond(ks, QLatin1Char('(') + def->GetFixSQL() + QLatin1Char(')'));
  QString k;
  if (!ks.trimmed().isEmpty()) {
    // The destination condition is the source one with the column name replaced: d.cdefsrc=5
    // becomes ((d.cdefsrc=5) OR (d.cdefdst=5)). This relies on the filter field being built on a
    // column named cdefsrc.
    QString kd = ks;
    kd.replace(QLatin1String("cdefsrc"), QLatin1String("cdefdst"), Qt::CaseInsensitive);
    k = QStringLiteral(" AND ((") + ks + QStringLiteral(") OR (") + kd + QStringLiteral("))");
  }
  QString w;
  // The remaining filter fields refer to v and Nom, so this text fits only the INSERT that joins
  // storapval and nomenclature, not the selection of documents.
  GetWhere(w);
  if (!w.trimmed().isEmpty()) w = QStringLiteral(" AND ") + w;
  // Only document types with a row in storapdef are considered.
  QString docs = QStringLiteral("INSERT INTO tmp_tmpdocap(keydoc) SELECT keydoc FROM stordoc WHERE datereg>=") + b + QStringLiteral(" AND datereg<=") + e +
                 QStringLiteral(" AND defcode IN (SELECT keydoc FROM stordocdef d WHERE EXISTS(SELECT * FROM storapdef WHERE defcode=d.keydoc)") + k +
                 QStringLiteral(")");
  if (CurrentBudCode() != 0) docs += QStringLiteral(" AND BudCode=") + SqlIntLiteral(CurrentBudCode());
  if (FltCou && FltCou->GetIsOn()) {
    const QString cou = FltCou->GetSql();
    if (!cou.trimmed().isEmpty()) docs += QStringLiteral(" AND ") + cou;
  }
  docs += QStringLiteral(" AND ") + PlanIdCondSql(QStringLiteral("Plan_Id"));
  // The order matters: rows are copied first, then signs and names are filled in by UPDATEs. Only
  // a numreg of at most nine digits is cast, which fits an INT; "12/A" gives null, and docname is
  // then null too, since joining text with null gives null. Negating rows with flgdir 0 makes the
  // sums net: 5 put on and 3 taken off count as 2.
  return {QStringLiteral("CREATE TEMP TABLE tmp_tmpap(aptype INT, apval INT, apname VARCHAR(100), flgdir SMALLINT, datereg TIMESTAMP(0), numreg INT,"
                         " cnt NUMERIC(28,3), cost NUMERIC(19,4), valsum NUMERIC(19,4), valcode INT, nomname VARCHAR(100), docname VARCHAR(25))"),
          QStringLiteral("CREATE TEMP TABLE tmp_tmpdocap(keydoc INT)"),
          docs,
          QStringLiteral("INSERT INTO tmp_tmpap(aptype,apval,flgdir,datereg,numreg,cnt,cost,valsum,valcode)"
                         " SELECT v.aptype,v.apval,v.flgdir,v.datereg,CASE WHEN trim(v.numreg) ~ '^-?[0-9]{1,9}$' THEN trim(v.numreg)::int END,"
                         " v.cnt,v.cost,v.valsum,v.valcode"
                         " FROM storlsn Lsn JOIN tmp_tmpdocap Tmp ON Lsn.doccode=Tmp.keydoc JOIN storapval v ON v.doc_id=Lsn.keylsn"
                         " LEFT OUTER JOIN nomenclature nom ON nom.keynom=v.valcode WHERE v.tbl_id='storlsn' AND v.datereg>=") +
              b + QStringLiteral(" AND v.datereg<=") + e + w,
          QStringLiteral("DROP TABLE tmp_tmpdocap"),
          // What was taken from an asset counts against it.
          QStringLiteral("UPDATE tmp_tmpap SET cnt=0-cnt, valsum=0-valsum WHERE flgdir=0"),
          // Fixed assets (8) are no correspondents: their names are the assets reference's.
          QStringLiteral("UPDATE tmp_tmpap SET apname=COALESCE((SELECT name FROM OfCard WHERE aptype=8 AND keyOfc=apval),"
                         " (SELECT name FROM allref WHERE codespr=aptype AND code=apval))"),
          QStringLiteral("UPDATE tmp_tmpap SET nomname=(SELECT name FROM nomenclature WHERE keynom=valcode)"),
          QStringLiteral("UPDATE tmp_tmpap SET docname=to_char(datereg,'DD.MM.YY')||' № '||numreg::text")};
}

void TStorVedAp::PrepareQuery() {
  CloseDataSet(Query.get());
  // Tables left by a failed run would stop the CREATE.
  DropTableQuiet(Query.get(), kTmp);
  DropTableQuiet(Query.get(), QStringLiteral("#tmpdocap"));
  // The documents' line is this run's only.
  const TGroupedFields kept = Groups.GrpFields();
  if (EByDocs->isChecked()) {
    TQGrouped* doc = Groups.GrpFields().Add();
    doc->Alias = QStringLiteral("doc");
    doc->FieldName = QStringLiteral("docname");
    doc->Title = QStringLiteral("Документ");
    doc->SelectOnly = true;
  }
  QStringList sql;
  // The grouping's SELECT is appended after these statements, so each one, the last included,
  // needs its semicolon.
  for (const QString& s : FillSql()) sql << s + QLatin1Char(';');
  Query->SQL().Assign(sql);
  try {
    RunStorStatement(*this);
  } catch (...) {
    Groups.SetGrpFields(kept);
    // The script may have failed at any statement, so both temporary tables are dropped, whether
    // or not they were created.
    CloseDataSet(Query.get());
    DropTableQuiet(Query.get(), kTmp);
    DropTableQuiet(Query.get(), QStringLiteral("#tmpdocap"));
    throw;
  }
  Groups.SetGrpFields(kept);
}

void TStorVedAp::ShowResult() {
  QString title = QStringLiteral("Ведомость списания на основные средства за период с ") + DateToStrDmy(BegDate->Date()) +
                  QStringLiteral(" по ") + DateToStrDmy(EndDate->Date()) + QLatin1Char('.');
  if (flt->IsActive()) title += QStringLiteral("\nФильтр: ") + flt->GetCaptionText();
  // The table is dropped once the grid call returns, and also when it throws, so it does not
  // remain on the connection.
  try {
    ShowQueryGrid(Query.get(), title, nullptr);
  } catch (...) {
    DropTableQuiet(Query.get(), kTmp);
    throw;
  }
  DropTableQuiet(Query.get(), kTmp);
}

void OpenStorVedAp() {
  TStorVedAp form;
  form.ShowModal();
}
