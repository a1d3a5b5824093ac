#include "DocBill.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbQuery.h"
#include "AssetsSettings.h"
#include "BilRecords.h"
#include "BillPrint.h"
#include "CustomRef.h"
#include "DateEdit.h"
#include "DateTexts.h"
#include "AmbError.h"
#include "DisplayFormats.h"
#include "Firm.h"
#include "FldEdit.h"
#include "MfRec.h"
#include "MfSection.h"
#include "Prompter.h"
#include "RefDepend.h"
#include "SessionSettings.h"
#include "SqlTStrings.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

namespace {

constexpr int kBillTypeRefNo = 101;
constexpr int kPlaceRefNo = 9;
constexpr int kTaxRefNo = 6;
constexpr int kFirmRefNo = 1;
constexpr int kBudgetRefNo = 31;

std::unique_ptr<TAmbQuery> NewQuery() {
  auto q = std::make_unique<TAmbQuery>();
  q->SetDatabaseName(CurrentDatabaseName());
  return q;
}

template <class F>
bool Raising(F Body) {
  const bool raising = RaiseRecordErrors;
  RaiseRecordErrors = true;
  try {
    const bool r = Body();
    RaiseRecordErrors = raising;
    return r;
  } catch (...) {
    RaiseRecordErrors = raising;
    throw;
  }
}

QString LinkedInvoiceSql(int DocKey) {
  return QStringLiteral("SELECT Bil.NumReg, Bil.DateReg, Bil.SumPrc FROM TblToTbl ttt, Bill Bil WHERE lower(ttt.DstTbl)='bill'"
                        " AND ttt.DstID=Bil.KeyBill AND lower(ttt.SrcTbl)='mfmovedoc' AND ttt.SrcID=") +
         SqlIntLiteral(DocKey);
}

QString InvoiceText(TAmbQuery& Q) {
  return QStringLiteral("По данному документу уже есть Счет-фактура.\r\n№") + Q.Fields(0)->AsString().trimmed() + QStringLiteral(" от ") +
         DateTextLong(Q.Fields(1)->IsNull() ? TDateTime() : Q.Fields(1)->AsDateTime()) + QStringLiteral(" на сумму ") +
         Q.Fields(2)->AsString().trimmed() + QStringLiteral("р.з");
}

void Set(TFldsRec& Rec, const char* Name, const Variant& Value) { SetFieldOf(Rec, QLatin1String(Name), Value); }

QString Param(const char* Name) {
  TSqlTStrings* p = PaymentDocParams();
  return p ? p->Values(QString::fromUtf8(Name)) : QString();
}

}  // namespace

QString ExistingDocInvoiceText(int DocKey) {
  auto q = NewQuery();
  RunQueryLines(q.get(), true, {LinkedInvoiceSql(DocKey)});
  return q->IsEmpty() ? QString() : InvoiceText(*q);
}

QString DocBillRefusal(const TFldsRec& Doc) {
  const int dir = FieldIntOf(Doc, QStringLiteral("FlgDir"));
  if (CurrentFirmCode() == 0) return QStringLiteral("Задайте в конфигурации АРМа текущее предприятие.");
  if ((dir == 1 || dir == 2) && FieldIntOf(Doc, QStringLiteral("KrOrgCode")) == 0) return QStringLiteral("В Акте отсутствует Поставщик.");
  if (dir == 3 && FieldIntOf(Doc, QStringLiteral("DbOrgCode")) == 0) return QStringLiteral("В Акте отсутствует Плательщик.");
  const int key = FieldIntOf(Doc, QStringLiteral("i_key"));
  const QString existing = ExistingDocInvoiceText(key);
  if (!existing.isEmpty()) return existing;
  auto q = NewQuery();
  RunQueryLines(q.get(), true,
                {QStringLiteral("SELECT c.OfcNum, c.Name FROM MFMove m LEFT OUTER JOIN MFCard c ON c.OfcKey=m.OfcCode WHERE m.DocCode=") +
                 SqlIntLiteral(key) + QStringLiteral(" AND COALESCE(c.CodeNom,0)=0")});
  if (!q->IsEmpty())
    return QStringLiteral("Отсутствует код номенклатуры.\r\nКарточка №") + q->Fields(0)->AsString().trimmed() + QStringLiteral(". ") +
           q->Fields(1)->AsString().trimmed();
  return QString();
}

void FillBillFromDoc(TFldsRec& Bill, const TFldsRec& Doc) {
  const bool out = FieldIntOf(Doc, QStringLiteral("FlgDir")) == 3;
  const int firm = CurrentFirmCode();
  Set(Bill, "FlgDir", Variant(out ? 0 : 1));
  if (out) {
    Set(Bill, "SprRec", Variant(1));
    Set(Bill, "CodeRec", Variant(firm));
    Set(Bill, "SprPay", Variant(FieldIntOf(Doc, QStringLiteral("DbOrgSpr"))));
    Set(Bill, "CodePay", Variant(FieldIntOf(Doc, QStringLiteral("DbOrgCode"))));
  } else {
    Set(Bill, "SprRec", Variant(FieldIntOf(Doc, QStringLiteral("KrOrgSpr"))));
    Set(Bill, "CodeRec", Variant(FieldIntOf(Doc, QStringLiteral("KrOrgCode"))));
    Set(Bill, "SprPay", Variant(1));
    Set(Bill, "CodePay", Variant(firm));
  }
  Set(Bill, "SprSrc", Variant(FieldIntOf(Bill, QStringLiteral("SprRec"))));
  Set(Bill, "CodeSrc", Variant(FieldIntOf(Bill, QStringLiteral("CodeRec"))));
  Set(Bill, "SprDst", Variant(FieldIntOf(Bill, QStringLiteral("SprPay"))));
  Set(Bill, "CodeDst", Variant(FieldIntOf(Bill, QStringLiteral("CodePay"))));
  Set(Bill, "NumTrb", Variant(FieldTextOf(Doc, QStringLiteral("DocNum"))));
  if (TFldRec* f = Bill.FindField(QStringLiteral("DateTrb"))) f->AssignValue(*Doc.FieldByName(QStringLiteral("DocDate")));
  const TFldRec* my = Doc.FindField(QStringLiteral("DocMY"));
  const TDateTime period = my && !my->IsNull() ? my->GetAsDateTime() : TDateTime();
  Set(Bill, "pMonth", Variant(period.IsZero() ? 0 : period.Month()));
  Set(Bill, "pYear", Variant(period.IsZero() ? 0 : period.Year()));
  Set(Bill, "Comm", Variant(FieldTextOf(Doc, QStringLiteral("Comm"))));
  Set(Bill, "SumPrc", Variant(0));
  if (TFldRec* f = Bill.FindField(QStringLiteral("DateReg"))) f->StoreAsDateTime(TDateTime::Today());
  Set(Bill, "OperPay", Variant(Param("Вид операции")));
  Set(Bill, "FixPay", Variant(Param("Назначение платежа")));
  Set(Bill, "DatePay", Variant(Param("Срок платежа")));
  Set(Bill, "TurnPay", Variant(Param("Очередность платежа")));
  Set(Bill, "NgBank", Variant(Param("Код")));
  Set(Bill, "Post", Variant(Param("Вид платежа")));
  Set(Bill, "AcceptDay", Variant(Param("Срок для акцепта").trimmed().toInt()));
  Set(Bill, "RezField", Variant(Param("Резервное поле")));
  const TDateTime send = StrToDateDmy(Param("Дата отсылки документов"));
  if (!send.IsZero())
    if (TFldRec* f = Bill.FindField(QStringLiteral("DateSend"))) f->StoreAsDateTime(send);
  TMfSection* section = SectionAssets();
  Set(Bill, "CodeType", Variant(section ? section->BillDefaultInt(QStringLiteral("BillTypeDef")) : 0));
  Set(Bill, "Place", Variant(section && section->BillDefaults() ? section->BillDefaults()->Values(QStringLiteral("PlaceDef")) : QString()));
  Set(Bill, "BudCode", Variant(FieldIntOf(Doc, QStringLiteral("BudCode"))));
  Set(Bill, "Reg", Variant(FieldIntOf(Doc, QStringLiteral("Reg"))));
}

bool WriteDocBill(TTableRec& Bill, int DocKey, int TaxKey, const QString& CalcName) {
  auto q = NewQuery();
  RunQueryLines(q.get(), true,
                {QStringLiteral("SELECT c.CodeNom, c.Cost FROM MFMove m LEFT OUTER JOIN MFCard c ON c.OfcKey=m.OfcCode WHERE m.DocCode=") +
                 SqlIntLiteral(DocKey) + QStringLiteral(" ORDER BY m.i_key")});
  QList<std::pair<int, QString>> assets;
  for (q->First(); !q->Eof(); q->Next()) assets << std::make_pair(q->Fields(0)->AsInteger(), q->Fields(1)->AsString());
  q->Close();
  if (assets.isEmpty()) {
    // An invoice without lines and without its document would only stand in the books as a
    // wrong figure.
    ShowMessage(QStringLiteral("Документ не содержит движений!"));
    return false;
  }
  QString operation, argument;
  if (TaxKey != 0) {
    RunQueryLines(q.get(), true, {QStringLiteral("SELECT Operation, COALESCE(Argument,0) FROM Tax WHERE keyTax=") + SqlIntLiteral(TaxKey)});
    if (!q->IsEmpty()) {
      operation = q->Fields(0)->AsString().trimmed();
      argument = q->Fields(1)->AsString();
    }
    q->Close();
  }
  const QString db = Bill.DatabaseName();
  RunInTransaction(*q, [&] {
    if (!Raising([&] { return Bill.Insert(); })) throw EAmbError(QStringLiteral("Не могу записать счет"));
    const int bill = FieldIntOf(Bill, QStringLiteral("KeyBill"));
    TBlcRec blc(db);
    blc.ClearValues();
    Set(blc, "KeyBill", Variant(bill));
    Set(blc, "CodeType", Variant(FieldIntOf(Bill, QStringLiteral("CodeType"))));
    Set(blc, "Name", Variant(CalcName.left(40)));
    if (!Raising([&] { return blc.Insert(); })) throw EAmbError(QStringLiteral("Не могу записать расчет"));
    const int keyBlc = FieldIntOf(blc, QStringLiteral("KeyBlc"));
    for (const auto& [nom, cost] : assets) {
      TLsnRec lsn(db);
      lsn.ClearValues();
      Set(lsn, "KeyBill", Variant(bill));
      Set(lsn, "KeyBlc", Variant(keyBlc));
      Set(lsn, "CodeNom", Variant(nom));
      lsn.FieldByName(QStringLiteral("Quantity"))->SetAsFloat(1);
      lsn.FieldByName(QStringLiteral("Cost"))->SetAsString(cost);
      lsn.FieldByName(QStringLiteral("SumAll"))->SetAsString(cost);
      if (!Raising([&] { return lsn.Insert(); })) throw EAmbError(QStringLiteral("Не могу записать номенклатуру"));
    }
    if (TaxKey != 0) {
      TLstRec lst(db);
      lst.ClearValues();
      Set(lst, "KeyBill", Variant(bill));
      Set(lst, "KeyBlc", Variant(keyBlc));
      Set(lst, "CodeTax", Variant(TaxKey));
      Set(lst, "Operation", Variant(operation));
      lst.FieldByName(QStringLiteral("Argument"))->SetAsString(argument);
      if (!Raising([&] { return lst.Insert(); })) throw EAmbError(QStringLiteral("Не могу записать налог"));
    }
    // The sums come from the lines; a failed calculation leaves no bill.
    RecalcBill(q.get(), bill);
    q->Close();
    RunQueryLines(q.get(), false,
                  {QStringLiteral("DELETE FROM TblToTbl WHERE lower(SrcTbl)='mfmovedoc' AND SrcId=") + SqlIntLiteral(DocKey) +
                       QStringLiteral(" AND lower(DstTbl)='bill';"),
                   QStringLiteral("INSERT INTO TblToTbl (ARM, SrcTbl, SrcID, DstTbl, DstID, Kind) VALUES (") + SqlStrLiteral(CurArmLabel) +
                       QStringLiteral(", 'mfmovedoc', ") + SqlIntLiteral(DocKey) + QStringLiteral(", 'bill', ") + SqlIntLiteral(bill) +
                       QStringLiteral(", 2)")});
  });
  return true;
}

bool AttachDocInvoice(int DocKey, int BillKey) {
  auto q = NewQuery();
  QString existing;
  RunInTransaction(*q, [&] {
    // Two clerks attaching at once: the second waits here and then finds the first one's link.
    RunQueryLines(q.get(), true, {QStringLiteral("SELECT i_key FROM MfMoveDoc WHERE i_key=") + SqlIntLiteral(DocKey) + QStringLiteral(" FOR UPDATE")});
    q->Close();
    RunQueryLines(q.get(), true, {LinkedInvoiceSql(DocKey)});
    if (!q->IsEmpty()) {
      existing = InvoiceText(*q);
      q->Close();
      return;
    }
    q->Close();
    RunQueryLines(q.get(), false,
                  {QStringLiteral("INSERT INTO TblToTbl (DstId, DstTbl, SrcId, SrcTbl) VALUES (") + SqlIntLiteral(BillKey) + QStringLiteral(", 'bill', ") +
                   SqlIntLiteral(DocKey) + QStringLiteral(", 'mfmovedoc')")});
  });
  if (existing.isEmpty()) return true;
  ShowMessage(existing);
  return false;
}

bool PrintDocInvoice(int DocKey, bool Preview, bool AskCopies) {
  auto q = NewQuery();
  RunQueryLines(q.get(), true,
                {QStringLiteral("SELECT b.KeyBill FROM TblToTbl t LEFT OUTER JOIN Bill b ON lower(t.DstTbl)='bill' AND t.DstID=b.KeyBill"
                                " WHERE lower(t.SrcTbl)='mfmovedoc' AND t.SrcID=") +
                 SqlIntLiteral(DocKey) + QStringLiteral(" AND b.KeyBill>0 LIMIT 1")});
  if (q->IsEmpty()) {
    ShowMessage(QStringLiteral("Печать возможна только по созданным Счет-фактурам."));
    return false;
  }
  const int bill = q->Fields(0)->AsInteger();
  q->Close();
  return PrintBillSchFac(bill, Preview, AskCopies);
}

// ==== TMakeBillForm ====

TMakeBillForm::TMakeBillForm(QWidget* Parent) : TChildFormAvto(Parent), FBill(std::make_unique<TBilRec>()) {
  setObjectName(QStringLiteral("MakeBillForm"));
  // The bill is written by "Выполнить" with its lines, not when the window opens.
  NoModeCheck = true;
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* g = new QGridLayout(PMain);
  g->setColumnStretch(2, 1);
  int row = 0;
  const auto put = [&](const QString& Caption, QWidget* Editor, QWidget* Name = nullptr) {
    g->addWidget(new QLabel(Caption, PMain), row, 0);
    g->addWidget(Editor, row, 1, 1, Name ? 1 : 2);
    if (Name) g->addWidget(Name, row, 2);
    ++row;
  };
  const auto lookup = [&](const QString& Caption, const char* Name, const char* Field, int RefNo) {
    auto* e = new TAmbFldRefLookup(PMain);
    e->setObjectName(QLatin1String(Name));
    if (*Field) e->SetFieldName(QLatin1String(Field));
    e->setFixedWidth(100);
    auto* name = new TAmbLabel(PMain);
    name->setObjectName(QLatin1String(Name) + QStringLiteral("Name"));
    name->SetBevelInner(bvLowered);
    name->setMinimumWidth(220);
    e->SetDisplayControl(name);
    if (TCustomRef* ref = FindRefByNumber(RefNo)) e->SetupForRef(ref, 100, nullptr, true, 4);
    put(Caption, e, name);
    return e;
  };
  const auto edit = [&](const QString& Caption, const char* Name, const char* Field) {
    auto* e = new TFldEdit(PMain);
    e->setObjectName(QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    put(Caption, e);
    return e;
  };
  const auto date = [&](const QString& Caption, const char* Name, const char* Field) {
    auto* e = new TDateEdit(PMain);
    e->setObjectName(QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    put(Caption, e);
    return e;
  };
  ECodeType = lookup(QStringLiteral("Тип"), "ECodeType", "CodeType", kBillTypeRefNo);
  ENumReg = edit(QStringLiteral("Регистр. №"), "ENumReg", "NumReg");
  ENumReg->SetButtonEditStyle(AmbBESCustom);
  ENumReg->OnButtonClick = [this](QObject*) { ENumRegButtonClick(); };
  eDateReg = date(QStringLiteral("от"), "eDateReg", "DateReg");
  eNumDoc = edit(QStringLiteral("№Документа"), "eNumDoc", "NumTrb");
  eDateDoc = date(QStringLiteral("от"), "eDateDoc", "DateTrb");
  EPlace = lookup(QStringLiteral("Место"), "EPlace", "Place", kPlaceRefNo);
  ECodeTax = lookup(QStringLiteral("Налог"), "ECodeTax", "", kTaxRefNo);
  ECodePay = lookup(QStringLiteral("Плательщик"), "ECodePay", "CodePay", kFirmRefNo);
  ECodePay->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    Set(*FBill, "SprDst", Variant(FieldIntOf(*FBill, QStringLiteral("SprPay"))));
    Set(*FBill, "CodeDst", Variant(FieldIntOf(*FBill, QStringLiteral("CodePay"))));
    ECodeDst->ShowFieldValue();
  };
  ECodeRec = lookup(QStringLiteral("Получатель"), "ECodeRec", "CodeRec", kFirmRefNo);
  ECodeRec->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    Set(*FBill, "SprSrc", Variant(FieldIntOf(*FBill, QStringLiteral("SprRec"))));
    Set(*FBill, "CodeSrc", Variant(FieldIntOf(*FBill, QStringLiteral("CodeRec"))));
    ECodeSrc->ShowFieldValue();
  };
  ECodeSrc = lookup(QStringLiteral("Грузоотправитель"), "ECodeSrc", "CodeSrc", kFirmRefNo);
  ECodeDst = lookup(QStringLiteral("Грузополучатель"), "ECodeDst", "CodeDst", kFirmRefNo);
  eComm = edit(QStringLiteral("Примечание"), "eComm", "Comm");
  ENumRec = edit(QStringLiteral("Отгрузка"), "ENumRec", "NumRec");
  EDateRec = date(QStringLiteral("от"), "EDateRec", "DateRec");
  EBudCode = lookup(QStringLiteral("Бюджет"), "EBudCode", "BudCode", kBudgetRefNo);
  EBClasCode = edit(QStringLiteral("Код бюдж.класс."), "EBClasCode", "BClasCode");
  g->setRowStretch(row, 1);
  AddControl(PMain, 1);
  resize(600, 10);
}

TMakeBillForm::~TMakeBillForm() {
  delete PMain;
  PMain = nullptr;
}

void TMakeBillForm::Setup(const TFldsRec& Doc) {
  DocKey = FieldIntOf(Doc, QStringLiteral("i_key"));
  FBill->ClearValues();
  FillBillFromDoc(*FBill, Doc);
  SetModeAndRecord(actAdd, FBill.get());
  TMfSection* section = SectionAssets();
  ECodeTax->SetKeyValue(Variant(section ? section->BillDefaultInt(QStringLiteral("TaxDef")) : 0));
}

void TMakeBillForm::GetCaptionText(QString& Text) {
  Text = FieldIntOf(FBill.get(), QStringLiteral("FlgDir")) != 0 ? QStringLiteral("Формирование входящей счет-фактуры")
                                                                  : QStringLiteral("Формирование исходящей счет-фактуры");
}

void TMakeBillForm::GetOkCaption(QString& Text) { Text = QStringLiteral("Выполнить"); }

void TMakeBillForm::ENumRegButtonClick() {
  if (!FBill) return;
  QString number;
  if (!NextBillRegNumber(FieldIntOf(FBill.get(), QStringLiteral("FlgDir")), FieldIntOf(FBill.get(), QStringLiteral("KeyBill")), number)) return;
  FBill->FieldByName(QStringLiteral("NumReg"))->SetAsString(number);
  ENumReg->ShowFieldValue();
}

bool TMakeBillForm::SaveRecord(int SaveMode, TFldsRec* Rec) {
  (void)SaveMode;
  (void)Rec;
  const Variant tax = ECodeTax->GetKeyValue();
  QString name;
  if (auto* label = findChild<QLabel*>(QStringLiteral("ECodeTypeName"))) name = label->text().trimmed();
  return WriteDocBill(*FBill, DocKey, tax.IsNull() ? 0 : tax.ToInt(), name);
}

bool MakeBillFromDoc(const TFldsRec& Doc) {
  const QString refusal = DocBillRefusal(Doc);
  if (!refusal.isEmpty()) {
    ShowMessage(refusal);
    return false;
  }
  TMakeBillForm form;
  form.Setup(Doc);
  return form.ShowModal() == mrOk;
}
