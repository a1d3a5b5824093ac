/*
 * Shows the chart of accounts one level at a time: the dotted path of the open account is kept in
 * FLevel, and the row condition, caption and zoom buttons follow it. On opening, the accounts that
 * match the filter are copied to a temporary table, balances are calculated over it unless the
 * window is a selector, the grid query reads it, and the table is dropped. Commands change the
 * database or the level and then reopen the list on a key, which shows the result. Rows with
 * IsCBC=1 are breakdown lines, not accounts, so account commands skip them. Optional columns
 * depend on the section object, and the places that name them have to agree.
 */
#include "GridPlan.h"

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "AmbUtils.h"
#include "Budget.h"
#include "BuhAccTransfer.h"
#include "BuhGetText.h"
#include "BuhOstCalc.h"
#include "BuhPlanOps.h"
#include "BuhRecords.h"
#include "BuhRefs.h"
#include "BuhRights.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FormAccDialogs.h"
#include "FormBudSel.h"
#include "FormCopyAcc.h"
#include "FormPlan.h"
#include "GridCngCbc.h"
#include "GridTemplate.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SetOrder.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolButton>

namespace {

// CalcAccountBalances is given the first spelling, while the SQL built here uses the second.
const QString kTable = QStringLiteral("#BuhPlan");
const QString kTmp = QStringLiteral("tmp_BuhPlan");

// "12.3.1" gives "12.3"; "12" has no dot and gives an empty string, which as a level means the top
// of the chart.
QString ParentOf(const QString& Path) {
  const int dot = Path.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : Path.left(dot);
}

// Adding, deleting, copying, reorganising and flag changes are all limited to the head centre
// through this test.
bool HeadWorkstation() { return OwnCouNo() == HeadCouNo(); }

// Throws instead of returning null, so callers use the reference without a check of their own.
TBuhSection& Section() {
  TBuhSection* s = BuhSection();
  if (!s) throw EAmbError(QStringLiteral("Раздел бухгалтерии не подключен"));
  return *s;
}

// The field is appended after the existing ones and starts switched off; a caller that wants it
// active from the start turns it on itself.
TFltBoolean* AddBoolean(TDBFlt* Filter, const QString& Name, const QString& Title, const QString& Column) {
  auto* f = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), Filter, nullptr, Column,
                                                     QStringLiteral("Acc"), Title, Name, FltFieldCount(Filter, nullptr)));
  f->SetIsOn(false);
  return f;
}

// The lines form one SQL text, so a caller that passes several statements has to end each but the
// last with a semicolon.
void RunLines(const QStringList& Lines) {
  TAmbQuery q;
  q.SetDatabaseName(BuhDatabaseName());
  q.SQL().Assign(Lines);
  RunQuery(&q, false);
}

}  // namespace

// The menu handlers share one pattern: do nothing on an empty list or a breakdown line, run the
// dialog or command, and reopen the list only if it reports success.
TGridPlan::TGridPlan(QWidget* Parent) : TGridSpr(Parent) {
  NService = AddMenu("NService", QStringLiteral("Сервис"), 0);
  NChgAcc = AddMenuItem(NService, "NChgAcc", QStringLiteral("Изменение номера счета"), 0);
  NAddSub = AddMenuItem(NService, "NAddSub", QStringLiteral("Ввести субсчета по счету"), 0);
  NDelSub = AddMenuItem(NService, "NDelSub", QStringLiteral("Удалить субсчета по счету"), 0);
  NDelAcc = AddMenuItem(NService, "NDelAcc", QStringLiteral("Удаление счета ..."), 0);
  NCopySubAcc = AddMenuItem(NService, "NCopySubAcc", QStringLiteral("Скопировать субсчета"), 0);
  NService->addSeparator();
  NChgBalance = NService->addMenu(QStringLiteral("Изменение типа счета по отмеченным"));
  NChgBalance->setObjectName(QStringLiteral("NChgBalance"));
  // Type is captured by value, so each item keeps its own number. The numbers 0 to 3 index the
  // names in ChangeMarkedTypes and match the choices of the balance filter.
  const auto typeItem = [this](const char* Name, const QString& Caption, int Type) {
    QAction* a = NChgBalance->addAction(Caption);
    a->setObjectName(QLatin1String(Name));
    connect(a, &QAction::triggered, this, [this, Type] { ChangeMarkedTypes(Type); });
    return a;
  };
  NChgBalAct = typeItem("NChgBalAct", QStringLiteral("на активный"), 0);
  NChgBalPas = typeItem("NChgBalPas", QStringLiteral("на пассивный"), 1);
  NChgBalPasAct = typeItem("NChgBalPasAct", QStringLiteral("на активно-пассивный"), 2);
  NChgBalZab = typeItem("NChgBalZab", QStringLiteral("на забалансовый"), 3);
  nCngCbc = AddMenuItem(NService, "nCngCbc", QStringLiteral("Замена КВК в бухгалтерских остатках"), 0);
  nClearOst = AddMenuItem(NService, "nClearOst", QStringLiteral("Удалить остатки по счету"), 0);
  NBud = MenuBar->addAction(QStringLiteral("Бюджет"));
  NBud->setObjectName(QStringLiteral("NBud"));
  if (DeveloperMode() || QCoreApplication::arguments().contains(QStringLiteral("Ambrel"), Qt::CaseInsensitive)) {
    NSqlAdd = AddMenuItem(NService, "NSqlAdd", QStringLiteral("SQL добавления счета"), 0);
    NSqlAdd->setToolTip(QStringLiteral("Создать SQL для добавления счета"));
    connect(NSqlAdd, &QAction::triggered, this, [this] { RunCommand([this] { ExportInsertScript(); }); });
  }
  BtnZoomIn->setToolTip(QStringLiteral("Раскрыть Ctrl-PgDn"));
  BtnZoomOut->setToolTip(QStringLiteral("Свернуть Ctrl-PgUp"));

  connect(NChgAcc, &QAction::triggered, this, [this] {
    if (!HasRecords() || RowIsCbc()) return;
    if (ShowChangeAccountDialog(RowValue(QStringLiteral("Code")).toInt())) ReopenOn(CurrentKey());
  });
  connect(NAddSub, &QAction::triggered, this, [this] {
    if (!HasRecords() || RowIsCbc()) return;
    const QString path = RowValue(QStringLiteral("Path"));
    if (AddSubAccountCommand(path, RowValue(QStringLiteral("TypeSub")).toInt())) ReopenOn(Variant(path));
  });
  connect(NDelSub, &QAction::triggered, this, [this] {
    if (!HasRecords() || RowIsCbc()) return;
    const QString path = RowValue(QStringLiteral("Path"));
    if (FoldSubAccountsCommand(path, RowValue(QStringLiteral("TypeSub")).toInt())) {
      // Folding the account whose level is open leaves no sub-accounts to show there, so the
      // window first moves up: with "12.3" open it goes to "12" and puts the cursor on "12.3".
      if (FLevel == path) SetLevel(ParentOf(path));
      ReopenOn(Variant(path));
    }
  });
  connect(NDelAcc, &QAction::triggered, this, [this] {
    if (!HasRecords() || RowIsCbc()) return;
    const QString path = RowValue(QStringLiteral("Path"));
    if (DeleteAccountCommand(path)) {
      // The open level may be the deleted account or lie beneath it. The added dot keeps siblings
      // apart: deleting "10.1" leaves level "10.1.2" for "10", but does not disturb level "10.12".
      if (FLevel == path || FLevel.startsWith(path + QLatin1Char('.'))) SetLevel(ParentOf(path));
      ReopenOn(CurrentKey());
    }
  });
  connect(NCopySubAcc, &QAction::triggered, this, [this] {
    if (!HasRecords() || RowIsCbc()) return;
    if (ShowCopySubAccountsDialog(RowValue(QStringLiteral("Path")))) ReopenOn(CurrentKey());
  });
  connect(nCngCbc, &QAction::triggered, this, [this] { ShowCbcReplacement(this); });
  connect(nClearOst, &QAction::triggered, this, [this] { ClearBalances(); });
  connect(NBud, &QAction::triggered, this, [this] { SwitchBudget(); });
  CollectActions();
}

TGridPlan::~TGridPlan() = default;

// Depends on the current action set, so the answer can change until that set is final. This is why
// the sub-type is set again in FormShow and Execute.
bool TGridPlan::IsSelector() const { return InActionSet(actSelect, Actions); }

// The field must be both switched on and true. Before EnsureFilterFields has created it, the cast
// gives null and the list counts as not expanded.
bool TGridPlan::Zoomed() const {
  auto* f = qobject_cast<TFltBoolean*>(FltZoomed);
  return f && f->GetIsOn() && f->Value;
}

// A selector never breaks rows down by code, whatever the filter field holds.
bool TGridPlan::ByCbc() const {
  auto* f = qobject_cast<TFltBoolean*>(FltWithCBC);
  return !IsSelector() && f && f->GetIsOn() && f->Value;
}

// Changes the level, caption and buttons but not the rows; a caller that needs the rows of the new
// level follows it with ReopenOn.
void TGridPlan::SetLevel(const QString& Path) {
  FLevel = Path;
  if (EGrpCaption) EGrpCaption->setText(Path);
  BuildCaption();
  UpdateZoomButtons();
}

// Can be reached before a reference is attached, in which case the title is left as it is.
void TGridPlan::BuildCaption() {
  if (!RefOrNull()) return;
  QString caption = Ref()->GetCaption();
  if (!FLevel.isEmpty()) caption += QStringLiteral(" по счету: ") + FLevel;
  // Without a current budget there is no name to show: no empty brackets.
  const QString budget = IsSelector() ? QString() : CurrentBudName().trimmed();
  if (!budget.isEmpty()) caption += QStringLiteral(" (") + budget + QLatin1Char(')');
  setWindowTitle(caption);
}

// A closed or empty list and an absent column all give an empty string. Its toInt() is 0, so tests
// such as TypeSub = 1 or IsCBC = 1 simply fail.
QString TGridPlan::RowValue(const QString& Column) const {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return {};
  TField* f = ds->FindField(Column);
  return f ? f->AsString() : QString();
}

bool TGridPlan::RowIsCbc() const { return RowValue(QStringLiteral("IsCBC")).toInt() == 1; }

// Without a rights object the answer is no. It reads PlanRights directly, so the change right that
// InitFromRef adds for ChangeBalances does not count here.
bool TGridPlan::MayChangeFlags() const {
  TBuhRights* rights = BuhRights();
  return rights && InActionSet(actChange, rights->PlanRights) && HeadWorkstation();
}

// ==== set-up ====

void TGridPlan::InitFromRef() {
  TBuhSection& s = Section();
  // Gives 5 when the section has the Del column and is a head centre, 4 when one of these is
  // missing and 3 when both are. The same two conditions add columns in GetColumns.
  int version = 5;
  if (!s.HasPlanDel()) --version;
  if (!s.IsHeadCentre()) --version;
  GridTemplate->Version = version;
  SetSubType(IsSelector() ? QStringLiteral("1") : QStringLiteral("0"));

  TActionSet rights;
  if (TBuhRights* r = BuhRights()) {
    rights = r->PlanRights;
    // The right to change balances opens the change action even if the plan rights alone lack it.
    if (r->ChangeBalances) rights.set(actChange);
  } else {
    Ref()->GetRights(rights);
  }
  // With no rights object the reorganising commands stay available, but only at the head centre:
  // elsewhere they are hidden and adding, deleting and copying are withdrawn, while changing is
  // kept.
  bool reorganize = !BuhRights() || BuhRights()->Reorganize;
  if (!HeadWorkstation()) {
    rights.reset(actAdd);
    rights.reset(actDelete);
    rights.reset(actCopy);
    reorganize = false;
  }
  for (QAction* a : {NChgAcc, NAddSub, NDelSub, NDelAcc, NCopySubAcc, nClearOst}) a->setVisible(reorganize);
  NChgBalance->menuAction()->setVisible(reorganize);
  FRightsApplied = rights;
}

// Applies the set that InitFromRef worked out, so InitFromRef has to run first.
void TGridPlan::ApplyRefRights() { SetRights(FRightsApplied); }

// The grid finds rows by the path text, hence the variant key. Actions on a record use the numeric
// Code instead, see GetActionKey.
void TGridPlan::SetupKeyField() {
  KeyFields = QStringLiteral("Path");
  SetVariantKey(true);
}

void TGridPlan::SetDefaultOrder(QStringList& List) {
  // An order that is already there is kept; the defaults fill only an empty list.
  if (Order->GetCount() > 0) return;
  List << QStringLiteral("Счет;Acc.Path") << QStringLiteral("Название;Acc.Name");
}

void TGridPlan::EnsureFilterFields() {
  TDBFlt* flt = DBFlt();
  // The fields are created once; a repeated call must not add them again. Fields for columns the
  // section lacks are not created.
  if (flt->GetFieldCount() > 0) return;
  TBuhSection& s = Section();
  const TFltStrOptions prefix = FltOpt(fsoUpCase) | FltOpt(fsoSubLStr) | FltOpt(fsoAstAsLike);
  const TFltStrOptions part = FltOpt(fsoUpCase) | FltOpt(fsoSubMStr) | FltOpt(fsoAstAsLike);
  FltPath = AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltPath"), QStringLiteral("Счет"),
                         QStringLiteral("Acc"), QStringLiteral("Path"), prefix);
  FltName = AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltName"), QStringLiteral("Наименование"),
                         QStringLiteral("Acc"), QStringLiteral("Name"), part);
  FltPath->SetIsOn(false);
  FltName->SetIsOn(false);
  auto* zoom = AddBoolean(flt, QStringLiteral("FltZoomed"), QStringLiteral("Развернутый"), QStringLiteral("Zoomed"));
  // There is no such column to filter on: GetWhere reads the value through Zoomed() and chooses
  // the level condition by it. The starting value comes from the reference.
  zoom->ToSQL = false;
  zoom->CanRestored = false;
  zoom->Value = Ref()->Zoomed;
  zoom->SetIsOn(Ref()->Zoomed);
  FltZoomed = zoom;
  auto* balance = static_cast<TFltBits*>(CreateFltField(QStringLiteral("TFltBits"), flt, nullptr, QStringLiteral("TypeBalance"),
                                                        QStringLiteral("Acc"), QStringLiteral("Отношение к балансу"),
                                                        QStringLiteral("FltBalance"), FltFieldCount(flt, nullptr)));
  // The number after each semicolon is the TypeBalance value stored in the chart.
  const QStringList kinds{QStringLiteral("Активный;0"), QStringLiteral("Пассивный;1"), QStringLiteral("Активно-пассивный;2"),
                          QStringLiteral("Забалансовый;3")};
  balance->SetChoiceList(&kinds);
  balance->SetIsOn(false);
  FltBalance = balance;
  FltTypeSaldo = AddBoolean(flt, QStringLiteral("FltTypeSaldo"), QStringLiteral("Развернутое сальдо"), QStringLiteral("TypeSaldo"));
  FltSrcFin = AddSrcFinFilter(flt, nullptr, -1, QStringLiteral("Acc.SrcFin"));
  FltSrcFin->SetIsOn(false);
  if (s.HasOstCBC()) {
    auto* cbc = AddBoolean(flt, QStringLiteral("FltWithCBC"), QStringLiteral("Расшифровывать по КБК"), QStringLiteral("WithCBC"));
    // Kept out of the condition as well; it acts through ByCbc, which steers the balance
    // calculation and the sort order.
    cbc->ToSQL = false;
    FltWithCBC = cbc;
  }
  if (s.HasPlanDel()) {
    auto* del = AddBoolean(flt, QStringLiteral("FltDel"), QStringLiteral("Скрытые в плане"), QStringLiteral("Del"));
    // Switched on with the value false, so accounts marked Del are left out until the user changes
    // the filter.
    del->Value = false;
    del->SetIsOn(true);
    FltDel = del;
  }
  // Offered only at the head centre, because elsewhere GetWhere always leaves out accounts with
  // CouDel set.
  if (s.HasCouDel() && HeadWorkstation())
    FltCouDel = AddBoolean(flt, QStringLiteral("FltCouDel"), QStringLiteral("Скрытые в ЦОУ"), QStringLiteral("CouDel"));
  if (s.HasRptDel())
    FltRptDel = AddBoolean(flt, QStringLiteral("FltRptDel"), QStringLiteral("Скрытые в отчетах"), QStringLiteral("RptDel"));
  if (TFltCou* cou = AddHeadCouFilter(flt, QStringLiteral("Reg"))) {
    // The chosen centres do not limit the accounts. They are handed to the balance calculation and
    // to the account window.
    cou->ToSQL = false;
    FltHeadCou = cou;
  }
  // A condition on Grp can work only because SetQueryActive joins the group table under that alias
  // in the same case.
  if (s.UsesAccountGroups())
    FltGrp = AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltGrp"), QStringLiteral("Группа"),
                          QStringLiteral("Grp"), QStringLiteral("Grp"), kBuhGrpRef, true);
}

void TGridPlan::FormShow() {
  if (IsSelector()) {
    // In a selector the breakdown is switched off and locked, so a saved setting cannot bring it
    // back.
    if (auto* cbc = qobject_cast<TFltBoolean*>(FltWithCBC)) {
      cbc->SetIsOn(false);
      cbc->Value = false;
      cbc->SetUsrEdit(false);
    }
    NService->menuAction()->setVisible(false);
    NBud->setVisible(false);
  }
  // The command needs the change action both among those the window offers and among those the
  // user may perform.
  nCngCbc->setVisible(!IsSelector() && InActionSet(actChange, Actions) && InActionSet(actChange, Rights));
  PGridTop->setVisible(true);
  // The selector and the list keep their column layouts apart.
  SetSubType(IsSelector() ? QStringLiteral("1") : QStringLiteral("0"));
  BuildCaption();
  TGridSpr::FormShow();
}

void TGridPlan::SetLinkedDataSet(TDataSet* DataSet) {
  TGridSpr::SetLinkedDataSet(DataSet);
  // Opens the level that holds the linked account: for "12.3.1" the window starts at "12.3".
  // Without a current linked row the level stays as it was.
  if (!DataSet || !DataSet->Active() || DataSet->IsEmpty()) return;
  if (TField* f = DataSet->FindField(QStringLiteral("Path"))) SetLevel(ParentOf(f->AsString()));
}

int TGridPlan::Execute() {
  // The action set is final only now: the sub-type, and with it the filter's saved settings,
  // follows it before the filter is in use in a shown window, which refuses a change.
  SetSubType(IsSelector() ? QStringLiteral("1") : QStringLiteral("0"));
  // The reference's own path handling does not apply: the open level is the window's.
  return TGridTools::Execute();
}

bool TGridPlan::EditFilter() {
  const bool ok = TGridSpr::EditFilter();
  return ok;
}

// ==== query ====

void TGridPlan::GetWhere(QString& Text) {
  // The text built here filters buhplan while the temporary table is being filled, not the grid
  // query, so its column names refer to the alias Acc of that statement.
  TGridTools::GetWhere(Text);
  if (!Zoomed()) {
    // A top-level account has no parent prefix, so its full path equals its own number.
    if (FLevel.isEmpty()) {
      AppendAndCond(Text, QStringLiteral("Acc.Path=Acc.Shifr"));
    } else {
      // Selects the open account and its direct children. For level "12", path "12.3" with Shifr 3
      // equals '12.'||'3' and is taken; "12.3.1" with Shifr 1 would have to equal "12.1" and is
      // not.
      AppendAndCond(Text, QStringLiteral("(Acc.Path=") + SqlStrLiteral(FLevel) + QStringLiteral(" OR Acc.Path=") +
                              SqlStrLiteral(FLevel + QLatin1Char('.')) + QStringLiteral("||Acc.Shifr)"));
    }
  } else if (!FLevel.isEmpty()) {
    // The expanded list takes the whole branch below the open level, at any depth.
    AppendAndCond(Text, AccOrSubAccCondSql(QStringLiteral("Acc.Path"), FLevel));
  }
  AppendAndCond(Text, PlanIdCondSql(QStringLiteral("Acc.Plan_Id")));
  TBuhSection& s = Section();
  if (s.HasCouDel() && !HeadWorkstation()) AppendAndCond(Text, QStringLiteral("COALESCE(Acc.CouDel,0)=0"));
}

void TGridPlan::BuildQuery() {
  // The text made by the base is replaced below. There is no WHERE because the temporary table
  // already holds just the filtered accounts.
  TGridTools::BuildQuery();
  TBuhSection& s = Section();
  // DbBeg and CrBeg are renamed to the field names that GetColumns uses for debit and credit.
  QString fields = QStringLiteral("SELECT Acc.Grp,Acc.Code,Acc.Path,Acc.Shifr,Acc.Name,Acc.TypeBalance,Acc.TypeSub,Acc.TypeSaldo,"
                                  "Acc.DbBeg DebBeg,Acc.CrBeg CreBeg,Acc.SrcFin,Acc.IsCBC,Acc.CBC");
  if (s.HasPlanDel()) fields += QStringLiteral(",Acc.Del");
  if (s.HasCouDel()) fields += QStringLiteral(",Acc.CouDel");
  if (s.HasRptDel()) fields += QStringLiteral(",Acc.RptDel");
  QStringList sql{fields, QStringLiteral("FROM ") + kTmp + QStringLiteral(" Acc")};
  QString order;
  GetOrderByClause(order);
  if (order.isEmpty()) order = QStringLiteral("ORDER BY Acc.Path");
  // Breakdown lines share the path of their account, so further sort keys are needed to give rows
  // of equal path a fixed order.
  if (ByCbc()) order += QStringLiteral(",Acc.IsCBC,Acc.CBC");
  sql << order;
  qSelect->SQL().Assign(sql);
}

void TGridPlan::SetQueryActive(bool Active) {
  TDataSet* ds = GetDataSet();
  // The temporary table is needed only while a closed query is being opened; closing, or a call on
  // an open query, goes straight to the base.
  if (!Active || !ds || ds->Active()) {
    TGridSpr::SetQueryActive(Active);
    return;
  }
  TBuhSection& s = Section();
  QString where;
  GetWhere(where);
  // The first statement clears a table left in the session, without which CREATE would fail.
  QStringList create{QStringLiteral("DROP TABLE IF EXISTS ") + kTmp + QLatin1Char(';'),
                     QStringLiteral("CREATE TEMP TABLE ") + kTmp + QStringLiteral(" (Grp VARCHAR(") +
                         QString::number(AccPathSize()) + QStringLiteral(") NULL,") +
                         (s.HasPlanDel() ? QStringLiteral("Del SMALLINT NULL,") : QString()) +
                         (s.HasCouDel() ? QStringLiteral("CouDel SMALLINT NULL,") : QString()) + BalanceTableColumnsSql() +
                         QStringLiteral(");"),
                     // The chart's names and numbers are longer than the calculator's defaults.
                     QStringLiteral("ALTER TABLE ") + kTmp + QStringLiteral(" ALTER COLUMN Name TYPE VARCHAR(255), ALTER COLUMN Shifr TYPE VARCHAR(30);"),
                     QStringLiteral("CREATE INDEX ON ") + kTmp + QStringLiteral(" (Path);")};
  // This list and the values after it are parallel: a column added to one needs its value at the
  // same position in the other.
  QString columns = QStringLiteral("Code,Shifr,Name,Grp,TypeBalance,TypeSub,TypeSaldo,SrcFin");
  QString values = QStringLiteral("Acc.Code,Acc.Shifr,Acc.Name,") +
                   (s.UsesAccountGroups() ? QStringLiteral("Grp.Grp") : QStringLiteral("NULL")) +
                   QStringLiteral(",Acc.TypeBalance,Acc.TypeSub,Acc.TypeSaldo,Acc.SrcFin");
  // Optional columns go into both lists in the same pass, which keeps them aligned. Del and CouDel
  // were also declared in CREATE above.
  for (const auto& [has, column] : {std::pair{s.HasPlanDel(), QStringLiteral("Del")}, std::pair{s.HasCouDel(), QStringLiteral("CouDel")},
                                    std::pair{s.HasRptDel(), QStringLiteral("RptDel")}}) {
    if (!has) continue;
    columns += QLatin1Char(',') + column;
    values += QStringLiteral(",Acc.") + column;
  }
  columns += QStringLiteral(",Path,BudCode,OstNN");
  values += QStringLiteral(",Acc.Path,") + SqlIntLiteral(CurrentBudCode()) + QStringLiteral(",0");
  create << QStringLiteral("INSERT INTO ") + kTmp + QStringLiteral(" (") + columns + QStringLiteral(")");
  // The group join can match one account several times. DISTINCT merges the rows that come out
  // equal, but an account in two different groups still gives two rows.
  create << QStringLiteral("SELECT DISTINCT ") + values + QStringLiteral(" FROM buhplan Acc");
  if (s.UsesAccountGroups())
    create << QStringLiteral("LEFT JOIN BuhAccGrp Grp ON ") + AccOrSubAccCondSqlExpr(QStringLiteral("Acc.Path"), QStringLiteral("Grp.Acc")) +
                  QStringLiteral(" AND Grp.Plan_Id=Acc.Plan_Id");
  if (!where.isEmpty()) create << QStringLiteral("WHERE ") + where;
  try {
    RunLines(create);
    // A selector shows no balance columns, so the calculation is skipped there.
    if (!IsSelector()) {
      // The same date is passed as both ends of the period, as only opening balances are shown.
      const TDateTime date = OpeningBalanceDate();
      CalcAccountBalances(false, kTable, {}, ByCbc(), OwnCouNo(), FltHeadCou, false, date, date, false, 7, 0, -1);
    }
    // Has to run while the temporary table exists, since the grid query reads from it.
    TGridSpr::SetQueryActive(true);
  } catch (...) {
    // An error while dropping the table is swallowed so that the caller receives the error that
    // caused the failure.
    try {
      RunLines({QStringLiteral("DROP TABLE IF EXISTS ") + kTmp});
    } catch (...) {
    }
    throw;
  }
  // The table lasts for one opening only; each reopening fills it anew from buhplan, which is how
  // changes made by commands reach the grid.
  RunLines({QStringLiteral("DROP TABLE IF EXISTS ") + kTmp});
}

void TGridPlan::GetColumns(QStringList& List) {
  List.clear();
  TBuhSection& s = Section();
  const bool sel = IsSelector();
  if (s.UsesAccountGroups()) List << QStringLiteral("Группа;Acc.Grp;8");
  List << QStringLiteral("Счет;Acc.Path;15") << QStringLiteral("Название;Acc.Name;30") << QStringLiteral("Бал.;Acc.TypeBalance;5")
       << QStringLiteral("Разв.;Acc.TypeSaldo;5");
  // Balances are left out for a selector, where SetQueryActive does not calculate them.
  if (!sel) List << QStringLiteral("Дебет;DebBeg;12") << QStringLiteral("Кредит;CreBeg;12");
  List << QStringLiteral("Ист.фин.;Acc.SrcFin;8");
  if (!sel) {
    if (s.HasPlanDel()) List << QStringLiteral("Скрытый;Acc.Del;8");
    if (s.IsHeadCentre()) List << QStringLiteral("Скр.ЦОУ;Acc.CouDel;8");
    if (s.HasRptDel()) List << QStringLiteral("Скр.в отч.;Acc.RptDel;8");
  }
}

void TGridPlan::AfterOpen() {
  TGridSpr::AfterOpen();
  TDataSet* ds = GetDataSet();
  if (!ds) return;
  // The handlers below change the displayed text only; the field values stay, so RowValue and the
  // commands still read the real path, type and flags.
  TField* isCbc = ds->FindField(QStringLiteral("IsCBC"));
  TField* cbc = ds->FindField(QStringLiteral("CBC"));
  // Evaluated when a cell is drawn, so it describes the row current at that moment, not the one
  // current at opening.
  const auto cbcRow = [isCbc] { return isCbc && !isCbc->IsNull() && isCbc->AsInteger() == 1; };
  if (TField* f = ds->FindField(QStringLiteral("Path")))
    f->OnGetText = [cbcRow](TField& F, QString& Text, bool) { Text = cbcRow() ? QString() : F.AsString(); };
  // A breakdown line shows its code in the name column and leaves the account column blank, so it
  // reads as a detail of the account.
  if (TField* f = ds->FindField(QStringLiteral("Name")))
    f->OnGetText = [cbcRow, cbc](TField& F, QString& Text, bool) { Text = cbcRow() && cbc ? cbc->AsString() : F.AsString(); };
  if (TField* f = ds->FindField(QStringLiteral("TypeBalance"))) {
    f->OnGetText = [](TField& F, QString& Text, bool) { Text = F.IsNull() ? QString() : BalanceTypeText(F.AsInteger()); };
  }
  if (TField* f = ds->FindField(QStringLiteral("SrcFin")))
    f->OnGetText = [](TField& F, QString& Text, bool) { Text = F.IsNull() ? QString() : SrcFinName(F.AsInteger()); };
  for (const char* name : {"TypeSaldo", "Del", "CouDel", "RptDel"})
    if (TField* f = ds->FindField(QLatin1String(name))) {
      // A flag is shown as an asterisk when it is non-zero; zero, NULL and breakdown lines show
      // nothing.
      f->OnGetText = [cbcRow](TField& F, QString& Text, bool) {
        Text = !cbcRow() && !F.IsNull() && F.AsInteger() != 0 ? QStringLiteral("*") : QString();
      };
    }
}

// ==== keys and records ====

void TGridPlan::GetActionKey(Variant& Key) {
  // Records are addressed by Code although the grid is keyed by Path; an empty list gives 0.
  const QString code = RowValue(QStringLiteral("Code"));
  Key = code.isEmpty() ? Variant(0) : Variant(code.toInt());
}

void TGridPlan::GetNewRecordKey(Variant& Key) {
  // The grid looks for the saved record by path, so the key is taken from the record just edited,
  // not from the current row.
  const TFldRec* f = DataRec ? DataRec->FindField(QStringLiteral("Path")) : nullptr;
  Key = f ? Variant(f->GetAsString()) : Variant(QString());
}

int TGridPlan::ProposedNumber(const QString& Parent) {
  TAmbQuery q;
  q.SetDatabaseName(BuhDatabaseName());
  // Under a parent the number continues its sub-accounts. At the top, only accounts of the current
  // plan with Path=Shifr are counted, so the numbers of sub-accounts do not influence the result.
  if (!Parent.isEmpty()) return NextSubAccountNumber(&q, Parent);
  return static_cast<int>(SelectNextNumber(&q, QStringLiteral("buhplan"), QStringLiteral("Shifr"), QString(),
                                           PlanIdCondSql(QStringLiteral("Plan_Id")) + QStringLiteral(" AND Path=Shifr"), true, true));
}

void TGridPlan::CheckAction(int& Action, const Variant& Key) {
  // The base runs first and may change Action, so the test below has to look at the value it
  // leaves.
  TGridSpr::CheckAction(Action, Key);
  if ((Action != actAdd && Action != actCopy) || !DataRec) return;
  TFldRec* path = DataRec->FindField(QStringLiteral("Path"));
  TFldRec* shifr = DataRec->FindField(QStringLiteral("Shifr"));
  if (!path || !shifr) return;
  QString parent;
  if (Action == actAdd) {
    // A new account goes under the open level and takes the balance type and source of finance of
    // that parent.
    parent = FLevel;
    if (!parent.isEmpty()) {
      TPlanRec parentRec(BuhDatabaseName());
      ReadAccountByPath(parentRec, parent);
      for (const char* name : {"TypeBalance", "SrcFin"})
        if (TFldRec* f = DataRec->FindField(QLatin1String(name)))
          if (const TFldRec* from = parentRec.FindField(QLatin1String(name))) f->SetAsString(from->GetAsString());
    }
  } else {
    // A copy is placed beside its original, whatever level is open. TypeSub is reset because the
    // sub-accounts are not copied with it.
    parent = ParentOf(path->GetAsString());
    if (TFldRec* f = DataRec->FindField(QStringLiteral("TypeSub"))) f->SetAsInteger(0);
  }
  const QString number = QString::number(ProposedNumber(parent));
  shifr->SetAsString(number);
  // With parent "12.3" and number 4 this gives Shifr "4" and Path "12.3.4". The level condition in
  // GetWhere relies on the path being the parent, a dot and the number.
  path->SetAsString(parent.isEmpty() ? number : parent + QLatin1Char('.') + number);
}

TFormClass TGridPlan::GetEditFormClass(int Action) {
  (void)Action;
  return TFormClass::Of<TFormPlan>();
}

bool TGridPlan::SetupEditForm(int Action, TAmbForm* Form) {
  const bool result = TGridSpr::SetupEditForm(Action, Form);
  // The account window totals and lists balances for the centres this window shows.
  if (auto* plan = qobject_cast<TFormPlan*>(Form)) plan->SetCouFilter(FltHeadCou);
  return result;
}

void TGridPlan::AfterEditForm(bool Result, int Action) {
  TGridSpr::AfterEditForm(Result, Action);
  if (!Result || FLevel.isEmpty() || !DataRec) return;
  const TFldRec* path = DataRec->FindField(QStringLiteral("Path"));
  // Only an edit of the account whose level is open can make that level meaningless; other rows
  // need no more than the base does.
  if (!path || path->GetAsString() != FLevel) return;
  bool leave = Action == actDelete;
  if (Action == actChange) {
    TAmbQuery q;
    q.SetDatabaseName(BuhDatabaseName());
    // A change may have taken away the last sub-accounts, so the database is asked, not the edited
    // record.
    leave = !HasSubAccounts(&q, FLevel);
  }
  if (leave) {
    SetLevel(ParentOf(FLevel));
    ReopenOn(Variant(path->GetAsString()));
  }
}

// ==== navigation ====

void TGridPlan::ReopenOn(const Variant& Key) {
  // The key is a path, as set in SetupKeyField; a numeric Code would not match a row.
  LocateKey(Key);
  Reopen();
}

void TGridPlan::ZoomIntoRow() {
  // Only an account with sub-accounts (TypeSub 1) can be opened.
  if (!HasRecords() || RowIsCbc() || RowValue(QStringLiteral("TypeSub")).toInt() != 1) return;
  const QString path = RowValue(QStringLiteral("Path"));
  // The open account is itself a row of its level, and going into it again would only reload the
  // same list.
  if (path == FLevel) return;
  SetLevel(path);
  ReopenOn(Variant(path));
}

void TGridPlan::ZoomOut() {
  if (FLevel.isEmpty()) return;
  // The old level is remembered so that the cursor lands on the account just left.
  const QString left = FLevel;
  SetLevel(ParentOf(FLevel));
  ReopenOn(Variant(left));
}

void TGridPlan::EnterRow() {
  // Opens the level of the row, or goes up if it is already open: at the top, row "12" opens "12";
  // inside "12" the same row gives a target equal to FLevel, so its parent, the top, is opened. An
  // account without sub-accounts leads to the level that holds it.
  QString target = RowValue(QStringLiteral("Path"));
  if (RowValue(QStringLiteral("TypeSub")).toInt() != 1) target = ParentOf(target);
  if (target == FLevel) target = ParentOf(target);
  // Read before the level changes, so the cursor stays on the same account in the new list.
  const Variant key = CurrentKey();
  SetLevel(target);
  ReopenOn(key);
}

void TGridPlan::UpdateZoomButtons() {
  BtnZoomOut->setEnabled(!FLevel.isEmpty());
  BtnZoomIn->setEnabled(HasRecords());
}

void TGridPlan::UpdateCommands() {
  TGridSpr::UpdateCommands();
  UpdateZoomButtons();
}

bool TGridPlan::GridKeyDown(int Key, Qt::KeyboardModifiers Shift) {
  // Both keys are consumed even when there is nowhere to move, so the grid does not scroll
  // instead.
  if (Shift == Qt::ControlModifier && (Key == Qt::Key_PageUp || Key == Qt::Key_PageDown)) {
    if (Key == Qt::Key_PageUp) ZoomOut();
    else ZoomIntoRow();
    return true;
  }
  // Enter changes the level only on an account with sub-accounts; on other rows it falls through
  // to the general handling below.
  const bool subs = HasRecords() && !RowIsCbc() && RowValue(QStringLiteral("TypeSub")).toInt() == 1;
  if (Shift == Qt::NoModifier && (Key == Qt::Key_Return || Key == Qt::Key_Enter) && subs) {
    EnterRow();
    return true;
  }
  // Space toggles a flag only when the cursor is in one of the three flag columns; elsewhere the
  // base receives it.
  if (Shift == Qt::NoModifier && Key == Qt::Key_Space && HasRecords()) {
    if (TField* selected = DataGrid()->SelectedField()) {
      const QString field = selected->FieldName();
      for (const char* name : {"Del", "CouDel", "RptDel"})
        if (field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
          ToggleFlag(QLatin1String(name));
          return true;
        }
    }
  }
  return TGridTools::GridKeyDown(Key, Shift);
}

void TGridPlan::GridDblClick() {
  if (HasRecords() && !RowIsCbc() && RowValue(QStringLiteral("TypeSub")).toInt() == 1) {
    EnterRow();
    return;
  }
  TGridTools::GridDblClick();
}

void TGridPlan::GetRowFontStyle(int Row, bool& Bold, bool& Italic) {
  Bold = Italic = false;
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active()) return;
  // A grid row may have no data row behind it, which gives a negative index.
  const int row = Grid->GridModel()->DataSetRow(Row);
  if (row < 0) return;
  // Makes the row being drawn current for the field reads below and lasts until the method ends,
  // so the user's current row is not lost.
  TActiveRowScope scope(*ds, row);
  TField* sub = ds->FindField(QStringLiteral("TypeSub"));
  TField* cbc = ds->FindField(QStringLiteral("IsCBC"));
  // Bold marks accounts that can be opened; breakdown lines stay plain even if they carry the
  // TypeSub of their account.
  Bold = sub && sub->AsInteger() == 1 && !(cbc && cbc->AsInteger() == 1);
}

// ==== commands ====

void TGridPlan::ToggleFlag(const QString& Column) {
  if (!HasRecords() || RowIsCbc() || !MayChangeFlags()) return;
  const QString code = RowValue(QStringLiteral("Code"));
  if (code.isEmpty()) return;
  // Column goes into the statement as an identifier, so it has to be a real column of buhplan;
  // GridKeyDown passes one of three fixed names. Zero becomes 1 and any other value, NULL
  // included, becomes 0.
  RunLines({QStringLiteral("UPDATE buhplan SET ") + Column + QStringLiteral("=CASE WHEN ") + Column +
            QStringLiteral("=0 THEN 1 ELSE 0 END WHERE Code=") + SqlIntLiteral(code.toInt())});
  ReopenOn(CurrentKey());
}

void TGridPlan::ChangeMarkedTypes(int NewType) {
  TDataSet* ds = GetDataSet();
  if (!HasRecords() || !ds) return;
  static const char* kNames[] = {"активный", "пассивный", "активно-пассивный", "забалансовый"};
  if (NewType < 0 || NewType > 3) return;
  TAmbDBGrid* grid = DataGrid();
  // Includes the current row, so the command works when nothing has been marked.
  grid->SelectedRows().SetCurrentRowSelected(true);
  if (!AskYesNo(QStringLiteral("Установить тип счетов в ") + QString::fromUtf8(kNames[NewType]) + QLatin1Char('?'),
                QStringLiteral("Изменение типа счета"), true))
    return;
  QList<int> codes;
  // The codes are collected by walking the whole list. The bookmark brings the cursor back, and
  // the disabled controls keep the grid from following each step.
  const TBookmark at = ds->GetBookmark();
  ds->DisableControls();
  for (ds->First(); !ds->Eof(); ds->Next())
    if (grid->SelectedRows().Contains(ds->GetBookmark()) && !(ds->FieldByName(QStringLiteral("IsCBC"))->AsInteger() == 1))
      codes << ds->FieldByName(QStringLiteral("Code"))->AsInteger();
  ds->GotoBookmark(at);
  ds->EnableControls();
  // Empty when breakdown lines alone were marked, as the loop skips them.
  if (codes.isEmpty()) return;
  TAmbQuery q;
  q.SetDatabaseName(BuhDatabaseName());
  ChangeAccountTypes(&q, codes, NewType);
  // The marks belong to the rows about to be reloaded, so they are cleared before the list is
  // reopened.
  grid->SelectedRows().Clear();
  ReopenOn(CurrentKey());
}

void TGridPlan::ClearBalances() {
  // Clearing balances asks for the same right as changing flags, although it touches every
  // centre's balances.
  if (!HasRecords() || RowIsCbc() || !MayChangeFlags()) return;
  const QString path = RowValue(QStringLiteral("Path"));
  if (!AskYesNo(QStringLiteral("Вы уверены, что хотите удалить остатки ПО ВСЕМ ЦОУ по счету ") + path,
                QStringLiteral("Удаление остатков по счету"), false))
    return;
  TAmbQuery q;
  q.SetDatabaseName(BuhDatabaseName());
  ClearAccountBalances(&q, path);
  ReopenOn(Variant(path));
}

void TGridPlan::SwitchBudget() {
  // The budget name is part of the caption, and its code is written into the temporary table on
  // opening, so both are refreshed after a switch.
  if (!ChangeBudgetDialog()) return;
  BuildCaption();
  ReopenOn(CurrentKey());
}

void TGridPlan::ExportInsertScript() {
  const QString path = RowValue(QStringLiteral("Path"));
  if (path.isEmpty() || RowIsCbc()) return;
  TAmbSqlIniFile* ini = SettingsStore();
  // The last file chosen supplies only the starting folder; the proposed name comes from the
  // account, "12.3" giving "12_3.sql".
  const QString stored = ini ? ini->ReadString(QStringLiteral("SQL"), QStringLiteral("FilePlan"), QString()) : QString();
  QString name = QString(path).replace(QLatin1Char('.'), QLatin1Char('_')) + QStringLiteral(".sql");
  if (!SelectFileName(name, QString(), stored.isEmpty() ? QString() : QFileInfo(stored).absolutePath(), QStringLiteral("sql"),
                      QStringLiteral("SQL(*.sql)|*.sql"), false))
    return;
  // Stored before writing, so the folder is remembered even if the file cannot be written.
  if (ini) ini->WriteString(QStringLiteral("SQL"), QStringLiteral("FilePlan"), name);
  WriteInsertScript(name);
}

void TGridPlan::WriteInsertScript(const QString& FileName) {
  const QString path = RowValue(QStringLiteral("Path"));
  if (path.isEmpty()) return;
  TAmbQuery q;
  q.SetDatabaseName(BuhDatabaseName());
  // The script is built before the file is opened, so an error here leaves an existing file
  // untouched; opening it then discards the old contents.
  const QString script = AccountInsertScript(&q, path);
  QFile file(FileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw EAmbError(QStringLiteral("Не удалось записать файл ") + FileName);
  file.write(script.toUtf8());
  file.close();
  // An empty script still leaves an empty file, but no message of success is shown.
  if (!script.isEmpty()) ShowMessage(QStringLiteral("Ok"));
}
