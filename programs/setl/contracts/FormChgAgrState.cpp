/*
 * Holds four dialogs around contract and object states. The first two are created once, kept in
 * guarded pointers and refilled at each showing; they do their database work while closing with
 * OK, so a failure can refuse the close and leave the entered values on screen. The other two
 * gather values and run no statements themselves: one takes a date, cause and note for an
 * operation, the other turns ticked fields into a list of assignments. Contract operations are
 * told apart by a number that selects both the caption and the call.
 */
#include "FormChgAgrState.h"

#include "AgrChangeState.h"
#include "AgrRef.h"
#include "AgrSets.h"
#include "AgrSign.h"
#include "AgrStates.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "CustomArm.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "GrdArm.h"
#include "Prompter.h"
#include "SelectPanel.h"
#include "SqlUtils.h"
#include "StrUtils.h"

#include <QtCore/QPointer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr int kFirmRefNo = 1;
constexpr int kBudgetRefNo = 31;

TSelectPanel* NewCausePanel(QWidget* Parent) {
  auto* p = new TSelectPanel(Parent);
  p->setObjectName(QStringLiteral("pSelCau"));
  p->SetWithLabel(true);
  p->SetSprNums({kCauseRef});
  p->setMinimumWidth(360);
  return p;
}

// The input limit matches the 255 characters that the object update below cuts the note to.
QLineEdit* NewNoteEdit(QWidget* Parent) {
  auto* e = new QLineEdit(Parent);
  e->setObjectName(QStringLiteral("eComm"));
  e->setMaxLength(255);
  return e;
}

// Takes the database current at creation. The cached windows live longer than one showing, so they
// set the name again before each use.
std::unique_ptr<TAmbQuery> NewQuery() {
  auto q = std::make_unique<TAmbQuery>();
  q->SetDatabaseName(CurrentDatabaseName());
  return q;
}

// A failure is shown and keeps the window open.
bool Attempt(const std::function<void()>& Body) {
  // An EAbort ends quietly and an EAmbError is shown; both give False. Other exceptions pass
  // through to the caller.
  try {
    Body();
    return true;
  } catch (const EAbort&) {
    return false;
  } catch (const EAmbError& e) {
    ShowQueryError(e);
    return false;
  }
}

// QPointer turns null when its window is deleted, by whatever route, and the next showing then
// creates a new one.
QPointer<TFormChgAgrState> GChgAgrState;
QPointer<TFormChgObjState> GChgObjState;

}  // namespace

// ---- TFormChgAgrState ----

TFormChgAgrState::TFormChgAgrState(QWidget* Parent) : TEditForm(Parent), QCngAgr(NewQuery()) {
  setObjectName(QStringLiteral("FormChgAgrState"));
  setWindowTitle(QStringLiteral("Изменение состояния договора"));
  BtnOk->setText(QStringLiteral("Выполнить"));
  BtnCancel->setText(QStringLiteral("Отказ"));
  auto* g = new QGridLayout(ClientArea());
  LabAction = new QLabel(ClientArea());
  LabAction->setObjectName(QStringLiteral("LabAction"));
  eNewDate = new TDateEdit(ClientArea());
  eNewDate->setObjectName(QStringLiteral("eNewDate"));
  eNewDate->setFixedWidth(100);
  pSelCau = NewCausePanel(ClientArea());
  eComm = NewNoteEdit(ClientArea());
  g->addWidget(LabAction, 0, 0, 1, 2);
  g->addWidget(eNewDate, 1, 1, Qt::AlignLeft);
  g->addWidget(new QLabel(QStringLiteral("Причина:"), ClientArea()), 2, 0);
  g->addWidget(pSelCau, 2, 1);
  g->addWidget(new QLabel(QStringLiteral("Примеч.:"), ClientArea()), 3, 0);
  g->addWidget(eComm, 3, 1);
  g->setColumnStretch(1, 1);
}

TFormChgAgrState::~TFormChgAgrState() = default;

// The operation runs inside the close: with OK the window closes only if Execute succeeds, and
// with Cancel nothing is run. A refusal by the base class is respected first.
void TFormChgAgrState::CloseQuery(bool& CanClose) {
  TEditForm::CloseQuery(CanClose);
  if (CanClose && ModalResult() == mrOk) CanClose = Execute();
}

bool TFormChgAgrState::Execute() {
  const TDateTime date = eNewDate->Date();
  // Compared by day, without the time: after a change on 10 March, 10 March is accepted and 9
  // March refused. A zero last date means there is nothing to compare with.
  if (!LastChangeDate.IsZero() && date.ToDate() < LastChangeDate.ToDate()) {
    ShowMessage(QStringLiteral("Дата должна быть больше либо равна\r\nдаты последнего изменения договора. (") +
                DateToStrDmy(LastChangeDate) + QLatin1Char(')'));
    return false;
  }
  const int cause = pSelCau->SelectedCode();
  const QString note = eComm->text();
  QCngAgr->SetDatabaseName(CurrentDatabaseName());
  return Attempt([&] {
    switch (Operation) {
      // Operation 0 goes through TAgrSign, which works on a table of its own with this one
      // contract added. The date, cause and note must be set before Sign is called.
      case 0: {
        TAgrSign sign;
        sign.CreateTable();
        // The table is dropped on success and on failure alike. The exception is thrown on so that
        // Attempt can report it and keep the window open; a failure of CreateTable itself lies
        // outside this block.
        try {
          sign.Date = date;
          sign.CauCode = cause;
          sign.Comm = note;
          sign.AddContract(AgrCode);
          sign.Sign();
        } catch (...) {
          sign.DropTable();
          throw;
        }
        sign.DropTable();
        break;
      }
      // These three share one call, which receives the number itself and tells them apart.
      case 1:
      case 2:
      case 3: ChangeContractState(QCngAgr.get(), AgrCode, Operation, note, cause, date); break;
      case 4: ResignContract(QCngAgr.get(), AgrCode, cause, note, date); break;
      default: break;
    }
  });
}

// Deleting a null pointer does nothing, so this may be called when neither window was ever shown,
// and more than once.
void FreeChangeStateWindows() {
  delete GChgAgrState.data();
  delete GChgObjState.data();
}

// Since the window is reused, every input is reset here, or the cause and note of the previous
// contract would appear again. True means the operation has already been carried out, because OK
// cannot close the window otherwise.
bool ShowChangeContractState(int AgrCode, int Operation, TDateTime LastChangeDate) {
  if (!GChgAgrState) GChgAgrState = new TFormChgAgrState(nullptr);
  TFormChgAgrState* f = GChgAgrState;
  f->AgrCode = AgrCode;
  f->Operation = Operation;
  f->LastChangeDate = LastChangeDate;
  f->eNewDate->SetDate(TDateTime::Today());
  f->pSelCau->SetValues(kCauseRef, QString(), QString(), QString(), 0);
  f->eComm->clear();
  f->LabAction->setText(AgrOperationName(Operation) + QStringLiteral(" договор с:"));
  return f->ShowModal() == mrOk;
}

// ---- TFormChgObjState ----

TFormChgObjState::TFormChgObjState(QWidget* Parent) : TEditForm(Parent), QCngAgr(NewQuery()) {
  setObjectName(QStringLiteral("FormChgObjState"));
  setWindowTitle(QStringLiteral("Изменение состояния объекта"));
  BtnOk->setText(QStringLiteral("Выполнить"));
  BtnCancel->setText(QStringLiteral("Отказ"));
  auto* g = new QGridLayout(ClientArea());
  pSelCau = NewCausePanel(ClientArea());
  eComm = NewNoteEdit(ClientArea());
  g->addWidget(new QLabel(QStringLiteral("Причина:"), ClientArea()), 0, 0);
  g->addWidget(pSelCau, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Примеч.:"), ClientArea()), 1, 0);
  g->addWidget(eComm, 1, 1);
  g->setColumnStretch(1, 1);
}

TFormChgObjState::~TFormChgObjState() = default;

// Follows the same pattern as the contract window: the update runs during the close, and a failure
// keeps the window open.
void TFormChgObjState::CloseQuery(bool& CanClose) {
  TEditForm::CloseQuery(CanClose);
  if (!CanClose || ModalResult() != mrOk) return;
  QCngAgr->SetDatabaseName(CurrentDatabaseName());
  CanClose = Attempt([&] {
    QCngAgr->Close();
    // Sets the cause and note of the object's rows whose HstCode is null or 0; rows with another
    // HstCode keep theirs. No date or state is written here.
    RunQueryLines(QCngAgr.get(), false,
                  {QStringLiteral("UPDATE AgrObjSch SET caucode=") + SqlIntLiteral(pSelCau->SelectedCode()) + QStringLiteral(", caucomm=") +
                   SqlStrLiteral(eComm->text().left(255)) + QStringLiteral(" WHERE COALESCE(HstCode,0)=0 AND ObjCode=") + SqlIntLiteral(ObjKey)});
    QCngAgr->Close();
  });
}

// The cached window is given the new key and emptied before it is shown; True means the update
// went through.
bool ShowChangeObjectState(int ObjKey) {
  if (!GChgObjState) GChgObjState = new TFormChgObjState(nullptr);
  TFormChgObjState* f = GChgObjState;
  f->ObjKey = ObjKey;
  f->pSelCau->SetValues(kCauseRef, QString(), QString(), QString(), 0);
  f->eComm->clear();
  return f->ShowModal() == mrOk;
}

// ---- TFormAgrChgState ----

TFormAgrChgState::TFormAgrChgState(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormAgrChgState"));
  WritesRecord = false;
  NoModeCheck = true;
  Mode = actChange;
  auto* main = new QWidget(this);
  main->setObjectName(QStringLiteral("PMain"));
  auto* g = new QGridLayout(main);
  LabAction = new QLabel(QStringLiteral("Начало действия"), main);
  LabAction->setObjectName(QStringLiteral("LabAction"));
  ENewDate = new TDateEdit(main);
  ENewDate->setObjectName(QStringLiteral("ENewDate"));
  ENewDate->setFixedWidth(100);
  LCauCode = new QLabel(QStringLiteral("Причина"), main);
  LCauCode->setObjectName(QStringLiteral("LCauCode"));
  ECauCode = NewFldRefLookup(main, QStringLiteral("ECauCode"), QStringLiteral("CauCode"), 90);
  ECauCode->SetSysNo(kCauseRef);
  Label2 = new QLabel(QStringLiteral("Примечание"), main);
  Label2->setObjectName(QStringLiteral("Label2"));
  EComm = NewNoteEdit(main);
  // The shared helper names the input eComm, so it is renamed here to match this window's own
  // member.
  EComm->setObjectName(QStringLiteral("EComm"));
  g->addWidget(LabAction, 0, 0);
  g->addWidget(ENewDate, 0, 1, Qt::AlignLeft);
  g->addWidget(LCauCode, 1, 0);
  g->addWidget(ECauCode, 1, 1);
  g->addWidget(ECauCode->DisplayControl(), 1, 2);
  g->addWidget(Label2, 2, 0);
  g->addWidget(EComm, 2, 1, 1, 2);
  g->setColumnStretch(2, 1);
  AddControl(main, 1);
  // The cause's name as wide as the OK button.
  ECauCode->DisplayControl()->setMinimumWidth(BtnOk->sizeHint().width());
  // Starts with cause 0, which CauCode returns just as it does for a null key.
  ECauCode->SetKeyValue(Variant(0));
  ENewDate->SetDate(TDateTime::Today());
  resize(420, 10);
}

// An operation without a name changes the stored number but leaves the present title.
// DesignCaption and the window title are set together so that they agree.
void TFormAgrChgState::SetOperation(int Value) {
  Operation = Value;
  const QString name = AgrOperationName(Value);
  if (!name.isEmpty()) {
    DesignCaption = name;
    setWindowTitle(name);
  }
}

int TFormAgrChgState::CauCode() const {
  const Variant v = ECauCode->GetKeyValue();
  return v.IsNull() ? 0 : v.ToInt();
}

void TFormAgrChgState::GetOkCaption(QString& Text) { Text = QStringLiteral("Выполнить"); }

// ---- TFormAgrChange ----

TFormAgrChange::TFormAgrChange(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormAgrChange"));
  DesignCaption = QStringLiteral("Договор");
  setWindowTitle(DesignCaption);
  WritesRecord = false;
  NoModeCheck = true;
  auto* main = new QWidget(this);
  main->setObjectName(QStringLiteral("PMain"));
  auto* g = new QGridLayout(main);
  int row = 0;
  // Puts the box on the current grid row without advancing it; the edit or lookup that follows
  // does that. Each check call therefore needs one of them right after it, or the next box lands
  // in the same cell.
  auto check = [&](const char* Name, const QString& Caption) {
    auto* c = new QCheckBox(Caption, main);
    c->setObjectName(QLatin1String(Name));
    g->addWidget(c, row, 0);
    return c;
  };
  auto edit = [&](const char* Name, const char* Field) {
    auto* e = new TFldEdit(main);
    e->setObjectName(QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    g->addWidget(e, row++, 1, 1, 2);
    return e;
  };
  auto lookup = [&](const char* Name, const char* Field, int RefNo) {
    TAmbFldRefLookup* e = NewFldRefLookup(main, QLatin1String(Name), QLatin1String(Field), 90);
    e->SetSysNo(RefNo);
    g->addWidget(e, row, 1);
    g->addWidget(e->DisplayControl(), row++, 2);
    return e;
  };
  CRecCode = check("CRecCode", QStringLiteral("Принимающее подразделение"));
  ERecCode = lookup("ERecCode", "RecCode", kFirmRefNo);
  CErrFine = check("CErrFine", QStringLiteral("Штраф за ложный вызов"));
  EErrFine = edit("EErrFine", "errfine");
  CContSchF = check("CContSchF", QStringLiteral("Содержание сч-фактуры"));
  EContSchF = edit("EContSchF", "ContSchF");
  CContAkt = check("CContAkt", QStringLiteral("Содержание акта"));
  EContAkt = edit("EContAkt", "ContAkt");
  CContPer = check("CContPer", QStringLiteral("Содержание перечня"));
  EContPer = edit("EContPer", "ContPer");
  CBudCode = check("CBudCode", QStringLiteral("Бюджет собственника"));
  EBudCode = lookup("EBudCode", "BudCode", kBudgetRefNo);
  CCostOrder = check("CCostOrder", QStringLiteral("Стоимость часа наряда"));
  ECostOrder = edit("ECostOrder", "CostOrder");
  CAgrName = check("CAgrName", QStringLiteral("Описание для сч-фактур"));
  EAgrName = edit("EAgrName", "AgrName");
  g->setColumnStretch(2, 1);
  AddControl(main, 1);

  // Hiding is more than appearance: Pairs and SetChecking read the hidden state of the boxes to
  // decide which fields take part.
  const bool content = AgrSets().ContentTexts;
  for (QWidget* w : std::initializer_list<QWidget*>{CContSchF, EContSchF, CContAkt, EContAkt, CContPer, EContPer}) w->setVisible(content);
  auto* arm = dynamic_cast<TGrdArm*>(CurrentArm());
  // The cast gives null for a workplace of another class, and the cost row is then hidden.
  const bool cost = arm && arm->HasCostOrder();
  CCostOrder->setVisible(cost);
  ECostOrder->setVisible(cost);
  for (QWidget* w : std::initializer_list<QWidget*>{CBudCode, EBudCode, EBudCode->DisplayControl()}) w->setVisible(false);
  resize(520, 10);
}

void TFormAgrChange::GetOkCaption(QString& Text) { Text = QStringLiteral("Сохранить"); }

// Lists the boxes that count, with the fields they stand for. It asks isHidden and not isVisible,
// since isVisible is also False for every control while the window itself is closed. The first
// content box answers for all three, as they are shown or hidden together.
std::vector<std::pair<QCheckBox*, QString>> TFormAgrChange::Pairs() const {
  std::vector<std::pair<QCheckBox*, QString>> p{{CRecCode, QStringLiteral("RecCode")}, {CErrFine, QStringLiteral("ErrFine")}};
  if (!CContSchF->isHidden())
    p.insert(p.end(), {{CContSchF, QStringLiteral("ContSchF")}, {CContAkt, QStringLiteral("ContAkt")}, {CContPer, QStringLiteral("ContPer")}});
  if (!CCostOrder->isHidden()) p.emplace_back(CCostOrder, QStringLiteral("CostOrder"));
  p.emplace_back(CAgrName, QStringLiteral("AgrName"));
  return p;
}

// Makes the inputs of ticked boxes required while Active is True and lifts the demand when it is
// False. Hidden content inputs are never required, as the user could not fill them.
void TFormAgrChange::SetChecking(bool Active) {
  ERecCode->Required = Active && CRecCode->isChecked();
  EErrFine->Required = Active && CErrFine->isChecked();
  const bool content = !CContSchF->isHidden();
  EContSchF->Required = Active && content && CContSchF->isChecked();
  EContAkt->Required = Active && content && CContAkt->isChecked();
  EContPer->Required = Active && content && CContPer->isChecked();
}

// The base check comes first; after that at least one participating box must be ticked, otherwise
// there would be nothing to change.
bool TFormAgrChange::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  for (const auto& [box, field] : Pairs())
    if (box->isChecked()) return true;
  ShowMessage(QStringLiteral("Нет отмеченных"));
  return false;
}

// Gives one "field=literal" entry for each ticked box, in the order of Pairs. With just the fine
// ticked, the list has a single entry that starts with "ErrFine=". Unticked fields are left out
// altogether, not set to null, and a field that Rec does not have is skipped.
QStringList TFormAgrChange::SetList(const TFldsRec& Rec) const {
  QStringList list;
  for (const auto& [box, field] : Pairs())
    if (box->isChecked())
      if (const TFldRec* f = Rec.FindField(field)) list << field + QLatin1Char('=') + f->SqlLiteral();
  return list;
}
