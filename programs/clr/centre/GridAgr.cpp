/*
 * Proposes a region for a distribution part by matching it against the history of guard
 * agreements, and lets the user pick one from a list. The chooser function builds the list on the
 * stack, hands it the part and runs it as a selection. The list reads account, INN, sum and payer
 * name from that part each time its query is built, and adds the state picked by three exclusive
 * buttons. The part pointer has to be set before the query is first built. The picked row's key is
 * a region code, which goes back into the part.
 */
#include "GridAgr.h"

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "ClrAgr.h"
#include "DMBmp.h"
#include "DataSet.h"
#include "FldRec.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtGui/QActionGroup>
#include <QtGui/QPainter>
#include <QtWidgets/QToolBar>

namespace {

const QString kSettings = QStringLiteral("GridAgr");

QString Text(const TFldsRec* Rec, const char* Name) { return Rec ? FieldTextOf(Rec, QString::fromLatin1(Name)).trimmed() : QString(); }

}  // namespace

QString RegionProposalSql(const QString& Account, const QString& Inn, const QString& Sum, const QString& Name, int State) {
  // Bits 16 and 32 of AgrStat hold the state, and the mask 48 cuts them out: 21 is 16+4+1, so
  // 21&48 is 16. The four possible results get one WHEN branch apiece.
  QStringList states;
  for (int s : {0, 16, 32, 48})
    states << QStringLiteral("WHEN ") + SqlIntLiteral(s) + QStringLiteral(" THEN ") + SqlStrLiteral(ClrAgrStateListText(s == 0 ? 0 : s));
  // The state test runs on the agreement's latest history row, not on the row that matched. An
  // agreement found through an old row is still listed under its present state.
  const QString keep = State == 0 ? QStringLiteral("(COALESCE(AgrStat,0)&48)=16")
                       : State == 1 ? QStringLiteral("(COALESCE(AgrStat,0)&48)=32")
                                    : QStringLiteral("(COALESCE(AgrStat,0)&48) IN (48,0)");
  // An empty sum becomes a typed NULL. SqnLstSum=NULL is not true for any row, so criterion 3 then
  // finds nothing and the other three decide.
  const QString sum = Sum.isEmpty() ? QStringLiteral("NULL::numeric") : SqlStrLiteral(Sum) + QStringLiteral("::numeric");
  // If the INN is found in regions 3 and 5 and the account in region 3, kind 2 is dropped and kind
  // 1 brings its agreements in. The Flg columns look in hst, not in one, so the agreement of
  // region 3 still shows its INN match. DISTINCT ON keeps the first row of a group, so ORDER BY
  // must begin with the same four columns.
  return QStringList{
      QStringLiteral("WITH hst AS (SELECT DISTINCT AgrCode, RegionCode AS RegCode, INN, Account, Kind FROM ("),
      QStringLiteral("  SELECT AgrCode, RegionCode, INN, Account, 1 AS Kind FROM ClrAgrHst WHERE COALESCE(Account,'')=") + SqlStrLiteral(Account),
      QStringLiteral("  UNION ALL SELECT AgrCode, RegionCode, INN, Account, 2 FROM ClrAgrHst WHERE COALESCE(INN,'')=") + SqlStrLiteral(Inn),
      QStringLiteral("  UNION ALL SELECT AgrCode, RegionCode, INN, Account, 3 FROM ClrAgrHst WHERE SqnLstSum=") + sum,
      QStringLiteral("  UNION ALL SELECT AgrCode, RegionCode, INN, Account, 4 FROM ClrAgrHst WHERE Name=") + SqlStrLiteral(Name) + QStringLiteral(") m),"),
      // A criterion counts only where it points at one region.
      QStringLiteral("one AS (SELECT Kind FROM hst GROUP BY Kind HAVING count(DISTINCT RegCode)=1),"),
      QStringLiteral("bnk AS (SELECT DISTINCT h.RegCode, h.AgrCode, h.INN, h.Account FROM hst h JOIN one o ON o.Kind=h.Kind),"),
      // The agreement's latest signing date, then its highest history number of that date.
      QStringLiteral("lst AS (SELECT DISTINCT ON (b.RegCode, b.AgrCode, b.INN, b.Account) b.*, g.HstCode, g.AgrDate, g.AgrNum, g.Name AS AgrName,"),
      QStringLiteral("  g.SqnLstSum AS AgrSum, g.SqnStat AS AgrStat FROM bnk b JOIN ClrAgrHst g ON g.AgrCode=b.AgrCode"),
      QStringLiteral("  ORDER BY b.RegCode, b.AgrCode, b.INN, b.Account, g.SgnDate DESC NULLS LAST, g.HstCode DESC)"),
      QStringLiteral("SELECT l.*, CAST(R.Name AS VARCHAR(100)) AS RegName,"),
      QStringLiteral("  CAST(CASE COALESCE(l.AgrStat,0)&48 ") + states.join(QLatin1Char(' ')) + QStringLiteral(" END AS VARCHAR(20)) AS StatName,"),
      QStringLiteral("  CASE WHEN EXISTS (SELECT 1 FROM hst h WHERE h.Kind=1 AND h.AgrCode=l.AgrCode AND h.RegCode=l.RegCode) THEN 1 ELSE 0 END AS FlgAcc,"),
      QStringLiteral("  CASE WHEN EXISTS (SELECT 1 FROM hst h WHERE h.Kind=2 AND h.AgrCode=l.AgrCode AND h.RegCode=l.RegCode) THEN 1 ELSE 0 END AS FlgInn,"),
      QStringLiteral("  CASE WHEN EXISTS (SELECT 1 FROM hst h WHERE h.Kind=3 AND h.AgrCode=l.AgrCode AND h.RegCode=l.RegCode) THEN 1 ELSE 0 END AS FlgSum,"),
      QStringLiteral("  CASE WHEN EXISTS (SELECT 1 FROM hst h WHERE h.Kind=4 AND h.AgrCode=l.AgrCode AND h.RegCode=l.RegCode) THEN 1 ELSE 0 END AS FlgName,"),
      QStringLiteral("  CAST('' AS VARCHAR(1)) AS FlgAccName, CAST('' AS VARCHAR(1)) AS FlgInnName, CAST('' AS VARCHAR(1)) AS FlgSumName,"),
      QStringLiteral("  CAST('' AS VARCHAR(1)) AS FlgNameName"),
      QStringLiteral("FROM lst l LEFT JOIN ClrRegion R ON R.Code=l.RegCode"),
      QStringLiteral("WHERE ") + keep, QStringLiteral("ORDER BY l.AgrDate DESC, l.AgrNum, l.AgrName, l.AgrStat")}
      .join(QLatin1Char('\n'));
}

TGridAgr::TGridAgr(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("_TGridAgr"));
  setWindowTitle(QStringLiteral("Выбор района"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  // The key is the region, not the agreement, so several rows can carry the same key.
  // ChooseRegionFromLists relies on this and stores the key as the region code.
  KeyFields = QStringLiteral("RegCode");
  SetStoreColumns(true);
  auto* group = new QActionGroup(this);
  const auto state = [&](const char* Name, const char* Caption, const char* Hint, int Value) {
    auto* a = new QAction(QString::fromUtf8(Caption), this);
    a->setObjectName(QString::fromLatin1(Name));
    a->setToolTip(QString::fromUtf8(Hint));
    a->setCheckable(true);
    group->addAction(a);
    // The inner lambdas run long after the constructor, so they capture this and Value by copy.
    // The outer one may capture by reference because it is called only here.
    connect(a, &QAction::triggered, this, [this, Value] { RunCommand([this, Value] { SetState(Value); }); });
    return a;
  };
  BtnGuard = state("BtnGuard", "На охране", "Перечни на охране", 0);
  BtnSuspended = state("BtnSuspended", "Приостановленные", "Приостановленные перечни", 1);
  BtnOther = state("BtnOther", "Прочие", "Прочие перечни", 2);
  if (ButtonBar) {
    ButtonBar->addSeparator();
    ButtonBar->addActions({BtnGuard, BtnSuspended, BtnOther});
  }
  TAmbIniFile* ini = UserSettingsFile();
  // A stored number outside 0..2 is pulled to the nearer end: 7 becomes 2 and -1 becomes 0.
  // setChecked does not emit triggered, so restoring the button does not run SetState.
  FState = qBound(0, ini ? ini->ReadInteger(kSettings, QStringLiteral("FltState"), 0) : 0, 2);
  (FState == 0 ? BtnGuard : FState == 1 ? BtnSuspended : BtnOther)->setChecked(true);
  Grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) { DrawCell(G, Col, Row, P, R, S); };
  SetActions(MakeActionSet({actSelect}));
  // Choosing from a list is looking at it: the list needs the view right besides the choice.
  SetRights(MakeActionSet({actSelect, actView}));
  resize(900, 400);
}

TGridAgr::~TGridAgr() {
  // The default 0 given here must stay equal to the fallback the constructor reads with.
  if (TAmbIniFile* ini = UserSettingsFile()) ini->WriteIntegerUnlessDefault(kSettings, QStringLiteral("FltState"), FState, 0);
}

void TGridAgr::SetState(int Value) {
  // The state is stored before the reopening, because BuildQuery reads it. While the query is
  // closed, the new state simply waits for the first opening.
  FState = Value;
  (FState == 0 ? BtnGuard : FState == 1 ? BtnSuspended : BtnOther)->setChecked(true);
  if (qSelect->Active()) Reopen();
}

void TGridAgr::BuildQuery() {
  TGridTools::BuildQuery();
  // A missing part, a missing field and a NULL sum all end as an empty string, which
  // RegionProposalSql turns into NULL.
  const TFldRec* sum = Part ? Part->FindField(QStringLiteral("SumAll")) : nullptr;
  qSelect->SQL().SetText(RegionProposalSql(Text(Part, "KorAccount"), Text(Part, "KorINN"),
                                           sum && !sum->IsNull() ? sum->GetAsCurrency().ToString(4) : QString(), Text(Part, "KorName"), FState));
}

void TGridAgr::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  // The four Flg...Name columns are empty texts in the query; DrawCell paints their content from
  // the matching number columns.
  List << QStringLiteral("Район;RegName;20") << QStringLiteral("ИНН;INN;15") << QStringLiteral("Р/Счет;Account;20") << QStringLiteral("Статус;StatName;15")
       << QStringLiteral("Договор;AgrNum;10") << QStringLiteral("Дата;AgrDate;10") << QStringLiteral("Плательщик;AgrName;20")
       << QStringLiteral("Сумма;AgrSum;15") << QStringLiteral("Р/Сч;FlgAccName;10") << QStringLiteral("ИНН;FlgInnName;10")
       << QStringLiteral("Сумма;FlgSumName;10") << QStringLiteral("Наименование;FlgNameName;10");
}

void TGridAgr::DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State) {
  TDataSet* ds = GetDataSet();
  TColumn* column = G->GridModel()->Column(Col);
  const int row = G->GridModel()->DataSetRow(Row);
  const QString name = column ? column->FieldName() : QString();
  if (!ds || !ds->Active() || row < 0 || !DMBmp || !name.startsWith(QLatin1String("Flg"), Qt::CaseInsensitive)) {
    G->DefaultDrawCell(P, {Col, Row}, R, TGridDrawState(State));
    return;
  }
  TActiveRowScope scope(*ds, row);
  // Cutting the last four letters, "Name", leads from the shown column to its number: FlgAccName
  // gives FlgAcc, and FlgNameName gives FlgName. A new criterion column has to follow the same
  // naming. The scope above makes the field read the row being painted instead of the current one.
  TField* flag = ds->FindField(name.left(name.size() - 4));
  DMBmp->DrawImageCell(P, R, true, flag && !flag->IsNull() && flag->AsInteger() == 1,
                       QBrush(G->palette().color(State & (gdSelected | gdFocused) ? QPalette::Highlight : QPalette::Base)));
}

bool ChooseRegionFromLists(TFldsRec* Part) {
  TGridAgr list;
  list.Part = Part;
  Variant key;
  // A cancelled choice or a NULL key leaves the part unchanged. Nothing is saved here, the
  // caller's record just gets the new RegionCode.
  if (!list.ExecuteSelect(key) || key.IsNull() || !Part) return false;
  SetFieldOf(Part, QStringLiteral("RegionCode"), Variant(key.ToInt()));
  return true;
}
