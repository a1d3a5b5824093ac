/*
 * Edits one guard-kind line of a contract's object and keeps its sums in step with what is typed.
 * The TFldEdit boxes are tied to record fields by name, whereas the time range, the check boxes
 * and the schedule are loaded by SetRecord and written back by CheckBeforeSave. The line total
 * LstSum is PlnSum plus TimeSum; ComputeUnitsSum and ComputeTimeSum each renew one part and add
 * the other as the record holds it. Both work on the record and not on the boxes, so typed text
 * must be posted first. The object's row supplies hours for the time ranges and has to be set
 * before the line's record.
 */
#include "FormAgrMns.h"

#include "AgrMnsLine.h"
#include "AgrSets.h"
#include "AgrStates.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "CustomRef.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "ScheduleEditor.h"
#include "WindowActions.h"
#include "WorkRegime.h"

#include <QtCore/QEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace {
constexpr int kGuardKindRefNo = 118;
}

TFormAgrMns::TFormAgrMns(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormAgrMns"));
  DesignCaption = QStringLiteral("Виды охраны");
  setWindowTitle(DesignCaption);
  auto* Main = new QWidget(this);
  Main->setObjectName(QStringLiteral("PMain"));
  auto* V = new QVBoxLayout(Main);
  auto* Top = new QGridLayout;
  // The field name is what ties the box to the record, so it has to match a field of the line
  // exactly.
  auto Edit = [&](QWidget* Owner, const char* Name, const char* Field) {
    auto* E = new TFldEdit(Owner);
    E->setObjectName(QString::fromLatin1(Name));
    E->SetFieldName(QString::fromLatin1(Field));
    E->setMaximumWidth(120);
    return E;
  };
  auto Label = [&](QGridLayout* G, const QString& Text, int Row, int Col) { G->addWidget(new QLabel(Text, Main), Row, Col); };

  EMnsCode = new TAmbFldRefLookup(Main);
  EMnsCode->setObjectName(QStringLiteral("EMnsCode"));
  EMnsCode->SetFieldName(QStringLiteral("MnsCode"));
  EMnsCode->Required = true;
  auto* MnsLabel = new QLabel(QStringLiteral("Вид охраны"), Main);
  EMnsCode->SetLabelControl(MnsLabel);
  auto* MnsName = new TAmbLabel(Main);
  MnsName->setObjectName(QStringLiteral("EMnsCodeName"));
  MnsName->SetBevelInner(bvLowered);
  MnsName->setMinimumWidth(200);
  EMnsCode->SetDisplayControl(MnsName);
  Top->addWidget(MnsLabel, 0, 0);
  Top->addWidget(EMnsCode, 0, 1);
  Top->addWidget(MnsName, 0, 2, 1, 2);
  Label(Top, QStringLiteral("Состояние"), 1, 0);
  eState = new QLineEdit(Main);
  eState->setObjectName(QStringLiteral("eState"));
  eState->setReadOnly(true);
  Top->addWidget(eState, 1, 1);
  Label(Top, QStringLiteral("Сект. охраны"), 1, 2);
  eSectGrd = Edit(Main, "eSectGrd", "SectGrd");
  Top->addWidget(eSectGrd, 1, 3);
  V->addLayout(Top);

  auto* Units = new QGroupBox(QStringLiteral(" Условные установки "), Main);
  auto* U = new QGridLayout(Units);
  ePlnQnt = Edit(Units, "ePlnQnt", "PlnQnt");
  ePlnTrf = Edit(Units, "ePlnTrf", "PlnTrf");
  ePlnSum = Edit(Units, "ePlnSum", "PlnSum");
  U->addWidget(new QLabel(QStringLiteral("Кол-во"), Units), 0, 0);
  U->addWidget(ePlnQnt, 1, 0);
  U->addWidget(new QLabel(QStringLiteral("Тариф"), Units), 0, 1);
  U->addWidget(ePlnTrf, 1, 1);
  U->addWidget(new QLabel(QStringLiteral("Сумма"), Units), 0, 2);
  U->addWidget(ePlnSum, 1, 2);
  V->addWidget(Units);

  auto* Time = new QGroupBox(QStringLiteral(" Время действия "), Main);
  auto* T = new QGridLayout(Time);
  CBTime = new QComboBox(Time);
  CBTime->setObjectName(QStringLiteral("CBTime"));
  CBSum = new QCheckBox(QStringLiteral("Оплата суммой"), Time);
  CBSum->setObjectName(QStringLiteral("CBSum"));
  CBSum->setToolTip(QStringLiteral("Признак: оплата задается суммой, а не тарифом"));
  eTimeTrf = Edit(Time, "eTimeTrf", "TimeTrf");
  eTimeSum = Edit(Time, "eTimeSum", "TimeSum");
  T->addWidget(CBTime, 0, 0, 1, 2);
  T->addWidget(CBSum, 0, 2);
  T->addWidget(new QLabel(QStringLiteral("Тариф"), Time), 1, 0);
  T->addWidget(eTimeTrf, 1, 1);
  T->addWidget(new QLabel(QStringLiteral("Сумма"), Time), 2, 0);
  T->addWidget(eTimeSum, 2, 1);
  V->addWidget(Time);

  auto* Total = new QGridLayout;
  CBAlways = new QCheckBox(QStringLiteral("Начисляется всегда"), Main);
  CBAlways->setObjectName(QStringLiteral("CBAlways"));
  CBAlways->setToolTip(QStringLiteral("Включать в оплату при приостановке договора (объекта)"));
  eLstSum = Edit(Main, "eLstSum", "LstSum");
  Total->addWidget(CBAlways, 0, 0);
  Total->addWidget(new QLabel(QStringLiteral("Итого"), Main), 0, 1);
  Total->addWidget(eLstSum, 0, 2);
  V->addLayout(Total);

  POwnTime = new QGroupBox(QStringLiteral(" График работы вида охраны "), Main);
  POwnTime->setObjectName(QStringLiteral("POwnTime"));
  auto* O = new QVBoxLayout(POwnTime);
  Schedule = new TScheduleEditor(QStringLiteral("Праздники рабочие"), true, POwnTime);
  O->addWidget(Schedule);
  V->addWidget(POwnTime);

  auto* CommRow = new QGridLayout;
  eComm = Edit(Main, "eComm", "Comm");
  // Lifts the 120-pixel limit that Edit puts on every box, so the note can use the full row.
  eComm->setMaximumWidth(QWIDGETSIZE_MAX);
  CommRow->addWidget(new QLabel(QStringLiteral("Примечание"), Main), 0, 0);
  CommRow->addWidget(eComm, 0, 1);
  V->addLayout(CommRow);
  AddControl(Main, 1);

  // These are the typed values the sums depend on; eventFilter recomputes when the focus leaves
  // one of them.
  for (QWidget* W : {static_cast<QWidget*>(eTimeTrf), static_cast<QWidget*>(eTimeSum), static_cast<QWidget*>(ePlnQnt)})
    W->installEventFilter(this);
  // The activated signal comes from the user's choice only, not from setCurrentIndex, so loading a
  // record in SetRecord doesn't recalculate its stored sums. The same holds for clicked and
  // setChecked on CBSum below.
  connect(CBTime, &QComboBox::activated, this, [this](int) {
    UpdateOwnTime();
    ComputeTimeSum();
  });
  connect(CBSum, &QCheckBox::clicked, this, [this] { ComputeTimeSum(); });
  connect(Schedule, &TScheduleEditor::TotalsChanged, this, [this] { ComputeTimeSum(); });
  resize(760, 620);
}

TFormAgrMns::~TFormAgrMns() = default;

// Gives 0 when there is no object row or the row lacks the field, so the form also works for a
// line without an object.
double TFormAgrMns::ObjectValue(const char* Name) const {
  if (!FObjectRow) return 0;
  const TFldRec* F = FObjectRow->FindField(QString::fromLatin1(Name));
  return F ? F->GetAsFloat() : 0;
}

// Passes LineHours the chosen range with the object's month hours and day model and the line's own
// MonthTime. That last value comes from the record, so schedule edits count only once they are in
// it. The const_cast only serves to call GetRecord; the record is read, not changed.
double TFormAgrMns::Hours() const {
  const TFldsRec* R = const_cast<TFormAgrMns*>(this)->GetRecord();
  const double Own = R ? R->FieldByName(QStringLiteral("MonthTime"))->GetAsFloat() : 0;
  return LineHours(CBTime->currentIndex(), ObjectValue("monthtime"), ObjectValue("daymdl"), Own);
}

void TFormAgrMns::SetRecord(TFldsRec* Rec) {
  TFldsRec* R = Rec;
  // The look-up is bound to its reference once, with the first real record, however often
  // SetRecord is called.
  if (R && !FRefBound) {
    FRefBound = true;
    if (TCustomRef* Ref = FindRefByNumber(kGuardKindRefNo)) EMnsCode->SetupForRef(Ref, 80, nullptr, true, 4);
  }
  // A new line gets its day model before the base class takes the record, so the controls are
  // loaded with those values already in it.
  if (R && Mode == actAdd) SetNewLineDayModel(*R, AgrSets().DayInMonth, AgrSets().HolInMonth);
  TChildFormAvto::SetRecord(Rec);
  if (!R) {
    // Without a record the schedule is unbound, so it doesn't keep pointing at the previous line.
    Schedule->Bind(nullptr);
    return;
  }
  // The item texts depend on the object's hours, so the list is rebuilt for each record; without
  // the clear a second call would append the items again. TimeFlg is the item's index, so the
  // order of the items is part of the stored data.
  CBTime->clear();
  CBTime->addItems(TimeRangeItems(ObjectValue("monthtime"), ObjectValue("daymdl")));
  CBTime->setCurrentIndex(R->FieldByName(QStringLiteral("TimeFlg"))->GetAsInteger());
  CBSum->setChecked(R->FieldByName(QStringLiteral("ClcAtSum"))->GetAsInteger() == 1);
  CBAlways->setChecked(R->FieldByName(QStringLiteral("ClcAlways"))->GetAsInteger() == 1);
  eState->setText(LineStateName(EffectiveLineState(R->FieldByName(QStringLiteral("SqnStat"))->GetAsInteger())));
  Schedule->Bind(R);
  Schedule->ShowRecord();
  UpdateOwnTime();
}

// The two sums and the units tariff can't be typed in any mode. This follows the base call so that
// the mode it applies doesn't reopen them.
void TFormAgrMns::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  for (TFldEdit* E : {ePlnTrf, ePlnSum, eLstSum}) E->setReadOnly(true);
  UpdateOwnTime();
}

// Two separate conditions: the schedule group is enabled only for time range 3, while the mode
// decides whether it can be edited. In view mode with range 3 the schedule is thus enabled but not
// editable; with range 0 it is disabled even while editing.
void TFormAgrMns::UpdateOwnTime() {
  const bool Editing = IsEditMode(Mode);
  POwnTime->setEnabled(CBTime->currentIndex() == 3);
  Schedule->SetEditable(Editing);
  for (QWidget* W : {static_cast<QWidget*>(CBTime), static_cast<QWidget*>(CBSum), static_cast<QWidget*>(CBAlways)})
    W->setEnabled(Editing);
}

// Recalculates the time part and the total from the record, so a box being edited must be posted
// beforehand. With PlnSum 100 and a resulting TimeSum of 250, LstSum becomes 350.
void TFormAgrMns::ComputeTimeSum() {
  TFldsRec* R = GetRecord();
  if (!R) return;
  TFldRec* Trf = R->FieldByName(QStringLiteral("TimeTrf"));
  TFldRec* Sum = R->FieldByName(QStringLiteral("TimeSum"));
  Currency TimeTrf = Trf->GetAsCurrency();
  Currency TimeSum = Sum->GetAsCurrency();
  ::ComputeTimeSum(CBSum->isChecked(), Hours(), TimeTrf, TimeSum);
  // The free function takes tariff and sum by reference and may change either, depending on
  // whether payment is set as a sum, so both are written back and both boxes redrawn.
  Trf->SetAsCurrency(TimeTrf);
  Sum->SetAsCurrency(TimeSum);
  R->FieldByName(QStringLiteral("LstSum"))->SetAsCurrency(R->FieldByName(QStringLiteral("PlnSum"))->GetAsCurrency() + TimeSum);
  for (TFldEdit* E : {eTimeSum, eLstSum, eTimeTrf}) E->ShowFieldValue();
}

// The counterpart for the units part: the time sum is taken as stored. With PlnSum 40 and TimeSum
// 250 the total is 290.
void TFormAgrMns::ComputeUnitsSum() {
  TFldsRec* R = GetRecord();
  if (!R) return;
  const Currency Pln = UnitsSum(R->FieldByName(QStringLiteral("PlnQnt"))->GetAsFloat(),
                                R->FieldByName(QStringLiteral("PlnTrf"))->GetAsCurrency());
  R->FieldByName(QStringLiteral("PlnSum"))->SetAsCurrency(Pln);
  R->FieldByName(QStringLiteral("LstSum"))->SetAsCurrency(R->FieldByName(QStringLiteral("TimeSum"))->GetAsCurrency() + Pln);
  for (TFldEdit* E : {ePlnSum, eLstSum}) E->ShowFieldValue();
}

// A filter sees the event before the box does, so the typed text is posted to the field here;
// otherwise the sum would be made from the old value. Outside the editing modes nothing is
// recalculated, and the event always goes on to the base class.
bool TFormAgrMns::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::FocusOut && GetRecord() && IsEditMode(Mode)) {
    if (Watched == eTimeTrf || Watched == eTimeSum) {
      static_cast<TFldEdit*>(Watched)->PostToField();
      ComputeTimeSum();
    } else if (Watched == ePlnQnt) {
      ePlnQnt->PostToField();
      ComputeUnitsSum();
    }
  }
  return TChildFormAvto::eventFilter(Watched, Event);
}

bool TFormAgrMns::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  TFldsRec* R = GetRecord();
  // In a mode that doesn't edit, the check passes without writing anything to the record.
  if (!R || !IsEditMode(Mode)) return true;
  R->FieldByName(QStringLiteral("TimeFlg"))->SetAsInteger(CBTime->currentIndex());
  R->FieldByName(QStringLiteral("ClcAtSum"))->SetAsInteger(CBSum->isChecked() ? 1 : 0);
  R->FieldByName(QStringLiteral("ClcAlways"))->SetAsInteger(CBAlways->isChecked() ? 1 : 0);
  // Commit has to precede Hours(), which reads MonthTime from the record.
  Schedule->Commit();
  // Taken after the schedule is committed, so that the stored hours are those the sum was made of.
  R->FieldByName(QStringLiteral("TimeQnt"))->SetAsFloat(Hours());
  // Last, because the committed schedule may have changed the hours behind the sum.
  ComputeTimeSum();
  return true;
}

// The object row goes in first, since SetRecord already uses it for the time range texts. The form
// keeps only pointers to the two records, so they must outlive this call; edits land directly in
// Line.
bool ShowAgrMnsForm(int Mode, TFldsRec* Line, TFldsRec* ObjectRow) {
  std::unique_ptr<TFormAgrMns> Form(new TFormAgrMns(nullptr));
  Form->SetObjectRow(ObjectRow);
  Form->SetModeAndRecord(Mode, Line);
  return Form->ShowModal() == mrOk;
}
