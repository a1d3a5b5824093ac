/*
 * Builds the print submenus of the bill list and runs the prints chosen there. The connected items
 * pass their work to the grid's RunCommand. The commands that pair an invoice with another
 * document show the options dialog, copy its answers into the shared print choices and only then
 * print, because the sheet calls read those choices and not the dialog. Marked bills are handled
 * in two ways: a walk over the whole dataset that keeps the marks, or a loop that takes the first
 * mark and removes it until none is left.
 */
#include "BillListPrint.h"

#include "RepPayPlp.h"

#include "AgrSets.h"
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BillPrintService.h"
#include "BillTitle.h"
#include "DataSet.h"
#include "FormActPS.h"
#include "FldEdit.h"
#include "FormDate.h"
#include "GridBil.h"
#include "MessageForm.h"
#include "PaketSend.h"
#include "PltTrbForms.h"
#include "PrActPsForm.h"
#include "PrForm.h"
#include "PreviewForm.h"
#include "Prompter.h"
#include "ReportConfig.h"
#include "SFActPrForm.h"
#include "SchSfPrForm.h"
#include "SqlUtils.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProgressBar>

namespace {

// The preview switch of the preview printer for one print, restored also when it fails.
class TPreviewSwitch {
public:
  // FSaved is filled in the initialiser list, before the body overwrites PreviewMode, so the
  // destructor can put the earlier value back. Copying is barred because each copy would restore
  // the mode once more.
  explicit TPreviewSwitch(bool Value) : FSaved(PreviewPrinter()->PreviewMode) { PreviewPrinter()->PreviewMode = Value; }
  ~TPreviewSwitch() { PreviewPrinter()->PreviewMode = FSaved; }
  TPreviewSwitch(const TPreviewSwitch&) = delete;
  TPreviewSwitch& operator=(const TPreviewSwitch&) = delete;

private:
  bool FSaved;
};

// The hook is optional; without it the printer's present mode is used.
bool GridDefaultPreview() { return PrnDefaultShowPreview ? PrnDefaultShowPreview() : PreviewPrinter()->PreviewMode; }

// One print batch of the preview printer; closed also when a print fails.
class TPrintBatch {
public:
  TPrintBatch() { PreviewPrinter()->BeginBatch(); }
  ~TPrintBatch() { PreviewPrinter()->EndBatch(); }
  TPrintBatch(const TPrintBatch&) = delete;
  TPrintBatch& operator=(const TPrintBatch&) = delete;
};

// 0 stands for no current bill: no dataset, a closed one or an empty one. The act commands test
// for it before they open their dialog.
int CurrentKey(TGridBil* Grid) {
  TDataSet* ds = Grid->GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return 0;
  return ds->FieldByName(QStringLiteral("KeyBill"))->AsInteger();
}

int MarkCount(TGridBil* Grid) { return Grid->Grid ? Grid->Grid->SelectedRows().Count() : 0; }

// The selected bills: the marked ones, or the current one when none is marked.
QList<int> SelectedKeys(TGridBil* Grid) {
  // With no marks and no current bill the list stays empty, as key 0 is not taken for a selection.
  QList<int> keys = MarkedRowKeys(Grid->Grid, Grid->GetDataSet(), QStringLiteral("KeyBill"));
  if (keys.isEmpty() && CurrentKey(Grid) != 0) keys << CurrentKey(Grid);
  return keys;
}

// The result can be null, so it is tested before use.
TRepCfg* Cfg(const char* Name) { return RepCfgList().FindCfg(QLatin1String(Name)); }

// Takes complete SQL with the values already in it, hence no parameter check. The query is closed
// again, so one object can serve several tests in turn.
bool HasRows(TAmbQuery* Q, const QString& Sql) {
  Q->Close();
  Q->SetParamCheck(false);
  Q->SQL().SetText(Sql);
  RunQuery(Q, true);
  const bool any = !Q->IsEmpty();
  Q->Close();
  return any;
}

}  // namespace

// Created at the first call with that day's date. All menus and sheet calls share this one object,
// so a date changed by one command is the starting value of the next.
TBillPrintChoices& BillPrintChoices() {
  static TBillPrintChoices choices{TDateTime::FromDate(QDate::currentDate())};
  return choices;
}

// Only the two source switches are reset; the phrases and comment of an earlier dialog stay
// stored.
void ResetActPrintChoices(bool TakeFromContract) {
  BillPrintChoices().ActTakeFromDialog = false;
  BillPrintChoices().ActTakeFromContract = TakeFromContract;
}

TBillListPrintCalls& BillListPrintCalls() {
  // The initialisers are matched to the fields by position. The third and fourth have the same
  // signature, so swapping them would compile and print the wrong documents. The table is returned
  // by reference, so single calls can be replaced.
  static TBillListPrintCalls calls{
      [](TFormActPS* Dialog) { return Dialog->ShowModal() == mrOk; },
      [](int BillKey, int Copies) { PrintActPS(BillKey, Copies); },
      [](int BillKey) {
        TSFActPrForm form;
        const TBillPrintChoices& c = BillPrintChoices();
        form.TakeFromHere = c.ActTakeFromDialog;
        form.FirstPhrase = c.ActFirstPhrase;
        form.SecondPhrase = c.ActSecondPhrase;
        form.ActComm = c.ActComment;
        // False from Prepare becomes the result of the call, and PrintSheets then ends its run
        // over the marked bills.
        if (!form.Prepare()) return false;
        FillInvoiceTitle(nullptr, &form, nullptr, 0, BillKey);
        return true;
      },
      [](int BillKey) {
        TSchSfPrForm form;
        const TBillPrintChoices& c = BillPrintChoices();
        form.TakeFromHere = c.ActTakeFromDialog;
        form.FirstPhrase = c.ActFirstPhrase;
        form.SecondPhrase = c.ActSecondPhrase;
        if (!form.Prepare()) return false;
        FillInvoiceTitle(nullptr, nullptr, &form, 0, BillKey);
        return true;
      },
      [](TGridBil* Grid) { PrintBillAndAct(Grid); }};
  return calls;
}

// Grid becomes the QObject parent and so owns this object. Its nPrints menu must exist by now.
TBillListPrint::TBillListPrint(TGridBil* Grid) : QObject(Grid), FGrid(Grid) {
  ResetActPrintChoices(AgrSets().ContentTexts);
  QMenu* prints = Grid->nPrints;
  // Everything is inserted before the action that was first in the menu, so the new items stand
  // above the grid's own, in the order of the code. In an empty menu this is null, and Qt then
  // appends.
  QAction* before = prints->actions().value(0);
  FBefore = before;
  const auto submenu = [&](const char* Name, const QString& Caption) {
    auto* m = new QMenu(Caption, prints);
    m->setObjectName(QLatin1String(Name));
    m->menuAction()->setObjectName(QLatin1String(Name));
    prints->insertMenu(before, m);
    return m;
  };
  nCurDoc = submenu("nCurDoc", QStringLiteral("Текущий документ"));
  nSelDoc = submenu("nSelDoc", QStringLiteral("Выделенные документы"));
  FLegalOnly << nCurDoc->menuAction() << nSelDoc->menuAction();

  // Refers to the static choices object, so the handlers that capture it stay valid after the
  // constructor ends and read the date as it is at the click.
  TDateTime& date = BillPrintChoices().BillPrintDate;
  // Both submenus get the same items. The flag marked tells a command which bills to take, and the
  // suffix keeps the object names apart, as in nSFCur and nSFSel.
  for (QMenu* menu : {nCurDoc, nSelDoc}) {
    const bool marked = menu == nSelDoc;
    const QString suffix = marked ? QStringLiteral("Sel") : QStringLiteral("Cur");
    const auto item = [&](const char* Name, const QString& Caption, const std::function<void()>& Run, bool LegalOnly = false) {
      QAction* a = menu->addAction(Caption);
      a->setObjectName(QLatin1String(Name) + suffix);
      connect(a, &QAction::triggered, this, [this, Run] { FGrid->RunCommand(Run); });
      if (LegalOnly) FLegalOnly << a;
      return a;
    };
    item("nSF", QStringLiteral("Счет-фактура"), [this, marked] { PrintGridInvoices(marked, FGrid, false); });
    item("nSch", QStringLiteral("Счет"), [this, marked, &date] {
      FreeActOptionsForm();
      // The service name may be typed by hand for this print, as for a dispatch.
      if (PacketManualInputHook && !PacketManualInputHook()) return;
      PrintGridAccounts(marked, FGrid, date);
    });
    // The last argument is LegalOnly, so this item is listed in FLegalOnly only for the submenu of
    // marked bills.
    item("nSchPP", QStringLiteral("Счет + ПП"), [this, marked, &date] { PrintGridAccountsWithSample(marked, FGrid, date, false); }, marked);
    item("nPltA", QStringLiteral("Платежное требование с акцептом"), [this, marked, &date] { PrintGridRequirements(marked, FGrid, true, date); });
    item("nPlt", QStringLiteral("Платежное требование без акцепта"), [this, marked] { PrintWithoutAccept(marked); });
    item("nRecall", QStringLiteral("Отзыв платежного требования"), [this, marked] { PrintRecall(marked); }, true);
    item("nSFBO", QStringLiteral("СФ БО"), [this, marked] { PrintGridFullDocs(marked, FGrid, true, false); }, true);
    item("nSchBO", QStringLiteral("Счет БО"), [this, marked] { PrintGridFullDocs(marked, FGrid, false, false); }, true);
  }

  nAct = ReportItem(prints, "nAct", QStringLiteral("Акт сдачи - приемки"), QStringLiteral("SFAct"), [this](int Kind) { PrintAct(Kind); });
  nSchAct = ReportItem(prints, "nSchAct", QStringLiteral("Счет - Акт сдачи-приемки"), QStringLiteral("Schet"),
                       [this](int Kind) { PrintAccountAndAct(Kind); });
  nAvSF = ReportItem(prints, "nAvSF", QStringLiteral("Авансовый счет-фактура"), QStringLiteral("AvSchFac"),
                     [this](int) { PrintGridAdvanceInvoices(true, FGrid); });
  nSFAct = ReportItem(prints, "nSFAct", QStringLiteral("Счет-фактура и Акт сдачи - приемки"), QStringLiteral("SFAct"),
                      [this](int Kind) { PrintInvoiceWithAct(Kind); });
  nSchSF = ReportItem(prints, "nSchSF", QStringLiteral("Счет и Счет-фактура"), QStringLiteral("SchSf"),
                      [this](int Kind) { PrintAccountWithInvoice(Kind); });
  FLegalOnly << nAct->menuAction() << nSchAct->menuAction() << nSFAct->menuAction();
  prints->insertSeparator(before);
  prints->insertSeparator(before);
  nPackPrint = new QAction(QStringLiteral("Печать пакетных документов"), prints);
  nPackPrint->setObjectName(QStringLiteral("nPackPrint"));
  nPackPrint->setVisible(false);
  prints->insertAction(before, nPackPrint);
  // What the list of act hand-overs prints comes with the bill list's actions.
  nActSprList = new QAction(QStringLiteral("Печать списка акт-справок"), prints);
  nActSprList->setObjectName(QStringLiteral("nActSprList"));
  nActSprList->setVisible(false);
  prints->insertAction(before, nActSprList);
  prints->insertSeparator(before);
  nExcelBill = AddExcelBillMenu(prints, before, [this](int Kind, int Command) {
    FGrid->RunCommand([this, Kind, Command] { RunExcelBillDocument(FGrid, Kind, Command); });
  });
  prints->insertSeparator(before);
  // Whether an advance invoice applies depends on the selected bills, so it is worked out each
  // time the menu opens.
  connect(prints, &QMenu::aboutToShow, this, [this] { UpdateAdvanceItem(); });
}

TBillListPrint::~TBillListPrint() = default;

// Adds a submenu whose first three entries call Run with kind 0 to print, 1 to preview and 2 to
// print the marked bills. The commands rely on these numbers, so the order of both arrays must
// stay. FBefore must be set before the first call.
QMenu* TBillListPrint::ReportItem(QMenu* Parent, const char* Name, const QString& Caption, const QString& Config,
                                  const std::function<void(int Kind)>& Run) {
  auto* m = new QMenu(Caption, Parent);
  m->setObjectName(QLatin1String(Name));
  m->menuAction()->setObjectName(QLatin1String(Name));
  m->menuAction()->setProperty("tag", 2000);
  Parent->insertMenu(FBefore, m);
  const char* names[] = {"Print", "Preview", "PrintSel"};
  const QString captions[] = {QStringLiteral("Печать"), QStringLiteral("Просмотр"), QStringLiteral("Печать выбранных")};
  for (int kind = 0; kind < 3; ++kind) {
    QAction* a = m->addAction(captions[kind]);
    a->setObjectName(QLatin1String(Name) + QLatin1String(names[kind]));
    // Run and kind are captured by value because the handlers outlive this function and its loop.
    connect(a, &QAction::triggered, this, [this, Run, kind] { FGrid->RunCommand([Run, kind] { Run(kind); }); });
  }
  QAction* setup = m->addAction(QStringLiteral("Настройка"));
  setup->setObjectName(QLatin1String(Name) + QStringLiteral("Setup"));
  // The configuration is kept by name and looked up at each click, so no pointer into the list is
  // held. When it is missing, the item does nothing.
  connect(setup, &QAction::triggered, this, [this, Config] {
    FGrid->RunCommand([Config] {
      if (TRepCfg* cfg = RepCfgList().FindCfg(Config)) cfg->Edit();
    });
  });
  return m;
}

// The list holds the actions of whole submenus as well as single items, so hiding the action of
// nCurDoc hides all its entries.
void TBillListPrint::UpdateVisibility(bool Legal) {
  for (QAction* a : FLegalOnly) a->setVisible(Legal);
}

void TBillListPrint::UpdateAdvanceItem() {
  TDataSet* ds = FGrid->GetDataSet();
  // Without the report configuration or a current row the item keeps the state it had.
  if (!Cfg("AvSchFac") || !ds || !ds->Active() || ds->IsEmpty()) return;
  QList<int> keys;
  try {
    keys = SelectedKeys(FGrid);
  } catch (const std::exception&) {
    ShowMessage(QStringLiteral("Невозможно собрать список записей."));
  }
  QStringList list;
  for (int k : keys) list << SqlIntLiteral(k);
  // "IN (NULL)" is valid SQL that matches no row, while an empty "IN ()" would be a syntax error.
  const QString in = list.isEmpty() ? QStringLiteral("NULL") : list.join(QLatin1Char(','));
  TAmbQuery q;
  q.SetDatabaseName(FGrid->qSelect->DatabaseName());
  // Looks for a payment dated strictly between the bill's DateTrb and DateReg. For 1 March and 31
  // March a payment of 15 March counts, one of 31 March does not.
  const bool advance = HasRows(&q, QStringLiteral("SELECT lsp.keylsp keylsp FROM listpay lsp LEFT OUTER JOIN bill bil ON (Bil.keybill = lsp.keybill)"
                                                  " LEFT OUTER JOIN pay pay ON (lsp.keypay = pay.keypay) WHERE (pay.DateReg>Bil.DateTrb) AND"
                                                  " (pay.DateReg<Bil.DateReg) AND (lsp.KeyBill IN (") +
                                       in + QStringLiteral("))"));
  // Runs only when the first test found a row. One selected bill with a positive total is enough.
  const bool positive = advance && HasRows(&q, QStringLiteral("SELECT lbl.KeyBill, SUM(lbl.SumAll) FROM listblc lbl WHERE (lbl.KeyBill IN (") + in +
                                                   QStringLiteral(")) GROUP BY lbl.KeyBill HAVING (SUM(lbl.SumAll)>0)"));
  nAvSF->menuAction()->setEnabled(advance && positive);
}

void TBillListPrint::PrintWithoutAccept(bool MarkedItem) {
  TDateTime& date = BillPrintChoices().BillPrintDate;
  // Two or more marks go to the list print. With fewer, the current bill is printed even from the
  // submenu of marked bills, and only then are the contract number and date tested here.
  if (MarkedItem && MarkCount(FGrid) >= 2) {
    PrintGridRequirements(true, FGrid, false, date);
    return;
  }
  TDataSet* ds = FGrid->GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  const TField* num = ds->FindField(QStringLiteral("numdem"));
  const TField* dem = ds->FindField(QStringLiteral("datedem"));
  // A field the dataset lacks counts as an empty one.
  if (!num || num->AsString().trimmed().isEmpty() || !dem || dem->IsNull() || dem->AsDateTime().IsZero()) {
    ShowMessage(QStringLiteral("Печать без акцепта невозможна без номера и даты договора"));
    return;
  }
  PrintGridRequirements(false, FGrid, false, date);
}

void TBillListPrint::PrintRecall(bool MarkedItem) {
  TDateTime& date = BillPrintChoices().BillPrintDate;
  // The dialog edits the shared print date itself, so the recall date is also what later prints
  // start from.
  if (!InputRequiredDate(QStringLiteral("Дата отзыва"), date)) return;
  if (!MarkedItem || MarkCount(FGrid) < 2) {
    TPreviewSwitch preview(GridDefaultPreview());
    PrintRequirementRecall(CurrentKey(FGrid), date);
    return;
  }
  TDataSet* ds = FGrid->GetDataSet();
  QStringList keys;
  // The row must be made current before it is unmarked, because SetCurrentRowSelected works on the
  // current row. Each turn removes one mark, which ends the loop; afterwards no bill is marked.
  while (FGrid->Grid->SelectedRows().Count() > 0) {
    ds->GotoBookmark(FGrid->Grid->SelectedRows().Items(0));
    keys << QString::number(CurrentKey(FGrid));
    FGrid->Grid->SelectedRows().SetCurrentRowSelected(false);
  }
  PrintRequirementRecallList(keys.join(QLatin1Char(',')), date);
}

TFormActPS* TBillListPrint::PrepareActDialog(bool Phrases) {
  TFormActPS* dialog = ActOptionsForm();
  TDataSet* ds = FGrid->GetDataSet();
  const TField* reg = ds ? ds->FindField(QStringLiteral("DateReg")) : nullptr;
  // The act date is the bill's registration date, or today when it is missing, and the period is
  // the whole month around it: 15 February 2024 gives 1 to 29 February.
  const QDate d = reg && !reg->IsNull() ? reg->AsDateTime().ToDate() : QDate::currentDate();
  dialog->SetActDate(TDateTime::FromDate(d));
  dialog->SetDateBeg(TDateTime::FromDate(QDate(d.year(), d.month(), 1)));
  dialog->SetDateEnd(TDateTime::FromDate(QDate(d.year(), d.month(), d.daysInMonth())));
  if (TRepCfg* cfg = Cfg("SFAct")) {
    dialog->SetDocCount(cfg->DocCount);
    // The count can be edited only when the configuration leaves it to the user.
    dialog->EDocCount->setEnabled(cfg->CountFromUser);
  }
  dialog->EBrTyt->setVisible(Phrases);
  if (Phrases) dialog->EBrTyt->setChecked(false);
  // Shown again each time, because PrintAccountWithInvoice hides this panel after the preparation.
  dialog->PDateForAct->setVisible(true);
  dialog->PCapts->setVisible(Phrases);
  return dialog;
}

// The dialog's count wins when it is at least 1, then the configuration's, never below 1. Dialog 0
// with configuration 3 gives 3; 0 with 0 gives 1.
int TBillListPrint::ActCopies(TFormActPS* Dialog) const {
  if (Dialog->DocCount >= 1) return Dialog->DocCount;
  const TRepCfg* cfg = Cfg("SFAct");
  return cfg ? qMax(cfg->DocCount, 1) : 1;
}

// Must run before PrintSheets, whose sheet calls read these choices. Afterwards exactly one of the
// two source switches is on.
void TBillListPrint::KeepActChoices(TFormActPS* Dialog) {
  TBillPrintChoices& c = BillPrintChoices();
  c.ActTakeFromDialog = Dialog->TakeFromHere();
  c.ActTakeFromContract = !c.ActTakeFromDialog;
  c.ActFirstPhrase = Dialog->FirstPhrase;
  c.ActSecondPhrase = Dialog->SecondPhrase;
  c.ActComment = Dialog->ActComm;
}

void TBillListPrint::PrintAct(int Kind) {
  if (CurrentKey(FGrid) == 0) return;
  TFormActPS* dialog = PrepareActDialog(false);
  if (!BillListPrintCalls().ShowActDialog(dialog)) return;
  const int copies = ActCopies(dialog);
  if (Kind != 2) {
    TPreviewSwitch preview(Kind == 1);
    BillListPrintCalls().Act(CurrentKey(FGrid), copies);
    return;
  }
  // The key is read inside the lambda because the walk moves the dataset to another bill before
  // each call. The preview mode is not switched here.
  ForEachMarkedBill([this, copies] { BillListPrintCalls().Act(CurrentKey(FGrid), copies); });
}

void TBillListPrint::ForEachMarkedBill(const std::function<void()>& Print) {
  TAmbDBGrid* grid = FGrid->Grid;
  // With nothing marked the current bill is marked and printed, and it stays marked afterwards.
  if (grid->SelectedRows().Count() == 0) grid->SelectedRows().SetCurrentRowSelected(true);
  TDataSet* ds = FGrid->GetDataSet();
  const Variant current = FGrid->CurrentKey();
  ds->DisableControls();
  try {
    // The batch lives inside the try block, so it is closed before the row is restored and the
    // controls are enabled, also when a print fails.
    TPrintBatch batch;
    // Bills are printed in dataset order, not in the order in which they were marked.
    for (ds->First(); !ds->Eof(); ds->Next())
      if (grid->SelectedRows().CurrentRowSelected()) Print();
  } catch (...) {
    FGrid->LocateKey(current);
    ds->EnableControls();
    throw;
  }
  FGrid->LocateKey(current);
  ds->EnableControls();
}

void TBillListPrint::PrintSheets(int Kind, const std::function<bool(int)>& Print) {
  if (Kind != 2) {
    if (CurrentKey(FGrid) == 0) return;
    TPreviewSwitch preview(Kind == 1);
    Print(CurrentKey(FGrid));
    return;
  }
  TAmbDBGrid* grid = FGrid->Grid;
  const int count = grid->SelectedRows().Count();
  // Unlike ForEachMarkedBill, this prints nothing when no bill is marked.
  if (count == 0) return;
  TDataSet* ds = FGrid->GetDataSet();
  TMessageForm progress;
  progress.setWindowFlag(Qt::WindowStaysOnTopHint);
  progress.Gauge->setMaximum(count);
  progress.show();
  // Progress points to a local window, so it must be null again on every way out, or it would
  // dangle after the return.
  Progress = &progress;
  int done = 0;
  try {
    while (grid->SelectedRows().Count() > 0) {
      ds->GotoBookmark(grid->SelectedRows().Items(0));
      // A mark is removed only after its bill was printed. With five marks and a refusal at the
      // third, three stay marked, the refused one among them, and a new run goes on from there.
      if (!Print(CurrentKey(FGrid))) break;
      grid->SelectedRows().SetCurrentRowSelected(false);
      progress.SetProgress(++done);
      // Lets the window repaint and take clicks before Broken is read; without it the loop would
      // not notice a request to stop.
      QCoreApplication::processEvents();
      if (progress.Broken) break;
    }
  } catch (...) {
    Progress = nullptr;
    throw;
  }
  Progress = nullptr;
}

void TBillListPrint::PrintInvoiceWithAct(int Kind) {
  if (CurrentKey(FGrid) == 0) return;
  TFormActPS* dialog = PrepareActDialog(true);
  if (!BillListPrintCalls().ShowActDialog(dialog)) return;
  KeepActChoices(dialog);
  PrintSheets(Kind, BillListPrintCalls().InvoiceWithAct);
}

void TBillListPrint::PrintAccountWithInvoice(int Kind) {
  if (CurrentKey(FGrid) == 0) return;
  TFormActPS* dialog = PrepareActDialog(true);
  // Has to follow PrepareActDialog, which makes this panel visible.
  dialog->PDateForAct->setVisible(false);
  if (!BillListPrintCalls().ShowActDialog(dialog)) {
    FreeActOptionsForm();
    return;
  }
  KeepActChoices(dialog);
  // The comment belongs to an act, which this pair of documents lacks, so it is dropped from the
  // shared choices. The dialog is freed only after its answers were copied.
  BillPrintChoices().ActComment.clear();
  FreeActOptionsForm();
  PrintSheets(Kind, BillListPrintCalls().AccountWithInvoice);
}

void TBillListPrint::PrintAccountAndAct(int Kind) {
  if (CurrentKey(FGrid) == 0) return;
  TFormActPS* dialog = PrepareActDialog(true);
  if (!BillListPrintCalls().ShowActDialog(dialog)) return;
  KeepActChoices(dialog);
  const int copies = ActCopies(dialog);
  if (Kind != 2) {
    TPreviewSwitch preview(Kind == 1);
    // Declared after the preview switch and so destroyed before it: the batch ends while the
    // chosen preview mode still holds.
    TPrintBatch batch;
    // Each call prints one account with its act, so repeating the pair keeps the documents of a
    // copy together.
    for (int i = 0; i < copies; ++i) BillListPrintCalls().BillAndAct(FGrid);
    return;
  }
  ForEachMarkedBill([this, copies] {
    for (int i = 0; i < copies; ++i) BillListPrintCalls().BillAndAct(FGrid);
  });
}

void PrintBillAndAct(TGridTools* Grid) {
  Variant current;
  Grid->GetCurrentKey(current);
  const int key = current.IsNull() ? 0 : current.ToInt();
  if (key == 0) return;
  TRepCfg* schet = Cfg("Schet");
  const int copies = schet ? schet->DocCount : 0;
  // The callers repeat the whole pair for the copies, so the account itself must come out once per
  // call. The configuration object is shared, so its count is put back on both the normal and the
  // failing exit.
  if (schet) schet->DocCount = 1;
  try {
    // The account is printed first; the act then goes on the lower half.
    PrintGridAccounts(false, Grid, BillPrintChoices().BillPrintDate);
    TPrActPsForm act;
    act.BillKey = key;
    act.OnInvoiceSheet = true;
    // Without an options dialog the act form keeps its own defaults.
    if (FormActPS) {
      act.TakeFromHere = FormActPS->TakeFromHere();
      act.FirstPhrase = FormActPS->FirstPhrase;
      act.SecondPhrase = FormActPS->SecondPhrase;
      act.ActComm = FormActPS->ActComm;
    }
    act.PrepareQuery();
    act.PrintOnLowerHalf();
  } catch (...) {
    if (schet) schet->DocCount = copies;
    throw;
  }
  if (schet) schet->DocCount = copies;
}
