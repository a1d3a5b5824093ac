/*
 * Shows one bank statement line with its amounts, its distribution parts and its accounting
 * entries. SetRecord binds the fields and calculates the amounts, and the two pages are set up
 * through GetPageFormClass and InitPageForm. A change on the distribution page returns through
 * PageDataChanged, which recalculates and updates Record. IsDeb decides throughout whether SumDeb
 * or SumCre is the line's amount. HdrDate has to be set before SetRecord, which turns it into
 * label text.
 */
#include "FormBankLst.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "BuhPosting.h"
#include "BuhSection.h"
#include "ClrArm.h"
#include "ClrPosting.h"
#include "CustomRef.h"
#include "FieldGrid.h"
#include "FldCheckBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FormSedLst.h"
#include "GridBankLst.h"
#include "GridClrPay.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "RefClass.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

TGridClrLineProv::TGridClrLineProv(QWidget* Parent) : TGridParProv(Parent) { setObjectName(QStringLiteral("GridClrLineProv")); }

// The region is taken from the parts when there is exactly one undeleted part. A single part for
// region 5 gives 5, while no parts or several, even all for 5, give 0 and so the own centre. The
// aggregates return a row even when nothing matches, so no check for an empty result is needed.
int LineEntriesRegion(int Line) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT count(*), min(RegionCode) FROM ClrPay WHERE BnkCode=") + SqlIntLiteral(Line) +
                           QStringLiteral(" AND COALESCE(Del,0)=0")});
  const int region = q.Fields(0)->AsInteger() == 1 ? q.Fields(1)->AsInteger() : 0;
  q.Close();
  return PostingRegion(region);
}

TFormBankLst::TFormBankLst(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormBankLst"));
  DesignCaption = QStringLiteral("Документ в выписке");
  setWindowTitle(DesignCaption);
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* grid = new QGridLayout(PMain);
  TFieldGrid left{PMain, grid};
  ENumDoc = left.Add<TFldEdit>(QStringLiteral("№ Документа"), "ENumDoc", "NumDoc");
  EDateReg = left.Add<TFldEdit>(QStringLiteral("Дата документа"), "EDateReg", "DateReg");
  // The statement date is not a field of the record, so it gets a plain label that SetRecord
  // fills. Advancing left.Row by hand keeps the next field from landing on the same row.
  grid->addWidget(new QLabel(QStringLiteral("Выписка"), PMain), left.Row, 0);
  LHdrDate = new QLabel(PMain);
  LHdrDate->setObjectName(QStringLiteral("LHdrDate"));
  grid->addWidget(LHdrDate, left.Row++, 1);
  EC_NAME = left.Add<TFldEdit>(QStringLiteral("Плательщик"), "EC_NAME", "C_NAME");
  EC_INN = left.Add<TFldEdit>(QStringLiteral("ИНН"), "EC_INN", "C_INN");
  EC_KPP = left.Add<TFldEdit>(QStringLiteral("КПП"), "EC_KPP", "C_KPP");
  EC_Account = left.Add<TFldEdit>(QStringLiteral("Р/Счет"), "EC_Account", "C_Account");
  EKorrAcc = left.Add<TFldEdit>(QStringLiteral("Кор.счет"), "EKorrAcc", "KorrAcc");
  LKorr = new QLabel(PMain);
  LKorr->setObjectName(QStringLiteral("LKorr"));
  grid->addWidget(LKorr, left.Row++, 1);
  EComm = left.Add<TFldEdit>(QStringLiteral("Основание"), "EComm", "Comm");

  TFieldGrid right{PMain, new QGridLayout()};
  // The right column spans all rows of the left one, so it can be placed only after the left one
  // is filled and left.Row is final.
  grid->addLayout(right.Grid, 0, 2, left.Row, 1);
  // SumCre is just the starting value; SetRecord binds the box to SumDeb for a debit line.
  ESum = right.Add<TFldEdit>(QStringLiteral("Cумма"), "ESum", "SumCre");
  // These boxes show calculated amounts and have no field name; RecalcAmounts sets their text.
  const auto amount = [&](const char* Name, const QString& Caption) {
    right.Grid->addWidget(new QLabel(Caption, PMain), right.Row, 0);
    auto* l = new QLabel(PMain);
    l->setObjectName(QString::fromLatin1(Name));
    l->setFrameShape(QFrame::StyledPanel);
    right.Grid->addWidget(l, right.Row++, 1);
    return l;
  };
  LSumClr = amount("LSumClr", QStringLiteral("Разнесено"));
  LSumOst = amount("LSumOst", QStringLiteral("Остаток"));
  ENotOk = new TFldCheckBox(PMain);
  ENotOk->setObjectName(QStringLiteral("ENotOk"));
  ENotOk->setText(QStringLiteral("Не выясненные"));
  ENotOk->SetFieldName(QStringLiteral("NotOk"));
  right.Grid->addWidget(ENotOk, right.Row++, 1);
  EBadSum = right.Add<TFldEdit>(QStringLiteral("Cумма невыясненных"), "EBadSum", "BadSum");
  // An operator takes two rows: the caption with the code box, and below them the label that
  // displays the name found for the code.
  const auto oper = [&](const char* Name, const char* Field, const QString& Caption) {
    auto* label = new QLabel(Caption, PMain);
    auto* e = new TAmbFldRefLookup(PMain);
    e->setObjectName(QString::fromLatin1(Name));
    e->SetFieldName(QString::fromLatin1(Field));
    e->SetLabelControl(label);
    auto* name = new TAmbLabel(PMain);
    name->setObjectName(QString::fromLatin1(Name) + QStringLiteral("Name"));
    e->SetDisplayControl(name);
    right.Grid->addWidget(label, right.Row, 0);
    right.Grid->addWidget(e, right.Row++, 1);
    right.Grid->addWidget(name, right.Row++, 1);
    return e;
  };
  EOperCode = oper("EOperCode", "OperCode", QStringLiteral("Ответственный оператор"));
  ELastOper = oper("ELastOper", "LastOper", QStringLiteral("Работал с разносками"));
  BtnSource = new QPushButton(QStringLiteral("Документ источник"), PMain);
  BtnSource->setObjectName(QStringLiteral("BtnSource"));
  right.Grid->addWidget(BtnSource, right.Row++, 1);
  grid->setColumnStretch(1, 2);
  grid->setColumnStretch(2, 1);
  connect(BtnSource, &QPushButton::clicked, this, [this] { SourceClick(); });
  // The toggled signal is also sent when code changes the box, for instance while a record is
  // shown. NotOkToggled therefore checks the record and the mode before it clears anything.
  connect(ENotOk, &QCheckBox::toggled, this, [this](bool On) { NotOkToggled(On); });
  AddControl(PMain, 0);

  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("PageControl"));
  // The order of these pages has to agree with PgClrPay and PgProv, by which the page methods
  // below tell them apart.
  Pages->AddPage(QStringLiteral("Разноска"), QStringLiteral("PGClrPay"));
  Pages->AddPage(QStringLiteral("Проводки"), QStringLiteral("PGProv"));
  AddControl(Pages, 1);
  SetPageControl(Pages);
  resize(980, 640);
}

TFormBankLst::~TFormBankLst() = default;

// Without a record the answer is SumCre, the same default the constructor gives the amount box.
QString TFormBankLst::SumField() const {
  return Record && FieldIntOf(Record, QStringLiteral("IsDeb")) == 1 ? QStringLiteral("SumDeb") : QStringLiteral("SumCre");
}

void TFormBankLst::SetRecord(TFldsRec* Rec) {
  if (Rec) {
    // The field name and the display formats are set before the base class takes the record, so
    // that the controls show the right amount in the right format.
    ESum->SetFieldName(FieldIntOf(Rec, QStringLiteral("IsDeb")) == 1 ? QStringLiteral("SumDeb") : QStringLiteral("SumCre"));
    for (const char* name : {"SumDeb", "SumCre", "BadSum", "SumClr"})
      if (auto* f = dynamic_cast<TFldNumeric*>(Rec->FindField(QString::fromLatin1(name)))) f->DisplayFormat = QStringLiteral("0.00");
  }
  TChildFormAvto::SetRecord(Rec);
  if (!Rec) return;
  // The choice of operators is limited by OperatorUsersCondition, and the condition is in place
  // before the lookup is set up.
  for (TAmbFldRefLookup* e : {EOperCode, ELastOper}) {
    e->RefUseWhere = true;
    e->ExternalWhere = OperatorUsersCondition();
    e->SetupForRef(FindRefByNumber(98), 90, nullptr, true, 4);
  }
  // A zero HdrDate stands for no date and leaves the label blank.
  LHdrDate->setText(HdrDate.Value() != 0 ? HdrDate.ToDateTime().toString(QStringLiteral("dd.MM.yyyy")) : QString());
  LKorr->setText(FieldTextOf(Rec, QStringLiteral("KorrAcc")).trimmed());
  RecalcAmounts();
}

void TFormBankLst::GetCaptionText(QString& Text) {
  Text = DesignCaption;
  if (!Record) return;
  const TFldRec* date = Record->FindField(QStringLiteral("DateReg"));
  Text = (FieldIntOf(Record, QStringLiteral("IsDeb")) == 1 ? QStringLiteral("Дебет") : QStringLiteral("Кредит")) + QStringLiteral(" от ") +
         (date && !date->IsNull() ? date->GetAsDateTime().ToDateTime().toString(QStringLiteral("dd.MM.yyyy")) : QString());
}

void TFormBankLst::RecalcAmounts() {
  FDistributed = Currency();
  if (Record) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    // Parts with Del null or 0 count as present, and a line without parts gives 0 instead of null.
    // The total is read from the database, so it reflects the stored parts.
    RunQueryLines(&q, true, {QStringLiteral("SELECT COALESCE(SUM(SumAll),0) FROM ClrPay WHERE BnkCode=") +
                             SqlIntLiteral(FieldIntOf(Record, QStringLiteral("code"))) + QStringLiteral(" AND COALESCE(Del,0)=0")});
    FDistributed = q.Fields(0)->AsCurrency();
    q.Close();
  }
  const TFldRec* sum = Record ? Record->FindField(SumField()) : nullptr;
  // A null amount counts as 0. For a line of 1000 with parts of 300 and 250 the labels show 550,00
  // and 450,00. The rest turns negative when the parts exceed the amount.
  FRest = (sum && !sum->IsNull() ? sum->GetAsCurrency() : Currency()) - FDistributed;
  LSumClr->setText(FDistributed.ToString(2, QLatin1Char(',')));
  LSumOst->setText(FRest.ToString(2, QLatin1Char(',')));
}

void TFormBankLst::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  const bool edit = IsEditMode(Mode);
  // The bank's own data stays locked in all modes. This has to follow the base call, which would
  // otherwise have the last word on these controls.
  for (QWidget* w : std::initializer_list<QWidget*>{EKorrAcc, EComm, ESum, ENumDoc, ELastOper, EC_NAME, EC_INN, EC_KPP, EC_Account})
    SetControlEnabled(w, false);
  // The state is taken from the box and not from the record, so the date and the unclear amount
  // open or lock as soon as it is ticked or cleared.
  const bool unclear = ENotOk->isChecked();
  SetControlEnabled(EDateReg, edit && unclear);
  SetControlEnabled(EBadSum, edit && unclear);
  TClrArm* arm = dynamic_cast<TClrArm*>(CurrentArm());
  // The responsible operator can be changed by a main operator alone; under another kind of arm
  // the cast gives null and the field stays locked.
  SetControlEnabled(EOperCode, edit && arm && arm->IsMainOperator());
  BtnSource->setEnabled(true);
}

void TFormBankLst::NotOkToggled(bool On) {
  // An unclear amount makes no sense once the line is no longer unclear, so it is cleared with the
  // tick. Outside edit modes the record is left alone, and merely showing a line does not change
  // it.
  if (!On && Record && IsEditMode(Mode)) {
    if (TFldRec* f = Record->FindField(QStringLiteral("BadSum"))) f->Clear();
    EBadSum->ShowFieldValue();
  }
  ApplyModeToControls();
}

bool TFormBankLst::ValidateRecord() {
  if (!Record) return true;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  const TFldRec* date = Record->FindField(QStringLiteral("DateReg"));
  // Looks for one undeleted part whose document date differs from the line's. IS DISTINCT FROM
  // also compares nulls: a dated part against an undated line counts as different, where a plain
  // <> would yield null and miss it. The casts to date ignore the time of day.
  RunQueryLines(&q, true, {QStringLiteral("SELECT 1 FROM ClrPay WHERE BnkCode=") + SqlIntLiteral(FieldIntOf(Record, QStringLiteral("code"))) +
                           QStringLiteral(" AND COALESCE(Del,0)=0 AND DocDate::date IS DISTINCT FROM ") +
                           (date && !date->IsNull() ? SqlDateLiteral(date->GetAsDateTime()) + QStringLiteral("::date") : QStringLiteral("NULL::date")) +
                           QStringLiteral(" LIMIT 1")});
  const bool wrong = !q.IsEmpty();
  q.Close();
  if (wrong) {
    ShowMessage(QStringLiteral("Дата документа не совпадает с датой разноски"));
    return false;
  }
  return TChildFormAvto::ValidateRecord();
}

void TFormBankLst::PageDataChanged(QObject* Form) {
  // Changes on the entries page do not affect the distributed amount, so they go straight to the
  // base class.
  if (qobject_cast<TGridClrPay*>(Form) && Record) {
    RecalcAmounts();
    // The new total and the current user are put into Record so that the window matches the
    // changed parts. Nothing is saved here, and without a database the user code is 0.
    Record->FieldByName(QStringLiteral("SumClr"))->SetAsCurrency(FDistributed);
    TAmbDatabase* db = CurrentDatabase();
    SetFieldOf(Record, QStringLiteral("LastOper"), Variant(db ? db->GetUserCode() : 0));
    ELastOper->ShowFieldValue();
    // A registry copy may have flagged the line unclear.
    ENotOk->ShowValue();
    EBadSum->ShowFieldValue();
    // Which fields are open depends on the unclear box, which may just have changed.
    ApplyModeToControls();
  }
  TChildFormAvto::PageDataChanged(Form);
}

TFormClass TFormBankLst::GetPageFormClass(int Index) {
  if (Index == PgClrPay) return TFormClass::Of<TGridClrPay>();
  if (Index == PgProv) return TFormClass::Of<TGridClrLineProv>();
  return {};
}

void TFormBankLst::InitPageForm(TAmbForm* Form, int Index) {
  TChildFormAvto::InitPageForm(Form, Index);
  if (auto* entries = qobject_cast<TGridClrLineProv*>(Form)) {
    const QString base = BuhState().CurBaseAcc;
    const bool deb = Record && FieldIntOf(Record, QStringLiteral("IsDeb")) == 1;
    // The page is tied to the line by the same pair, "border" and the line's code, that
    // PostClrEntries writes into its entries.
    entries->SetHTableId(QStringLiteral("border"));
    entries->SetHDocId(Record ? FieldIntOf(Record, QStringLiteral("code")) : 0);
    entries->NumField = QStringLiteral("NumDoc");
    entries->DateField = QStringLiteral("DateReg");
    entries->SumField = SumField();
    // The section's base account is preset on the side the line moves: debit when IsDeb is 1,
    // credit otherwise. The opposite side stays empty for the clerk to fill.
    entries->DefaultDeb = deb ? base : QString();
    entries->DefaultCre = deb ? QString() : base;
    entries->SumAccounts = base;
    // The region follows from the parts stored when the page is set up; without a record it is the
    // own centre's.
    entries->Region = Record ? LineEntriesRegion(FieldIntOf(Record, QStringLiteral("code"))) : PostingRegion(0);
  }
}

bool TFormBankLst::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  const bool editing = TChildFormAvto::GetPageActions(Form, Index, Result, Rec, PageMode);
  // For the distribution page the base class's set of actions is replaced, not extended, while its
  // return value is kept. The entries page keeps the base class's set.
  if (Index == PgClrPay)
    Result = IsEditMode(PageMode) ? MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actSort, actRefresh})
                                  : MakeActionSet({actView, actSort, actRefresh});
  return editing;
}

void TFormBankLst::SourceClick() {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  const QString imp = Record ? FieldTextOf(Record, QStringLiteral("ImpCode")).trimmed() : QString();
  int code = 0;
  // A line without an import code skips the query, since empty text cannot be cast to uuid.
  if (!imp.isEmpty()) {
    // When several documents share the import code, the one with the highest ID is taken.
    RunQueryLines(&q, true, {QStringLiteral("SELECT ID FROM AmbSedLst WHERE ImpCode=") + SqlStrLiteral(imp) + QStringLiteral("::uuid ORDER BY ID DESC LIMIT 1")});
    if (!q.IsEmpty()) code = q.Fields(0)->AsInteger();
    q.Close();
  }
  // Zero covers both a line without an import code and a code with no matching document. A
  // document that is found is opened for viewing.
  if (code == 0) {
    ShowMessage(QStringLiteral("Документ-источник не найден"));
    return;
  }
  EditSedDocument(code, actView);
}
