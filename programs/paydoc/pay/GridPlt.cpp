/*
 * Lists the payment demands of table plt, fills in new ones and prints the current one. The
 * constructor makes the filters and the print commands; BuildQuery then joins the filter and order
 * clauses to the SQL, and DoAfterReopen writes the chosen period into the window title. Each print
 * command runs through RunCommand into PrintDemand or PrintInvoice, which take the row from
 * CurrentKey and do nothing without one. PrintInvoice has its title row filled by
 * FillPltInvoiceTitle, which reads the demand again from the database by key.
 */
#include "GridPlt.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "ListActions.h"
#include "PreviewForm.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "Firm.h"
#include "FldRec.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FormPlt.h"
#include "GridPrintParms.h"
#include "GridTemplate.h"
#include "PSFStdVForm.h"
#include "PSchVForm.h"
#include "PrIncPorForm.h"
#include "PrPltTrebByPltForm.h"
#include "AmbSqlIniFile.h"
#include "BillPrint.h"
#include "CouSection.h"
#include "PaySection.h"
#include "QueryUtils.h"

#include <functional>
#include "PlpRec.h"
#include "PrintPanel.h"
#include "PrinterPreview.h"
#include "ReportConfig.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "CustomArm.h"

#include <QtWidgets/QMenu>

TGridPlt::TGridPlt(QWidget* Parent) : TGridTools(Parent) {
  setWindowTitle(QStringLiteral("Платежные требования"));
  GridTemplate->Version = 1;
  auto* flt = EnsureDBFlt(this);
  // Counts the fields anew at each call, so a new filter takes the place after those already made;
  // changing the order of the calls below changes the order of the filters.
  const auto next = [flt] { return FltFieldCount(flt, nullptr); };
  // The field is made from its class name as text, so the cast holds only while that string and
  // the cast type agree; the compiler cannot check it.
  FltDateReg = static_cast<TFltDate*>(CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("p.DateReg"), QString(),
                                                     QStringLiteral("Дата документа"), QStringLiteral("FltDateReg"), next()));
  FltDateReg->SetIsOn(true);
  SetMainDateFilter(FltDateReg);
  CreateFltField(QStringLiteral("TFltInteger"), flt, nullptr, QStringLiteral("NumDoc"), QString(), QStringLiteral("№ документа"),
                 QStringLiteral("FltNumDoc"), next());
  // All four filters choose from the same reference, kFirmRef, and differ in the column they test.
  // The titles are Cyrillic and need fromUtf8; fromLatin1 would split their letters into wrong
  // characters.
  for (auto [name, title, column] : {std::tuple{"FltCodePay", "Плательщик", "CodePay"}, std::tuple{"FltCodeRec", "Получатель", "CodeRec"},
                                     std::tuple{"FltCodeSrc", "Грузоотправитель", "CodeSrc"},
                                     std::tuple{"FltCodeDst", "Грузополучатель", "CodeDst"}})
    AddFltSelect(flt, nullptr, next(), QString::fromLatin1(name), QString::fromUtf8(title), QString(), QString::fromLatin1(column),
                 kFirmRef, true);
  AddFltString(flt, nullptr, next(), QStringLiteral("FltFix"), QStringLiteral("Назначение"), QString(), QStringLiteral("Fix"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));

  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("plt");
  // BuildQuery must keep this column in its SELECT: CurrentKey reads it by name for the prints.
  KeyFields = QStringLiteral("keyPlt");
  // The prefix p is the alias that BuildQuery gives to plt, so the two must change together.
  DefaultOrder = QStringLiteral("p.datereg,p.numdoc");
  SetAutoSave(true);
  SetStoreColumns(true);
  EditFormClass = TFormClass::Of<TFormPlt>();
  DropChooseAndRefresh(*this);

  // Without the print menu the four action pointers stay null, as the header initialises them.
  if (nPrints) {
    const auto item = [this](const char* Name, const char* Caption, std::function<void()> Body) {
      auto* a = new QAction(QString::fromUtf8(Caption), this);
      a->setObjectName(QLatin1String(Name));
      // Body is captured by value because the parameter is gone once item returns, while the
      // action may fire much later.
      connect(a, &QAction::triggered, this, [this, Body] { RunCommand(Body); });
      nPrints->addAction(a);
      return a;
    };
    NPrnPltTreb = item("NPrnPltTreb", "Печать платежного требования", [this] { PrintDemand(false); });
    NPrnInPor = item("NPrnInPor", "Печать инкассового поручения", [this] { PrintDemand(true); });
    NPrnSchet = item("NPrnSchet", "Печать счета", [this] { PrintInvoice(true); });
    NPrnSchFac = item("NPrnSchFac", "Печать счет-фактуры", [this] { PrintInvoice(false); });
  }
  resize(900, 480);
}

TFldsRec* TGridPlt::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TPltRec(CurrentDatabaseName());
}

// Each entry reads caption;field;width, as in "Сумма;p.sumdoc;12". FrmName is no column of plt but
// the alias of frm.name in BuildQuery, so a rename there must be repeated here.
void TGridPlt::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  // The recipient's caption over the payer's name, as the installations have always shown it.
  List << QStringLiteral("Дата;p.datereg;10") << QStringLiteral("Рег.№;p.numdoc;10") << QStringLiteral("Получатель;FrmName;30")
       << QStringLiteral("Сумма;p.sumdoc;12") << QStringLiteral("Назначение;p.Fix;30");
}

void TGridPlt::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  // The left join keeps a demand whose payer code has no row in Firm; its FrmName is then null.
  // keyPlt is not among the columns GetColumns adds, yet it has to be selected for CurrentKey.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("p.datereg,p.numdoc,frm.name FrmName,p.sumdoc,p.fix,p.place,p.shuser,p.keyPlt"),
                         QStringLiteral("FROM plt p"), SqlLeftJoin(QStringLiteral("Firm frm"), QStringLiteral("p.codepay=Frm.code")), where,
                         order});
}

// Gives a new or copied record its starting values after the base has checked the action. Both
// kinds get today's date, the current place and the user; the firm codes, the post text and the
// number are set for actAdd alone, so a copy is left with its own.
void TGridPlt::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  TFldsRec* rec = DataRec;
  if (!rec || (Action != actAdd && Action != actCopy)) return;
  // A field the record does not have is skipped silently, so the same defaults serve records with
  // different sets of columns.
  const auto set = [rec](const char* Name, const std::function<void(TFldRec*)>& Fn) {
    if (TFldRec* f = rec->FindField(QString::fromLatin1(Name))) Fn(f);
  };
  set("datereg", [](TFldRec* f) { f->SetAsDateTime(TDateTime::Today()); });
  set("place", [](TFldRec* f) { f->SetAsString(CurrentPlace()); });
  set("shuser", [](TFldRec* f) {
    if (TAmbDatabase* db = CurrentDatabase()) f->SetAsString(db->GetUserName());
  });
  if (Action != actAdd) return;
  // The current firm is entered both as recipient and as consignor. CodeRec has to be filled
  // before NextPayDocNumber below, which is given that field's name.
  const int firm = CurrentFirmCode();
  set("coderec", [firm](TFldRec* f) { f->SetAsInteger(firm); });
  set("codesrc", [firm](TFldRec* f) { f->SetAsInteger(firm); });
  set("post", [](TFldRec* f) { f->SetAsString(QStringLiteral("почтой")); });
  set("FlgExec", [](TFldRec* f) { f->SetAsInteger(0); });
  // A new demand starts with the next number, as the number button would give it.
  if (auto* table = dynamic_cast<TTableRec*>(rec); table && rec->FindField(QStringLiteral("NumDoc")))
    NextPayDocNumber(*table, QStringLiteral("CodeRec"));
}

void TGridPlt::DoAfterReopen() {
  TGridTools::DoAfterReopen();
  QString caption = QStringLiteral("Платежные требования ");
  // A bound that is switched off goes to PeriodText as a zero date: with only the lower bound on,
  // the second argument is 0. With the filter off the title carries no period.
  if (FltDateReg && FltDateReg->GetIsOn())
    caption += PeriodText(false, TDateTime(FltDateReg->MinOn() ? FltDateReg->MinValue() : 0),
                          TDateTime(FltDateReg->MaxOn() ? FltDateReg->MaxValue() : 0));
  setWindowTitle(caption);
}

// Returns 0 for a missing, closed or empty data set; both print methods treat any key of 0 or less
// as nothing to print.
int TGridPlt::CurrentKey() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return 0;
  return ds->FieldByName(QStringLiteral("keyPlt"))->AsInteger();
}

void TGridPlt::PrintDemand(bool IncPor) {
  const int key = CurrentKey();
  if (key <= 0) return;
  // The collection order's configuration comes from its registering function, the demand's from a
  // search by name. When neither call yields one, the command ends without printing.
  TRepCfg* cfg = IncPor ? RegisterIncPorConfig() : RepCfgList().FindCfg(QStringLiteral("PltTreb"));
  if (!cfg) return;
  // The preview choice is shared with the grid's own printing; without default print parameters
  // the report goes out with preview off.
  const bool preview = DefaultGridPrintParms() && DefaultGridPrintParms()->IsShowPreview;
  if (IncPor)
    cfg->PrintReport([] { return std::make_unique<TprIncPorForm>(); }, key, preview, true);
  else
    cfg->PrintReport([] { return std::make_unique<TPrPltTrebByPltForm>(); }, key, preview, true);
}

// Prints the invoice or the VAT invoice through one common sequence, run, which differs only in
// the form type, the caption and the final print call. The form lives on the stack of this method,
// so printing has to finish before it returns.
void TGridPlt::PrintInvoice(bool Account) {
  const int key = CurrentKey();
  if (key <= 0) return;
  TPrinterPreview* printer = PreviewPrinter();
  const bool saved = printer->PreviewMode;
  // The printer object is used beyond this call, so its mode is put back by a destructor: that
  // covers the normal end, the early returns inside run and an exception alike.
  struct TRestore {
    TPrinterPreview* P;
    bool V;
    ~TRestore() { P->PreviewMode = V; }
  } restore{printer, saved};
  printer->PreviewMode = DefaultGridPrintParms() && DefaultGridPrintParms()->IsShowPreview;
  // A generic lambda, since the two forms are different types; Form is passed by reference and the
  // caller's Print closure refers to that same object.
  const auto run = [&](auto& Form, const QString& Caption, auto&& Print) {
    Form.RepCfgName = QStringLiteral("SchFac");
    Form.BlankMode = false;
    // The word template is required because the type of Form is deduced: without it the compiler
    // would read the angle bracket after findChild as a comparison.
    if (TprLabel* doc = Form.TitlePP->template findChild<TprLabel*>(QStringLiteral("LDocName"))) doc->SetCaption(Caption);
    // The order matters from here on: the form is prepared, its title is reset, and only then is
    // MTitle taken and filled. A failed Prepare ends the command before the title is touched.
    if (!Form.Prepare()) return;
    Form.ResetTitle();
    TDataSet* t = Form.MTitle.get();
    if (TCustomArm* arm = CurrentArm()) {
      if (TField* f = t->FindField(QStringLiteral("Boss"))) f->SetAsString(arm->HeadName);
      if (TField* f = t->FindField(QStringLiteral("GlBuh"))) f->SetAsString(arm->ChiefAccName);
    }
    bool taxed = true;
    // False means the demand was not found by its key, for instance deleted since the list was
    // read; nothing is printed then.
    if (!FillPltInvoiceTitle(t, key, Account, taxed)) return;
    Form.SetTaxed(taxed);
    // Closes the editing of the title row, so that Print works from a finished record.
    t->Post();
    Print();
  };
  if (Account) {
    TPSchVForm form;
    run(form, QStringLiteral("СЧЕТ №"), [&form] { form.PrintTitleCopies(); });
  } else {
    TPSFStdVForm form;
    run(form, QStringLiteral("СЧЕТ-ФАКТУРА №"), [&form] { form.PrintTitle(); });
  }
}

// Builds the SELECT from the columns plt really has, copies the demand into Title, works out base
// and tax, then looks up the four correspondents one after another. The row is left unposted;
// PrintInvoice posts it.
bool FillPltInvoiceTitle(TDataSet* Title, int KeyPlt, bool Account, bool& Taxed) {
  Taxed = true;
  const auto has = [](const char* C) { return PltHasColumn(C); };
  // Every optional piece brings its own trailing comma, so any of them may be left out; the fixed
  // list of codes closes the SELECT and therefore has none at its end. Percent wins over NdsRate,
  // and both arrive under the alias TaxRate, so the code below need not know which exists.
  QStringList cols{QStringLiteral("p.NumDoc NumReg,p.DateReg,")};
  if (has("StrList")) cols << QStringLiteral("p.StrList NomName,");
  cols << QStringLiteral("p.SumDoc AllSum,");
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
  // Leaves before Title is changed; Taxed has already been set to true by then.
  if (q.IsEmpty()) return false;
  // Gives null for an optional column that was left out of the SELECT; put accepts that, other
  // uses must test it.
  const auto src = [&q](const char* Name) { return q.FindField(QString::fromLatin1(Name)); };
  const auto put = [Title](const char* Target, TField* From) {
    TField* t = Title->FindField(QString::fromLatin1(Target));
    if (!t) return;
    // A missing or null source clears the target, so no earlier value remains in the title.
    if (!From || From->IsNull()) t->Clear();
    else t->SetAsVariant(From->AsVariant());
  };
  const auto text = [Title](const char* Target, const QString& V) {
    if (TField* t = Title->FindField(QString::fromLatin1(Target))) t->SetAsString(V);
  };
  put("numreg", src("NumReg"));
  put("DateReg", src("DateReg"));
  // The demand serves as its own payment document: its number and date fill the pay fields as well
  // as the register ones.
  put("NumPay", src("NumReg"));
  put("DatePay", src("DateReg"));
  put("TaxRate", src("TaxRate"));
  put("AllSum", src("AllSum"));
  put("TaxPaySum", src("TaxPaySum"));
  put("Country", src("Cntr"));
  put("NomName", src("NomName"));
  // The line's label is taken from the first source that is not empty: the Pay section, then the
  // setting SomeCfg with the office number in its key (office 7 reads NomCodeName7), then the
  // built-in text. The OKDP code follows after a space when that column was selected.
  const QString cou = QString::number(OwnCouNo());
  TVirtualArm* arm = CurrentVirtualArm();
  auto* section = arm ? dynamic_cast<TPaySection*>(arm->SectionByName(QStringLiteral("Pay"))) : nullptr;
  QString ext = section ? section->NomCodeName : QString();
  if (ext.isEmpty()) {
    TAmbSqlIniFile* ini = SettingsStore();
    ext = ini ? ini->ReadString(QStringLiteral("SomeCfg"), QStringLiteral("NomCodeName") + cou, QString()) : QString();
  }
  if (ext.isEmpty()) ext = QStringLiteral("Номенклатурный код:");
  if (TField* okdp = src("OKDP")) ext += QLatin1Char(' ') + okdp->AsString();
  text("ExtCode", ext);
  TField* rate = src("TaxRate");
  // A null rate or an absent rate column counts as 0 and leads to the untaxed branch.
  const double r = rate && !rate->IsNull() ? rate->AsFloat() : 0.0;
  const Currency all = src("AllSum")->IsNull() ? Currency() : src("AllSum")->AsCurrency();
  TField* base = Title->FindField(QStringLiteral("BaseSum"));
  TField* tax = Title->FindField(QStringLiteral("TaxSum"));
  if (r != 0) {
    const Currency b = VatBaseSum(all, r);
    if (base) base->SetAsCurrency(b);
    // The tax is the remainder, not a second calculation, so base and tax add up to the total
    // exactly: for a total of 1200.00 and a base of 1000.00 it is 200.00. If the base comes out
    // equal to the total, Taxed is false even with a nonzero rate.
    if (tax) tax->SetAsCurrency(all - b);
    Taxed = !(all - b).IsZero();
  } else {
    if (base) base->SetAsCurrency(all);
    // Without a rate the whole sum is the base and the tax is left null rather than 0.
    if (tax) tax->Clear();
    Taxed = false;
  }
  // The codes are copied out now because src returns fields of q, which is closed next.
  const int rec = src("CodeRec")->AsInteger(), pay = src("CodePay")->AsInteger();
  const int csrc = src("CodeSrc")->AsInteger(), cdst = src("CodeDst")->AsInteger();
  q.Close();
  TAmbQuery c;
  c.SetDatabaseName(CurrentDatabaseName());
  // One query object serves all four lookups in turn, so Fill must copy what it needs before the
  // Close. When a code finds no row, Fill is not called and that party's title fields stay as they
  // were.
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
    // The bank details go to the invoice only; on the VAT invoice this field is not written.
    if (Account) text("NameBankRec", BankRequisitesText(&Q, QStringLiteral("MFO"), QStringLiteral("NameBank"), QStringLiteral("KaBank")));
  });
  // Consignor and consignee are printed as one line each, the trimmed name and address joined by a
  // space.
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
