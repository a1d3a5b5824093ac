/*
 * Builds the edit window of a legal entity in code and fits it to the columns its table has. The
 * constructor lays out the name grid, the upper grid pCor and three pages, then FormCreate
 * rearranges them for the DAB switch and chains the tab order. SetRef and SetRecord run once a
 * reference and a record exist and finish what depends on them: the lookups, the registration tick
 * box, the page of the intermediary entity. The edited row and that intermediary live in two
 * separate records, the second shown through DSFirm. Changes of kind, BIC or intermediary arrive
 * through handlers that read the record and redraw the editors concerned. On saving, the base
 * class writes the row first and a GUID is added to it afterwards.
 */
#include "FormFrm.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "Bank.h"
#include "CustomArm.h"
#include "DateTimeEdit.h"
#include "Firm.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "QueryUtils.h"
#include "RecSource.h"
#include "RefFormRows.h"
#include "RefPopup.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "Workplace.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

// Shared by the first labels of several independent layouts (the name panel, pCor, the strips
// inside it, the pages). Separate layouts do not align with each other, so equal label widths are
// what makes the editors start at the same place.
constexpr int kLabelWidth = 90;

// The columns of the two-column grids: label, editor, label, editor (and a third pair in pCor).
enum { cLabel1 = 0, cEdit1 = 1, cLabel2 = 2, cEdit2 = 3, cLabel3 = 4, cEdit3 = 5 };

// Rows of pCor and PRecv; rows left empty take no room.
enum { rKind, rFIO, rAddress, rFAddress, rRegion, rPrim, rPhone };
// The values are grid row numbers, so the order here is the order on screen. rClr (4) and rCountry
// (5) are filled under DAB only, which puts both between the branch and the manager without moving
// other rows.
enum { rBank, rAccount, rOkonh, rBranch, rClr, rCountry, rManager, rOfk, rBp, rOkato };

QLabel* MakeLabel(const QString& Text, const QString& Name, QWidget* Parent) {
  auto* label = new QLabel(Text, Parent);
  label->setObjectName(Name);
  return label;
}

// Label may be null when the label is made later and attached then, as addOther does. Field may be
// empty when the editor gets its field name in a later step, as ePrimBuh and the editors of the
// intermediary do.
TFldEdit* MakeEdit(const QString& Name, const QString& Field, QLabel* Label, QWidget* Parent) {
  auto* edit = new TFldEdit(Parent);
  edit->setObjectName(Name);
  edit->SetFieldName(Field);
  if (Label) edit->SetLabelControl(Label);
  return edit;
}

// A reference lookup with the chosen row's name in a label beside it, both in one strip.
TAmbFldRefLookup* MakeLookup(const QString& Name, const QString& Field, QLabel* Label, QWidget* Parent, QWidget** Strip) {
  // The name is a contract with Holder, which recognises a strip by the editor's own name plus
  // "Strip": EBPCode sits in EBPCodeStrip. Change the suffix in both places or hiding a lookup
  // leaves its strip and name label on screen.
  auto* strip = new QWidget(Parent);
  strip->setObjectName(Name + QStringLiteral("Strip"));
  auto* h = new QHBoxLayout(strip);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(4);
  auto* edit = new TAmbFldRefLookup(strip);
  edit->setObjectName(Name);
  edit->SetFieldName(Field);
  // SetRecord later passes width() on to SetupForRef, so the number set here is also the width the
  // lookup is set up with.
  edit->setFixedWidth(110);
  if (Label) edit->SetLabelControl(Label);
  auto* display = new TAmbLabel(strip);
  display->setObjectName(Name + QStringLiteral("Name"));
  display->SetBevelInner(bvLowered);
  display->setMinimumWidth(120);
  edit->SetDisplayControl(display);
  h->addWidget(edit);
  h->addWidget(display, 1);
  // The caller must put the strip, not the returned editor, into its layout: the editor already
  // belongs to the strip's own row.
  if (Strip) *Strip = strip;
  return edit;
}

// The strip a lookup sits in (itself for a plain editor).
QWidget* Holder(QWidget* Edit) {
  // The parent alone proves nothing, since a plain editor has one too: eInn sits in pCor, whose
  // name is not "eInnStrip", so eInn itself is returned. A null editor gives null.
  QWidget* parent = Edit ? Edit->parentWidget() : nullptr;
  return parent && parent->objectName() == Edit->objectName() + QStringLiteral("Strip") ? parent : Edit;
}

// The editors of a grid in reading order (row by row, left to right), strips opened.
void CollectGridEditors(QGridLayout* Grid, QList<QWidget*>& Order) {
  // Walks cells rather than creation order, so the result follows wherever FormCreate has moved
  // the editors. Widgets already in Order are passed over, which lets the caller put some in front
  // beforehand.
  for (int r = 0; r < Grid->rowCount(); ++r)
    for (int c = 0; c < Grid->columnCount(); ++c) {
      // An empty cell has no item. A widget spanning several columns is found in each of them:
      // eFIO turns up in columns 1 to 5, and the check against Order keeps it from being listed
      // again.
      QLayoutItem* item = Grid->itemAtPosition(r, c);
      QWidget* w = item ? item->widget() : nullptr;
      if (!w || qobject_cast<QLabel*>(w) || Order.contains(w)) continue;
      // A cell may hold a container such as pnFAddress or a lookup strip. The focus has to go to
      // the field editors inside, so these are listed in place of the container.
      const QList<QWidget*> inner = w->findChildren<QWidget*>();
      bool any = false;
      for (QWidget* i : inner)
        if (dynamic_cast<IFldEditControl*>(i) && !Order.contains(i)) {
          Order << i;
          any = true;
        }
      if (!any) Order << w;
    }
}

}  // namespace

// Creates the controls for the fullest set of columns and leaves hiding and moving to FormCreate,
// SetRef and SetRecord. Controls are children of the window or its panels, so Qt frees them;
// DSFirm is freed by the destructor.
TFormFrm::TFormFrm(QWidget* Parent) : TFormRef(Parent) {
  DesignCaption = QStringLiteral("Юридическое лицо");
  DSFirm = new TRecSource();
  FOwnRefs = std::make_unique<TOwnRefList>();

  // ---- name panel: name, full name and subdivision in one grid ----
  delete pName->layout();
  // A widget accepts a new layout only after the old one is gone, hence the delete before this.
  // Deleting a layout leaves its widgets alive, so lName and eName are simply placed again in the
  // new grid.
  auto* nameGrid = new QGridLayout(pName);
  nameGrid->setContentsMargins(0, 0, 0, 0);
  nameGrid->setVerticalSpacing(3);
  LFullName = MakeLabel(QStringLiteral("Полное назв."), QStringLiteral("LFullName"), pName);
  EFullName = MakeEdit(QStringLiteral("EFullName"), QStringLiteral("FullName"), LFullName, pName);
  LShortName = MakeLabel(QStringLiteral("Подразделение"), QStringLiteral("LShortName"), pName);
  EShortName = MakeEdit(QStringLiteral("EShortName"), QStringLiteral("ShortName"), LShortName, pName);
  lName->setMinimumWidth(kLabelWidth);
  nameGrid->addWidget(lName, 0, 0);
  nameGrid->addWidget(eName, 0, 1);
  nameGrid->addWidget(LFullName, 1, 0);
  nameGrid->addWidget(EFullName, 1, 1);
  nameGrid->addWidget(LShortName, 2, 0);
  nameGrid->addWidget(EShortName, 2, 1);
  nameGrid->setColumnStretch(1, 1);

  // ---- pCor: head, addresses, note, phone, kind, INN and KPP ----
  pCor = new QWidget(this);
  pCor->setObjectName(QStringLiteral("pCor"));
  FCorGrid = new QGridLayout(pCor);
  FCorGrid->setContentsMargins(4, 0, 4, 0);
  FCorGrid->setVerticalSpacing(3);
  lKind = MakeLabel(QStringLiteral("Тип"), QStringLiteral("lKind"), pCor);
  EKind = new TFldComboBox(pCor);
  EKind->setObjectName(QStringLiteral("EKind"));
  EKind->SetFieldName(QStringLiteral("Kind"));
  lInn = MakeLabel(QStringLiteral("ИНН"), QStringLiteral("lInn"), pCor);
  eInn = MakeEdit(QStringLiteral("eInn"), QStringLiteral("Inn"), lInn, pCor);
  lKPP = MakeLabel(QStringLiteral("КПП"), QStringLiteral("lKPP"), pCor);
  eKPP = MakeEdit(QStringLiteral("eKPP"), QStringLiteral("KPP"), lKPP, pCor);
  lFIO = MakeLabel(QStringLiteral("Руководитель"), QStringLiteral("lFIO"), pCor);
  eFIO = MakeEdit(QStringLiteral("eFIO"), QStringLiteral("FIO"), lFIO, pCor);
  lAddress = MakeLabel(QStringLiteral("Адрес"), QStringLiteral("lAddress"), pCor);
  eAddress = MakeEdit(QStringLiteral("eAddress"), QStringLiteral("address"), lAddress, pCor);
  // The label and editor share one panel so that SetRecord can hide the line with a single call
  // when the table has no FAddress. The panel spans the whole grid row, so its label needs the
  // fixed width to line up with those above.
  pnFAddress = new QWidget(pCor);
  pnFAddress->setObjectName(QStringLiteral("pnFAddress"));
  {
    auto* h = new QHBoxLayout(pnFAddress);
    h->setContentsMargins(0, 0, 0, 0);
    auto* label = MakeLabel(QStringLiteral("Факт. Адрес"), QStringLiteral("lFAddress"), pnFAddress);
    label->setFixedWidth(kLabelWidth);
    EFAddress = MakeEdit(QStringLiteral("EFAddress"), QStringLiteral("FAddress"), label, pnFAddress);
    h->addWidget(label);
    h->addWidget(EFAddress, 1);
  }
  pRegion = new QWidget(pCor);
  pRegion->setObjectName(QStringLiteral("pRegion"));
  {
    auto* h = new QHBoxLayout(pRegion);
    h->setContentsMargins(0, 0, 0, 0);
    lRgnCode = MakeLabel(QStringLiteral("Район"), QStringLiteral("lRgnCode"), pRegion);
    lRgnCode->setFixedWidth(kLabelWidth);
    QWidget* strip = nullptr;
    eRgnCode = MakeLookup(QStringLiteral("eRgnCode"), QStringLiteral("RgnCode"), lRgnCode, pRegion, &strip);
    h->addWidget(lRgnCode);
    h->addWidget(strip, 1);
  }
  lPrim = MakeLabel(QStringLiteral("Примечание"), QStringLiteral("lPrim"), pCor);
  ePrim = MakeEdit(QStringLiteral("ePrim"), QStringLiteral("Prim"), lPrim, pCor);
  lPhone = MakeLabel(QStringLiteral("Телефон"), QStringLiteral("lPhone"), pCor);
  ePhone = MakeEdit(QStringLiteral("ePhone"), QStringLiteral("Phone"), lPhone, pCor);
  lCode = MakeLabel(QStringLiteral("Тип"), QStringLiteral("lCode"), pCor);
  eCode = MakeEdit(QStringLiteral("eCode"), QStringLiteral("eCode"), lCode, pCor);
  lFIO->setMinimumWidth(kLabelWidth);
  FCorGrid->addWidget(lKind, rKind, cLabel1);
  FCorGrid->addWidget(EKind, rKind, cEdit1);
  FCorGrid->addWidget(lInn, rKind, cLabel2);
  FCorGrid->addWidget(eInn, rKind, cEdit2);
  FCorGrid->addWidget(lKPP, rKind, cLabel3);
  FCorGrid->addWidget(eKPP, rKind, cEdit3);
  FCorGrid->addWidget(lFIO, rFIO, cLabel1);
  FCorGrid->addWidget(eFIO, rFIO, cEdit1, 1, 5);
  FCorGrid->addWidget(lAddress, rAddress, cLabel1);
  FCorGrid->addWidget(eAddress, rAddress, cEdit1, 1, 5);
  FCorGrid->addWidget(pnFAddress, rFAddress, cLabel1, 1, 6);
  FCorGrid->addWidget(pRegion, rRegion, cLabel1, 1, 6);
  FCorGrid->addWidget(lPrim, rPrim, cLabel1);
  FCorGrid->addWidget(ePrim, rPrim, cEdit1, 1, 5);
  FCorGrid->addWidget(lPhone, rPhone, cLabel1);
  FCorGrid->addWidget(ePhone, rPhone, cEdit1);
  FCorGrid->addWidget(lCode, rPhone, cLabel2);
  FCorGrid->addWidget(eCode, rPhone, cEdit2, 1, 3);
  FCorGrid->setColumnStretch(cEdit1, 2);
  FCorGrid->setColumnStretch(cEdit2, 1);
  FCorGrid->setColumnStretch(cEdit3, 1);
  AddControl(pCor);

  // ---- pages ----
  PageControl1 = new TAmbPageControl(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  pageRecv = PageControl1->AddPage(QStringLiteral("Реквизиты"), QStringLiteral("pageRecv"));
  pageOther = PageControl1->AddPage(QStringLiteral("Дополнительно"), QStringLiteral("pageOther"));
  pgCorFirm = PageControl1->AddPage(QStringLiteral("Через кого"), QStringLiteral("pgCorFirm"));

  auto* recv = new QVBoxLayout(pageRecv);
  recv->setContentsMargins(4, 4, 4, 4);
  recv->setSpacing(3);
  // Country and city have a row of their own outside PRecv. In the default layout they therefore
  // stay visible when ApplyPrivatePersonRule hides PRecv.
  Panel1 = new QWidget(pageRecv);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* countryRow = new QHBoxLayout(Panel1);
  countryRow->setContentsMargins(0, 0, 0, 0);
  lCountry = MakeLabel(QStringLiteral("Страна"), QStringLiteral("lCountry"), Panel1);
  lCountry->setFixedWidth(kLabelWidth);
  eCountry = MakeEdit(QStringLiteral("eCountry"), QStringLiteral("Country"), lCountry, Panel1);
  lCity = MakeLabel(QStringLiteral("Город"), QStringLiteral("lCity"), Panel1);
  eCity = MakeEdit(QStringLiteral("eCity"), QStringLiteral("City"), lCity, Panel1);
  countryRow->addWidget(lCountry);
  countryRow->addWidget(eCountry, 1);
  countryRow->addWidget(lCity);
  countryRow->addWidget(eCity, 1);

  PRecv = new QWidget(pageRecv);
  PRecv->setObjectName(QStringLiteral("PRecv"));
  FRecvGrid = new QGridLayout(PRecv);
  FRecvGrid->setContentsMargins(0, 0, 0, 0);
  FRecvGrid->setVerticalSpacing(3);
  lNameBank = MakeLabel(QStringLiteral("Банк"), QStringLiteral("lNameBank"), PRecv);
  lNameBank->setFixedWidth(kLabelWidth);
  eNameBank = MakeEdit(QStringLiteral("eNameBank"), QStringLiteral("NameBank"), lNameBank, PRecv);
  lMFO = MakeLabel(QStringLiteral("БИК"), QStringLiteral("lMFO"), PRecv);
  eMFO = MakeEdit(QStringLiteral("eMFO"), QStringLiteral("MFO"), lMFO, PRecv);
  lAccount = MakeLabel(QStringLiteral("Р/с"), QStringLiteral("lAccount"), PRecv);
  eAccount = MakeEdit(QStringLiteral("eAccount"), QStringLiteral("Account"), lAccount, PRecv);
  lKabank = MakeLabel(QStringLiteral("К/с"), QStringLiteral("lKabank"), PRecv);
  eKabank = MakeEdit(QStringLiteral("eKabank"), QStringLiteral("Kabank"), lKabank, PRecv);
  lOKONH = MakeLabel(QStringLiteral("ОКОНХ"), QStringLiteral("lOKONH"), PRecv);
  eOKONH = MakeEdit(QStringLiteral("eOKONH"), QStringLiteral("OKONH"), lOKONH, PRecv);
  lOKPO = MakeLabel(QStringLiteral("ОКПО"), QStringLiteral("lOKPO"), PRecv);
  eOKPO = MakeEdit(QStringLiteral("eOKPO"), QStringLiteral("OKPO"), lOKPO, PRecv);
  lBranchBank = MakeLabel(QStringLiteral("Филиал"), QStringLiteral("lBranchBank"), PRecv);
  eBranchBank = MakeEdit(QStringLiteral("eBranchBank"), QStringLiteral("BranchBank"), lBranchBank, PRecv);
  lBankManager = MakeLabel(QStringLiteral("Управляющий"), QStringLiteral("lBankManager"), PRecv);
  eBankManager = MakeEdit(QStringLiteral("eBankManager"), QStringLiteral("BankManager"), lBankManager, PRecv);
  eBankManager->setToolTip(QStringLiteral("Управляющий банка в дательном падеже"));
  lOFKCode = MakeLabel(QStringLiteral("ОФК"), QStringLiteral("lOFKCode"), PRecv);
  QWidget* ofkStrip = nullptr;
  EOFKCode = MakeLookup(QStringLiteral("EOFKCode"), QStringLiteral("OFKCode"), lOFKCode, PRecv, &ofkStrip);
  lBPCode = MakeLabel(QStringLiteral("Бюджетопол."), QStringLiteral("lBPCode"), PRecv);
  QWidget* bpStrip = nullptr;
  EBPCode = MakeLookup(QStringLiteral("EBPCode"), QStringLiteral("BPCode"), lBPCode, PRecv, &bpStrip);
  lOkato = MakeLabel(QStringLiteral("ОКАТО"), QStringLiteral("lOkato"), PRecv);
  EOkato = MakeEdit(QStringLiteral("EOkato"), QStringLiteral("Okato"), lOkato, PRecv);
  lOKTMO = MakeLabel(QStringLiteral("ОКТМО"), QStringLiteral("lOKTMO"), PRecv);
  EOKTMO = MakeEdit(QStringLiteral("EOKTMO"), QStringLiteral("OKTMO"), lOKTMO, PRecv);
  FRecvGrid->addWidget(lNameBank, rBank, cLabel1);
  FRecvGrid->addWidget(eNameBank, rBank, cEdit1);
  FRecvGrid->addWidget(lMFO, rBank, cLabel2);
  FRecvGrid->addWidget(eMFO, rBank, cEdit2);
  FRecvGrid->addWidget(lAccount, rAccount, cLabel1);
  FRecvGrid->addWidget(eAccount, rAccount, cEdit1);
  FRecvGrid->addWidget(lKabank, rAccount, cLabel2);
  FRecvGrid->addWidget(eKabank, rAccount, cEdit2);
  FRecvGrid->addWidget(lOKONH, rOkonh, cLabel1);
  FRecvGrid->addWidget(eOKONH, rOkonh, cEdit1);
  FRecvGrid->addWidget(lOKPO, rOkonh, cLabel2);
  FRecvGrid->addWidget(eOKPO, rOkonh, cEdit2);
  FRecvGrid->addWidget(lBranchBank, rBranch, cLabel1);
  FRecvGrid->addWidget(eBranchBank, rBranch, cEdit1, 1, 3);
  FRecvGrid->addWidget(lBankManager, rManager, cLabel1);
  FRecvGrid->addWidget(eBankManager, rManager, cEdit1, 1, 3);
  FRecvGrid->addWidget(lOFKCode, rOfk, cLabel1);
  FRecvGrid->addWidget(ofkStrip, rOfk, cEdit1, 1, 3);
  FRecvGrid->addWidget(lBPCode, rBp, cLabel1);
  FRecvGrid->addWidget(bpStrip, rBp, cEdit1, 1, 3);
  FRecvGrid->addWidget(lOkato, rOkato, cLabel1);
  FRecvGrid->addWidget(EOkato, rOkato, cEdit1);
  FRecvGrid->addWidget(lOKTMO, rOkato, cLabel2);
  FRecvGrid->addWidget(EOKTMO, rOkato, cEdit2);
  FRecvGrid->setColumnStretch(cEdit1, 3);
  FRecvGrid->setColumnStretch(cEdit2, 2);
  recv->addWidget(Panel1);
  recv->addWidget(PRecv);
  recv->addStretch(1);

  auto* other = new QGridLayout(pageOther);
  other->setContentsMargins(4, 4, 4, 4);
  other->setVerticalSpacing(3);
  int row = 0;
  // Appends one line to the page and moves row on, so the lines appear in the order of the calls.
  // The label is attached only to editors derived from TAmbEditCustom. The label is returned for
  // those lines that are hidden later as a pair.
  auto addOther = [&](const QString& Caption, const QString& LabelName, QWidget* Edit) {
    auto* label = MakeLabel(Caption, LabelName, pageOther);
    if (auto* e = dynamic_cast<TAmbEditCustom*>(Edit)) e->SetLabelControl(label);
    other->addWidget(label, row, 0);
    other->addWidget(Edit, row, 1);
    ++row;
    return label;
  };
  el_id = MakeEdit(QStringLiteral("el_id"), QStringLiteral("l_id"), nullptr, pageOther);
  addOther(QStringLiteral("Номер лицензии"), QStringLiteral("ll_id"), el_id);
  el_date = new TCustomDateEdit(pageOther);
  el_date->setObjectName(QStringLiteral("el_date"));
  el_date->SetFieldName(QStringLiteral("l_date"));
  addOther(QStringLiteral("Дата выдачи"), QStringLiteral("ll_date"), el_date);
  eLicense = MakeEdit(QStringLiteral("eLicense"), QStringLiteral("License"), nullptr, pageOther);
  addOther(QStringLiteral("Основание деятельности"), QStringLiteral("lLicense"), eLicense);
  eFIO_R = MakeEdit(QStringLiteral("eFIO_R"), QStringLiteral("FIO_R"), nullptr, pageOther);
  addOther(QStringLiteral("ФИО руководителя (род.падеж)"), QStringLiteral("lFIO_R"), eFIO_R);
  ePost = MakeEdit(QStringLiteral("ePost"), QStringLiteral("Post"), nullptr, pageOther);
  addOther(QStringLiteral("Должность (им.падеж)"), QStringLiteral("lPost"), ePost);
  ePost_r = MakeEdit(QStringLiteral("ePost_r"), QStringLiteral("Post_r"), nullptr, pageOther);
  addOther(QStringLiteral("Должность (род.падеж)"), QStringLiteral("lPost_r"), ePost_r);
  // No field name yet, because the column may be missing; FormCreate either names it or hides the
  // line.
  ePrimBuh = MakeEdit(QStringLiteral("ePrimBuh"), QString(), nullptr, pageOther);
  lPrimBuh = addOther(QStringLiteral("Примечание бухгалтерии"), QStringLiteral("lPrimBuh"), ePrimBuh);
  EBuhDol = MakeEdit(QStringLiteral("EBuhDol"), QStringLiteral("BuhDol"), nullptr, pageOther);
  lBuhDol = addOther(QStringLiteral("Должность гл.бухгалтера"), QStringLiteral("lBuhDol"), EBuhDol);
  EBuhFIO = MakeEdit(QStringLiteral("EBuhFIO"), QStringLiteral("BuhFIO"), nullptr, pageOther);
  lBuhFIO = addOther(QStringLiteral("ФИО гл.бухгалтера"), QStringLiteral("lBuhFIO"), EBuhFIO);
  EKasFIO = MakeEdit(QStringLiteral("EKasFIO"), QStringLiteral("KasFIO"), nullptr, pageOther);
  lKasFIO = addOther(QStringLiteral("ФИО кассира"), QStringLiteral("lKasFIO"), EKasFIO);
  other->setColumnStretch(1, 1);
  // After the ten lines above row is 10, the first free row. It takes the spare height, so the
  // lines stay together at the top.
  other->setRowStretch(row, 1);

  auto* cor = new QGridLayout(pgCorFirm);
  cor->setContentsMargins(4, 4, 4, 4);
  cor->setVerticalSpacing(3);
  lCorFirm = MakeLabel(QStringLiteral("Юр.лицо"), QStringLiteral("lCorFirm"), pgCorFirm);
  lCorFirm->setFixedWidth(kLabelWidth);
  QWidget* corStrip = nullptr;
  ECorFirm = MakeLookup(QStringLiteral("ECorFirm"), QStringLiteral("CorFirm"), lCorFirm, pgCorFirm, &corStrip);
  cor->addWidget(lCorFirm, 0, 0);
  cor->addWidget(corStrip, 0, 1, 1, 3);
  struct TCorField {
    const char* Caption;
    const char* Field;
  };
  // Captions are decoded as UTF-8 because they are Cyrillic; the field names are plain Latin and
  // also serve as the tail of the object names, such as eCorAccount.
  const TCorField corFields[] = {{"Банк", "NameBank"},     {"Р/с", "Account"}, {"БИК", "MFO"},
                                 {"К/с", "Kabank"},        {"ОКОНХ", "OKONH"}, {"ОКПО", "OKPO"},
                                 {"Страна", "Country"},    {"Город", "City"},  {"Филиал", "BranchBank"},
                                 {"Управляющий", "BankManager"}};
  int index = 0;
  for (const TCorField& f : corFields) {
    const QString field = QString::fromLatin1(f.Field);
    auto* label = MakeLabel(QString::fromUtf8(f.Caption), QStringLiteral("lCor") + field, pgCorFirm);
    auto* edit = MakeEdit(QStringLiteral("eCor") + field, QString(), label, pgCorFirm);
    edit->setReadOnly(true);
    // These editors show the intermediary's record, not the edited row, though their field names
    // are the same. The source is attached first and the field name given after it.
    edit->SetDataSource(DSFirm);
    edit->SetFieldName(field);
    // Two pairs to a row, below the lookup in row 0. For index 3 ("К/с") r is 1 + 1 = 2 and c is
    // 2, so the label goes to column 2 and the editor to column 3.
    const int r = 1 + index / 2, c = (index % 2) * 2;
    cor->addWidget(label, r, c);
    cor->addWidget(edit, r, c + 1);
    CorFirmEdits << edit;
    ++index;
  }
  cor->setColumnStretch(1, 1);
  cor->setColumnStretch(3, 1);
  // The first row below the fields, rounding up for an odd count: ten fields give 1 + 11 / 2 = 6,
  // and rows 1 to 5 are taken.
  cor->setRowStretch(1 + (index + 1) / 2, 1);
  AddControl(PageControl1, 1);

  eRegister = new QCheckBox(QStringLiteral("Зарегистрировать"), PanelBtn);
  eRegister->setObjectName(QStringLiteral("eRegister"));
  // Hidden until UpdateRegister finds a record with an empty GUID.
  eRegister->setVisible(false);
  if (auto* buttons = qobject_cast<QBoxLayout*>(PanelBtn->layout())) buttons->insertWidget(0, eRegister);

  EKind->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EKindUpdateRecord(); };
  ECorFirm->OnUpdateDisplayControl = [this](QObject*) { ECorFirmUpdateDisplayControl(); };

  // Must stay last: FormCreate moves and hides controls in both grids, so these have to exist and
  // be placed already.
  FormCreate();
}

TFormFrm::~TFormFrm() {
  // The editors over DSFirm let go of it before it goes.
  DSFirm->SetTableRec(nullptr);
  // The editors are child widgets and outlive this body, so they must not keep a pointer to
  // DSFirm, which is deleted next. Its record, held by FCorFirmRec, is freed later still, with the
  // members.
  for (TFldEdit* e : CorFirmEdits) e->SetDataSource(nullptr);
  delete DSFirm;
  // FOwnRefs is destroyed with the members, right after this body, while the lookups last until
  // the base class deletes its children. They drop their references here so as not to point at
  // freed ones in between.
  for (TAmbFldRefLookup* l : {ECorFirm, eRgnCode, EOFKCode, EBPCode}) l->SetRef(nullptr);
}

// Answers from the best source at hand: the bound record, else the window's reference, else the
// shared firm reference. The last is what the constructor relies on, as nothing is bound yet. With
// no source at all the answer is false, and the optional editors are hidden.
bool TFormFrm::HasColumn(const QString& Name) const {
  const TFldsRec* rec = Record;
  if (!rec) {
    TCustomRef* ref = Ref();
    // FirmRef is asked for only when there is a current database; without one the result stays
    // false.
    if (!ref && CurrentDatabase()) ref = FirmRef();
    rec = ref ? ref->Record() : nullptr;
  }
  return rec && rec->FindField(Name);
}

// Takes the editor through Holder, so for a lookup the whole strip goes, including the label with
// the chosen row's name. Either pointer may be null.
void TFormFrm::SetPairVisible(QWidget* Label, QWidget* Edit, bool Visible) {
  if (Label) Label->setVisible(Visible);
  if (Edit) Holder(Edit)->setVisible(Visible);
}

// Runs once, from the constructor, and settles what depends on the DAB switch and the table's
// columns. Steps that need a bound record wait for SetRecord.
void TFormFrm::FormCreate() {
  TVirtualArm* arm = CurrentVirtualArm();
  FDab = arm && arm->HasSwitch(QStringLiteral("DAB"));

  // The settlement cash centre above the bank manager.
  if (FDab) {
    lNameClr = MakeLabel(QStringLiteral("РКЦ"), QStringLiteral("lNameClr"), PRecv);
    eNameClr = MakeEdit(QStringLiteral("eNameClr"), QStringLiteral("NameClr"), lNameClr, PRecv);
    lMFOClr = MakeLabel(QStringLiteral("БИК РКЦ"), QStringLiteral("lMFOClr"), PRecv);
    eMFOClr = MakeEdit(QStringLiteral("eMFOClr"), QStringLiteral("MFOClr"), lMFOClr, PRecv);
    FRecvGrid->addWidget(lNameClr, rClr, cLabel1);
    FRecvGrid->addWidget(eNameClr, rClr, cEdit1);
    FRecvGrid->addWidget(lMFOClr, rClr, cLabel2);
    FRecvGrid->addWidget(eMFOClr, rClr, cEdit2);
  }

  SetPairVisible(LShortName, EShortName, HasColumn(QStringLiteral("ShortName")));
  SetPairVisible(lOkato, EOkato, HasColumn(QStringLiteral("Okato")));
  SetPairVisible(lOKTMO, EOKTMO, HasColumn(QStringLiteral("OKTMO")));

  // Without a bank table there is nothing to choose from: the bank name stays a plain editor and a
  // typed BIC fills in nothing.
  if (BankTableExists()) {
    eNameBank->SetButtonEditStyle(AmbBESCustom);
    eNameBank->SetButtonHint(QStringLiteral("Выбор банка из справочника"));
    eNameBank->OnButtonClick = [this](QObject*) { eNameBankButtonClick(); };
    eMFO->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { eMFOChanged(); };
  }

  const bool hasKind = HasColumn(QStringLiteral("Kind"));
  if (hasKind) {
    QStringList lines;
    // Each choice is the text shown, a semicolon and the number stored, so the last line ends in
    // ";2". Kind 2 is the one ApplyPrivatePersonRule tests for.
    for (int kind = 0; kind <= 2; ++kind) lines << FirmKindText(kind) + QLatin1Char(';') + QString::number(kind);
    EKind->SetIsNumeric(true);
    EKind->SetChoiceList(lines);
    EKind->setMaxVisibleItems(int(lines.size()));
  } else {
    SetPairVisible(lKind, EKind, false);
    // Under DAB the four widgets go to the code line below in either case, so the gap left by the
    // kind is closed only in the default layout.
    if (!FDab) {
      // INN and KPP move one place left.
      FCorGrid->removeWidget(lInn);
      FCorGrid->removeWidget(eInn);
      FCorGrid->removeWidget(lKPP);
      FCorGrid->removeWidget(eKPP);
      FCorGrid->addWidget(lInn, rKind, cLabel1);
      FCorGrid->addWidget(eInn, rKind, cEdit1);
      FCorGrid->addWidget(lKPP, rKind, cLabel2);
      FCorGrid->addWidget(eKPP, rKind, cEdit2);
    }
  }

  if (FDab) {
    // INN and KPP on the code line, the group flag right after them.
    auto* shifrRow = qobject_cast<QHBoxLayout*>(pShifr->layout());
    for (QWidget* w : {static_cast<QWidget*>(lInn), static_cast<QWidget*>(eInn), static_cast<QWidget*>(lKPP),
                       static_cast<QWidget*>(eKPP)}) {
      FCorGrid->removeWidget(w);
      // Changing the parent hides a widget in Qt, even one that was visible, which is why the four
      // are shown explicitly further down.
      w->setParent(pShifr);
    }
    // The flag is taken out before positions are counted, so that it cannot shift them. If eShifr
    // is then at 1, the four widgets take 2 to 5, the spacing 6, and the flag comes back at 7.
    shifrRow->removeWidget(eFlgGrp);
    int at = shifrRow->indexOf(eShifr) + 1;
    for (QWidget* w : {static_cast<QWidget*>(lInn), static_cast<QWidget*>(eInn), static_cast<QWidget*>(lKPP),
                       static_cast<QWidget*>(eKPP)})
      shifrRow->insertWidget(at++, w);
    shifrRow->insertSpacing(at++, 4);
    shifrRow->insertWidget(at, eFlgGrp);
    eInn->show();
    eKPP->show();
    lInn->show();
    lKPP->show();
    // Country and city among the bank requisites, in the columns of OKONH and OKPO.
    for (QWidget* w : {static_cast<QWidget*>(lCountry), static_cast<QWidget*>(eCountry), static_cast<QWidget*>(lCity),
                       static_cast<QWidget*>(eCity)}) {
      Panel1->layout()->removeWidget(w);
      w->setParent(PRecv);
      w->show();
    }
    // Lifts the fixed width set in the constructor, which had pinned both minimum and maximum. In
    // this grid lNameBank already sets the width of the label column.
    lCountry->setMinimumWidth(0);
    lCountry->setMaximumWidth(QWIDGETSIZE_MAX);
    FRecvGrid->addWidget(lCountry, rCountry, cLabel1);
    FRecvGrid->addWidget(eCountry, rCountry, cEdit1);
    FRecvGrid->addWidget(lCity, rCountry, cLabel2);
    FRecvGrid->addWidget(eCity, rCountry, cEdit2);
    // The panel has lost its four widgets, and a visible empty one would still take up spacing on
    // the page.
    Panel1->hide();
  }

  if (HasColumn(QStringLiteral("PrimBuh")))
    ePrimBuh->SetFieldName(QStringLiteral("PrimBuh"));
  else
    SetPairVisible(lPrimBuh, ePrimBuh, false);

  // The tab order follows the lines as they now stand.
  QList<QWidget*> order{eShifr};
  // INN and KPP have left FCorGrid in this layout, so the walk over that grid would miss them.
  if (FDab) order << eInn << eKPP;
  order << eFlgGrp << eName << EFullName << EShortName;
  CollectGridEditors(FCorGrid, order);
  // In the default layout country and city sit in Panel1, outside both grids, and are added by
  // hand between them. Under DAB they are in FRecvGrid and are found there.
  if (!FDab) order << eCountry << eCity;
  CollectGridEditors(FRecvGrid, order);
  // Qt sets the order pair by pair, so each editor is linked to the one before it; the chain holds
  // only if the pairs are set from first to last.
  for (int i = 1; i < order.size(); ++i) setTabOrder(order.at(i - 1), order.at(i));
}

// A null Ref only detaches the window through the base class. Otherwise the base call comes first,
// since the steps after it use the record reached through GetRecord.
void TFormFrm::SetRef(TCustomRef* Ref) {
  TFormRef::SetRef(Ref);
  if (!Ref) return;
  if (Mode == actCopy)
    // A copy is a new registration.
    if (TFldRec* guid = GetRecord() ? GetRecord()->FindField(QStringLiteral("GuidID")) : nullptr) guid->Clear();
  // Comes after the GUID of a copy is cleared: with the copied GUID still in the record the tick
  // box would stay hidden.
  UpdateRegister();
  // The window may be given a reference more than once. A popup menu directly under the editor
  // means that the address menu is already attached.
  if (!eAddress->findChild<TPopupMenu_*>(QString(), Qt::FindDirectChildrenOnly))
    AttachAddressMenu(eAddress, dynamic_cast<TTableRec*>(GetRecord()));
  const int corPage = PageControl1->indexOf(pgCorFirm);
  const TFldsRec* rec = GetRecord();
  const TFldRec* cor = rec ? rec->FindField(QStringLiteral("CorFirm")) : nullptr;
  // The page exists only for tables with a CorFirm column. If the row names an intermediary (not
  // null, not 0), the window opens on that page.
  PageControl1->setTabVisible(corPage, cor != nullptr);
  if (cor && !cor->IsNull() && cor->GetAsInteger() != 0) PageControl1->setCurrentIndex(corPage);
}

void TFormFrm::BindRefFields() {
  TFormRef::BindRefFields();
  // Without a code column the group flag still needs its line: it moves to the line's left edge.
  if (Ref() && !Ref()->UsesShifr() && eFlgGrp->isVisibleTo(pShifr)) {
    pShifr->setVisible(true);
    lShifr->setVisible(false);
    eShifr->setVisible(false);
    if (auto* row = qobject_cast<QHBoxLayout*>(pShifr->layout())) {
      row->removeWidget(eFlgGrp);
      row->insertWidget(0, eFlgGrp);
    }
  }
}

// Can run again for another record. The null checks on the references, on FCorFirmRec and on
// eSubAccount make the setup happen once, while visibility is worked out anew each time.
void TFormFrm::SetRecord(TFldsRec* Rec) {
  TFormRef::SetRecord(Rec);
  if (!Rec) return;
  const bool hasFAddress = HasColumn(QStringLiteral("FAddress"));
  pnFAddress->setVisible(hasFAddress);
  if (hasFAddress) lAddress->setText(QStringLiteral("Адрес (юр.)"));

  const bool hasRegion = HasColumn(QStringLiteral("RgnCode"));
  pRegion->setVisible(hasRegion);
  // If the list has no such reference, the lookup is left without one and the next call tries
  // again.
  if (hasRegion && !eRgnCode->Ref())
    if (TCustomRef* regions = FOwnRefs->Find(kRegionRef)) eRgnCode->SetupForRef(regions, eRgnCode->width(), lRgnCode, true, 4);

  if (HasColumn(QStringLiteral("CorFirm"))) {
    // A separate record of the same table, so that reading the intermediary leaves the edited row
    // alone. If no firm reference is available it stays null, and ECorFirmUpdateDisplayControl
    // then does nothing.
    if (!FCorFirmRec) {
      if (TCustomRef* firm = Ref() ? Ref() : FirmRef()) {
        FCorFirmRec = firm->CreateRecord();
        DSFirm->SetTableRec(FCorFirmRec.get());
      }
      // The lookup reads rows through its reference's record, so it gets a reference object of
      // its own: through the shared one it would overwrite the row this window edits.
      if (!ECorFirm->Ref()) ECorFirm->SetupForRef(FOwnRefs->Ref(kFirmRef), ECorFirm->width(), lCorFirm, true, 4);
    }
  }

  if (HasColumn(QStringLiteral("SubAccount")) && !eSubAccount) {
    lSubAccount = MakeLabel(QStringLiteral("Лиц.счет"), QStringLiteral("lSubAccount"), PRecv);
    eSubAccount = MakeEdit(QStringLiteral("eSubAccount"), QStringLiteral("SubAccount"), lSubAccount, PRecv);
    // The branch editor spans columns 1 to 3. It is put back with a span of one, which frees
    // columns 2 and 3 for the account label and editor.
    FRecvGrid->removeWidget(eBranchBank);
    FRecvGrid->addWidget(eBranchBank, rBranch, cEdit1);
    FRecvGrid->addWidget(lSubAccount, rBranch, cLabel2);
    FRecvGrid->addWidget(eSubAccount, rBranch, cEdit2);
    setTabOrder(eBranchBank, eSubAccount);
    // The base class has handed out the record before this editor existed, so it is given the
    // record directly.
    eSubAccount->SetRecord(Rec);
  }

  const bool hasBp = HasColumn(QStringLiteral("BPCode"));
  SetPairVisible(lBPCode, EBPCode, hasBp);
  if (hasBp && !EBPCode->Ref())
    if (TCustomRef* bp = FOwnRefs->Find(kBudRecRef)) EBPCode->SetupForRef(bp, EBPCode->width(), lBPCode, true, 4);
  const bool hasOfk = HasColumn(QStringLiteral("OFKCode"));
  SetPairVisible(lOFKCode, EOFKCode, hasOfk);
  if (hasOfk && !EOFKCode->Ref())
    if (TCustomRef* ofk = FOwnRefs->Find(kOfkRef)) EOFKCode->SetupForRef(ofk, EOFKCode->width(), lOFKCode, true, 4);

  UpdateRegister();
  const TFldRec* mfo = Rec->FindField(QStringLiteral("MFO"));
  // Remembers the BIC the record came with. Without it the first update of an unchanged BIC would
  // count as a change and overwrite the stored bank requisites.
  FLastBic = mfo ? mfo->GetAsString().trimmed() : QString();

  SetPairVisible(lBuhDol, EBuhDol, HasColumn(QStringLiteral("BuhDol")));
  SetPairVisible(lBuhFIO, EBuhFIO, HasColumn(QStringLiteral("BuhFIO")));
  SetPairVisible(lKasFIO, EKasFIO, HasColumn(QStringLiteral("KasFIO")));
  // Stands last so that, for a private person, its hiding has the final word over the lines set
  // above.
  ApplyPrivatePersonRule();
}

// Offers registration when the table has GuidID, the value is blank and the mode is add, change or
// copy. Each call that shows the box also ticks it, so clearing the tick lasts only until the next
// SetRef or SetRecord.
void TFormFrm::UpdateRegister() {
  const TFldsRec* rec = GetRecord();
  const TFldRec* guid = rec ? rec->FindField(QStringLiteral("GuidID")) : nullptr;
  const bool shown = guid && guid->GetAsString().trimmed().isEmpty() && ModeIn(Mode, {actAdd, actChange, actCopy});
  eRegister->setVisible(shown);
  if (shown) eRegister->setChecked(true);
}

void TFormFrm::BindControls() {
  TFormRef::BindControls();
  // Applied again after the base class has bound the controls, so that the current kind decides
  // what is visible.
  ApplyPrivatePersonRule();
}

void TFormFrm::AcceptFieldControl(QWidget* Control, bool& Accept) {
  // Refuses the intermediary's editors. They bear field names of the edited table, such as MFO and
  // Account, and belong to DSFirm; bound to the edited record they would show its own requisites
  // instead. For other controls Accept is left as it came.
  if (CorFirmEdits.contains(static_cast<TFldEdit*>(Control))) Accept = false;
}

void TFormFrm::ApplyPrivatePersonRule() {
  const TFldsRec* rec = GetRecord();
  const TFldRec* kind = rec ? rec->FindField(QStringLiteral("Kind")) : nullptr;
  if (!kind) return;
  // A null kind counts as not private, so a new row shows everything until 2 is chosen. Hiding
  // PRecv takes the whole bank grid; under DAB that includes country and city, which FormCreate
  // moved into it. Without a Kind column nothing is touched.
  const bool shown = kind->IsNull() || kind->GetAsInteger() != 2;
  PRecv->setVisible(shown);
  SetPairVisible(lInn, eInn, shown);
  SetPairVisible(lKPP, eKPP, shown);
}

void TFormFrm::SetChecking(bool Active) {
  TFormRef::SetChecking(Active);
  // Required only while the save check runs: leaving an empty INN is no error while typing.
  eInn->Required = Active;
  eKPP->Required = Active;
}

bool TFormFrm::ValidateRecord() {
  // The base checks go first, so the user is asked about the INN and KPP pair only for a record
  // that is otherwise accepted.
  if (!TFormRef::ValidateRecord()) return false;
  if (!ModeIn(Mode, {actAdd, actChange, actCopy}) || !GetRecord() || !GetRecord()->FindField(QStringLiteral("Inn")) ||
      !GetRecord()->FindField(QStringLiteral("KPP")))
    return true;
  if (ConfirmFirmInnKpp(GetRecord())) return true;
  // The focus can go only to an editor that can take it; for a private person eInn is hidden.
  if (eInn->isVisible() && eInn->isEnabled()) eInn->setFocus();
  return false;
}

bool TFormFrm::SaveRecord(int SaveMode, TFldsRec* Rec) {
  // Read before the save, so that the user's choice is taken as it stood on confirming. isVisible
  // is true only while the window itself is on screen, so a record saved through a window that is
  // not shown gets no GUID here.
  const bool register_ = eRegister->isVisible() && eRegister->isChecked();
  if (!TFormRef::SaveRecord(SaveMode, Rec)) return false;
  // The row is saved by now, so the early exits from here on return true: having nothing to
  // register is no failure.
  if (SaveMode == actDelete || !register_ || !Rec || !Ref()) return true;
  TFldRec* guid = Rec->FindField(QStringLiteral("GuidID"));
  // The key is taken after the base save, because the UPDATE needs a row that exists. A GUID
  // already present is kept.
  const TFldRec* key = Rec->FindField(Ref()->FieldName(RefRoleCode));
  if (!guid || !key || !guid->GetAsString().trimmed().isEmpty()) return true;
  TAmbQuery q;
  q.SetDatabaseName(Ref()->GetDatabaseName());
  // The server makes the GUID, and RETURNING brings it back in the same statement, so no second
  // query is needed to learn it.
  q.SQL().Assign({QStringLiteral("UPDATE ") + Ref()->GetTableName() + QStringLiteral(" SET"),
                  QStringLiteral("  GuidID = gen_random_uuid()"),
                  QStringLiteral("WHERE ") + Ref()->FieldName(RefRoleCode) + QStringLiteral(" = ") +
                      SqlIntLiteral(key->GetAsInteger()),
                  QStringLiteral("RETURNING GuidID")});
  RunQuery(&q, true);
  // The record shows what the row now holds.
  if (!q.Eof()) guid->SetAsString(q.Fields(0)->AsString());
  q.Close();
  // The registration is done with; a further save from this window finds the box hidden and skips
  // this part.
  eRegister->setVisible(false);
  return true;
}

void TFormFrm::ECorFirmUpdateDisplayControl() {
  if (!FCorFirmRec) return;
  const TFldsRec* rec = GetRecord();
  const TFldRec* cor = rec ? rec->FindField(QStringLiteral("CorFirm")) : nullptr;
  const Variant key = ECorFirm->GetKeyValue();
  // The lookup's current key wins over the stored one, which may not have been updated yet. With
  // 12 in the lookup and 7 in the record, 12 is read; with an empty lookup, 7; with neither, 0.
  const int code = !RefKeyIsEmpty(key) ? key.ToInt() : cor && !cor->IsNull() ? cor->GetAsInteger() : 0;
  // Code 0 or a row that cannot be read clears the record, so the requisites of the previous
  // intermediary do not stay on screen.
  if (code == 0 || !FCorFirmRec->ReadByKey(Variant(code))) FCorFirmRec->ClearValues();
  for (TFldEdit* e : CorFirmEdits) e->ShowFieldValue();
}

void TFormFrm::EKindUpdateRecord() { ApplyPrivatePersonRule(); }

// Looks the bank up only when the trimmed BIC differs from the last one seen, so repeated updates
// of the same value leave later corrections to the bank fields alone.
void TFormFrm::eMFOChanged() {
  TFldsRec* rec = GetRecord();
  const TFldRec* mfo = rec ? rec->FindField(QStringLiteral("MFO")) : nullptr;
  if (!mfo) return;
  const QString bic = mfo->GetAsString().trimmed();
  if (bic == FLastBic) return;
  // Stored before the test for empty: clearing the BIC keeps the bank fields as they are, but
  // typing the same BIC again then counts as a change and repeats the lookup.
  FLastBic = bic;
  if (bic.isEmpty()) return;
  FillBankByBic(rec, bic);
  ShowBankFields();
}

void TFormFrm::ShowBankFields() {
  // The bank helpers are given the record, not the editors, so the three editors have to be told
  // to show the new values.
  for (TFldEdit* e : {eNameBank, eKabank, eMFO}) e->ShowFieldValue();
}

void TFormFrm::eNameBankButtonClick() {
  // The typed text is what the bank is looked up by.
  eNameBank->PostToField();
  // When no bank is chosen the editors are left as they are.
  if (ChooseBankByName(GetRecord())) ShowBankFields();
}
