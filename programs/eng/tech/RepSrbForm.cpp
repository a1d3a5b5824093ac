/*
 * Builds the report window for false alarms: the constructor sets up filter and grouping, and a
 * run turns the chosen triggers into one row per moment and set of attributes, with a count column
 * per cause. BuildQuery first executes CollectTriggers, which fills tmp_tmps and reads Causes from
 * it, then has ReportRowsSql write the script that makes tmp_tmpr, the rows to be grouped. The
 * position of a cause in Causes is the number in its column name valN, so the list must not change
 * between these steps. PrepareQuery drops the work tables on success and on failure.
 */
#include "RepSrbForm.h"

#include "AgrRef.h"
#include "AmbDatabase.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "EngObjSql.h"
#include "Firm.h"
#include "Flat.h"
#include "FltFlags.h"
#include "FltLook.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "GridEngObj.h"
#include "QGrpEdtForm.h"
#include "QueryUtils.h"
#include "QueryWindow.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtCore/QPointer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

// Dropped as one list with IF EXISTS, so a table that a run did not create does no harm; tmp_tmpm,
// for one, is made only when the repeat count is filtered.
const QString kTables = QStringLiteral("tmp_tmps,tmp_tmpcol,tmp_tmpr,tmp_tmpm");
// The grouping columns of a trigger row, in the order the report rows keep them.
const QStringList kKeys{QStringLiteral("Kind"),    QStringLiteral("MntCode"), QStringLiteral("SbdCode"), QStringLiteral("ObjCode"),
                        QStringLiteral("OwnCode"), QStringLiteral("LmpCode"), QStringLiteral("MnsCode"), QStringLiteral("AgrCode"),
                        QStringLiteral("SrbDate"), QStringLiteral("SrbTime")};

}  // namespace

// The SQL prefixes given to the filter fields must match the aliases in CollectTriggers: srb for
// the trigger, Tco for its object. AgrHdr and m exist only in particular statements, so their
// fields are kept out of the common condition.
TRepSrbForm::TRepSrbForm(QWidget* Parent) : TFormReport(Parent) {
  setObjectName(QStringLiteral("RepSrbForm"));
  setWindowTitle(U("Ложные сработки"));
  BtnOk->setText(U("Составить"));
  BtnCancel->setText(U("Закрыть"));
  PageControl1->setTabText(PageControl1->indexOf(PgGrp), U("Вид отчета"));
  Query->SetDatabaseName(CurrentDatabaseName());
  Query->SetParamCheck(false);

  flt->Title = U("Фильтр Сработок");
  // The present number of fields under a parent serves as the position of the next one, so fields
  // appear in the order of the calls below; without a parent it counts the top level.
  const auto end = [this](TFltField* In = nullptr) { return FltFieldCount(flt, In); };
  const auto make = [&](const char* Class, TFltField* In, const QString& Field, const QString& Prefix, const char* Title, const char* Name) {
    return CreateFltField(QLatin1String(Class), flt, In, Field, Prefix, U(Title), QLatin1String(Name), end(In));
  };
  const auto select = [&](TFltField* In, const char* Name, const char* Title, const char* Field, int Ref) {
    return AddFltSelect(flt, In, end(In), QLatin1String(Name), U(Title), QString(), QLatin1String(Field), Ref, false);
  };
  AddFltString(flt, nullptr, end(), QStringLiteral("FltObjName"), U("Объект"), QStringLiteral("Tco"), QStringLiteral("Name"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  // Applied to the triggers' own contract and to the objects' contract links.
  auto* agr = AddFltString(flt, nullptr, end(), QStringLiteral("FltAgrNum"), U("№ договора"), QStringLiteral("AgrHdr"), QStringLiteral("AgrNum"),
                           FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  // CollectTriggers adds this condition itself, together with the join to AgrHdr that it needs.
  agr->ToSQL = false;
  TFltSelect* owner = select(nullptr, "FltOwner", "Собственник...", "Tco.OwnCode", kFirmRef);
  // An owner's code is unique only within its reference, so the filter also needs the column that
  // holds the reference number.
  owner->FldSprNum = QStringLiteral("Tco.kind");
  // The hook may be unset, and the filter then simply has no address field.
  if (EngObjHooks::AddAddressFilter) EngObjHooks::AddAddressFilter(flt, end(), QStringLiteral("Tco"));
  static_cast<TFltDate*>(make("TFltDate", nullptr, QStringLiteral("SrbDate"), QStringLiteral("srb"), "Дата", "FltDate"))->WithTime = true;
  make("TFltTime", nullptr, QStringLiteral("SrbDate"), QStringLiteral("srb"), "Время", "FltTime");
  auto* keys = static_cast<TFltLook*>(make("TFltLook", nullptr, QString(), QString(), "Ключи", "FltKeys"));
  make("TFltInteger", keys, QStringLiteral("Clue"), QStringLiteral("srb"), "Ключ", "FltClue");
  select(keys, "FltPswCode", "Позывной", "srb.PswCode", kCallSignRef);
  select(nullptr, "FltMnsCode", "Виды охраны", "srb.MnsCode", 118);
  select(nullptr, "FltCauCode", "Причина срабатывания", "srb.CauCode", kTriggerCauseRef);
  select(nullptr, "FltSbdCode", "Участок", "srb.SbdCode", kSiteRef);
  select(nullptr, "FltMntCode", "Монтер", "srb.MntCode", 3);
  auto* repeat = static_cast<TFltLook*>(make("TFltLook", nullptr, QString(), QString(), "Рецидив", "FltRepeat"));
  // Each entry pairs a caption with a column of tmp_tmpr. ReportRowsSql checks the value against
  // its own list of the same columns, so a new entry has to be added there too, or the grouping
  // falls back to ObjCode.
  FltRptField = static_cast<TFltSelectValue*>(make("TFltSelectValue", repeat, QString(), QString(), "Поле группировки", "FltRptField"));
  FltRptField->SQLType = vtpString;
  FltRptField->SetStrings({U("Монтер=MntCode"), U("Участок=SbdCode"), U("Объект=ObjCode"), U("Собственник=OwnCode"), U("Вид охраны=MnsCode"),
                           U("Состояние лампы=LmpCode")});
  FltRptField->ToSQL = false;
  // The condition is on m.Cnt, a sum that exists only after the rows are totalled, so
  // ReportRowsSql places it in its last statements.
  FltRptCount = static_cast<TFltInteger*>(make("TFltInteger", repeat, QStringLiteral("Cnt"), QStringLiteral("m"), "Количество", "FltRptCount"));
  FltRptCount->ToSQL = false;
  FltDraft = static_cast<TFltBoolean*>(make("TFltBoolean", nullptr, QStringLiteral("FlgDraft"), QStringLiteral("srb"), "Черновик", "FltDraft"));
  // Drafts stay out unless the clerk asks for them.
  FltDraft->Value = false;
  FltDraft->IsNull = false;
  FltDraft->SetIsOn(true);

  ESubTotals = new QCheckBox(U("Промежуточные итоги"), this);
  ESubTotals->setObjectName(QStringLiteral("ESubTotals"));
  ESubTotals->setChecked(true);
  AddControl(ESubTotals);

  Groups.BaseTable = QStringLiteral("#tmpr Tmp");
  Groups.IsGo = true;
  Groups.ShowSums = true;
  Groups.GrpFields().LoadFromStrings({U("Монтер;MntName;Monter"), U("Участок;SbdName;Brigada"), U("Объект;TcoName;Object"),
                                      U("№ договора;AgrNum;AgrNum"), U("Собственник;TcoOwnName;Owner"), U("Адрес;Address;StrName"),
                                      U("Вид охраны;MnsName;Mns"), U("Состояние лампы;LmpName;Lamp"), U("Дата;SrbDate"), U("Время;SrbTime")});
  // Only a starting value: BuildQuery reloads the sum fields on each run, once the causes are
  // known.
  Groups.SumFields().LoadFromStrings({U("Итог;Total;Total;0.##")});
  Groups.SetReportId(QStringLiteral("SrbReport"));
  Groups.CanAutoRead = true;
  GroupEditor()->SetGroups(&Groups);
  GroupEditor()->show();
}

TRepSrbForm::~TRepSrbForm() = default;

void TRepSrbForm::GetCaptionText(QString& Text) { Text = U("Ложные сработки"); }

// Errors are swallowed because PrepareQuery calls this while handling an exception, and a second
// one from here would replace the first. A separate query object leaves the SQL and rows of Query
// alone.
void TRepSrbForm::DropWorkTables() {
  TAmbQuery q;
  q.SetDatabaseName(Query->DatabaseName());
  q.SetParamCheck(false);
  try {
    RunQueryLines(&q, false, {QStringLiteral("DROP TABLE IF EXISTS ") + kTables});
  } catch (...) {
  }
}

// Runs at once rather than adding to the script, because the causes found here decide the columns
// of the report. Conditions on Tco also remove triggers that have no object, since the outer join
// gives them NULLs.
void TRepSrbForm::CollectTriggers(TAmbQuery* Q) {
  QString cond = flt->GetSqlWhere();
  TFltField* agr = flt->FindFieldByName(QStringLiteral("FltAgrNum"), QString());
  // A field that is switched on but yields no condition must not bring in the join, which by
  // itself would drop triggers without a contract.
  const bool byAgr = agr && agr->GetIsOn() && !agr->GetSql().isEmpty();
  if (byAgr) AppendAndCond(cond, agr->GetSql());
  TFltField* owner = flt->FindFieldByName(QStringLiteral("FltOwner"), QString());
  if (owner && owner->GetIsOn())
    AppendAndCond(cond, QStringLiteral("srb.Kind=") + QString::number(static_cast<TFltSelect*>(owner)->SprNum() == kFlatRef ? 2 : 1));
  // Missing codes become 0, so they form one group and can be compared with "=". The time is cut
  // to minutes: triggers at 08:15:10 and 08:15:50 with equal attributes later share one row.
  QStringList sql{QStringLiteral("DROP TABLE IF EXISTS ") + kTables + QLatin1Char(';'),
                  QStringLiteral("CREATE TEMP TABLE tmp_tmps (Kind INT, MntCode INT, SbdCode INT, ObjCode INT, OwnCode INT, LmpCode INT, MnsCode INT,"
                                 " CauCode INT, AgrCode INT, SrbDate CHAR(10), SrbTime CHAR(5));"),
                  QStringLiteral("INSERT INTO tmp_tmps SELECT COALESCE(srb.Kind,0), COALESCE(srb.MntCode,0), COALESCE(srb.SbdCode,0),"
                                 " COALESCE(srb.ObjCode,0), COALESCE(Tco.OwnCode,0), COALESCE(srb.LmpCode,0), COALESCE(srb.MnsCode,0),"
                                 " COALESCE(srb.CauCode,0), COALESCE(srb.AgrCode,0), to_char(srb.SrbDate,'DD.MM.YYYY'), to_char(srb.SrbDate,'HH24:MI')"
                                 " FROM EngSrb srb LEFT OUTER JOIN EngObj Tco ON Tco.ObjKey=srb.ObjCode") +
                      (byAgr ? QStringLiteral(" JOIN AgrHdr ON AgrHdr.AgrKey=srb.AgrCode") : QString()) +
                      (cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond) + QLatin1Char(';')};
  QStringList keep;
  // These statements work on tmp_tmps, so they have to follow its filling.
  if (KeepObjectsOfAgreementFilter(keep, true, QStringLiteral("tmp_tmps"), flt, QStringLiteral("ObjCode"))) sql << keep;
  Q->Close();
  RunQueryLines(Q, false, sql);
  // Every cause met, then the reference's other live causes, by their code text.
  RunQueryLines(Q, true,
                {QStringLiteral("SELECT refcode, title FROM (SELECT DISTINCT NULLIF(t.CauCode,0) AS refcode, LEFT(c.shifr,10) AS title FROM tmp_tmps t"
                                " LEFT OUTER JOIN reference c ON c.code=t.CauCode"
                                " UNION SELECT c.code, LEFT(c.shifr,10) FROM reference c WHERE upper(c.type)=upper(") +
                     SqlStrLiteral(U("ПРИЧСРАБ")) + QStringLiteral(") AND COALESCE(c.del,0)=0) x ORDER BY title NULLS FIRST, refcode NULLS FIRST")});
  // Triggers without a cause arrive as a NULL code and get a column of their own. A cause marked
  // deleted is still listed if a trigger has it, so no trigger is left without a column.
  Causes.clear();
  for (Q->First(); !Q->Eof(); Q->Next()) {
    TCause c;
    c.HasCode = !Q->Fields(0)->IsNull();
    c.Code = c.HasCode ? Q->Fields(0)->AsInteger() : 0;
    c.Shifr = Q->Fields(1)->AsString().trimmed();
    Causes << c;
  }
  Q->Close();
}

// Suppose Causes holds "no cause" and code 5. Then val0 counts CauCode=0 and val1 counts
// CauCode=5; a group of three triggers with code 5 gets val0 NULL, val1 3 and Total 3.
QStringList TRepSrbForm::ReportRowsSql() {
  QStringList cols, counts, total;
  for (int i = 0; i < Causes.size(); ++i) {
    const QString v = QStringLiteral("val") + QString::number(i);
    cols << v + QStringLiteral(" INT");
    // Zero counts are stored as NULL, which is why the total below wraps each column in COALESCE:
    // one NULL would make the whole sum NULL.
    counts << QStringLiteral("NULLIF(COUNT(*) FILTER (WHERE CauCode=") + QString::number(Causes[i].HasCode ? Causes[i].Code : 0) +
                  QStringLiteral("),0)");
    total << QStringLiteral("COALESCE(") + v + QStringLiteral(",0)");
  }
  const QString keys = kKeys.join(QLatin1Char(','));
  // The order matters: the rows are counted from tmp_tmps, then totalled and named, and only then
  // is tmp_tmps dropped. LEFT cuts names to the column widths, as PostgreSQL rejects longer text.
  // Codes with no match leave the name NULL. The address joins street, building and flat, so
  // "Садовая", "5" and "12" give "Садовая 5-12".
  QStringList sql{
      QStringLiteral("CREATE TEMP TABLE tmp_tmpr (Kind INT, MntCode INT, SbdCode INT, ObjCode INT, OwnCode INT, LmpCode INT, MnsCode INT, AgrCode INT,"
                     " MntName VARCHAR(80), SbdName VARCHAR(30), AgrNum VARCHAR(30), TcoName VARCHAR(60), TcoOwnName VARCHAR(80),"
                     " Address VARCHAR(255), LmpName VARCHAR(70), MnsName VARCHAR(70), SrbDate CHAR(10), SrbTime CHAR(5), Total INT") +
          (cols.isEmpty() ? QString() : QLatin1Char(',') + cols.join(QLatin1Char(','))) + QStringLiteral(")"),
      // One row per distinct trigger moment and its attributes, the causes counted in their columns.
      QStringLiteral("INSERT INTO tmp_tmpr (") + keys +
          (cols.isEmpty() ? QString() : QLatin1Char(',') + QStringList(cols).replaceInStrings(QStringLiteral(" INT"), QString()).join(QLatin1Char(','))) +
          QStringLiteral(") SELECT ") + keys + (counts.isEmpty() ? QString() : QLatin1Char(',') + counts.join(QLatin1Char(','))) +
          QStringLiteral(" FROM tmp_tmps GROUP BY ") + keys,
      QStringLiteral("UPDATE tmp_tmpr r SET Total=") + (total.isEmpty() ? QStringLiteral("0") : total.join(QLatin1Char('+'))) +
          QStringLiteral(", AgrNum=LEFT((SELECT h.AgrNum FROM AgrHdr h WHERE h.AgrKey=r.AgrCode),30),"
                         " MntName=LEFT((SELECT e.Name FROM AllRef e WHERE e.CodeSpr=3 AND e.Code=r.MntCode LIMIT 1),80),"
                         " SbdName=LEFT((SELECT s.name FROM reference s WHERE s.code=r.SbdCode),30),"
                         " LmpName=LEFT((SELECT s.name FROM reference s WHERE s.code=r.LmpCode),70),"
                         " MnsName=LEFT((SELECT s.name FROM reference s WHERE s.code=r.MnsCode),70)"),
      QStringLiteral("UPDATE tmp_tmpr r SET TcoName=LEFT(t.Name,60),"
                     " TcoOwnName=LEFT((SELECT o.Name FROM AllRef o WHERE o.CodeSpr=t.Kind AND o.Code=t.OwnCode LIMIT 1),80),"
                     " Address=LEFT(TRIM(COALESCE((SELECT s.name FROM reference s WHERE s.code=t.StrCode),'')||' '||COALESCE(t.BldNum,'')||"
                     "CASE WHEN COALESCE(TRIM(t.AprNum),'')<>'' THEN '-'||TRIM(t.AprNum) ELSE '' END),255)"
                     " FROM EngObj t WHERE t.ObjKey=r.ObjCode"),
      QStringLiteral("DROP TABLE tmp_tmps")};
  // Keeps or removes whole groups, not single rows: if a fitter's rows total 2 and 4, Cnt is 6,
  // and both rows stay or go together. COALESCE stands on both sides because NOT IN yields NULL
  // for a NULL code, and the row would then escape deletion.
  if (FltRptCount->GetIsOn() && !FltRptCount->GetSql().isEmpty()) {
    QString by = FltRptField->GetIsOn() ? FltRptField->Value.ToString().trimmed() : QString();
    // Only a column of the list enters the statement.
    if (!QStringList{QStringLiteral("MntCode"), QStringLiteral("SbdCode"), QStringLiteral("ObjCode"), QStringLiteral("OwnCode"),
                     QStringLiteral("MnsCode"), QStringLiteral("LmpCode")}
             .contains(by, Qt::CaseInsensitive))
      by = QStringLiteral("ObjCode");
    sql << QStringLiteral("CREATE TEMP TABLE tmp_tmpm AS SELECT COALESCE(") + by + QStringLiteral(",0) AS Code, SUM(COALESCE(Total,0)) AS Cnt FROM tmp_tmpr GROUP BY 1")
        << QStringLiteral("DELETE FROM tmp_tmpr r WHERE COALESCE(r.") + by + QStringLiteral(",0) NOT IN (SELECT m.Code FROM tmp_tmpm m WHERE ") +
               FltRptCount->GetSql() + QStringLiteral(")")
        << QStringLiteral("DROP TABLE tmp_tmpm");
  }
  return sql;
}

// The collecting query uses the database name of Query because temporary tables are visible only
// in the session that made them, and the script reads tmp_tmps.
void TRepSrbForm::BuildQuery() {
  TAmbQuery q;
  q.SetDatabaseName(Query->DatabaseName());
  // Keeps a colon in the SQL, as in 'HH24:MI', from being taken for a parameter.
  q.SetParamCheck(false);
  CollectTriggers(&q);
  QStringList sums;
  // Without subtotals the valN columns are still computed, since Total is added up from them; they
  // are just not offered as sums.
  if (ESubTotals->isChecked())
    for (int i = 0; i < Causes.size(); ++i) {
      const QString v = QStringLiteral("val") + QString::number(i);
      // The title is empty for triggers without a cause and also for a code that the reference
      // lacks, so both read "Не задан".
      sums << (Causes[i].Shifr.isEmpty() ? U("Не задан") : Causes[i].Shifr) + QLatin1Char(';') + v + QLatin1Char(';') + v + QStringLiteral(";0.##");
    }
  sums << U("Итог;Total;Total;0.##");
  Groups.SumFields().LoadFromStrings(sums);
  QStringList script;
  for (const QString& s : ReportRowsSql()) script << s << QStringLiteral("GO");
  Query->SQL().Assign(script);
  Groups.BuildQuery(*Query);
}

void TRepSrbForm::PrepareQuery() {
  try {
    TFormReport::PrepareQuery();
  } catch (...) {
    DropWorkTables();
    throw;
  }
  // From here on, whatever uses Query has to manage with the rows it already holds.
  DropWorkTables();
}

QString TRepSrbForm::ResultCaption() {
  return U("Отчет по ложным сработкам") + QLatin1Char('\r') + U(" Фильтр: ") + (flt->IsActive() ? flt->GetCaptionText() : U("Все"));
}

void TRepSrbForm::ShowResult() { ShowQueryGrid(Query.get(), ResultCaption()); }

void ShowRepSrbForm(QWidget* Owner) {
  // QPointer turns null when the window is destroyed, for instance along with its owner, so the
  // next call makes a new one. While the window lives, the Owner of later calls is ignored.
  static QPointer<TRepSrbForm> window;
  if (!window) {
    window = new TRepSrbForm(Owner);
    window->setWindowFlag(Qt::Window, true);
    window->SetModeAndRecord(actView, nullptr);
  }
  window->ShowModal();
}
