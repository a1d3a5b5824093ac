/*
 * Prints payment demands and their collection orders, and fills the title row of an invoice made
 * from a demand. Both forms take their query from PltPrintSql and inherit the layout of the
 * demand; the collection order then rewrites captions, adds a strip of tax fields and wraps the
 * inherited print hook. FillPltInvoiceTitle works apart from the forms: it reads the demand, then
 * its correspondents one by one, and copies the values into a dataset the caller supplies. Columns
 * that not every installation has are checked through PltHas before a query names them.
 */
#include "PltPrint.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BillPrint.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FormPlt.h"
#include "PaySection.h"
#include "PlpRec.h"
#include "PrintPanel.h"
#include "QueryUtils.h"
#include "SessionSettings.h"
#include "StrUtils.h"

#include <functional>
#include "SqlUtils.h"

namespace {

// Asks the payments section's record when there is one; otherwise a record made for this one call
// looks at the current database.
bool PltHas(const char* Column) {
  TPltRec* rec = PaySectionPltRec();
  if (rec) return rec->FindField(QString::fromLatin1(Column)) != nullptr;
  TPltRec own(CurrentDatabaseName());
  return own.FindField(QString::fromLatin1(Column)) != nullptr;
}

// Compares the whole caption exactly and changes each label that matches. With no match nothing
// happens, so a text changed in the base form has to be changed in the calls too.
void Recaption(TPrintPanel* Band, const QString& From, const QString& To) {
  for (TprLabel* l : Band->findChildren<TprLabel*>())
    if (l->Caption() == From) l->SetCaption(To);
}

}  // namespace

QStringList PltPrintSql(bool IncPor) {
  const QString fix = PltHas("FixText") ? QStringLiteral("FixText") : QStringLiteral("Fix");
  // Columns the table lacks come back as NULL under their own name, so a field bound to them still
  // finds its column. The NULL for DateSend is cast, because a bare NULL carries no timestamp
  // type. NumDoc is selected a second time as NumReg.
  QStringList sql{QStringLiteral("Select"),
                  QStringLiteral("p.") + fix + QStringLiteral(" Fix, p.SumDoc, p.NumDoc, p.NumDoc NumReg, p.DateReg,p.PayCond,p.AcceptDay,"),
                  QStringLiteral("p.OperPay,p.FixPay,p.DatePay,p.TurnPay,p.NgBank,p.Post,") +
                      (PltHas("RezField") ? QStringLiteral("p.RezField,") : QStringLiteral("NULL RezField,")) +
                      (PltHas("DateSend") ? QStringLiteral("p.DateSend DateSend,") : QStringLiteral("NULL::timestamp DateSend,"))};
  // These eight columns are the ones TprIncPorForm binds its extra fields to; the two lists must
  // change together.
  if (IncPor)
    sql << QStringLiteral("p.SenderStatus,p.BClasCode,p.MOBCode,p.PayOsn,") << QStringLiteral("p.TaxPeriod,p.TrbNum,p.TrbDate,p.PayType,");
  // f1 is the receiver and f the payer. Outer joins keep the demand in the result when a party is
  // not in the reference.
  sql << QStringLiteral("f1.inn InnRec, f1.KPP KppRec,f1.name NameRec, f1.account AccountRec,")
      << QStringLiteral("f1.namebank NameBankRec, f1.mfo MfoRec, f1.kabank KaBankRec,")
      << QStringLiteral("f.name NamePay, f.account AccountPay,") << QStringLiteral("f.namebank NameBankPay, f.kabank KaBankPay,")
      << QStringLiteral("f.mfo MfoPay, f.inn InnPay,f.Kpp KppPay") << QStringLiteral("from Plt p")
      << QStringLiteral("left outer join firm f1 on f1.code=p.CodeRec") << QStringLiteral("left outer join firm f on f.code=p.CodePay");
  return sql;
}

TPrPltTrebByPltForm::TPrPltTrebByPltForm() {
  KeyFieldName = QStringLiteral("KeyPlt");
  RepCfgName = QStringLiteral("PltTreb");
  TitleQR->SQL().Assign(PltPrintSql(false));
}

TprIncPorForm::TprIncPorForm() {
  KeyFieldName = QStringLiteral("KeyPlt");
  RepCfgName = QStringLiteral("InPor");
  // When the configuration is not registered, the margins set by the base form stay.
  if (const TRepCfg* cfg = RepCfgList().FindCfg(QStringLiteral("InPor"))) {
    LMargin = cfg->LMargin;
    TMargin = cfg->TMargin;
  }
  TitleQR->SQL().Assign(PltPrintSql(true));
  Recaption(TitlePP, QStringLiteral("0401061"), QStringLiteral("0401071"));
  // The payer's status and the tax requisites, in the fields of the bank's form order.
  const int y = TitlePP->height();
  TitlePP->resize(TitlePP->width(), y + 24);
  int x = 9;
  for (const char* field : {"SenderStatus", "BClasCode", "MOBCode", "PayOsn", "TaxPeriod", "TrbNum", "TrbDate", "PayType"}) {
    // The fields stand edge to edge from x = 9: the status ends at 69, the 170 wide BClasCode at
    // 239, MOBCode at 329, and five more of 60 bring the row to 629.
    const int w = qstrcmp(field, "BClasCode") == 0 ? 170 : qstrcmp(field, "MOBCode") == 0 ? 90 : 60;
    auto* t = new TprDBText(TitlePP);
    t->setObjectName(QStringLiteral("L") + QLatin1String(field));
    t->setGeometry(x, y + 2, w, 20);
    t->SetHMargin(2);
    t->SetDataSource(DataDS.get());
    t->SetDataField(QLatin1String(field));
    t->SetFrameType(AmbFrTop | AmbFrBottom | AmbFrLeft | AmbFrRight);
    t->SetTransparent(true);
    x += w;
  }
  Recaption(TitlePP, QStringLiteral("ПЛАТЕЖНОЕ ТРЕБОВАНИЕ №"), QStringLiteral("ИНКАССОВОЕ ПОРУЧЕНИЕ №"));
  // The inherited hook is copied into the capture before the new one is assigned, so it can be
  // called without recursion. It runs first, since the lines after it override the purpose it may
  // have set.
  TitlePP->BeforePrint = [this, previous = TitlePP->BeforePrint](TPrintPanel& Band) {
    if (previous) previous(Band);
    // The collection order prints its purpose only from the order's own requisites.
    LPurpose->SetCaption(QString());
    const TRepCfg* cfg = RepCfgList().FindCfg(QStringLiteral("InPor"));
    // Read at print time. A configured caption "Инкассо" prints as "ИНКАССО №"; an empty one or a
    // missing configuration falls back to the usual title.
    const QString caption = cfg && !cfg->Caption.isEmpty() ? cfg->Caption : QStringLiteral("Инкассовое поручение");
    Recaption(TitlePP, QStringLiteral("ИНКАССОВОЕ ПОРУЧЕНИЕ №"), caption.toUpper() + QStringLiteral(" №"));
  };
}

TRepCfg* RegisterIncPorConfig() {
  TRepCfg* cfg = RegisterDemandPrintConfig([] { return std::make_unique<TprIncPorForm>(); }, QStringLiteral("InPor"),
                                           QStringLiteral("Инкассовое поручение"));
  // Orientation 0 becomes 1, any other value is kept; a null configuration is handed on as it is.
  if (cfg) cfg->Orientation = cfg->Orientation == 0 ? 1 : cfg->Orientation;
  return cfg;
}

// When the demand is not found, it returns before Title is touched, with Taxed left true. It
// neither puts Title into edit mode nor posts it, so both are up to the caller.
bool FillPltInvoiceTitle(TDataSet* Title, int KeyPlt, bool Account, bool& Taxed) {
  Taxed = true;
  const auto has = [](const char* C) { return PltHas(C); };
  // Each optional piece brings its own trailing comma, and the list closes with the four codes,
  // which are always selected. Any piece can therefore drop out without breaking the SELECT.
  QStringList cols{QStringLiteral("p.NumDoc NumReg,p.DateReg,")};
  if (has("StrList")) cols << QStringLiteral("p.StrList NomName,");
  cols << QStringLiteral("p.SumDoc AllSum,");
  // Percent wins over NdsRate, and either arrives as TaxRate. With neither column the rate below
  // counts as 0.
  if (has("Percent")) cols << QStringLiteral("p.Percent TaxRate,");
  else if (has("NdsRate")) cols << QStringLiteral("p.NdsRate TaxRate,");
  for (const char* c : {"TaxPaySum", "Okdp", "Cntr", "NumTam"})
    if (has(c)) cols << QStringLiteral("p.") + QString::fromLatin1(c) + QLatin1Char(',');
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign(QStringList{QStringLiteral("SELECT")} + cols +
                 QStringList{QStringLiteral("p.CodeRec,p.CodePay,p.CodeSrc,p.CodeDst"), QStringLiteral("FROM Plt p"),
                             QStringLiteral("WHERE KeyPlt=") + SqlIntLiteral(KeyPlt)});
  RunQuery(&q, true);
  if (q.IsEmpty()) return false;
  const auto src = [&q](const char* Name) { return q.FindField(QString::fromLatin1(Name)); };
  // A target field that Title lacks is skipped; a source that is absent or NULL clears the target,
  // so no earlier value stays in it.
  const auto put = [Title](const char* Target, TField* From) {
    TField* t = Title->FindField(QString::fromLatin1(Target));
    if (!t) return;
    if (!From || From->IsNull()) t->Clear();
    else t->SetAsVariant(From->AsVariant());
  };
  const auto text = [Title](const char* Target, const QString& V) {
    if (TField* t = Title->FindField(QString::fromLatin1(Target))) t->SetAsString(V);
  };
  put("numreg", src("NumReg"));
  put("DateReg", src("DateReg"));
  // The demand also stands as the payment document, so its number and date go into both pairs of
  // fields.
  put("NumPay", src("NumReg"));
  put("DatePay", src("DateReg"));
  put("TaxRate", src("TaxRate"));
  put("AllSum", src("AllSum"));
  put("TaxPaySum", src("TaxPaySum"));
  put("Country", src("Cntr"));
  put("NomName", src("NomName"));
  const QString cou = QString::number(OwnCouNo());
  TVirtualArm* arm = CurrentVirtualArm();
  auto* section = arm ? dynamic_cast<TPaySection*>(arm->SectionByName(QStringLiteral("Pay"))) : nullptr;
  // The label is sought in the open payments section, then in the settings under a key with the
  // institution's number, such as NomCodeName5 for 5, and last comes the fixed text.
  QString ext = section ? section->NomCodeName : QString();
  if (ext.isEmpty()) {
    TAmbSqlIniFile* ini = SettingsStore();
    ext = ini ? ini->ReadString(QStringLiteral("SomeCfg"), QStringLiteral("NomCodeName") + cou, QString()) : QString();
  }
  if (ext.isEmpty()) ext = QStringLiteral("Номенклатурный код:");
  if (TField* okdp = src("OKDP")) ext += QLatin1Char(' ') + okdp->AsString();
  text("ExtCode", ext);
  TField* rate = src("TaxRate");
  const double r = rate && !rate->IsNull() ? rate->AsFloat() : 0.0;
  const Currency all = src("AllSum")->IsNull() ? Currency() : src("AllSum")->AsCurrency();
  TField* base = Title->FindField(QStringLiteral("BaseSum"));
  TField* tax = Title->FindField(QStringLiteral("TaxSum"));
  if (r != 0) {
    // The tax is the total less the base, not a rounding of its own, so the two add up to AllSum
    // to the kopeck: a total of 120.00 with a base of 100.00 leaves 20.00. A difference of zero
    // counts as untaxed.
    const Currency b = VatBaseSum(all, r);
    if (base) base->SetAsCurrency(b);
    if (tax) tax->SetAsCurrency(all - b);
    Taxed = !(all - b).IsZero();
  } else {
    // Without a rate the whole sum is the base, and the tax is cleared, not set to 0.
    if (base) base->SetAsCurrency(all);
    if (tax) tax->Clear();
    Taxed = false;
  }
  // The codes are read before the query is closed, because its fields cannot be read afterwards.
  const int rec = src("CodeRec")->AsInteger(), pay = src("CodePay")->AsInteger();
  const int csrc = src("CodeSrc")->AsInteger(), cdst = src("CodeDst")->AsInteger();
  q.Close();
  TAmbQuery c;
  c.SetDatabaseName(CurrentDatabaseName());
  // One query serves the four lookups in turn and is closed after each. A code with no record
  // skips Fill, and the fields of that party in Title stay as they were.
  const auto party = [&](int Code, const std::function<void(TAmbQuery&)>& Fill) {
    OpenCorrespondentQuery(&c, 1, Code);
    if (c.Active() && !c.IsEmpty()) Fill(c);
    c.Close();
  };
  const auto val = [](TAmbQuery& Q, const char* F) {
    TField* f = Q.FindField(QString::fromLatin1(F));
    return f ? f->AsString() : QString();
  };
  party(rec, [&](TAmbQuery& Q) {
    text("NameRec", val(Q, "Name"));
    text("AddressRec", val(Q, "Address"));
    text("InnRec", val(Q, "Inn"));
    text("KPPRec", val(Q, "KPP"));
    text("AccountRec", val(Q, "Account"));
    // Bank details are written only for the invoice; with Account false this field is not touched.
    if (Account) text("NameBankRec", BankRequisitesText(&Q, QStringLiteral("MFO"), QStringLiteral("NameBank"), QStringLiteral("KaBank")));
  });
  party(csrc, [&](TAmbQuery& Q) { text("NameSrc", val(Q, "Name").trimmed() + QLatin1Char(' ') + val(Q, "Address").trimmed()); });
  party(cdst, [&](TAmbQuery& Q) { text("NameDst", val(Q, "Name").trimmed() + QLatin1Char(' ') + val(Q, "Address").trimmed()); });
  party(pay, [&](TAmbQuery& Q) {
    text("NamePay", val(Q, "Name"));
    text("AddressPay", val(Q, "Address"));
    text("InnPay", val(Q, "Inn"));
    text("KPPPay", val(Q, "KPP"));
    text("AccountPay", val(Q, "Account"));
  });
  return true;
}
