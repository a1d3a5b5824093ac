/*
 * Fills the one-row title table of a bill's print form from the row a database function returns,
 * then starts that form's print. The fillers share one path: the table is emptied and a row
 * appended, the title query is read, texts are composed and columns copied, the correspondents are
 * looked up one after another through a single detail query, and the row is posted before
 * printing. The title query stays open until the last correspondent is read, because their keys
 * come from it. Phrases held by a print form can replace a place's service words and the agreement
 * name.
 */
#include "BillTitle.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "BilCustomSection.h"
#include "BilPlace.h"
#include "BilUtils.h"
#include "BillPrint.h"
#include "DataSetUtils.h"
#include "FormActPS.h"
#include "GuardParams.h"
#include "MTable.h"
#include "PSFFullVForm.h"
#include "PSFStdVForm.h"
#include "PltTrbForms.h"
#include "PSchVForm.h"
#include "SFActPrForm.h"
#include "SchSfPrForm.h"
#include "SetlParameters.h"
#include "SqlUtils.h"
#include "StrUtils.h"

#include <QtCore/QDate>

namespace {

QString Str(TDataSet* D, const char* Name) { return DataSetFieldStr(D, QLatin1String(Name)).trimmed(); }
// Sets a title field when the title table has it.
void Put(TDataSet* T, const char* Name, const QString& Value) {
  // A column the table lacks is skipped, which lets shared code serve forms with different title
  // tables; a misspelt name is skipped just as silently.
  if (TField* f = T->FindField(QString::fromLatin1(Name))) f->SetAsString(Value);
}

// Blanks do not count as a phrase: with the switch on and only spaces typed, the default wording
// stays.
bool Phrased(bool TakeFromHere, const QString& Phrase) { return TakeFromHere && !Phrase.trimmed().isEmpty(); }

// A place's service words replaced by a phrase while one purpose text is made.
class TServiceWords {
public:
  // The caption is saved even when Replace is false, so the destructor can write it back without
  // knowing which case it was. An unknown place leaves FPlace null and both ends do nothing.
  TServiceWords(const QString& PlaceId, bool Replace, const QString& Phrase) : FPlace(PlaceList().FindPlace(PlaceId)) {
    if (!FPlace) return;
    FSaved = FPlace->ServiceCaption();
    if (Replace) FPlace->SetServiceCaption(Phrase);
  }
  // Puts the caption back on every way out of Purpose, an exception included; the place belongs to
  // the common list, so a phrase left in it would reach later texts.
  ~TServiceWords() {
    if (FPlace) FPlace->SetServiceCaption(FSaved);
  }

private:
  TBilPlace* FPlace;
  QString FSaved;
};

QString Purpose(TDataSet* Q, bool Replace, const QString& Phrase, QString& Period) {
  const QString place = Str(Q, "place");
  // Must live until BillPurposeText returns: that call gets the place's id but not the phrase,
  // which can reach it only through the caption. What comes back in Period is printed by
  // FillAccountTitle and dropped by the other callers.
  TServiceWords words(place, Replace, Phrase);
  return BillPurposeText(place, false, DataSetFieldInt(Q, "pmonth"), DataSetFieldInt(Q, "pyear"), Str(Q, "numdem"),
                         DataSetFieldDate(Q, "datedem"), DataSetFieldDate(Q, "datebegin"), DataSetFieldDate(Q, "dateend"),
                         Str(Q, "AgrName"), Period);
}

// Leaves the table holding one appended row that is not yet posted; the caller has to end it with
// Post or Cancel.
void ResetTable(TMTable* T) {
  if (!T->Active()) T->Open();
  T->DeleteAllRecords();
  T->Append();
}

// Sum × part / whole at the money's precision; a zero whole gives zero.
Currency Share(Currency Sum, Currency Part, Currency Whole) {
  if (Whole == Currency()) return Currency();
  // The product is formed in 128 bits because two raw money values multiplied can pass 64. The
  // scales of Part and Whole cancel, so the result is in Sum's raw units: a Sum of 200 with Part
  // 300 of Whole 1200 gives 50. Halves go away from zero, so raw 5 × 1 / 2 becomes 3.
  return Currency::FromRaw(amb::DivRound(static_cast<__int128>(Sum.Raw()) * Part.Raw(), Whole.Raw(), TRoundMode::HalfAway));
}

// From and To pair up by position, so a name added to one list needs its partner at the same place
// in the other.
void CopyNames(TDataSet* Src, TDataSet* Dst, const QStringList& From, const QStringList& To) { CopyFieldValues(Src, Dst, From, To, true); }

QStringList Names(std::initializer_list<const char*> List) {
  QStringList out;
  for (const char* n : List) out << QString::fromLatin1(n);
  return out;
}

// The joining blank is added regardless, so a correspondent with neither name nor address gives
// one blank, not an empty text.
QString NameAndAddress(TAmbQuery* D) { return DataSetFieldStr(D, QStringLiteral("Name")).trimmed() + QLatin1Char(' ') +
                                              DataSetFieldStr(D, QStringLiteral("Address")).trimmed(); }

// Shipper, consignee and payer, the same in every member.
void FillOtherSides(TDataSet* Q, TDataSet* T, TAmbQuery* D) {
  // D is reopened for each side, so a side's values must be copied before the next one is opened.
  // Q has to be open on the title row throughout, since it supplies the reference and code of all
  // three.
  OpenCorrespondentQuery(D, DataSetFieldInt(Q, "SprSrc"), DataSetFieldInt(Q, "CodeSrc"));
  Put(T, "NameSrc", NameAndAddress(D));
  D->Close();
  OpenCorrespondentQuery(D, DataSetFieldInt(Q, "SprDst"), DataSetFieldInt(Q, "CodeDst"));
  Put(T, "NameDst", NameAndAddress(D));
  D->Close();
  OpenCorrespondentQuery(D, DataSetFieldInt(Q, "SprPay"), DataSetFieldInt(Q, "CodePay"));
  CopyNames(D, T, Names({"Name", "Address", "Inn", "KPP", "Okato", "Oktmo"}),
            Names({"NamePay", "AddressPay", "InnPay", "KPPPay", "OkatoPay", "OktmoPay"}));
  D->Close();
}

}  // namespace

QString PltNumSelectList() {
  // Without a workstation (a service program, a test) the bill table itself says.
  TBilCustomSection* section = BilSectionOrNull();
  if (!section) return PltNumDateColumns();
  // The NULL pair keeps the select at two columns, which the alias p(PltNum, PltDate) in
  // InvoiceTitleSql relies on.
  return section->HasPltNumDate() ? QStringLiteral("PltNum,PltDate") : QStringLiteral("NULL,NULL");
}

namespace {

// The title row of a print: T emptied and Sql read into Q; false (T's row dropped) when it gives
// no row, else T's row begun with an empty "Country".
bool ReadTitle(TMTable* T, TAmbQuery* Q, const QStringList& Sql) {
  // On success Q is left open on its row and T unposted, as the callers go on reading the one and
  // filling the other.
  ResetTable(T);
  Q->Close();
  Q->SQL().Assign(Sql);
  RunQuery(Q, true);
  if (!DataSetHasRecords(Q)) {
    Q->Close();
    T->Cancel();
    return false;
  }
  Put(T, "Country", QString());
  return true;
}

// The invoice's title of SetlInvoiceTitle(Args) with its payment order's number and date.
QStringList InvoiceTitleSql(const QString& Args) {
  // The inner select is lateral because it looks up the bill by t.KeyBill. Being a cross join, it
  // yields no title row at all when Bill has no such key, and ReadTitle then reports false.
  return {QStringLiteral("SELECT t.*, p.PltNum, p.PltDate FROM SetlInvoiceTitle(") + Args + QStringLiteral(") t"),
          QStringLiteral("CROSS JOIN LATERAL (SELECT ") + PltNumSelectList() +
              QStringLiteral(" FROM Bill WHERE Bill.KeyBill = t.KeyBill) p(PltNum, PltDate)")};
}

}  // namespace

// The result is pasted into the statement as SQL, so a phrase is quoted as a literal while Default
// must already be an expression, such as NULL.
QString InvoiceAgrNameExpr(const QString& Default, TSFActPrForm* ActForm, TSchSfPrForm* SchSfForm) {
  if (ActForm && Phrased(ActForm->TakeFromHere, ActForm->SecondPhrase)) return SqlStrLiteral(ActForm->SecondPhrase);
  if (SchSfForm && Phrased(SchSfForm->TakeFromHere, SchSfForm->SecondPhrase)) return SqlStrLiteral(SchSfForm->SecondPhrase);
  return Default;
}

// As in InvoiceAgrNameExpr, Default goes into the statement unquoted.
QString AccountAgrNameExpr(const QString& Default, TPSchVForm* Form) {
  if (Form && Phrased(Form->TakeFromHere, Form->SecondPhrase)) return SqlStrLiteral(Form->SecondPhrase);
  return Default;
}

QString BillFixText(const QString& NumDem, TDateTime DateDem, const QString& Comm) {
  QString fix;
  // The date prints only along with a number. Number 15 with 3 March 2024 gives "По договору № 15
  // от 03.03.2024 г. ", with two blanks before "от", one from each piece.
  if (!NumDem.trimmed().isEmpty()) {
    fix = QStringLiteral("По договору № ") + NumDem.trimmed() + QLatin1Char(' ');
    if (!DateDem.IsZero()) fix += QStringLiteral(" от ") + DateDem.ToDate().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" г. ");
  }
  // A comment typed here breaks its lines with LF alone, one kept from before with CR LF: both
  // become a blank.
  return fix + RemoveLineBreaks(QString(Comm).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

QString ContractContentText(const QString& ContSchF, const QString& Purpose) {
  // "Охрана" with the purpose "Услуги по договору № 7" gives "Охрана № 7": the words before the
  // sign give way to ContSchF.
  const int at = Purpose.indexOf(QStringLiteral("№"));
  return ContSchF + QLatin1Char(' ') + (at < 0 ? Purpose : Purpose.mid(at));
}

QString SellerFullName(const QString& FullName, const QString& Name) {
  // "Alpha Beta" with the name "AB" gives "Alpha Beta (AB)". Without a full name, Name is returned
  // as given, untrimmed.
  return FullName.trimmed().isEmpty() ? Name : FullName.trimmed() + QStringLiteral(" (") + Name.trimmed() + QLatin1Char(')');
}

void FillInvoiceTitle(TPSFStdVForm* StdForm, TSFActPrForm* ActForm, TSchSfPrForm* SchSfForm, int AdvanceKey, int BillKey) {
  // Borrowed from the chosen form, which has to outlive the call.
  TMTable* t = nullptr;
  TAmbQuery* q = nullptr;
  TAmbQuery* d = nullptr;
  if (StdForm) {
    t = StdForm->MTitle.get();
    q = StdForm->TitleQR.get();
    d = StdForm->DetailQR.get();
  } else if (ActForm) {
    t = ActForm->SFTable.get();
    q = ActForm->QTmp.get();
    d = ActForm->QDop.get();
  } else if (SchSfForm) {
    t = SchSfForm->SFTable.get();
    q = SchSfForm->QTmp.get();
    d = SchSfForm->QDop.get();
  } else {
    throw EAmbError(QStringLiteral("Необходима форма печати"));
  }
  // Any key below 1 goes to the database as 0, so the SQL and the advance branch further down
  // agree on what an advance is.
  const bool advance = AdvanceKey >= 1;
  if (!ReadTitle(t, q, InvoiceTitleSql(SqlIntStr(BillKey) + QLatin1Char(',') + SqlIntStr(advance ? AdvanceKey : 0) + QLatin1Char(',') +
                                        InvoiceAgrNameExpr(QStringLiteral("NULL"), ActForm, SchSfForm))))
    return;
  // The first phrase replaces the service words inside the purpose; the second has already gone
  // into the title query as the agreement name.
  bool replace = false;
  QString phrase;
  if (ActForm && Phrased(ActForm->TakeFromHere, ActForm->FirstPhrase)) {
    replace = true;
    phrase = ActForm->FirstPhrase;
  } else if (SchSfForm && Phrased(SchSfForm->TakeFromHere, SchSfForm->FirstPhrase)) {
    replace = true;
    phrase = SchSfForm->FirstPhrase;
  }
  QString period;
  QString nom = Purpose(q, replace, phrase, period);
  // With a second phrase in use the contract's own text is passed over, because
  // ContractContentText drops everything before the first "№" and could cut the phrase away.
  const bool contractWord = (ActForm && Phrased(ActForm->TakeFromHere, ActForm->SecondPhrase)) ||
                            (SchSfForm && Phrased(SchSfForm->TakeFromHere, SchSfForm->SecondPhrase));
  const QString contSchF = ContentColumnsPresent ? Str(q, "ContSchF") : QString();
  if (!contSchF.isEmpty() && !contractWord) nom = ContractContentText(contSchF, nom);
  Put(t, "NomName", nom);
  const TPltTrebPorAddPP& params = PltTrebPorAddPP();
  Put(t, "ExtCode", params.ServiceExtCode);
  Put(t, "Boss", params.BossName);
  Put(t, "GlBuh", params.ChiefAccName);
  // Copied first and partly overwritten below: sums, date and number for an advance, payment
  // number and date when the bill has a payment order. Moving this copy down would undo those
  // changes.
  const QStringList copied = Names({"numreg", "DateReg", "NumPay", "DatePay", "BaseSum", "TaxRate", "TaxSum", "AllSum",
                                    "TaxPaySum", "StrNumPay"});
  CopyNames(q, t, copied, copied);
  // The employee prints where the form has a place for it.
  if (t->FindField(QStringLiteral("EmpName"))) Put(t, "EmpName", Str(q, "EmpName"));
  if (advance) {
    const Currency all = DataSetFieldCurrency(q, "AllSum");
    const Currency part = DataSetFieldCurrency(q, "ObSum");
    // Each sum is scaled by ObSum / AllSum and rounded on its own. With AllSum 1200, TaxSum 200,
    // BaseSum 1000 and ObSum 300 the title gets 300, 50 and 250.
    for (const char* f : {"AllSum", "TaxSum", "BaseSum"})
      if (TField* field = t->FindField(QString::fromLatin1(f))) field->SetAsCurrency(Share(DataSetFieldCurrency(q, f), part, all));
    if (TField* f = t->FindField(QStringLiteral("DateReg"))) {
      // A zero DateSF clears the field, as the bill's own DateReg copied above would otherwise
      // stay on the advance invoice.
      if (DataSetFieldDate(q, "DateSF").IsZero())
        f->Clear();
      else
        f->SetAsDateTime(DataSetFieldDate(q, "DateSF"));
    }
    // Bill number 45 prints as "45/А".
    Put(t, "NumReg", Str(q, "NumReg") + QStringLiteral("/А"));
  }
  // The payment order's number and date replace the title's together, so the two belong to the
  // same payment.
  if (!Str(q, "PltNum").isEmpty()) {
    Put(t, "NumPay", Str(q, "PltNum"));
    if (TField* f = t->FindField(QStringLiteral("DatePay"))) f->SetAsDateTime(DataSetFieldDate(q, "PltDate"));
  }
  // Read from the title row after scaling, so an advance whose share of tax rounds to zero is
  // printed as untaxed.
  const bool taxed = DataSetFieldCurrency(t, "TaxSum") != Currency();
  if (StdForm) StdForm->SetTaxed(taxed);
  if (ActForm) ActForm->SetTaxed(taxed);
  if (SchSfForm) SchSfForm->SetTaxed(taxed);
  Put(t, "Fix", BillFixText(Str(q, "numdem"), DataSetFieldDate(q, "datedem"), DataSetFieldStr(q, QStringLiteral("Comm"))));

  OpenCorrespondentQuery(d, DataSetFieldInt(q, "SprRec"), DataSetFieldInt(q, "CodeRec"));
  CopyNames(d, t, Names({"Address", "Inn", "KPP", "Okato", "Oktmo"}),
            Names({"AddressRec", "InnRec", "KPPRec", "OkatoRec", "OktmoRec"}));
  Put(t, "NameRec", SellerFullName(Str(d, "FullName"), Str(d, "Name")));
  // These labels and SellerName lie outside the title table, so they are set directly, while d
  // still stands on the recipient.
  if (SchSfForm) {
    SchSfForm->LAccount->SetCaption(Str(d, "Account"));
    SchSfForm->LBankName->SetCaption(BankRequisitesText(d, QStringLiteral("MFO"), QStringLiteral("NameBank"), QStringLiteral("KaBank")));
    SchSfForm->SellerName = Str(d, "Name");
    const TDateTime trb = DataSetFieldDate(q, "DateTrb");
    SchSfForm->lsDateReg->SetCaption(trb.IsZero() ? QString() : trb.ToDate().toString(QStringLiteral("dd.MM.yyyy")));
    SchSfForm->lsNumReg->SetCaption(Str(q, "NumTrb"));
    // One test picks both the caption and the column, which keeps them matched: a DateTrb of
    // 31.12.2013 or none gives Okato, 01.01.2014 gives Oktmo.
    const bool oktmo = !trb.IsZero() && trb.ToDate().year() >= 2014;
    // Letters three and four of this caption are the Latin T and M, as the sheet always printed it.
    SchSfForm->LOkato->SetCaption(oktmo ? QStringLiteral("ОКТМО") : QStringLiteral("ОКАТО"));
    SchSfForm->prOkato->SetCaption(Str(d, oktmo ? "Oktmo" : "Okato"));
  }
  // The recipient is finished with here; FillOtherSides opens d anew for each side and still needs
  // q, which is therefore closed after it.
  d->Close();
  FillOtherSides(q, t, d);
  q->Close();
  t->Post();
  if (StdForm) {
    StdForm->PrintTitle();
  } else if (ActForm) {
    ActForm->ActKey = BillKey;
    ActForm->PrintSheet();
  } else {
    SchSfForm->PrintSheet();
  }
}

bool FillAccountTitle(TPSchVForm* Form, int BillKey) {
  TMTable* t = Form->MTitle.get();
  TAmbQuery* q = Form->TitleQR.get();
  TAmbQuery* d = Form->DetailQR.get();
  // A bill without a title row returns true, because false is kept for copies that failed to
  // print.
  if (!ReadTitle(t, q,
                 {QStringLiteral("SELECT * FROM SetlAccountTitle(") + SqlIntStr(BillKey) + QLatin1Char(',') +
                  AccountAgrNameExpr(QStringLiteral("NULL"), Form) + QLatin1Char(')')}))
    return true;
  const bool replace = Phrased(Form->TakeFromHere, Form->FirstPhrase);
  QString period;
  QString nom = Purpose(q, replace, Form->FirstPhrase, period);
  const QString contSchF = ContentColumnsPresent ? Str(q, "ContSchF") : QString();
  // The same rule as for invoices: the contract's own text is used only when no second phrase
  // stands for the agreement name.
  if (!contSchF.isEmpty() && !Phrased(Form->TakeFromHere, Form->SecondPhrase)) nom = ContractContentText(contSchF, nom);
  Put(t, "NomName", nom);
  Put(t, "NomPeriod", period);
  const TPltTrebPorAddPP& params = PltTrebPorAddPP();
  Put(t, "ExtCode", params.ServiceExtCode);
  Put(t, "Boss", params.BossName);
  Put(t, "GlBuh", params.ChiefAccName);
  const QStringList copied = Names({"numreg", "DateReg", "NumPay", "DatePay", "BaseSum", "TaxRate", "TaxSum", "AllSum",
                                    "TaxPaySum", "NumDem", "datedem", "NumTrb", "DateTrb"});
  CopyNames(q, t, copied, copied);
  // Needs the copy above, since the tax sum is read back from the title row.
  Form->SetTaxed(DataSetFieldCurrency(t, "TaxSum") != Currency());
  Put(t, "Fix", BillFixText(Str(q, "numdem"), DataSetFieldDate(q, "datedem"), DataSetFieldStr(q, QStringLiteral("Comm"))));

  OpenCorrespondentQuery(d, DataSetFieldInt(q, "SprRec"), DataSetFieldInt(q, "CodeRec"));
  CopyNames(d, t, Names({"Name", "Address", "Inn", "KPP", "Okato", "Oktmo", "Account", "MFO", "Kabank"}),
            Names({"NameRec", "AddressRec", "InnRec", "KPPRec", "OkatoRec", "OktmoRec", "AccountRec", "MFORec", "KabankRec"}));
  // d must still be open on the recipient here; if it did not become active, both bank lines are
  // left blank.
  Put(t, "NameBankRec", d->Active() ? BankRequisitesText(d, QStringLiteral("MFO"), QStringLiteral("NameBank"), QStringLiteral("KaBank")) : QString());
  Put(t, "NameBankRec1", d->Active() ? BankRequisitesText(d, QString(), QStringLiteral("NameBank"), QStringLiteral("KaBank")) : QString());
  d->Close();
  FillOtherSides(q, t, d);
  q->Close();
  t->Post();
  return Form->PrintTitleCopies();
}

void FillRequirementTitle(TPPltTrbForm* Form, int BillKey, bool WithAccept) {
  Form->SetDocKey(BillKey);
  TMTable* t = Form->MTitle;
  TAmbQuery* q = Form->TitleQR.get();
  TAmbQuery d;
  d.SetDatabaseName(CurrentDatabaseName());
  // These steps stand in for ReadTitle: the query is given its database first, and "Country" is
  // not touched.
  ResetTable(t);
  q->Close();
  q->SetDatabaseName(CurrentDatabaseName());
  q->SQL().Assign({QStringLiteral("SELECT * FROM SetlRequirementTitle(") + SqlIntStr(BillKey) + QLatin1Char(')')});
  RunQuery(q, true);
  // Cancel drops the appended row. The form keeps the document key set at the start, but nothing
  // is printed.
  if (!q->Active() || q->RecordCount() == 0) {
    q->Close();
    t->Cancel();
    return;
  }
  Put(t, "AcceptDay", WithAccept ? Str(q, "AcceptDay") : QString());
  const QStringList copied = Names({"Post", "DateSend", "OperPay", "FixPay", "TurnPay", "NgBank", "RezField", "numreg",
                                    "DateReg", "BaseSum", "TaxRate", "TaxSum", "AllSum"});
  QStringList to = copied;
  // Sends q's AllSum to the title's SumDoc by changing the last target name, so AllSum has to
  // remain the last entry of copied.
  to.last() = QStringLiteral("SumDoc");
  CopyNames(q, t, copied, to);
  TField* rate = q->FindField(QStringLiteral("TaxRate"));
  // SumDoc, DateReg and NumReg are read back from t, so the copy must come before this call. An
  // absent or null TaxRate is passed as 0.
  Put(t, "Fix",
      RequirementPurposeText(Form->Cfg, Str(q, "place"), false, Str(q, "AgrName"), rate && !rate->IsNull() ? rate->AsFloat() : 0.0,
                             DataSetFieldCurrency(q, "TaxSum"), DataSetFieldCurrency(t, "SumDoc"), DataSetFieldDate(t, "DateReg"),
                             Str(t, "NumReg"), DataSetFieldDate(q, "dateend"), DataSetFieldDate(q, "datebegin"),
                             DataSetFieldDate(q, "datedem"), Str(q, "numdem"), DataSetFieldInt(q, "pyear"), DataSetFieldInt(q, "pmonth")));
  Put(t, "PayCond", RequirementConditionText(Str(q, "numdem"), WithAccept, DataSetFieldDate(q, "datedem")));
  const QStringList sides = Names({"Name", "Address", "Inn", "KPP", "Okato", "Oktmo", "Account", "MFO", "KaBank", "NameBank"});
  // Builds the target names in the order of sides, as CopyNames needs: "Name" becomes "NameRec" or
  // "NamePay".
  auto suffixed = [&](const char* Suffix) {
    QStringList out;
    for (const QString& n : sides) out << n + QString::fromLatin1(Suffix);
    return out;
  };
  OpenCorrespondentQuery(&d, DataSetFieldInt(q, "SprRec"), DataSetFieldInt(q, "CodeRec"));
  CopyNames(&d, t, sides, suffixed("Rec"));
  d.Close();
  OpenCorrespondentQuery(&d, DataSetFieldInt(q, "SprPay"), DataSetFieldInt(q, "CodePay"));
  CopyNames(&d, t, sides, suffixed("Pay"));
  if (d.Active() && d.FindField(QStringLiteral("BranchBank")))
    Put(t, "NamePay", Str(&d, "Name") + QLatin1Char(' ') + Str(&d, "BranchBank"));
  d.Close();
  q->Close();
  t->Post();
  Form->PrintDocument();
}

bool FillFullDocTitle(TPSFFullVForm* Form, int BillKey, bool IsInvoice) {
  TMTable* t = Form->MTitle.get();
  TAmbQuery* q = Form->TitleQR.get();
  TAmbQuery* d = Form->DetailQR.get();
  // The arguments 0 and NULL ask for a plain invoice title: no advance and no replacement phrase.
  if (!ReadTitle(t, q, InvoiceTitleSql(SqlIntStr(BillKey) + QStringLiteral(", 0, NULL")))) return false;
  QString period;
  QString nom = Purpose(q, false, QString(), period);
  const QString contSchF = ContentColumnsPresent ? Str(q, "ContSchF") : QString();
  if (!contSchF.isEmpty()) nom = ContractContentText(contSchF, nom);
  Put(t, "NomName", nom);
  const TPltTrebPorAddPP& params = PltTrebPorAddPP();
  Put(t, "ExtCode", params.ServiceExtCode);
  Put(t, "Boss", params.BossName);
  Put(t, "GlBuh", params.ChiefAccName);
  // The full account carries the requirement's number and date as its own.
  CopyNames(q, t, IsInvoice ? Names({"numreg", "DateReg"}) : Names({"NumTrb", "DateTrb"}), Names({"numreg", "DateReg"}));
  // "numreg" and "DateReg" are left out on purpose: they were just filled according to IsInvoice,
  // and copying them here would give the account the invoice's number.
  const QStringList copied = Names({"NumPay", "DatePay", "BaseSum", "TaxRate", "TaxSum", "AllSum", "TaxPaySum", "StrNumPay",
                                    "place", "pmonth", "pyear", "datebegin", "dateend", "AgrName", "EmpName"});
  CopyNames(q, t, copied, copied);
  if (!Str(q, "PltNum").isEmpty()) {
    Put(t, "NumPay", Str(q, "PltNum"));
    if (TField* f = t->FindField(QStringLiteral("DatePay"))) f->SetAsDateTime(DataSetFieldDate(q, "PltDate"));
  }
  Form->SetTaxed(DataSetFieldCurrency(t, "TaxSum") != Currency());
  Put(t, "Fix", BillFixText(Str(q, "numdem"), DataSetFieldDate(q, "datedem"), DataSetFieldStr(q, QStringLiteral("Comm"))));
  OpenCorrespondentQuery(d, DataSetFieldInt(q, "SprRec"), DataSetFieldInt(q, "CodeRec"));
  CopyNames(d, t, Names({"Address", "Inn", "KPP", "Okato", "Oktmo", "Account", "MFO", "Kabank"}),
            Names({"AddressRec", "InnRec", "KPPRec", "OkatoRec", "OktmoRec", "AccountRec", "MFORec", "KabankRec"}));
  Put(t, "NameRec", SellerFullName(Str(d, "FullName"), Str(d, "Name")));
  Put(t, "NameBankRec", d->Active() ? BankRequisitesText(d, QStringLiteral("MFO"), QStringLiteral("NameBank"), QStringLiteral("KaBank")) : QString());
  d->Close();
  FillOtherSides(q, t, d);
  q->Close();
  t->Post();
  // With the correspondents done, d is reused for the document's lines and stays open while
  // PrintInvoice runs.
  d->Close();
  d->SQL().Assign({QStringLiteral("SELECT * FROM SetlFullDocLines(") + SqlIntStr(BillKey) + QLatin1Char(')')});
  RunQuery(d, true);
  Form->PrintInvoice();
  return true;
}
