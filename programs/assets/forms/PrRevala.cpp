/*
 * Builds four revaluation acts as Excel reports from the internal-transfer rows of chosen movement
 * documents. A menu item leads to TpRevala::MenuClick, which asks for the signatures and building
 * accounts, stores them in the shared settings, collects the document keys and calls Execute.
 * Execute has Prepare set the parameters and data sources, runs the report through the base class
 * and cleans up on the way out. Acts 1 and 4 first gather their rows in a temporary table; acts 2
 * and 3 query the movements directly. The settings must be stored before Execute, since the
 * account filter reads them there.
 */
#include "PrRevala.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbDBGrid.h"
#include "BuhSql.h"
#include "FormCfgReval.h"
#include "GridMoveDoc.h"
#include "MfSection.h"
#include "MfStatements.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "ReportKind.h"
#include "SqlUtils.h"
#include "XLObject.h"
#include "XLReport.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>

namespace {

// Wordings for the VidAktiv parameter of acts 1 and 4, chosen by the same two flags that narrow
// the accounts.
const QString kBuildings = QStringLiteral("Жилые помещения, нежилые помещения, сооружения");
const QString kOthers =
    QStringLiteral("Библиотечные фонды, нематериальные активы, оборудование к установке, прочие основные средства");
const QString kAll = QStringLiteral("Основные средства");

// The building accounts as whole numbers; a part that is not one is no account.
QString BuildingCodes() {
  QStringList codes;
  // The setting is text typed by the user. Each part must parse as a whole number to reach the
  // SQL: "101, x, 102" gives "101,102", and a part such as "101.1" is left out.
  for (const QString& part : MfRepCfg()->AccBuild().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const int code = part.trimmed().toInt(&ok);
    if (ok) codes << SqlIntLiteral(code);
  }
  return codes.join(QLatin1Char(','));
}

// The year of acquisition as the acts print it.
QString YearExpr() {
  // A date before 2003 prints as 01.01.2003, a later one as its year: 2002-05-10 gives
  // "01.01.2003" and 2005-03-01 gives "2005". A missing date falls to ELSE and stays NULL.
  return QStringLiteral("CASE WHEN MF.BegDate < '2003-01-01' THEN '01.01.2003' ELSE CAST(CAST(extract(year FROM MF.BegDate) AS INT) AS TEXT) END");
}

QString AccountJoins() {
  // Acc is the row's own account and b its parent: the parent's path, a dot and the account's
  // shifr must make up the account's path, as "101" and "1" make "101.1". These are inner joins,
  // so a movement whose account has no such parent drops out.
  return QStringLiteral("JOIN buhplan Acc ON Acc.Path=MF.DbAccount AND ") + PlanIdCondSql(QStringLiteral("Acc.Plan_Id")) +
         QStringLiteral(" JOIN buhplan b ON trim(b.path)||'.'||trim(Acc.shifr)=Acc.Path AND ") + PlanIdCondSql(QStringLiteral("b.Plan_Id"));
}

}  // namespace

TReppReval::TReppReval(int AAct, QObject* Owner) : TXLObjectSimple(Owner), Act(AAct) {
  Arm = QStringLiteral("Assets");
  Comm = ActName(AAct);
  // The act's name serves both as the report's name and as the menu text, so changing it in
  // ActName affects both.
  SetReportName(Comm);
}

TReppReval::~TReppReval() = default;

QString TReppReval::ActName(int Act) {
  switch (Act) {
    case 1: return QStringLiteral("Акт переоценки амортизации");
    case 2: return QStringLiteral("Акт переоценки зданий и сооружений");
    case 3: return QStringLiteral("Акт переоценки прочих нефинансовых активов");
    case 4: return QStringLiteral("Акт переоценки нефинансовых активов по группам");
    default: return QString();
  }
}

QString TReppReval::AccountCondition(bool& Joins) const {
  // Acts 2 and 3 have their filter fixed, whatever the flags say. For acts 1 and 4 exactly one
  // flag must be set; both or neither means no narrowing by account.
  const bool buildings = Act == 2 || (Act != 3 && OnlyBuildings && !OnlyOther);
  const bool others = Act == 3 || (Act != 2 && OnlyOther && !OnlyBuildings);
  // The conditions refer to Acc and b, so they are valid only together with AccountJoins; Joins
  // tells the caller to add them.
  const QString base = QStringLiteral("b.TypeSub=1 AND Acc.TypeSub=0 AND trim(b.shifr)<>trim(b.path)");
  const QString codes = BuildingCodes();
  Joins = true;
  // Without building accounts nothing is a building and everything else is another account.
  if (buildings) return base + (codes.isEmpty() ? QStringLiteral(" AND false") : QStringLiteral(" AND b.Code IN (") + codes + QLatin1Char(')'));
  if (others) return base + (codes.isEmpty() ? QString() : QStringLiteral(" AND b.Code NOT IN (") + codes + QLatin1Char(')'));
  // Act 1 needs the joins even without narrowing, because its INSERT selects columns of b and Acc.
  // Act 4 uses none of them and can do without.
  if (Act == 1) return base;
  Joins = false;
  return QString();
}

TAmbQuery* TReppReval::NewSource(const QString& Alias, const QString& Range, const QStringList& Sql) {
  // FQueries owns the query, while the report's source holds a plain pointer to it. The query must
  // therefore live until the report has run, and it gets only its SQL here.
  FQueries.push_back(std::make_unique<TAmbQuery>());
  TAmbQuery* q = FQueries.back().get();
  q->SetDatabaseName(CurrentDatabaseName());
  q->SQL().Assign(Sql);
  TXLDataSource s;
  s.DataSet = q;
  s.Alias = Alias;
  s.RangeName = Range;
  Report()->DataSources.push_back(s);
  return q;
}

bool TReppReval::Prepare() {
  QStringList keys;
  for (const QString& k : DocKeys.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    // Keys are parsed one by one, so that nothing but integers gets into the IN list; parts that
    // are not numbers are skipped.
    const int key = k.trimmed().toInt(&ok);
    if (ok) keys << SqlIntLiteral(key);
  }
  if (keys.isEmpty()) {
    ShowMessage(QStringLiteral("Нужно выбрать документы перемещения!!!"));
    return false;
  }
  TXLReport* r = Report();
  r->ClearParams();
  // The sources go before the queries they point to, so the report is not left with pointers to
  // deleted objects when the same act is prepared again.
  r->DataSources.clear();
  FQueries.clear();
  r->MacroAfter = Act == 4 ? QStringLiteral("SetFont") : QString();
  TMfRepCfg* cfg = MfRepCfg();
  const auto set = [r](const QString& Name, const QString& Value) { r->SetParam(Name, Variant(Value)); };
  set(QStringLiteral("FirmName"), MfOrgName());
  set(QStringLiteral("RabDol"), QStringLiteral("Исполнитель ") + cfg->RabDol());
  set(QStringLiteral("RabFio"), cfg->RabFIO());
  set(QStringLiteral("BuhFio"), cfg->BuhFIO());
  set(QStringLiteral("Nom"), DocNumber);
  if (Act == 1 || Act == 4)
    set(QStringLiteral("VidAktiv"), OnlyBuildings && !OnlyOther ? kBuildings : OnlyOther && !OnlyBuildings ? kOthers : kAll);

  bool joins = false;
  const QString cond = AccountCondition(joins);
  // FlgDir=2 limits the acts to transfer rows, even if the key of another kind of document is
  // passed.
  QString where = QStringLiteral("WHERE MF.DocCode IN (") + keys.join(QLatin1Char(',')) + QStringLiteral(") AND MF.FlgDir=2");
  if (!cond.isEmpty()) where += QStringLiteral(" AND ") + cond;
  const QString from = QStringLiteral("FROM MfMove MF ") + (joins ? AccountJoins() : QString());
  const QString t = TempTableName(WorkTable());
  if (Act == 1) {
    // A query used just for running the script. The temporary table belongs to the database
    // session and outlasts it, ready for the sources added below.
    auto q = std::make_unique<TAmbQuery>();
    q->SetDatabaseName(CurrentDatabaseName());
    // The table is dropped first in case an earlier run left it behind. left() cuts texts to the
    // column widths, as PostgreSQL rejects a longer value. Rows whose two loss amounts add up to
    // nothing are skipped: NULL and 50 stay, NULL and 0 do not.
    RunQueryLines(q.get(), false,
                  {QStringLiteral("DROP TABLE IF EXISTS ") + t + QLatin1Char(';'),
                   QStringLiteral("CREATE TEMP TABLE ") + t +
                       QStringLiteral(" (DocCode INT NULL, Name VARCHAR(60) NULL, KrInvNum VARCHAR(10) NULL, DbAccount VARCHAR(48) NULL,"
                                      " DBLoss NUMERIC(19,4) NULL, KrLoss NUMERIC(19,4) NULL, God VARCHAR(10) NULL, bpath VARCHAR(48) NULL,"
                                      " bShifr VARCHAR(10) NULL, ashifr VARCHAR(10) NULL, kft REAL NULL);"),
                   QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (DocCode, Name, KrInvNum, DbAccount, DBLoss, KrLoss, God, bpath, bShifr, ashifr, kft)"),
                   QStringLiteral("SELECT MF.DocCode, left(MF.Name, 60), left(MF.KrInvNum, 10), MF.DbAccount, MF.DbLoss, MF.KrLoss, ") + YearExpr() +
                       QStringLiteral(", b.path, left(Acc.shifr, 10), left(b.shifr, 10), MF.kft"),
                   from, where + QStringLiteral(" AND COALESCE(MF.DbLoss,0)+COALESCE(MF.KrLoss,0)>0")});
    // NULLS FIRST is spelled out because PostgreSQL otherwise sorts NULLs last in ascending order.
    NewSource(QStringLiteral("QLst"), QStringLiteral("Lst_range"),
              {QStringLiteral("SELECT * FROM ") + t + QStringLiteral(" ORDER BY DbAccount NULLS FIRST, KrInvNum NULLS FIRST, Name NULLS FIRST")});
    NewSource(QStringLiteral("QIt"), QStringLiteral("It_range"),
              {QStringLiteral("SELECT DbAccount, bpath, ashifr, bshifr, sum(DbLoss) DbLoss, sum(KrLoss) KrLoss FROM ") + t,
               QStringLiteral("GROUP BY DbAccount, bpath, ashifr, bshifr ORDER BY DbAccount NULLS FIRST")});
  } else if (Act == 2 || Act == 3) {
    // The coefficient is split over two columns: 1.25 goes to kft with 0 in kft1, and 0.8 goes to
    // kft1 with 0 in kft. Exactly 1 counts as kft1, and a NULL gives 0 in both.
    NewSource(QStringLiteral("QLst"), QStringLiteral("Lst_range"),
              {QStringLiteral("SELECT MF.Name AS Name, Amr.Shifr AS Okof, MF.DbInvNum, MF.DbAccount, MF.DbCost, MF.KrCost, ") + YearExpr() +
                   QStringLiteral(" AS god, CASE WHEN MF.kft > 1 THEN MF.kft ELSE 0 END AS kft, CASE WHEN MF.kft <= 1 THEN MF.kft ELSE 0 END AS kft1"),
               from + QStringLiteral(" LEFT OUTER JOIN MfAmrShifr Amr ON Amr.Id=MF.DbAmrCode"), where,
               QStringLiteral("ORDER BY MF.DbAccount NULLS FIRST, MF.DbInvNum NULLS FIRST, MF.Name NULLS FIRST")});
    NewSource(QStringLiteral("QIt"), QStringLiteral("It_range"),
              {QStringLiteral("SELECT MF.DbAccount, sum(MF.DbCost) DbCost, sum(MF.KrCost) KrCost"), from, where,
               QStringLiteral("GROUP BY MF.DbAccount ORDER BY MF.DbAccount NULLS FIRST")});
  } else {
    auto q = std::make_unique<TAmbQuery>();
    q->SetDatabaseName(CurrentDatabaseName());
    // Ord gives the kind of line: 0 a class heading, 1 a group name, 2 an asset, 999 a group
    // total. GOrd is the class by the group's first letter, so a group starting with "М" gets 1
    // and an unknown one 0. The steps depend on their order: GOrd is set before names and totals
    // copy it, and these read Ord=2 so that they use assets alone. The three class headings are
    // added even when a class has no assets.
    RunQueryLines(
        q.get(), false,
        {QStringLiteral("DROP TABLE IF EXISTS ") + t + QLatin1Char(';'),
         QStringLiteral("CREATE TEMP TABLE ") + t +
             QStringLiteral(" (GOrd INT NULL, Ord INT NULL, Grp VARCHAR(2) NULL, Name VARCHAR(80) NULL, Okof VARCHAR(20) NULL, Inv VARCHAR(10) NULL,"
                            " Acc VARCHAR(48) NULL, DbCost NUMERIC(28,2) NULL, KrCost NUMERIC(28,2) NULL, god VARCHAR(12) NULL,"
                            " kft NUMERIC(28,2) NULL, kft1 NUMERIC(28,2) NULL);"),
         QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (GOrd, Ord, Grp, Name, Okof, Inv, Acc, DbCost, KrCost, god, kft, kft1)"),
         QStringLiteral("SELECT 0, 2, left(Re.Shifr, 2), left('   '||COALESCE(MF.Name,''), 80), left(Amr.Shifr, 20), left(MF.DbInvNum, 10), MF.DbAccount,"
                        " MF.DbCost, MF.KrCost, ") + YearExpr() + QStringLiteral(", MF.kft, 0"),
         from + QStringLiteral(" LEFT OUTER JOIN MfAmrShifr Amr ON Amr.Id=MF.DbAmrCode LEFT OUTER JOIN reference Re ON Re.Code=Amr.RevalCode"),
         where + QLatin1Char(';'),
         QStringLiteral("UPDATE ") + t + QStringLiteral(" SET GOrd=CASE left(Grp, 1) WHEN 'М' THEN 1 WHEN 'Т' THEN 2 WHEN 'И' THEN 3 ELSE 0 END;"),
         QStringLiteral("UPDATE ") + t + QStringLiteral(" SET kft1=kft, kft=0 WHERE kft < 1;"),
         QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (GOrd, Ord, Grp, Name) SELECT DISTINCT GOrd, 1, Grp, Grp FROM ") + t +
             QStringLiteral(" WHERE Ord=2;"),
         QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (GOrd, Ord, Grp, Name) VALUES (1, 0, '0', 'Группы машин и оборудования'),"
                                                           " (2, 0, '0', 'Группы транспортных средств'),"
                                                           " (3, 0, '0', 'Группы производственного и хозяйственного инвентаря');"),
         QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (GOrd, Ord, Grp, Name, DbCost, KrCost) SELECT GOrd, 999, Grp, 'Итого по группе '||COALESCE(Grp,''),"
                                                           " sum(DbCost), sum(KrCost) FROM ") + t + QStringLiteral(" WHERE Ord=2 GROUP BY GOrd, Grp")});
    NewSource(QStringLiteral("QLstm"), QStringLiteral("Lstm_range"),
              {QStringLiteral("SELECT * FROM ") + t +
               QStringLiteral(" ORDER BY GOrd NULLS FIRST, Ord NULLS FIRST, Acc NULLS FIRST, Inv NULLS FIRST, Name NULLS FIRST")});
    // Totals come from the asset lines alone. The group totals sit in the same table without an
    // account, and would otherwise show up as an extra line repeating the sums.
    NewSource(QStringLiteral("QIt"), QStringLiteral("It_range"),
              {QStringLiteral("SELECT Acc, sum(DbCost) DbCost, sum(KrCost) KrCost FROM ") + t,
               QStringLiteral("WHERE Ord=2 GROUP BY Acc ORDER BY Acc NULLS FIRST")});
  }
  return true;
}

void TReppReval::Execute(bool Print, bool Dialog) {
  // Declared before Prepare, so it runs on every way out, including a refused Prepare and an
  // exception. The queries are closed before the table they read is dropped; acts 2 and 3 have no
  // table.
  struct TDrop {
    TReppReval* R;
    ~TDrop() {
      for (auto& q : R->FQueries) q->Close();
      if (R->Act == 1 || R->Act == 4) DropMfTable(CurrentDatabaseName(), WorkTable());
    }
  } drop{this};
  if (!Prepare()) return;
  TXLObjectSimple::Execute(Print, Dialog);
}

std::unique_ptr<TReppReval> NewRevalAct(int Act) {
  switch (Act) {
    case 1: return std::make_unique<TReppReval1>();
    case 2: return std::make_unique<TReppReval2>();
    case 3: return std::make_unique<TReppReval3>();
    // Any number other than 1 to 3 gives act 4, although ActName knows no name for numbers outside
    // 1 to 4.
    default: return std::make_unique<TReppReval4>();
  }
}

// ---- the items of the document list ----

TpRevala::TpRevala(TGridMoveDoc* AList, int AAct) : QObject(AList), List(AList), Act(AAct) {
  setObjectName(QStringLiteral("pRevala%1").arg(AAct));
}

QAction* TpRevala::CreateMenuItem(QObject* Owner, const TRepCfgList::TKinds& Kinds) {
  // Without the report tables there is no item, so the caller must be ready for null. The handler
  // given to the item keeps this object's pointer and must not be called after the object is gone.
  if (!XLReportTablesExist()) return nullptr;
  TRepMenuItem* item = RepCfgList().CreateMenuItem(Owner, TReppReval::ActName(Act), [this](QObject* Sender) {
    if (auto* i = dynamic_cast<TRepMenuItem*>(Sender)) MenuClick(i->Kind);
  }, Kinds);
  item->setText(TReppReval::ActName(Act));
  return item;
}

void TpRevala::MenuClick(int Kind) {
  std::unique_ptr<TReppReval> rep = NewRevalAct(Act);
  // Only the kinds listed here go on to produce an act; otherwise the click ends at this point.
  if (!ReportKindGoesOn(*rep, Kind, {1, 2, 3})) return;
  if (!List) return;
  TMfRepCfg* cfg = MfRepCfg();
  {
    // The dialog starts from the saved values. Cancelling leaves them untouched and prints
    // nothing; accepting stores them first, so the new building accounts already apply to this
    // act.
    TFormCfgReval dlg;
    dlg.eRabDol->setText(cfg->RabDol());
    dlg.ERabFio->setText(cfg->RabFIO());
    dlg.EBuhFIO->setText(cfg->BuhFIO());
    dlg.ESpAccCArd->setText(cfg->AccBuild());
    const bool boxes = Act == 1 || Act == 4;
    dlg.cbBuild->setVisible(boxes);
    dlg.cbOther->setVisible(boxes);
    if (!dlg.Run()) return;
    cfg->SetRabDol(dlg.eRabDol->text().trimmed());
    cfg->SetRabFIO(dlg.ERabFio->text().trimmed());
    cfg->SetBuhFIO(dlg.EBuhFIO->text().trimmed());
    cfg->SetAccBuild(dlg.ESpAccCArd->text().trimmed());
    // The two boxes count only for acts 1 and 4, where they are shown; for the others both flags
    // stay false.
    rep->OnlyBuildings = boxes && dlg.cbBuild->isChecked();
    rep->OnlyOther = boxes && dlg.cbOther->isChecked();
    // The dialog's box has the last word on direct printing, for all three kinds.
    rep->PrintDirect = dlg.cbPrint->isChecked();
  }
  TDataSet* ds = List->GetDataSet();
  if (ds && ds->Active() && !ds->IsEmpty()) {
    QStringList keys;
    const auto take = [&] {
      // Documents that are not transfers are passed over silently. The number is overwritten each
      // time, so with transfers 5 and 9 chosen the keys are "5,9" and the act carries the number
      // of 9.
      if (ds->FieldByName(QStringLiteral("FlgDir"))->AsInteger() != 2) return;
      keys << QString::number(ds->FieldByName(QStringLiteral("i_key"))->AsInteger());
      rep->DocNumber = ds->FieldByName(QStringLiteral("DocNum"))->AsString().trimmed();
    };
    if (Kind == 3) {
      TAmbDBGrid* grid = List->DataGrid();
      const TBookmark here = ds->GetBookmark();
      // Walking the selection moves the shared dataset, so its controls are frozen meanwhile.
      // TBack returns to the remembered row before it enables them again, also if reading a row
      // throws.
      ds->DisableControls();
      struct TBack {
        TDataSet* D;
        TBookmark B;
        ~TBack() {
          D->GotoBookmark(B);
          D->EnableControls();
        }
      } back{ds, here};
      for (int i = 0; grid && i < grid->SelectedRows().Count(); ++i) {
        ds->GotoBookmark(grid->SelectedRows().Items(i));
        take();
      }
    } else {
      // The other kinds take the current row alone.
      take();
    }
    // If nothing suitable was found the list is empty, and Prepare then shows its message and
    // stops the run.
    rep->DocKeys = keys.join(QLatin1Char(','));
  }
  rep->Execute(rep->PrintDirect, rep->DialogPrint);
}
