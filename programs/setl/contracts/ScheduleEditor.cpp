/*
 * Edits a seven-day work schedule held in a bound record and keeps the weekly and monthly hours in
 * step with it. The record is the working store: leaving an editor writes its value into the
 * record's fields, Recompute derives the totals from those fields, and ShowTotals puts them back
 * on the screen. The mode switch picks the source of the totals, either the hours of the seven
 * days or the typed month hours. Bind has to come before ShowRecord, and Commit before a save,
 * because the editor under the focus may not have been written yet. A small dialog for choosing a
 * day count closes the code.
 */
#include "ScheduleEditor.h"

#include "AgrSets.h"
#include "DisplayFormats.h"
#include "FldRec.h"
#include "WorkRegime.h"

#include <QtCore/QEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Index 0 is Monday, while TDayItem::Day counts from 1, so caption i belongs to the fields b, e
// and q numbered i + 1.
const char* const kDayCaptions[7] = {"Пн.", "Вт.", "Ср.", "Чт.", "Пт.", "Сб.", "Вс."};

// The mask makes each digit optional and shows a missing one as a space, so a cleared editor still
// holds the colon.
QLineEdit* TimeEditor(QWidget* Parent) {
  auto* E = new QLineEdit(Parent);
  E->setInputMask(QStringLiteral("00:00; "));
  E->setMaximumWidth(60);
  return E;
}

QLineEdit* ReadOnlyEditor(QWidget* Parent) {
  auto* E = new QLineEdit(Parent);
  E->setReadOnly(true);
  E->setMaximumWidth(80);
  return E;
}

QString Hours(double X) { return FormatFloat(QStringLiteral("#0.0#"), X); }

// Accepts grouped digits and either decimal sign: "1 234,5" loses its space, gets a dot and gives
// 1234.5. Empty text sets Ok to false.
double NumberOf(const QString& Text, bool* Ok) {
  QString T = Text.trimmed();
  T.remove(QChar(0x00A0)).remove(QLatin1Char(' '));
  T.replace(QLatin1Char(','), QLatin1Char('.'));
  return T.toDouble(Ok);
}

}  // namespace

// Builds and wires the widgets while FRec is still null, so handlers that would touch the record
// return early until Bind supplies one.
TScheduleEditor::TScheduleEditor(const QString& HolidaysCaption, bool LockScheduleWhileTyped, QWidget* Parent)
    : QWidget(Parent), FLockSchedule(LockScheduleWhileTyped) {
  auto* Main = new QHBoxLayout(this);

  FParams = new QGroupBox(this);
  auto* P = new QVBoxLayout(FParams);
  FBySchedule = new QRadioButton(QStringLiteral("По графику"), FParams);
  FTyped = new QRadioButton(QStringLiteral("Задаются явно"), FParams);
  FClcFlag = new QButtonGroup(this);
  // The ids repeat the ClcFlg values: 0 derives the totals from the schedule, 1 from the typed
  // month hours.
  FClcFlag->addButton(FBySchedule, 0);
  FClcFlag->addButton(FTyped, 1);
  FBySchedule->setChecked(true);
  P->addWidget(FBySchedule);
  P->addWidget(FTyped);

  FHours = new QGroupBox(QStringLiteral(" Кол-во часов "), FParams);
  auto* H = new QGridLayout(FHours);
  FWeek = ReadOnlyEditor(FHours);
  FMonth = new QLineEdit(FHours);
  FMonth->setMaximumWidth(80);
  FOffWeek = ReadOnlyEditor(FHours);
  FOffMonth = ReadOnlyEditor(FHours);
  // Non-working hours are derived on display and never typed; FMonth is the one box of this group
  // that accepts input.
  FOffWeek->setEnabled(false);
  FOffMonth->setEnabled(false);
  H->addWidget(new QLabel(QStringLiteral("Раб."), FHours), 0, 1);
  H->addWidget(new QLabel(QStringLiteral("Не раб."), FHours), 0, 2);
  H->addWidget(new QLabel(QStringLiteral("В неделю"), FHours), 1, 0);
  H->addWidget(FWeek, 1, 1);
  H->addWidget(FOffWeek, 1, 2);
  H->addWidget(new QLabel(QStringLiteral("В месяц"), FHours), 2, 0);
  H->addWidget(FMonth, 2, 1);
  H->addWidget(FOffMonth, 2, 2);
  P->addWidget(FHours);

  auto* Mdl = new QGridLayout;
  FDayMdl = ReadOnlyEditor(FParams);
  FHldMdl = ReadOnlyEditor(FParams);
  Mdl->addWidget(new QLabel(QStringLiteral("Дней в месяце"), FParams), 0, 0);
  Mdl->addWidget(FDayMdl, 0, 1);
  Mdl->addWidget(new QLabel(QStringLiteral("Праздников"), FParams), 1, 0);
  Mdl->addWidget(FHldMdl, 1, 1);
  FByDefault = new QPushButton(QStringLiteral("По настройке"), FParams);
  FFromList = new QPushButton(QStringLiteral("Из списка"), FParams);
  Mdl->addWidget(FByDefault, 2, 0);
  Mdl->addWidget(FFromList, 2, 1);
  P->addLayout(Mdl);
  FHldFlag = new QCheckBox(HolidaysCaption, FParams);
  P->addWidget(FHldFlag);
  P->addStretch();
  Main->addWidget(FParams);

  FSchedule = new QGroupBox(this);
  auto* S = new QGridLayout(FSchedule);
  S->addWidget(new QLabel(QStringLiteral("Вых."), FSchedule), 0, 0);
  S->addWidget(new QLabel(QStringLiteral("Начало"), FSchedule), 0, 1);
  S->addWidget(new QLabel(QStringLiteral("Конец"), FSchedule), 0, 2);
  S->addWidget(new QLabel(QStringLiteral("Часов"), FSchedule), 0, 3);
  // Sized once and not resized afterwards, so the pointers CurrentDay returns and the indexes
  // captured below stay valid.
  FDays.resize(7);
  for (int i = 0; i < 7; ++i) {
    TDayItem& D = FDays[static_cast<size_t>(i)];
    D.Day = i + 1;
    D.Cbh = new QCheckBox(QString::fromUtf8(kDayCaptions[i]), FSchedule);
    D.eB = TimeEditor(FSchedule);
    D.eE = TimeEditor(FSchedule);
    D.eS = ReadOnlyEditor(FSchedule);
    D.eS->setEnabled(false);
    D.Cbh->setObjectName(QStringLiteral("Cbh%1").arg(D.Day));
    D.eB->setObjectName(QStringLiteral("eB%1").arg(D.Day));
    D.eE->setObjectName(QStringLiteral("eE%1").arg(D.Day));
    D.eS->setObjectName(QStringLiteral("eS%1").arg(D.Day));
    S->addWidget(D.Cbh, i + 1, 0);
    S->addWidget(D.eB, i + 1, 1);
    S->addWidget(D.eE, i + 1, 2);
    S->addWidget(D.eS, i + 1, 3);
    // The filter is what notices the focus leaving a day: times are committed then, and the box
    // only marks its day as last entered.
    for (QWidget* W : {static_cast<QWidget*>(D.Cbh), static_cast<QWidget*>(D.eB), static_cast<QWidget*>(D.eE)})
      W->installEventFilter(this);
    // Uses clicked, not toggled, so setChecked calls from ShowRecord and CopyDown do not run the
    // handler and wipe a day.
    connect(D.Cbh, &QCheckBox::clicked, this, [this, i] { DayOffClicked(FDays[static_cast<size_t>(i)]); });
  }
  FCopy = new QPushButton(QStringLiteral("Копия"), FSchedule);
  FCopy->setToolTip(QStringLiteral("Копировать текущее вниз"));
  // Without focus of its own, the button leaves the focus in the day being edited, which CopyDown
  // takes as its source.
  FCopy->setFocusPolicy(Qt::NoFocus);
  FCopy->setEnabled(false);
  S->addWidget(FCopy, 8, 1, 1, 2);
  Main->addWidget(FSchedule);

  FMonth->installEventFilter(this);
  // Copying needs a source day, so the button follows the focus: it is enabled only while the
  // focus is inside an enabled schedule group of a bound, editable record.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* Now) {
    FCopy->setEnabled(FEditable && FRec && Now && FSchedule->isAncestorOf(Now) && FSchedule->isEnabled());
  });
  connect(FCopy, &QPushButton::clicked, this, [this] { CopyDown(); });
  // Going back to the schedule recalculates from the days and replaces the typed month hours.
  // Going to typed hours keeps the present totals as the starting point and only notifies
  // listeners.
  connect(FClcFlag, &QButtonGroup::idClicked, this, [this](int) {
    UpdateEnabled();
    if (ClcFlag() == 0) Recompute();
    else emit TotalsChanged();
  });
  connect(FHldFlag, &QCheckBox::clicked, this, [this] { Recompute(); });
  // Changes the two model fields and refreshes the display; WeekTime and MonthTime keep their
  // values until the next Recompute.
  connect(FByDefault, &QPushButton::clicked, this, [this] {
    if (!FRec) return;
    SetFloat("daymdl", AgrSets().DayInMonth);
    SetFloat("hldmdl", AgrSets().HolInMonth);
    ShowTotals();
  });
  connect(FFromList, &QPushButton::clicked, this, [this] {
    if (!FRec) return;
    double Days = Float("daymdl");
    if (SelectDayMdl(Days)) {
      SetFloat("daymdl", Days);
      ShowTotals();
    }
  });
  // A list setting of "-" means there is nothing to choose from. It is read here once, when the
  // editor is built.
  FFromList->setVisible(AgrSets().SpDayInMon != QLatin1String("-"));
  UpdateEnabled();
}

TScheduleEditor::~TScheduleEditor() = default;

// Needs a bound record: FRec is not tested here or in SetFloat, so callers check it first.
double TScheduleEditor::Float(const char* Name) const {
  return FRec->FieldByName(QString::fromLatin1(Name))->GetAsFloat();
}
void TScheduleEditor::SetFloat(const char* Name, double X) {
  FRec->FieldByName(QString::fromLatin1(Name))->SetAsFloat(X);
}

int TScheduleEditor::ClcFlag() const { return FTyped->isChecked() ? 1 : 0; }
bool TScheduleEditor::HolidaysWork() const { return FHldFlag->isChecked(); }

// The editor keeps plain pointers to the record and its fields and does not own them, so the
// record must outlive the binding. Resetting FLastDay stops a day entered in the previous record
// from being committed into this one. The day texts stay as they were until ShowRecord.
void TScheduleEditor::Bind(TFldsRec* Rec) {
  FRec = Rec;
  FLastDay = -1;
  for (TDayItem& D : FDays) {
    D.b = Rec ? Rec->FieldByName(QStringLiteral("b%1").arg(D.Day)) : nullptr;
    D.e = Rec ? Rec->FieldByName(QStringLiteral("e%1").arg(D.Day)) : nullptr;
    D.q = Rec ? Rec->FieldByName(QStringLiteral("q%1").arg(D.Day)) : nullptr;
  }
  // Any ClcFlg other than 1 counts as "by schedule". setChecked does not emit clicked, so binding
  // recalculates nothing.
  if (Rec) {
    (Rec->FieldByName(QStringLiteral("ClcFlg"))->GetAsInteger() == 1 ? FTyped : FBySchedule)->setChecked(true);
    FHldFlag->setChecked(Rec->FieldByName(QStringLiteral("HldFlg"))->GetAsInteger() != 0);
  }
  UpdateEnabled();
}

void TScheduleEditor::ShowRecord() {
  if (!FRec) return;
  for (TDayItem& D : FDays) {
    // A day off has no flag of its own in the record: zero hours in q mean it, and its times are
    // then shown empty.
    const bool Off = D.q->GetAsFloat() == 0;
    D.Cbh->setChecked(Off);
    D.eB->setText(Off ? QString() : TimeText(D.b->GetAsInteger()));
    D.eE->setText(Off ? QString() : TimeText(D.e->GetAsInteger()));
    D.eS->setText(Hours(D.q->GetAsFloat()));
  }
  ShowTotals();
  UpdateEnabled();
}

void TScheduleEditor::ShowTotals() {
  if (!FRec) return;
  const double Week = Float("WeekTime");
  const double Month = Float("MonthTime");
  const double DayMdl = Float("daymdl");
  FWeek->setText(Hours(Week));
  FMonth->setText(Hours(Month));
  FOffWeek->setText(FormatFloat(QStringLiteral("#.##"), OffHoursOfWeek(Week)));
  FOffMonth->setText(FormatFloat(QStringLiteral("#.##"), OffHoursOfMonth(DayMdl, Month)));
  FDayMdl->setText(FormatFloat(QStringLiteral("#0.0###"), DayMdl));
  FHldMdl->setText(FormatFloat(QStringLiteral("#0.0###"), Float("hldmdl")));
}

void TScheduleEditor::SetEditable(bool Editable) {
  FEditable = Editable;
  UpdateEnabled();
}

// The groups carry the record-wide state and the time editors only their day's box. Qt keeps a
// child of a disabled group disabled, so the two need not be combined here.
void TScheduleEditor::UpdateEnabled() {
  const bool Typed = ClcFlag() == 1;
  FParams->setEnabled(FEditable);
  FHours->setEnabled(FEditable && Typed);
  FSchedule->setEnabled(FEditable && !(FLockSchedule && Typed));
  for (TDayItem& D : FDays) {
    D.eB->setEnabled(!D.Cbh->isChecked());
    D.eE->setEnabled(!D.Cbh->isChecked());
  }
}

// Moves a day's times from the editors to the record and derives its hours. Totals are left to the
// caller, which decides whether the mode calls for Recompute.
void TScheduleEditor::CommitDay(TDayItem& Item, QLineEdit* Editor) {
  if (!FRec) return;
  FLastDay = Item.Day - 1;
  // Only the editor left is read: the other one may still be empty on a day just unticked.
  for (QLineEdit* E : {Item.eB, Item.eE}) {
    if (Editor && E != Editor) continue;
    // displayText keeps the mask's blanks in place, while text() would drop them and shift the
    // digits.
    const int T = ParseTimeText(E->displayText());
    (E == Item.eB ? Item.b : Item.e)->SetAsInteger(T);
    if (!Item.Cbh->isChecked()) E->setText(TimeText(T));
  }
  // Hours come from both stored times even when one editor was read, so the other time counts as
  // last committed.
  Item.q->SetAsFloat(Item.Cbh->isChecked() ? 0 : DayHours(Item.b->GetAsInteger(), Item.e->GetAsInteger()));
  Item.eS->setText(Hours(Item.q->GetAsFloat()));
}

// Ticking clears the day and recalculates at once. Unticking only opens the editors: the hours
// stay 0 until a time is committed, so there is nothing to add up yet.
void TScheduleEditor::DayOffClicked(TDayItem& Item) {
  if (FCopying || !FRec) return;
  FLastDay = Item.Day - 1;
  const bool Off = Item.Cbh->isChecked();
  Item.eB->setEnabled(!Off);
  Item.eE->setEnabled(!Off);
  if (!Off) return;
  Item.eB->clear();
  Item.eE->clear();
  Item.b->SetAsInteger(0);
  Item.e->SetAsInteger(0);
  Item.q->SetAsFloat(0);
  Item.eS->setText(Hours(0));
  Recompute();
}

// Prefers the day under the focus, then the one last entered. FLastDay is zero-based, so Wednesday
// (Day 3) is kept as 2; -1 means no day yet and gives null.
TDayItem* TScheduleEditor::CurrentDay() {
  QWidget* F = QApplication::focusWidget();
  for (TDayItem& D : FDays)
    if (F && (F == D.Cbh || F == D.eB || F == D.eE)) return &D;
  return FLastDay >= 0 ? &FDays[static_cast<size_t>(FLastDay)] : nullptr;
}

void TScheduleEditor::CopyDown() {
  TDayItem* Src = CurrentDay();
  if (!Src || !FRec) return;
  // The source editor usually still has the focus, so its latest text has not reached the record
  // yet.
  if (!Src->Cbh->isChecked()) CommitDay(*Src);
  const bool Working = !Src->Cbh->isChecked();
  FCopying = true;
  // Day is one-based and so already the index of the following day: Wednesday, Day 3, starts at
  // index 3, Thursday. For Sunday, 7, the loop does not run.
  for (size_t i = static_cast<size_t>(Src->Day); i < FDays.size(); ++i) {
    TDayItem& D = FDays[i];
    // A working day skips days off: Monday copied over a week with Saturday and Sunday ticked
    // fills Tuesday to Friday. A day off as the source turns every later day into one.
    if (Working && D.Cbh->isChecked()) continue;
    D.Cbh->setChecked(!Working);
    D.b->SetAsInteger(Src->b->GetAsInteger());
    D.e->SetAsInteger(Src->e->GetAsInteger());
    D.q->SetAsFloat(Src->q->GetAsFloat());
    D.eB->setText(Src->eB->text());
    D.eE->setText(Src->eE->text());
    D.eS->setText(Src->eS->text());
    D.eB->setEnabled(Working);
    D.eE->setEnabled(Working);
  }
  FCopying = false;
  // One recalculation after the loop, so listeners get a single TotalsChanged for the whole copy.
  Recompute();
}

// Works from record fields, not from editor text, so pending input must be committed first. In
// typed mode MonthTime is both the input and one of the results written back.
void TScheduleEditor::Recompute() {
  if (!FRec) return;
  TRegimeTotals T;
  if (ClcFlag() == 0) {
    std::array<double, 7> Q{};
    for (size_t i = 0; i < 7; ++i) Q[i] = FDays[i].q->GetAsFloat();
    T = TotalsBySchedule(Q, Float("daymdl"), Float("hldmdl"), HolidaysWork());
  } else {
    T = TotalsByMonth(Float("MonthTime"), Float("daymdl"), Float("hldmdl"), HolidaysWork());
  }
  SetFloat("WeekTime", T.WeekTime);
  SetFloat("MonthTime", T.MonthTime);
  ShowTotals();
  emit TotalsChanged();
}

void TScheduleEditor::CommitTypedHours() {
  if (!FRec || ClcFlag() != 1) return;
  bool Ok = false;
  const double X = NumberOf(FMonth->text(), &Ok);
  // Text that is not a number leaves MonthTime alone, and Recompute then shows the stored value
  // again.
  if (Ok) SetFloat("MonthTime", X);
  Recompute();
}

// A save can start without the focus moving, in which case no FocusOut has committed the current
// editor; this does it instead. The two flags are written to the record here and not when their
// switches are clicked.
void TScheduleEditor::Commit() {
  if (!FRec) return;
  QWidget* F = QApplication::focusWidget();
  if (F == FMonth || F == FWeek) CommitTypedHours();
  if (TDayItem* D = CurrentDay()) {
    // A ticked day was already zeroed by DayOffClicked, so its editors are not read.
    if (!D->Cbh->isChecked()) CommitDay(*D);
    if (ClcFlag() == 0) Recompute();
  }
  FRec->FieldByName(QStringLiteral("ClcFlg"))->SetAsInteger(ClcFlag());
  FRec->FieldByName(QStringLiteral("HldFlg"))->SetAsInteger(HolidaysWork() ? 1 : 0);
}

// Only observes: the event goes on to the base class, so the editors still handle their own loss
// of focus.
bool TScheduleEditor::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::FocusOut && FRec) {
    if (Watched == FMonth) {
      CommitTypedHours();
    } else {
      for (TDayItem& D : FDays) {
        if (Watched == D.eB || Watched == D.eE) {
          CommitDay(D, static_cast<QLineEdit*>(Watched));
          if (ClcFlag() == 0) Recompute();
          else emit TotalsChanged();
          break;
        }
        if (Watched == D.Cbh) {
          FLastDay = D.Day - 1;
          break;
        }
      }
    }
  }
  return QWidget::eventFilter(Watched, Event);
}

TFormDayMdl::TFormDayMdl(const QString& List, double Current, QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("Выбор "));
  auto* L = new QVBoxLayout(this);
  eSpDayInMon = new QComboBox(this);
  eSpDayInMon->setObjectName(QStringLiteral("eSpDayInMon"));
  // Splits on semicolons, dropping empty parts: "30; 30,5;" gives the items "30" and "30,5".
  for (const QString& Item : List.split(QLatin1Char(';'), Qt::SkipEmptyParts)) eSpDayInMon->addItem(Item.trimmed());
  eSpDayInMon->setEditable(true);
  // Adding the first item selects it, so the selection is dropped before the current count is put
  // in the edit line. Done the other way round, this call would clear that text.
  eSpDayInMon->setCurrentIndex(-1);
  eSpDayInMon->setEditText(FormatFloat(QStringLiteral("#0.0###"), Current));
  L->addWidget(eSpDayInMon);
  auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  L->addWidget(Buttons);
}

bool SelectDayMdl(double& Days) {
  TFormDayMdl F(AgrSets().SpDayInMon, Days, QApplication::activeWindow());
  if (F.exec() != QDialog::Accepted) return false;
  // The box accepts free text, but only an exact match with an item counts. With the list
  // "30;30,5", typing 31 returns false and leaves Days unchanged, while "30,5" gives 30.5.
  const int I = F.eSpDayInMon->findText(F.eSpDayInMon->currentText());
  if (I < 0) return false;
  bool Ok = false;
  const double X = NumberOf(F.eSpDayInMon->itemText(I), &Ok);
  if (!Ok) return false;
  Days = X;
  return true;
}
