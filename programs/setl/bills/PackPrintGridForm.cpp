/*
 * Shows the packet's rows in a grid with their count and total, deletes marked rows, and prints
 * the packet as invoices, payment requirements or a register. For invoices and requirements,
 * PrintPacketBills copies a range of rows into a temporary table, opens a query over it and hands
 * that query to a callback. The callback prepares one form and RunDocuments walks the rows, with
 * FillInvoice or FillRequirement rewriting the form's title table and printing it for each. Ranges
 * are picked by the row number n, so the rows are numbered anew after a deletion and before each
 * print.
 */
#include "PackPrintGridForm.h"

#include "DialogButtons.h"
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilPlace.h"
#include "BilUtils.h"
#include "BillPrint.h"
#include "BillTitle.h"
#include "DataSet.h"
#include "DataSetUtils.h"
#include "DisplayFormats.h"
#include "GridPrintParms.h"
#include "MTable.h"
#include "MessageForm.h"
#include "PSFStdVForm.h"
#include "PacketTable.h"
#include "PltTrbForms.h"
#include "PrReestrForm.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "QueryUtils.h"
#include "SetlParameters.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kPkt = QString::fromLatin1(kPacketTable);
// A temporary table is visible only to the database session that created it, so the statements
// that fill, read and drop it have to run on the same connection.
const QString kBil = QStringLiteral("tmp_PkBil");

QString Str(TDataSet* D, const char* Name) { return DataSetFieldStr(D, QLatin1String(Name)).trimmed(); }
// A field the table lacks is skipped without an error, so one list of names can serve tables with
// different columns, and a misspelt name goes unreported.
void Put(TDataSet* T, const char* Name, const QString& Value) {
  if (TField* f = T->FindField(QString::fromLatin1(Name))) f->SetAsString(Value);
}
// Copies the fields both sides have; an empty source clears the target.
void Copy(TDataSet* Src, TDataSet* Dst, const char* From, const char* To) {
  TField* s = Src->FindField(QString::fromLatin1(From));
  TField* d = Dst->FindField(QString::fromLatin1(To));
  if (!s || !d) return;
  if (s->IsNull()) d->Clear();
  else d->SetAsVariant(s->AsVariant());
}
// Leaves the table with a single new row in insert state. The Fill methods set its fields and then
// Post it before they print.
void ResetTable(TMTable* T) {
  if (!T->Active()) T->Open();
  T->DeleteAllRecords();
  T->Append();
}

// The statements carry their values as literals, so parameter parsing is turned off and a colon in
// the text is not taken for a parameter. The query is closed first because it is reused for one
// statement after another.
void Run(TAmbQuery* Q, const QStringList& Lines, bool Open = false) {
  Q->Close();
  Q->SetParamCheck(false);
  RunQueryLines(Q, Open, Lines);
}

// The rows of the run, with the columns the print forms read.
QStringList BillRows(int Start, int Count, bool Requirements) {
  // Both ends count: Start 5 with Count 3 takes n from 5 to 7. Rows whose KeyBill is 0 or NULL
  // fail the condition, so a range can yield fewer documents than Count.
  const QString range = QStringLiteral(" WHERE KeyBill<>0 AND n BETWEEN ") + SqlIntLiteral(Start) + QStringLiteral(" AND ") +
                        SqlIntLiteral(Start + Count - 1);
  // The drop clears a table left over in the same session. NumPay and DatePay are not in the
  // INSERT list and start as NULL for the updates below. BaseSum is the sum less its tax, so
  // SumPrc 1200 with SumTax 200 gives 1000; a NULL tax counts as 0 there, while TaxSum itself
  // stays NULL.
  QStringList sql{QStringLiteral("DROP TABLE IF EXISTS ") + kBil + QLatin1Char(';'),
                  QStringLiteral("CREATE TEMP TABLE ") + kBil +
                      QStringLiteral("(n INT NULL, KeyBill INT NULL, IsRest SMALLINT NULL, SprPay INT NULL, CodePay INT NULL, SprRec INT NULL,"
                                     " CodeRec INT NULL, SprSrc INT NULL, CodeSrc INT NULL, SprDst INT NULL, CodeDst INT NULL,"
                                     " NumReg VARCHAR(30) NULL, DateReg TIMESTAMP(0) NULL, NumPay VARCHAR(10) NULL, DatePay TIMESTAMP(0) NULL,"
                                     " place VARCHAR(8) NULL, numdem VARCHAR(30) NULL, datedem TIMESTAMP(0) NULL, datebegin TIMESTAMP(0) NULL,"
                                     " dateend TIMESTAMP(0) NULL, pmonth SMALLINT NULL, pyear INT NULL, Comm VARCHAR(150) NULL,"
                                     " BaseSum NUMERIC(19,4) NULL, TaxSum NUMERIC(19,4) NULL, AllSum NUMERIC(19,4) NULL,"
                                     " TaxRate DOUBLE PRECISION NULL);"),
                  QStringLiteral("INSERT INTO ") + kBil +
                      QStringLiteral("(n,KeyBill,IsRest,SprPay,CodePay,SprRec,CodeRec,SprSrc,CodeSrc,SprDst,CodeDst,NumReg,DateReg,Comm,Place,"
                                     "DateDem,NumDem,DateBegin,DateEnd,pMonth,pYear,BaseSum,TaxSum,AllSum,TaxRate)"),
                  QStringLiteral("SELECT n,KeyBill,IsRest,1,CodePay,1,CodeRec,1,CodeSrc,1,CodeDst,NumReg,DateReg,Comm,Place,DateDem,NumDem,"
                                 "DateBegin,DateEnd,pMonth,pYear,COALESCE(SumPrc,0)-COALESCE(SumTax,0),SumTax,SumPrc,") +
                      (Requirements ? QStringLiteral("NULL") : QStringLiteral("TaxRate")) + QStringLiteral(" FROM ") + kPkt + range +
                      QLatin1Char(';')};
  // Requirements take their own date as DatePay and start with no TaxRate. For invoices the date
  // must be set before the number, which is looked up by that date; of several payments on it the
  // smallest NumReg as text wins, cut to the 10 characters NumPay holds. A payment with the same
  // DateReg as the invoice does not count, and rows with a non-zero IsRest keep both fields NULL.
  if (Requirements) {
    sql << QStringLiteral("UPDATE ") + kBil + QStringLiteral(" SET DatePay=DateReg;");
  } else {
    // The earliest payment registered before the invoice, and its number.
    sql << QStringLiteral("UPDATE ") + kBil +
               QStringLiteral(" SET DatePay=(SELECT MIN(Pay.DateReg) FROM pay Pay, listpay Lsp WHERE Lsp.KeyBill=") + kBil +
               QStringLiteral(".KeyBill AND Lsp.KeyPay=Pay.KeyPay AND Pay.DateReg<") + kBil + QStringLiteral(".DateReg) WHERE COALESCE(IsRest,0)=0;")
        << QStringLiteral("UPDATE ") + kBil + QStringLiteral(" SET NumPay=(SELECT left(MIN(Pay.NumReg),10) FROM pay Pay, listpay Lsp WHERE Lsp.KeyBill=") +
               kBil + QStringLiteral(".KeyBill AND Lsp.KeyPay=Pay.KeyPay AND Pay.DateReg=") + kBil +
               QStringLiteral(".DatePay) WHERE COALESCE(IsRest,0)=0 AND DatePay IS NOT NULL;");
  }
  return sql;
}

// Runs Count documents: one in the preview or to the printer as the grid print settings say,
// several with a progress window whose cancel stops after the current document.
void RunDocuments(TDataSet* Rows, const std::function<void()>& Each) {
  // The printer object may be null, in which case the documents still run and only the preview
  // switch is skipped.
  TPrinterPreview* p = PreviewPrinter();
  const int count = Rows->RecordCount();
  if (count <= 0) return;
  if (count == 1) {
    // The printer object is shared and outlives this call, so its mode is put back on the normal
    // path and on an exception alike. With several documents the mode is left as it stands.
    const bool saved = p ? p->PreviewMode : true;
    if (p) p->PreviewMode = DefaultGridPrintParms()->IsShowPreview;
    try {
      Rows->First();
      Each();
    } catch (...) {
      if (p) p->PreviewMode = saved;
      throw;
    }
    if (p) p->PreviewMode = saved;
    return;
  }
  ShowProgressForm(count);
  try {
    int done = 0;
    for (Rows->First(); !Rows->Eof(); Rows->Next()) {
      // Without this call the progress window could not react to a click while the loop runs.
      // Broken is tested before a document starts, so a started one is not cut short by it.
      QCoreApplication::processEvents();
      if (MessageForm && MessageForm->Broken) break;
      Each();
      if (MessageForm) MessageForm->SetProgress(++done);
    }
  } catch (...) {
    // The progress window has to go on the error path too, or it would stay open after the
    // exception has left.
    CloseProgressForm();
    throw;
  }
  CloseProgressForm();
}

// A document open inside a batch (BatchLevel above 0) does not count as busy, so further prints
// can join that batch. With no printer object the answer is false.
bool PrinterBusy() {
  TPrinterPreview* p = PreviewPrinter();
  return p && p->BatchLevel() == 0 && p->GetPrinting();
}

}  // namespace

// ---------------------------------------------------------------------------------------------

TFGrpPrn::TFGrpPrn(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("FGrpPrn"));
  setWindowTitle(QStringLiteral("Печать требований "));
  auto* v = new QVBoxLayout(this);
  lNumber = new QLabel(QStringLiteral("Печатать начиная с номера "), this);
  lNumber->setObjectName(QStringLiteral("lNumber"));
  v->addWidget(lNumber);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("следующие "), this));
  eNum = new QLineEdit(this);
  eNum->setObjectName(QStringLiteral("eNum"));
  // The mask allows four digits, so 9999 is the largest count, and shows unfilled places as
  // underscores, which AskGroupPrintRange strips again.
  eNum->setInputMask(QStringLiteral("9999;_"));
  row->addWidget(eNum);
  row->addWidget(new QLabel(QStringLiteral("документов"), this));
  v->addLayout(row);
  AddOkCancelRow(this, v, QStringLiteral("Выполнить"), QStringLiteral("Выйти"), BtnOk, BtnCancel);
}

// Count is the preset on entry and the answer on return, and keeps its value when the dialog is
// cancelled. An emptied field converts to 0, which PrintByNumbers takes as a request for all rows.
bool AskGroupPrintRange(int& Count, const QString& StartText, const QString& Caption) {
  TFGrpPrn form;
  form.setWindowTitle(Caption);
  form.lNumber->setText(form.lNumber->text() + StartText);
  form.eNum->setText(QString::number(Count));
  if (form.ShowModal() != mrOk) return false;
  const QString typed = form.eNum->text().remove(QLatin1Char('_')).trimmed();
  Count = typed.toInt();
  return true;
}

// ---------------------------------------------------------------------------------------------

TPackPrintGridForm::TPackPrintGridForm(QWidget* Parent) : TGridToolBar(Parent), QTmp(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("PackPrintGridForm"));
  DesignCaption = QStringLiteral("Набор для пакетной печати");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  qSelect->SetParamCheck(false);
  QTmp->SetDatabaseName(CurrentDatabaseName());
  TableName = kPkt;
  KeyFields = QStringLiteral("n");
  // Deletion is the one action RunEditForm carries out, so no other is offered.
  SetActions(MakeActionSet({actDelete}));

  // The packet's prints stand in the grid's own print menu, after its items.
  nPackPrint = nPrints;
  // If the base class made no print menu, the form creates its own and adds it to the main menu
  // when there is one.
  if (!nPackPrint) {
    nPackPrint = new QMenu(QStringLiteral("Печать"), this);
    if (MainMenu) MainMenu->addMenu(nPackPrint);
  }
  nPackPrint->addSeparator();
  const auto item = [this](QMenu* Menu, const char* Name, const QString& Caption) {
    QAction* a = Menu->addAction(Caption);
    a->setObjectName(QLatin1String(Name));
    return a;
  };
  nPrintReestr = item(nPackPrint, "nPrintReestr", QStringLiteral("Печать реестра требований"));
  nPrintAllSF = item(nPackPrint, "nPrintAllSF", QStringLiteral("Печать всех счет-фактур"));
  nPrintAllTrbA = item(nPackPrint, "nPrintAllTrbA", QStringLiteral("Печать всех требований с акцептом"));
  nPrintAllTrb = item(nPackPrint, "nPrintAllTrb", QStringLiteral("Печать всех требований без акцепта"));
  nPrintByNum = new QMenu(QStringLiteral("Печать по номерам"), this);
  nPrintByNum->setObjectName(QStringLiteral("nPrintByNum"));
  if (MainMenu) MainMenu->addMenu(nPrintByNum);
  nNumSF = item(nPrintByNum, "nNumSF", QStringLiteral("Печать счет-фактур"));
  nNumTrbA = item(nPrintByNum, "nNumTrbA", QStringLiteral("Печать требований с акцептом"));
  nNumTrb = item(nPrintByNum, "nNumTrb", QStringLiteral("Печать требований без акцепта"));
  connect(nPrintReestr, &QAction::triggered, this, [this] {
    // The count and the sum are those of the last AfterOpen. They cover the whole packet, not the
    // rows marked or shown.
    RunCommand([this] { PrintRegister(eCnt->text().trimmed().toInt(), FTotal); });
  });
  // The pair 0, 0 stands for the whole packet; PrintRange widens it.
  connect(nPrintAllSF, &QAction::triggered, this, [this] { RunCommand([this] { PrintInvoices(0, 0); }); });
  connect(nPrintAllTrbA, &QAction::triggered, this, [this] { RunCommand([this] { PrintRequirements(0, 0, true); }); });
  connect(nPrintAllTrb, &QAction::triggered, this, [this] { RunCommand([this] { PrintRequirements(0, 0, false); }); });
  connect(nNumSF, &QAction::triggered, this, [this] { RunCommand([this] { PrintByNumbers(0); }); });
  connect(nNumTrbA, &QAction::triggered, this, [this] { RunCommand([this] { PrintByNumbers(1); }); });
  connect(nNumTrb, &QAction::triggered, this, [this] { RunCommand([this] { PrintByNumbers(2); }); });

  auto* totals = new QWidget(this);
  auto* h = new QHBoxLayout(totals);
  h->setContentsMargins(4, 2, 4, 2);
  eCnt = new QLineEdit(totals);
  eCnt->setObjectName(QStringLiteral("eCnt"));
  eCnt->setReadOnly(true);
  eSum1 = new QLineEdit(totals);
  eSum1->setObjectName(QStringLiteral("eSum1"));
  eSum1->setReadOnly(true);
  eSum1->setAlignment(Qt::AlignRight);
  h->addWidget(new QLabel(QStringLiteral("Кол-во записей"), totals));
  h->addWidget(eCnt);
  h->addWidget(new QLabel(QStringLiteral("на сумму"), totals));
  h->addWidget(eSum1);
  h->addStretch(1);
  if (layout()) layout()->addWidget(totals);
  CollectActions();
  resize(760, 480);
}

TPackPrintGridForm::~TPackPrintGridForm() = default;

// The outer join keeps rows whose payer code is not found in firm; they appear with an empty name.
// The keybill filter is the same as in AfterOpen and BillRows, so the grid, the totals and the
// prints cover the same kind of rows.
void TPackPrintGridForm::BuildQuery() {
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Tmp.n,Tmp.numdem,"), QStringLiteral("Frm.name,Tmp.BikPay,Tmp.sumprc,Tmp.SumTax"),
                         QStringLiteral("FROM ") + kPkt + QStringLiteral(" Tmp LEFT OUTER JOIN firm Frm ON (codepay=Frm.code)"),
                         QStringLiteral("WHERE Tmp.keybill<>0"), QStringLiteral("ORDER BY Tmp.n")});
}

// The middle part of each entry names a column of BuildQuery's SELECT, so the two lists have to
// change together.
void TPackPrintGridForm::GetColumns(QStringList& List) {
  List << QStringLiteral("№;n;3") << QStringLiteral("Договор;NumDem;10") << QStringLiteral("Плательщик;Name;30")
       << QStringLiteral("БИК;BikPay;20") << QStringLiteral("Сумма;SumPrc;14") << QStringLiteral("НДС;SumTax;14");
}

void TPackPrintGridForm::AfterOpen() {
  TGridToolBar::AfterOpen();
  // The old totals are cleared before the query runs, so a failure there does not leave the
  // figures of an earlier opening on screen.
  FTotal = Currency();
  eCnt->clear();
  eSum1->clear();
  // The count and the total of every row, fetched or not, from one statement.
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  Run(&q, {QStringLiteral("SELECT count(*), COALESCE(SUM(sumprc),0) FROM ") + kPkt + QStringLiteral(" WHERE keybill<>0")}, true);
  FTotal = q.Fields(1)->AsCurrency();
  eCnt->setText(q.Fields(0)->AsString());
  q.Close();
  // The grid's own totals format is used when set. The conversion to double serves the display
  // only; PrintRegister receives the Currency value.
  QString format = DefaultGridPrintParms()->Totals.Format;
  if (format.trimmed().isEmpty()) format = QStringLiteral("#,##0.00");
  eSum1->setText(FormatFloat(format, FTotal.ToDouble()));
}

// Deleting leaves gaps in n, and prints choose rows by n, so the rest is numbered anew before the
// grid reopens. The result is false even after a deletion, as the reload has already been done
// here.
bool TPackPrintGridForm::RunEditForm(int Action, Variant& Key) {
  if (Action != actDelete) return false;
  (void)Key;
  if (!DeleteMarkedRows(QTmp.get())) return false;
  NumberPacketRows(QTmp.get());
  Reopen();
  return false;
}

// One value that is not positive resets both, so 5 and 0 become 0 and 9999 and the start is
// dropped as well. BillRows then covers n from 0 to 9998.
void TPackPrintGridForm::PrintRange(int& Start, int& Count) {
  if (Start <= 0 || Count <= 0) {
    Start = 0;
    Count = 9999;
  }
}

// Kind is 0 for invoices, 1 for requirements with acceptance and 2 for those without; it also
// indexes the captions, so a new kind needs an entry there. Printing starts at the grid's current
// row, which is why an empty grid returns at once.
void TPackPrintGridForm::PrintByNumbers(int Kind) {
  if (qSelect->IsEmpty()) return;
  const int start = qSelect->FieldByName(QStringLiteral("n"))->AsInteger();
  static const char* const captions[] = {"Счет-Фактура", "Платежное требование с акцептом", "Платежное требование без акцепта"};
  int count = 1;
  if (!AskGroupPrintRange(count, QString::number(start), QString::fromUtf8(captions[Kind]))) return;
  if (count == 0) {
    // A count of 0 prints every row.
    if (Kind == 0) PrintInvoices(0, 0);
    else PrintRequirements(0, 0, Kind == 1);
    return;
  }
  if (Kind == 0) PrintInvoices(start, count);
  else PrintRequirements(start, count, Kind == 1);
}

void TPackPrintGridForm::PrintInvoices(int Start, int Count) {
  // The callback runs only when the range has rows, so no form is built for an empty one. The form
  // is prepared once and lives through the whole run, and if Prepare returns false nothing is
  // printed.
  PrintPacketBills(Start, Count, false, [this](TAmbQuery* Q) {
    TPSFStdVForm form;
    form.RepCfgName = QStringLiteral("SchFac");
    form.BlankMode = false;
    if (form.SF.LDocName) form.SF.LDocName->SetCaption(QStringLiteral("СЧЕТ-ФАКТУРА №"));
    if (form.Prepare()) RunDocuments(Q, [&] { FillInvoice(Q, &form); });
  });
}

void TPackPrintGridForm::PrintRequirements(int Start, int Count, bool WithAcceptance) {
  PrintPacketBills(Start, Count, true, [this, WithAcceptance](TAmbQuery* Q) {
    TPPltTrbForm form;
    // WithAcceptance picks the report configuration here and the acceptance term and condition
    // text in FillRequirement, so both must get the same value.
    form.ReportName = WithAcceptance ? QStringLiteral("PltTrebA") : QStringLiteral("PltTreb");
    form.BlankMode = false;
    if (form.PreparePrint()) RunDocuments(Q, [&] { FillRequirement(Q, &form, WithAcceptance); });
  });
}

// The steps depend on their order: numbering before BillRows, which selects by n, and the
// temporary table before the query that reads it. The table is dropped on success and on failure,
// each time after q is closed, so that no open result still holds it.
void TPackPrintGridForm::PrintPacketBills(int Start, int Count, bool Requirements, const std::function<void(TAmbQuery*)>& Print) {
  if (PrinterBusy()) return;
  PrintRange(Start, Count);
  NumberPacketRows(QTmp.get());
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  try {
    Run(&q, BillRows(Start, Count, Requirements));
    // This has to stand between filling the table and selecting from it, or the documents would
    // print the rates copied by BillRows, which are NULL for requirements.
    if (Mode) DerivePacketTaxRates(&q, kBil);
    Run(&q, {QStringLiteral("SELECT * FROM ") + kBil + QStringLiteral(" ORDER BY n")}, true);
    if (!q.IsEmpty()) Print(&q);
  } catch (...) {
    q.Close();
    DropTableQuiet(&q, kBil);
    throw;
  }
  q.Close();
  DropTableQuiet(&q, kBil);
}

void TPackPrintGridForm::FillInvoice(TAmbQuery* Query, TPSFStdVForm* Form) {
  TMTable* t = Form->MTitle.get();
  ResetTable(t);
  const QString placeId = Str(Query, "place");
  const TBilPlace* place = PlaceList().FindPlace(placeId);
  const Currency all = DataSetFieldCurrency(Query, "AllSum");
  // The place's rate is a percentage of the full sum: 1000 at 1.5 gives 15. An unknown place or a
  // rate of 0 leaves the amount at zero, and zero is still written to the field.
  Currency taxPay;
  if (place && place->TaxPayRate() != 0) taxPay = Currency::FromDouble(all.ToDouble() * place->TaxPayRate() / 100.0, TRoundMode::HalfAway);
  if (TField* f = t->FindField(QStringLiteral("TaxPaySum"))) f->SetAsCurrency(taxPay);
  Put(t, "Country", QString());
  QString period;
  Put(t, "NomName",
      BillPurposeText(placeId, DataSetFieldInt(Query, "IsRest") != 0, DataSetFieldInt(Query, "pmonth"), DataSetFieldInt(Query, "pyear"),
                      Str(Query, "numdem"), DataSetFieldDate(Query, "datedem"), DataSetFieldDate(Query, "datebegin"),
                      DataSetFieldDate(Query, "dateend"), QString(), period));
  const TPltTrebPorAddPP& params = PltTrebPorAddPP();
  Put(t, "ExtCode", params.ServiceExtCode);
  Put(t, "Boss", params.BossName);
  Put(t, "GlBuh", params.ChiefAccName);
  // Copy is used rather than Put because it keeps NULL as NULL, so an invoice without a payment
  // has no payment date instead of an empty string put into a date field.
  for (const char* f : {"numreg", "DateReg", "NumPay", "DatePay", "BaseSum", "TaxRate", "TaxSum", "AllSum"}) Copy(Query, t, f, f);
  // The form prints the payment as one text, as the bill prints write it.
  const TDateTime paid = DataSetFieldDate(Query, "DatePay");
  // Payment 15 of 3 February 2020 reads " № 15 от 03.02.2020". Without a number StrNumPay is not
  // set at all, even if a date is present.
  if (!Str(Query, "NumPay").isEmpty())
    Put(t, "StrNumPay", QStringLiteral(" № ") + Str(Query, "NumPay") +
                            (paid.IsZero() ? QString() : QStringLiteral(" от ") + paid.ToDate().toString(QStringLiteral("dd.MM.yyyy"))));
  // The tax sum decides whether the form counts as taxed; the rate is not looked at.
  Form->SetTaxed(DataSetFieldCurrency(Query, "TaxSum") != Currency());
  Put(t, "Fix", BillFixText(Str(Query, "numdem"), DataSetFieldDate(Query, "datedem"), DataSetFieldStr(Query, QStringLiteral("Comm"))));
  TAmbQuery d;
  d.SetDatabaseName(CurrentDatabaseName());
  OpenCorrespondentQuery(&d, 1, DataSetFieldInt(Query, "CodeRec"));
  // The name is kept in a variable because d is reopened for the next correspondent, and it is
  // needed for the comparison below.
  const QString rec = Str(&d, "Name");
  for (const auto& [from, to] : {std::pair{"Name", "NameRec"}, std::pair{"Address", "AddressRec"}, std::pair{"Inn", "InnRec"}, std::pair{"KPP", "KPPRec"}})
    Put(t, to, Str(&d, from));
  d.Close();
  OpenCorrespondentQuery(&d, 1, DataSetFieldInt(Query, "CodeSrc"));
  const QString src = Str(&d, "Name");
  // Only the names are compared, ignoring case, so equal names give "Он же" even when the
  // addresses differ. NameDst has no such short form and carries name and address.
  Put(t, "NameSrc", src.compare(rec, Qt::CaseInsensitive) == 0 ? QStringLiteral("Он же") : src + QLatin1Char(' ') + Str(&d, "Address"));
  d.Close();
  OpenCorrespondentQuery(&d, 1, DataSetFieldInt(Query, "CodeDst"));
  Put(t, "NameDst", Str(&d, "Name") + QLatin1Char(' ') + Str(&d, "Address"));
  d.Close();
  OpenCorrespondentQuery(&d, 1, DataSetFieldInt(Query, "CodePay"));
  for (const auto& [from, to] : {std::pair{"Name", "NamePay"}, std::pair{"Address", "AddressPay"}, std::pair{"Inn", "InnPay"}, std::pair{"KPP", "KPPPay"}})
    Put(t, to, Str(&d, from));
  // This replaces the NamePay written by the loop above, so it must come after it, and before d is
  // closed.
  if (d.Active() && d.FindField(QStringLiteral("BranchBank"))) Put(t, "NamePay", Str(&d, "Name") + QLatin1Char(' ') + Str(&d, "BranchBank"));
  d.Close();
  // Post ends the insert state begun by ResetTable, so the form prints from a stored row.
  t->Post();
  Form->PrintTitle();
}

void TPackPrintGridForm::FillRequirement(TAmbQuery* Query, TPPltTrbForm* Form, bool WithAcceptance) {
  // The form is reused for the whole run, so the key of the current bill has to be set anew for
  // each document.
  Form->SetDocKey(DataSetFieldInt(Query, "KeyBill"));
  TMTable* t = Form->MTitle;
  ResetTable(t);
  const TPltTrebPorAddPP& params = PltTrebPorAddPP();
  // Without acceptance the term is written as an empty string, not skipped, so the field is set
  // explicitly in both cases.
  Put(t, "AcceptDay", WithAcceptance ? params.AcceptTerm : QString());
  Put(t, "Post", params.PayKind);
  Put(t, "DateSend", QString());
  Put(t, "OperPay", params.OperKind);
  Put(t, "FixPay", params.PayPurpose);
  Put(t, "TurnPay", params.PayQueue);
  Put(t, "NgBank", params.BankCodeText);
  Put(t, "RezField", params.ReserveText);
  for (const char* f : {"numreg", "DateReg", "BaseSum", "TaxRate", "TaxSum"}) Copy(Query, t, f, f);
  // The total has a different name in this form's table, so it cannot go through the loop above,
  // which uses one name for both sides.
  Copy(Query, t, "AllSum", "SumDoc");
  Put(t, "Fix",
      RequirementPurposeText(Form->Cfg, Str(Query, "place"), DataSetFieldInt(Query, "IsRest") != 0, QString(),
                             DataSetFieldFloat(Query, "TaxRate"), DataSetFieldCurrency(Query, "TaxSum"),
                             DataSetFieldCurrency(Query, "AllSum"), DataSetFieldDate(Query, "DateReg"), Str(Query, "NumReg"),
                             DataSetFieldDate(Query, "dateend"), DataSetFieldDate(Query, "datebegin"), DataSetFieldDate(Query, "datedem"),
                             Str(Query, "numdem"), DataSetFieldInt(Query, "pyear"), DataSetFieldInt(Query, "pmonth")));
  Put(t, "PayCond", RequirementConditionText(Str(Query, "numdem"), WithAcceptance, DataSetFieldDate(Query, "datedem")));
  TAmbQuery d;
  d.SetDatabaseName(CurrentDatabaseName());
  static const char* const sides[] = {"Name", "Address", "Inn", "KPP", "Account", "MFO", "KaBank", "NameBank"};
  // Both parties have the same eight fields, and the suffix completes the target name: "Account"
  // goes to AccountRec for the first pass and to AccountPay for the second.
  for (const auto& [code, suffix] : {std::pair{"CodeRec", "Rec"}, std::pair{"CodePay", "Pay"}}) {
    OpenCorrespondentQuery(&d, 1, DataSetFieldInt(Query, code));
    // The temporary byte array lives until the end of the full statement, so the pointer stays
    // valid while Put runs.
    for (const char* s : sides) Put(t, (QString::fromLatin1(s) + QString::fromLatin1(suffix)).toLatin1().constData(), Str(&d, s));
    // Only the payer's name gets the branch text added, and only if the query has that column. It
    // overwrites the NamePay set in the loop above.
    if (QLatin1String(suffix) == QLatin1String("Pay") && d.Active() && d.FindField(QStringLiteral("BranchBank")))
      Put(t, "NamePay", Str(&d, "Name") + QLatin1Char(' ') + Str(&d, "BranchBank"));
    d.Close();
  }
  t->Post();
  Form->PrintDocument();
}

void TPackPrintGridForm::PrintRegister(int Count, Currency Sum) {
  // Both checks come before the number is asked for, so the user does not fill in a dialog for a
  // print that cannot start.
  if (PrinterUnavailable() || PrinterBusy()) return;
  int number = 1;
  if (!AskRegisterNumber(number)) return;
  // Qt keeps override cursors on a stack, so this call needs its own restore on the normal path
  // and on the error path. It follows the number dialog, which therefore shows the usual cursor.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    // The rows get their numbers before the form is prepared. Count and Sum were passed in and are
    // not worked out again here.
    NumberPacketRows(QTmp.get());
    TPrReestrForm form;
    form.SetNumber(number);
    form.SetDate(PacketRegDate());
    form.SetCount(Count);
    form.SetSum(Sum);
    form.RepCfgName = QStringLiteral("PTReestr");
    if (form.PreparePrint()) form.PrintPrepared();
  } catch (...) {
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();
}

// ---------------------------------------------------------------------------------------------

void DerivePacketTaxRates(TAmbQuery* Query, const QString& Table) {
  // The first step sums up listtax for each KeyBlc; the second keeps a bill only if each of its
  // KeyBlc has exactly one tax row, the operation is '%' and the arguments all agree. Two entries
  // at 18 set TaxRate to 18. Entries at 18 and 10, or one with no tax row (the outer join makes
  // its count 0), leave the rate already in the table, as does a bill with no listblc rows.
  Run(Query, {QStringLiteral("WITH g AS (SELECT blc.KeyBill, blc.KeyBlc, COUNT(lst.KeyLst) cnt,"),
              QStringLiteral("  MIN(COALESCE(lst.argument,0)) arg, MAX(COALESCE(lst.argument,0)) argmax, MIN(COALESCE(lst.operation,' ')) op,"),
              QStringLiteral("  MAX(COALESCE(lst.operation,' ')) opmax"),
              QStringLiteral("  FROM listblc blc LEFT OUTER JOIN listtax lst ON lst.keyblc=blc.keyblc"),
              QStringLiteral("  WHERE blc.KeyBill IN (SELECT KeyBill FROM ") + Table + QStringLiteral(")"),
              QStringLiteral("  GROUP BY blc.KeyBill, blc.KeyBlc),"),
              QStringLiteral("r AS (SELECT KeyBill, MIN(arg) arg FROM g GROUP BY KeyBill"),
              QStringLiteral("  HAVING bool_and(cnt=1) AND bool_and(op='%' AND opmax='%') AND MIN(arg)=MAX(argmax))"),
              QStringLiteral("UPDATE ") + Table + QStringLiteral(" SET TaxRate=r.arg FROM r WHERE r.KeyBill=") + Table + QStringLiteral(".KeyBill")});
}

// Mode is set before Execute because the print commands read it while the window is open; in
// PrintPacketBills it decides whether the tax rates are derived from listtax.
void ShowPackPrintGrid(bool Mode) {
  TPackPrintGridForm form;
  form.Mode = Mode;
  form.Execute();
}
