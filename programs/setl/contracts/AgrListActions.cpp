// The actions of the contract list on its marked flat contracts: signing, suspension and the
// roll-back of the last step, each stopped while another session locks a contract of the kind.
#include "AgrChangeState.h"
#include "AgrRights.h"
#include "AgrSign.h"
#include "AmbDBGrid.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FormChgAgrState.h"
#include "FormString.h"
#include "GridAgr.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

namespace {

// The dialog is made once per run and keeps its date, cause and note between uses.
TFormAgrChgState* StateDialog() {
  static QPointer<TFormAgrChgState> form;
  if (!form) {
    form = new TFormAgrChgState(nullptr);
    form->ENewDate->SetDate(TDateTime::Today());
    qAddPostRoutine([] { delete form.data(); });
  }
  return form;
}

bool AskState(int Operation) {
  TFormAgrChgState* f = StateDialog();
  f->SetOperation(Operation);
  return f->ShowModal() == mrOk;
}

QString KeyList(const QList<int>& Keys) {
  QStringList keys;
  for (int k : Keys) keys << SqlIntLiteral(k);
  return keys.join(QLatin1Char(','));
}

}  // namespace

void TgridAgr::CreateMarkedActions() {
  nUtils = AddMenu("nUtils", QStringLiteral("Утилиты"), 0);
  nSignMarked = AddMenuItem(nUtils, "nSignMarked", QStringLiteral("Подписать отмеченные..."), 0);
  nSuspendMarked = AddMenuItem(nUtils, "nSuspendMarked", QStringLiteral("Приостановить отмеченные..."), 0);
  nRollBackMarked = AddMenuItem(nUtils, "nRollBackMarked", QStringLiteral("Откатить последнее изменение по отмеченным..."), 0);
  connect(nSignMarked, &QAction::triggered, this, [this] { RunCommand([this] { SignMarked(); }); });
  connect(nSuspendMarked, &QAction::triggered, this, [this] { RunCommand([this] { SuspendMarked(); }); });
  connect(nRollBackMarked, &QAction::triggered, this, [this] { RunCommand([this] { RollBackMarked(); }); });
  for (QAction* a : {nSignMarked, nSuspendMarked, nRollBackMarked}) a->setVisible(false);
  nUtils->addSeparator();
  nChangeNumber = AddMenuItem(nUtils, "nChangeNumber", QStringLiteral("Изменение номера договора"), 2000);
  nChangeNumber->setVisible(false);
  connect(nChangeNumber, &QAction::triggered, this, [this] { RunCommand([this] { ChangeNumber(); }); });
  nUtils->menuAction()->setVisible(false);
}

QList<int> TgridAgr::MarkedAgrKeys() {
  if (!qSelect->Active() || qSelect->IsEmpty()) return {};
  if (Grid->SelectedRows().Count() == 0) Grid->SelectedRows().SetCurrentRowSelected(true);
  return MarkedRowKeys(Grid, qSelect, QStringLiteral("AgrKey"));
}

bool TgridAgr::CheckNoLocks() {
  if (!ContractsLockedByLiveSessions(QTmp.get(), FKind)) return true;
  ShowMessage(ContractsLockedMessage());
  return false;
}

int TgridAgr::SignMarked() {
  const QList<int> keys = MarkedAgrKeys();
  if (keys.isEmpty() || !AskState(0) || !CheckNoLocks()) return 0;
  TFormAgrChgState* f = StateDialog();
  TAgrSign sign(qSelect->DatabaseName());
  sign.CreateTable();
  sign.Date = f->ENewDate->Date();
  sign.CauCode = f->CauCode();
  sign.Comm = f->EComm->text();
  int signed_ = 0;
  try {
    // Sign takes only the contracts still preliminary when it runs; the others stay as they are.
    for (int k : keys) sign.AddContract(k);
    signed_ = sign.Sign();
  } catch (...) {
    sign.DropTable();
    throw;
  }
  sign.DropTable();
  if (signed_ > 0) Reopen();
  return signed_;
}

int TgridAgr::SuspendMarked() {
  const QList<int> keys = MarkedAgrKeys();
  if (keys.isEmpty() || !AskState(2) || !CheckNoLocks()) return 0;
  TFormAgrChgState* f = StateDialog();
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  QList<int> guarded;
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT AgrKey FROM AgrHdr WHERE AgrKey IN (") + KeyList(keys) +
                 QStringLiteral(") AND (COALESCE(CurStat,0) & 48)=16 ORDER BY AgrKey")});
  for (q.First(); !q.Eof(); q.Next()) guarded << q.Fields(0)->AsInteger();
  q.Close();
  int done = 0;
  for (int k : guarded)
    if (ChangeContractState(&q, k, 2, f->EComm->text(), f->CauCode(), f->ENewDate->Date()) != 0) ++done;
  Reopen();
  return done;
}

int TgridAgr::RollBackMarked() {
  const int marked = Grid->SelectedRows().Count() == 0 && qSelect->Active() && !qSelect->IsEmpty() ? 1 : Grid->SelectedRows().Count();
  if (marked == 0) return 0;
  if (!AskYesNo(QStringLiteral("Вы хотите откатить последнее изменение у ") + QString::number(marked) + QStringLiteral(" договоров?"),
                QStringLiteral("Откатит последнего изменения"), true))
    return 0;
  if (!CheckNoLocks()) return 0;
  const QList<int> keys = MarkedAgrKeys();
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  int done = 0;
  for (int k : keys) {
    QCoreApplication::processEvents();
    if (RollBackLastStep(&q, k)) ++done;
    if (qSelect->Locate(QStringLiteral("AgrKey"), Variant(std::int64_t(k)), 0)) Grid->SelectedRows().SetCurrentRowSelected(false);
  }
  Reopen();
  return done;
}

bool TgridAgr::ChangeNumber() {
  if (!qSelect->Active() || qSelect->IsEmpty()) return false;
  const int key = qSelect->FieldByName(QStringLiteral("AgrKey"))->AsInteger();
  const QString old = qSelect->FieldByName(QStringLiteral("AgrNum"))->AsString().trimmed();
  QString number = old;
  if (!TFormString::InputString(QStringLiteral("Изменение номера договора"), QStringLiteral("№ договора"), actChange, true, number))
    return false;
  number = number.trimmed();
  if (number == old) return false;
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT count(*) FROM AgrHdr WHERE AgrKey<>") + SqlIntLiteral(key) +
                 QStringLiteral(" AND upper(trim(AgrNum))=upper(") + SqlStrLiteral(number) + QLatin1Char(')') +
                 (FKind > 0 ? QStringLiteral(" AND Kind=") + SqlIntLiteral(FKind) : QString())});
  const bool taken = q.Fields(0)->AsInteger() > 0;
  q.Close();
  if (taken && !AskYesNo(QStringLiteral("Такой договор уже есть!\r\nБудем менять?"), QStringLiteral("Изменение номера договора"), false))
    return false;
  RunQueryLines(&q, false,
                {QStringLiteral("UPDATE AgrHdr SET AgrNum=") + SqlStrLiteral(number) + QStringLiteral(" WHERE AgrKey=") + SqlIntLiteral(key)});
  q.Close();
  Reopen();
  LocateKey(Variant(std::int64_t(key)));
  return true;
}
