/*
 * Builds the settings dialog of the invoice workstation and moves its values between the controls
 * and the sections that keep them. The constructor lays out the pages and ties the controls to
 * fields of one in-memory record, FRec. On opening, SetModeAndRecord first calls Fill, which looks
 * up the sections "Bil" and "Invoice" and copies them and the two signatory names into FRec; the
 * inherited code then shows the record. On saving, the inherited SaveRecord runs first, and when
 * it succeeds the values go back to the same two sections and to SaveBillSignatories. A section
 * that was not found is skipped in both directions.
 */
#include "FormBilCfg.h"

#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "AmbSqlIniFile.h"
#include "BilCfgControls.h"
#include "BillKinds.h"
#include "CustomArm.h"
#include "FileDialogs.h"
#include "Firm.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "InvoiceArm.h"
#include "MonthYearEdit.h"
#include "Workplace.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kBoot = QStringLiteral("Boot");

// The fields of section "Invoice" the dialog edits, in the dialog record's names.
const char* const kSqlFields[] = {"Branch",   "Host",       "Port",     "CallBackPort", "TimeOut",  "KodDohName", "CodNalog", "IstDohName",
                                  "OperEDOName", "OperEDOID", "BlocForEDO", "OperEDOINN", "FFExport", "FFImport", "FFArhiv"};

TFldRec* F(TTableRec& Rec, const char* Name) { return Rec.FieldByName(QLatin1String(Name)); }
// Text values of the section "Bil" and the signatories pass through here on saving, so outer
// spaces never reach them: "  12 " is stored as "12", and a field of blanks becomes an empty
// string.
QString Text(TTableRec& Rec, const char* Name) { return F(Rec, Name)->GetAsString().trimmed(); }

// Field gives both the binding and the object names: "Boss" makes a label "LBoss" and an edit
// "EBoss" bound to the record's field "Boss". The label sits in column 0 and the edit starts in
// column 1. With Span 2 the edit also takes column 2, which the pages stretch, so it grows with
// the window; Span 1 keeps short values such as rates and codes narrow.
TFldEdit* AddEdit(QWidget* Parent, QGridLayout* Grid, int Row, const QString& Caption, const char* Field, int Span = 2) {
  auto* label = new QLabel(Caption, Parent);
  label->setObjectName(QStringLiteral("L") + QLatin1String(Field));
  auto* e = new TFldEdit(Parent);
  e->setObjectName(QStringLiteral("E") + QLatin1String(Field));
  e->SetFieldName(QLatin1String(Field));
  e->SetLabelControl(label);
  Grid->addWidget(label, Row, 0);
  Grid->addWidget(e, Row, 1, 1, Span);
  return e;
}

// Each line of Lines is the shown text and the stored value with a semicolon between them, so
// "Входящий;1" shows the word and stores 1. A numeric list is a closed one, since typed text could
// not be turned into a number; a text list also lets the user type a value of their own.
TFldComboBox* AddChoice(QWidget* Parent, QGridLayout* Grid, int Row, const QString& Caption, const char* Field, const QStringList& Lines,
                        bool Numeric) {
  auto* label = new QLabel(Caption, Parent);
  auto* c = new TFldComboBox(Parent);
  c->setObjectName(QStringLiteral("E") + QLatin1String(Field));
  c->SetFieldName(QLatin1String(Field));
  c->SetChoiceList(Lines);
  c->SetIsNumeric(Numeric);
  c->SetStyle(Numeric ? csDropDownList : csDropDown);
  Grid->addWidget(label, Row, 0);
  Grid->addWidget(c, Row, 1, 1, 2);
  return c;
}

// The caption belongs to the box itself, so there is no separate label and the box spans all three
// grid columns.
TFldCheckBox* AddCheck(QWidget* Parent, QGridLayout* Grid, int Row, const QString& Caption, const char* Field) {
  auto* c = new TFldCheckBox(Parent);
  c->setObjectName(QStringLiteral("E") + QLatin1String(Field));
  c->setText(Caption);
  c->SetFieldName(QLatin1String(Field));
  Grid->addWidget(c, Row, 0, 1, 3);
  return c;
}

}  // namespace

TFormBilCfg::TFormBilCfg(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormBilCfg"));
  WritesRecord = false;
  DesignCaption = QStringLiteral("Конфигурация  АРМа");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("BilCfg"));
  // The names declared here are the contract of the whole dialog: the controls bind to them, and
  // Fill and SaveRecord look them up as strings, which the compiler does not check. A renamed or
  // new field has to be changed in those places together, and in kSqlFields too when it belongs to
  // the section "Invoice".
  FRec.DeclareFields({"FlgDirBill INT", "BookBuyByBill INT", "PlaceBill CHAR(8)", "PlacePay CHAR(8)", "FltPlaceBill VARCHAR(255)",
                      "FltPlaceBillAvans VARCHAR(255)", "FltPlacePay VARCHAR(255)", "TaxPayRate FLOAT", "TaxPayRateP FLOAT", "Post VARCHAR(20)",
                      "PMonth INT", "PYear INT", "Boss VARCHAR(80)", "GlBuh VARCHAR(80)", "Answer VARCHAR(80)", "OKPD VARCHAR(255)",
                      "PaySrcFinRequired INT", "PayCodeType INT", "BilAutoAddBlc INT", "ObjectNal VARCHAR(255)", "Comment VARCHAR(500)",
                      "Branch INT", "Host VARCHAR(100)", "Port INT", "CallBackPort INT", "TimeOut INT", "KodDohName VARCHAR(500)",
                      "IstDohName VARCHAR(50)", "OperEDOINN VARCHAR(10)", "OperEDOID VARCHAR(3)", "OperEDOName VARCHAR(1000)",
                      "BlocForEDO INT", "FFExport VARCHAR(500)", "FFImport VARCHAR(500)", "FFArhiv VARCHAR(500)", "CodNalog VARCHAR(4)"});

  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("PageControl"));

  // ---- "Счета-Платежи" ----
  PgBill = Pages->AddPage(QStringLiteral("Счета-Платежи"), QStringLiteral("PgBill"));
  auto* billRows = new QVBoxLayout(PgBill);
  auto* top = new QGridLayout;
  EFlgDirBill = AddChoice(PgBill, top, 0, QStringLiteral("Направление"), "FlgDirBill",
                          {QStringLiteral("Исходящий;0"), QStringLiteral("Входящий;1")}, true);
  EBookBuyByBill = AddChoice(PgBill, top, 1, QStringLiteral("Книга покупок"), "BookBuyByBill",
                             {QStringLiteral("По оплате;0"), QStringLiteral("По дате регистрации счета-фактуры;1"),
                              QStringLiteral("По дате счета-фактуры;2")},
                             true);
  top->setColumnStretch(2, 1);
  billRows->addLayout(top);
  // The handler runs long after the constructor has returned, so the edit pointer is captured by
  // value. The three place lists share this handler, and PickPlace gets the edit it was clicked in
  // together with the record.
  const auto placeList = [this](TFldEdit* Edit) { Edit->OnButtonClick = [this, Edit](QObject*) { PickPlace(Edit, FRec); }; };
  GBill = new QGroupBox(QStringLiteral(" Счета "), PgBill);
  GBill->setObjectName(QStringLiteral("GBill"));
  auto* gb = new QGridLayout(GBill);
  EPlaceBill = AddCfgLookup(GBill, gb, 0, QStringLiteral("Текущее рабочее место"), QStringLiteral("EPlaceBill"));
  EFltPlaceBill = AddCfgListEdit(GBill, gb, 1, QStringLiteral("Доступные рабочие места"), QStringLiteral("EFltPlaceBill"));
  placeList(EFltPlaceBill);
  EFltPlaceBillAvans = AddCfgListEdit(GBill, gb, 2, QStringLiteral("Рабочие места где ставим код вида операции \"02\""),
                                      QStringLiteral("EFltPlaceBillAvans"));
  placeList(EFltPlaceBillAvans);
  EBilAutoAddBlc = AddCheck(GBill, gb, 3, QStringLiteral("Автоматическое добавление блока в счете"), "BilAutoAddBlc");
  gb->setColumnStretch(2, 1);
  billRows->addWidget(GBill);
  GPay = new QGroupBox(QStringLiteral(" Платежи "), PgBill);
  GPay->setObjectName(QStringLiteral("GPay"));
  auto* gp = new QGridLayout(GPay);
  EPlacePay = AddCfgLookup(GPay, gp, 0, QStringLiteral("Текущее рабочее место"), QStringLiteral("EPlacePay"));
  EFltPlacePay = AddCfgListEdit(GPay, gp, 1, QStringLiteral("Доступные рабочие места"), QStringLiteral("EFltPlacePay"));
  placeList(EFltPlacePay);
  EPayCodeType = AddCfgLookup(GPay, gp, 2, QStringLiteral("Тип"), QStringLiteral("EPayCodeType"));
  EPaySrcFinRequired = AddCheck(GPay, gp, 3, QStringLiteral("Обязательный источник финансирования"), "PaySrcFinRequired");
  gp->setColumnStretch(2, 1);
  billRows->addWidget(GPay);
  billRows->addStretch(1);

  // ---- "Значения по умолчанию" ----
  PgDefault = Pages->AddPage(QStringLiteral("Значения по умолчанию"), QStringLiteral("PgDefault"));
  auto* defRows = new QVBoxLayout(PgDefault);
  auto* gd = new QGridLayout;
  EBoss = AddEdit(PgDefault, gd, 0, QStringLiteral("Руководитель"), "Boss");
  EGlBuh = AddEdit(PgDefault, gd, 1, QStringLiteral("Гл.бухгалтер"), "GlBuh");
  EAnswer = AddEdit(PgDefault, gd, 2, QStringLiteral("Ответственное лицо"), "Answer");
  EOKPD = AddEdit(PgDefault, gd, 3, QStringLiteral("Вид осуществляемой предпринимательской деятельности"), "OKPD");
  EObjectNal = AddEdit(PgDefault, gd, 4, QStringLiteral("Объект налогообложения"), "ObjectNal");
  // Text and value are the same in each line because the payment kind is kept as a word, not as a
  // number. That is also why this list is not numeric.
  EPost = AddChoice(PgDefault, gd, 5, QStringLiteral("Вид платежа"), "Post",
                    {QStringLiteral("почтой;почтой"), QStringLiteral("телеграфом;телеграфом"), QStringLiteral("электронно;электронно")}, false);
  gd->addWidget(new QLabel(QStringLiteral("Отч.период"), PgDefault), 6, 0);
  // One control edits two fields, the month in PMonth and the year in PYear; they are read and
  // saved separately as DefPMonth and DefPYear of the section.
  EPeriod = new TMonthYearEdit(PgDefault);
  EPeriod->setObjectName(QStringLiteral("EPeriod"));
  EPeriod->SetFldMonthName(QStringLiteral("PMonth"));
  EPeriod->SetFldYearName(QStringLiteral("PYear"));
  EPeriod->setFixedWidth(190);
  gd->addWidget(EPeriod, 6, 1);
  ETaxPayRate = AddEdit(PgDefault, gd, 7, QStringLiteral("Ставка налога с продаж в %"), "TaxPayRate", 1);
  ETaxPayRateP = AddEdit(PgDefault, gd, 8, QStringLiteral("Ставка налога с продаж в %"), "TaxPayRateP", 1);
  // Both rates carry the same caption, so the tooltips are what tells the rate for bills from the
  // rate for payments.
  ETaxPayRate->setToolTip(QStringLiteral("Счета"));
  ETaxPayRateP->setToolTip(QStringLiteral("Платежи"));
  EComment = AddEdit(PgDefault, gd, 9, QStringLiteral("Примечание для акта сверки"), "Comment");
  ECodNalog = AddEdit(PgDefault, gd, 10, QStringLiteral("Код налогового органа"), "CodNalog", 1);
  gd->setColumnStretch(2, 1);
  defRows->addLayout(gd);
  GPurpose = new QGroupBox(QStringLiteral(" Параметры в назначении платежа Счета "), PgDefault);
  GPurpose->setObjectName(QStringLiteral("GPurpose"));
  auto* gpu = new QGridLayout(GPurpose);
  EKodDohName = AddEdit(GPurpose, gpu, 0, QStringLiteral("Код дохода"), "KodDohName");
  EIstDohName = AddEdit(GPurpose, gpu, 1, QStringLiteral("Источник дохода"), "IstDohName");
  gpu->setColumnStretch(2, 1);
  defRows->addWidget(GPurpose);
  defRows->addStretch(1);

  // ---- "Настройки синхронизации" (kept hidden) ----
  PgSync = Pages->AddPage(QStringLiteral("Настройки синхронизации"), QStringLiteral("PgSync"));
  auto* gs = new QGridLayout(PgSync);
  EHost = AddEdit(PgSync, gs, 0, QStringLiteral("Host"), "Host");
  EPort = AddEdit(PgSync, gs, 1, QStringLiteral("Port"), "Port", 1);
  ETimeOut = AddEdit(PgSync, gs, 2, QStringLiteral("Timeout"), "TimeOut", 1);
  EBranch = AddEdit(PgSync, gs, 3, QStringLiteral("Район"), "Branch", 1);
  ECallBackPort = AddEdit(PgSync, gs, 4, QStringLiteral("Порт для обратной связи с клиентом"), "CallBackPort", 1);
  gs->setRowStretch(5, 1);

  // ---- "Электронный документооборот" ----
  PgEdo = Pages->AddPage(QStringLiteral("Электронный документооборот"), QStringLiteral("PgEdo"));
  auto* ge = new QGridLayout(PgEdo);
  EOperEDOINN = AddEdit(PgEdo, ge, 0, QStringLiteral("ИНН оператора ЭДО"), "OperEDOINN", 1);
  EOperEDOID = AddEdit(PgEdo, ge, 1, QStringLiteral("Код оператора ЭДО"), "OperEDOID", 1);
  EOperEDOName = AddEdit(PgEdo, ge, 2, QStringLiteral("Наименование оператора ЭДО"), "OperEDOName");
  EBlocForEDO = AddCfgLookup(PgEdo, ge, 3, QStringLiteral("Вид блока для ЭДО"), QStringLiteral("EBlocForEDO"));
  // The outer lambda is used only inside the constructor and may capture locals by reference. The
  // click handler outlives it, so it takes copies; Field points to a string literal, which lives
  // as long as the program.
  const auto folder = [&](int Row, const QString& Caption, const char* Field) {
    TFldEdit* e = AddEdit(PgEdo, ge, Row, Caption, Field);
    e->SetButtonEditStyle(AmbBESCustom);
    e->OnButtonClick = [this, e, Field](QObject*) {
      QString dir = e->text().trimmed();
      // The dialog starts from the path now in the edit. When no folder is chosen, neither the
      // edit nor the record changes; otherwise the path is written to both, so the record does not
      // depend on the edit passing on a text set by code.
      if (!SelectFolder(dir, 1, QStringLiteral("Выбор папки"))) return;
      e->setText(dir);
      F(FRec, Field)->SetAsString(dir);
    };
    return e;
  };
  EFFExport = folder(4, QStringLiteral("Папка файлов экспорта ЭДО"), "FFExport");
  EFFImport = folder(5, QStringLiteral("Папка файлов импорта ЭДО"), "FFImport");
  EFFArhiv = folder(6, QStringLiteral("Папка архивов импорта ЭДО"), "FFArhiv");
  ge->setColumnStretch(2, 1);
  ge->setRowStretch(7, 1);

  // Only the tab is hidden. The page's controls exist and its fields are still copied by Fill and
  // SaveRecord, so the stored values survive a save by a user who never sees them.
  Pages->setTabVisible(Pages->indexOf(PgSync), false);
  Pages->setCurrentIndex(0);
  AddControl(Pages, 1);
  resize(760, 520);
}

// The pages go first, while FRec still exists. Left to the base class, the bound controls would be
// deleted after the members of this class, and so after the record they are bound to.
TFormBilCfg::~TFormBilCfg() {
  delete Pages;
  Pages = nullptr;
}

void TFormBilCfg::Fill() {
  TVirtualArm* varm = CurrentVirtualArm();
  // The sections are looked up again at every opening. dynamic_cast gives null both for a section
  // that is absent and for one of another type, and the code below and SaveRecord test for that.
  FSection = varm ? dynamic_cast<TInvoiceSection*>(varm->FindSection(QStringLiteral("Bil"))) : nullptr;
  FSql = varm ? dynamic_cast<TInvoiceSqlSection*>(varm->FindSection(QStringLiteral("Invoice"))) : nullptr;
  if (TInvoiceSection* s = FSection) {
    F(FRec, "FlgDirBill")->SetAsInteger(s->FlgDirBill);
    F(FRec, "BookBuyByBill")->SetAsInteger(s->BookBuyByBill);
    F(FRec, "PlaceBill")->SetAsString(s->PlaceBill);
    F(FRec, "PlacePay")->SetAsString(s->PlacePay);
    F(FRec, "FltPlaceBill")->SetAsString(s->FltPlaceBill);
    F(FRec, "FltPlaceBillAvans")->SetAsString(s->FltPlaceBillAvans);
    F(FRec, "FltPlacePay")->SetAsString(s->FltPlacePay);
    F(FRec, "TaxPayRate")->SetAsFloat(s->TaxPayRate);
    F(FRec, "TaxPayRateP")->SetAsFloat(s->TaxPayRateP);
    F(FRec, "Post")->SetAsString(s->DefPost);
    F(FRec, "PMonth")->SetAsInteger(s->DefPMonth);
    F(FRec, "PYear")->SetAsInteger(s->DefPYear);
  }
  TCustomArm* arm = CurrentArm();
  // The current legal entity's own names win over the workstation's and are not edited here.
  TFirmAttr attr;
  // The workstation's names are put in before loading. The two flags below are set only after a
  // successful Load for a non-zero firm code; otherwise both names stay editable.
  attr.FIO = arm ? arm->HeadName : QString();
  attr.BuhFIO = arm ? arm->ChiefAccName : QString();
  bool bossFixed = false, glBuhFixed = false;
  if (CurrentFirmCode() != 0 && attr.Load(CurrentFirmCode())) {
    // A name made of blanks does not count. If the firm has the attribute but holds "  ", the
    // trimmed text is empty, the flag stays false and the workstation's own name is shown and can
    // be edited.
    bossFixed = attr.HasFIO && !attr.FIO.trimmed().isEmpty();
    glBuhFixed = attr.HasBuhFIO && !attr.BuhFIO.trimmed().isEmpty();
    // The firm's name is written into the workstation itself, and the record is then filled from
    // there. This happens on opening, before anything is saved.
    if (arm && bossFixed) arm->HeadName = attr.FIO.trimmed();
    if (arm && glBuhFixed) arm->ChiefAccName = attr.BuhFIO.trimmed();
  }
  EBoss->setEnabled(!bossFixed);
  EGlBuh->setEnabled(!glBuhFixed);
  F(FRec, "Boss")->SetAsString(arm ? arm->HeadName : QString());
  F(FRec, "GlBuh")->SetAsString(arm ? arm->ChiefAccName : QString());
  if (TInvoiceSection* s = FSection) {
    F(FRec, "Answer")->SetAsString(s->Answer);
    F(FRec, "OKPD")->SetAsString(s->OKPD);
    F(FRec, "ObjectNal")->SetAsString(s->ObjectNal);
    F(FRec, "Comment")->SetAsString(s->Comment);
    F(FRec, "BilAutoAddBlc")->SetAsInteger(s->BilAutoAddBlc ? 1 : 0);
    F(FRec, "PayCodeType")->SetAsInteger(s->DefPayCodeType);
    F(FRec, "PaySrcFinRequired")->SetAsInteger(s->PaySrcFinRequired ? 1 : 0);
    // Without sources of finance the box is not there and its group closes up.
    EPaySrcFinRequired->setVisible(s->HasPaySrcFin());
  }
  // The one list of names drives this copy and the reverse one in SaveRecord, so a setting added
  // to it travels both ways. Each name must exist in FRec and in the section.
  if (FSql)
    for (const char* name : kSqlFields) F(FRec, name)->AssignValue(*FSql->FieldByName(QLatin1String(name)));
  // Filling the fields is not an edit by the user; the flag is cleared last, after every
  // assignment above.
  FRec.SetModified(false);
}

void TFormBilCfg::SetModeAndRecord(int NewMode, TFldsRec* Rec) {
  // Opening fills the dialog's record from the sections before the controls show it.
  Fill();
  // Both places are chosen from the same workplace reference. The lookups are set up before the
  // inherited call shows the record. The payment and bill kinds may have no reference, and their
  // lookups are then left without one.
  EPlaceBill->SetupForRef(WorkplaceRef(), 90, EPlaceBill->LabelControl(), true, 4);
  EPlacePay->SetupForRef(WorkplaceRef(), 90, EPlacePay->LabelControl(), true, 4);
  if (TCustomRef* ref = PayKindRef()) EPayCodeType->SetupForRef(ref, 90, EPayCodeType->LabelControl(), true, 4);
  if (TCustomRef* ref = BillKindRef()) EBlocForEDO->SetupForRef(ref, 90, EBlocForEDO->LabelControl(), true, 4);
  TChildFormAvto::SetModeAndRecord(NewMode, Rec);
}

bool TFormBilCfg::SaveRecord(int SaveMode, TFldsRec* Rec) {
  // When the inherited save refuses, nothing below runs and the sections keep their old values.
  if (!TChildFormAvto::SaveRecord(SaveMode, Rec)) return false;
  if (TInvoiceSection* s = FSection) {
    // The direction, the places and the two bill place lists go through setters of the section,
    // while the rest are plain fields. Keep to the setters here, as a direct assignment would
    // bypass whatever they do.
    s->SetBillDirection(F(FRec, "FlgDirBill")->GetAsInteger());
    s->SetBillPlace(Text(FRec, "PlaceBill"));
    s->SetPayPlace(Text(FRec, "PlacePay"));
    s->SetFltPlaceBill(Text(FRec, "FltPlaceBill"));
    s->SetFltPlaceBillAvans(Text(FRec, "FltPlaceBillAvans"));
    s->FltPlacePay = Text(FRec, "FltPlacePay");
    s->BookBuyByBill = F(FRec, "BookBuyByBill")->GetAsInteger();
    s->TaxPayRate = F(FRec, "TaxPayRate")->GetAsFloat();
    s->TaxPayRateP = F(FRec, "TaxPayRateP")->GetAsFloat();
    s->DefPost = Text(FRec, "Post");
    s->DefPMonth = F(FRec, "PMonth")->GetAsInteger();
    s->DefPYear = F(FRec, "PYear")->GetAsInteger();
    s->BilAutoAddBlc = F(FRec, "BilAutoAddBlc")->GetAsInteger() != 0;
    s->PaySrcFinRequired = F(FRec, "PaySrcFinRequired")->GetAsInteger() != 0;
    s->DefPayCodeType = F(FRec, "PayCodeType")->GetAsInteger();
    s->Answer = Text(FRec, "Answer");
    s->OKPD = Text(FRec, "OKPD");
    s->ObjectNal = Text(FRec, "ObjectNal");
    s->Comment = Text(FRec, "Comment");
    s->SetModified(true);
  }
  // This stands outside the section test, so the signatories are saved even when the section "Bil"
  // was not found. The responsible person's name goes both here and into the section's Answer.
  SaveBillSignatories(Text(FRec, "Boss"), Text(FRec, "GlBuh"), Text(FRec, "Answer"));
  if (FSql) {
    // Values are copied field to field without Text, so unlike those of the section "Bil" they are
    // not trimmed here.
    for (const char* name : kSqlFields) FSql->FieldByName(QLatin1String(name))->AssignValue(*F(FRec, name));
    FSql->SetModified(true);
  }
  return true;
}
