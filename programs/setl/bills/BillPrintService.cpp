/*
 * Prints bills for a list window, for mail or by key. The list prints mostly prepare one form,
 * wrap the print of a single bill in a lambda taking its key, and hand that to a shared runner for
 * the current row, the marked rows or mail. The runners take the key from the row the dataset
 * stands on, so moving the dataset chooses the bill. Lambdas hold raw pointers to forms owned by
 * the calling function, so a run has to end before that function returns. The preview mode and the
 * seal pictures are shared program state.
 */
#include "BillPrintService.h"

#include "AmbDBGrid.h"
#include "AmbError.h"
#include "AmbVariant.h"
#include "BillTitle.h"
#include "DataSet.h"
#include "FormActPS.h"
#include "FormAvansSFChoice.h"
#include "FormDate.h"
#include "GridTools.h"
#include "Image.h"
#include "MessageForm.h"
#include "PSFStdVForm.h"
#include "PSFFullVForm.h"
#include "PSchPlpForm.h"
#include "PltTrbForms.h"
#include "PrForm.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "Prompter.h"
#include "RepCfgSchV.h"
#include "ReportConfig.h"

#include <QtCore/QCoreApplication>
#include <functional>
#include <memory>

// PrintBillAccount hands this to AskDocDate by reference, so an accepted answer becomes the next
// proposal. With AskDate false the stored date is used without a question.
TDateTime AccountDocDate = TDateTime::FromDate(QDate::currentDate());

// One set for the whole program, built on the first call. Callers get a reference, so pictures
// stored through it are seen by later mail prints; until then the pixmaps are null.
TSealImages& TypeSealImages() {
  static TSealImages images;
  return images;
}

namespace {

int CurrentKey(TGridTools* Grid) {
  Variant key;
  Grid->GetCurrentKey(key);
  return key.ToInt();
}

// A missing grid counts as no marks. That keeps such a caller off the marked path, where
// Grid->Grid is dereferenced without a check.
int MarkCount(TGridTools* Grid) { return Grid->Grid ? Grid->Grid->SelectedRows().Count() : 0; }

// The preview switch at a value for the print, and back afterwards.
class TPreviewSwitch {
public:
  // The initializer list saves the old mode before the body overwrites it. The destructor puts it
  // back on early returns and exceptions too.
  explicit TPreviewSwitch(bool Value) : FSaved(PreviewPrinter()->PreviewMode) { PreviewPrinter()->PreviewMode = Value; }
  ~TPreviewSwitch() { PreviewPrinter()->PreviewMode = FSaved; }

private:
  bool FSaved;
};

// Without the PrnDefaultShowPreview hook this yields the mode already set, so the switch changes
// nothing.
bool GridDefaultPreview() { return PrnDefaultShowPreview ? PrnDefaultShowPreview() : PreviewPrinter()->PreviewMode; }

// Prints the current row with the grid's default preview switch.
void PrintCurrentRow(TGridTools* Grid, const std::function<bool(int)>& Print) {
  // A named local, so the mode holds until Print returns. The result of Print is dropped, as there
  // is no run to stop.
  TPreviewSwitch preview(GridDefaultPreview());
  Print(CurrentKey(Grid));
}

// Every marked row in the list's order, each unmarked once printed; stops when the progress
// window is interrupted or a row fails (that row keeps its mark).
void PrintMarkedRows(TGridTools* Grid, const std::function<bool(int)>& Print) {
  TDataSet* ds = Grid->GetDataSet();
  TAmbDBGrid* grid = Grid->Grid;
  TMessageForm progress;
  progress.setWindowFlag(Qt::WindowStaysOnTopHint);
  // The maximum is taken before the loop because the count shrinks as rows are unmarked.
  progress.Gauge->setMaximum(MarkCount(Grid));
  progress.show();
  QCoreApplication::processEvents();
  int done = 0;
  // Item 0 is the next bill each time, since the printed one has left the selection: marks A, B, C
  // become B, C after A. Without the unmarking below, the loop would print A forever.
  while (grid->SelectedRows().Count() > 0) {
    ds->GotoBookmark(grid->SelectedRows().Items(0));
    if (!Print(CurrentKey(Grid))) break;
    grid->SelectedRows().SetCurrentRowSelected(false);
    ++done;
    QCoreApplication::processEvents();
    // Checked after the unmarking, so a bill already printed is not repeated. Interrupted after
    // two of five, the run leaves three marks, and a new run goes on from the third.
    if (progress.Broken) break;
    progress.SetProgress(done);
  }
}

void PrintRows(bool Marked, TGridTools* Grid, const std::function<bool(int)>& Print) {
  TDataSet* ds = Grid->GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  // A single mark does not count: with one mark on row 5 and the cursor on row 2, row 2 is
  // printed.
  if (Marked && MarkCount(Grid) >= 2)
    PrintMarkedRows(Grid, Print);
  else
    PrintCurrentRow(Grid, Print);
}

void PutImage(TImage* Image, const QPixmap& Picture) {
  Image->SetPicture(Picture);
  Image->show();
}
void TakeImage(TImage* Image) {
  Image->SetPicture(QPixmap());
  Image->hide();
}

// The mail print: one copy, the signatures in for the print and out again after it.
template <class TForm>
void PrintForMail(TGridTools* Grid, TForm* Form, const QList<std::pair<TImage*, QPixmap>>& Images,
                  const std::function<bool(int)>& Print) {
  // Callers prepare the form first, so this overrides a copy count set there.
  Form->Copies = 1;
  for (const auto& [image, picture] : Images) PutImage(image, picture);
  try {
    Print(CurrentKey(Grid));
  } catch (...) {
    // The pictures leave the form even when the print raises; the error then goes on to the
    // caller.
    for (const auto& image : Images) TakeImage(image.first);
    throw;
  }
  for (const auto& image : Images) TakeImage(image.first);
}

// A failed account print stops a run, and the clerk learns why.
bool AccountPrinted(TPSchVForm* Form, int Key) {
  // The false returned below reaches PrintMarkedRows and ends its loop before the row is unmarked.
  if (FillAccountTitle(Form, Key)) return true;
  ShowMessage(Form->LastError.isEmpty() ? QStringLiteral("Ошибка печати") : Form->LastError);
  return false;
}

// Null both when the configuration is absent and when it has another type, so callers need one
// check.
TRepCfgSchV* SchetCfg() { return dynamic_cast<TRepCfgSchV*>(RepCfgList().FindCfg(QStringLiteral("Schet"))); }

// The account's document date: asked when the configuration wants it; false on cancel.
bool AskDocDate(TRepCfgSchV* Cfg, TDateTime& DocDate) {
  if (!Cfg->AskDateDoc) return true;
  // The dialog edits a copy, so a cancel leaves the caller's date as it was.
  TDateTime date = DocDate;
  if (!InputDate(QStringLiteral("Введите дату документа"), date, false)) return false;
  DocDate = date;
  return true;
}

void SetupAccount(TPSchVForm* Form, TRepCfgSchV* Cfg, TDateTime DocDate) {
  Form->AskDateDoc = Cfg->AskDateDoc;
  Form->Comm = Cfg->Comm;
  if (Cfg->AskDateDoc) Form->DocDate = DocDate;
  Form->RepCfgName = QStringLiteral("Schet");
  Form->BlankMode = false;
}

}  // namespace

void PrintGridInvoices(bool Marked, TGridTools* Grid, bool ForMail) {
  auto form = std::make_unique<TPSFStdVForm>();
  form->RepCfgName = QStringLiteral("SchFac");
  form->BlankMode = false;
  if (!form->Prepare()) return;
  TPSFStdVForm* f = form.get();
  const auto print = [f](int Key) {
    // The zero stands where the advance prints pass the key of an allocation.
    FillInvoiceTitle(f, nullptr, nullptr, 0, Key);
    return true;
  };
  if (ForMail) {
    const TSealImages& seals = TypeSealImages();
    PrintForMail(Grid, f, {{f->ImagePodpis, seals.Head}, {f->ImagePodpisBuh, seals.ChiefAcc}}, print);
    return;
  }
  PrintRows(Marked, Grid, print);
}

void PrintGridAdvanceInvoices(bool Marked, TGridTools* Grid) {
  auto form = std::make_unique<TPSFStdVForm>();
  TFormAvansSFChoice choice;
  form->RepCfgName = QStringLiteral("AvSchFac");
  form->BlankMode = false;
  if (!form->Prepare()) return;
  TPSFStdVForm* f = form.get();
  TDataSet* ds = Grid->GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  if (Marked && MarkCount(Grid) >= 2) {
    // A marked run asks nothing and prints one invoice per listed allocation: three allocations
    // give three invoices, none gives none, and the bill is unmarked either way.
    PrintMarkedRows(Grid, [f, &choice](int Key) {
      choice.BillKey = Key;
      QList<int> allocations;
      choice.ListAdvancePayments(allocations);
      for (int lsp : allocations) FillInvoiceTitle(f, nullptr, nullptr, lsp, Key);
      return true;
    });
    return;
  }
  PrintCurrentRow(Grid, [f, &choice](int Key) {
    choice.BillKey = Key;
    if (choice.Choose()) FillInvoiceTitle(f, nullptr, nullptr, choice.ChosenKey(), Key);
    return true;
  });
}

void PrintGridAccounts(bool Marked, TGridTools* Grid, TDateTime& DocDate) {
  TRepCfgSchV* cfg = SchetCfg();
  if (!cfg) {
    ShowMessage(QStringLiteral("Настройка отчета Schet не найдена!"));
    return;
  }
  // Asked once, before the form is built, so one date serves the whole run and a cancel prints
  // nothing.
  if (!AskDocDate(cfg, DocDate)) return;
  auto form = std::make_unique<TPSchVForm>();
  SetupAccount(form.get(), cfg, DocDate);
  // The act dialog may not exist; the form then keeps its own phrases.
  if (FormActPS) {
    form->TakeFromHere = FormActPS->TakeFromHere();
    form->FirstPhrase = FormActPS->FirstPhrase;
    form->SecondPhrase = FormActPS->SecondPhrase;
  }
  if (!form->Prepare()) return;
  TPSchVForm* f = form.get();
  PrintRows(Marked, Grid, [f](int Key) { return AccountPrinted(f, Key); });
}

void PrintGridAccountsWithSample(bool Marked, TGridTools* Grid, TDateTime& DocDate, bool ForMail) {
  TRepCfgSchV* cfg = SchetCfg();
  if (!cfg) {
    ShowMessage(QStringLiteral("Настройка отчета Schet не найдена!"));
    return;
  }
  auto form = std::make_unique<TPSchPlpForm>();
  if (!AskDocDate(cfg, DocDate)) return;
  SetupAccount(form.get(), cfg, DocDate);
  if (!form->Prepare()) return;
  TPSchPlpForm* f = form.get();
  const auto print = [f](int Key) { return AccountPrinted(f, Key); };
  if (ForMail) {
    const TSealImages& seals = TypeSealImages();
    PrintForMail(Grid, f, {{f->ImageSealOnly, seals.SealOnly}, {f->ImagePodpis, seals.Head}, {f->ImagePodpisBuh, seals.ChiefAcc}},
                 print);
    return;
  }
  PrintRows(Marked, Grid, print);
}

void PrintGridFullDocs(bool Marked, TGridTools* Grid, bool IsInvoice, bool ForMail) {
  TDataSet* ds = Grid->GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  QList<TImage*> pictures;
  // A form set up and prepared; null when its copies were cancelled.
  const auto make = [&]() -> std::unique_ptr<TPSFFullVForm> {
    auto form = std::make_unique<TPSFFullVForm>();
    form->SetInvoiceMode(IsInvoice);
    form->ReportName = IsInvoice ? QStringLiteral("SchFac") : QStringLiteral("Schet");
    form->BlankMode = false;
    if (ForMail) {
      const TSealImages& seals = TypeSealImages();
      if (IsInvoice) {
        PutImage(form->ImagePodpis, seals.Head);
        PutImage(form->ImagePodpisBuh, seals.ChiefAcc);
      } else {
        PutImage(form->ImageSeal, seals.SealWithSign);
        PutImage(form->ImagePodpisBuh, seals.ChiefAcc);
      }
    }
    if (!form->Prepare()) return nullptr;
    // Set after Prepare, so mail gets one copy whatever was chosen there. The pictures need no
    // removal, because the form is dropped after its print.
    if (ForMail) form->CopyCount = 1;
    return form;
  };
  // ForMail is tested first, so marks are ignored for mail.
  if (ForMail || !(Marked && MarkCount(Grid) >= 2)) {
    auto form = make();
    if (!form) return;
    TPSFFullVForm* f = form.get();
    const auto print = [f, IsInvoice](int Key) { return FillFullDocTitle(f, Key, IsInvoice); };
    if (ForMail)
      print(CurrentKey(Grid));
    else
      PrintCurrentRow(Grid, print);
    return;
  }
  // Each row prepares its own form, so a cancel can come midway: at the third of five bills, two
  // are printed and unmarked and three keep their marks.
  PrintMarkedRows(Grid, [&](int Key) {
    auto form = make();
    return form && FillFullDocTitle(form.get(), Key, IsInvoice);
  });
}

void PrintGridRequirements(bool Marked, TGridTools* Grid, bool WithAccept, TDateTime& DocDate) {
  auto form = std::make_unique<TPPltTrbForm>();
  form->ReportName = WithAccept ? QStringLiteral("PltTrebA") : QStringLiteral("PltTreb");
  auto* cfg = dynamic_cast<TRepCfgPltTrb*>(RepCfgList().CfgByName(form->ReportName));
  // Without a configuration of this type no date is asked.
  form->DocDateAsked = cfg && cfg->AskDateDoc;
  if (form->DocDateAsked) {
    TDateTime date = DocDate;
    if (!InputDate(QStringLiteral("Введите дату документа"), date, false)) return;
    DocDate = date;
    form->DocDate = date;
  }
  form->BlankMode = false;
  if (!form->PreparePrint()) return;
  TPPltTrbForm* f = form.get();
  TDataSet* ds = Grid->GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  if (!(Marked && MarkCount(Grid) >= 2)) {
    PrintCurrentRow(Grid, [f, WithAccept](int Key) {
      FillRequirementTitle(f, Key, WithAccept);
      return true;
    });
    return;
  }
  // The program-wide progress window, as the requirements always had it.
  TAmbDBGrid* grid = Grid->Grid;
  ShowProgressForm(MarkCount(Grid));
  try {
    while (grid->SelectedRows().Count() > 0) {
      QCoreApplication::processEvents();
      // Tested before the row is printed, so the bill next in turn keeps its mark on an
      // interruption.
      if (MessageForm && MessageForm->Broken) break;
      ds->GotoBookmark(grid->SelectedRows().Items(0));
      FillRequirementTitle(f, CurrentKey(Grid), WithAccept);
      grid->SelectedRows().SetCurrentRowSelected(false);
      if (MessageForm) MessageForm->SetProgress(MessageForm->Steps + 1);
    }
  } catch (...) {
    // The progress window is global and no destructor here closes it, so the error path has to do
    // so before rethrowing.
    CloseProgressForm();
    throw;
  }
  CloseProgressForm();
}

void PrintBillInvoice(int BillKey, bool Preview) {
  if (!RepCfgList().FindCfg(QStringLiteral("SchFac"))) {
    ShowMessage(QStringLiteral("Настройка отчета SchFac не найдена!"));
    return;
  }
  auto form = std::make_unique<TPSFStdVForm>();
  form->RepCfgName = QStringLiteral("SchFac");
  form->BlankMode = false;
  if (!form->Prepare()) return;
  // Set only once the form is prepared, and from the caller's argument instead of the grid
  // default.
  TPreviewSwitch preview(Preview);
  FillInvoiceTitle(form.get(), nullptr, nullptr, 0, BillKey);
}

void PrintBillAdvanceInvoice(int BillKey, bool Preview) {
  if (!RepCfgList().FindCfg(QStringLiteral("AvSchFac"))) {
    ShowMessage(QStringLiteral("Настройка отчета AvSchFac не найдена!"));
    return;
  }
  auto form = std::make_unique<TPSFStdVForm>();
  TFormAvansSFChoice choice;
  form->RepCfgName = QStringLiteral("AvSchFac");
  form->BlankMode = false;
  if (!form->Prepare()) return;
  TPreviewSwitch preview(Preview);
  choice.BillKey = BillKey;
  // A cancelled choice prints nothing.
  if (choice.Choose()) FillInvoiceTitle(form.get(), nullptr, nullptr, choice.ChosenKey(), BillKey);
}

void PrintBillAccount(int BillKey, bool Preview, bool AskDate) {
  TRepCfgSchV* cfg = SchetCfg();
  if (!cfg) {
    ShowMessage(QStringLiteral("Настройка отчета Schet не найдена!"));
    return;
  }
  if (AskDate && !AskDocDate(cfg, AccountDocDate)) return;
  auto form = std::make_unique<TPSchVForm>();
  SetupAccount(form.get(), cfg, AccountDocDate);
  if (!form->Prepare()) return;
  TPreviewSwitch preview(Preview);
  AccountPrinted(form.get(), BillKey);
}
