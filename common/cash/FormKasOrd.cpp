/*
 * Builds and runs the edit window of a cash order, with pages for accounting entries, payments and
 * CBC lines. BindControls fills the controls from Record and stores the starting date, sum,
 * correspondent kind and purpose; the controls' write handlers compare against these to tell a
 * real change from a repeated post. Changes then spread outwards: taxes are recalculated, entries
 * are regenerated or redated through the KasOrdHooks functions and the entries page, and grids are
 * reopened. The pages find the window through their parents and, on reopening, call back to relock
 * its controls. Posting by the Stat box has its own path, which stores the order and its entries
 * in one transaction.
 */
#include "FormKasOrd.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "BilCashSections.h"
#include "BilFormControls.h"
#include "BillPrint.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "Budget.h"
#include "CashRefs.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "Employee.h"
#include "FieldControls.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "Firm.h"
#include "FormKasCBC.h"
#include "KasOrdLogic.h"
#include "KasPrint.h"
#include "PrKOForm.h"
#include "KasRecords.h"
#include "KasSection.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "RspFormControls.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "BuhPosting.h"

#include <QtCore/QEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

namespace KasOrdHooks {
// The window tests each hook before calling it, so an unassigned one is skipped. The results of
// GeneratePostings are not used here; StatementAdvanceDocs returns whether AfterPostingsChanged
// has to run once the transaction is over.
std::function<bool(TFormKasOrd& Form)> GeneratePostings;
std::function<void(TFormKasOrd& Form, bool& CanClose)> CheckEntriesOnClose;
std::function<void(TFormKasOrd& Form)> AfterPostingsChanged;
std::function<bool(TFormKasOrd& Form)> StatementAdvanceDocs;
}  // namespace KasOrdHooks

namespace {

// The values are tab positions in PageControl1, so they must keep to the order in which the
// constructor adds the pages: the КБК page comes right after those made by NewCashDocPages, then
// Ведомости.
enum { kPageEntries = 0, kPagePays = 1, kPageCbc = 2, kPageStatements = 3 };

// Climbs the parent chain and returns the nearest ancestor of type T. Without one it tries Master,
// and the result is null when that is of another type too, so callers have to test it.
template <class T>
T* HostOf(QWidget* W, QObject* Master) {
  for (QWidget* p = W ? W->parentWidget() : nullptr; p; p = p->parentWidget())
    if (auto* f = qobject_cast<T*>(p)) return f;
  return qobject_cast<T*>(Master);
}

// Null when there is no current arm or its "Bil" section is of another class. The payment grid's
// getters then fall back to an empty text or 0.
TBilKasSection* KasBilSection() {
  TVirtualArm* arm = CurrentVirtualArm();
  return arm ? dynamic_cast<TBilKasSection*>(arm->SectionByName(QStringLiteral("Bil"))) : nullptr;
}

// The subdivision of an employee, when the employees' table has one.
int EmployeeSubdivision(int Code) {
  // Code 0, an unknown reference or a table without SbdCode ends with 0 before any query is built,
  // so the SELECT never names a column the database lacks.
  TCustomRef* ref = FindRefByNumber(kEmployeeRef);
  const QString table = ref ? ref->GetTableName() : QString();
  if (Code == 0 || table.isEmpty() || !ColumnExists(CurrentDatabaseName(), table, QStringLiteral("SbdCode"))) return 0;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // The reference names its own key column (the employees' is keyemp).
  const QString key = ref->FieldName(RefRoleCode);
  q.SQL().Assign({QStringLiteral("SELECT SbdCode FROM ") + QuoteSqlIdent(table.toLower(), 0) + QStringLiteral(" WHERE ") +
                  QuoteSqlIdent((key.isEmpty() ? QStringLiteral("Code") : key).toLower(), 0) + QLatin1Char('=') + SqlIntLiteral(Code)});
  RunQuery(&q, true);
  // A missing employee and a NULL subdivision both give 0, which CorrCodeChosen reads as "leave
  // the order's division alone".
  return q.IsEmpty() || q.Fields(0)->IsNull() ? 0 : q.Fields(0)->AsInteger();
}

}  // namespace

// ==== entries page ====

TGridParProvKO::TGridParProvKO(QWidget* Parent) : TGridParProv(Parent) { setObjectName(QStringLiteral("GridParProvKO")); }

TFormKasOrd* TGridParProvKO::Doc() { return HostOf<TFormKasOrd>(this, MasterWindow.data()); }

// The order's own centre wins; an order with RegCode 0 falls back to the centre this workplace
// belongs to.
int TGridParProvKO::GetRegCode() {
  const int reg = FieldIntOf(MasterRecord, "RegCode");
  return reg != 0 ? reg : OwnCouNo();
}

// The base class decides the action and may replace it, as Action is passed by reference. The code
// before the base call therefore prepares shared state for the choice, and the code after it looks
// at the action that came out.
void TGridParProvKO::CheckAction(int& Action, const Variant& Key) {
  TFormKasOrd* doc = Doc();
  THboRefClass* templates = Action == actByTemplate ? BuhHboRef() : nullptr;
  // The destructor undoes the shared state on each way out: the early return for summed rows, the
  // normal end and an exception from the base call. Without it a failed choice would leave the
  // template list filtered for the next window.
  struct TScope {
    TFormKasOrd* Doc;
    THboRefClass* Templates;
    ~TScope() {
      if (Doc) Doc->EntriesChecking = false;
      // The template list is limited to the order's source and offers "Сохранить" only while
      // this choice runs.
      if (Templates) {
        Templates->SelectSrcFin = 0;
        GlbHboQuickSave = false;
      }
    }
  } scope{doc, templates};
  // The summed rows of the statements' documents are no entries of the order.
  if ((Action == actChange || Action == actDelete || Action == actCopy) && IsDataSetActive() && HasRecords())
    if (TField* key = GetDataSet()->FindField(QStringLiteral("KeyProv")); key && key->AsInteger() < 0) {
      Action = actNone;
      return;
    }
  // While this is set, SetChecking stops requiring the source of finance but requires the number
  // and registration date even of an order that is not posted. It has to be set before the base
  // call for the check to see it.
  if (doc) doc->EntriesChecking = true;
  if (templates) {
    templates->SelectSrcFin = SrcFinBit(FieldIntOf(MasterRecord, "SrcFin"));
    // Only advance's window stores itself after a quick choice.
    GlbHboQuickSave = doc && doc->IsAdvance();
    // Cleared ahead of the base call, so that a choice ended by an exception does not leave the
    // mark of an earlier quick choice.
    QuickTemplate = false;
  }
  TGridParProv::CheckAction(Action, Key);
  if (templates) QuickTemplate = Action == actByTemplate && templates->LastChoiceQuick;
}

// ==== payments page ====

TGridKasOrdPay_::TGridKasOrdPay_(QWidget* Parent) : TGridPayGroup(Parent) { setObjectName(QStringLiteral("GridKasOrdPay_")); }

// The sum to be paid is SumDoc less TaxPaySum, and a missing or NULL field counts as zero. With
// SumDoc 1000.00 and TaxPaySum 50.00 the result is 950.00.
Currency TGridKasOrdPay_::GetDocSum() {
  const TFldRec* sum = MasterRecord ? MasterRecord->FindField(QStringLiteral("SumDoc")) : nullptr;
  Currency total = sum && !sum->IsNull() ? sum->GetAsCurrency() : Currency();
  if (const TFldRec* tax = MasterRecord ? MasterRecord->FindField(QStringLiteral("TaxPaySum")) : nullptr; tax && !tax->IsNull())
    total = total - tax->GetAsCurrency();
  return total;
}

int TGridKasOrdPay_::GetDirection() { return FieldIntOf(MasterRecord, "FlgDir"); }
int TGridKasOrdPay_::GetOwnCode() { return CurrentFirmCode(); }

// Kind 0 stands for "Прочие" in the order and has no reference behind it, so payments treat it as
// kind 1. GetPlaceText and GetBillPlaces go through this method and get the same substitution.
int TGridKasOrdPay_::GetCorrRefKind() {
  const int kind = FieldIntOf(MasterRecord, "SprKor");
  return kind == 0 ? 1 : kind;
}

int TGridKasOrdPay_::GetCorrCode() { return FieldIntOf(MasterRecord, "CodeKor"); }

QString TGridKasOrdPay_::GetPlaceText() {
  TBilKasSection* bil = KasBilSection();
  if (!bil) return {};
  // Kinds 2 and 3 have places of their own; kind 1 and any further kind share PlacePayIn.
  const int kind = GetCorrRefKind();
  return kind == 2 ? bil->QPlacePayIn : kind == 3 ? bil->EPlacePayIn : bil->PlacePayIn;
}

QString TGridKasOrdPay_::GetBillPlaces() {
  TBilKasSection* bil = KasBilSection();
  return bil ? bil->BillPlacesOf(GetCorrRefKind()) : QString();
}

int TGridKasOrdPay_::GetPayType() {
  TBilKasSection* bil = KasBilSection();
  return bil ? bil->DefCodeTPay : 0;
}

// The base call goes first because it may change or cancel the action. An added line then takes
// the tax rate and sum from the order, while a copied one is not given them here; both get the
// order's centre in Reg.
void TGridKasOrdPay_::CheckAction(int& Action, const Variant& Key) {
  TGridPayGroup::CheckAction(Action, Key);
  if (!DataRec || (Action != actAdd && Action != actCopy)) return;
  if (Action == actAdd)
    for (const char* name : {"TaxPayRate", "TaxPaySum"})
      if (TFldRec* dst = DataRec->FindField(QLatin1String(name)))
        if (const TFldRec* src = MasterRecord ? MasterRecord->FindField(QLatin1String(name)) : nullptr) dst->AssignValue(*src);
  SetFieldOf(DataRec, "Reg", Variant(FieldIntOf(MasterRecord, "RegCode")));
}

// The order's correspondent may be changed only while it has no payments, so each opening of this
// grid has the window work out that lock again.
void TGridKasOrdPay_::AfterOpen() {
  TGridPayGroup::AfterOpen();
  if (auto* doc = HostOf<TFormKasOrd>(this, MasterWindow.data())) doc->UpdateCorrControls();
}

// ==== CBC page ====

TGridKOCBC::TGridKOCBC(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridKOCBC"));
  setWindowTitle(QStringLiteral("КБК"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("KassCBC");
  KeyFields = QStringLiteral("Id");
  DefaultOrder = QStringLiteral("CBC,COSGU");
  // BuildQuery and CheckAction read the order's key through this field; it is matched with KOCode
  // in the lines.
  SetMasterField(QStringLiteral("code"));
  SetStoreColumns(true);
  EditFormClass = TFormClass::Of<TFormKasCBC>();
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actSort}));
  SetRights(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actSort}));
  // The centre is shown as its number text, read from the left like the other texts.
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (Column && Column->FieldName().compare(QStringLiteral("RegCode"), Qt::CaseInsensitive) == 0) Alignment = taLeftJustify;
  };
}

TFldsRec* TGridKOCBC::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TKasCBCRec(qSelect->DatabaseName());
}

// The grid needs its own line record before the base class receives the order's record, so it is
// made on the first call and kept for later ones. FRec owns it; SetRecord gets only the plain
// pointer.
void TGridKOCBC::SetMasterRecord(TFldsRec* Rec) {
  if (!DataRec) {
    FRec.reset(CreateRecord());
    SetRecord(FRec.get());
  }
  TGridTools::SetMasterRecord(Rec);
}

void TGridKOCBC::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("КБК;CBC;23") << QStringLiteral("КОСГУ;COSGU;8") << QStringLiteral("Сумма;SumAll;14") << QStringLiteral("ЦОУ;RegCode;12");
}

// The statement replaces whatever the base call put into qSelect. An order without a key yet is
// searched as KOCode=0 rather than with a NULL, which keeps the SQL valid.
void TGridKOCBC::BuildQuery() {
  TGridTools::BuildQuery();
  Variant key;
  GetMasterKey(key);
  QString order;
  GetOrderByClause(order);
  qSelect->SQL().Assign({QStringLiteral("SELECT *"), QStringLiteral("FROM KassCBC"),
                         QStringLiteral("WHERE KOCode=") + SqlIntLiteral(key.IsNull() ? 0 : key.ToInt()), order});
}

void TGridKOCBC::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (TField* f = DataSet ? DataSet->FindField(QStringLiteral("RegCode")) : nullptr)
    ShowCouNumberText(f);
}

// Only an added line gets the order's key here. The centre is written for copies as well, so
// copying a line that belongs to another centre produces one of the own centre.
void TGridKOCBC::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  if (!DataRec || (Action != actAdd && Action != actCopy)) return;
  if (Action == actAdd) {
    Variant master;
    GetMasterKey(master);
    SetFieldOf(DataRec, "KOCode", master);
  }
  SetFieldOf(DataRec, "RegCode", Variant(OwnCouNo()));
}

// The budget for the operations is a setting shared outside this grid. Its former value is put
// back after a normal end and after an exception, otherwise the next window would offer the
// operations of this order's budget.
bool TGridKOCBC::RunEditForm(int Action, Variant& Key) {
  // The operations offered in the line's window are those of the order's budget.
  const int saved = CBCOperBudget();
  SetCBCOperBudget(FieldIntOf(MasterRecord, "BudCode"));
  try {
    const bool ok = TGridTools::RunEditForm(Action, Key);
    SetCBCOperBudget(saved);
    return ok;
  } catch (...) {
    SetCBCOperBudget(saved);
    throw;
  }
}

// ==== the window ====

TFormKasOrd::TFormKasOrd(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormKasOrd"));
  DesignCaption = QStringLiteral("Кассовый ордер");
  setWindowTitle(DesignCaption);

  ToolBar = new QToolBar(this);
  ToolBar->setObjectName(QStringLiteral("ToolBar"));
  BtnPrint = new QToolButton(ToolBar);
  BtnPrint->setObjectName(QStringLiteral("BtnPrint"));
  BtnPrint->setText(QStringLiteral("Печать"));
  BtnPrint->setToolTip(QStringLiteral("Печать кассового ордера"));
  BtnPrint->setPopupMode(QToolButton::InstantPopup);
  auto* printMenu = new QMenu(BtnPrint);
  nPreview = printMenu->addAction(QStringLiteral("Просмотр"));
  nPreview->setObjectName(QStringLiteral("nPreview"));
  nPrint = printMenu->addAction(QStringLiteral("Печать"));
  nPrint->setObjectName(QStringLiteral("nPrint"));
  nSetup = printMenu->addAction(QStringLiteral("Настройка"));
  nSetup->setObjectName(QStringLiteral("nSetup"));
  BtnPrint->setMenu(printMenu);
  ToolBar->addWidget(BtnPrint);
  BtnChek = ToolBar->addAction(QStringLiteral("Чек"));
  BtnChek->setObjectName(QStringLiteral("BtnChek"));
  BtnChek->setVisible(false);
  connect(nPreview, &QAction::triggered, this, [this] { PrintOrder(true); });
  connect(nPrint, &QAction::triggered, this, [this] { PrintOrder(false); });
  connect(nSetup, &QAction::triggered, this, [this] { SetupPrint(); });
  AddControl(ToolBar, 0);

  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* grid = new QGridLayout(PMain);
  grid->setContentsMargins(6, 4, 6, 2);
  grid->setVerticalSpacing(4);
  const auto date = [](QWidget* Owner, const char* Name, const char* Field) {
    auto* e = new TDateEdit(Owner);
    e->setObjectName(QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    e->setFixedWidth(100);
    return e;
  };
  // Ref 0 leaves the reference unset for lookups that learn it later: ECodeType gets it in
  // BindControls, and ECodeKor depends on the SprKor field.
  const auto lookup = [](QWidget* Owner, const char* Name, const char* Field, int Ref) {
    auto* e = new TAmbFldRefLookup(Owner);
    e->setObjectName(QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    if (Ref != 0) e->SetSysNo(Ref);
    e->setFixedWidth(80);
    return e;
  };
  // The label is registered as the lookup's display control, which is how UpdateCorrControls finds
  // it again through DisplayControl to hide it together with the code.
  const auto nameLabel = [](QWidget* Owner, TAmbFldRefLookup* Lookup) {
    auto* l = new QLabel(Owner);
    l->setObjectName(Lookup->objectName() + QStringLiteral("Name"));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(120);
    Lookup->SetDisplayControl(l);
    return l;
  };
  const auto check = [](QWidget* Owner, const char* Name, const char* Field, const QString& Text) {
    auto* c = new TFldCheckBox(Owner);
    c->setObjectName(QLatin1String(Name));
    c->SetFieldName(QLatin1String(Field));
    c->setText(Text);
    return c;
  };
  const auto row = [](QWidget* Owner) {
    auto* w = new QWidget(Owner);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    return std::make_pair(w, l);
  };
  // The current grid row. In each block the caption uses r and the field beside it uses r++, so
  // the caption has to be added first to land on the same row.
  int r = 0;

  // Number, dates and flags.
  {
    auto [w, l] = row(PMain);
    ENumDoc = NewBilEdit(w, "ENumDoc", "numdoc", 80);
    EDateDoc = date(w, "EDateDoc", "DateDoc");
    EDateReg = date(w, "EDateReg", "datereg");
    EStat = check(w, "EStat", "Stat", QStringLiteral("Проведен"));
    // Stat runs backwards: 1 means not posted, as Posted reads it. The two values of the box are
    // swapped for that reason, so a ticked "Проведен" goes with 0.
    EStat->MinValue = 1;
    EStat->MaxValue = 0;
    EFondStat = check(w, "EFondStat", "FondStat", QStringLiteral("Фондовый"));
    LCnt = new QLabel(QStringLiteral("Кол-во"), w);
    ECnt = NewBilEdit(w, "ECnt", "Cnt", 60);
    EGeneral = check(w, "EGeneral", "General", QStringLiteral("Обобщающий"));
    l->addWidget(ENumDoc);
    l->addWidget(EDateDoc);
    l->addWidget(new QLabel(QStringLiteral("от"), w));
    l->addWidget(EDateReg);
    l->addSpacing(12);
    l->addWidget(EStat);
    l->addWidget(EFondStat);
    l->addWidget(LCnt);
    l->addWidget(ECnt);
    l->addWidget(EGeneral);
    l->addStretch(1);
    grid->addWidget(new QLabel(QStringLiteral("№"), PMain), r, 0);
    grid->addWidget(w, r++, 1);
  }
  // Budget, source of finance, centre.
  {
    auto [w, l] = row(PMain);
    EBudCode = lookup(w, "EBudCode", "BudCode", kBudgetRef);
    ESrcFin = new TFldComboBox(w);
    ESrcFin->setObjectName(QStringLiteral("ESrcFin"));
    ESrcFin->SetFieldName(QStringLiteral("SrcFin"));
    ESrcFin->SetIsNumeric(true);
    ESrcFin->SetStyle(csDropDownList);
    QStringList srcFin;
    FillSrcFinList(srcFin);
    ESrcFin->SetChoiceList(srcFin);
    ERegCode = new TFldComboBox(w);
    ERegCode->setObjectName(QStringLiteral("ERegCode"));
    ERegCode->SetFieldName(QStringLiteral("RegCode"));
    ERegCode->SetIsNumeric(true);
    // The list of centres is not filled here, since it depends on the RegCode of the order being
    // shown; BindControls supplies it.
    ERegCode->SetStyle(csDropDownList);
    l->addWidget(EBudCode);
    l->addWidget(nameLabel(w, EBudCode), 1);
    l->addWidget(new QLabel(QStringLiteral("Ист.фин."), w));
    l->addWidget(ESrcFin);
    l->addWidget(new QLabel(QStringLiteral("Для ЦОУ"), w));
    l->addWidget(ERegCode);
    grid->addWidget(new QLabel(QStringLiteral("Бюджет"), PMain), r, 0);
    grid->addWidget(w, r++, 1);
  }
  // Sum and taxes.
  {
    auto [w, l] = row(PMain);
    ESumDoc = NewBilEdit(w, "ESumDoc", "sumdoc", 120);
    l->addWidget(ESumDoc);
    PTax = new QWidget(w);
    PTax->setObjectName(QStringLiteral("PTax"));
    auto* tl = new QHBoxLayout(PTax);
    tl->setContentsMargins(0, 0, 0, 0);
    EArg = NewBilEdit(PTax, "EArg", "Arg", 50);
    ESumTax = NewBilEdit(PTax, "ESumTax", "SumTax", 100);
    tl->addWidget(new QLabel(QStringLiteral("В т.ч. НДС (%)"), PTax));
    tl->addWidget(EArg);
    tl->addWidget(new QLabel(QStringLiteral("Сумма НДС "), PTax));
    tl->addWidget(ESumTax);
    l->addWidget(PTax);
    PTaxPay = new QWidget(w);
    PTaxPay->setObjectName(QStringLiteral("PTaxPay"));
    auto* pl = new QHBoxLayout(PTaxPay);
    pl->setContentsMargins(0, 0, 0, 0);
    ETaxPayRate = NewBilEdit(PTaxPay, "ETaxPayRate", "TaxPayRate", 50);
    ETaxPaySum = NewBilEdit(PTaxPay, "ETaxPaySum", "TaxPaySum", 100);
    pl->addWidget(new QLabel(QStringLiteral("В т.ч. НСП (%)"), PTaxPay));
    pl->addWidget(ETaxPayRate);
    pl->addWidget(new QLabel(QStringLiteral("Сумма"), PTaxPay));
    pl->addWidget(ETaxPaySum);
    l->addWidget(PTaxPay);
    l->addStretch(1);
    grid->addWidget(new QLabel(QStringLiteral("На сумму"), PMain), r, 0);
    grid->addWidget(w, r++, 1);
  }
  // Purpose.
  {
    auto [w, l] = row(PMain);
    ECodeType = lookup(w, "ECodeType", "CodeType", 0);
    l->addWidget(ECodeType);
    l->addWidget(nameLabel(w, ECodeType), 1);
    grid->addWidget(new QLabel(QStringLiteral("Назначение"), PMain), r, 0);
    grid->addWidget(w, r++, 1);
  }
  // Correspondent.
  {
    auto [w, l] = row(PMain);
    ESprKor = new TAmbFldCorRef(w);
    ESprKor->setObjectName(QStringLiteral("ESprKor"));
    ESprKor->SetFieldName(QStringLiteral("SprKor"));
    // Kind 0 is added to the reference kinds for correspondents found in no reference. For it
    // UpdateCorrControls hides the code and its name and shows the free text in EKorrName.
    ESprKor->SetDropDownStrings(ESprKor->DropDownStrings() + QStringList{QStringLiteral("Прочие;0")});
    ESprKor->setFixedWidth(150);
    ECodeKor = lookup(w, "ECodeKor", "CodeKor", 0);
    ECodeKor->SetFieldNameRef(QStringLiteral("SprKor"));
    auto* korName = nameLabel(w, ECodeKor);
    // Shares the row with ECodeKor and its label, because the code or the free name is shown,
    // depending on the kind, and not both.
    EKorrName = NewBilEdit(w, "EKorrName", "KorrName", 0);
    l->addWidget(ESprKor);
    l->addWidget(ECodeKor);
    l->addWidget(korName, 1);
    l->addWidget(EKorrName, 1);
    grid->addWidget(new QLabel(QStringLiteral("Корреспондент"), PMain), r, 0);
    grid->addWidget(w, r++, 1);
  }
  {
    auto [w, l] = row(PMain);
    EKorrRep = new TFldComboBox(w);
    EKorrRep->setObjectName(QStringLiteral("EKorrRep"));
    EKorrRep->SetFieldName(QStringLiteral("KorrRep"));
    EKorrRep->SetStyle(csDropDown);
    EFlgAcc = check(w, "EFlgAcc", "FlgAcc", QStringLiteral("Подотчет"));
    l->addWidget(EKorrRep, 1);
    l->addWidget(EFlgAcc);
    grid->addWidget(new QLabel(QStringLiteral("Ч/з кого"), PMain), r, 0);
    grid->addWidget(w, r++, 1);
  }
  EOsnov = NewBilEdit(PMain, "EOsnov", "osnov", 0);
  grid->addWidget(new QLabel(QStringLiteral("Основание"), PMain), r, 0);
  grid->addWidget(EOsnov, r++, 1);
  EComm = NewBilEdit(PMain, "EComm", "comm", 0);
  EComm->SetButtonEditStyle(AmbBESCustom);
  EComm->SetButtonHint(QStringLiteral("..."));
  grid->addWidget(new QLabel(QStringLiteral("Приложение"), PMain), r, 0);
  grid->addWidget(EComm, r++, 1);
  PPasport = new QWidget(PMain);
  PPasport->setObjectName(QStringLiteral("PPasport"));
  {
    auto* l = new QHBoxLayout(PPasport);
    l->setContentsMargins(0, 0, 0, 0);
    EPasport = NewBilEdit(PPasport, "EPasport", "pasport", 0);
    l->addWidget(new QLabel(QStringLiteral("По документу"), PPasport));
    l->addWidget(EPasport, 1);
  }
  grid->addWidget(PPasport, r++, 0, 1, 2);
  // People and place.
  {
    auto* w = new QWidget(PMain);
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    ECodeDiv = lookup(w, "ECodeDiv", "CodeDiv", 10);
    ECodeGlB = lookup(w, "ECodeGlB", "CodeGlB", kEmployeeRef);
    ECodeKas = lookup(w, "ECodeKas", "CodeKas", kEmployeeRef);
    EPlace = lookup(w, "EPlace", "Place", 9);
    const std::pair<const char*, TAmbFldRefLookup*> people[] = {
        {"Подразделение", ECodeDiv}, {"Гл.бухгалтер", ECodeGlB}, {"Кассир", ECodeKas}, {"Рабочее место", EPlace}};
    int i = 0;
    for (const auto& [caption, e] : people) {
      // Two people go on each row, and each takes three columns: caption, code and name. The
      // cashier, with i = 2, lands in row 1 at columns 0 to 2; the workplace, with i = 3, in row 1
      // at columns 3 to 5.
      const int rr = i / 2, cc = (i % 2) * 3;
      g->addWidget(new QLabel(QString::fromUtf8(caption), w), rr, cc);
      g->addWidget(e, rr, cc + 1);
      g->addWidget(nameLabel(w, e), rr, cc + 2);
      ++i;
    }
    // Columns 2 and 5 hold the name labels, so a wider window gives its extra room to the names
    // and not to the codes.
    g->setColumnStretch(2, 1);
    g->setColumnStretch(5, 1);
    grid->addWidget(w, r++, 0, 1, 2);
  }
  PRank = new QWidget(PMain);
  PRank->setObjectName(QStringLiteral("PRank"));
  {
    auto* l = new QHBoxLayout(PRank);
    ERankCode = NewBilEdit(PRank, "ERankCode", "RankCode", 60);
    ERankTypeCode = NewBilEdit(PRank, "ERankTypeCode", "RankTypeCode", 60);
    l->addWidget(ERankCode);
    l->addWidget(ERankTypeCode);
  }
  PRank->setVisible(false);
  grid->addWidget(PRank, r++, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  AddControl(PMain, 0);

  PageControl1 = NewCashDocPages(this);
  PageControl1->AddPage(QStringLiteral("КБК"), QStringLiteral("PGCBC"));
  PageControl1->AddPage(QStringLiteral("Ведомости"), QStringLiteral("PGVed"));
  AddControl(PageControl1, 1);
  SetPageControl(PageControl1);
  AutoOpenPages << kPageEntries << kPagePays;

  // The window's rules hang on the controls' writes.
  ESumDoc->installEventFilter(this);
  // This fires on the save as well as on leaving the field. SumExit therefore compares with
  // SumOnEnter, which the event filter takes when the field gets the focus.
  ESumDoc->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { SumExit(); };
  EArg->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { RecalcTaxes(); };
  ETaxPayRate->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { RecalcTaxes(); };
  ESprKor->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { CorrKindChanged(); };
  ECodeKor->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { CorrCodeChosen(); };
  ECodeType->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { PurposeChosen(); };
  // Where Enter moves on, an empty purpose offers a row without a purpose first, so that Enter
  // on the opened list can leave it empty; the purposes follow by their codes.
  ECodeType->OnSql = [this](QObject*, const QString& Part, QString& Sql) {
    TCustomRef* ref = ECodeType->Ref();
    // The query stays as the reference builds it when Enter does not act as Tab, when there is no
    // reference, or when the order already has a purpose.
    if (!GlbControlEnterAsTab || !ref || IntValue("CodeType") != 0) return;
    const QString alias = ref->Alias();
    const QString code = alias + QLatin1Char('.') + ref->FieldName(RefRoleCode);
    const QString table = ref->GetTableName();
    // jsonb_populate_record turns an object holding only the key into a full row of the table's
    // type, with the other columns NULL. The added row thus fits SELECT * in the union whatever
    // columns the table has.
    if (Part == QLatin1String("FROM"))
      Sql = QStringLiteral("(SELECT * FROM ") + table + QStringLiteral(" UNION ALL SELECT (jsonb_populate_record(NULL::") + table +
            QStringLiteral(", jsonb_build_object('") + ref->FieldName(RefRoleCode) + QStringLiteral("', 0))).*) ") + alias;
    else if (Part == QLatin1String("WHERE")) {
      // The test for deleted rows is added to the incoming filter before the OR is put on, so it
      // applies to real purposes only.
      QString live = Sql;
      if (ref->HasDelField())
        AppendAndCond(live, QStringLiteral("COALESCE(") + alias + QLatin1Char('.') + ref->FieldName(RefRoleDel) + QStringLiteral(",0)=0"));
      // The brackets keep the whole filter on one side of the OR: "a=1" with a deletion mark
      // becomes "(a=1 AND COALESCE(mark,0)=0) OR code=0". An empty filter stays empty, as it
      // already lets the added row through.
      Sql = live.trimmed().isEmpty() ? QString() : QStringLiteral("(") + live + QStringLiteral(") OR ") + code + QStringLiteral("=0");
    }
    else if (Part == QLatin1String("ORDER"))
      Sql = QStringLiteral("CASE WHEN ") + code + QStringLiteral("=0 THEN 0 ELSE 1 END,") + alias + QLatin1Char('.') +
            ref->FieldName(RefRoleShifr);
  };
  EStat->OnClick = [this](QObject*) { StatClicked(); };
  EFondStat->OnClick = [this](QObject*) { ShowValues(); };
  ENumDoc->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { NumDocChanged(); };
  // Runs while the record still holds the old date. DocDateChanged needs that date to decide
  // whether the registration date follows, and after the write it could no longer be read from the
  // record.
  EDateDoc->OnBeforeUpdateRecord = [this](QObject*, TFldsRec*, TFldRec* F, const QString&) {
    if (F && F->GetAsDateTime() != EDateDoc->Date()) DocDateBefore = F->GetAsDateTime().ToDateTime();
  };
  EDateDoc->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { DocDateChanged(); };
  EDateReg->OnBeforeUpdateRecord = [this](QObject*, TFldsRec*, TFldRec* F, const QString&) {
    // The save writes the control again with the same date; that must not start the check of the
    // period a second time.
    if (!F || F->GetAsDateTime() == EDateReg->Date()) return;
    if (!RegDateChanging(EDateReg->Date())) {
      // A refused date is replaced in the control by the one in the record, and EAbort then stops
      // the write. Without the first step the edit would go on showing a date the order does not
      // have.
      EDateReg->SetDate(F->GetAsDateTime());
      throw EAbort();
    }
  };
  EDateReg->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { RegDateChanged(); };
  EComm->OnButtonClick = [this](QObject*) { CommButtonClick(); };

  FKorrRepHistory = ReadKorrRepHistory();
  EKorrRep->SetChoiceList(FKorrRepHistory);
  resize(900, 680);
}

// The child controls are still alive here, since Qt deletes them later in the base destructor, so
// the text can be read. Exceptions are swallowed because one leaving a destructor would end the
// program.
TFormKasOrd::~TFormKasOrd() {
  // The "through whom" text typed last leads the history.
  try {
    WriteKorrRepHistory(PushKorrRepHistory(FKorrRepHistory, EKorrRep->currentText().trimmed()));
  } catch (...) {
  }
}

TKasSection* TFormKasOrd::Section() const {
  TVirtualArm* arm = CurrentVirtualArm();
  return arm ? dynamic_cast<TKasSection*>(arm->SectionByName(QStringLiteral("KASSA"))) : nullptr;
}

// Without a cash section each setting reads as 0, and the options tested here with "!= 0" are then
// off.
int TFormKasOrd::Setting(const char* Key) const {
  TKasSection* s = Section();
  return s ? s->SettingInt(QLatin1String(Key)) : 0;
}

int TFormKasOrd::IntValue(const char* Name) const { return FieldIntOf(Record, Name); }

// Only an explicit 1 means not posted. A NULL, a missing field or no record at all counts as
// posted, so code that asks must not take true as proof that a record is there.
bool TFormKasOrd::Posted() const {
  const TFldRec* f = Record ? Record->FindField(QStringLiteral("Stat")) : nullptr;
  return !f || f->IsNull() || f->GetAsInteger() != 1;
}

TKasOrdRec* TFormKasOrd::Order() { return dynamic_cast<TKasOrdRec*>(Record); }
// The page getters give null when the page has no form or one of another class, so their callers
// test the result before using it.
TGridParProvKO* TFormKasOrd::EntriesPage() { return qobject_cast<TGridParProvKO*>(GetPageForm(kPageEntries)); }
TGridKasOrdPay_* TFormKasOrd::PaymentsPage() { return qobject_cast<TGridKasOrdPay_*>(GetPageForm(kPagePays)); }
TGridKOCBC* TFormKasOrd::CbcPage() { return qobject_cast<TGridKOCBC*>(GetPageForm(kPageCbc)); }

// Asks the database and not the entries grid, so the answer does not depend on the page being
// open. An order with code 0 is not stored yet and has no entries, which saves the query.
bool TFormKasOrd::HasEntries() {
  const int code = IntValue("code");
  if (code == 0) return false;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  return OrderHasEntries(&q, code);
}

// Unlike HasEntries this looks at the open grid: while the payments page is closed the order
// counts as having no payments. FormShow and the grid's AfterOpen repeat the checks that rest on
// it.
bool TFormKasOrd::HasPayments() {
  TGridKasOrdPay_* p = PaymentsPage();
  return p && p->IsDataSetActive() && p->HasRecords();
}

QString TFormKasOrd::RecordCaption() const {
  return IntValue("FlgDir") == 1 ? QStringLiteral("Расходный кассовый ордер") : QStringLiteral("Приходный кассовый ордер");
}

void TFormKasOrd::GetCaptionText(QString& Text) {
  TChildFormAvto::GetCaptionText(Text);
  if (Record) Text = RecordCaption();
}

// Binds the main panel again so that values written to the record by code appear in the controls.
// Handlers that change several fields end with it; those that touch one field refresh just that
// edit.
void TFormKasOrd::ShowValues() {
  if (Record) BindControlsToRecord(PMain, Record);
  const bool fond = HasFondStat();
  const TKasVariant variant = Section() ? Section()->Variant() : TKasVariant::Advance;
  EFondStat->setVisible(fond);
  // The count belongs to fund orders of the till variant only, and below it can be edited only
  // while FondStat is set.
  const bool cnt = variant == TKasVariant::Till && fond;
  LCnt->setVisible(cnt);
  ECnt->setVisible(cnt);
  if (cnt && IsEditMode(Mode)) SetControlEnabled(ECnt, IntValue("FondStat") != 0);
}

// Prepares the window for a record: first the parts that depend on direction, variant and
// available fields, then the lists, then the starting values for the change handlers, and last the
// display.
void TFormKasOrd::BindControls() {
  TChildFormAvto::BindControls();
  if (!Record) return;
  SetRecordTitle(RecordCaption());
  const TKasVariant variant = Section() ? Section()->Variant() : TKasVariant::Advance;
  PTaxPay->setVisible(Record->FindField(QStringLiteral("TaxPayRate")) != nullptr);
  PTax->setVisible(Incoming());
  PPasport->setVisible(!Incoming());
  EGeneral->setVisible(variant == TKasVariant::Advance);
  PageControl1->setTabVisible(kPageStatements, variant == TKasVariant::Advance);
  PRank->setVisible(false);
  ECodeType->SetRef(KasTypeRef());
  ERegCode->SetChoiceList(CouDropDownLines(IntValue("RegCode"), 0, true, true, false));
  // Comes before the copy of the record is taken, so that the taxes computed for a new order are
  // part of the starting state.
  if (ModeIn(Mode, {actAdd})) RecalcTaxes();
  RecordCopy = std::make_unique<TFldsRec>(*Record);
  // From here on the four starting values must match the record. A stale one would make the first
  // post of an unchanged control look like a change, and could overwrite the basis text or
  // regenerate entries.
  DocDateBefore = Record->FieldByName(QStringLiteral("DateDoc"))->GetAsDateTime().ToDateTime();
  SumOnEnter = Record->FieldByName(QStringLiteral("SumDoc"))->GetAsCurrency();
  KindShown = IntValue("SprKor");
  PurposeShown = IntValue("CodeType");
  ShowValues();
  UpdateCorrControls();
}

void TFormKasOrd::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  BtnChek->setVisible(false);
  if (!Record) return;
  const bool edit = IsEditMode(Mode);
  // Only the head centre may enter an order on behalf of another one.
  if (edit) SetControlEnabled(ERegCode, OwnCouNo() == HeadCouNo());
  // The lock is worked out afresh for each mode and applies only to changing a stored order. It
  // needs both a registration date before the first open day and at least one entry dated before
  // that day; an old order without such entries stays editable.
  ClosedPeriodLock = false;
  if (Mode == actChange) {
    const int bud = IntValue("BudCode");
    TBuhSection* buh = BuhSection();
    const TDateTime open = buh ? buh->FirstOpenDate(bud) : TDateTime();
    const TDateTime reg = Record->FieldByName(QStringLiteral("datereg"))->GetAsDateTime();
    // A zero date means that no closing date is known, and nothing is locked then.
    if (!open.IsZero() && reg < open) {
      TAmbQuery q;
      q.SetDatabaseName(CurrentDatabaseName());
      const int code = IntValue("code");
      ClosedPeriodLock = CountDocEntriesBefore(&q, kKasOrdTable, code, kKasOrdTable, code, open) > 0;
    }
  }
  if (ClosedPeriodLock)
    for (QWidget* w : {static_cast<QWidget*>(ENumDoc), static_cast<QWidget*>(EDateReg), static_cast<QWidget*>(ESumDoc)})
      SetControlEnabled(w, false);
  if (edit) {
    SetControlEnabled(EFlgAcc, false);
    UpdateGeneralEnabled();
    ShowValues();
  }
}

int TFormKasOrd::ResolveMode(int RequestedMode, TFldsRec* Rec) {
  // A new order is written by "Сохранить", or by a page that needs its key for its lines
  // (SaveFromPage): a window closed by "Выход" leaves the journal as it was.
  const bool inserting = WritesRecord && !NoModeCheck && ModeIn(RequestedMode, {actAdd, actCopy});
  // A new order is not in the database yet, so there is no row to lock. Skipping the base call
  // also keeps it from being written at this point.
  if (inserting) LockHeld = false;
  const int mode = inserting ? RequestedMode : TChildFormAvto::ResolveMode(RequestedMode, Rec);
  if (IsEditMode(mode) && Rec) {
    // Changing the state needs the right of the state it leaves.
    const TFldRec* stat = Rec->FindField(QStringLiteral("Stat"));
    // The rights are asked for the state in the record, posted or not, by the same rule as Posted.
    // Without a cash section the state may be changed freely.
    const bool posted = !stat || stat->IsNull() || stat->GetAsInteger() != 1;
    bool allowed = true;
    if (TKasSection* s = Section()) {
      TActionSet result;
      TranslateModeSet(s->OrderRights(posted ? 1 : 0), result);
      // A new order is judged as the change it was before it was written at once.
      allowed = InActionSet(inserting ? int(actChange) : mode, result);
    }
    SetControlEnabled(EStat, allowed);
    SetControlEnabled(EFlgAcc, false);
  }
  return mode;
}

TFormClass TFormKasOrd::GetPageFormClass(int Index) {
  switch (Index) {
    case kPageEntries: return TFormClass::Of<TGridParProvKO>();
    case kPagePays: return TFormClass::Of<TGridKasOrdPay_>();
    case kPageCbc: return TFormClass::Of<TGridKOCBC>();
    // The statements page gets no form class from here; its place in the tabs is only shown or
    // hidden by BindControls.
    default: return {};
  }
}

void TFormKasOrd::GetPageKeyFields(int Index, QString& Names) {
  // Payments are tied to the order through KeyPay; the other pages keep the key field the base
  // class gives them.
  if (Index == kPagePays) Names = QStringLiteral("KeyPay");
  else TChildFormAvto::GetPageKeyFields(Index, Names);
}

// Tells the entries page which document it belongs to and which of its fields carry number, dates
// and sum. An unsaved order passes document id 0, and StatClicked sets the real key once it is
// stored.
void TFormKasOrd::InitPageForm(TAmbForm* Form, int Index) {
  TChildFormAvto::InitPageForm(Form, Index);
  auto* entries = qobject_cast<TGridParProvKO*>(Form);
  if (!entries) return;
  const QString base = BuhState().CurBaseAcc;
  entries->SetHTableId(kKasOrdTable);
  entries->SetHDocId(IntValue("code"));
  entries->NumField = QStringLiteral("NumDoc");
  entries->DateField = QStringLiteral("DateDoc");
  entries->EntryDateField = QStringLiteral("DateReg");
  entries->SumField = QStringLiteral("SumDoc");
  entries->CopyFromCurrent = false;
  // Cash coming in is a debit of the base account and cash going out a credit of it. Just that
  // side is filled in beforehand; the other is left empty for the user.
  entries->DefaultDeb = Incoming() ? base : QString();
  entries->DefaultCre = Incoming() ? QString() : base;
  TKasSection* s = Section();
  entries->SumAccounts = s ? s->SettingText(QStringLiteral("KOAccounts")) : QString();
}

bool TFormKasOrd::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  // The base result is kept as the return value, while its action set is narrowed below. Payments
  // get a set of their own, taken from the window's mode and not from PageMode, and without
  // copying.
  const bool editing = TChildFormAvto::GetPageActions(Form, Index, Result, Rec, PageMode);
  if (Index == kPagePays)
    Result = ModeIn(Mode, {actAdd, actChange, actCopy}) ? MakeActionSet({actAdd, actChange, actDelete, actView}) : MakeActionSet({actView});
  // In a closed period the entries can still be viewed, but the actions that would write to them
  // are taken away.
  if (Index == kPageEntries && ClosedPeriodLock)
    for (int a : {actAdd, actChange, actDelete, actCopy}) Result.reset(size_t(a));
  return editing;
}

// A change on the entries page is only passed on to the hook. A change on the CBC page may
// regenerate the entries and then sets the order's sum from its lines; other pages do nothing
// here.
void TFormKasOrd::PageDataChanged(QObject* Form) {
  TChildFormAvto::PageDataChanged(Form);
  if (!Record) return;
  if (Form == EntriesPage()) {
    if (KasOrdHooks::AfterPostingsChanged) KasOrdHooks::AfterPostingsChanged(*this);
    return;
  }
  if (Form != CbcPage()) return;
  TKasSection* s = Section();
  if (Posted() && s && s->HasKassCBCOper() && Setting("GenPrvByCBC") != 0 && KasOrdHooks::GeneratePostings)
    KasOrdHooks::GeneratePostings(*this);
  // When the sum is taken from the entries, the lines must not overwrite it. The test comes after
  // the regeneration above, which may have just created the first entries.
  if (Setting("KOSumByProv") != 0 && HasEntries()) return;
  bool hasRows = false;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  const Currency sum = OrderCbcSum(&q, IntValue("code"), hasRows);
  // Lines of 300.00 and 200.00 give an order of 500.00. When the last line is deleted the sum goes
  // to zero and, outside a closed period, becomes editable again.
  Record->FieldByName(QStringLiteral("SumDoc"))->SetAsCurrency(hasRows ? sum : Currency());
  // The edit would otherwise post its stale text back over the new sum on save.
  ESumDoc->ShowFieldValue();
  SetControlEnabled(ESumDoc, !hasRows && !ClosedPeriodLock);
  RecalcTaxes();
}

// Applies the rule of PageDataChanged without touching the sum: it is typed by hand only when
// neither the entries nor the CBC lines supply it. OrderCbcSum is called here just for hasRows.
void TFormKasOrd::UpdateSumEnabled() {
  if (!Record || !IsEditMode(Mode) || ClosedPeriodLock) return;
  bool hasRows = false;
  if (const int code = IntValue("code"); code != 0) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    OrderCbcSum(&q, code, hasRows);
  }
  SetControlEnabled(ESumDoc, !((Setting("KOSumByProv") != 0 && HasEntries()) || hasRows));
}

void TFormKasOrd::UpdateCorrControls() {
  if (!Record) return;
  const int kind = IntValue("SprKor");
  // Visibility follows the kind in view mode too, so it is set before the check for editing.
  ECodeKor->setVisible(kind != 0);
  if (QWidget* name = ECodeKor->DisplayControl()) name->setVisible(kind != 0);
  EKorrName->setVisible(kind == 0);
  if (!IsEditMode(Mode)) return;
  const bool free = !HasPayments();
  SetControlEnabled(ECodeKor, free);
  SetControlEnabled(ESprKor, free);
  // Must follow the two lines above, because it reads the state just given to ECodeKor. Kinds 1 to
  // 3 take the name from their reference; for others it may be typed while there are no payments.
  SetControlEnabled(EKorrName, ECodeKor->isEnabled() && kind != 1 && kind != 2 && kind != 3);
}

void TFormKasOrd::UpdateGeneralEnabled() {
  // isHidden reports only an explicit hide. isVisible would also be false while the window itself
  // is not on screen yet, and the box would then be skipped during preparation.
  if (!Record || EGeneral->isHidden()) return;
  bool enabled = false;
  // The box can be changed only on a stored order that already carries the mark, and only if
  // FindGeneralOrder, given this order's own code, returns 0.
  if (Mode == actChange && IntValue("General") != 0) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    enabled = FindGeneralOrder(&q, *Record, false, IntValue("code")) == 0;
  }
  SetControlEnabled(EGeneral, enabled);
}

void TFormKasOrd::FormShow() {
  TChildFormAvto::FormShow();
  if (!Record || !IsEditMode(Mode)) return;
  UpdateSumEnabled();
  UpdateCorrControls();
}

// The two computed edits are refreshed at once, because the save posts the text of each control
// and an old text would replace the new tax.
void TFormKasOrd::RecalcTaxes() {
  if (!Record) return;
  RecalcOrderTaxes(*Record, Record->FindField(QStringLiteral("TaxPayRate")) != nullptr);
  ESumTax->ShowFieldValue();
  ETaxPaySum->ShowFieldValue();
}

void TFormKasOrd::SumExit() {
  if (!Record) return;
  const Currency now = Record->FieldByName(QStringLiteral("SumDoc"))->GetAsCurrency();
  if (now == SumOnEnter) return;
  // Updated before the work below, so that a further post of the same sum while entries are being
  // generated returns at the comparison.
  SumOnEnter = now;
  RecalcTaxes();
  if (KasOrdHooks::GeneratePostings) KasOrdHooks::GeneratePostings(*this);
  if (TGridKasOrdPay_* pays = PaymentsPage(); pays && pays->IsDataSetActive()) {
    // The payments grid derives its document sum from SumDoc, so an open one is read again after
    // the change.
    pays->LocatePending = true;
    pays->Reopen();
  }
}

void TFormKasOrd::CorrKindChanged() {
  if (!Record) return;
  // The save posts every control again: only a kind really changed clears the name.
  const int kind = IntValue("SprKor");
  if (kind == KindShown) return;
  KindShown = kind;
  ChangeCorrespondentKind(*Record, kind);
  // A code chosen in one reference means something else, or nothing, in another, so it does not
  // survive a change of kind.
  SetFieldOf(Record, "CodeKor", Variant(0));
  ShowValues();
  UpdateCorrControls();
}

void TFormKasOrd::CorrCodeChosen() {
  if (!Record) return;
  const int kind = IntValue("SprKor");
  const int code = IntValue("CodeKor");
  // The name and the passport text are cut to 200 and 140 characters before they go into the
  // record. Passport data is filled only for outgoing orders, the ones that show that field.
  SetFieldOf(Record, "KorrName", Variant(ECodeKor->GetDisplayText().left(200)));
  if (!Incoming()) SetFieldOf(Record, "pasport", Variant(PassportText(kind, code).left(140)));
  if (kind == kEmployeeRef)
    if (const int sbd = EmployeeSubdivision(code); sbd != 0) SetFieldOf(Record, "CodeDiv", Variant(sbd));
  ShowValues();
}

void TFormKasOrd::PurposeChosen() {
  if (!Record) return;
  const int purpose = IntValue("CodeType");
  // The save posts the purpose again; without this test it would replace a basis text the user has
  // edited by hand with the name of the purpose.
  if (purpose == PurposeShown) return;
  PurposeShown = purpose;
  SetFieldOf(Record, "osnov", Variant(ECodeType->GetDisplayText().left(140)));
  EOsnov->ShowFieldValue();
  if (KasOrdHooks::GeneratePostings) KasOrdHooks::GeneratePostings(*this);
}

// The click has already put the new state into Stat, so "posted" below is the state wanted and the
// revert writes its opposite. The steps are: check, store and rebuild the entries in one
// transaction, then refresh the window.
void TFormKasOrd::StatClicked() {
  TKasOrdRec* order = Order();
  if (!order) return;
  TFldRec* stat = order->FieldByName(QStringLiteral("Stat"));
  const bool posted = stat->IsNull() || stat->GetAsInteger() != 1;
  const auto revert = [&] {
    stat->SetAsInteger(posted ? 1 : 0);
    ShowValues();
  };
  // The number and registration date come from the toggle itself, so the check does not ask for them.
  FTogglingStat = true;
  bool checked = false;
  try {
    // SaveFromPage is not used here: the same checks are run, but the writing is left to
    // StoreOrderPosted inside the transaction.
    checked = CheckBeforeSave() && ValidateRecord();
  } catch (...) {
    FTogglingStat = false;
    revert();
    throw;
  }
  FTogglingStat = false;
  if (!checked) {
    revert();
    return;
  }
  TKasSection* s = Section();
  const TKasNumbering rule = s ? s->Numbering() : TKasNumbering{};
  // The stored state, the entries and the statements' advance documents change together or
  // not at all; a failure puts the record back as it was before the click.
  const TFldsRec before(*order);
  const int resultMode = ResultMode;
  bool stored = false;
  bool changed = false;
  try {
    RunOrderTransaction(order->DatabaseName(), [&] {
      stored = StoreOrderPosted(*order, posted, rule);
      // A refused store has shown its message; its transaction must not be committed.
      if (!stored) throw EAbort();
      // Once stored, a new order must be treated as a change, or the next save would insert it a
      // second time. The old value is kept outside the transaction and put back if that fails.
      if (ModeIn(ResultMode, {actAdd, actCopy})) ResultMode = actChange;
      // For a new order the page was set up with id 0. It needs the real key before the entries
      // are generated.
      if (TGridParProvKO* entries = EntriesPage()) entries->SetHDocId(IntValue("code"));
      if (KasOrdHooks::GeneratePostings) KasOrdHooks::GeneratePostings(*this);
      if (KasOrdHooks::StatementAdvanceDocs) changed = KasOrdHooks::StatementAdvanceDocs(*this);
    });
  } catch (const EAbort&) {
    order->SyncAdvanceDoc = false;
    ResultMode = resultMode;
    // A refused store has not reached the entries, so undoing the click is enough and the window
    // stays quiet.
    if (!stored) {
      revert();
      return;
    }
    // The copy was taken after the click and so holds the new state. The values are restored first
    // and Stat is turned back after that; the other way round the clicked state would return.
    order->AssignValues(before);
    revert();
    if (TGridParProvKO* entries = EntriesPage(); entries && entries->IsDataSetActive()) entries->Reopen();
    throw;
  } catch (...) {
    order->SyncAdvanceDoc = false;
    ResultMode = resultMode;
    order->AssignValues(before);
    revert();
    // The transaction may have shown the grid rows that no longer exist after the rollback, so an
    // open grid is read again before the error goes on.
    if (TGridParProvKO* entries = EntriesPage(); entries && entries->IsDataSetActive()) entries->Reopen();
    throw;
  }
  SetModified(true);
  ShowValues();
  if (TGridParProvKO* entries = EntriesPage(); entries && entries->IsDataSetActive()) entries->Reopen();
  // Called only after the commit, so that the hook works with stored data and cannot act on a
  // state that is still rolled back.
  if (changed && KasOrdHooks::AfterPostingsChanged) KasOrdHooks::AfterPostingsChanged(*this);
}

// An order without entries has nothing to renumber. UpdatingDates marks the time in which the
// window itself rewrites the entries and is cleared on failure too.
void TFormKasOrd::NumDocChanged() {
  TGridParProvKO* entries = EntriesPage();
  if (!entries || !HasEntries()) return;
  UpdatingDates = true;
  try {
    if (entries->UpdateNumDoc()) SetModified(true);
  } catch (...) {
    UpdatingDates = false;
    throw;
  }
  UpdatingDates = false;
}

void TFormKasOrd::DocDateChanged() {
  if (!Record) return;
  TGridParProvKO* entries = EntriesPage();
  const bool withEntries = entries && HasEntries();
  // The old date is taken out before DocDateBefore moves on to the new one; the decision about the
  // registration date below depends on it.
  const QDateTime oldDoc = DocDateBefore;
  const TDateTime newDoc = Record->FieldByName(QStringLiteral("DateDoc"))->GetAsDateTime();
  DocDateBefore = newDoc.ToDateTime();
  UpdatingDates = true;
  try {
    if (withEntries) entries->UpdateDateDoc();
    const TDateTime reg = Record->FieldByName(QStringLiteral("datereg"))->GetAsDateTime();
    if (RegDateFollowsDocDate(oldDoc, reg.ToDateTime())) {
      TBuhSection* buh = BuhSection();
      // The registration date follows only if the new day is in an open period or there are no
      // entries to move. Otherwise the document date still changes and the registration date stays
      // as it was.
      if (!withEntries || !buh || buh->CheckDateOpen(IntValue("BudCode"), QString(), newDoc)) {
        Record->FieldByName(QStringLiteral("datereg"))->SetAsDateTime(newDoc);
        EDateReg->ShowFieldValue();
        // The record must hold the new registration date before this call, as the entries page
        // takes the entry date from that field.
        if (withEntries) entries->UpdateEntryDates();
        SetBuhCurDocDate(newDoc);
      }
    }
  } catch (...) {
    UpdatingDates = false;
    throw;
  }
  UpdatingDates = false;
}

// Without entries any date is accepted; with them the new date has to be in an open period of the
// order's budget. False makes the caller restore the old date and abort the write.
bool TFormKasOrd::RegDateChanging(TDateTime NewDate) {
  if (!HasEntries()) return true;
  TBuhSection* buh = BuhSection();
  return !buh || buh->CheckDateOpen(IntValue("BudCode"), QStringLiteral("Дата документа"), NewDate);
}

void TFormKasOrd::RegDateChanged() {
  if (!Record) return;
  UpdatingDates = true;
  try {
    if (TGridParProvKO* entries = EntriesPage(); entries && HasEntries()) entries->UpdateEntryDates();
  } catch (...) {
    UpdatingDates = false;
    throw;
  }
  UpdatingDates = false;
  // Follows the entries' update, so a failed one does not leave the new date as the current one
  // for accounting.
  SetBuhCurDocDate(Record->FieldByName(QStringLiteral("datereg"))->GetAsDateTime());
}

void TFormKasOrd::CommButtonClick() {
  TSprRef* ref = KasCommRef();
  if (!ref || !Record) return;
  Variant key;
  QString text;
  // A cancelled choice leaves the text as it is; an accepted one replaces it, cut to 140
  // characters.
  if (!ref->SelectValue(key, text, false, true)) return;
  SetFieldOf(Record, "comm", Variant(text.left(140)));
  EComm->ShowFieldValue();
}

bool TFormKasOrd::ValidateRecord() {
  if (!TChildFormAvto::ValidateRecord()) return false;
  // The mark is set only after the base checks have passed and only in an edit mode. StatClicked
  // clears it again when its transaction fails.
  if (IsEditMode(Mode))
    if (TKasOrdRec* order = Order()) order->SyncAdvanceDoc = true;
  return true;
}

// The text reads like "Расходный кассовый ордер № 15 от" and then the registration date. An order
// without that date ends after "от".
void TFormKasOrd::GetLockComment(TFldsRec* Rec, QString& Text) {
  const TFldRec* reg = Rec ? Rec->FindField(QStringLiteral("datereg")) : nullptr;
  const QString date = reg && !reg->IsNull() ? reg->GetAsDateTime().ToDate().toString(QStringLiteral("dd.MM.yyyy")) : QString();
  Text = RecordCaption() + QStringLiteral(" № ") + QString::number(FieldIntOf(Rec, "numdoc")) + QStringLiteral(" от ") + date;
}

void TFormKasOrd::SetChecking(bool Active) {
  TChildFormAvto::SetChecking(Active);
  if (!Record) return;
  ESrcFin->Required = Active && !EntriesChecking;
  // A plain save of an order that is not posted needs no number or registration date. They are
  // required for a posted order and for work on its entries, but not during the posting click,
  // which asks for the document date instead.
  const bool numbered = Active && !FTogglingStat && (EntriesChecking || Posted());
  ENumDoc->Required = numbered;
  EDateReg->Required = numbered;
  EDateDoc->Required = Active && FTogglingStat;
}

// The hook may clear CanClose and so keep the window open after the save.
void TFormKasOrd::AfterSaveClose(bool& CanClose) {
  if (KasOrdHooks::CheckEntriesOnClose) KasOrdHooks::CheckEntriesOnClose(*this, CanClose);
}

bool TFormKasOrd::PrintOrder(bool Preview) {
  if (!Record) return false;
  const bool outgoing = !Incoming();
  // An order with changes is stored first; a failed save prints nothing.
  if (IsEditMode(Mode) && (Record->Modified() || IntValue("code") == 0) && !SaveFromPage()) return false;
  // The key is read again here, because saving a new order above has just given it one.
  return PrintKassOrder(IntValue("code"), outgoing ? 1 : 0, Preview);
}

void TFormKasOrd::SetupPrint() {
  if (TRepCfgKO* cfg = Incoming() ? PriKOConfig() : RasKOConfig()) cfg->Setup();
}

bool TFormKasOrd::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == ESumDoc && Record) {
    // Remembers the sum before the user types, so that SumExit can tell an edited sum from one
    // merely passed through. The event still goes on to the base class.
    if (Event->type() == QEvent::FocusIn) SumOnEnter = Record->FieldByName(QStringLiteral("SumDoc"))->GetAsCurrency();
  }
  return TChildFormAvto::eventFilter(Watched, Event);
}
