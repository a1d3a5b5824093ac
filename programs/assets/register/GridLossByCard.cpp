/*
 * Shows the snapshots of the one card whose window is open and lets the user recalculate their
 * wear. NRecalcClick has RecalcCardWear rewrite the snapshots and the card's movements in the
 * database, then puts the resulting wear into the card record in memory and reopens the list. The
 * command is offered only while the card is being changed and belongs to the own centre.
 */
#include "GridLossByCard.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "QueryUtils.h"
#include "ChildFormAvto.h"
#include "CouSection.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "Prompter.h"
#include "RefDepend.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QMenuBar>

TGridLossByCard::TGridLossByCard(QWidget* Parent) : TGridLoss(Parent) {
  setObjectName(QStringLiteral("GridLossByCard"));
  NRecalc = MenuBar->addAction(QStringLiteral("Пересчет"));
  NRecalc->setObjectName(QStringLiteral("NRecalc"));
  NRecalc->setToolTip(QStringLiteral("Пересчет колонки износа по последнему начислению"));
  NRecalc->setData(2000);
  NRecalc->setVisible(false);
  connect(NRecalc, &QAction::triggered, this, [this] { RunCommand([this] { NRecalcClick(); }); });
}

int TGridLossByCard::CardKey() const { return MasterKey.IsNull() ? 0 : MasterKey.ToInt(); }

void TGridLossByCard::GetWhere(QString& Text) {
  // Only the card's charges: none of the list's other fields applies here.
  Text = QStringLiteral("Los.OfcCode=") + SqlIntLiteral(CardKey());
  // With the box cleared the field gives empty SQL, and no dangling AND may be appended then.
  if (FltNoZero && FltNoZero->GetIsOn()) {
    const QString zero = FltNoZero->GetSql();
    if (!zero.isEmpty()) Text += QStringLiteral(" AND ") + zero;
  }
}

// A missing master window, record or centre counts as a refusal. The change mode matters because
// the result is also written into the card record being edited.
bool TGridLossByCard::RecalcAllowed() const {
  auto* card = qobject_cast<TChildFormAvto*>(MasterWindow.data());
  const TFldRec* reg = MasterRecord ? MasterRecord->FindField(QStringLiteral("Reg")) : nullptr;
  return card && card->Mode == actChange && reg && !reg->IsNull() && reg->GetAsInteger() == OwnCouNo();
}

int TGridLossByCard::Execute() {
  NRecalc->setVisible(RecalcAllowed());
  return TGridLoss::Execute();
}

void TGridLossByCard::RefreshActionControls() {
  TGridLoss::RefreshActionControls();
  NRecalc->setVisible(RecalcAllowed());
}

void TGridLossByCard::NRecalcClick() {
  // Asked again at the click, as the state may have changed since the menu item was last shown or
  // hidden.
  if (!RecalcAllowed() || !MasterRecord) return;
  if (!AskYesNo(QStringLiteral("Пересчитать колонку износа по последнему начислению?"), QString(), true)) return;
  Currency loss, sum;
  // False means the card has no snapshots; its record then keeps its values.
  if (!RecalcCardWear(qSelect->DatabaseName(), CardKey(), loss, sum)) return;
  // The card itself is written when the user saves its window.
  MasterRecord->FieldByName(QStringLiteral("Loss"))->SetAsCurrency(loss + sum);
  // A snapshot's Loss is the wear before its own charge, so the card gets the sum of both: 1210
  // before and 120 charged give 1330.
  MasterRecord->FieldByName(QStringLiteral("LastSum"))->SetAsCurrency(sum);
  if (OnDataChanged) OnDataChanged(this);
  const Variant key = CurrentKey();
  LocateKey(key);
  Reopen();
}

bool RecalcCardWear(const QString& DatabaseName, int OfcKey, Currency& LastLoss, Currency& LastSum) {
  TAmbQuery q;
  q.SetDatabaseName(DatabaseName);
  const QString card = SqlIntLiteral(OfcKey);
  bool found = false;
  // All steps share one transaction, so snapshots and movements change together.
  RunInTransaction(&q, [&] {
    q.Close();
    // The earliest snapshot supplies the starting wear. FOR UPDATE locks its row, so a second
    // recalculation of the same card waits for this one to end.
    RunQueryLines(&q, true, {QStringLiteral("SELECT Loss FROM MFLoss WHERE OfcCode=") + card,
                             QStringLiteral("ORDER BY CalcMY,i_key LIMIT 1 FOR UPDATE")});
    // Leaves only the lambda; found stays false, and LastLoss and LastSum are not touched.
    if (q.IsEmpty()) return;
    found = true;
    const QString first = SqlCurrExactLiteral(q.Fields(0)->IsNull() ? Currency() : q.Fields(0)->AsCurrency());
    q.Close();
    // Each snapshot gets the starting wear plus the charges of all earlier ones. Starting at 1000
    // with charges 100, 110 and 120, the Loss values become 1000, 1100 and 1210. The first row has
    // no predecessors, its SUM is NULL, and COALESCE makes that 0, so its wear stays as it was.
    RunQueryLines(&q, false,
                  {QStringLiteral("UPDATE MFLoss Dst SET Loss=") + first + QStringLiteral("+Src.Before"),
                   QStringLiteral("FROM (SELECT i_key, COALESCE(SUM(LastSum) OVER (ORDER BY CalcMY,i_key"),
                   QStringLiteral("  ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING),0) Before"),
                   QStringLiteral("  FROM MFLoss WHERE OfcCode=") + card + QStringLiteral(") Src"),
                   QStringLiteral("WHERE Src.i_key=Dst.i_key")});
    // Movements repeat the month's figures, so they are brought in line by card and month.
    RunQueryLines(&q, false,
                  {QStringLiteral("UPDATE MFMove MV SET"), QStringLiteral("LastMY=Dst.CalcMY,"), QStringLiteral("LastMon=Dst.LastMon,"),
                   QStringLiteral("LastSum=Dst.LastSum"), QStringLiteral("FROM MFLoss Dst"),
                   QStringLiteral("WHERE Dst.OfcCode=") + card + QStringLiteral(" AND Dst.OfcCode=MV.OfcCode AND Dst.CalcMY=MV.DocMY")});
    // Read after the update, so LastLoss is the recalculated value; the order is the reverse of
    // the running sum's and yields its final row.
    RunQueryLines(&q, true, {QStringLiteral("SELECT Loss,LastSum FROM MFLoss WHERE OfcCode=") + card,
                             QStringLiteral("ORDER BY CalcMY DESC,i_key DESC LIMIT 1")});
    LastLoss = q.Fields(0)->IsNull() ? Currency() : q.Fields(0)->AsCurrency();
    LastSum = q.Fields(1)->IsNull() ? Currency() : q.Fields(1)->AsCurrency();
    q.Close();
  });
  return found;
}
