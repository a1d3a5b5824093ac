/*
 * Asks for the parameters of bill creation: the period, the date and number of two documents, and
 * optionally a packet with the choice of contracts. The document fields and the period are kept in
 * the in-memory record FRec, while the packet panel is read straight from its widgets. The
 * constructor binds the controls, showEvent renews the dates and packet name each time the window
 * appears, and CloseQuery checks the input when it is accepted.
 */
#include "FormGenBillPar.h"

#include "DialogButtons.h"
#include "BilFormControls.h"
#include "DateEdit.h"
#include "FieldControls.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "MonthYearEdit.h"
#include "Prompter.h"

#include <QtGui/QIntValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

// Optional replacement for the clock, empty by default. It affects the packet name only; the
// document dates come from the system date.
std::function<TDateTime()> TFormGenBillPar::Now;

// Makes a packet name from the time of day, dropping the date, so the same time on another day
// gives the same name. One second is about 0.0000116 of a day, so seven digits tell neighbouring
// seconds apart.
QString TFormGenBillPar::PacketName(TDateTime Time) {
  // The fraction's shortest decimal text, as "0.5" or "0.523148148"; its digits after "0.".
  const double fraction = Time.Value() - std::floor(Time.Value());
  const QString text = QString::number(fraction, 'g', 15);
  // Skips "0." and keeps up to seven digits: noon, 0.5, gives "П5", and 0.523148148 gives
  // "П5231481".
  return QStringLiteral("П") + text.mid(2, 7);
}

TFormGenBillPar::TFormGenBillPar(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("FormGenBillPar"));
  setWindowTitle(QStringLiteral("Создание платежного требования"));
  FRec.SetRecName(QStringLiteral("GenBillPar"));
  FRec.DeclareFields({"PMonth INT", "PYear INT", "DateReg DATETIME", "NumReg VARCHAR(15)", "DateSch DATETIME", "NumSch VARCHAR(15)"});
  const QDate today = QDate::currentDate();
  // The period is set once, here. showEvent does not reset it, so a period chosen by the user
  // remains when the same window is shown again.
  FRec.FieldByName(QStringLiteral("PMonth"))->SetAsInteger(today.month());
  FRec.FieldByName(QStringLiteral("PYear"))->SetAsInteger(today.year());

  auto* v = new QVBoxLayout(this);
  auto* period = new QHBoxLayout;
  period->addWidget(new QLabel(QStringLiteral(" Выставлено за "), this));
  EMY = new TMonthYearEdit(this);
  EMY->setObjectName(QStringLiteral("EMY"));
  period->addWidget(EMY);
  period->addStretch(1);
  v->addLayout(period);

  // Builds one date and number group and hands the two edits back through references, so both
  // groups have the same layout.
  auto group = [this](const QString& Caption, const char* Name, const char* DateName, const char* DateField, const char* NumName,
                      const char* NumField, TDateEdit*& Date, TFldEdit*& Num) {
    auto* box = new QGroupBox(Caption, this);
    box->setObjectName(QLatin1String(Name));
    auto* g = new QHBoxLayout(box);
    Date = NewBilDate(box, DateName, DateField);
    Num = NewBilEdit(box, NumName, NumField, 120);
    g->addWidget(new QLabel(QStringLiteral("Дата"), box));
    g->addWidget(Date);
    g->addWidget(new QLabel(QStringLiteral("Номер"), box));
    g->addWidget(Num);
    g->addStretch(1);
    return box;
  };
  GroupBox2 = group(QStringLiteral(" Регистрация "), "GroupBox2", "EDateReg", "DateReg", "ENumReg", "NumReg", EDateReg, ENumReg);
  GroupBox2->setTitle(QStringLiteral("Счет-фактура"));
  v->addWidget(GroupBox2);
  v->addWidget(group(QStringLiteral("Счет"), "GroupBox3", "EDateSch", "DateSch", "ENumSch", "NumSch", EDateSch, ENumSch));

  PanelPacket = new QWidget(this);
  PanelPacket->setObjectName(QStringLiteral("PanelPacket"));
  auto* p = new QGridLayout(PanelPacket);
  ENumFromAgr = new QCheckBox(QStringLiteral("По договорам"), PanelPacket);
  ENumFromAgr->setObjectName(QStringLiteral("ENumFromAgr"));
  ENumFromAgr->setChecked(true);
  EStep = new QLineEdit(QStringLiteral("1"), PanelPacket);
  EStep->setObjectName(QStringLiteral("EStep"));
  EStep->setValidator(new QIntValidator(1, 1000000, EStep));
  // Matches the checked box above. The box was checked before the toggled handler is connected, so
  // the handler does not set this first state.
  EStep->setEnabled(false);
  EPacket = new QLineEdit(PanelPacket);
  EPacket->setObjectName(QStringLiteral("EPacket"));
  p->addWidget(ENumFromAgr, 0, 0);
  p->addWidget(new QLabel(QStringLiteral("Шаг"), PanelPacket), 0, 1);
  p->addWidget(EStep, 0, 2);
  p->addWidget(new QLabel(QStringLiteral("Пакет"), PanelPacket), 1, 1);
  p->addWidget(EPacket, 1, 2);
  auto* sel = new QGroupBox(QStringLiteral(" Создать по "), PanelPacket);
  sel->setObjectName(QStringLiteral("ETypeSel"));
  auto* s = new QVBoxLayout(sel);
  // The order is the meaning of TypeSel: 0 for the current contract, 1 for the marked ones, 2 for
  // the whole selection.
  const char* items[] = {"Текущему договору", "Отмеченным", "Всей выборке"};
  for (int i = 0; i < 3; ++i) {
    ETypeSel[i] = new QRadioButton(QString::fromUtf8(items[i]), sel);
    s->addWidget(ETypeSel[i]);
  }
  ETypeSel[0]->setChecked(true);
  p->addWidget(sel, 2, 0, 1, 3);
  connect(ENumFromAgr, &QCheckBox::toggled, EStep, [this](bool On) { EStep->setEnabled(!On); });
  // Hidden unless the code that opens the window shows it; showEvent takes this as the sign
  // whether a packet name is needed.
  PanelPacket->setVisible(false);
  v->addWidget(PanelPacket);

  AddOkCancelRow(this, v, QStringLiteral("Создать"), QStringLiteral("Отказ"), BtnOk, BtnCancel);
  // Comes after all the controls are built. The month and year control is given the record by its
  // own call.
  BindControlsToRecord(this, &FRec);
  EMY->SetRecord(&FRec);
}

TFormGenBillPar::~TFormGenBillPar() = default;

int TFormGenBillPar::TypeSel() const {
  for (int i = 0; i < 3; ++i)
    if (ETypeSel[i]->isChecked()) return i;
  return 0;
}

void TFormGenBillPar::showEvent(QShowEvent* Event) {
  const TDateTime now = Now ? Now() : TDateTime::FromDateTime(QDateTime::currentDateTime());
  const TDateTime today = TDateTime::FromDate(QDate::currentDate());
  // Dates entered at an earlier showing are replaced by today, while the numbers stay.
  FRec.FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(today);
  FRec.FieldByName(QStringLiteral("DateSch"))->SetAsDateTime(today);
  EDateReg->ShowFieldValue();
  EDateSch->ShowFieldValue();
  // isHidden asks about the panel's own state, whether or not its window is already on screen. A
  // name typed earlier is overwritten.
  if (!PanelPacket->isHidden()) EPacket->setText(PacketName(now));
  adjustSize();
  TAmbForm::showEvent(Event);
}

void TFormGenBillPar::CloseQuery(bool& CanClose) {
  TAmbForm::CloseQuery(CanClose);
  // Cancelling, or a refusal by the base class, skips the checks below.
  if (!CanClose || ModalResult() != mrOk) return;
  // Moves text still being edited into FRec, because the check below reads the field and not the
  // control.
  for (TFldEdit* e : {ENumReg, ENumSch}) e->PostToField();
  EMY->IsValid();
  // A number of spaces alone counts as empty. Only the invoice number is required; NumSch may stay
  // blank.
  if (FRec.FieldByName(QStringLiteral("NumReg"))->GetAsString().trimmed().isEmpty()) {
    ShowMessage(QStringLiteral("Обязательный ввод!"));
    ENumReg->setFocus();
    CanClose = false;
  }
}
