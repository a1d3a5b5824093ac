/*
 * Builds the turnover statement of cash orders: the entries, their sums by pair of accounts and a
 * grand total. PrepareQuery fills a temporary table through BuildTables and opens the list over it
 * within the same work-table scope. The filter fields made in the constructor are applied while
 * the table is filled: GetWhere selects the orders, and the account and operation filters select
 * their entries. The column "no" tells the kinds of row apart and leads the sort, so details, sums
 * and total stay in that order.
 */
#include "GridKasOb.h"

#include "AmbQuery.h"
#include "Budget.h"
#include "BuhSection.h"
#include "CashRefs.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "KasFlt.h"
#include "KasSection.h"
#include "PrvFilters.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "WindowActions.h"
#include "Workplace.h"

namespace {

// BuildTables, BuildQuery and WorkTables all take the name from here, so the table that is filled,
// read and dropped is the same one.
const QString kTmp = QStringLiteral("tmp_Tmp");

}  // namespace

TGridKasOb::TGridKasOb(QWidget* Parent) : TGridTools(Parent), QTmp(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("GridKasOb"));
  DesignCaption = QStringLiteral("Оборотная ведомость");
  setWindowTitle(DesignCaption);
  // The filter object has to exist before Flt is cast and given fields further down.
  EnsureDBFlt(this);
  qSelect->SetDatabaseName(kasrep::CashDatabaseName());
  QTmp->SetDatabaseName(qSelect->DatabaseName());
  SetStoreColumns(true);
  SetActions(MakeActionSet({actFilter, actSort}));
  DefaultOrder = QStringLiteral("datereg,numdoc");

  auto* flt = static_cast<TDBFlt*>(Flt);
  flt->Title = QStringLiteral("Фильтр");
  // Counts the fields anew at each call, so every field is appended after those already made and
  // the filter shows them in the order of the code.
  const auto atEnd = [flt] { return FltFieldCount(flt, nullptr); };
  // The "Ord" prefix is the alias BuildTables gives to KASSORDER; renaming it there would break
  // the conditions built from these fields.
  FltDateReg = CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("DateReg"), QStringLiteral("Ord"), QStringLiteral("Дата"),
                              QStringLiteral("FltDateReg"), atEnd());
  CreateFltField(QStringLiteral("TFltInteger"), flt, nullptr, QStringLiteral("NumDoc"), QStringLiteral("Ord"), QStringLiteral("Номер"),
                 QStringLiteral("FltNumDoc"), atEnd());
  AddFltSelect(flt, nullptr, atEnd(), QStringLiteral("FltCodeType"), QStringLiteral("Назначение"), QString(), QStringLiteral("Ord.CodeType"),
               kKasTypeRef, true);
  auto* dir = static_cast<TFltBits*>(CreateFltField(QStringLiteral("TFltBits"), flt, nullptr, QStringLiteral("Ord.FlgDir"), QString(),
                                                    QStringLiteral("Направление"), QStringLiteral("FltFlgDir"), atEnd()));
  const QStringList dirs{QStringLiteral("Приходные;0"), QStringLiteral("Расходные;1")};
  dir->SetChoiceList(&dirs);
  AddFltString(flt, nullptr, atEnd(), QStringLiteral("FltKorrName"), QStringLiteral("Корреспондент"), QString(), QStringLiteral("Ord.KorrName"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  AddFltSelectMultiRef(flt, nullptr, atEnd(), QStringLiteral("FltCodeKor"), QStringLiteral("Корреспондент из справочника"), QStringLiteral("Ord.SprKor"),
                       QStringLiteral("Ord.CodeKor"), {1, 2, 3}, 1, false);
  // These three refer to "Prv", the entries, which the select of orders does not join. They are
  // therefore kept out of the common condition below, and BuildTables adds them where the entries
  // are read.
  FltDeb = AddAccountFilter(flt, nullptr, atEnd(), QStringLiteral("FltDeb"), QStringLiteral("Дебет"), QString(), QStringLiteral("Prv.Deb"), false);
  FltCre = AddAccountFilter(flt, nullptr, atEnd(), QStringLiteral("FltCre"), QStringLiteral("Кредит"), QString(), QStringLiteral("Prv.Cre"), false);
  FltPrvComm = AddFltString(flt, nullptr, atEnd(), QStringLiteral("FltPrvComm"), QStringLiteral("Операция"), QString(), QStringLiteral("Prv.Comm"),
                            FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  AddPostedFilter(flt, QStringLiteral("Ord"));
  AddSrcFinFilter(flt, nullptr, atEnd(), QStringLiteral("Ord.SrcFin"));
  FltCou = AddCouFilter(flt, QStringLiteral("Ord.RegCode"));
  if (HasFondStat()) {
    auto* fond = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QStringLiteral("COALESCE(Ord.FondStat,0)"),
                                                          QString(), QStringLiteral("Фондовые"), QStringLiteral("FltFondStat"), atEnd()));
    // The fund filter is on from the start, so the first opening is already restricted by it.
    fond->SetIsOn(true);
  }
  // The entry filters act on the entries, the centre through the centre rules.
  for (TFltField* f : {FltDeb, FltCre, FltPrvComm, static_cast<TFltField*>(FltCou)})
    if (f) f->ToSQL = false;
  resize(900, 500);
}

TGridKasOb::~TGridKasOb() = default;

QStringList TGridKasOb::WorkTables() { return {kTmp}; }

void TGridKasOb::UpdateCaption() {
  // Only the bounds that are switched on are passed on; an open side keeps its default date, and
  // without a date filter both do.
  auto* d = dynamic_cast<TFltNumeric*>(FltDateReg);
  TDateTime beg, end;
  if (d && d->GetIsOn()) {
    if (d->GetValueOn(0)) beg = TDateTime(d->MinValue());
    if (d->GetValueOn(1)) end = TDateTime(d->MaxValue());
  }
  QString t = DesignCaption + QLatin1Char(' ') + PeriodText(false, beg, end);
  if (IsStandalone() && CurrentBudCode() != 0) t += QStringLiteral(" (") + CurrentBudName().trimmed() + QLatin1Char(')');
  setWindowTitle(t.trimmed());
}

void TGridKasOb::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  TKasSection* kas = KasOrNull();
  // Without the cash section the list of places is taken as empty, and an empty condition is not
  // added.
  const QString places = PlaceListCondition(QStringLiteral("Ord.Place"), kas ? kas->SettingText(QStringLiteral("FltPlaceKord")) : QString());
  if (!places.isEmpty()) AppendAndCond(Text, places);
  if (CurrentBudCode() != 0) AppendAndCond(Text, QStringLiteral("Ord.BudCode=") + SqlIntLiteral(CurrentBudCode()));
  QString cou;
  // The centre's own field is excluded from the SQL in the constructor, so this is where its
  // choice reaches the condition.
  CouCondition(QString(), OwnCouNo(), FltCou, cou, QStringLiteral("Ord.RegCode"));
  if (!cou.isEmpty()) AppendAndCond(Text, cou);
}

// Rows are marked by "no": 0 for the selected orders, 1 for entries, 2 for sums by debit and
// credit, 3 for the grand total. The 0 rows are only a step on the way. Entries of 100 and 40 on
// one pair of accounts and 60 on another give sums of 140 and 60 and a total of 200.
void TGridKasOb::BuildTables(TAmbQuery* Q) {
  const QString korr = kasrep::KorrNameType();
  const QString path = QStringLiteral("VARCHAR(") + QString::number(AccPathSize()) + QLatin1Char(')');
  // Drops a table left from an earlier run, since creating it a second time under the same name
  // would fail.
  kasrep::DropQuiet(Q, WorkTables());
  QString where;
  GetWhere(where);
  QStringList prv;
  // A filter that is off, or one that yields no text, is skipped so that no empty condition gets
  // between the ANDs.
  for (TFltField* f : {FltPrvComm, FltDeb, FltCre})
    if (const QString c = f->GetIsOn() ? f->GetSql() : QString(); !c.isEmpty()) prv << c;
  // The order of the steps matters. Entries are joined to the 0 rows, so the orders come first,
  // with their codes and "ppp" already filled in to be copied. The join is an inner one, so an
  // order without matching entries drops out. The 0 rows are deleted before the sums, because
  // their empty accounts would otherwise form a group of their own. Long texts are cut with left()
  // to fit their columns.
  QStringList steps{
      QStringLiteral("CREATE TEMP TABLE ") + kTmp + QStringLiteral("(no SMALLINT,no1 SMALLINT,no_p SMALLINT,datereg TIMESTAMP(0),numdoc INT,sprkorr SMALLINT,") +
          QStringLiteral("codekorr INT,shifrkorr VARCHAR(10),namekorr ") + korr + QStringLiteral(",nameRep ") + korr +
          QStringLiteral(",codetype INT,nametype VARCHAR(70),deb ") + path + QStringLiteral(",cre ") + path + QStringLiteral(",korracc ") + path +
          QStringLiteral(",sumprv NUMERIC(19,4),osnov VARCHAR(140),comm VARCHAR(140),ppp VARCHAR(140),doc_id INT,prvcomm VARCHAR(140));"),
      QStringLiteral("INSERT INTO ") + kTmp + QStringLiteral("(no,no1,no_p,sprkorr,codekorr,namekorr,nameRep,codetype,nametype,datereg,numdoc,doc_id,osnov,comm)") +
          QStringLiteral(" SELECT 0,0,0,Ord.sprkor,Ord.codekor,Ord.korrname,Ord.KorrRep,Ord.codetype,left(Typ.Name,70),Ord.datereg,Ord.numdoc,Ord.code,") +
          QStringLiteral("Ord.osnov,Ord.comm FROM KASSORDER Ord LEFT OUTER JOIN Reference Typ ON Typ.Code=Ord.codetype") +
          (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) + QLatin1Char(';'),
      QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" SET ppp=osnov;"),
      QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" Dst SET shifrkorr=left(Ref.shifr,10) FROM allref Ref WHERE Dst.sprkorr=Ref.codespr") +
          QStringLiteral(" AND Dst.codekorr=Ref.code AND Dst.sprkorr<>0;"),
      QStringLiteral("INSERT INTO ") + kTmp + QStringLiteral("(no,no1,no_p,shifrkorr,namekorr,nameRep,datereg,numdoc,nametype,deb,cre,sumprv,osnov,comm,prvcomm,ppp)") +
          QStringLiteral(" SELECT 1,0,0,Ord.shifrkorr,Ord.namekorr,Ord.nameRep,Ord.datereg,Ord.numdoc,Ord.nametype,Prv.deb,Prv.cre,Prv.sumprv,Ord.osnov,") +
          QStringLiteral("Ord.comm,left(Prv.comm,140),ppp FROM ") + kTmp + QStringLiteral(" Ord JOIN BUHPROV Prv ON Prv.Doc_id=Ord.doc_id AND Prv.Table_id='korder'") +
          QStringLiteral(" WHERE Ord.no=0") + (prv.isEmpty() ? QString() : QStringLiteral(" AND ") + prv.join(QStringLiteral(" AND "))) + QLatin1Char(';'),
      QStringLiteral("DELETE FROM ") + kTmp + QStringLiteral(" WHERE no=0;"),
      QStringLiteral("INSERT INTO ") + kTmp + QStringLiteral("(no,no1,no_p,deb,cre,sumprv) SELECT 2,0,0,deb,cre,SUM(sumprv) FROM ") + kTmp +
          QStringLiteral(" GROUP BY deb,cre;")};
  // A total line is named after its correspondent account when one side is the base account.
  const QString base = BuhSection() ? BuhState().CurBaseAcc.trimmed() : QString();
  // The result names the column, debit or credit, whose account gives the line its name, and is
  // put into the SQL as it is; an empty result means there is no such side.
  const QString side = BaseAccountSide(base, FltDeb, FltCre);
  // The name is cut to the size taken from the column's type text, as in the plan an account may
  // have a longer one. Without a side the sums are all labelled "ВСЕГО".
  if (!side.isEmpty())
    steps << QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" Ord SET namekorr=left(Prv.name,") + korr.mid(8).chopped(1) +
                 QStringLiteral(") FROM buhplan Prv WHERE Ord.no=2 AND Prv.plan_id=") + SqlStrLiteral(CurrentPlanId()) + QStringLiteral(" AND Prv.path=Ord.") +
                 side + QLatin1Char(';');
  else steps << QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" SET namekorr='ВСЕГО' WHERE no=2;");
  // The total adds up the "no=2" rows alone. Summing the whole table would count the entries
  // twice: 400 and not 200 in the example above.
  steps << QStringLiteral("INSERT INTO ") + kTmp + QStringLiteral("(no,no1,no_p,namekorr,sumprv) SELECT 3,0,0,'ИТОГО',SUM(sumprv) FROM ") + kTmp +
               QStringLiteral(" WHERE no=2");
  kasrep::Exec(Q, steps);
}

// The list is opened inside the same callback that builds the table, so the table exists while the
// query is being opened.
void TGridKasOb::PrepareQuery() {
  kasrep::WithWorkTables(QTmp.get(), WorkTables(), [this] {
    BuildTables(QTmp.get());
    PrepareAndOpenQuery();
  });
}

// There is no WHERE here, because the filters were applied when the table was filled.
void TGridKasOb::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  // The representative is appended to the name only when there is one, which avoids a trailing
  // space. "ddd" holds the date as text, except on the grand total, where it takes "comm".
  qSelect->SQL().Assign({QStringLiteral("SELECT no,DateReg,numdoc,shifrkorr,"),
                         QStringLiteral("CASE WHEN COALESCE(NameRep,'')<>'' THEN COALESCE(namekorr,'')||' '||NameRep ELSE namekorr END namekorr,"),
                         QStringLiteral("nametype,deb,cre,korracc,sumprv,osnov,comm,prvcomm,"),
                         QStringLiteral("CASE no WHEN 3 THEN comm ELSE to_char(DateReg,'DD.MM.YYYY') END ddd,ppp,doc_id"),
                         QStringLiteral("FROM ") + kTmp, order});
}

void TGridKasOb::GetColumns(QStringList& List) {
  List << QStringLiteral("Дата;datereg;10") << QStringLiteral("Рег.№;numdoc;8") << QStringLiteral("Шифр;shifrkorr;10")
       << QStringLiteral("Корреспондент;namekorr;30") << QStringLiteral("Назначение;nametype;15") << QStringLiteral("Дебет;deb;8")
       << QStringLiteral("Кредит;cre;8") << QStringLiteral("Сумма;sumprv;12") << QStringLiteral("Основание;Osnov;15")
       << QStringLiteral("Приложение;Comm;15") << QStringLiteral("Примечание;ppp;15") << QStringLiteral("Операция;prvcomm;15");
}

void TGridKasOb::GetDefaultSortFields(QStringList& List) {
  // The list is emptied first, so these five fields replace the inherited choice and do not extend
  // it.
  List.clear();
  List << QStringLiteral("Дата;datereg") << QStringLiteral("Рег.№;numdoc") << QStringLiteral("Шифр;shifrkorr") << QStringLiteral("Корреспондент;namekorr")
       << QStringLiteral("Операция;prvcomm");
}

// A sort by "datereg,numdoc" becomes "No,datereg,numdoc". The sum and total rows have no date or
// number, so without the leading column their place would depend on how NULLs sort.
void TGridKasOb::GetOrderBy(QString& Text) {
  TGridTools::GetOrderBy(Text);
  // The blocks stay in their order whatever the user sorts by.
  Text = Text.trimmed().isEmpty() ? QStringLiteral("No") : QStringLiteral("No,") + Text;
}

void TGridKasOb::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  QString money;
  GetMoneyFormat(money);
  if (TField* f = DataSet->FindField(QStringLiteral("sumprv"))) f->SetDisplayFormat(money);
}

// The caption states the period of the date filter, so it is renewed once the list has been
// reopened.
void TGridKasOb::AfterReopen() {
  TGridTools::AfterReopen();
  UpdateCaption();
}
