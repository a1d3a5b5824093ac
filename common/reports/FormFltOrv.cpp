/*
 * Runs the dialog that picks a journal-order or a statement together with its period, detail,
 * workplace, user, accounts and centre. The constructor copies the reference's filter into FFlt,
 * and Fill loads the widgets from that copy, from BuhState() and from the remembered centre
 * choice. Picking another entry in EOrv replaces the detail, Ж/О and accounts with those stored
 * for it. Run shows the dialog and calls KeepValues only on acceptance, which writes the widgets
 * back to the shared state and the reference's filter, so cancelling changes neither.
 */
#include "FormFltOrv.h"

#include "DialogButtons.h"
#include "AmbQuery.h"
#include "BuhRefs.h"
#include "BuhRights.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "DateEdit.h"
#include "FormFltBase.h"
#include "GridOrvrep.h"
#include "InputValidation.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SessionSettings.h"
#include "SqlUtils.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <memory>

namespace {

// WithReg is a 0/1 flag; RegCode is the centre's number, 0 when none is chosen.
struct TRegChoice {
  int WithReg = 0;
  int RegCode = 0;
};
// One object for the whole process, so the choice outlives the dialog until the next accepted one
// overwrites it or ResetOrvRegChoice() clears it.
TRegChoice& RegChoice() {
  static TRegChoice c;
  return c;
}

bool IsHeadCou() { return OwnCouNo() == HeadCouNo(); }

QComboBox* NewCombo(QWidget* Parent, const char* Name, bool Editable) {
  auto* c = new QComboBox(Parent);
  c->setObjectName(QLatin1String(Name));
  c->setEditable(Editable);
  c->setMinimumWidth(160);
  return c;
}

// The distinct values of a column of the current chart's entries within the period.
QStringList EntryValues(const QString& Column, TDateTime Beg, TDateTime End) {
  // Column is pasted into the SQL as it stands, so callers must pass a fixed column name, as Fill
  // does with Place and Shuser.
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  QStringList l{QStringLiteral("SELECT DISTINCT ") + Column + QStringLiteral(" FROM BUHPROV WHERE ") + PlanIdCondSql(QStringLiteral("Plan_Id"))};
  // The end is an exclusive bound on the following day, so entries with a time on the last day
  // still count: for an end of 31 January the condition is DateReg before 1 February. An empty
  // date drops its bound altogether.
  if (End != TDateTime()) l << QStringLiteral("AND DateReg<") + SqlDayAfterLiteral(End);
  if (Beg != TDateTime()) l << QStringLiteral("AND DateReg>=") + SqlDateLiteral(TDateTime(Beg.DayNumber()));
  l << QStringLiteral("AND ") + Column + QStringLiteral(" IS NOT NULL ORDER BY ") + Column;
  RunQueryLines(q.get(), true, l);
  QStringList out;
  for (q->First(); !q->Eof(); q->Next()) out << q->Fields(0)->AsString().trimmed();
  return out;
}

// The fallback to free text works only on an editable combo, since Qt ignores setEditText on
// others. It keeps a remembered value that has no entries in the period.
void SetComboText(QComboBox* Combo, const QString& Text) {
  const int i = Combo->findText(Text);
  if (i >= 0) Combo->setCurrentIndex(i);
  else Combo->setEditText(Text);
}

int ComboData(QComboBox* Combo) { return Combo->currentIndex() < 0 ? 0 : Combo->currentData().toInt(); }

// A value that is not in the list selects row 0, so the first row should be the blank one with
// data 0, as Fill arranges for EZho and EOrv.
void SelectData(QComboBox* Combo, int Value) {
  const int i = Combo->findData(Value);
  Combo->setCurrentIndex(i < 0 ? 0 : i);
}

}  // namespace

// The order matters: a name's position, 0 to 8, is the number kept in the filter's Detail.
// Inserting or moving a name changes the meaning of stored values, and a longer list also needs
// the range checks against 8 widened.
QStringList OrvDetailNames() {
  return {QStringLiteral("Счет"),   QStringLiteral("Проводка"), QStringLiteral("Операция"), QStringLiteral("День"), QStringLiteral("Неделя"),
          QStringLiteral("Декада"), QStringLiteral("Месяц"),    QStringLiteral("Квартал"),  QStringLiteral("Год")};
}

void ResetOrvRegChoice() { RegChoice() = TRegChoice(); }

TFormFltOrv::TFormFltOrv(bool AJournalOrder, QWidget* Parent) : QDialog(Parent), JournalOrder(AJournalOrder) {
  setObjectName(QStringLiteral("FormFltOrv"));
  FRef = JournalOrder ? OrvZhoRef() : OrvVedRef();
  FFlt = new TOrvFlt(this);
  // The dialog edits its own copy; the reference's filter is touched again only in KeepValues.
  if (FRef && FRef->Flt()) FFlt->Assign(*FRef->Flt());
  setWindowTitle(JournalOrder ? QStringLiteral("Выбор журнала-ордера") : QStringLiteral("Выбор ведомости"));

  auto* g = new QGridLayout;
  int row = 0;
  g->addWidget(new QLabel(QStringLiteral("За период"), this), row, 0);
  auto* period = new QHBoxLayout;
  period->addWidget(new QLabel(QStringLiteral("c"), this));
  eDateBeg = new TDateEdit(this);
  eDateBeg->setObjectName(QStringLiteral("eDateBeg"));
  period->addWidget(eDateBeg);
  period->addWidget(new QLabel(QStringLiteral("по"), this));
  eDateEnd = new TDateEdit(this);
  eDateEnd->setObjectName(QStringLiteral("eDateEnd"));
  period->addWidget(eDateEnd);
  period->addStretch();
  g->addLayout(period, row++, 1, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("Детализация"), this), row, 0);
  eDetail = NewCombo(this, "eDetail", false);
  eDetail->addItems(OrvDetailNames());
  g->addWidget(eDetail, row++, 1);
  g->addWidget(new QLabel(QStringLiteral("Рабочее место"), this), row, 0);
  ePlace = NewCombo(this, "ePlace", true);
  g->addWidget(ePlace, row++, 1);
  g->addWidget(new QLabel(QStringLiteral("Пользователь"), this), row, 0);
  eShuser = NewCombo(this, "eShuser", true);
  g->addWidget(eShuser, row++, 1);
  PZho = new QWidget(this);
  PZho->setObjectName(QStringLiteral("PZho"));
  auto* zho = new QHBoxLayout(PZho);
  zho->setContentsMargins(0, 0, 0, 0);
  EZho = NewCombo(PZho, "EZho", false);
  zho->addWidget(EZho);
  LZho = new QLabel(QStringLiteral("Ж/О"), this);
  g->addWidget(LZho, row, 0);
  g->addWidget(PZho, row++, 1, 1, 2);
  LOrv = new QLabel(JournalOrder ? QStringLiteral("Журнал-ордер") : QStringLiteral("Ведомость"), this);
  g->addWidget(LOrv, row, 0);
  EOrv = NewCombo(this, "EOrv", false);
  EOrv->setMinimumWidth(280);
  g->addWidget(EOrv, row++, 1, 1, 2);
  LAcc = new QLabel(JournalOrder ? QStringLiteral("С кредита сч.") : QStringLiteral("В дебет сч."), this);
  g->addWidget(LAcc, row, 0);
  EAcc = new QLineEdit(this);
  EAcc->setObjectName(QStringLiteral("EAcc"));
  g->addWidget(EAcc, row, 1);
  BtnAcc = new QPushButton(QStringLiteral("..."), this);
  BtnAcc->setObjectName(QStringLiteral("BtnAcc"));
  BtnAcc->setMaximumWidth(30);
  g->addWidget(BtnAcc, row++, 2);
  EWithReg = new QCheckBox(QStringLiteral("Для ЦОУ"), this);
  EWithReg->setObjectName(QStringLiteral("EWithReg"));
  g->addWidget(EWithReg, row, 0);
  ERegCode = NewCombo(this, "ERegCode", false);
  g->addWidget(ERegCode, row++, 1);

  auto* main = new QVBoxLayout(this);
  main->addLayout(g);
  AddDialogButtonRow(this, main, QStringLiteral("Выбрать"), QStringLiteral("Отмена"), BtnOk, BtnCancel);

  connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(BtnAcc, &QPushButton::clicked, this, [this] { EAccButtonClick(); });
  // Unticking clears the centre, so RegCode() then gives 0. Ticking selects nothing, which is why
  // BtnOkClick checks for a missing centre.
  connect(EWithReg, &QCheckBox::toggled, this, [this](bool On) {
    if (!On) ERegCode->setCurrentIndex(-1);
  });
  Fill();
  // Connected only after Fill. Otherwise selecting the remembered entry there would run
  // EOrvUpdateRecord and replace the accounts and detail the user last accepted with the stored
  // ones.
  connect(EOrv, &QComboBox::currentIndexChanged, this, [this] { EOrvUpdateRecord(); });
}

TFormFltOrv::~TFormFltOrv() = default;

void TFormFltOrv::Fill() {
  const TDateTime beg = BuhState().ReportPeriodFrom, end = BuhState().ReportPeriodTo;
  eDateBeg->SetDate(beg);
  eDateEnd->SetDate(end);
  // A Detail outside 0 to 8 shows the first name; for example, 9 selects row 0.
  eDetail->setCurrentIndex(FFlt->Detail >= 0 && FFlt->Detail <= 8 ? FFlt->Detail : 0);

  const TBuhRights* rights = BuhRights();
  ePlace->addItems(EntryValues(QStringLiteral("Place"), beg, end));
  // Adding items to an empty combo selects the first one, so the remembered text has to be set
  // after them, even when it is blank.
  SetComboText(ePlace, BuhState().BuhPlace);
  // The field is locked only when a place is already remembered and the rights exist but do not
  // grant OtherPlaces; the user field below follows the same rule with OtherUsers.
  ePlace->setEnabled(BuhState().BuhPlace.trimmed().isEmpty() || !rights || rights->OtherPlaces);
  eShuser->addItems(EntryValues(QStringLiteral("Shuser"), beg, end));
  SetComboText(eShuser, BuhState().BuhUser);
  eShuser->setEnabled(BuhState().BuhUser.trimmed().isEmpty() || !rights || rights->OtherUsers);
  // The limit of 8 matches the cut in KeepValues, so what is typed is what gets stored.
  ePlace->lineEdit()->setMaxLength(8);
  eShuser->lineEdit()->setMaxLength(8);

  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  EZho->addItem(QString(), 0);
  RunQueryLines(q.get(), true, {QStringLiteral("SELECT Id,Shifr,Name FROM BUHZHO WHERE ") + PlanIdCondSql(QStringLiteral("Plan_Id")) + QStringLiteral(" ORDER BY Shifr,Id")});
  for (q->First(); !q->Eof(); q->Next())
    EZho->addItem(q->Fields(1)->AsString().trimmed() + QStringLiteral(" ") + q->Fields(2)->AsString().trimmed(), q->Fields(0)->AsInteger());
  q->Close();
  // The blank row added first always counts as one, so a count above 1 means the chart has at
  // least one real entry.
  PZho->setVisible(EZho->count() > 1);
  // isVisibleTo is needed because the dialog is not on screen yet: isVisible() would return false
  // here and the label would be hidden even beside a shown combo.
  LZho->setVisible(PZho->isVisibleTo(this));
  SelectData(EZho, FFlt->ZhoCode);

  EOrv->addItem(QString(), 0);
  // Lists only the entries of the current place, with type 1 for journal-orders and 0 for
  // statements.
  RunQueryLines(q.get(), true, {QStringLiteral("SELECT code,name FROM buhorved WHERE type=") + SqlIntLiteral(JournalOrder ? 1 : 0) +
                                    QStringLiteral(" AND place=") + SqlStrLiteral(CurrentPlace()) + QStringLiteral(" ORDER BY name,code")});
  for (q->First(); !q->Eof(); q->Next()) EOrv->addItem(q->Fields(1)->AsString().trimmed(), q->Fields(0)->AsInteger());
  q->Close();
  SelectData(EOrv, FFlt->OrvCode);
  EAcc->setText(FFlt->Accounts);

  const bool head = IsHeadCou();
  // Only the head centre gets its remembered choice back; any other workstation is fixed to its
  // own centre, with the box ticked and both widgets disabled further down.
  const int withReg = head ? RegChoice().WithReg : 1;
  const int regCode = head ? RegChoice().RegCode : OwnCouNo();
  for (const QString& line : CouDropDownLines(regCode, 1, head, true, false)) {
    // The number follows the last semicolon, so a name may contain semicolons itself: "A;B;77"
    // gives the name "A;B" and the centre 77. Lines whose number is 0 or unreadable are skipped.
    const int semi = int(line.lastIndexOf(QLatin1Char(';')));
    const int n = line.mid(semi + 1).toInt();
    if (n != 0) ERegCode->addItem(line.left(semi), n);
  }
  // An index of -1 leaves the combo without a selection, both for no centre and for one not in the
  // list; without this call the first added centre would stay selected.
  ERegCode->setCurrentIndex(regCode == 0 ? -1 : ERegCode->findData(regCode));
  EWithReg->setChecked(withReg != 0);
  EWithReg->setEnabled(head);
  ERegCode->setEnabled(head);
}

int TFormFltOrv::WithReg() const { return EWithReg->isChecked() ? 1 : 0; }

int TFormFltOrv::RegCode() const { return ERegCode->currentIndex() < 0 ? 0 : ERegCode->currentData().toInt(); }

// The blank entry or a code with no row in the table leaves the other fields as they are.
// Otherwise FFlt and the widgets are updated together, since KeepValues later reads the widgets.
void TFormFltOrv::EOrvUpdateRecord() {
  FFlt->OrvCode = ComboData(EOrv);
  if (FFlt->OrvCode == 0) return;
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  RunQueryLines(q.get(), true, {QStringLiteral("SELECT ZhoCode,Filter,detail FROM buhorved WHERE code=") + SqlIntLiteral(FFlt->OrvCode)});
  if (q->IsEmpty()) return;
  FFlt->ZhoCode = q->Fields(0)->AsInteger();
  FFlt->Accounts = q->Fields(1)->AsString().trimmed();
  FFlt->Detail = q->Fields(2)->AsInteger();
  SelectData(EZho, FFlt->ZhoCode);
  EAcc->setText(FFlt->Accounts);
  eDetail->setCurrentIndex(FFlt->Detail >= 0 && FFlt->Detail <= 8 ? FFlt->Detail : 0);
}

// Adds the chosen paths to those already typed, keeping their order and skipping duplicates: "50,
// 51" with 51 and 60 chosen becomes "50,51,60". Cancelling the selection leaves the text
// untouched.
void TFormFltOrv::EAccButtonClick() {
  QStringList paths;
  if (!SelectAccountListHook || !SelectAccountListHook(this, paths)) return;
  QStringList listed;
  for (const QString& a : EAcc->text().split(QLatin1Char(','), Qt::SkipEmptyParts)) listed << a.trimmed();
  for (const QString& p : paths)
    if (!p.isEmpty() && !listed.contains(p)) listed << p;
  EAcc->setText(listed.join(QLatin1Char(',')));
}

// The checks run in the order period, account, centre, and the first failure returns without
// accept(), so the dialog stays open with its values.
void TFormFltOrv::BtnOkClick() {
  if (!CheckDateRange(eDateBeg, eDateEnd)) return;
  if (AccRequired && EAcc->text().trimmed().isEmpty()) {
    ShowMessage(QStringLiteral("Введите счет"));
    EAcc->setFocus();
    return;
  }
  if (EWithReg->isChecked() && RegCode() == 0) {
    if (ERegCode->isEnabled()) ERegCode->setFocus();
    ShowMessage(QStringLiteral("Укажите ЦОУ"));
    return;
  }
  accept();
}

// Must run after acceptance and while the widgets still exist, since it reads them directly. An
// unselected combo is stored as 0.
void TFormFltOrv::KeepValues() {
  BuhState().ReportPeriodFrom = eDateBeg->Date();
  BuhState().ReportPeriodTo = eDateEnd->Date();
  BuhState().BuhPlace = ePlace->currentText().trimmed().left(8);
  BuhState().BuhUser = eShuser->currentText().trimmed().left(8);
  FFlt->Detail = eDetail->currentIndex() < 0 ? 0 : eDetail->currentIndex();
  FFlt->ZhoCode = ComboData(EZho);
  FFlt->OrvCode = ComboData(EOrv);
  FFlt->Accounts = EAcc->text().trimmed();
  if (FRef && FRef->Flt()) FRef->Flt()->Assign(*FFlt);
  // Other workstations show a forced centre, not a choice, so it is not remembered.
  if (IsHeadCou()) RegChoice() = TRegChoice{WithReg(), RegCode()};
}

// The Choose hook, when set, takes the place of exec(). Returning true is not enough: it must also
// have the dialog accepted, for instance through BtnOkClick, because result() is checked as well.
bool TFormFltOrv::Run() {
  const bool ok = OrvReportHooks::Choose ? OrvReportHooks::Choose(*this) : exec() == QDialog::Accepted;
  if (!ok || result() != QDialog::Accepted) return false;
  KeepValues();
  return true;
}

// Fits the window to the rows in use, since the Ж/О row may have been hidden by Fill.
void TFormFltOrv::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  adjustSize();
}
