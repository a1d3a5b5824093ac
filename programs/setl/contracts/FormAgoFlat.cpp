/*
 * Runs the page for the single flat of a contract. Two rows move together: the object row handed
 * in by the contract window and FSch, the history row the page owns; some editors are bound to the
 * first, the others to the second. SetRecord fills or finds the history row, edits are posted into
 * both rows, and the insert, update and delete methods pass both to WriteObjectWithHistory. Sums
 * are read back from the database after a load, a save or a change on an inner page, and on the
 * work desk they are also put into the contract's Header. Header, WorkDesk, HstCode and FlatExists
 * must be set before SetRecord, which branches on them.
 */
#include "FormAgoFlat.h"

#include "AgoWrite.h"
#include "AgrFormControls.h"
#include "AgrRecords.h"
#include "AgrRights.h"
#include "AgrSets.h"
#include "AgrSums.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "DisplayFormats.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FormNds.h"
#include "GridAgoMns.h"
#include "GridEngObj.h"
#include "SqlUtils.h"
#include "WindowActions.h"
#include "WorkRegime.h"
#include "Workplace.h"

#include <QtCore/QEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

std::function<bool(TFormAgoFlat* Page)> TFormAgoFlat::ResignHook;

namespace {

// The values are tab indexes, so they must follow the order of the AddPage calls in the
// constructor. SetRecord also loops from kPageMns to kPagePrp and relies on these two being
// adjacent and last.
enum { kPageDescr, kPageMns, kPagePrp };

QString Money(Currency X) { return FormatFloat(QStringLiteral("#,##0.00"), X.ToDouble()); }

}  // namespace

TFormAgoFlat::TFormAgoFlat(QWidget* Parent) : TChildFormAvto(Parent), FSch(std::make_unique<TObjSchRec>()) {
  setObjectName(QStringLiteral("FormAgoFlat"));
  DesignCaption = QStringLiteral("Квартира");
  setWindowTitle(DesignCaption);
  // The contract window decides when the page is written.
  NoModeCheck = true;

  auto* vat = new QWidget(this);
  vat->setObjectName(QStringLiteral("PnlNds"));
  auto* vl = new QHBoxLayout(vat);
  vl->setContentsMargins(0, 0, 0, 0);
  ESum = AgrShownLine(vat, "ESum", 110);
  ETaxSum = AgrShownLine(vat, "ETaxSum", 110);
  ETaxRate = AgrShownLine(vat, "ETaxRate", 110);
  ETotal = AgrShownLine(vat, "ETotal", 110);
  // The captions are narrow string literals in UTF-8, hence fromUtf8 when the label is made; a
  // plain Latin-1 conversion would garble the Cyrillic text.
  for (auto [text, edit] : {std::pair{"Сумма", ESum}, std::pair{"НДС", ETaxSum}, std::pair{"%", ETaxRate}, std::pair{"Всего", ETotal}}) {
    vl->addWidget(new QLabel(QString::fromUtf8(text), vat));
    vl->addWidget(edit);
  }
  BtnNds = new QPushButton(QStringLiteral("Изменить НДС"), vat);
  BtnNds->setObjectName(QStringLiteral("BtnNds"));
  BtnNewLst = new QPushButton(QStringLiteral("Переподписать"), vat);
  BtnNewLst->setObjectName(QStringLiteral("BtnNewLst"));
  vl->addWidget(BtnNds);
  vl->addWidget(BtnNewLst);
  vl->addStretch(1);
  AddControl(vat);
  LMessage = new QLabel(QStringLiteral("Нет записи о текущем состоянии объекта"), this);
  LMessage->setObjectName(QStringLiteral("LMessage"));
  // Stays hidden until SetRecord finds no history row for a flat whose status has bit 4 or bit 8.
  LMessage->setVisible(false);
  AddControl(LMessage);

  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  PageDescr = Pages->AddPage(QStringLiteral("Описание"), QStringLiteral("PageDescr"));
  PageMns = Pages->AddPage(QStringLiteral("Виды охраны"), QStringLiteral("PageMns"));
  PagePrp = Pages->AddPage(QStringLiteral("Свойства"), QStringLiteral("PagePrp"));
  auto* g = new QGridLayout(PageDescr);
  int row = 0;
  g->addWidget(new QLabel(QStringLiteral("Город"), PageDescr), row, 0);
  // AgrFieldLookup receives the member itself and fills it, while its return value is the widget
  // for the grid. The lookups must therefore exist before the event filters are installed at the
  // end of the constructor.
  g->addWidget(AgrFieldLookup(PageDescr, ETwnCode, "ETwnCode", "TwnCode", kSettlementRef, 160), row, 1, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("Район"), PageDescr), row, 3);
  g->addWidget(AgrFieldLookup(PageDescr, ERgnCode, "ERgnCode", "RgnCode", kRegionRef, 160), row++, 4, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("Улица"), PageDescr), row, 0);
  g->addWidget(AgrFieldLookup(PageDescr, EStrCode, "EStrCode", "StrCode", kStreetRef, 160), row++, 1, 1, 5);
  auto* nums = new QHBoxLayout;
  EBldNum = AgrFieldEdit(PageDescr, "EBldNum", "bldnum", 70);
  EAprNum = AgrFieldEdit(PageDescr, "EAprNum", "aprnum", 70);
  EFlrNum = AgrFieldEdit(PageDescr, "EFlrNum", "flrnum", 70);
  EEntNum = AgrFieldEdit(PageDescr, "EEntNum", "entnum", 70);
  for (auto [text, edit] : {std::pair{"Дом", EBldNum}, std::pair{"Кв.", EAprNum}, std::pair{"Эт.", EFlrNum}, std::pair{"Подъезд", EEntNum}}) {
    nums->addWidget(new QLabel(QString::fromUtf8(text), PageDescr));
    nums->addWidget(edit);
  }
  nums->addStretch(1);
  g->addLayout(nums, row++, 0, 1, 6);
  EMotv = new TFldComboBox(PageDescr);
  EMotv->setObjectName(QStringLiteral("EMotv"));
  EMotv->SetFieldName(QStringLiteral("Motv"));
  // The field holds the number after the semicolon in each choice, not the caption: picking
  // "Частичная;1" stores 1.
  EMotv->SetIsNumeric(true);
  EMotv->SetChoiceList({QStringLiteral("Нет;0"), QStringLiteral("Частичная;1"), QStringLiteral("Полная;2")});
  ECurDate = AgrFieldEdit(PageDescr, "ECurDate", "CurDate", 110);
  g->addWidget(new QLabel(QStringLiteral("Мат.отв."), PageDescr), row, 0);
  g->addWidget(EMotv, row, 1);
  g->addWidget(new QLabel(QStringLiteral("Дата изм."), PageDescr), row, 3);
  g->addWidget(ECurDate, row++, 4);

  auto* units = new QGroupBox(QStringLiteral(" Усл.установки "), PageDescr);
  auto* ul = new QHBoxLayout(units);
  EPlnTrf = AgrFieldEdit(units, "EPlnTrf", "PlnTrf", 110);
  EQnt = AgrShownLine(units, "EQnt", 110);
  ul->addWidget(new QLabel(QStringLiteral("Тариф"), units));
  ul->addWidget(EPlnTrf);
  ul->addWidget(new QLabel(QStringLiteral("Кол-во"), units));
  ul->addWidget(EQnt);
  ul->addStretch(1);
  g->addWidget(units, row++, 0, 1, 6);
  EObjCost = AgrFieldEdit(PageDescr, "EObjCost", "objcost", 110);
  EPhone = AgrFieldEdit(PageDescr, "EPhone", "Phone", 160);
  g->addWidget(new QLabel(QStringLiteral("Оценка"), PageDescr), row, 0);
  g->addWidget(EObjCost, row, 1);
  g->addWidget(new QLabel(QStringLiteral("Телефон"), PageDescr), row, 3);
  g->addWidget(EPhone, row++, 4);
  EHasDog = AgrFieldCheck(PageDescr, "EHasDog", "HasDog", QStringLiteral("Есть собака"));
  ENeedM = AgrFieldCheck(PageDescr, "ENeedM", "NeedM", QStringLiteral("Вскрытие с понятыми"));
  g->addWidget(EHasDog, row, 1);
  g->addWidget(ENeedM, row++, 4);
  EComm = AgrFieldEdit(PageDescr, "EComm", "Comm");
  g->addWidget(new QLabel(QStringLiteral("Примечание"), PageDescr), row, 0);
  g->addWidget(EComm, row++, 1, 1, 5);
  g->setRowStretch(row, 1);
  g->setColumnStretch(4, 1);
  AddControl(Pages, 1);
  SetPageControl(Pages);

  // Leaving one of these four editors triggers work in eventFilter: the tariff may cause a save,
  // the three address parts rebuild the flat's name.
  for (QWidget* w : std::initializer_list<QWidget*>{EPlnTrf, EStrCode, EBldNum, EAprNum}) w->installEventFilter(this);
  connect(BtnNds, &QPushButton::clicked, this, [this] { ChangeVat(); });
  connect(BtnNewLst, &QPushButton::clicked, this, [this] { Resign(); });
  resize(720, 520);
}

TFormAgoFlat::~TFormAgoFlat() {
  // The inner page forms go first, while FSch is still alive: the lines grid was given a pointer
  // to that row in OpenPageForm. A form already destroyed elsewhere leaves a null QPointer, and
  // deleting null does nothing.
  for (QPointer<TAmbForm>& f : PageForms) delete f.data();
  PageForms.clear();
}

void TFormAgoFlat::AcceptFieldControl(QWidget* Control, bool& Accept) {
  // These six editors show fields of the history row, so they are declined here and SetRecord
  // binds them to FSch instead. An editor added for a history field has to be put both here and in
  // SetRecord.
  for (QWidget* w : std::initializer_list<QWidget*>{EPlnTrf, EObjCost, EPhone, EHasDog, ENeedM, EComm})
    if (Control == w) Accept = false;
}

void TFormAgoFlat::SetRecord(TFldsRec* Rec) {
  if (Rec) {
    TObjSchRec& sch = *FSch;
    // FSch is one object reused for each record, so the values and keys of the previous flat must
    // go before a branch below fills it.
    sch.ClearValues();
    LMessage->setVisible(false);
    // There are three ways to get a history row: defaults for a flat that is not stored yet, the
    // row found by object and step, or, when none is found, one made up from the object row.
    // FlatExists sends a flat already stored during this adding to the second way, although Mode
    // is still actAdd.
    if (Mode == actAdd && !FlatExists) {
      if (Header)
        if (TFldRec* date = Rec->FindField(QStringLiteral("begdate"))) date->AssignValue(*Header->FieldByName(QStringLiteral("CurDate")));
      // While the contract itself is not stored, its key is 0 here; StoreWithContract puts the
      // real key into both rows later.
      SetFieldOf(Rec, QStringLiteral("AgrCode"), Variant(std::int64_t(FieldIntOf(Header, QStringLiteral("agrkey")))));
      SetFieldOf(Rec, QStringLiteral("Kind"), Variant(std::int64_t(Header ? FieldIntOf(Header, QStringLiteral("kind")) : 2)));
      SetFieldOf(Rec, QStringLiteral("CurStat"), Variant(std::int64_t(0)));
      SetFieldOf(Rec, QStringLiteral("TwnCode"), Variant(std::int64_t(AgrSets().Town)));
      SetFieldOf(Rec, QStringLiteral("RgnCode"), Variant(std::int64_t(AgrSets().Regn)));
      SetFieldOf(&sch, QStringLiteral("agrcode"), Variant(std::int64_t(FieldIntOf(Header, QStringLiteral("agrkey")))));
      SetNewRegimeDefaults(sch, AgrSets().DayInMonth, AgrSets().HolInMonth);
    } else if (ReadObjSchRow(FieldIntOf(Rec, QStringLiteral("objkey")), HstCode, sch)) {
      // A stored row without a month length takes the one from the settings, so a daymdl of 0 is
      // not left in the loaded row.
      if (sch.FieldByName(QStringLiteral("daymdl"))->GetAsFloat() == 0) sch.FieldByName(QStringLiteral("daymdl"))->SetAsFloat(AgrSets().DayInMonth);
    } else {
      SetFieldOf(&sch, QStringLiteral("sqnstat"), Variant(std::int64_t(FieldIntOf(Rec, QStringLiteral("CurStat")))));
      // With no history row to read, the three sums are carried over from the object row.
      for (const char* f : {"LstSum", "TimeSum", "PlnSum"})
        sch.FieldByName(QLatin1String(f))->SetAsCurrency(Rec->FieldByName(QLatin1String(f))->GetAsCurrency());
      if (WorkDesk && FieldIntOf(Rec, QStringLiteral("objkey")) != 0) {
        // The work desk always has its row for a stored flat.
        SetFieldOf(&sch, QStringLiteral("agrcode"), Variant(std::int64_t(FieldIntOf(Rec, QStringLiteral("AgrCode")))));
        SetNewRegimeDefaults(sch, AgrSets().DayInMonth, AgrSets().HolInMonth);
        SetFieldOf(&sch, QStringLiteral("objcode"), Variant(std::int64_t(FieldIntOf(Rec, QStringLiteral("objkey")))));
        SetFieldOf(&sch, QStringLiteral("hstcode"), Variant(std::int64_t(0)));
        // Opening a stored flat on the work desk can write to the database: the missing pending
        // row, marked by hstcode 0, is inserted here during loading.
        sch.Insert();
      } else {
        SetMode(actView);
        // 12 is bits 4 and 8 together. CurStat 4 gives 4 & 12 = 4 and shows the message; CurStat 1
        // gives 0 and the page merely turns to viewing.
        LMessage->setVisible((FieldIntOf(Rec, QStringLiteral("CurStat")) & 12) != 0);
      }
    }
    if (Mode == actCopy) {
      // Both keys are zeroed so that a later write of the copy cannot hit the rows it was copied
      // from.
      SetFieldOf(Rec, QStringLiteral("objkey"), Variant(std::int64_t(0)));
      SetFieldOf(&sch, QStringLiteral("SchKey"), Variant(std::int64_t(0)));
    }
    // The tariff is remembered as text at the moment of loading; eventFilter and
    // ActivateCurrentPage compare with it to decide whether a save is due.
    FRememberedTrf = sch.FieldByName(QStringLiteral("PlnTrf"))->GetAsCurrency().ToString();
  }
  // With a null record the editors are unbound from FSch as well, so none of them keeps showing
  // the former flat.
  for (TFldEdit* e : {EPlnTrf, EObjCost, EPhone, EComm}) e->SetRecord(Rec ? FSch.get() : nullptr);
  EHasDog->SetRecord(Rec ? FSch.get() : nullptr);
  ENeedM->SetRecord(Rec ? FSch.get() : nullptr);
  TChildFormAvto::SetRecord(Rec);
  if (!Rec) return;
  // The order matters: both calls set lstsum and the sum line, so the contract-wide figure of the
  // second one stays, while the quantity comes from the first alone.
  ReadFlatSums();
  ShowContractSums();
  EnableControls();
  if (RereadPages) {
    // The flag works once: it is lowered before the inner pages are marked, and pages not opened
    // yet are skipped because they have nothing to reread.
    RereadPages = false;
    for (int i = kPageMns; i <= kPagePrp; ++i)
      if (GetPageForm(i)) SetPageRefreshNeeded(i, true);
  }
}

// Shows a sum with its VAT and total. On the work desk rate and tax come from Header and the new
// tax goes back there; otherwise the page's own FShownRate and FShownTax serve. It changes rows in
// memory and writes nothing to the database.
void TFormAgoFlat::SetPageSum(Currency X) {
  FSch->FieldByName(QStringLiteral("lstsum"))->SetAsCurrency(X);
  ESum->setText(Money(X));
  double rate = FShownRate;
  Currency tax = FShownTax;
  if (WorkDesk && Header) {
    rate = Header->FieldByName(QStringLiteral("TaxRate"))->GetAsFloat();
    tax = Header->FieldByName(QStringLiteral("TaxSum"))->GetAsCurrency();
  }
  // A zero rate means the tax is not derived from the sum: the amount already held is kept, so a
  // VAT entered as a plain amount survives a change of the lines.
  if (rate != 0) tax = TaxOfSum(rate, X);
  if (WorkDesk && Header) {
    Header->FieldByName(QStringLiteral("TaxSum"))->SetAsCurrency(tax);
    Header->FieldByName(QStringLiteral("ObjSum"))->SetAsCurrency(X);
  } else {
    FShownTax = tax;
  }
  ETaxRate->setText(FormatFloat(QStringLiteral("#0.##"), rate));
  ETaxSum->setText(Money(tax));
  // The total is rounded after adding, with halves going away from zero: 100 plus a tax of 18.005
  // is 118.005 and shows as 118.01.
  ETotal->setText(FormatFloat(QStringLiteral("#,##0.##"), (tax + X).Round(2, TRoundMode::HalfAway).ToDouble()));
}

void TFormAgoFlat::ReadFlatSums() {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // The sums come from stored lines found by object key and step, so edits not yet written do not
  // count.
  const TObjectLineSums sums = ReadObjectLineSums(&q, FieldIntOf(GetRecord(), QStringLiteral("objkey")), HstCode);
  q.Close();
  SetPageSum(sums.LstSum);
  EQnt->setText(FormatFloat(QStringLiteral("#0.##"), sums.PlnQnt));
}

void TFormAgoFlat::ShowContractSums() {
  const int agr = FieldIntOf(Header, QStringLiteral("agrkey"));
  int step = 0;
  // The work desk reads step 0, the pending lines. A signed page takes its own HstCode and falls
  // back to the header's: with HstCode 0 and 7 in the header, step 7 is read.
  if (!WorkDesk) step = HstCode ? HstCode : FieldIntOf(Header, QStringLiteral("HstCode"));
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // Each line is rounded before adding. Two lines of 10.004 give 10.00 + 10.00 = 20.00, whereas
  // rounding their sum 20.008 would give 20.01.
  OpenPendingLineSums(&q, agr, step, QStringLiteral("SUM(ROUND(LstSum,2))"));
  const Currency lines = q.IsEmpty() ? Currency() : q.Fields(0)->AsCurrency();
  q.Close();
  if (!WorkDesk) {
    // The VAT of a signed step is shown as it was stored.
    const TStepTax tax = ReadStepTax(&q, agr, step);
    FShownRate = tax.Rate;
    FShownTax = tax.Sum;
    FSch->FieldByName(QStringLiteral("lstsum"))->SetAsCurrency(lines);
    ESum->setText(Money(lines));
    ETaxRate->setText(FormatFloat(QStringLiteral("#0.##"), tax.Rate));
    ETaxSum->setText(FormatFloat(QStringLiteral("#0.##"), tax.Sum.ToDouble()));
    ETotal->setText(FormatFloat(QStringLiteral("#,##0.##"), (tax.Sum + lines).Round(2, TRoundMode::HalfAway).ToDouble()));
    // Leaving here keeps a signed step out of SetPageSum, which would recompute the tax from the
    // rate.
    return;
  }
  SetPageSum(lines);
}

void TFormAgoFlat::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  // Runs after the base, because the base knows the mode but not the status bits and rights that
  // also decide on these controls.
  EnableControls();
}

void TFormAgoFlat::EnableControls() {
  if (!GetRecord()) return;
  const bool editable = IsEditMode(Mode) && !ModeIn(Mode, {actDelete, actView});
  for (QWidget* w : std::initializer_list<QWidget*>{EMotv, EPlnTrf, EObjCost, EPhone, EHasDog, ENeedM, EComm}) w->setEnabled(editable);
  const TAgrRights* rights = AgrRights();
  // Once SqnStat has bit 4 or 8, the address needs right 1 on top of an editing mode. SqnStat 3
  // gives 3 & 12 = 0 and leaves it open to edit; SqnStat 4 gives 4 and asks for the right.
  const bool address = editable && ((FieldIntOf(FSch.get(), QStringLiteral("SqnStat")) & 12) == 0 || (rights && rights->Allowed(1)));
  for (QWidget* w : std::initializer_list<QWidget*>{ETwnCode, ERgnCode, EStrCode, EBldNum, EAprNum, EFlrNum, EEntNum}) w->setEnabled(address);
  ECurDate->setReadOnly(true);
  BtnNds->setVisible(WorkDesk);
  BtnNds->setEnabled(ModeIn(Mode, {actAdd, actChange, actCopy}));
  const int kind = FieldIntOf(Header, QStringLiteral("kind"));
  // Without a rights object the level is false and the re-signing button stays hidden.
  const bool level = rights && (kind == 1 ? rights->LegalContractsAbove(2) : rights->IndividualContractsAbove(2));
  BtnNewLst->setVisible(WorkDesk && FieldIntOf(Header, QStringLiteral("CurStat")) != 0 && level);
}

void TFormAgoFlat::SetChecking(bool Active) {
  // The address is mandatory only while the page checks itself.
  for (TAmbFldRefLookup* e : {ETwnCode, ERgnCode, EStrCode}) e->Required = Active;
  // The house number is required along with the three lookups; the flat number is not, so a
  // building without flats can be entered.
  EBldNum->Required = Active;
}

// Rebuilds Name from the street, house and flat numbers held in the record. It leaves the name
// alone in viewing and deleting and for kinds other than 2, so editors must be posted before the
// call to be taken into account.
void TFormAgoFlat::UpdateName() {
  TFldsRec* rec = GetRecord();
  if (!rec || !IsEditMode(Mode) || ModeIn(Mode, {actView, actDelete}) || FieldIntOf(rec, QStringLiteral("kind")) != 2) return;
  SetFieldOf(rec, QStringLiteral("Name"),
             Variant(EngFlatName(AgrStreetName(FieldIntOf(rec, QStringLiteral("StrCode"))), FieldTextOf(rec, QStringLiteral("bldnum")),
                                 FieldTextOf(rec, QStringLiteral("aprnum")))));
}

bool TFormAgoFlat::ValidateRecord() {
  // Nothing is refused here; the hook serves to bring the name up to date before a save goes on.
  UpdateName();
  return true;
}

// Needs a header that already has its key. TFormAgrHead::InsertRecord calls it right after storing
// the header in the same transaction, and throws when it returns false, which undoes both.
bool TFormAgoFlat::StoreWithContract() {
  auto* obj = dynamic_cast<TAgrObjRec*>(GetRecord());
  if (!obj || !Header) return false;
  const Variant agr(std::int64_t(FieldIntOf(Header, QStringLiteral("agrkey"))));
  // The key goes into both rows anew, because they were filled while the contract could still have
  // had key 0.
  SetFieldOf(obj, QStringLiteral("AgrCode"), agr);
  SetFieldOf(FSch.get(), QStringLiteral("agrcode"), agr);
  UpdateName();
  if (!WriteObjectWithHistory(1, *obj, *FSch)) return false;
  FlatExists = true;
  // From now on the page counts as changing an existing flat, although it was opened for adding.
  ResultMode = actChange;
  return true;
}

// Undoes in memory what StoreWithContract set. The keys must go: after a rollback they name rows
// that no longer exist, and a further save would treat the flat as stored.
void TFormAgoFlat::ForgetStored() {
  if (TFldsRec* obj = GetRecord())
    if (TFldRec* key = obj->FindField(QStringLiteral("objkey"))) key->Clear();
  for (const char* f : {"SchKey", "objcode"})
    if (TFldRec* key = FSch->FindField(QLatin1String(f))) key->Clear();
  FlatExists = false;
  ResultMode = Mode;
}

namespace {
// The flat hangs on its contract's key: a contract not stored yet is stored first, and the
// flat with it.
bool StoreContractFirst(TFormAgoFlat* Page, TChildFormAvto* Host) { return Host && Host->SaveFromPage() && Page->FlatExists; }
}  // namespace

// Chooses between three routes. A contract with key 0 is saved through the host window, whose
// InsertRecord calls back StoreWithContract on this page; a flat already stored is updated;
// otherwise the flat is inserted under the existing contract.
bool TFormAgoFlat::InsertRecord(TFldsRec* Rec) {
  auto* obj = dynamic_cast<TAgrObjRec*>(Rec);
  if (!obj) return false;
  if (Header && FieldIntOf(Header, QStringLiteral("agrkey")) == 0) return StoreContractFirst(this, HostWindow());
  if (FlatExists) return UpdateRecord(Rec);
  return StoreWithContract();
}

bool TFormAgoFlat::UpdateRecord(TFldsRec* Rec) {
  auto* obj = dynamic_cast<TAgrObjRec*>(Rec);
  if (!obj) return false;
  UpdateName();
  if (Header && FieldIntOf(Header, QStringLiteral("agrkey")) == 0) return StoreContractFirst(this, HostWindow());
  // A new flat can also arrive here, since SaveAtOnce calls UpdateRecord whatever the mode; it is
  // then inserted. With Mode equal to actChange the flat was stored before the page opened, and
  // FlatExists may still be false.
  if (!FlatExists && Mode != actChange) return StoreWithContract();
  // The assignment yields true, so the flag is raised only after a successful write and the result
  // is that of the write.
  return WriteObjectWithHistory(2, *obj, *FSch) && (FlatExists = true);
}

bool TFormAgoFlat::DeleteRecord(TFldsRec* Rec) {
  auto* obj = dynamic_cast<TAgrObjRec*>(Rec);
  return obj && WriteObjectWithHistory(3, *obj, *FSch);
}

bool TFormAgoFlat::SaveAtOnce() {
  auto* obj = dynamic_cast<TAgrObjRec*>(GetRecord());
  if (!obj || !IsEditMode(Mode) || ModeIn(Mode, {actView, actDelete})) return false;
  // These editors feed FSch and are posted first, so that the check and the write see what was
  // typed even while one of them still has the focus.
  for (TFldEdit* e : {EPlnTrf, EObjCost, EPhone, EComm}) e->PostToField();
  if (!CheckBeforeSave() || !UpdateRecord(obj)) return false;
  // Rereading after the write picks up keys and values as stored and resets the remembered tariff.
  ReadStored();
  return true;
}

void TFormAgoFlat::ReadStored() {
  auto* obj = dynamic_cast<TAgrObjRec*>(GetRecord());
  if (!obj) return;
  obj->Read();
  // A rolled-back step brings the pending row back under a key of its own: the row is found
  // again by its object and step, not by the key it had.
  ReadObjSchRow(FieldIntOf(obj, QStringLiteral("objkey")), HstCode, *FSch);
  // Without this the next loss of focus would still see a changed tariff and save again.
  FRememberedTrf = FSch->FieldByName(QStringLiteral("PlnTrf"))->GetAsCurrency().ToString();
  BindControls();
  for (TFldEdit* e : {EPlnTrf, EObjCost, EPhone, EComm}) e->ShowFieldValue();
  ReadFlatSums();
  ShowContractSums();
}

TFormClass TFormAgoFlat::GetPageFormClass(int Index) {
  switch (Index) {
    case kPageMns: return TFormClass::Of<TGridAgoMns>();
    case kPagePrp: return TFormClass::Of<TGridAgoPrp>();
    default: return TFormClass();
  }
}

void TFormAgoFlat::OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) {
  // The lines grid must have the history row before the base opens it with its record. The row
  // object lives as long as the page, so the pointer stays valid across reloads of FSch.
  if (auto* lines = qobject_cast<TGridAgoMns*>(Form)) lines->SetStepRow(FSch.get());
  TChildFormAvto::OpenPageForm(Form, Index, Rec, PageMode);
}

void TFormAgoFlat::ActivateCurrentPage() {
  TChildFormAvto::ActivateCurrentPage();
  // The tariff in FSch can differ from the remembered one when the user comes back to the
  // description tab; the difference is saved at once.
  if (Pages->currentIndex() == kPageDescr && FSch->FieldByName(QStringLiteral("plntrf"))->GetAsCurrency().ToString() != FRememberedTrf)
    SaveAtOnce();
}

void TFormAgoFlat::PageDataChanged(QObject* Form) {
  TChildFormAvto::PageDataChanged(Form);
  if (!GetRecord()) return;
  ReadFlatSums();
  ShowContractSums();
}

bool TFormAgoFlat::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::FocusOut && GetRecord()) {
    if (Watched == EPlnTrf && IsEditMode(Mode)) {
      // Posting comes before the comparison, because the comparison reads the field and not the
      // editor. An unchanged tariff causes no write.
      EPlnTrf->PostToField();
      if (FSch->FieldByName(QStringLiteral("PlnTrf"))->GetAsCurrency().ToString() != FRememberedTrf) SaveAtOnce();
    } else if (Watched == EBldNum || Watched == EAprNum) {
      static_cast<TFldEdit*>(Watched)->PostToField();
      UpdateName();
    } else if (Watched == EStrCode) {
      UpdateName();
    }
  }
  // The event is passed on in each case, so the editors still handle their own loss of focus.
  return TChildFormAvto::eventFilter(Watched, Event);
}

// Finds the nearest enclosing window of the base class by walking up the parents; null when the
// page stands alone, which the callers check.
TChildFormAvto* TFormAgoFlat::HostWindow() {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* host = qobject_cast<TChildFormAvto*>(w)) return host;
  return nullptr;
}

void TFormAgoFlat::ChangeVat() {
  if (!Header) return;
  TChildFormAvto* host = HostWindow();
  // The contract is checked before the VAT dialog opens, so that a header which cannot be saved is
  // reported first.
  if (host && !host->CheckBeforeSave()) return;
  auto form = std::make_unique<TFormNds>(nullptr);
  // The dialog changes the Header record in memory without storing it; the host's save below
  // writes the new rate and sum together with the contract.
  form->WritesRecord = false;
  form->SetModeAndRecord(actChange, Header);
  if (form->ShowModal() != mrOk) return;
  if (host) host->SaveFromPage();
  // Reruns the sum with the new rate or amount, as the shown tax and total still come from before
  // the dialog.
  ShowContractSums();
  if (GetPageForm(kPageMns)) SetPageRefreshNeeded(kPageMns, true);
}

void TFormAgoFlat::Resign() {
  if (ResignHook) ResignHook(this);
}
