/*
 * Lists contract guard-kind lines from the session table tmp_CluMns, in two roles of one class: a
 * page with the lines linked to a key, and a chooser with those not linked yet. Opening the data
 * set runs PrepareQuery, which rebuilds the table through FTmpBuild and then opens a plain SELECT
 * over it. The page takes ObjCode and CluKey from its master record, while the chooser keeps the
 * ones SetSelector gave it. Adding on the page opens a chooser, writes the picked line into
 * EngObjCluMns and reopens; deleting removes that link row and leaves the contract line alone.
 */
#include "GridCluMns.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "FldRec.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtCore/QVariant>

namespace {

const QString kTmp = QStringLiteral("tmp_CluMns");

QString U(const char* S) { return QString::fromUtf8(S); }

}  // namespace

// EngObjCluMns.AgrObjLstCode has two meanings here: with EngCluCode empty or 0 it is matched to
// AgrObj.ObjKey, with a key's code it is matched to AgrObjLst.LstKey. So the rows numbered 0 first
// collect the contract objects, the rows numbered 1 replace them with their lines, and only then
// are the links of the one key looked up.
QStringList KeyGuardKindStatements(int ObjCode, int CluKey, bool Linked) {
  const QString obj = SqlIntLiteral(ObjCode), clu = SqlIntLiteral(CluKey);
  // The state text of the highest of the three packed two-bit states.
  const QString top = QStringLiteral("GREATEST(l.SqnStat & 3, (l.SqnStat >> 2) & 3, (l.SqnStat >> 4) & 3)");
  // Lines without a link keep EngCluCode NULL, and that decides the two forms of the delete: IS
  // DISTINCT FROM also drops the NULL rows, while a plain = leaves them in. The status text takes
  // the highest state: SqnStat 24 unpacks to 0, 2 and 1, so 2 wins and the text is 'приост.'.
  return {
      QStringLiteral("CREATE TEMP TABLE ") + kTmp +
          QStringLiteral(" (No INT, HstCode INT, EngCluCode INT, AgrObjLstCode INT, MnsCode INT, SqnStat INT, TimeQnt FLOAT,"
                         " TimeTrf NUMERIC(19,4), TimeSum NUMERIC(19,4), TimeFlg SMALLINT, PlnQnt FLOAT, PlnTrf NUMERIC(19,4),"
                         " PlnSum NUMERIC(19,4), LstSum NUMERIC(19,4), SectGrd VARCHAR(60), mnsname VARCHAR(30), stname VARCHAR(10),"
                         " tmname VARCHAR(10));"),
      // The contract objects the whole object belongs to, at their contracts' current version.
      QStringLiteral("INSERT INTO ") + kTmp +
          QStringLiteral(" (No, HstCode, AgrObjLstCode) SELECT 0, h.HstCode, m.AgrObjLstCode FROM EngObjCluMns m"
                         " JOIN AgrObj ao ON ao.ObjKey=m.AgrObjLstCode JOIN AgrHdr h ON h.AgrKey=ao.AgrCode"
                         " WHERE m.EngObjCode=") +
          obj + QStringLiteral(" AND COALESCE(m.EngCluCode,0)=0;"),
      QStringLiteral("INSERT INTO ") + kTmp + QStringLiteral(" (No, HstCode, AgrObjLstCode) SELECT DISTINCT 1, l.HstCode, l.LstKey FROM ") + kTmp +
          QStringLiteral(" t JOIN AgrObjLst l ON l.ObjCode=t.AgrObjLstCode AND l.HstCode=t.HstCode WHERE t.No=0;"),
      QStringLiteral("DELETE FROM ") + kTmp + QStringLiteral(" WHERE No=0;"),
      QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" t SET EngCluCode=k.EngCluCode FROM EngObjCluMns k WHERE k.EngObjCode=") + obj +
          QStringLiteral(" AND k.EngCluCode=") + clu + QStringLiteral(" AND k.AgrObjLstCode=t.AgrObjLstCode;"),
      QStringLiteral("DELETE FROM ") + kTmp +
          (Linked ? QStringLiteral(" WHERE EngCluCode IS DISTINCT FROM ") + clu : QStringLiteral(" WHERE EngCluCode=") + clu) + QLatin1Char(';'),
      QStringLiteral("UPDATE ") + kTmp +
          QStringLiteral(" t SET MnsCode=l.MnsCode, SqnStat=l.SqnStat, TimeQnt=l.TimeQnt, TimeTrf=l.TimeTrf, TimeSum=l.TimeSum,"
                         " TimeFlg=l.TimeFlg, PlnQnt=l.PlnQnt, PlnTrf=l.PlnTrf, PlnSum=l.PlnSum, LstSum=l.LstSum, SectGrd=l.SectGrd,"
                         " mnsname=(SELECT left(r.name,30) FROM reference r WHERE r.code=l.MnsCode),"
                         " tmname=CASE COALESCE(l.TimeFlg,0) WHEN 0 THEN 'раб.' WHEN 1 THEN 'н.р.' ELSE 'к/с' END,"
                         " stname=CASE ") +
          top +
          QStringLiteral(" WHEN 0 THEN 'предв.' WHEN 1 THEN 'охр.' WHEN 2 THEN 'приост.' ELSE 'расторг.' END"
                         " FROM AgrObjLst l WHERE l.LstKey=t.AgrObjLstCode;")};
}

TgridCluMns::TgridCluMns(QWidget* Parent) : TGridToolBar(Parent), qTmp(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("gridCluMns"));
  setWindowTitle(U("Список видов охраны"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  // A temporary table is visible only in the session that made it, so qTmp gets the database name
  // of qSelect, which reads what qTmp builds.
  qTmp->SetDatabaseName(qSelect->DatabaseName());
  KeyFields = QStringLiteral("AgrObjLstCode");
  SetStoreColumns(true);
  // Selector is still false here, so SetActions strips actView and the page has no actions until
  // SetActions is called again with more.
  SetActions(MakeActionSet({actView}));
  CollectActions();
  resize(760, 300);
}

TgridCluMns::~TgridCluMns() = default;

void TgridCluMns::SetSelector(int Obj, int Clu) {
  Selector = true;
  ObjCode = Obj;
  CluKey = Clu;
  SetFormSubType(QStringLiteral("OnAdd"));
  // Selector has to be true by now, or SetActions would strip actView again.
  SetActions(MakeActionSet({actView, actSelect}));
}

void TgridCluMns::TakeMaster() {
  // A chooser must not lose its codes to a master record, and a record without CluKey leaves the
  // last codes as they are.
  if (Selector || !MasterRecord || !MasterRecord->FindField(QStringLiteral("CluKey"))) return;
  ObjCode = FieldIntOf(MasterRecord, QStringLiteral("ObjCode"));
  CluKey = FieldIntOf(MasterRecord, QStringLiteral("CluKey"));
}

void TgridCluMns::SetActions(const TActionSet& Set) {
  TActionSet s = Set;
  if (!Selector) {
    // A key's page links and unlinks, nothing else.
    if (s.test(size_t(actChange)) || s.test(size_t(actAdd))) {
      s.set(size_t(actAdd));
      s.set(size_t(actDelete));
    }
    s.reset(size_t(actChange));
    s.reset(size_t(actView));
    s.reset(size_t(actCopy));
  }
  TGridToolBar::SetActions(s);
}

void TgridCluMns::UpdateCommands() {
  TGridToolBar::UpdateCommands();
  // Only the page's own commands stay on its toolbar.
  for (QAction* a : {BtnCopy, BtnChange, BtnView, BtnFilter, BtnRefresh, BtnSort}) a->setVisible(false);
  if (Selector) {
    BtnAdd->setVisible(false);
    BtnDelete->setVisible(false);
  }
}

void TgridCluMns::GetColumns(QStringList& List) {
  List.clear();
  List << U("Вид охр.;MnsName;30") << U("Сектор;SectGrd;15") << U("Статус;stname;9") << U("Сумма;lstsum;10") << U("Вр.дейст.;tmname;7")
       << U("Часов;TimeQnt;7") << U("Тариф;TimeTrf;7") << U("Сумма повр.;timesum;10") << U("Кол.УУ;PlnQnt;7") << U("Сумма по УУ;plnsum;10");
}

void TgridCluMns::BuildQuery() {
  TGridCustomDataSet::BuildQuery();
  TakeMaster();
  qSelect->SQL().Assign({QStringLiteral("SELECT * FROM ") + kTmp + QStringLiteral(" ORDER BY mnsname, AgrObjLstCode")});
}

void TgridCluMns::PrepareQuery() {
  TakeMaster();
  FTmpBuild.Run(qTmp.get(), kTmp, [this] {
    qTmp->Close();
    RunQueryLines(qTmp.get(), false, KeyGuardKindStatements(ObjCode, CluKey, !Selector));
    TGridToolBar::PrepareQuery();
    // The base class opens the data set directly; calling this class's SetQueryActive here would
    // lead back to the check for a build.
    TGridToolBar::SetQueryActive(true);
  });
}

void TgridCluMns::SetQueryActive(bool Active) {
  if (FTmpBuild.OpensThroughBuild(Active, IsDataSetActive())) {
    PrepareQuery();
    return;
  }
  TGridToolBar::SetQueryActive(Active);
}

bool TgridCluMns::LinkGuardKind(int LstKey) {
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT count(*) FROM EngObjCluMns WHERE EngObjCode=") + SqlIntLiteral(ObjCode) + QStringLiteral(" AND EngCluCode=") +
                 SqlIntLiteral(CluKey) + QStringLiteral(" AND AgrObjLstCode=") + SqlIntLiteral(LstKey)});
  const bool present = q.Fields(0)->AsInteger() > 0;
  q.Close();
  if (present) {
    ShowMessage(U("Такой вид охраны есть!"));
    return false;
  }
  RunQueryLines(&q, false,
                {QStringLiteral("INSERT INTO EngObjCluMns (EngObjCode, EngCluCode, AgrObjLstCode) VALUES (") + SqlIntLiteral(ObjCode) +
                 QLatin1Char(',') + SqlIntLiteral(CluKey) + QLatin1Char(',') + SqlIntLiteral(LstKey) + QLatin1Char(')')});
  return true;
}

bool TgridCluMns::ExecuteAction(int Action) {
  TakeMaster();
  if (Selector || (Action != actAdd && Action != actDelete)) return TGridToolBar::ExecuteAction(Action);
  // A link written with key 0 would be read by KeyGuardKindStatements as a contract object of the
  // whole object.
  if (!CluKey) return false;
  if (Action == actAdd) {
    TgridCluMns chooser(this);
    chooser.setWindowFlag(Qt::Dialog);
    chooser.SetSelector(ObjCode, CluKey);
    Variant key;
    if (!chooser.ExecuteSelect(key) || key.ToInt() == 0) return false;
    // LinkGuardKind looks in the table again, since another user may have linked the line while
    // the chooser was open.
    if (!LinkGuardKind(key.ToInt())) return false;
    Reopen();
    if (GetDataSet()->Active()) GetDataSet()->Locate(QStringLiteral("AgrObjLstCode"), key, 0);
    DoDataChanged();
    return true;
  }
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return false;
  const int line = ds->FieldByName(QStringLiteral("AgrObjLstCode"))->AsInteger();
  if (!AskYesNo(ds->FieldByName(QStringLiteral("mnsname"))->AsString(), U("Удалить вид охраны?"), false)) return false;
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  RunQueryLines(&q, false,
                {QStringLiteral("DELETE FROM EngObjCluMns WHERE EngObjCode=") + SqlIntLiteral(ObjCode) + QStringLiteral(" AND EngCluCode=") +
                 SqlIntLiteral(CluKey) + QStringLiteral(" AND AgrObjLstCode=") + SqlIntLiteral(line)});
  // The delete went to EngObjCluMns, not to tmp_CluMns, so the grid shows it only after the list
  // is built again.
  Reopen();
  DoDataChanged();
  return true;
}
