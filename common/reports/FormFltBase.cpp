/*
 * Provides the filter forms of the account reports on one common base. The base makes the period
 * row and an in-memory record FRec, and the constructors of the concrete forms add rows for the
 * centre, account, group, sources and options. Dates, account, group and centre travel through the
 * record's fields, while most check boxes are read directly. A caller sets the values, calls Run
 * and reads them back when it returns true. Choosing an account, a group or a list of accounts
 * empties the others, so that one selection is in force.
 */
#include "FormFltBase.h"

#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "InputValidation.h"
#include "MTable.h"
#include "DataSet.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

// Paths is cleared only after the choice is confirmed, so a cancelled window leaves the caller's
// list untouched. The rows marked in the window come first; without them the single chosen text is
// taken. True with an empty list is possible, when neither is there.
std::function<bool(QWidget* Owner, QStringList& Paths)> SelectAccountListHook = [](QWidget*, QStringList& Paths) {
  TPlanRefClass* ref = BuhPlanRef();
  if (!ref) return false;
  TMTable chosen;
  Variant key;
  QString text, name;
  if (!ref->SelectInWindow(key, text, &chosen, false, false, true, name)) return false;
  Paths.clear();
  if (chosen.Active() && !chosen.IsEmpty()) {
    TField* path = chosen.FindField(QStringLiteral("Path"));
    for (chosen.First(); !chosen.Eof(); chosen.Next())
      if (path) Paths << path->AsString().trimmed();
  } else if (!text.trimmed().isEmpty()) {
    Paths << text.trimmed();
  }
  return true;
};

namespace {

QString AccDecl(const char* Name) { return QLatin1String(Name) + QStringLiteral(" VARCHAR(") + QString::number(AccPathSize()) + QLatin1Char(')'); }

// Puts the account and the group in front of a form's own fields, since the base class's getters
// and setters look both up by name.
QStringList Decls(std::initializer_list<QString> Extra, bool WithAcc = true) {
  QStringList l;
  if (WithAcc) l << AccDecl("CurBaseAcc") << AccDecl("CurGrp");
  for (const QString& s : Extra) l << s;
  return l;
}

}  // namespace

// ==== TFormFltAccCustom ====

TFormFltAccCustom::TFormFltAccCustom(QWidget* Parent, const char* Name, const QString& Caption, const QStringList& Fields, bool MandatoryAcc)
    : TChildFormAvto(Parent), FMandatoryAcc(MandatoryAcc) {
  setObjectName(QLatin1String(Name));
  WritesRecord = false;
  FixedCaptions = true;
  FitToButtons = true;
  DesignCaption = Caption;
  setWindowTitle(Caption);
  FRec.SetRecName(QLatin1String(Name));
  // The fields have to exist before the editors are bound and the setters called, as both find
  // them by name. Each form's list must contain DateBeg and DateEnd for the two editors made
  // below.
  FRec.DeclareFields(Fields);

  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  Grid = new QGridLayout(PMain);
  Grid->setContentsMargins(6, 6, 6, 6);
  auto* period = new QWidget(PMain);
  auto* pl = new QHBoxLayout(period);
  pl->setContentsMargins(0, 0, 0, 0);
  pl->addWidget(new QLabel(QStringLiteral("За период"), period));
  pl->addWidget(new QLabel(QStringLiteral("c"), period));
  const auto date = [period](const char* ObjName, const char* FieldName) {
    auto* e = new TDateEdit(period);
    e->setObjectName(QLatin1String(ObjName));
    e->SetFieldName(QLatin1String(FieldName));
    e->setFixedWidth(110);
    return e;
  };
  EDateBeg = date("EDateBeg", "DateBeg");
  pl->addWidget(EDateBeg);
  pl->addWidget(new QLabel(QStringLiteral("по"), period));
  eDateEnd = date("eDateEnd", "DateEnd");
  pl->addWidget(eDateEnd);
  pl->addStretch(1);
  Grid->addWidget(period, 0, 0, 1, 3);
  // Column 2 takes the spare width; the names shown beside the account and the journal-order code
  // stand there.
  Grid->setColumnStretch(2, 1);
  AddControl(PMain);
  // The captions stay as designed, the mode never named.
  if (BtnOk) BtnOk->setText(QStringLiteral("Применить"));
}

TFormFltAccCustom::~TFormFltAccCustom() {
  // The editors are bound to FRec, which goes before the base class frees them.
  delete PMain;
  PMain = nullptr;
}

// The box is only created here, on PMain unless an owner is given; the caller puts it into a
// layout.
QCheckBox* TFormFltAccCustom::AddCheck(const char* Name, const QString& Caption, QWidget* Owner) {
  auto* c = new QCheckBox(Caption, Owner ? Owner : PMain);
  c->setObjectName(QLatin1String(Name));
  return c;
}

void TFormFltAccCustom::PlaceAt(QWidget* W, int Row) { Grid->addWidget(W, Row, 0, 1, 3); }

// Creating LSrcFin is also what tells SetSrcFin and SrcFin that this form has the sources at all.
void TFormFltAccCustom::AddSrcFinBoxes(int Row) {
  LSrcFin = new QGroupBox(QStringLiteral("Источник финансирования"), PMain);
  LSrcFin->setObjectName(QStringLiteral("LSrcFin"));
  auto* gl = new QVBoxLayout(LSrcFin);
  ESrcFinBudget = AddCheck("ESrcFinBudget", QStringLiteral("Бюджет"), LSrcFin);
  ESrcFinPD = AddCheck("ESrcFinPD", QStringLiteral("ПД (Предпринимательская деятельность)"), LSrcFin);
  ESrcFinCS = AddCheck("ESrcFinCS", QStringLiteral("ЦС и БП (Целевые средства и безвозмездные поступления)"), LSrcFin);
  for (QCheckBox* c : {ESrcFinBudget, ESrcFinPD, ESrcFinCS}) gl->addWidget(c);
  PlaceAt(LSrcFin, Row);
}

// The row numbers come from the caller because forms put other rows between these three. The
// form's record must declare Reg.
void TFormFltAccCustom::AddAccountRows(int RegRow, int AccRow, int GrpRow) {
  const bool head = OwnCouNo() == HeadCouNo();
  auto* lReg = new QLabel(QStringLiteral("ЦОУ"), PMain);
  EReg = new TAmbFldLookup(PMain);
  EReg->setObjectName(QStringLiteral("EReg"));
  EReg->SetFieldName(QStringLiteral("Reg"));
  EReg->SetLabelControl(lReg);
  FillCouDropDown(EReg, OwnCouNo(), 0, head, false, false);
  // Other workstations always report on their own centre.
  EReg->setEnabled(head);
  Grid->addWidget(lReg, RegRow, 0);
  Grid->addWidget(EReg, RegRow, 1, 1, 2);
  AddAccountGroupRows(AccRow, GrpRow);
}

// EDateBeg must already exist, as its width sets the width of the code editors. Both editors
// report their updates to the handlers that keep account and group from being filled together.
void TFormFltAccCustom::AddAccountGroupRows(int AccRow, int GrpRow) {
  auto* lAcc = new QLabel(QStringLiteral("Баз.счет"), PMain);
  EAcc = new TAmbFldRefLookup(PMain);
  EAcc->setObjectName(QStringLiteral("EAcc"));
  EAcc->SetFieldName(QStringLiteral("CurBaseAcc"));
  EAcc->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EAccUpdateRecord(); };
  Grid->addWidget(lAcc, AccRow, 0);
  Grid->addWidget(EAcc, AccRow, 1);
  EAcc->SetupForRef(BuhPlanRef(), EDateBeg->width(), lAcc, true, 4);
  if (QWidget* d = EAcc->DisplayControl()) Grid->addWidget(d, AccRow, 2);

  PGrp = new QWidget(PMain);
  PGrp->setObjectName(QStringLiteral("PGrp"));
  auto* gl = new QHBoxLayout(PGrp);
  gl->setContentsMargins(0, 0, 0, 0);
  auto* lGrp = new QLabel(QStringLiteral("Группа"), PGrp);
  lGrp->setMinimumWidth(lAcc->sizeHint().width());
  ECurGrp = new TAmbFldRefLookup(PGrp);
  ECurGrp->setObjectName(QStringLiteral("ECurGrp"));
  ECurGrp->SetFieldName(QStringLiteral("CurGrp"));
  ECurGrp->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ECurGrpUpdateRecord(); };
  gl->addWidget(lGrp);
  gl->addWidget(ECurGrp);
  // Without a group reference the editor still gets a width and a stretch, so the row keeps its
  // shape until FormShow decides whether to hide it.
  if (TBuhGrpRefClass* grp = BuhGrpRef()) {
    ECurGrp->SetupForRef(grp, EDateBeg->width(), lGrp, true, 4);
    if (QWidget* d = ECurGrp->DisplayControl()) gl->addWidget(d, 1);
  } else {
    ECurGrp->setFixedWidth(EDateBeg->width());
    gl->addStretch(1);
  }
  PlaceAt(PGrp, GrpRow);
}

TFldRec* TFormFltAccCustom::Field(const char* Name) const { return FRec.FieldByName(QLatin1String(Name)); }

// A zero date is stored as NULL, and the getters turn NULL back into a zero date, so an empty
// editor never reads as a real day.
void TFormFltAccCustom::SetDateBeg(TDateTime Value) {
  if (Value.IsZero()) Field("DateBeg")->Clear();
  else Field("DateBeg")->SetAsDateTime(Value);
}
void TFormFltAccCustom::SetDateEnd(TDateTime Value) {
  if (Value.IsZero()) Field("DateEnd")->Clear();
  else Field("DateEnd")->SetAsDateTime(Value);
}
TDateTime TFormFltAccCustom::DateBeg() const { return Field("DateBeg")->IsNull() ? TDateTime() : Field("DateBeg")->GetAsDateTime(); }
TDateTime TFormFltAccCustom::DateEnd() const { return Field("DateEnd")->IsNull() ? TDateTime() : Field("DateEnd")->GetAsDateTime(); }
void TFormFltAccCustom::SetCurBaseAcc(const QString& Value) { Field("CurBaseAcc")->SetAsString(Value); }
QString TFormFltAccCustom::CurBaseAcc() const { return Field("CurBaseAcc")->GetAsString().trimmed(); }
void TFormFltAccCustom::SetCurGrp(const QString& Value) { Field("CurGrp")->SetAsString(Value); }
QString TFormFltAccCustom::CurGrp() const { return Field("CurGrp")->GetAsString().trimmed(); }
void TFormFltAccCustom::SetReg(int Value) { Field("Reg")->SetAsString(QString::number(Value)); }
// The centre is kept as text for the lookup, so it is parsed here: "12" gives 12, while empty or
// non-numeric text gives 0.
int TFormFltAccCustom::Reg() const {
  bool ok = false;
  const int n = Field("Reg")->GetAsString().trimmed().toInt(&ok);
  return ok ? n : 0;
}

// Forms without the source boxes ignore the call.
void TFormFltAccCustom::SetSrcFin(const QList<int>& Set) {
  if (!LSrcFin) return;
  ESrcFinBudget->setChecked(Set.contains(1));
  ESrcFinPD->setChecked(Set.contains(2));
  ESrcFinCS->setChecked(Set.contains(3));
}

// An empty result means either no boxes on this form or none ticked; BuhRepSrcFinCond reads an
// empty set as no restriction.
QList<int> TFormFltAccCustom::SrcFin() const {
  QList<int> set;
  if (!LSrcFin) return set;
  if (ESrcFinBudget->isChecked()) set << 1;
  if (ESrcFinPD->isChecked()) set << 2;
  if (ESrcFinCS->isChecked()) set << 3;
  return set;
}

// The mark is cleared before binding so that the values the caller has just set do not count as
// the user's changes.
void TFormFltAccCustom::BindRecord() {
  FRec.SetModified(false);
  SetModeAndRecord(actChange, &FRec);
}

// The setters have to be called before this, and the getters are meaningful as a choice only after
// it returned true.
bool TFormFltAccCustom::Run() {
  BindRecord();
  return ShowModal() == mrOk;
}

void TFormFltAccCustom::GetModeName(QString& Text) { Text.clear(); }
void TFormFltAccCustom::GetOkCaption(QString& Text) { Text = QStringLiteral("Применить"); }

void TFormFltAccCustom::FormShow() {
  TChildFormAvto::FormShow();
  if (!GroupsAvailable && PGrp) PGrp->hide();
  if (FMandatoryAcc && EAcc) {
    // Demanded only at the save check, so that typing a group first is not stopped.
    FAccRequired = EAcc->Required;
    EAcc->Required = false;
  }
  // The height is fitted last, when a hidden group row no longer counts in the size hint. The
  // constructors therefore pass only a token height of 10.
  resize(width(), sizeHint().height());
}

// Switches the account's demand on for the duration of a check and off again after it. With Active
// true, an account is demanded when groups are not available or none is chosen; a chosen group
// replaces it. Forms built with MandatoryAcc false are never affected.
void TFormFltAccCustom::SetChecking(bool Active) {
  if (!FMandatoryAcc || !EAcc) return;
  EAcc->Required = Active && FAccRequired && (!GroupsAvailable || CurGrp().isEmpty());
}

// The date range is checked only when the base check has passed, so the user gets one complaint at
// a time.
bool TFormFltAccCustom::ValidateRecord() { return TChildFormAvto::ValidateRecord() && CheckDateRange(EDateBeg, eDateEnd); }

// Only a filled account clears the group. Emptying a field does nothing to the other one, so this
// handler and ECurGrpUpdateRecord cannot keep setting each other off.
void TFormFltAccCustom::EAccUpdateRecord() {
  if (GroupsAvailable && PGrp && !CurBaseAcc().isEmpty()) SetCurGrp(QString());
}

void TFormFltAccCustom::ECurGrpUpdateRecord() {
  if (!CurGrp().isEmpty()) SetCurBaseAcc(QString());
}

// ==== the members ====

TFormFltBase::TFormFltBase(QWidget* Parent)
    : TFormFltAccCustom(Parent, "FormFltBase", QStringLiteral("Фильтр"),
                        Decls({QStringLiteral("DateBeg SMALLDATETIME"), QStringLiteral("DateEnd SMALLDATETIME"), QStringLiteral("Reg VARCHAR(100)")}),
                        true) {
  // Row 0 is the period; the centre, account and group take rows 1 to 3 and the CBC box row 4.
  AddAccountRows(1, 2, 3);
  PBud = new QWidget(PMain);
  PBud->setObjectName(QStringLiteral("PBud"));
  auto* l = new QHBoxLayout(PBud);
  l->setContentsMargins(0, 0, 0, 0);
  EByCBC = AddCheck("EByCBC", QStringLiteral("Выводить КБК"), PBud);
  l->addWidget(EByCBC);
  PlaceAt(PBud, 4);
  resize(460, 10);
}

TFormFltDayOborAcc::TFormFltDayOborAcc(QWidget* Parent) : TFormFltDayOborAcc(Parent, "FormFltDayOborAcc", true) {}

TFormFltDayOborAcc::TFormFltDayOborAcc(QWidget* Parent, const char* Name, bool WithBranch)
    : TFormFltAccCustom(Parent, Name, QStringLiteral("Фильтр"),
                        Decls({QStringLiteral("DateBeg DATETIME"), QStringLiteral("DateEnd DATETIME"), QStringLiteral("ByCBC INT"),
                               QStringLiteral("Reg VARCHAR(100)")}),
                        true) {
  // The rows are fixed for both variants: sources 1, CBC 2, centre 3, breakdown by centre 4,
  // account 5, group 6. Without the breakdown row 4 stays empty.
  AddSrcFinBoxes(1);
  EByCBC = AddCheck("EByCBC", QStringLiteral("Расшифровывать по КБК"));
  PlaceAt(EByCBC, 2);
  AddAccountRows(3, 5, 6);
  if (WithBranch) {
    EByBranch = AddCheck("EByBranch", QStringLiteral("Расшифровывать по ЦОУ"));
    PlaceAt(EByBranch, 4);
  }
  resize(460, 10);
}

// The box has no field name and is not tied to the record, so both are set here. ByCBC reads only
// the box, which makes any non-zero value come back as 1.
void TFormFltDayOborAcc::SetByCBC(int Value) {
  Field("ByCBC")->SetAsInteger(Value);
  EByCBC->setChecked(Value != 0);
}
int TFormFltDayOborAcc::ByCBC() const { return EByCBC->isChecked() ? 1 : 0; }

// The same form as TFormFltDayOborAcc but without the breakdown by centre, so EByBranch is not
// made here.
TFormFltDayObor::TFormFltDayObor(QWidget* Parent) : TFormFltDayOborAcc(Parent, "FormFltDayObor", false) {}

TFormFltBuhObor::TFormFltBuhObor(QWidget* Parent)
    : TFormFltAccCustom(Parent, "FormFltBuhObor", QStringLiteral("Фильтр (Сводная сальдо-оборотная ведомость)"),
                        Decls({QStringLiteral("SelAcc VARCHAR(512)"), QStringLiteral("DateBeg DATETIME"), QStringLiteral("DateEnd DATETIME"),
                               QStringLiteral("ByCBC INT"), QStringLiteral("ByCOSGU INT"), QStringLiteral("Reg VARCHAR(100)"),
                               QStringLiteral("ByBranch INT"), QStringLiteral("ZhoCode INT")}),
                        false) {
  // The rows are filled out of order: centre 1, breakdown by centre 2, journal-order 3, list of
  // accounts 4, account 5, sources 6, options 7, group 8. A new row has to fit into this
  // numbering.
  AddAccountRows(1, 5, 8);
  EByBranch = AddCheck("EByBranch", QStringLiteral("Расшифровывать по ЦОУ"));
  PlaceAt(EByBranch, 2);
  auto* lZho = new QLabel(QStringLiteral("Журнал-ордер"), PMain);
  EZhoCode = new TAmbFldRefLookup(PMain);
  EZhoCode->setObjectName(QStringLiteral("EZhoCode"));
  EZhoCode->SetFieldName(QStringLiteral("ZhoCode"));
  Grid->addWidget(lZho, 3, 0);
  Grid->addWidget(EZhoCode, 3, 1);
  EZhoCode->SetupForRef(BuhZhoRef(), BtnOk ? BtnOk->sizeHint().width() : 80, lZho, true, 4);
  if (QWidget* d = EZhoCode->DisplayControl()) Grid->addWidget(d, 3, 2);
  auto* lSel = new QLabel(QStringLiteral("Список счетов"), PMain);
  ESelAcc = new TFldEdit(PMain);
  ESelAcc->setObjectName(QStringLiteral("ESelAcc"));
  ESelAcc->SetFieldName(QStringLiteral("SelAcc"));
  ESelAcc->SetLabelControl(lSel);
  // The button opens the choice of several accounts, and the event filter installed below lets the
  // space bar empty the list.
  ESelAcc->SetButtonEditStyle(AmbBESCustom);
  ESelAcc->OnButtonClick = [this](QObject*) { ESelAccButtonClick(); };
  ESelAcc->installEventFilter(this);
  Grid->addWidget(lSel, 4, 0);
  Grid->addWidget(ESelAcc, 4, 1, 1, 2);
  AddSrcFinBoxes(6);
  auto* opts = new QWidget(PMain);
  auto* ol = new QVBoxLayout(opts);
  ol->setContentsMargins(0, 0, 0, 0);
  EByCBC = AddCheck("EByCBC", QStringLiteral("Расшифровывать по КБК"), opts);
  EWithAll = AddCheck("EWithAll", QStringLiteral("Все субсчета"), opts);
  EByCOSGU = AddCheck("EByCOSGU", QStringLiteral("Расшифровывать по КОСГУ"), opts);
  for (QCheckBox* c : {EByCBC, EWithAll, EByCOSGU}) ol->addWidget(c);
  PlaceAt(opts, 7);
  // Without CBC columns in the balances there is nothing to break down by COSGU.
  if (BuhSection() && !BuhSection()->HasOstCBC()) EByCOSGU->hide();
  // The clicked signal comes from the user's clicks and not from setChecked, so filling the boxes
  // through SetSrcFin does not touch the CBC box.
  for (QCheckBox* c : {ESrcFinBudget, ESrcFinPD, ESrcFinCS})
    connect(c, &QCheckBox::clicked, this, [this] { ESrcFinBudgetClick(); });
  resize(480, 10);
}

// A non-empty account empties the list, so a caller that also sets a list has to do so after the
// account. An empty account leaves the list alone.
void TFormFltBuhObor::SetCurBaseAcc(const QString& Value) {
  TFormFltAccCustom::SetCurBaseAcc(Value);
  if (!Value.isEmpty()) SetSelAcc(QString());
}
void TFormFltBuhObor::SetSelAcc(const QString& Value) { Field("SelAcc")->SetAsString(Value); }
QString TFormFltBuhObor::SelAcc() const { return Field("SelAcc")->GetAsString().trimmed(); }
void TFormFltBuhObor::SetByCBC(int Value) { EByCBC->setChecked(Value != 0); }
int TFormFltBuhObor::ByCBC() const { return EByCBC->isChecked() ? 1 : 0; }
void TFormFltBuhObor::SetByCOSGU(int Value) { EByCOSGU->setChecked(Value != 0); }
int TFormFltBuhObor::ByCOSGU() const { return EByCOSGU->isChecked() ? 1 : 0; }
void TFormFltBuhObor::SetByBranch(int Value) { EByBranch->setChecked(Value != 0); }
int TFormFltBuhObor::ByBranch() const { return EByBranch->isChecked() ? 1 : 0; }
// Code 0 stands for no journal-order: it is stored as NULL, which leaves the lookup empty, and
// ZhoCode turns NULL back into 0.
void TFormFltBuhObor::SetZhoCode(int Value) {
  if (Value == 0) Field("ZhoCode")->Clear();
  else Field("ZhoCode")->SetAsInteger(Value);
}
int TFormFltBuhObor::ZhoCode() const { return Field("ZhoCode")->IsNull() ? 0 : Field("ZhoCode")->GetAsInteger(); }

// Looks at the text in the editor, not at the record's field. An entered account empties the list
// and, where groups are in use, the group; a blank one changes nothing.
void TFormFltBuhObor::EAccUpdateRecord() {
  if (EAcc->text().trimmed().isEmpty()) return;
  SetSelAcc(QString());
  if (GroupsAvailable) SetCurGrp(QString());
}

// The counterpart of EAccUpdateRecord: a chosen group empties the account, and also the list where
// groups are in use.
void TFormFltBuhObor::ECurGrpUpdateRecord() {
  if (CurGrp().isEmpty()) return;
  TFormFltAccCustom::SetCurBaseAcc(QString());
  if (GroupsAvailable) SetSelAcc(QString());
}

// Cancelling the choice changes nothing. Two chosen paths 20101 and 20811 are stored as
// "20101,20811", and then account and group are emptied. A confirmed but empty choice clears the
// list and keeps the other two.
void TFormFltBuhObor::ESelAccButtonClick() {
  QStringList paths;
  if (!SelectAccountListHook || !SelectAccountListHook(this, paths)) return;
  const QString list = paths.join(QLatin1Char(','));
  SetSelAcc(list);
  if (!list.isEmpty()) {
    TFormFltAccCustom::SetCurBaseAcc(QString());
    SetCurGrp(QString());
  }
}

// Sets the CBC breakdown to follow the sources: on with the budget ticked or with nothing ticked,
// off when only other sources are. The user can still change the box afterwards, until the next
// click on a source. While the form is not shown nothing happens, so preset values survive.
void TFormFltBuhObor::ESrcFinBudgetClick() {
  if (!isVisible()) return;
  const bool none = !ESrcFinBudget->isChecked() && !ESrcFinPD->isChecked() && !ESrcFinCS->isChecked();
  EByCBC->setChecked(ESrcFinBudget->isChecked() || none);
}

// The space is consumed, so it clears the whole list instead of being typed into it. Other keys
// and other widgets' events go on to the base class.
bool TFormFltBuhObor::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == ESelAcc && Event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Space) {
    SetSelAcc(QString());
    return true;
  }
  return TFormFltAccCustom::eventFilter(Watched, Event);
}
