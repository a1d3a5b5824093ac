/*
 * Asks for the terms of a penalty accrual, checks them and runs it. Values live in the form's
 * record: SetDefaults fills it, the bound controls edit it, and bCalcClick posts them once more,
 * checks the months and the packet label, then hands everything to RunPenaltyAccrual. An event
 * filter checks the number edits and the label as focus leaves them, and the label follows the
 * registration date until it is changed by hand. ShowPenaltyAccrual opens the form and remembers
 * the penalty period after a successful run.
 */
#include "FormPfnCalc.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbFormIni.h"
#include "AmbQuery.h"
#include "DateEdit.h"
#include "FieldControls.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "InputValidation.h"
#include "PenaltyAccrual.h"
#include "Prompter.h"
#include "WaitCursor.h"

#include <QtGui/QFocusEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kPlace = QStringLiteral("fine");

// The period of the last accrual of this run; the current month until one ran.
TDateTime LastDateBegin;
// Set together with LastDateBegin, whose zero value alone tells that no period has been chosen
// yet.
TDateTime LastDateEnd;

TFldEdit* NewNumberEdit(QWidget* Parent, const char* Name, const char* Field, const char* Mask, int Width) {
  auto* e = new TFldEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  e->SetEditMask(QLatin1String(Mask));
  e->setFixedWidth(Width);
  return e;
}

TDateEdit* NewDateEdit(QWidget* Parent, const char* Name, const char* Field) {
  auto* e = new TDateEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  e->Required = true;
  e->setFixedWidth(100);
  return e;
}

bool ValidMonthYear(int Month, int Year) {
  TDateTime d;
  // Day 1 exists in every month, so the answer depends on the month and year alone: month 0 or 13
  // fails, 1 to 12 pass for a year in range.
  return TDateTime::TryEncodeDate(Year, Month, 1, d);
}

}  // namespace

// Day 5 of month 3 in year 24 gives "П050324". That is 7 characters, which fits the 8 of the
// Packet field.
QString TFormPfnCalc::PacketLabel(TDateTime Date) { return QStringLiteral("П") + Date.ToDate().toString(QStringLiteral("ddMMyy")); }

TFormPfnCalc::TFormPfnCalc(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("FormPfnCalc"));
  setWindowTitle(QStringLiteral("Начисление пени"));
  // Restores the window's placement on its first show and saves it when the window goes.
  new TAmbFormIni(this);
  FRec.SetRecName(QStringLiteral("PfnCalc"));
  FRec.DeclareFields({"CodePay INT", "Packet VARCHAR(8)", "DateReg DATETIME", "MinMonth INT", "MinYear INT", "MaxMonth INT",
                      "MaxYear INT", "DateBegin DATETIME", "DateEnd DATETIME"});

  auto* v = new QVBoxLayout(this);
  auto* guard = new QGroupBox(QStringLiteral("Требования за период охраны"), this);
  guard->setObjectName(QStringLiteral("GroupGuard"));
  auto* g = new QHBoxLayout(guard);
  EMinMonth = NewNumberEdit(guard, "EMinMonth", "MinMonth", "!99;1;_", 36);
  EMinYear = NewNumberEdit(guard, "EMinYear", "MinYear", "!9999;1;_", 56);
  EMaxMonth = NewNumberEdit(guard, "EMaxMonth", "MaxMonth", "!99;1;_", 36);
  EMaxYear = NewNumberEdit(guard, "EMaxYear", "MaxYear", "!9999;1;_", 56);
  g->addWidget(new QLabel(QStringLiteral("с"), guard));
  g->addWidget(EMinMonth);
  g->addWidget(EMinYear);
  g->addWidget(new QLabel(QStringLiteral("по "), guard));
  g->addWidget(EMaxMonth);
  g->addWidget(EMaxYear);
  g->addWidget(new QLabel(QStringLiteral("включительно"), guard));
  g->addStretch(1);
  v->addWidget(guard);

  auto* fine = new QGroupBox(QStringLiteral("Пеня за период"), this);
  fine->setObjectName(QStringLiteral("GroupFine"));
  auto* f = new QGridLayout(fine);
  EDateBegin = NewDateEdit(fine, "EDateBegin", "DateBegin");
  eDateEnd = NewDateEdit(fine, "eDateEnd", "DateEnd");
  f->addWidget(new QLabel(QStringLiteral("с"), fine), 0, 0);
  f->addWidget(EDateBegin, 0, 1);
  f->addWidget(new QLabel(QStringLiteral("по "), fine), 0, 2);
  f->addWidget(eDateEnd, 0, 3);
  f->setColumnStretch(4, 1);
  // The payer's edit ends where EDateBegin ends, its name to the right.
  EPayer = NewFldRefLookup(fine, QStringLiteral("EPayer"), QStringLiteral("CodePay"), 100, 260);
  EPayer->SetSysNo(1);
  f->addWidget(new QLabel(QStringLiteral("Плательщик"), fine), 1, 0);
  f->addWidget(EPayer, 1, 1);
  // The payer's name is a separate widget made along with the edit, so it is found by its object
  // name to be placed in the grid.
  if (auto* name = fine->findChild<QWidget*>(QStringLiteral("EPayerName"))) f->addWidget(name, 1, 2, 1, 3);
  v->addWidget(fine);

  auto* reg = new QGridLayout;
  eDateReg = NewDateEdit(this, "eDateReg", "DateReg");
  ePacket = new TFldEdit(this);
  ePacket->setObjectName(QStringLiteral("ePacket"));
  ePacket->SetFieldName(QStringLiteral("Packet"));
  // The same length as the Packet field declared above and the limit given to ValidateEditString;
  // the three change together.
  ePacket->setMaxLength(8);
  ePacket->setFixedWidth(100);
  reg->addWidget(new QLabel(QStringLiteral("Дата регистрации требований по пене"), this), 0, 0);
  reg->addWidget(eDateReg, 0, 1);
  reg->addWidget(new QLabel(QStringLiteral("Метка пакета расчета"), this), 1, 0);
  reg->addWidget(ePacket, 1, 1);
  reg->setColumnStretch(2, 1);
  v->addLayout(reg);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  bCalc = new QPushButton(QStringLiteral("Произвести начисление"), this);
  bCalc->setObjectName(QStringLiteral("bCalc"));
  bCancel = new QPushButton(QStringLiteral("В ы й т и"), this);
  bCancel->setObjectName(QStringLiteral("bCancel"));
  buttons->addWidget(bCalc);
  buttons->addWidget(bCancel);
  v->addLayout(buttons);
  SetButtonModalResult(bCancel, mrCancel);
  connect(bCalc, &QPushButton::clicked, this, [this] { bCalcClick(); });

  BindControlsToRecord(this, &FRec);
  // These controls need the filter: the number edits and the label for their check on leaving,
  // eDateReg to note its date on entry. The two period dates have no check of this kind.
  for (QWidget* w : std::initializer_list<QWidget*>{EMinMonth, EMinYear, EMaxMonth, EMaxYear, eDateReg, ePacket})
    w->installEventFilter(this);
  eDateReg->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    const TDateTime now = Date("DateReg");
    // The label is replaced only while it still equals the one made from the old date. A label
    // typed by hand no longer matches and is kept when the date changes.
    if (now != FOldDateReg && FRec.FieldByName(QStringLiteral("Packet"))->GetAsString() == PacketLabel(FOldDateReg)) {
      FRec.FieldByName(QStringLiteral("Packet"))->SetAsString(PacketLabel(now));
      ePacket->ShowFieldValue();
    }
    // Moved on even when the label was left alone, so the next change is compared with the latest
    // date.
    FOldDateReg = now;
  };
}

TFormPfnCalc::~TFormPfnCalc() = default;

void TFormPfnCalc::SetDefaults(TDateTime Today, TDateTime DateBegin, TDateTime DateEnd) {
  auto set = [this](const char* Name, int Value) { FRec.FieldByName(QLatin1String(Name))->SetAsInteger(Value); };
  set("CodePay", 0);
  set("MinMonth", Today.Month());
  set("MinYear", Today.Year());
  set("MaxMonth", Today.Month());
  set("MaxYear", Today.Year());
  FRec.FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(Today);
  FRec.FieldByName(QStringLiteral("DateBegin"))->SetAsDateTime(DateBegin);
  FRec.FieldByName(QStringLiteral("DateEnd"))->SetAsDateTime(DateEnd);
  FRec.FieldByName(QStringLiteral("Packet"))->SetAsString(PacketLabel(Today));
  // Must agree with the date the Packet label was just made from, or the label would stop
  // following the registration date.
  FOldDateReg = Today;
  // Setting the record does not by itself stand for showing it, so each edit is told to take up
  // its new value.
  for (TFldEdit* e : {EMinMonth, EMinYear, EMaxMonth, EMaxYear, ePacket}) e->ShowFieldValue();
  for (TDateEdit* e : {EDateBegin, eDateEnd, eDateReg}) e->ShowFieldValue();
}

int TFormPfnCalc::Int(const char* Field) const {
  const TFldRec* f = FRec.FieldByName(QLatin1String(Field));
  // An emptied number reads as 0, which the checks treat as "not given" for the starting month and
  // year and refuse for the closing ones.
  return f->IsNull() ? 0 : f->GetAsInteger();
}

TDateTime TFormPfnCalc::Date(const char* Field) const { return FRec.FieldByName(QLatin1String(Field))->GetAsDateTime(); }

bool TFormPfnCalc::CheckExit(QObject* Control) {
  if (Control == ePacket) {
    QString s = ePacket->text();
    // The text is checked before it is posted, so a refused label does not reach the record.
    if (!ValidateEditString(s, ePacket, true, 8)) return false;
    return ePacket->PostToField();
  }
  // The filter passes only the label and the four number edits here, and the label was dealt with
  // above, so the cast holds.
  auto* e = static_cast<TFldEdit*>(Control);
  if (!e->PostToField()) return false;
  if (Control == EMaxMonth) return Int("MaxMonth") >= 1 && Int("MaxMonth") <= 12;
  // The starting month may be 0, unlike the closing one, as the period may have no start. Whether
  // month and year are both given is left to bCalcClick, since the clerk may still be between the
  // two edits.
  if (Control == EMinMonth) return Int("MinMonth") <= 12;
  if (Control == EMaxYear) return Int("MaxYear") >= 1900 && Int("MaxYear") <= 3000;
  if (Control == EMinYear) return Int("MinYear") == 0 || (Int("MinYear") >= 1900 && Int("MinYear") <= 3000);
  return true;
}

bool TFormPfnCalc::eventFilter(QObject* Watched, QEvent* Event) {
  // Notes the date before editing begins, so the update handler can tell whether the label was
  // made from it.
  if (Watched == eDateReg && Event->type() == QEvent::FocusIn) FOldDateReg = Date("DateReg");
  // eDateReg is left out because it is a TDateEdit, and CheckExit would cast it to TFldEdit.
  if (Event->type() == QEvent::FocusOut && Watched != eDateReg) {
    auto* w = static_cast<QWidget*>(Watched);
    // Returning true stops the event here, so a control that failed its check does not process the
    // loss of focus.
    if (!RunExitCheck(w, static_cast<QFocusEvent*>(Event), [this, Watched] { return CheckExit(Watched); })) return true;
  }
  return TAmbForm::eventFilter(Watched, Event);
}

void TFormPfnCalc::bCalcClick() {
  // The values are posted again so that the record holds what the screen shows. The results are
  // not looked at, because the checks below judge the months and years anew.
  for (TFldEdit* e : {EMinMonth, EMinYear, EMaxMonth, EMaxYear}) e->PostToField();
  for (TDateEdit* e : {EDateBegin, eDateEnd, eDateReg}) e->PostToField();
  QString packet = ePacket->text();
  if (!ValidateEditString(packet, ePacket, true, 8)) return;
  ePacket->PostToField();
  const int minMonth = Int("MinMonth"), minYear = Int("MinYear"), maxMonth = Int("MaxMonth"), maxYear = Int("MaxYear");
  // The closing month is required and is checked first, as the comparison of the two ends relies
  // on it.
  if (!ValidMonthYear(maxMonth, maxYear)) {
    ShowMessage(QStringLiteral("Неправильная дата!"));
    EMaxMonth->setFocus();
    return;
  }
  // Both at 0 mean a period without a start, which skips these checks. One of them alone, such as
  // month 5 with year 0, goes on to the date check.
  if (minMonth != 0 || minYear != 0) {
    if (!ValidMonthYear(minMonth, minYear)) {
      ShowMessage(QStringLiteral("Неправильная дата!"));
      EMinMonth->setFocus();
      return;
    }
    // Counting in months keeps the order across years: month 12 of 2023 gives 24288 and month 1 of
    // 2024 gives 24289. Equal ends pass, so a single month is a valid period.
    if (minYear * 12 + minMonth > maxYear * 12 + maxMonth) {
      ShowMessage(QStringLiteral("Начальная дата больше конечной!"));
      EMinMonth->setFocus();
      return;
    }
  }
  const int codePay = Int("CodePay");
  {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    // The label is looked up together with the place and payer code, before anything is accrued,
    // and a match sends the clerk back to choose another.
    if (PenaltyPacketExists(&q, kPlace, packet, codePay)) {
      ShowMessage(QStringLiteral("Такой пакет расчета уже есть!"));
      ePacket->setFocus();
      return;
    }
  }
  bool done;
  {
    // The wait cursor belongs to this block, so it is gone before the closing message appears.
    TWaitCursor wait;
    done = RunPenaltyAccrual(minMonth, minYear, maxMonth, maxYear, Date("DateBegin"), Date("DateEnd"), Date("DateReg"), kPlace,
                             packet, codePay);
  }
  // An accrual that did not finish leaves the window open with its values, so it can be tried
  // again.
  if (!done) return;
  for (int i = 0; i < 3; ++i) QApplication::beep();
  ShowMessage(QStringLiteral("Начисление окончено."));
  // Set only after a completed accrual; ShowPenaltyAccrual relies on it to decide whether to
  // remember the period.
  SetModalResult(mrOk);
}

bool ShowPenaltyAccrual(QWidget* Parent) {
  const TDateTime today = TDateTime::Today();
  // Until a run has succeeded, the period is the whole current month, from day 1 to its last day,
  // 28 to 31 as the calendar has it.
  if (LastDateBegin.IsZero()) {
    const QDate d = today.ToDate();
    LastDateBegin = TDateTime::FromDate(QDate(d.year(), d.month(), 1));
    LastDateEnd = TDateTime::FromDate(QDate(d.year(), d.month(), d.daysInMonth()));
  }
  TFormPfnCalc form(Parent);
  form.SetDefaults(today, LastDateBegin, LastDateEnd);
  // Leaving without an accrual keeps the remembered period unchanged, even if the dates were
  // edited.
  if (form.ShowModal() != mrOk) return false;
  // The window is closed by now but the form object still exists, so its record can be read.
  LastDateBegin = form.Values().FieldByName(QStringLiteral("DateBegin"))->GetAsDateTime();
  LastDateEnd = form.Values().FieldByName(QStringLiteral("DateEnd"))->GetAsDateTime();
  return true;
}
