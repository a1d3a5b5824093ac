/*
 * Turns a fixed-asset movement document into an invoice, or ties it to an invoice that already
 * exists, and lists and prints the invoices of a document. The tie is a row in TblToTbl with the
 * document as source and the bill as destination; the duplicate check, the list, the chooser and
 * printing all read it. Making a bill goes from the refusal checks to a form prefilled from the
 * document, and then to one transaction that writes the bill, its calculation, its lines, its tax
 * and the link. Attaching goes from the same duplicate check to a chooser of bills with no such
 * link, and then to a locked re-check and insert. Both paths turn the document's direction into
 * the bill's: document direction 3 becomes bill direction 0, and other values become 1.
 */
#include "DocBill.h"

#include "AssetRefNumbers.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbQuery.h"
#include "QueryUtils.h"
#include "AssetsSettings.h"
#include "BilRecords.h"
#include "Budget.h"
#include "BuhCombos.h"
#include "FltSelect.h"
#include "BillPrint.h"
#include "CustomRef.h"
#include "DateEdit.h"
#include "DateTexts.h"
#include "AmbError.h"
#include "DisplayFormats.h"
#include "Firm.h"
#include "FormBill.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltString.h"
#include "AmbDBGrid.h"
#include "AssetsArm.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "MonthYearEdit.h"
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
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QLabel>

namespace {

// Hands the caller a query of its own on the current database. The unique_ptr frees it on early
// returns and on exceptions alike.
std::unique_ptr<TAmbQuery> NewQuery() {
  auto q = std::make_unique<TAmbQuery>();
  q->SetDatabaseName(CurrentDatabaseName());
  return q;
}

// Runs Body with the global RaiseRecordErrors switched on and puts the previous value back on both
// the normal and the exception path. Saving the old value, not resetting to false, keeps an outer
// caller's setting intact. The result of Body is passed through, so callers still have to test for
// false.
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

// The inner join means that a link whose bill row is gone does not count as an existing invoice.
// Table names are compared in lower case, so links match however their names were written.
// InvoiceText reads these three columns by position: number, date, sum.
QString LinkedInvoiceSql(int DocKey) {
  return QStringLiteral("SELECT Bil.NumReg, Bil.DateReg, Bil.SumPrc FROM TblToTbl ttt, Bill Bil WHERE lower(ttt.DstTbl)='bill'"
                        " AND ttt.DstID=Bil.KeyBill AND lower(ttt.SrcTbl)='mfmovedoc' AND ttt.SrcID=") +
         SqlIntLiteral(DocKey);
}

// Expects Q to stand on a row of LinkedInvoiceSql. A null registration date is passed on as a zero
// TDateTime instead of being read from the field.
QString InvoiceText(TAmbQuery& Q) {
  return QStringLiteral("По данному документу уже есть Счет-фактура.\r\n№") + Q.Fields(0)->AsString().trimmed() + QStringLiteral(" от ") +
         DateTextLong(Q.Fields(1)->IsNull() ? TDateTime() : Q.Fields(1)->AsDateTime()) + QStringLiteral(" на сумму ") +
         Q.Fields(2)->AsString().trimmed() + QStringLiteral("р.з");
}

void Set(TFldsRec& Rec, const char* Name, const Variant& Value) { SetFieldOf(Rec, QLatin1String(Name), Value); }

// Takes UTF-8 because the parameter names are Cyrillic literals, while Set gets plain Latin field
// names. With no parameter list the result is an empty string, so a numeric parameter read through
// toInt() becomes 0.
QString Param(const char* Name) {
  TSqlTStrings* p = PaymentDocParams();
  return p ? p->Values(QString::fromUtf8(Name)) : QString();
}

}  // namespace

// An empty result means "no invoice yet". Callers can rely on that because the text for a found
// invoice begins with a fixed phrase and so cannot be empty. If several bills are linked, only the
// first row is described.
QString ExistingDocInvoiceText(int DocKey) {
  auto q = NewQuery();
  RunQueryLines(q.get(), true, {LinkedInvoiceSql(DocKey)});
  return q->IsEmpty() ? QString() : InvoiceText(*q);
}

// Returns the reason why no bill can be made, or an empty string when nothing stands in the way.
// Checks on the record itself come before the two database queries, and the first failure wins.
// The counterparty depends on direction: a document with FlgDir 2 needs KrOrgCode, one with FlgDir
// 3 needs DbOrgCode.
QString DocBillRefusal(const TFldsRec& Doc) {
  const int dir = FieldIntOf(Doc, QStringLiteral("FlgDir"));
  if (CurrentFirmCode() == 0) return QStringLiteral("Задайте в конфигурации АРМа текущее предприятие.");
  if ((dir == 1 || dir == 2) && FieldIntOf(Doc, QStringLiteral("KrOrgCode")) == 0) return QStringLiteral("В Акте отсутствует Поставщик.");
  if (dir == 3 && FieldIntOf(Doc, QStringLiteral("DbOrgCode")) == 0) return QStringLiteral("В Акте отсутствует Плательщик.");
  const int key = FieldIntOf(Doc, QStringLiteral("i_key"));
  const QString existing = ExistingDocInvoiceText(key);
  if (!existing.isEmpty()) return existing;
  auto q = NewQuery();
  // Looks for one movement whose card has no nomenclature code. The outer join with COALESCE
  // catches a missing card as well as a null or zero code, so WriteDocBill, which reads CodeNom
  // for each line, does not start from such a document. Only the first offending card is named to
  // the user.
  RunQueryLines(q.get(), true,
                {QStringLiteral("SELECT c.OfcNum, c.Name FROM MFMove m LEFT OUTER JOIN MFCard c ON c.OfcKey=m.OfcCode WHERE m.DocCode=") +
                 SqlIntLiteral(key) + QStringLiteral(" AND COALESCE(c.CodeNom,0)=0")});
  if (!q->IsEmpty())
    return QStringLiteral("Отсутствует код номенклатуры.\r\nКарточка №") + q->Fields(0)->AsString().trimmed() + QStringLiteral(". ") +
           q->Fields(1)->AsString().trimmed();
  return QString();
}

// Fills the bill in memory; nothing is written to the database here. Setup clears the record
// first, so fields not set below stay at their cleared values.
void FillBillFromDoc(TFldsRec& Bill, const TFldsRec& Doc) {
  const bool out = FieldIntOf(Doc, QStringLiteral("FlgDir")) == 3;
  const int firm = CurrentFirmCode();
  // The two tables code direction differently: a document with FlgDir 3 gives a bill with FlgDir
  // 0, where the current firm is the recipient of the money and DbOrg pays. Any other document
  // gives 1, where KrOrg is the recipient and the current firm pays.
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
  // Consignor and consignee start as copies of recipient and payer. They are read back from Bill,
  // so this has to come after the branch above has set the parties.
  Set(Bill, "SprSrc", Variant(FieldIntOf(Bill, QStringLiteral("SprRec"))));
  Set(Bill, "CodeSrc", Variant(FieldIntOf(Bill, QStringLiteral("CodeRec"))));
  Set(Bill, "SprDst", Variant(FieldIntOf(Bill, QStringLiteral("SprPay"))));
  Set(Bill, "CodeDst", Variant(FieldIntOf(Bill, QStringLiteral("CodePay"))));
  Set(Bill, "NumTrb", Variant(FieldTextOf(Doc, QStringLiteral("DocNum"))));
  if (TFldRec* f = Bill.FindField(QStringLiteral("DateTrb"))) f->AssignValue(*Doc.FieldByName(QStringLiteral("DocDate")));
  // The document's period is one date, while the bill keeps month and year apart. A DocMY of 1
  // March 2024 gives pMonth 3 and pYear 2024; a missing or null one gives 0 and 0.
  const TFldRec* my = Doc.FindField(QStringLiteral("DocMY"));
  const TDateTime period = my && !my->IsNull() ? my->GetAsDateTime() : TDateTime();
  Set(Bill, "pMonth", Variant(period.IsZero() ? 0 : period.Month()));
  Set(Bill, "pYear", Variant(period.IsZero() ? 0 : period.Year()));
  Set(Bill, "Comm", Variant(FieldTextOf(Doc, QStringLiteral("Comm"))));
  // Only a starting value: the real total is worked out by RecalcBill after the lines have been
  // written.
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
  // DateSend is left untouched when the parameter yields no date, so a zero date is not stored in
  // the bill.
  const TDateTime send = StrToDateDmy(Param("Дата отсылки документов"));
  if (!send.IsZero())
    if (TFldRec* f = Bill.FindField(QStringLiteral("DateSend"))) f->StoreAsDateTime(send);
  // The section may be null, and so may its defaults list. The type then falls back to 0 and the
  // place to an empty string.
  TMfSection* section = SectionAssets();
  Set(Bill, "CodeType", Variant(section ? section->BillDefaultInt(QStringLiteral("BillTypeDef")) : 0));
  Set(Bill, "Place", Variant(section && section->BillDefaults() ? section->BillDefaults()->Values(QStringLiteral("PlaceDef")) : QString()));
  Set(Bill, "BudCode", Variant(FieldIntOf(Doc, QStringLiteral("BudCode"))));
  Set(Bill, "Reg", Variant(FieldIntOf(Doc, QStringLiteral("Reg"))));
}

// Writes the prepared bill with everything that hangs on it and links it to the document. Returns
// false, after a message, when the document has no movements; a failed insert throws instead.
// TaxKey 0 means no tax row. Bill must already hold its header values, because this method adds
// only what depends on the new key.
bool WriteDocBill(TTableRec& Bill, int DocKey, int TaxKey, const QString& CalcName) {
  auto q = NewQuery();
  RunQueryLines(q.get(), true,
                {QStringLiteral("SELECT c.CodeNom, c.Cost FROM MFMove m LEFT OUTER JOIN MFCard c ON c.OfcKey=m.OfcCode WHERE m.DocCode=") +
                 SqlIntLiteral(DocKey) + QStringLiteral(" ORDER BY m.i_key")});
  // The movements are copied out first so that q can be closed and used again for the tax lookup
  // and the link statements. Sorting by m.i_key gives the bill lines the order of the movements.
  QList<std::pair<int, QString>> assets;
  for (q->First(); !q->Eof(); q->Next()) assets << std::make_pair(q->Fields(0)->AsInteger(), q->Fields(1)->AsString());
  q->Close();
  if (assets.isEmpty()) {
    // An invoice without lines and without its document would only stand in the books as a
    // wrong figure.
    ShowMessage(QStringLiteral("Документ не содержит движений!"));
    return false;
  }
  // Operation and argument are copied from Tax into the bill's own tax row, so that row carries
  // its own values beside the CodeTax reference.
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
  // Bill, calculation, lines, tax row, recalculation and link share one transaction. A false
  // result from Insert is turned into an exception, because merely returning from the body would
  // end it as if the work had succeeded.
  RunInTransaction(&*q, [&] {
    if (!Raising([&] { return Bill.Insert(); })) throw EAmbError(QStringLiteral("Не могу записать счет"));
    // KeyBill is read only after Insert, since the rows below need the key of the stored bill.
    // KeyBlc is taken the same way after the calculation has been inserted.
    const int bill = FieldIntOf(Bill, QStringLiteral("KeyBill"));
    TBlcRec blc(db);
    blc.ClearValues();
    Set(blc, "KeyBill", Variant(bill));
    Set(blc, "CodeType", Variant(FieldIntOf(Bill, QStringLiteral("CodeType"))));
    // The calculation is named after the bill type caption and cut to 40 characters.
    Set(blc, "Name", Variant(CalcName.left(40)));
    if (!Raising([&] { return blc.Insert(); })) throw EAmbError(QStringLiteral("Не могу записать расчет"));
    const int keyBlc = FieldIntOf(blc, QStringLiteral("KeyBlc"));
    // One line per movement, with quantity 1, so the line sum equals the cost: assets costing 1000
    // and 250.50 give two lines with SumAll 1000 and 250.50. The cost travels as text, which
    // avoids a detour through a binary floating-point number.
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
    // Old bill links of this document are deleted before the new one is inserted, so the document
    // ends up with this bill as its one linked invoice. The semicolon closing the DELETE matters,
    // because both statements go out in one call.
    RunQueryLines(q.get(), false,
                  {QStringLiteral("DELETE FROM TblToTbl WHERE lower(SrcTbl)='mfmovedoc' AND SrcId=") + SqlIntLiteral(DocKey) +
                       QStringLiteral(" AND lower(DstTbl)='bill';"),
                   QStringLiteral("INSERT INTO TblToTbl (ARM, SrcTbl, SrcID, DstTbl, DstID, Kind) VALUES (") + SqlStrLiteral(CurArmLabel) +
                       QStringLiteral(", 'mfmovedoc', ") + SqlIntLiteral(DocKey) + QStringLiteral(", 'bill', ") + SqlIntLiteral(bill) +
                       QStringLiteral(", 2)")});
  });
  return true;
}

// Links an existing bill to the document. Returns true when the link was inserted, and false,
// after showing the invoice found, when the document already had one.
bool AttachDocInvoice(int DocKey, int BillKey) {
  auto q = NewQuery();
  QString existing;
  RunInTransaction(&*q, [&] {
    // Two clerks attaching at once: the second waits here and then finds the first one's link.
    RunQueryLines(q.get(), true, {QStringLiteral("SELECT i_key FROM MfMoveDoc WHERE i_key=") + SqlIntLiteral(DocKey) + QStringLiteral(" FOR UPDATE")});
    q->Close();
    RunQueryLines(q.get(), true, {LinkedInvoiceSql(DocKey)});
    if (!q->IsEmpty()) {
      existing = InvoiceText(*q);
      q->Close();
      // Leaves only the transaction body, with nothing inserted. The filled "existing" string is
      // what tells the code below that the attach did not happen.
      return;
    }
    q->Close();
    RunQueryLines(q.get(), false,
                  {QStringLiteral("INSERT INTO TblToTbl (DstId, DstTbl, SrcId, SrcTbl) VALUES (") + SqlIntLiteral(BillKey) + QStringLiteral(", 'bill', ") +
                   SqlIntLiteral(DocKey) + QStringLiteral(", 'mfmovedoc')")});
  });
  // The message waits until the transaction is over, so the document row is not kept locked while
  // the user reads it.
  if (existing.isEmpty()) return true;
  ShowMessage(existing);
  return false;
}

// Prints one bill linked to the document; without an ORDER BY, which one is not fixed if there are
// several. The KeyBill>0 condition drops links to other tables and links whose bill no longer
// exists, so these end in the "no invoice" message.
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
  return PrintBillSchFac(bill, Preview, AskCopies, QStringLiteral("Россия"));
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
  // Adds one row to the grid: caption, editor and, for lookups, a label with the chosen name. An
  // editor without a label spans both columns. The row counter is captured by reference, so the
  // order of the calls below is the order on screen.
  const auto put = [&](const QString& Caption, QWidget* Editor, QWidget* Name = nullptr) {
    g->addWidget(new QLabel(Caption, PMain), row, 0);
    g->addWidget(Editor, row, 1, 1, Name ? 1 : 2);
    if (Name) g->addWidget(Name, row, 2);
    ++row;
  };
  // Builds a code editor together with the label that shows the name for the code. The label's
  // object name is the editor's plus "Name"; SaveRecord finds the bill type caption through
  // "ECodeTypeName", so changing this pattern would leave the calculation without a name. An empty
  // Field skips the binding to a bill field.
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
  ePeriod = new TMonthYearEdit(PMain);
  ePeriod->setObjectName(QStringLiteral("ePeriod"));
  ePeriod->SetFldMonthName(QStringLiteral("pMonth"));
  ePeriod->SetFldYearName(QStringLiteral("pYear"));
  ePeriod->setFixedWidth(190);
  put(QStringLiteral("Период"), ePeriod);
  EPlace = lookup(QStringLiteral("Место"), "EPlace", "Place", kPlaceRefNo);
  ECodeTax = lookup(QStringLiteral("Налог"), "ECodeTax", "", kTaxRefNo);
  ECodePay = lookup(QStringLiteral("Плательщик"), "ECodePay", "CodePay", kFirmRefNo);
  // A new payer also becomes the consignee, replacing whatever was chosen there. The values go
  // straight into the record, so ECodeDst has to be told to show them. ECodeDst is created further
  // down, which works because the handler reads the member when it fires, not now.
  ECodePay->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    Set(*FBill, "SprDst", Variant(FieldIntOf(*FBill, QStringLiteral("SprPay"))));
    Set(*FBill, "CodeDst", Variant(FieldIntOf(*FBill, QStringLiteral("CodePay"))));
    ECodeDst->ShowFieldValue();
  };
  ECodeRec = lookup(QStringLiteral("Получатель"), "ECodeRec", "CodeRec", kFirmRefNo);
  // The same for the other side: a new recipient becomes the consignor. A different consignor
  // therefore has to be picked after the recipient.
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
  ESrcFin = new TFldComboBox(PMain);
  ESrcFin->setObjectName(QStringLiteral("ESrcFin"));
  ESrcFin->SetFieldName(QStringLiteral("SrcFin"));
  ESrcFin->SetStyle(csDropDownList);
  ESrcFin->SetIsNumeric(true);
  {
    QStringList sources;
    FillSrcFinList(sources);
    ESrcFin->SetChoiceList(sources);
  }
  put(QStringLiteral("Ист.фин."), ESrcFin);
  EBClasCode = edit(QStringLiteral("Код бюдж.класс."), "EBClasCode", "BClasCode");
  EBClasCode->SetButtonEditStyle(AmbBESCustom);
  EBClasCode->OnButtonClick = [this](QObject*) { SelectCbcForEdit(EBClasCode, false); };
  // The first unused row takes all spare height, which keeps the editors packed at the top.
  g->setRowStretch(row, 1);
  AddControl(PMain, 1);
  resize(600, 10);
}

// The editors are bound to FBill, which is destroyed right after this body, whereas Qt would
// delete child widgets only later, in the base destructor. Deleting PMain here takes the editors
// down while the record still exists.
TMakeBillForm::~TMakeBillForm() {
  delete PMain;
  PMain = nullptr;
}

// Has to be called before ShowModal: it supplies DocKey, which SaveRecord needs, and fills the
// bill before the record is handed to the form. The default tax is put directly into its editor
// because FillBillFromDoc sets no tax in the bill; SaveRecord reads it back from there.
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

// Asks for the next number for this direction and bill key. If no number comes back, the one
// already entered stays. The value is written to the record behind the editor's back, so the
// editor has to be refreshed.
void TMakeBillForm::ENumRegButtonClick() {
  if (!FBill) return;
  QString number;
  if (!NextBillRegNumber(FieldIntOf(FBill.get(), QStringLiteral("FlgDir")), FieldIntOf(FBill.get(), QStringLiteral("KeyBill")), number)) return;
  FBill->FieldByName(QStringLiteral("NumReg"))->SetAsString(number);
  ENumReg->ShowFieldValue();
}

// Replaces the usual saving of a single record: both arguments are ignored and FBill is written
// with its lines through WriteDocBill. An empty tax choice becomes 0, which means no tax row.
// False comes back when the document has no movements.
bool TMakeBillForm::SaveRecord(int SaveMode, TFldsRec* Rec) {
  (void)SaveMode;
  (void)Rec;
  const Variant tax = ECodeTax->GetKeyValue();
  QString name;
  if (auto* label = findChild<QLabel*>(QStringLiteral("ECodeTypeName"))) name = label->text().trimmed();
  return WriteDocBill(*FBill, DocKey, tax.IsNull() ? 0 : tax.ToInt(), name);
}

// Checks come before the form, so the user does not fill in a bill that would be refused. True
// means the form was closed with mrOk; callers use it to decide whether to reload their data.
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

// ==== TGridLstBill ====

TGridLstBill::TGridLstBill(QWidget* Parent) : TGridToolBar(Parent), FRec(std::make_unique<TBilRec>()) {
  setObjectName(QStringLiteral("GridLstBill"));
  SetRecord(FRec.get());
  SetStoreColumns(true);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("bill");
  KeyFields = QStringLiteral("keybill");
  DefaultOrder = QStringLiteral("bil.datereg");
  SetSubType(QStringLiteral("Main"));
  SetMasterField(QStringLiteral("i_key"));
  BtnAttach = AddButton("BtnAttach", QStringLiteral("Присоединить"), QStringLiteral("Присоединить"), BtnAdd ? ControlTag(BtnAdd) : 1001);
  // AddButton has already placed the action on the bar, so it is taken out and put back just
  // before the filter button.
  if (ButtonBar && BtnFilter) {
    ButtonBar->removeAction(BtnAttach);
    ButtonBar->insertAction(BtnFilter, BtnAttach);
  }
  // Its tag is the add button's: the framework would take it for "add".
  disconnect(BtnAttach, nullptr, this, nullptr);
  connect(BtnAttach, &QAction::triggered, this, [this] { RunCommand([this] { BtnAttachClick(); }); });
  nPrintDoc = nPrints->addAction(QStringLiteral("Печать счет-фактуры"));
  nPrintDoc->setObjectName(QStringLiteral("nPrintDoc"));
  connect(nPrintDoc, &QAction::triggered, this, [this] { RunCommand([this] { nPrintDocClick(); }); });
  const TActionSet actions = MakeActionSet({actAdd, actChange, actDelete, actView});
  SetActions(actions);
  SetRights(actions);
  CollectActions();
  resize(820, 360);
}

// The grid holds a plain pointer to FRec. It is cleared here because FRec is destroyed before the
// base class destructor runs. TGridBilNoMf does the same.
TGridLstBill::~TGridLstBill() { SetRecord(nullptr); }

TFldsRec* TGridLstBill::CreateRecordFor(QObject*) { return new TBilRec(); }

TFormClass TGridLstBill::GetEditFormClass(int Action) {
  (void)Action;
  return TFormClass::Of<TFormBill>();
}

int TGridLstBill::DocKey() const { return FieldIntOf(MasterRecord, QStringLiteral("i_key")); }

// The base class runs first, and then its SQL is replaced as a whole. The select starts from
// TblToTbl, so the aliases tbl and bil must stay: GetWhere and DefaultOrder refer to them.
void TGridLstBill::BuildQuery() {
  TGridToolBar::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  const bool out = FieldIntOf(MasterRecord, QStringLiteral("FlgDir")) == 0 && MasterRecord;
  // Builds a CASE that turns the month number into its name for the monname column, so pmonth 3
  // shows the name of March. There is no ELSE, so a month of 0, as FillBillFromDoc stores for a
  // document without a period, gives NULL.
  QString months = QStringLiteral("CASE bil.pmonth");
  for (int m = 1; m <= 12; ++m) months += QStringLiteral(" WHEN %1 THEN ").arg(m) + SqlStrLiteral(MonthNameNominative(m));
  months += QStringLiteral(" END");
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("bil.keybill,bil.numreg,bil.datereg,bil.pmonth,bil.pyear,"),
                         QStringLiteral("bil.sumprc,bil.sumstr,bil.sumpay,bil.numtrb,bil.datetrb,bil.fine,"),
                         QStringLiteral("bil.datefine,bil.comm,tbl.SrcID KeyMoveDoc,own.Name OwnName,"), months + QStringLiteral(" monname"),
                         QStringLiteral("FROM TblToTbl tbl"), QStringLiteral("LEFT OUTER JOIN bill bil ON bil.keybill = tbl.DstID"),
                         out ? QStringLiteral("LEFT OUTER JOIN allref own ON (own.codespr=bil.sprrec AND own.code=bil.coderec)")
                             : QStringLiteral("LEFT OUTER JOIN allref own ON (own.codespr=bil.sprpay AND own.code=bil.codepay)"),
                         where, order});
}

// Narrows the list to the bill links of the current document. BuildQuery has no other tie to the
// master record's key, so dropping this condition would list links of every document and table.
void TGridLstBill::GetWhere(QString& Text) {
  TGridToolBar::GetWhere(Text);
  AppendAndCond(Text, QStringLiteral("lower(tbl.SrcTBl)='mfmovedoc' AND tbl.SrcID=") + SqlIntLiteral(DocKey()) +
                          QStringLiteral(" AND lower(tbl.DstTBl)='bill'"));
}

void TGridLstBill::GetColumns(QStringList& List) {
  TGridToolBar::GetColumns(List);
  List << QStringLiteral("Рег.дата;datereg;10") << QStringLiteral("Рег.№;numreg;10") << QStringLiteral("Месяц;monname;10")
       << QStringLiteral("Год;pyear;6") << QStringLiteral("Корреспондент;OwnName;40") << QStringLiteral("Сумма;sumprc;10")
       << QStringLiteral("Комментарий;comm;30");
}

void TGridLstBill::AfterReopen() {
  TGridToolBar::AfterReopen();
  if (!MasterRecord) {
    setWindowTitle(QStringLiteral("Счета-фактуры основных средств"));
    return;
  }
  const TFldRec* date = MasterRecord->FindField(QStringLiteral("DocDate"));
  setWindowTitle(QStringLiteral("Счета-фактуры документа № ") + FieldTextOf(MasterRecord, QStringLiteral("DocNum")).trimmed() +
                 QStringLiteral(" от ") + DateTextLong(date && !date->IsNull() ? date->GetAsDateTime() : TDateTime()));
}

// Adding under a master document goes through the document-based form instead of the ordinary edit
// form, since the bill has to be built from the movements and linked. Other actions, and adding
// without a master, stay with the base class. A refused or cancelled form returns false and leaves
// the data unreloaded.
bool TGridLstBill::ExecuteAction(int Action) {
  if (Action != actAdd || !MasterRecord) return TGridToolBar::ExecuteAction(Action);
  BeforeCommand();
  if (!MakeBillFromDoc(*MasterRecord)) return false;
  DoDataChanged();
  return true;
}

void TGridLstBill::BtnAttachClick() {
  if (!MasterRecord) return;
  // An early check that spares the user a pointless choice. AttachDocInvoice repeats it under a
  // row lock, because another user may attach an invoice while the chooser is open.
  const QString existing = ExistingDocInvoiceText(DocKey());
  if (!existing.isEmpty()) {
    ShowMessage(existing);
    return;
  }
  TGridBilNoMf chooser(nullptr);
  // Uses the same direction mapping as FillBillFromDoc. It must be set before ExecuteSelect,
  // because the chooser's GetWhere reads FlgDir when it builds its query.
  chooser.FlgDir = FieldIntOf(MasterRecord, QStringLiteral("FlgDir")) == 3 ? 0 : 1;
  const TFldRec* dateField = MasterRecord->FindField(QStringLiteral("DocDate"));
  const TDateTime date = dateField && !dateField->IsNull() ? dateField->GetAsDateTime() : TDateTime();
  if (auto* dates = dynamic_cast<TFltNumeric*>(chooser.FltDateReg); dates && !date.IsZero()) {
    // Presets the registration date to the document's calendar month: a document of 15 February
    // 2024 gives limits of 1 and 29 February. A document without a date leaves the filter as it
    // was.
    const QDate d = date.ToDate();
    dates->SetMinValue(TDateTime::EncodeDate(d.year(), d.month(), 1).Value());
    dates->SetMaxValue(TDateTime::EncodeDate(d.year(), d.month(), d.daysInMonth()).Value());
    dates->SetMinOn(true);
    dates->SetMaxOn(true);
    dates->SetIsOn(true);
    dates->CanRestored = false;
  }
  if (chooser.FltBilPlace) {
    TMfSection* section = SectionAssets();
    const QString place = section && section->BillDefaults() ? section->BillDefaults()->Values(QStringLiteral("PlaceDef")) : QString();
    chooser.FltBilPlace->SetValueText(0, place);
    // The place filter is switched on only when a default place is configured; a blank one would
    // otherwise act as a condition.
    chooser.FltBilPlace->SetIsOn(!place.trimmed().isEmpty());
    chooser.FltBilPlace->CanRestored = false;
  }
  Variant key;
  // A null key has to be caught here: the chooser's total row carries no KeyBill.
  if (!chooser.ExecuteSelect(key) || key.IsNull() || key.ToInt() == 0) return;
  if (!AttachDocInvoice(DocKey(), key.ToInt())) return;
  DoDataChanged();
  LocateKey(key);
  Reopen();
}

// Prints the bill on the current row, whereas PrintDocInvoice looks a bill up by its document.
// Without an open, non-empty data set there is no row to take the key from, so nothing happens.
void TGridLstBill::nPrintDocClick() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  PrintBillSchFac(ds->FieldByName(QStringLiteral("keybill"))->AsInteger(), false, true, QStringLiteral("Россия"));
}

// ==== TGridBilNoMf ====

TGridBilNoMf::TGridBilNoMf(QWidget* Parent) : TGridTools(Parent), FRec(std::make_unique<TBilRec>()) {
  setObjectName(QStringLiteral("GridBilNoMf"));
  setWindowTitle(QStringLiteral("СФ"));
  SetRecord(FRec.get());
  SetStoreColumns(true);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("bill");
  KeyFields = QStringLiteral("KeyBill");
  // Padding the number to 30 characters on the left makes text sort like numbers: "9" comes before
  // "10", while plain text order would put it after. A null number is treated as blank.
  DefaultOrder = QStringLiteral("Bil.DateReg,lpad(COALESCE(btrim(Bil.NumReg),''),30)");
  auto* flt = EnsureDBFlt(this);
  FltDateReg = CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("DateReg"), QStringLiteral("Bil"),
                              QStringLiteral("Дата регистрации"), QStringLiteral("FltDateReg"), FltFieldCount(flt, nullptr));
  CreateFltField(QStringLiteral("TFltString"), flt, nullptr, QStringLiteral("NumReg"), QStringLiteral("Bil"), QStringLiteral("Регистрационный №"),
                 QStringLiteral("FltNumReg"), FltFieldCount(flt, nullptr));
  FltBilPlace = AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltBilPlace"), QStringLiteral("Рабочее место"),
                             QStringLiteral("Bil"), QStringLiteral("Place"), FltOpt(fsoUpCase));
  AddFltSelectMultiRef(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltCodeRec"), QStringLiteral("Получатель"),
                       QStringLiteral("Bil.SprRec"), QStringLiteral("Bil.CodeRec"), {1, 2, 3}, 1, false);
  AddCouFilter(flt, QStringLiteral("Bil.Reg"));
  const TActionSet actions = MakeActionSet({actView, actSelect, actFilter, actSort});
  SetActions(actions);
  SetRights(actions);
  CollectActions();
  if (Grid) Grid->SetMultiSelected(true);
  // Moving between bills and the total row changes which buttons apply, so they are refreshed on
  // data changes that concern no single field.
  DataSource->OnDataChange = [this](TDataSource&, TField* Field) {
    if (!Field) RunCommand([this] { RefreshActionControls(); });
  };
  resize(700, 400);
}

TGridBilNoMf::~TGridBilNoMf() { SetRecord(nullptr); }

TFldsRec* TGridBilNoMf::CreateRecordFor(QObject*) { return new TBilRec(); }

TFormClass TGridBilNoMf::GetEditFormClass(int Action) {
  (void)Action;
  return TFormClass::Of<TFormBill>();
}

void TGridBilNoMf::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  AppendAndCond(Text, QStringLiteral("Bil.FlgDir=") + SqlIntLiteral(FlgDir));
}

// IsAll goes in front of any chosen order. Bills have 0 and the total row has 1, so the total
// stays at the bottom whatever the user sorts by.
void TGridBilNoMf::GetOrderBy(QString& Text) {
  TGridTools::GetOrderBy(Text);
  Text = QStringLiteral("Bil.IsAll") + (Text.trimmed().isEmpty() ? QString() : QStringLiteral(",") + Text);
}

// Gathers the matching bills into a temporary table, adds a total row and opens the grid's query
// on that table. A temporary table is visible only in its own database session, so the fill here
// and the grid's query must share a connection.
void TGridBilNoMf::PrepareQuery() {
  QString where;
  GetWhere(where);
  // Together with the outer join below, this keeps only bills that no movement document is linked
  // to. The filters from GetWhere apply here, while Bil still means the real bill table with all
  // its columns.
  AppendAndCond(where, QStringLiteral("Ttt.DstId IS NULL"));
  auto q = NewQuery();
  RunQueryLines(q.get(), false,
                {QStringLiteral("DROP TABLE IF EXISTS tmp_Tmp;"),
                 QStringLiteral("CREATE TEMP TABLE tmp_Tmp (IsAll SMALLINT NULL, KeyBill INT NULL, DateReg TIMESTAMP(3) NULL, NumReg VARCHAR(30) NULL,"
                                " CodeRec INT NULL, SprRec SMALLINT NULL, SumPrc NUMERIC(19,4) NULL, SumPay NUMERIC(19,4) NULL);"),
                 QStringLiteral("INSERT INTO tmp_Tmp (IsAll,KeyBill,DateReg,NumReg,CodeRec,SprRec,SumPrc,SumPay)"),
                 QStringLiteral("SELECT 0,Bil.KeyBill,Bil.DateReg,Bil.NumReg,Bil.CodeRec,Bil.SprRec,Bil.SumPrc,Bil.SumPay FROM bill Bil"),
                 QStringLiteral("LEFT OUTER JOIN TblToTbl Ttt ON Bil.KeyBill=Ttt.DstId AND lower(Ttt.DstTbl)='bill' AND lower(Ttt.SrcTbl)='mfmovedoc'"),
                 QStringLiteral("WHERE ") + where + QLatin1Char(';'),
                 QStringLiteral("INSERT INTO tmp_Tmp (IsAll,SumPrc,SumPay) SELECT 1,SUM(SumPrc),SUM(SumPay) FROM tmp_Tmp;")});
  try {
    PrepareAndOpenQuery();
  } catch (...) {
    q->Close();
    TryRunQuery(q.get(), false);
    throw;
  }
  q->Close();
  q->SQL().Assign({QStringLiteral("DROP TABLE IF EXISTS tmp_Tmp")});
  TryRunQuery(q.get(), false);
}

// Reads the temporary table under the alias Bil, so order expressions written for the bill table
// work unchanged as long as their columns were copied into it. No WHERE is needed, as the rows
// were filtered while the table was filled. The total row gets its caption in place of a date.
void TGridBilNoMf::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  qSelect->SQL().Assign({QStringLiteral("SELECT"),
                         QStringLiteral("Bil.IsAll,Bil.KeyBill,CASE WHEN Bil.IsAll=1 THEN 'ИТОГО:' ELSE to_char(Bil.DateReg,'DD.MM.YYYY') END DateText,"),
                         QStringLiteral("Bil.DateReg,Bil.NumReg,Bil.CodeRec,Bil.SprRec,Bil.SumPrc,Bil.SumPay,"), QStringLiteral("CorRec.Name RecName"),
                         QStringLiteral("FROM tmp_Tmp Bil"),
                         QStringLiteral("LEFT OUTER JOIN AllRef CorRec ON CorRec.CodeSpr=Bil.sprrec AND CorRec.Code=Bil.coderec"), order});
}

void TGridBilNoMf::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Дата;DateText;10") << QStringLiteral("Номер;Bil.NumReg;10") << QStringLiteral("Продавец;RecName;30")
       << QStringLiteral("Сумма;Bil.SumPrc;12") << QStringLiteral("Оплачено;Bil.SumPay;12");
}

// The total row is not a bill, so commands that need a record, choosing included, are disabled on
// it. The base class runs first; this step only switches buttons off and so keeps what the base
// has already disabled.
void TGridBilNoMf::RefreshActionControls() {
  TGridTools::RefreshActionControls();
  TDataSet* ds = GetDataSet();
  const TField* all = ds && ds->Active() && !ds->IsEmpty() ? ds->FindField(QStringLiteral("IsAll")) : nullptr;
  const bool total = all && !all->IsNull() && all->AsInteger() == 1;
  for (QAction* a : {BtnChange, BtnDelete, BtnView, BtnCopy, BtnSelect})
    if (a && total) a->setEnabled(false);
}

// Opens the invoice list for one document. If the document's Reg differs from OwnCouNo(), adding,
// changing, deleting, copying and attaching are taken away, while viewing and printing remain. The
// attach button is hidden separately because it is not governed by an action of its own. Doc
// serves as the master record until Execute returns, so it must outlive the call.
int ShowDocInvoices(TFldsRec* Doc) {
  TGridLstBill list(nullptr);
  list.SetMasterRecord(Doc);
  if (FieldIntOf(Doc, QStringLiteral("Reg")) != OwnCouNo()) {
    TActionSet actions = list.Actions;
    for (int a : {int(actAdd), int(actChange), int(actDelete), int(actCopy)}) actions.reset(size_t(a));
    list.SetActions(actions);
    list.BtnAttach->setVisible(false);
  }
  return list.Execute();
}
