/*
 * Edits a contract object together with the history row of one step. The object row is the form's
 * record, the history row lives in FSch, and WriteObjectWithHistory takes both. HstCode must be
 * set before the record, because SetRecord loads FSch by it; ShowHistory then fills what depends
 * on both rows. SaveAtOnce writes and re-reads without closing the window, and serves the state
 * button, a changed tariff and changed month hours. The remembered tariff and hours decide whether
 * the last two need a save.
 */
#include "FormAgo.h"

#include "AgoWrite.h"
#include "AgrFormControls.h"
#include "AgrChangeState.h"
#include "AgrRecords.h"
#include "AgrRights.h"
#include "AgrSets.h"
#include "AgrStates.h"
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
#include "FormWrkReg.h"
#include "GridAgoMns.h"
#include "GridEngObj.h"
#include "SqlUtils.h"
#include "WindowActions.h"
#include "WorkRegime.h"
#include "Workplace.h"

#include <QtCore/QEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// These values are used as tab indexes, so their order must match the AddPage calls in the
// constructor.
enum { kPageDescr, kPageWrkReg, kPageMns, kPagePrp, kPageHst };

// A choice is a caption and its number joined by ";", as in "Полная;2".
TFldComboBox* Combo(QWidget* Parent, const char* Name, const char* Field, const QStringList& Choices) {
  auto* e = new TFldComboBox(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  e->SetIsNumeric(true);
  e->SetChoiceList(Choices);
  return e;
}

}  // namespace

TFormAgo::TFormAgo(QWidget* Parent) : TChildFormAvto(Parent), FSch(std::make_unique<TObjSchRec>()) {
  setObjectName(QStringLiteral("FormAgo"));
  DesignCaption = QStringLiteral("Объект");
  setWindowTitle(DesignCaption);

  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  PageDescr = Pages->AddPage(QStringLiteral("Описание"), QStringLiteral("PageDescr"));
  PageWrkReg = Pages->AddPage(QStringLiteral("Режим работы"), QStringLiteral("PageWrkReg"));
  PageMns = Pages->AddPage(QStringLiteral("Виды охраны"), QStringLiteral("PageMns"));
  PagePrp = Pages->AddPage(QStringLiteral("Свойства"), QStringLiteral("PagePrp"));
  PageHst = Pages->AddPage(QStringLiteral("История"), QStringLiteral("PageHst"));

  auto* g = new QGridLayout(PageDescr);
  int row = 0;
  EName = AgrFieldEdit(PageDescr, "EName", "name");
  EPrmFlg = Combo(PageDescr, "EPrmFlg", "PrmFlg", {QStringLiteral("Объект;0"), QStringLiteral("Помещение;1")});
  g->addWidget(new QLabel(QStringLiteral("Название"), PageDescr), row, 0);
  g->addWidget(EName, row, 1, 1, 4);
  g->addWidget(EPrmFlg, row++, 5);
  g->addWidget(new QLabel(QStringLiteral("Город"), PageDescr), row, 0);
  g->addWidget(AgrFieldLookup(PageDescr, ETwnCode, "ETwnCode", "TwnCode", kSettlementRef, 160, true), row, 1, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("Район"), PageDescr), row, 3);
  g->addWidget(AgrFieldLookup(PageDescr, ERgnCode, "ERgnCode", "RgnCode", kRegionRef, 160, true), row++, 4, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("Улица"), PageDescr), row, 0);
  g->addWidget(AgrFieldLookup(PageDescr, EStrCode, "EStrCode", "StrCode", kStreetRef, 160, true), row++, 1, 1, 5);
  auto* nums = new QHBoxLayout;
  EBldNum = AgrFieldEdit(PageDescr, "EBldNum", "bldnum", 70);
  EAprNum = AgrFieldEdit(PageDescr, "EAprNum", "aprnum", 70);
  EFlrNum = AgrFieldEdit(PageDescr, "EFlrNum", "flrnum", 70);
  EEntNum = AgrFieldEdit(PageDescr, "EEntNum", "entnum", 70);
  for (auto [text, edit] : {std::pair{"Дом", EBldNum}, std::pair{"№ кв.(ком.)", EAprNum}, std::pair{"Этаж", EFlrNum},
                            std::pair{"Подъезд", EEntNum}}) {
    nums->addWidget(new QLabel(QString::fromUtf8(text), PageDescr));
    nums->addWidget(edit);
  }
  nums->addStretch(1);
  g->addLayout(nums, row++, 0, 1, 6);
  EMotv = Combo(PageDescr, "EMotv", "Motv", {QStringLiteral("Нет;0"), QStringLiteral("Частичная;1"), QStringLiteral("Полная;2")});
  g->addWidget(new QLabel(QStringLiteral("Мат.ответственность"), PageDescr), row, 0);
  g->addWidget(EMotv, row, 1);
  EPhone = AgrFieldEdit(PageDescr, "EPhone", "Phone", 160);
  g->addWidget(new QLabel(QStringLiteral("Телефон"), PageDescr), row, 3);
  g->addWidget(EPhone, row++, 4, 1, 2);
  EState = new QLineEdit(PageDescr);
  EState->setObjectName(QStringLiteral("EState"));
  EState->setReadOnly(true);
  ECurDate = AgrFieldEdit(PageDescr, "ECurDate", "CurDate", 110);
  BtnState1 = new QPushButton(QStringLiteral("Приостановить"), PageDescr);
  BtnState1->setObjectName(QStringLiteral("BtnState1"));
  g->addWidget(new QLabel(QStringLiteral("Состояние"), PageDescr), row, 0);
  g->addWidget(EState, row, 1);
  g->addWidget(BtnState1, row, 2);
  g->addWidget(new QLabel(QStringLiteral("Дата изм."), PageDescr), row, 3);
  g->addWidget(ECurDate, row++, 4);
  EPlnTrf = AgrFieldEdit(PageDescr, "EPlnTrf", "PlnTrf", 110);
  EQntUU = new QLineEdit(PageDescr);
  EQntUU->setObjectName(QStringLiteral("EQntUU"));
  EQntUU->setReadOnly(true);
  EQntUU->setMaximumWidth(110);
  ELstSum = AgrFieldEdit(PageDescr, "ELstSum", "lstsum", 110);
  g->addWidget(new QLabel(QStringLiteral("Тариф"), PageDescr), row, 0);
  g->addWidget(EPlnTrf, row, 1);
  g->addWidget(new QLabel(QStringLiteral("Кол-во УУ"), PageDescr), row, 3);
  g->addWidget(EQntUU, row++, 4);
  g->addWidget(new QLabel(QStringLiteral("Сумма"), PageDescr), row, 0);
  g->addWidget(ELstSum, row++, 1);

  PnlFlat = new QWidget(PageDescr);
  PnlFlat->setObjectName(QStringLiteral("PnlFlat"));
  auto* fl = new QHBoxLayout(PnlFlat);
  fl->setContentsMargins(0, 0, 0, 0);
  EHasDog = AgrFieldCheck(PnlFlat, "EHasDog", "HasDog", QStringLiteral("Есть собака"));
  ENeedM = AgrFieldCheck(PnlFlat, "ENeedM", "NeedM", QStringLiteral("Вскрытие с понятыми"));
  EObjCost = AgrFieldEdit(PnlFlat, "EObjCost", "ObjCost", 110);
  fl->addWidget(EHasDog);
  fl->addWidget(ENeedM);
  fl->addWidget(new QLabel(QStringLiteral("Сумма оценки"), PnlFlat));
  fl->addWidget(EObjCost);
  fl->addStretch(1);
  g->addWidget(PnlFlat, row++, 0, 1, 6);
  EComm = AgrFieldEdit(PageDescr, "EComm", "Comm");
  g->addWidget(new QLabel(QStringLiteral("Прим."), PageDescr), row, 0);
  g->addWidget(EComm, row++, 1, 1, 5);
  g->setRowStretch(row, 1);
  g->setColumnStretch(4, 1);

  // The pages are registered only after the description page has its controls.
  AddControl(Pages, 1);
  SetPageControl(Pages);
  // Losing focus on the tariff may trigger a save, which eventFilter decides.
  EPlnTrf->installEventFilter(this);
  connect(BtnState1, &QPushButton::clicked, this, [this] { ToggleState(); });
  resize(720, 520);
}

// Deleting the pages in the body works because members such as FSch are destroyed only after it
// ends. A page that is already gone has left a null QPointer, and deleting null does nothing.
TFormAgo::~TFormAgo() {
  // The pages may still point at the history row while they go.
  for (QPointer<TAmbForm>& f : PageForms) delete f.data();
  PageForms.clear();
}

TAgrObjRec* TFormAgo::ObjRec() { return dynamic_cast<TAgrObjRec*>(GetRecord()); }

// Refusing them keeps the base form from tying them to the object row. The list must name the same
// seven controls that SetRecord binds to FSch, or a control would edit the wrong row.
void TFormAgo::AcceptFieldControl(QWidget* Control, bool& Accept) {
  // These edit the history row, bound to it by the window.
  for (QWidget* W : std::initializer_list<QWidget*>{EComm, EPhone, EPlnTrf, EObjCost, ELstSum, EHasDog, ENeedM})
    if (Control == W) Accept = false;
}

void TFormAgo::SetRecord(TFldsRec* Rec) {
  if (Rec) {
    TObjSchRec& sch = *FSch;
    if (Mode == actAdd) {
      // A new object starts from an empty history row that carries the contract and step codes and
      // the default regime from the settings.
      sch.ClearValues();
      SetFieldOf(&sch, QStringLiteral("agrcode"), Variant(std::int64_t(FieldIntOf(Rec, QStringLiteral("agrcode")))));
      SetFieldOf(&sch, QStringLiteral("hstcode"), Variant(std::int64_t(HstCode)));
      SetNewRegimeDefaults(sch, AgrSets().DayInMonth, AgrSets().HolInMonth);
    } else if (ReadObjSchRow(FieldIntOf(Rec, QStringLiteral("objkey")), HstCode, sch)) {
      // A day model of zero is replaced in memory by the configured number of days; the stored row
      // changes only with the next save.
      if (sch.FieldByName(QStringLiteral("daymdl"))->GetAsFloat() == 0)
        sch.FieldByName(QStringLiteral("daymdl"))->SetAsFloat(AgrSets().DayInMonth);
    } else {
      // No row of this step: the object's own state and sums, to look at only.
      SetFieldOf(&sch, QStringLiteral("sqnstat"), Variant(std::int64_t(FieldIntOf(Rec, QStringLiteral("CurStat")))));
      for (const char* f : {"LstSum", "TimeSum", "PlnSum"})
        sch.FieldByName(QLatin1String(f))->SetAsCurrency(Rec->FieldByName(QLatin1String(f))->GetAsCurrency());
      // View mode makes EnableControls lock the inputs, since there is no history row of this step
      // to edit.
      SetMode(actView);
    }
  }
  // A null record unbinds the controls from FSch, which is how ShowAgoForm lets go before the
  // window is destroyed.
  for (QWidget* W : std::initializer_list<QWidget*>{EComm, EPhone, EPlnTrf, EObjCost, ELstSum})
    static_cast<TFldEdit*>(W)->SetRecord(Rec ? FSch.get() : nullptr);
  EHasDog->SetRecord(Rec ? FSch.get() : nullptr);
  ENeedM->SetRecord(Rec ? FSch.get() : nullptr);
  // FSch is filled and bound before the base form takes the record, so whatever the base sets off
  // already finds the step's values.
  TChildFormAvto::SetRecord(Rec);
  if (Rec) ShowHistory();
}

void TFormAgo::ShowHistory() {
  TFldsRec* rec = GetRecord();
  const int kind = FieldIntOf(rec, QStringLiteral("kind"));
  ShowState();
  {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    // Sums the quantities of the object's lines in this step. Lines with bit 2 in SqnStat are left
    // out: a line with state 1 counts, one with 2 or 3 does not. COALESCE gives 0 for an object
    // without lines.
    RunQueryLines(&q, true,
                  {QStringLiteral("SELECT COALESCE(SUM(PlnQnt),0) FROM AgrObjLst WHERE ObjCode=") +
                   SqlIntLiteral(FieldIntOf(rec, QStringLiteral("objkey"))) + QStringLiteral(" AND HstCode=") + SqlIntLiteral(HstCode) +
                   QStringLiteral(" AND (SqnStat & 2)=0")});
    EQntUU->setText(FormatFloat(QStringLiteral("#0.##"), q.IsEmpty() ? 0 : q.Fields(0)->AsFloat()));
    q.Close();
  }
  // Taken right after loading, so that later comparisons see only the user's changes.
  Remember();
  // Kind 1 needs a typed name; for kind 2 ValidateRecord builds a missing one from the address.
  EName->Required = kind == 1;
  // The history tab appears once CurStat has bit 4 or 8: 5 & 12 is 4 and shows it, 3 & 12 is 0 and
  // hides it.
  Pages->setTabVisible(kPageHst, (FieldIntOf(rec, QStringLiteral("CurStat")) & 12) != 0);
  PnlFlat->setVisible(kind == 2);
  for (TFldEdit* e : {EComm, EPhone, EPlnTrf, EObjCost, ELstSum}) e->ShowFieldValue();
  EnableControls();
}

// The tariff is kept as text and the month hours as a number, the same forms in which eventFilter
// and ActivateCurrentPage compare them.
void TFormAgo::Remember() {
  FRememberedTrf = FSch->FieldByName(QStringLiteral("PlnTrf"))->GetAsCurrency().ToString();
  FRememberedMonth = FSch->FieldByName(QStringLiteral("monthtime"))->GetAsFloat();
}

// Shows the higher of the contract's and the object's state numbers, so the caption may describe
// the contract rather than the object.
void TFormAgo::ShowState() {
  const int stat = FieldIntOf(FSch.get(), QStringLiteral("SqnStat"));
  EState->setText(AgrStateCaption(qMax(ContractStateOf(stat), ObjectStateOf(stat))));
}

void TFormAgo::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  // Runs after the base form, so the rules that depend on the object's state have the last word.
  EnableControls();
}

void TFormAgo::EnableControls() {
  // The mode may be applied while no record is set; there is no state to judge by then.
  if (!GetRecord() || !FSch) return;
  const int o = ObjectStateOf(FieldIntOf(FSch.get(), QStringLiteral("SqnStat")));
  const bool editable = !ModeIn(Mode, {actDelete, actView});
  // Object state 1 offers suspension and state 2 resumption; in other states the button is hidden.
  BtnState1->setVisible(editable && (o == 1 || o == 2));
  BtnState1->setText(o == 2 ? QStringLiteral("Возобновить") : QStringLiteral("Приостановить"));
  for (QWidget* w : std::initializer_list<QWidget*>{EMotv, EComm, EPhone}) w->setEnabled(editable);
  const TAgrRights* rights = AgrRights();
  // The name and address are open while the object's state is 0; later they need right 0, and
  // missing rights count as refused.
  const bool address = editable && (o == 0 || (rights && rights->Allowed(0)));
  for (QWidget* w : std::initializer_list<QWidget*>{EName, EPrmFlg, ETwnCode, ERgnCode, EStrCode, EBldNum, EAprNum, EFlrNum, EEntNum})
    w->setEnabled(address);
  for (TFldEdit* e : {EPlnTrf, EObjCost}) e->setReadOnly(!editable);
  EHasDog->setEnabled(editable);
  ENeedM->setEnabled(editable);
  // The sum is calculated from the lines by ReadLineSums, so it stays read-only even while
  // editing.
  ELstSum->setReadOnly(true);
  ECurDate->setReadOnly(true);
}

// Never refuses a record; it only fills a blank name of a kind 2 object from street, house and
// flat number. A name that is already there is kept.
bool TFormAgo::ValidateRecord() {
  TFldsRec* rec = GetRecord();
  if (rec && FieldIntOf(rec, QStringLiteral("kind")) == 2 && FieldTextOf(rec, QStringLiteral("name")).trimmed().isEmpty())
    SetFieldOf(rec, QStringLiteral("name"),
               Variant(EngFlatName(AgrStreetName(FieldIntOf(rec, QStringLiteral("StrCode"))), FieldTextOf(rec, QStringLiteral("bldnum")),
                                   FieldTextOf(rec, QStringLiteral("aprnum")))));
  return true;
}

// The first argument of WriteObjectWithHistory selects the operation: 1 here, 2 for an update, 3
// for a delete. A record of another type gives false and nothing is written.
bool TFormAgo::InsertRecord(TFldsRec* Rec) {
  auto* obj = dynamic_cast<TAgrObjRec*>(Rec);
  return obj && WriteObjectWithHistory(1, *obj, *FSch);
}

bool TFormAgo::UpdateRecord(TFldsRec* Rec) {
  auto* obj = dynamic_cast<TAgrObjRec*>(Rec);
  if (!obj) return false;
  // SaveAtOnce calls this method directly, so the name is completed here before the write.
  ValidateRecord();
  return WriteObjectWithHistory(2, *obj, *FSch);
}

bool TFormAgo::DeleteRecord(TFldsRec* Rec) {
  auto* obj = dynamic_cast<TAgrObjRec*>(Rec);
  return obj && WriteObjectWithHistory(3, *obj, *FSch);
}

bool TFormAgo::SaveAtOnce() {
  TAgrObjRec* obj = ObjRec();
  if (!obj || !IsEditMode(Mode)) return false;
  // Text still being typed is moved into FSch first; otherwise the write would take the old
  // values.
  for (TFldEdit* e : {EPlnTrf, EComm, EPhone, EObjCost}) e->PostToField();
  if (!CheckBeforeSave()) return false;
  if (!UpdateRecord(obj)) return false;
  // Both rows are read back so that the window goes on with the stored values.
  obj->Read();
  ReadObjSchRow(FieldIntOf(obj, QStringLiteral("objkey")), HstCode, *FSch);
  // Renewed after the re-read, so the change just saved does not trigger another save.
  Remember();
  BindControls();
  // These edits belong to FSch and not to the object row, so they are refreshed separately.
  for (TFldEdit* e : {EComm, EPhone, EPlnTrf, EObjCost, ELstSum}) e->ShowFieldValue();
  return true;
}

TFormClass TFormAgo::GetPageFormClass(int Index) {
  switch (Index) {
    case kPageWrkReg: return TFormClass::Of<TFormWrkReg>();
    case kPageMns: return TFormClass::Of<TGridAgoMns>();
    case kPagePrp: return TFormClass::Of<TGridAgoPrp>();
    case kPageHst: return TFormClass::Of<TGridHstObj>();
    default: return TFormClass();
  }
}

// The regime page edits the step's history row directly; the other pages work from the object row.
TFldsRec* TFormAgo::GetPageRecord(int Index) { return Index == kPageWrkReg ? FSch.get() : GetRecord(); }

void TFormAgo::OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) {
  // The step row and the write flag are set before the base call opens the page. With WritesRecord
  // off, the regime page leaves its changes in FSch, and this form writes them along with the
  // object.
  if (auto* lines = qobject_cast<TGridAgoMns*>(Form)) lines->SetStepRow(FSch.get());
  if (auto* regime = qobject_cast<TFormWrkReg*>(Form)) regime->WritesRecord = false;
  TChildFormAvto::OpenPageForm(Form, Index, Rec, PageMode);
}

void TFormAgo::ActivateCurrentPage() {
  // The page being left is noted before FLastPage is overwritten. Only a move from the regime page
  // straight to the description compares the hours: 160 remembered and 168 now leads to a save.
  const int previous = FLastPage;
  FLastPage = Pages->currentIndex();
  TChildFormAvto::ActivateCurrentPage();
  // Month hours changed on the regime page are written as soon as the user is back.
  if (FLastPage == kPageDescr && previous == kPageWrkReg && IsEditMode(Mode) &&
      FSch->FieldByName(QStringLiteral("monthtime"))->GetAsFloat() != FRememberedMonth)
    SaveAtOnce();
}

void TFormAgo::MarkLinesForReread() {
  // A page whose window has not been made yet has nothing to refresh.
  if (GetPageForm(kPageMns)) SetPageRefreshNeeded(kPageMns, true);
}

bool TFormAgo::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == EPlnTrf && Event->type() == QEvent::FocusOut && IsEditMode(Mode) && GetRecord()) {
    // The filter sees the event before the edit does, so the typed tariff has to be posted here to
    // be compared.
    EPlnTrf->PostToField();
    // When the focus goes to OK, saving is left to that button.
    const bool toOk = QApplication::focusWidget() == BtnOk;
    auto* lines = qobject_cast<TGridAgoMns*>(GetPageForm(kPageMns));
    const bool hasLines = lines && Pages->isTabVisible(kPageMns) && lines->qSelect->Active() && !lines->qSelect->IsEmpty();
    // The order of the conditions matters: SaveAtOnce runs only for a changed tariff with lines
    // present, and the lines are marked for rereading only after a successful save with their page
    // in front.
    if (!toOk && hasLines && FSch->FieldByName(QStringLiteral("PlnTrf"))->GetAsCurrency().ToString() != FRememberedTrf &&
        SaveAtOnce() && Pages->currentIndex() == kPageMns)
      MarkLinesForReread();
  }
  // The event is passed on in every case, so the edit still handles its own loss of focus.
  return TChildFormAvto::eventFilter(Watched, Event);
}

void TFormAgo::ToggleState() {
  TObjSchRec& sch = *FSch;
  const int stat = FieldIntOf(&sch, QStringLiteral("SqnStat"));
  // The contract and line bits stay as they are; only the object's turn.
  const int objectBits = (stat & 12) == 4 ? 8 : 4;
  // Bits 4 and 8 swap while the rest is kept: state 5 becomes (5 & ~12) | 8 = 9, and the next
  // press turns 9 back into 5.
  SetFieldOf(&sch, QStringLiteral("SqnStat"), Variant(std::int64_t((stat & ~12) | objectBits)));
  if (!SaveAtOnce()) {
    // After a failed save the old state returns to FSch, so the row in memory does not claim a
    // change that was refused.
    SetFieldOf(&sch, QStringLiteral("SqnStat"), Variant(std::int64_t(stat)));
    return;
  }
  ShowState();
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // The state is taken from FSch again because SaveAtOnce has re-read the row since it was set.
  SetObjectStateProc(&q, FieldIntOf(GetRecord(), QStringLiteral("objkey")), HstCode, FieldIntOf(&sch, QStringLiteral("SqnStat")));
  EnableControls();
  MarkLinesForReread();
}

// Puts the sum of the lines into FSch as well as on screen, so the next save carries it. The
// quantity has no bound field and goes straight into its line edit.
void TFormAgo::ReadLineSums() {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  const TObjectLineSums sums = ReadObjectLineSums(&q, FieldIntOf(GetRecord(), QStringLiteral("objkey")), HstCode);
  q.Close();
  FSch->FieldByName(QStringLiteral("lstsum"))->SetAsCurrency(sums.LstSum);
  ELstSum->ShowFieldValue();
  EQntUU->setText(FormatFloat(QStringLiteral("#0.##"), sums.PlnQnt));
}

void TFormAgo::PageDataChanged(QObject* Form) {
  TChildFormAvto::PageDataChanged(Form);
  // A page may report a change while no record is set; there is no object key to sum by then.
  if (GetRecord()) ReadLineSums();
}

bool ShowAgoForm(int Mode, TAgrObjRec* Obj, int HstCode) {
  auto form = std::make_unique<TFormAgo>(nullptr);
  // The step must be known before the record is set, because SetRecord reads the history row by
  // it.
  form->HstCode = HstCode;
  form->SetModeAndRecord(Mode, Obj);
  const bool ok = form->ShowModal() == mrOk;
  // Obj belongs to the caller, so the window lets go of it, and of FSch in its controls, before it
  // is destroyed.
  form->SetRecord(nullptr);
  return ok;
}
