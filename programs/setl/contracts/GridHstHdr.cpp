/*
 * Shows the steps of the contract whose AgrKey stands in the master record, and acts on the
 * current one. BuildQuery reads that key anew at each build, and without a master it asks for
 * contract 0. Writes do not go through the list's own query: ChangeComment and RollBack use a
 * local TAmbQuery and then call Reopen, so the list shows what the database now holds. Who may
 * roll back depends on the user's rights and on the contract's Kind, so SetMasterRecord and
 * SetActions both end in UpdateUndo.
 */
#include "GridHstHdr.h"

#include "AgrChangeState.h"
#include "AgrRights.h"
#include "AgrStates.h"
#include "AgrSums.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "FldRec.h"
#include "GridAgoByAgh.h"
#include "GridCustomDataSet.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "WindowActions.h"

std::function<void(TGridAgoByAgh* Objects)> TGridHstHdr::StepShownHook;

namespace {

QString Col(const char* Title, const char* Field, int Width) {
  return QString::fromUtf8(Title) + QLatin1Char(';') + QLatin1String(Field) + QLatin1Char(';') + QString::number(Width);
}

}  // namespace

TGridHstHdr::TGridHstHdr(QWidget* Parent) : TGridToolBar(Parent) {
  setObjectName(QStringLiteral("GridHstHdr"));
  DesignCaption = QStringLiteral("История договора");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("AgrHst");
  KeyFields = QStringLiteral("HstKey");
  SetMasterField(QStringLiteral("AgrKey"));
  SetStoreColumns(true);
  DefaultOrder = QStringLiteral("sgndate");
  StatText.Fields = QStringLiteral("SqnStat");
  BtnUndo = AddButton("BtnUndo", QStringLiteral("Откат"), QStringLiteral("Вернуть предпоследнее состояние "), 0);
  connect(BtnUndo, &QAction::triggered, this, [this] { RunCommand([this] { RollBack(); }); });
  CollectActions();
  SetActions(MakeActionSet({actChange, actView}));
}

// StatText still points at the dataset SetupFields gave it, so it lets go here, while the members
// and the base class are still whole.
TGridHstHdr::~TGridHstHdr() { StatText.SetQuery(nullptr); }

// Without a master the answer is 0: BuildQuery then selects agrcode=0 and RollBack takes it as no
// contract.
int TGridHstHdr::MasterInt(const char* Name) { return MasterRecord ? FieldIntOf(MasterRecord, QLatin1String(Name)) : 0; }

void TGridHstHdr::GetColumns(QStringList& List) {
  List.clear();
  List << Col("Дата", "sgndate", 10) << Col("Операция", "opname", 15) << Col("Нов.статус", "SqnStat", 8)
       << Col("Нов.сумма", "sqnlstsum", 10) << Col("Причина", "cauname", 20) << Col("Комментарий", "comm", 35)
       << Col("Ставка НДС", "TaxRate", 10) << Col("Сумма НДС", "TaxSum", 10) << Col("Всего с НДС", "AllSum", 10)
       << Col("Пользователь", "UsrName", 20) << Col("Последнее изменение", "ChgDate", 10);
}

void TGridHstHdr::GetOrderBy(QString& Text) {
  TGridToolBar::GetOrderBy(Text);
  // Steps of one day stay in the order they were made.
  AppendDelimited(Text, QStringLiteral(","), QStringLiteral("hstkey"));
}

void TGridHstHdr::BuildQuery() {
  TGridToolBar::BuildQuery();
  QString order;
  GetOrderByClause(order);
  // A null on either side of a plain sum would make AllSum null: with COALESCE, a step of 100
  // without tax shows 100. UsrName adds the user's comment only when it is filled and differs from
  // the name, so the same text is not shown twice. The outer joins keep steps without a cause or
  // with an unknown user.
  QStringList sql{QStringLiteral("SELECT ah.HstKey, ah.SgnDate, ah.SqnStat, ah.SqnLstSum, ah.TaxRate, ah.TaxSum,"),
                  QStringLiteral(" COALESCE(ah.SqnLstSum,0)+COALESCE(ah.TaxSum,0) AS AllSum, ah.CauCode, ah.Comm, ah.oper,"),
                  QStringLiteral(" cau.name AS cauname, ah.ChgDate,"),
                  QStringLiteral(" RTRIM(Usl.UsrName)||CASE WHEN COALESCE(Usl.Comm,'')<>'' AND Usl.Comm<>Usl.UsrName"
                                 " THEN ' '||Usl.Comm ELSE '' END AS UsrName,")};
  HstOperCaseSql(sql, QString(), QStringLiteral("ah.oper"));
  // The alias belongs to the CASE expression just added, so it is glued to the last line of the
  // list. Nothing may be added to sql between these two statements.
  sql.last() += QStringLiteral(" AS opname");
  sql << QStringLiteral("FROM AgrHst ah") << QStringLiteral("LEFT OUTER JOIN reference cau ON cau.code=ah.caucode")
      << QStringLiteral("LEFT OUTER JOIN UsrList Usl ON Usl.UsrCode=ah.UserID")
      << QStringLiteral("WHERE ah.agrcode=") + SqlIntLiteral(MasterInt("AgrKey")) << order;
  qSelect->SQL().Assign(sql);
}

void TGridHstHdr::SetupFields(TDataSet* DataSet) {
  TGridToolBar::SetupFields(DataSet);
  SetTaxFieldFormats(DataSet, QStringLiteral("TaxRate"), QStringLiteral("TaxSum"));
  StatText.SetQuery(DataSet);
  StatText.Refresh();
}

void TGridHstHdr::SetActions(const TActionSet& Set) {
  // Sorting stays on whatever the caller asks, and of the caller's set only change and view pass:
  // {actAdd, actView} becomes {actSort, actView}.
  TActionSet set = MakeActionSet({actSort});
  for (int a : {actChange, actView})
    if (InActionSet(a, Set)) set.set(size_t(a));
  TGridToolBar::SetActions(set);
  UpdateUndo();
}

void TGridHstHdr::SetMasterRecord(TFldsRec* Rec) {
  TGridToolBar::SetMasterRecord(Rec);
  // Setting the same actions again leads to UpdateUndo, which must judge the new contract's Kind.
  SetActions(Actions);
}

void TGridHstHdr::UpdateUndo() {
  const TAgrRights* r = AgrRights();
  // Kind 1 is checked against the rights on legal contracts, any other Kind against those on
  // individual ones. Without rights or a master the button is hidden.
  const bool allowed = r && MasterRecord && (MasterInt("Kind") == 1 ? r->LegalContractsAbove(2) : r->IndividualContractsAbove(2));
  BtnUndo->setVisible(allowed);
}

bool TGridHstHdr::ExecuteAction(int Action) {
  // Both own actions return true even when the clerk cancels or the list is empty, so they do not
  // fall through to the base class.
  if (Action == actChange) {
    ChangeComment();
    return true;
  }
  if (Action == actView) {
    ShowStep();
    return true;
  }
  return TGridToolBar::ExecuteAction(Action);
}

bool TGridHstHdr::ChangeComment() {
  // Without an input hook there is nobody to ask, so nothing is written.
  if (!qSelect->Active() || qSelect->IsEmpty() || !GridWindowHooks::InputQuery) return false;
  QString text = qSelect->FieldByName(QStringLiteral("Comm"))->AsString();
  if (!GridWindowHooks::InputQuery(QStringLiteral("Изменение комментария"), QStringLiteral("Комментарий"), text)) return false;
  const int key = qSelect->FieldByName(QStringLiteral("HstKey"))->AsInteger();
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  RunQueryLines(&q, false,
                {QStringLiteral("UPDATE AgrHst SET comm=") + SqlStrLiteral(text) + QStringLiteral(" WHERE hstkey=") + SqlIntLiteral(key)});
  LocateKey(Variant(std::int64_t(key)));
  Reopen();
  return true;
}

void TGridHstHdr::ShowStep() {
  if (!qSelect->Active() || qSelect->IsEmpty()) return;
  // The objects window is made once and used again for later steps, so the step code, rights and
  // master below must be set at each call.
  if (!FObjects) FObjects = std::make_unique<TGridAgoByAgh>();
  FObjects->WorkDesk = false;
  FObjects->StepCode = qSelect->FieldByName(QStringLiteral("HstKey"))->AsInteger();
  FObjects->SetActions(MakeActionSet({actView}));
  FObjects->SetRights(MakeActionSet({actView}));
  FObjects->SetMasterRecord(MasterRecord);
  // With a hook set, the list is opened and handed over, and the modal Execute is not reached.
  if (StepShownHook) {
    FObjects->Reopen();
    StepShownHook(FObjects.get());
    return;
  }
  FObjects->Execute();
}

bool TGridHstHdr::RollBack() {
  const int agr = MasterInt("AgrKey");
  if (agr == 0) return false;
  if (!AskYesNo(QStringLiteral("Договор будет возвращен в предыдущее состояние.\r\nТекущее состояние будет потеряно.\r\nВыполнить откат ?"),
                QStringLiteral("Откат"), true))
    return false;
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  if (!RollBackLastStep(&q, agr)) return false;
  // The embedding window is told only after a successful roll-back, and before this list is read
  // again.
  if (OnRolledBack) OnRolledBack();
  Reopen();
  return true;
}
