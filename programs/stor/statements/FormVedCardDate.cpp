/*
 * Lists the cards of one card file that have document lines dated before the card's opening date,
 * and can move those opening dates back. BuildQuery finds the earliest such date per card and
 * returns it as the column md. The menu command collects the key and md of each listed row and
 * passes them to ResetCardOpeningDates, which rewrites the balances in one transaction.
 * SetCardFile has to come before the window is run, because the query, the columns and the stored
 * layout depend on the card file.
 */
#include "FormVedCardDate.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhSql.h"
#include "DataSet.h"
#include "FltField.h"
#include "FormStorCard.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "StorCardRoutines.h"
#include "QueryUtils.h"
#include "StorDef.h"
#include "StorRec.h"
#include "StorStatementParts.h"
#include "StorUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QMenu>

namespace {

const QString kReset = QStringLiteral("tmp_storcard");

void Exec(TAmbQuery* Query, const QStringList& Lines) {
  // The query is reused for one statement after another, so whatever it has open is closed first.
  Query->Close();
  RunQueryLines(Query, false, Lines);
}

// The attribute's position in the card file's definition; 0 when the card file does not use it.
int AttrPos(int CardFile, const char* Attr) {
  // With no stock section or no such card file the answer is 0, the same as for an unused
  // attribute, so callers simply leave the column out.
  TStorSection* s = FindStorSection();
  const TStorCardType* t = s ? s->CardDefs().FindCard(CardFile) : nullptr;
  return t ? t->IntOf(QLatin1String(Attr)) : 0;
}

}  // namespace

void ResetCardOpeningDates(TAmbQuery* Query, const QList<QPair<int, TDateTime>>& Cards) {
  // An INSERT with an empty VALUES list would be a syntax error.
  if (Cards.isEmpty()) return;
  QStringList values;
  for (const auto& [key, date] : Cards)
    values << QStringLiteral("(") + SqlIntLiteral(key) + QLatin1Char(',') + SqlDateLiteral(date) + QLatin1Char(')');
  // The temporary table is created with ON COMMIT DROP, so it lives only inside this transaction;
  // run separately, the CREATE would lose its table at once.
  RunInTransaction(Query, [&] {
    Exec(Query, {QStringLiteral("DROP TABLE IF EXISTS ") + kReset});
    Exec(Query, {QStringLiteral("CREATE TEMP TABLE ") + kReset + QStringLiteral(" (keycard INT NULL, restdate TIMESTAMP(0) NULL) ON COMMIT DROP")});
    Exec(Query, {QStringLiteral("INSERT INTO ") + kReset + QStringLiteral(" (keycard,restdate) VALUES ") + values.join(QLatin1Char(','))});
    // The cards are locked before their lines are summed, so another transaction that wants to
    // change the same cards waits until the new balances are committed.
    Exec(Query, {QStringLiteral("SELECT 1 FROM storcard WHERE KeyCard IN (SELECT keycard FROM ") + kReset + QStringLiteral(") FOR UPDATE")});
    // Quantities stay NUMERIC: a float would not give back the exact balance.
    const auto side = [](const char* Card, const char* Cnt, const char* Pac, const char* Cost) {
      // One row per card that has lines on this side from its new date on. The sum takes the price
      // times the packages, not the units: lines of 3 packages at 10 and 2 at 12 give 5 packages
      // and the sum 54. A card without such lines gets no row here.
      return QStringLiteral("SELECT t.keycard,SUM(COALESCE(l.%2,0)) cnt,SUM(COALESCE(l.%3,0)) pac,SUM(COALESCE(l.%3,0)*COALESCE(l.%4,0)) sm"
                            " FROM %5 t JOIN storlsn l ON l.%1=t.keycard JOIN stordoc d ON d.keydoc=l.doccode"
                            " WHERE d.datereg>=t.restdate GROUP BY t.keycard")
          .arg(QLatin1String(Card), QLatin1String(Cnt), QLatin1String(Pac), QLatin1String(Cost), kReset);
    };
    // Receipts and issues are joined with LEFT JOIN and read as 0 when absent, so a card with only
    // one side still gets its balances. Only definitions with Cost 2 get a new price: receipts of
    // 5 packages for 54 less an issue of 1 for 10 leave 4 packages and 44, hence the price 11.00.
    // The test for 0 packages prevents a division by zero; other cards keep their price.
    Exec(Query, {QStringLiteral("UPDATE storcard dst SET restcnt=0,restcntpac=0,RestSum=0,restdate=src.restdate,"),
                 QStringLiteral("cnt=src.cnt,cntpac=src.pac,CurSum=src.sm,"),
                 QStringLiteral("Cost=CASE WHEN COALESCE((SELECT Def.Cost FROM storcarddef Def WHERE Def.KeyCard=dst.DefCode),0)<>2 THEN dst.Cost"),
                 QStringLiteral("  WHEN src.pac=0 THEN 0 ELSE ROUND(src.sm/src.pac,2) END"),
                 QStringLiteral("FROM (SELECT t.keycard,t.restdate,COALESCE(i.cnt,0)-COALESCE(o.cnt,0) cnt,COALESCE(i.pac,0)-COALESCE(o.pac,0) pac,"),
                 QStringLiteral("COALESCE(i.sm,0)-COALESCE(o.sm,0) sm FROM ") + kReset + QStringLiteral(" t"),
                 QStringLiteral("LEFT JOIN (") + side("carddst", "cnt", "cntpac", "costdst") + QStringLiteral(") i ON i.keycard=t.keycard"),
                 QStringLiteral("LEFT JOIN (") + side("cardsrc", "cntsrc", "cpacsrc", "costsrc") + QStringLiteral(") o ON o.keycard=t.keycard) src"),
                 QStringLiteral("WHERE dst.KeyCard=src.keycard")});
  });
}

TFormVedCardDate::TFormVedCardDate(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("FormVedCardDate"));
  DesignCaption = QStringLiteral("Карточки с подозрительными датами");
  setWindowTitle(WithBudgetName(DesignCaption));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  KeyFields = QStringLiteral("keycard");
  DefaultOrder = QStringLiteral("nname");
  SetStoreColumns(true);
  TStorSection* s = FindStorSection();
  // Changing cards needs the section and its document level 1; without either the window only
  // views. Actions and rights are given the same set.
  const bool canChange = s && s->HasDocLevel(1);
  SetActions(canChange ? MakeActionSet({actChange, actView}) : MakeActionSet({actView}));
  SetRights(canChange ? MakeActionSet({actChange, actView}) : MakeActionSet({actView}));
  QMenu* utils = AddMenu("NUtils", QStringLiteral("Утилиты"), 2000);
  NSetDocDate = AddMenuItem(utils, "NSetDocDate", QStringLiteral("Установка даты по минимальной дате докуменов..."), 0);
  connect(NSetDocDate, &QAction::triggered, this, &TFormVedCardDate::NSetDocDateClick);
  resize(900, 420);
}

void TFormVedCardDate::SetCardFile(int Key, TFltField* Cou) {
  FCardFile = Key;
  FCou = Cou;
  // The subtype carries the card file's key, so column layouts of different card files are kept
  // apart. The columns also have to be rebuilt, as GetColumns depends on the attributes the card
  // file uses.
  SetFormSubType(QString::number(Key));
  SetRebuildColumns(true);
}

TFldsRec* TFormVedCardDate::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  // Rows open as ordinary stock cards, so the record here and the form class below have to match.
  return new TStorCardRec(CurrentDatabaseName());
}

TFormClass TFormVedCardDate::GetEditFormClass(int Action) {
  (void)Action;
  return TFormClass::Of<TFormStorCard>();
}

void TFormVedCardDate::GetColumns(QStringList& List) {
  List = QStringList{QStringLiteral("Шифр;nomshifr;9;0"),      QStringLiteral("Наименование;nname;20;1"), QStringLiteral("Классификатор;nclass;20;2"),
                     QStringLiteral("Ед.изм.;pname;10;100"),   QStringLiteral("Кол-во;cntpac;10;101"),   QStringLiteral("Дата создания;restdate;10;104"),
                     QStringLiteral("Мин.дата док;md;10;105")};
  // An optional column ends with an open field that receives the attribute's position: account at
  // position 3 becomes "Бал.счет;account;12;3". Position 0 leaves the column out.
  const struct {
    const char *Attr, *Column;
  } attrs[] = {{"rspcode", "Подотчетник;ename;20;"}, {"sklcode", "Склад;sname;20;"}, {"account", "Бал.счет;account;12;"}};
  for (const auto& a : attrs)
    if (const int pos = AttrPos(FCardFile, a.Attr)) List << QString::fromUtf8(a.Column) + QString::number(pos);
  if (AttrPos(FCardFile, "cost")) List << QStringLiteral("Цена;cost;10;102") << QStringLiteral("Сумма;summa;10;103");
}

void TFormVedCardDate::BuildQuery() {
  TGridTools::BuildQuery();
  QString c;
  if (CurrentBudCode() != 0) AppendAndCond(c, QStringLiteral("car.BudCode=") + SqlIntLiteral(CurrentBudCode()));
  AppendAndCond(c, PlanIdCondSql(QStringLiteral("car.Plan_Id")));
  if (FCou && FCou->GetIsOn()) {
    // The card file window's field speaks of its own alias.
    const QString kept = FCou->FieldName;
    // The field belongs to the other window and is only borrowed: its name is changed for the one
    // BuildSql call and put back on both the normal and the failing path. Otherwise that window
    // would go on filtering by an alias its own query may not have.
    FCou->FieldName = QStringLiteral("car.Reg");
    QString cond;
    try {
      cond = FCou->BuildSql();
    } catch (...) {
      FCou->FieldName = kept;
      throw;
    }
    FCou->FieldName = kept;
    AppendAndCond(c, cond);
  }
  // The earliest date of a taking or putting line dated before the card's opening date.
  const auto early = [&](const char* Side) {
    // The comparison is strict, so a document on the opening date itself is not suspicious: a card
    // opened on 05.03 with documents of 28.02 and 05.03 yields only 28.02. The conditions in c
    // name the alias car, which both halves of the union use.
    return QStringLiteral("SELECT car.keycard,doc.datereg FROM storcard car JOIN storlsn lsn ON lsn.%1=car.keycard"
                          " JOIN stordoc doc ON doc.keydoc=lsn.doccode WHERE doc.datereg<car.restdate AND car.defcode=%2 AND %3")
        .arg(QLatin1String(Side), SqlIntLiteral(FCardFile), c);
  };
  // MIN leaves one row per card however many early lines it has on either side, so UNION ALL need
  // not remove duplicates. The inner join to tmp keeps only the cards found there, while the outer
  // joins keep a card whose item, warehouse or package is missing. The key in the ordering settles
  // equal names.
  qSelect->SQL().Assign({QStringLiteral("WITH tmp AS (SELECT keycard,MIN(datereg) datereg FROM ("), early("cardsrc"), QStringLiteral("UNION ALL"),
                         early("carddst"), QStringLiteral(") e GROUP BY keycard)"),
                         QStringLiteral("SELECT ctab.keycard,ctab.edpac,ctab.cntpac,ctab.cnt,ctab.cost,ctab.CurSum summa,"),
                         QStringLiteral("ctab.restdate,tmp.datereg md,ctab.nomcode,nom.name nname,nom.shifr nomshifr,nom.edizm nomedizm,"),
                         QStringLiteral("nom.classifier nclass,ctab.rspcode,") + EmpNameSubselect(QStringLiteral("emp"), QStringLiteral("ctab.rspcode")) +
                             QStringLiteral(" ename,ctab.account,ctab.sklcode,skl.name sname,ctab.paccode,UnitSymbol(pac.StdName,pac.name) pname,pac.shifr pacshifr"),
                         QStringLiteral("FROM tmp JOIN storcard ctab ON ctab.keycard=tmp.keycard"),
                         QStringLiteral("LEFT OUTER JOIN nomenclature nom ON nom.keynom=ctab.nomcode"),
                         QStringLiteral("LEFT OUTER JOIN reference skl ON skl.code=ctab.sklcode"),
                         QStringLiteral("LEFT OUTER JOIN reference pac ON pac.code=ctab.paccode"), QStringLiteral("ORDER BY nom.name,ctab.keycard")});
}

void TFormVedCardDate::NSetDocDateClick() {
  if (!AskYesNo(QStringLiteral("Даты начальных остатков изменятся на минимальную дату документов,\rначальные остатки - в 0,\r"
                               "текущие остатки - пересчитаются по документам.\rМеняем?"),
                QString(), true))
    return;
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active()) return;
  QList<QPair<int, TDateTime>> cards;
  // The command works on the whole list as filtered, not on the current row, and leaves the cursor
  // at the end; Reopen reads the list anew afterwards.
  for (ds->First(); !ds->Eof(); ds->Next())
    cards << qMakePair(ds->FieldByName(QStringLiteral("keycard"))->AsInteger(), ds->FieldByName(QStringLiteral("md"))->AsDateTime());
  // A separate query on the same database runs the reset, so the grid's own query text is left
  // alone.
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  try {
    ResetCardOpeningDates(&q, cards);
  } catch (const std::exception& e) {
    // The transaction has changed no card, so the list stays as it is and Changed is not set.
    ShowQueryError(e);
    return;
  }
  // Tells the window's opener that balances have moved. A card that was reset now opens on its md,
  // no longer has earlier lines and so drops out of the reopened list.
  Changed = true;
  DoDataChanged();
  Reopen();
}
