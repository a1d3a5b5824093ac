/*
 * Edits the template object of an agreement type: a block of fields on top and a page with its
 * lines below. The quantity and sum are added up from the stored lines when a record is set or the
 * lines page reports a change, and ReadLineSums then hands over to ComputeTax for the VAT and
 * total. Leaving the rate or tax editor runs ComputeTax alone. Results go into the current record
 * in memory; nothing here writes them to the database.
 */
#include "FormAgoSh.h"

#include "AmbDatabase.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "DisplayFormats.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "GridAgoSh.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtCore/QEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace {

// Tab index of the one page added in the constructor.
enum { kPageMns };

TFldEdit* Edit(QWidget* Parent, const char* Name, const char* Field) {
  auto* e = new TFldEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  e->setMaximumWidth(120);
  return e;
}

QLineEdit* Shown(QWidget* Parent, const char* Name) {
  auto* e = new QLineEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->setReadOnly(true);
  e->setMaximumWidth(120);
  return e;
}

}  // namespace

TFormAgoSh::TFormAgoSh(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormAgoSh"));
  DesignCaption = QStringLiteral("Шаблон объекта");
  setWindowTitle(DesignCaption);

  auto* top = new QWidget(this);
  auto* g = new QGridLayout(top);
  EPlnTrf = Edit(top, "EPlnTrf", "PlnTrf");
  ELstSum = Edit(top, "ELstSum", "LstSum");
  EObjCost = Edit(top, "EObjCost", "ObjCost");
  ETaxRate = Edit(top, "ETaxRate", "TaxRate");
  ETaxSum = Edit(top, "ETaxSum", "TaxSum");
  // Quantity and total are plain read-only lines without a field: they are computed for display
  // and not kept in the record.
  EQnt = Shown(top, "EQnt");
  EAllSum = Shown(top, "EAllSum");
  EMOtv = new TFldComboBox(top);
  EMOtv->setObjectName(QStringLiteral("EMOtv"));
  EMOtv->SetFieldName(QStringLiteral("MOtv"));
  EMOtv->SetIsNumeric(true);
  EMOtv->SetChoiceList({QStringLiteral("Нет;0"), QStringLiteral("Частичная;1"), QStringLiteral("Полная;2")});
  ENeedM = new TFldCheckBox(top);
  ENeedM->setObjectName(QStringLiteral("ENeedM"));
  ENeedM->SetFieldName(QStringLiteral("NeedM"));
  ENeedM->setText(QStringLiteral("Вскр.с понятыми"));
  EHasDog = new TFldCheckBox(top);
  EHasDog->setObjectName(QStringLiteral("EHasDog"));
  EHasDog->SetFieldName(QStringLiteral("hasdog"));
  EHasDog->setText(QStringLiteral("Есть собака"));
  int row = 0;
  const auto pair = [&](const char* Title, QWidget* W, int Col) {
    g->addWidget(new QLabel(QString::fromUtf8(Title), top), row, Col);
    g->addWidget(W, row, Col + 1);
  };
  pair("Тариф", EPlnTrf, 0);
  pair("Кол-во", EQnt, 2);
  ++row;
  pair("Сумма", ELstSum, 0);
  pair("Оценка", EObjCost, 2);
  ++row;
  pair("%", ETaxRate, 0);
  pair("НДС", ETaxSum, 2);
  pair("Всего", EAllSum, 4);
  ++row;
  pair("Мат.отв.", EMOtv, 0);
  g->addWidget(ENeedM, row, 2, 1, 2);
  g->addWidget(EHasDog, row, 4, 1, 2);
  g->setColumnStretch(6, 1);
  AddControl(top);

  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  Pages->AddPage(QStringLiteral("Ср-ва охраны"), QStringLiteral("PageMns"));
  AddControl(Pages, 1);
  SetPageControl(Pages);
  // Only the rate and the tax amount are watched, because the total depends on them and can be
  // typed over; the sum follows the lines.
  ETaxRate->installEventFilter(this);
  ETaxSum->installEventFilter(this);
  resize(760, 480);
}

TFormAgoSh::~TFormAgoSh() = default;

void TFormAgoSh::SetRecord(TFldsRec* Rec) {
  TChildFormAvto::SetRecord(Rec);
  // The base takes the record first, since ReadLineSums works on GetRecord.
  if (Rec) ReadLineSums();
}

void TFormAgoSh::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  // Set after the base has applied the mode, so the sum stays read-only in editing modes too: it
  // is derived from the lines and typing over it would be lost at the next reading.
  ELstSum->setReadOnly(true);
}

TFormClass TFormAgoSh::GetPageFormClass(int Index) {
  return Index == kPageMns ? TFormClass::Of<TGridAgoShMns>() : TFormClass();
}

void TFormAgoSh::PageDataChanged(QObject* Form) {
  TChildFormAvto::PageDataChanged(Form);
  // A change of the lines alters their totals, so sum, quantity, VAT and total are all worked out
  // again.
  if (GetRecord()) ReadLineSums();
}

void TFormAgoSh::ReadLineSums() {
  TFldsRec* rec = GetRecord();
  if (!rec) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT SUM(PlnQnt) PlnQnt,SUM(LstSum) LstSum FROM agrobjlstSh WHERE objcode=") +
                           SqlIntLiteral(FieldIntOf(rec, QStringLiteral("ObjKey")))});
  // An aggregate over no lines still gives one row, but with NULL in it; both an empty result and
  // NULL count as zero.
  const double qnt = q.IsEmpty() || q.Fields(0)->IsNull() ? 0 : q.Fields(0)->AsFloat();
  const Currency sum = q.IsEmpty() || q.Fields(1)->IsNull() ? Currency() : q.Fields(1)->AsCurrency();
  q.Close();
  EQnt->setText(FormatFloat(QStringLiteral("#0.##"), qnt));
  // The sum is put into the record before ComputeTax, which takes it from there.
  rec->FieldByName(QStringLiteral("LstSum"))->SetAsCurrency(sum);
  ELstSum->ShowFieldValue();
  ComputeTax();
}

// Derives the tax from sum and rate and shows the total. A zero rate leaves the tax amount as it
// is, so an amount typed by hand counts; with a rate set, a typed amount is replaced. For a sum of
// 33.33 at 18 percent: 33.33 * 18 = 599.94, divided by 100 is 5.9994.
void TFormAgoSh::ComputeTax() {
  TFldsRec* rec = GetRecord();
  if (!rec) return;
  const Currency sum = rec->FieldByName(QStringLiteral("LstSum"))->GetAsCurrency();
  const double rate = rec->FieldByName(QStringLiteral("TaxRate"))->GetAsFloat();
  // Kept to four decimals: the template's VAT is not rounded to kopecks.
  if (rate != 0)
    rec->FieldByName(QStringLiteral("TaxSum"))
        ->SetAsCurrency(sum.Mul(Currency::FromDouble(rate, TRoundMode::HalfAway), TRoundMode::HalfAway).Div(100, TRoundMode::HalfAway));
  ETaxSum->ShowFieldValue();
  EAllSum->setText(FormatCurr(QStringLiteral("#,##0.##"), sum + rec->FieldByName(QStringLiteral("TaxSum"))->GetAsCurrency()));
}

bool TFormAgoSh::eventFilter(QObject* Watched, QEvent* Event) {
  if ((Watched == ETaxRate || Watched == ETaxSum) && Event->type() == QEvent::FocusOut && GetRecord() && IsEditMode(Mode)) {
    // The editor is posted first because ComputeTax reads the record; in viewing modes neither
    // step runs and the stored tax stays.
    static_cast<TFldEdit*>(Watched)->PostToField();
    ComputeTax();
  }
  return TChildFormAvto::eventFilter(Watched, Event);
}
