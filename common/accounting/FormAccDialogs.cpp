/*
 * Dialogs and commands for changing the chart of accounts: adding, folding, deleting and
 * renumbering accounts, and choosing a new CBC. A command first asks or checks, then calls the
 * chart operation and returns true only when that went through. Errors from the operation are
 * turned into messages here, so they do not reach the caller. Input forms check their own fields
 * and stay open on a refusal; the forms live on the stack, so their values are read before the
 * command returns.
 */
#include "FormAccDialogs.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhAccTransfer.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CustomRef.h"
#include "Prompter.h"
#include "SqlUtils.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <functional>
#include <memory>

// A replaceable function, so the choice of a code can be supplied from elsewhere. It may also be
// set empty, which the button handler tests before the call.
std::function<bool(QString& Text, const QString& Cond)> PickCbcHook = [](QString& Text, const QString& Cond) {
  return PickRefCode(CbcRef(), Text, Cond);
};

// Narrows the reference by Cond for this one choice only. Code changes only when a non-blank value
// was chosen, and it is then stored trimmed.
bool PickRefCode(TCustomRef* Ref, QString& Code, const QString& Cond) {
  if (!Ref) return false;
  const QString saved = Ref->Where;
  AppendAndCond(Ref->Where, Cond);
  Variant key;
  QString text = Code;
  bool chosen = false;
  // Ref outlives this call, so its Where must be put back on an exception too; otherwise Cond
  // would go on filtering later choices.
  try {
    chosen = Ref->SelectValue(key, text, false, true);
  } catch (...) {
    Ref->Where = saved;
    throw;
  }
  Ref->Where = saved;
  if (!chosen || text.trimmed().isEmpty()) return false;
  Code = text.trimmed();
  return true;
}

namespace {

QPushButton* Button(QWidget* Parent, const char* Name, const QString& Caption) {
  auto* b = new QPushButton(Caption, Parent);
  b->setObjectName(QString::fromLatin1(Name));
  // In a Qt dialog an auto-default button can take the Enter key when focused; with this off, only
  // a button given setDefault answers it.
  b->setAutoDefault(false);
  return b;
}

QLineEdit* Edit(QWidget* Parent, const char* Name) {
  auto* e = new QLineEdit(Parent);
  e->setObjectName(QString::fromLatin1(Name));
  return e;
}

// The row is created without a parent; the layout it is added to takes ownership.
QHBoxLayout* ButtonRow(QPushButton* Ok, QPushButton* Cancel) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(Ok);
  row->addWidget(Cancel);
  return row;
}

QString Quoted(const QString& S) { return QLatin1Char('"') + S + QLatin1Char('"'); }

}  // namespace

TFormNewSub::TFormNewSub(const QString& Path, QWidget* Parent) : TAmbForm(Parent), FPath(Path) {
  setObjectName(QStringLiteral("FormNewSub"));
  setWindowTitle(QStringLiteral("Номер субсчета"));
  ESub = Edit(this, "ESub");
  ESub->setMaxLength(8);
  ESub->setText(QStringLiteral("0"));
  lPath = new QLabel(this);
  lPath->setObjectName(QStringLiteral("lPath"));
  lPath->setWordWrap(true);
  lPath->setMinimumWidth(360);
  BtnOk = Button(this, "BtnOk", QStringLiteral("Добавить"));
  btnCancel = Button(this, "btnCancel", QStringLiteral("Выход"));
  BtnOk->setDefault(true);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Субсчет"), ESub);
  auto* box = new QVBoxLayout(this);
  box->addLayout(form);
  box->addWidget(lPath);
  box->addLayout(ButtonRow(BtnOk, btnCancel));
  // Connected after the initial text is set and lPath exists, because UpdateLabel writes to lPath.
  // The first label therefore needs the explicit call at the end.
  connect(ESub, &QLineEdit::textChanged, this, [this] { UpdateLabel(); });
  connect(BtnOk, &QPushButton::clicked, this, [this] { Accept(); });
  SetButtonModalResult(btnCancel, mrCancel);
  UpdateLabel();
}

// The label, the check and the caller all take the number from here, so they agree on the trimmed
// value.
QString TFormNewSub::Sub() const { return ESub->text().trimmed(); }

void TFormNewSub::UpdateLabel() {
  const QString full = FPath + QLatin1Char('.') + Sub();
  lPath->setText(QStringLiteral("При нажатии на кнопку ") + Quoted(QStringLiteral("Добавить")) + QStringLiteral(" создастся субсчет ") + Quoted(full) +
                 QStringLiteral(" и счет ") + Quoted(FPath) + QStringLiteral(" в проводках и документах заменится на этот субсчет ") + Quoted(full));
}

// Reports the first problem only and leaves the dialog open with the focus on the field. The
// length limit applies to the whole path, not the number: 101.11 with sub-account 2 counts as 8
// characters.
void TFormNewSub::Accept() {
  const QString sub = Sub();
  const QString full = FPath + QLatin1Char('.') + sub;
  QString refusal;
  if (sub.isEmpty()) refusal = QStringLiteral("Не определен номер субсчета");
  else if (sub.contains(QLatin1Char('.'))) refusal = QStringLiteral("Недопустимая точка в номере субсчета");
  else if (full.size() > AccPathSize())
    refusal = QStringLiteral("Длина счета ") + Quoted(full) + QStringLiteral(" больше ") + QString::number(AccPathSize());
  if (!refusal.isEmpty()) {
    ShowMessage(refusal);
    ESub->setFocus();
    return;
  }
  SetModalResult(mrOk);
}

// Both fields start with the current path. The old number is disabled and serves as display, yet
// Accept reads it back as the source account.
TFormChgAcc::TFormChgAcc(const QString& Path, QWidget* Parent) : TFormAccPair(Parent) {
  setObjectName(QStringLiteral("FormChgAcc"));
  setWindowTitle(QStringLiteral("Изменение номера счета"));
  ESrc = Edit(this, "ESrc");
  EDst = Edit(this, "EDst");
  for (QLineEdit* e : {ESrc, EDst}) {
    e->setMaxLength(AccPathSize());
    e->setText(Path);
  }
  ESrc->setEnabled(false);
  BtnOk = Button(this, "BtnOk", QStringLiteral("Изменить"));
  btnCancel = Button(this, "btnCancel", QStringLiteral("Выход"));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Старый номер"), ESrc);
  form->addRow(QStringLiteral("Новый номер"), EDst);
  auto* box = new QVBoxLayout(this);
  box->addLayout(form);
  box->addLayout(ButtonRow(BtnOk, btnCancel));
  connect(EDst, &QLineEdit::editingFinished, this, [this] { EDst->setText(EDst->text().trimmed()); });
  connect(BtnOk, &QPushButton::clicked, this, [this] { Accept(); });
  SetButtonModalResult(btnCancel, mrCancel);
}

namespace {

// Runs Work; a refusal of the chart shows its own message, any other error the database's.
// False when Work did not get through.
bool RunChartCommand(const std::function<void()>& Work) {
  // Handlers are tried in order, so the chart's own exception has to be listed before the general
  // one to keep its message.
  try {
    Work();
  } catch (const EBuhException& e) {
    ShowMessage(e.Message());
    return false;
  } catch (const std::exception& e) {
    ShowQueryError(e);
    return false;
  }
  return true;
}

}  // namespace

// Trims again, as the button can be reached without the field finishing its edit. The flag done
// stays false both when the transfer returns false and when it throws, so either way the dialog
// stays open for another number.
void TFormChgAcc::Accept() {
  EDst->setText(EDst->text().trimmed());
  bool done = false;
  RunChartCommand([&] { done = TransferAccount(EDst->text(), QString(), ESrc->text(), true); });
  if (done) SetModalResult(mrOk);
  else EDst->setFocus();
}

TFormCngCbc::TFormCngCbc(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("FormCngCbc"));
  eCbc = Edit(this, "eCbc");
  eCbc->setMinimumWidth(220);
  BtnCbc = Button(this, "BtnCbc", QStringLiteral("..."));
  BtnOk = Button(this, "BtnOk", QStringLiteral("Заменить"));
  BtnCancel = Button(this, "BtnCancel", QStringLiteral("Отказ"));
  BtnOk->setDefault(true);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Новое КВК"), this));
  row->addWidget(eCbc, 1);
  row->addWidget(BtnCbc);
  auto* box = new QVBoxLayout(this);
  box->addLayout(row);
  box->addLayout(ButtonRow(BtnOk, BtnCancel));
  connect(BtnCbc, &QPushButton::clicked, this, [this] {
    // Codes of full length valid on the opening-balance date; an empty bound is open.
    const QString d = SqlDateLiteral(OpeningBalanceDate());
    // The length of 20 is that of a code with all the parts cut out by CbcPPP to CbcKVR. Trailing
    // blanks are not counted.
    const QString cond = QStringLiteral("length(rtrim(Shifr))=20 AND (BegDate IS NULL OR BegDate<=") + d +
                         QStringLiteral(") AND (EndDate IS NULL OR EndDate>=") + d + QLatin1Char(')');
    QString text = eCbc->text();
    if (PickCbcHook && PickCbcHook(text, cond)) eCbc->setText(text);
  });
  SetButtonModalResult(BtnOk, mrOk);
  SetButtonModalResult(BtnCancel, mrCancel);
}

// Cbc is the starting text and is replaced only on confirmation. The field's text is returned as
// typed, without trimming or a length check, and may be empty.
bool AskNewCbc(const QString& Caption, QString& Cbc) {
  TFormCngCbc form;
  form.setWindowTitle(Caption);
  form.eCbc->setText(Cbc);
  if (form.ShowModal() != mrOk) return false;
  Cbc = form.eCbc->text();
  return true;
}

// Existing sub-accounts stop the command only when TypeSub is 1. The query is shared by the check
// and the later change, and it outlives the dialog between them.
bool AddSubAccountCommand(const QString& Path, int TypeSub) {
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  if (TypeSub == 1 && HasSubAccounts(q.get(), Path)) {
    ShowMessage(QStringLiteral("Счет:") + Path + QStringLiteral(" уже с субсчетами"));
    return false;
  }
  TFormNewSub form(Path);
  if (form.ShowModal() != mrOk) return false;
  return RunChartCommand([&] { AddSubAccountInTransaction(q.get(), Path, form.Sub()); });
}

// TypeSub is tested before the question, so the user is not asked to confirm something that cannot
// be done.
bool FoldSubAccountsCommand(const QString& Path, int TypeSub) {
  if (TypeSub != 1) {
    ShowMessage(QStringLiteral("Счет:") + Path + QStringLiteral(" уже без субсчетов"));
    return false;
  }
  if (!AskYesNo(QStringLiteral("Удалить субсчета у счета ") + Path + QLatin1Char('?'), QStringLiteral("Удаление субсчетов"), true)) return false;
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  return RunChartCommand([&] { FoldSubAccounts(q.get(), Path); });
}

bool DeleteAccountCommand(const QString& Path) {
  if (!AskYesNo(QStringLiteral("Удалить счет ") + Path + QLatin1Char('?'), QStringLiteral("Удаление счета"), true)) return false;
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  // There are three outcomes to tell apart, so RunChartCommand does not fit: true means deleted,
  // false leads to the message that the account is in use, and an exception is shown as a database
  // error.
  try {
    if (DeleteUnusedAccount(q.get(), Path)) return true;
  } catch (const std::exception& e) {
    ShowQueryError(e);
    return false;
  }
  ShowMessage(QStringLiteral("Счету ") + Path + QStringLiteral(" - используется!"));
  return false;
}

// A Code that is not in the current chart returns false without a dialog. The path is copied and
// the query closed first, so no result stays open while the dialog waits for the user.
bool ShowChangeAccountDialog(int Code) {
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  RunQueryLines(q.get(), true, {QStringLiteral("SELECT Path FROM buhplan WHERE Code=") + SqlIntStr(Code) + QStringLiteral(" AND ") +
                                PlanIdCondSql(QStringLiteral("Plan_Id"))});
  if (q->IsEmpty()) return false;
  const QString path = q->Fields(0)->AsString();
  q->Close();
  TFormChgAcc form(path);
  return form.ShowModal() == mrOk;
}
