#include "PrForm.h"

#include "AmbQuery.h"
#include "DataSetUtils.h"
#include "IAmbDBGrid.h"
#include "PreviewForm.h"
#include "WaitCursor.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>

int PrnLastY = 0;
std::function<bool()> PrnDefaultShowPreview;

namespace {

// The printer's preview mode for one print, put back afterwards.
class TPreviewModeScope {
public:
  explicit TPreviewModeScope(bool Mode) : FPrinter(PreviewPrinter()), FSaved(FPrinter->PreviewMode) {
    FPrinter->PreviewMode = Mode;
  }
  ~TPreviewModeScope() { FPrinter->PreviewMode = FSaved; }
  TPreviewModeScope(const TPreviewModeScope&) = delete;
  TPreviewModeScope& operator=(const TPreviewModeScope&) = delete;

private:
  TPrinterPreview* FPrinter;
  bool FSaved;
};

bool DefaultPreviewMode() { return PrnDefaultShowPreview ? PrnDefaultShowPreview() : PreviewPrinter()->PreviewMode; }

// Key := Key on a query of the suite's class that has such a parameter; an open query is closed
// so that the print reads the new document.
void SetKeyParam(TDataSet* Query, int Key) {
  auto* query = dynamic_cast<TAmbQuery*>(Query);
  if (!query || !query->FindParam(QStringLiteral("Key")))
    return;
  query->Close();
  query->SetParamValue(QStringLiteral("Key"), Variant(Key));
}

}  // namespace

// ---- TPrForm ----

TPrForm::TPrForm(QWidget* Parent, int Tag) : QWidget(Parent), TMargin(Tag) {
  Pagination.Enabled = false;
  Pagination.Position = 1;
  Pagination.Alignment = 2;
  setFont(QFont(QStringLiteral("Times New Roman"), 10));
}

TPrForm::~TPrForm() = default;

void TPrForm::ApplyOrientation() {
  PreviewPrinter()->SetOrientation(Orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool TPrForm::RunPrint(const TPrFormClass& FormClass, bool UseGridPreview, TPrForm* Form) {
  const bool mode = UseGridPreview ? DefaultPreviewMode() : PreviewPrinter()->PreviewMode;
  return RunPrintMode(FormClass, mode, Form);
}

bool TPrForm::RunPrintMode(const TPrFormClass& FormClass, bool PreviewMode, TPrForm* Form) {
  std::unique_ptr<TPrForm> owned;
  if (!Form) {
    owned = FormClass();
    Form = owned.get();
  }
  Form->ApplyOrientation();
  TPreviewModeScope mode(PreviewMode);
  TWaitCursor wait;
  return Form->PrintDocument();
}

double TPrForm::GetSum(const QString& FieldName) const {
  const TNumericItem* item = Totals.FindByName(FieldName);
  return item ? item->Value : 0;
}

void TPrForm::SetSumFields(const QStringList& FieldNames) {
  Totals = TNumericItems();
  for (const QString& name : FieldNames)
    Totals.Add(name);
}

void TPrForm::SetPagination(const TPaginationOptions* Options) {
  if (Options)
    Pagination.Assign(*Options);
}

TPrintPanel* TPrForm::PartPanel(TReportPart Part) const {
  if (Part == rpTitle && TitlePanel)
    return TitlePanel;
  if (Part == rpFooter && FooterPanel)
    return FooterPanel;
  for (TPrintPanel* panel : findChildren<TPrintPanel*>())
    if (panel->Part == Part)
      return panel;
  return nullptr;
}

int TPrForm::BandHeight(const QWidget* Control) const {
  return UseClientHeight ? Control->contentsRect().height() : Control->height();
}

void TPrForm::SetPrintY(int Value) {
  Y = Value;
  PrnLastY = Value;
}

bool TPrForm::HasSelection() const { return Selection && Selection->GetSelectedCount() > 0; }

void TPrForm::NewCopyPage(int) { PreviewPrinter()->NewPage(); }

bool TPrForm::OpenBandQuery(TDataSet* Query) {
  if (auto* query = dynamic_cast<TAmbQuery*>(Query)) {
    TryRunQuery(query, true);
    if (query->Active())
      SetCurrencyFieldsFormat(query, QString());
  } else {
    Query->Open();
  }
  return Query->Active();
}

void TPrForm::PrintPart(TReportPart Part) {
  TPrintPanel* panel = PartPanel(Part);
  if (!panel || panel->isHidden())
    return;
  TDataSet* query = panel->Query();
  if (query && !query->Active() && CurrentCopy <= 1 && OpenBandQuery(query) && !FOpenedQueries.contains(query))
    FOpenedQueries << query;
  panel->PrintAt(Y, FLeftX);
  SetPrintY(Y + BandHeight(panel));
}

void TPrForm::PrintPageNumber(int AtY) {
  if (!Pagination.Enabled)
    return;
  TPrinterPreview* printer = PreviewPrinter();
  const int number = printer->GetPageNumber() - PageNumberBase;
  if (number == 1)
    return;
  QPainter* canvas = printer->GetCanvas();
  canvas->save();
  canvas->setFont(PrintCanvasFont(font()));
  canvas->setPen(Qt::black);
  const QString text = QString::number(number);
  const QFontMetrics fm = canvas->fontMetrics();
  // The page width and the left margin both in printer pixels.
  const int x = AlignOffset(Pagination.Alignment, printer->GetPageWidth(), fm.horizontalAdvance(text)) +
                LayoutUnitsToPrinterX(LMargin);
  canvas->drawText(x, ScreenToPrinterY(AtY) + fm.ascent(), text);
  canvas->restore();
}

void TPrForm::PrintBottomPageNumber() {
  if (Pagination.Enabled && Pagination.Position == 1)
    PrintPageNumber(FBodyBottom + FPageFooterHeight);
}

void TPrForm::StartNewPage() {
  PrintBottomPageNumber();
  RowsOnPage = 0;
  PreviewPrinter()->NewPage();
  SetPrintY(FTopY);
  if (Pagination.Enabled && Pagination.Position == 0) {
    PrintPageNumber(FTopY);
    SetPrintY(FTopY + 15);
  }
  PrintPart(rpPageHeader);
}

void TPrForm::PageBreak() {
  PrintPart(rpPageFooter);
  StartNewPage();
}

bool TPrForm::PrintDocument() {
  TPrinterPreview* printer = PreviewPrinter();
  if (printer->BatchLevel() == 0 && printer->GetPrinting())
    return false;
  PrinterNoOp();
  BeforePrint();
  FOpenedQueries.clear();

  auto visible = [this](TReportPart Part) {
    TPrintPanel* panel = PartPanel(Part);
    return panel && !panel->isHidden() ? panel : nullptr;
  };
  TPrintPanel* detail = visible(rpDetail);
  TPrintPanel* pageFooter = visible(rpPageFooter);
  TPrintPanel* footer = visible(rpFooter);

  FTopY = LayoutUnitsToScreen(TMargin);
  FLeftX = LayoutUnitsToScreen(LMargin);
  FBodyBottom = PrinterToScreenY(printer->PrintableHeight()) - LayoutUnitsToScreen(BMargin);
  if (Pagination.Enabled && Pagination.Position == 1)
    FBodyBottom -= 15;
  FPageFooterHeight = pageFooter ? BandHeight(pageFooter) : 0;
  FBodyBottom -= FPageFooterHeight;
  if (CopyCount == 0)
    CopyCount = 1;

  printer->SetTitle(PrintJobTitle(Title));
  const int tail = FollowInBatch ? printer->BatchTail() : -1;
  const bool follow = tail >= 0 && FitsBelow(tail, detail, footer);
  if (!follow)
    printer->BeginDoc();
  for (int copy = 1; copy <= CopyCount; ++copy) {
    RowsOnPage = 0;
    CurrentCopy = copy;
    SetPrintY(follow && copy == 1 ? tail : FTopY);
    PrintPart(rpTitle);

    if (detail) {
      const int detailHeight = BandHeight(detail);
      TDataSet* query = detail->Query();
      if (query && !query->Active())
        OpenBandQuery(query);
      RowCount = 0;
      if (query && query->Active()) {
        const bool selection = HasSelection();
        RowCount = selection ? Selection->GetSelectedCount() : query->RecordCount();
        Totals.ResetValues();
        if (selection)
          query->GotoBookmark(Selection->GetSelectedBookmark(0));
        else
          query->First();
        const int lastRowLimit =
            PageFooterClosesDocument ? FBodyBottom + FPageFooterHeight - detailHeight : FBodyBottom - detailHeight;
        PrintPart(rpPageHeader);
        for (int i = 1; i <= RowCount; ++i) {
          CurrentRow = i;
          if (i > 1) {
            if (selection) {
              query->GotoBookmark(Selection->GetSelectedBookmark(i - 1));
            } else {
              query->Next();
              if (query->Eof())
                break;
            }
          }
          if (Y + detailHeight >= FBodyBottom)
            PageBreak();
          if (KeepLastRowWithFooter && i == RowCount && footer && Y + BandHeight(footer) > lastRowLimit)
            PageBreak();
          for (int t = 0; t < Totals.Count(); ++t) {
            TNumericItem* total = Totals.GetItem(t);
            if (const TField* field = query->FindField(total->Name))
              total->Value += FieldNumValue(field);
          }
          ++RowsOnPage;
          detail->PrintAt(Y, FLeftX);
          SetPrintY(Y + BandHeight(detail));
        }
      }
    }

    if (PageFooterClosesDocument && pageFooter) {
      if (Y >= FBodyBottom)
        StartNewPage();
      PrintPart(rpPageFooter);
      PrintBottomPageNumber();
    } else if (!footer) {
      PrintBottomPageNumber();
    } else if (PageFooterAtEnd) {
      if (Y + BandHeight(footer) >= FBodyBottom)
        PageBreak();
      PrintPart(rpFooter);
      SetPrintY(FBodyBottom);
      PrintPart(rpPageFooter);
      PrintBottomPageNumber();
    } else {
      if (Y + BandHeight(footer) >= FBodyBottom + FPageFooterHeight)
        PageBreak();
      PrintPart(rpFooter);
      PrintBottomPageNumber();
    }

    if (copy < CopyCount)
      NewCopyPage(FTopY);
    if (copy == 1 && PageNumberBase == 0)
      PageNumberBase = printer->GetPageNumber() - 1;
  }
  if (!KeepQueriesOpen)
    for (TDataSet* query : FOpenedQueries)
      query->Close();
  FOpenedQueries.clear();
  printer->SetBatchTail(Y);
  printer->EndDoc();
  AfterPrint();
  return true;
}

bool TPrForm::FitsBelow(int AtY, TPrintPanel* Detail, TPrintPanel* Footer) {
  const auto height = [this](TReportPart Part) {
    TPrintPanel* panel = PartPanel(Part);
    return panel && !panel->isHidden() ? BandHeight(panel) : 0;
  };
  int head = height(rpTitle);
  int rows = 0;
  if (Detail) {
    head += height(rpPageHeader) + BandHeight(Detail);
    TDataSet* query = Detail->Query();
    if (query && !query->Active())
      OpenBandQuery(query);
    if (query && query->Active())
      rows = HasSelection() ? Selection->GetSelectedCount() : query->RecordCount();
  }
  const int whole = head + (rows > 1 ? (rows - 1) * BandHeight(Detail) : 0) + (Footer ? BandHeight(Footer) : 0);
  if (AtY + whole <= FBodyBottom)
    return true;
  // A form taller than a page breaks anyway: it only keeps its title with its first row.
  return whole > FBodyBottom - FTopY && AtY + head <= FBodyBottom;
}

// ---- TPrTitleForm ----

TPrTitleForm::TPrTitleForm(QWidget* Parent, int Tag)
    : TPrForm(Parent, Tag),
      TitlePP(new TPrintPanel(this)),
      TitleQR(std::make_unique<TAmbQuery>()),
      TitleDS(std::make_unique<TDataSource>(TitleQR.get())) {
  TitlePP->setObjectName(QStringLiteral("TitlePP"));
  TitlePP->Part = rpTitle;
  TitlePP->SetQuery(TitleQR.get());
  QFont band(QStringLiteral("Times New Roman"));
  band.setPixelSize(13);
  TitlePP->setFont(band);
}

TPrTitleForm::~TPrTitleForm() {
  // The bands go before the queries they show.
  qDeleteAll(findChildren<TPrintPanel*>(Qt::FindDirectChildrenOnly));
}

namespace {

QList<TPrCustomLabel*> DataLabels(const QWidget* Form) {
  QList<TPrCustomLabel*> labels;
  for (TPrCustomLabel* label : Form->findChildren<TPrCustomLabel*>())
    if (label->property("Tag").toInt() > 0)
      labels << label;
  return labels;
}

}  // namespace

QFont TPrTitleForm::LabelFont() const {
  const QList<TPrCustomLabel*> labels = DataLabels(this);
  return labels.isEmpty() ? font() : labels.last()->font();
}

void TPrTitleForm::SetLabelFont(const QFont& Value) {
  for (TPrCustomLabel* label : DataLabels(this))
    label->setFont(Value);
}

void TPrTitleForm::PrintTwoCopies() {
  TWaitCursor wait;
  TPrinterPreview* printer = PreviewPrinter();
  ApplyOrientation();
  PrinterNoOp();
  if (TDataSet* query = TitlePP->Query(); query && !query->Active())
    OpenBandQuery(query);
  printer->BeginDoc();
  const int top = LayoutUnitsToScreen(TMargin);
  const int left = LayoutUnitsToScreen(LMargin);
  TitlePP->PrintAt(top, left);
  const int lineY = DrawCutLine(LayoutUnitsToPrinterX(LMargin));
  TitlePP->PrintAt(top + PrinterToScreenY(lineY), left);
  printer->EndDoc();
}

void TPrTitleForm::PrintByKey(const TPrTitleFormClass& FormClass, int Key) {
  if (PrinterUnavailable())
    return;
  std::unique_ptr<TPrTitleForm> form = FormClass();
  form->ApplyOrientation();
  PrinterNoOp();
  form->SetDocKey(Key);
  if (Key < 1) {
    form->TitlePP->SetQuery(nullptr);
    form->PrepareTitle();
  }
  TPreviewModeScope mode(DefaultPreviewMode());
  form->PrintDocument();
}

void TPrTitleForm::PrintByKeyEx(const TPrTitleFormClass& FormClass, int Key, TPrTitleForm* Form) {
  if (PrinterUnavailable())
    return;
  std::unique_ptr<TPrTitleForm> owned;
  if (!Form) {
    owned = FormClass();
    Form = owned.get();
  }
  Form->ApplyOrientation();
  PrinterNoOp();
  Form->SetDocKey(Key);
  if (Key <= 0) {
    Form->TitlePP->SetQuery(nullptr);
    Form->PrepareTitle();
  }

  if (auto* detailForm = dynamic_cast<TPrDetailForm*>(Form)) {
    SetKeyParam(Form->TitlePP->Query(), Key);
    if (Key <= 0)
      detailForm->DetailPP->SetQuery(nullptr);
    else
      SetKeyParam(detailForm->DetailPP->Query(), Key);
    Form->PrintDocument();
    return;
  }

  TPrinterPreview* printer = PreviewPrinter();
  if (TDataSet* query = Form->TitlePP->Query()) {
    auto* amb = dynamic_cast<TAmbQuery*>(query);
    if (amb && !Form->KeyFieldName.isEmpty()) {
      // The key is a number, written as one.
      amb->SQL().Add(QStringLiteral("Where ") + Form->KeyFieldName + QStringLiteral("=") + QString::number(Key));
    } else {
      SetKeyParam(query, Key);
    }
    if (!query->Active())
      OpenBandQuery(query);
  }
  const int copies = Form->CopyCount > 0 ? Form->CopyCount : 1;
  printer->BeginDoc();
  struct TEndDoc {
    TPrinterPreview* Printer;
    ~TEndDoc() { Printer->EndDoc(); }
  } endDoc{printer};
  for (int copy = 1; copy <= copies; ++copy) {
    if (copy > 1)
      printer->NewPage();
    Form->TitlePP->PrintAt(LayoutUnitsToScreen(Form->TMargin), LayoutUnitsToScreen(Form->LMargin));
  }
}

// ---- TPrDetailForm ----

TPrDetailForm::TPrDetailForm(QWidget* Parent, int Tag)
    : TPrTitleForm(Parent, Tag),
      PageHeaderPP(new TPrintPanel(this)),
      DetailPP(new TPrintPanel(this)),
      PageFooterPP(new TPrintPanel(this)),
      FooterPP(new TPrintPanel(this)),
      DetailQR(std::make_unique<TAmbQuery>()),
      DetailDS(std::make_unique<TDataSource>(DetailQR.get())) {
  const struct {
    TPrintPanel* Panel;
    TReportPart Part;
    const char* Name;
  } bands[] = {{PageHeaderPP, rpPageHeader, "PageHeaderPP"},
               {DetailPP, rpDetail, "DetailPP"},
               {PageFooterPP, rpPageFooter, "PageFooterPP"},
               {FooterPP, rpFooter, "FooterPP"}};
  int top = TitlePP->height();
  for (const auto& band : bands) {
    band.Panel->setObjectName(QString::fromLatin1(band.Name));
    band.Panel->Part = band.Part;
    band.Panel->setFont(TitlePP->font());
    band.Panel->move(0, top);
    top += band.Panel->height();
  }
  DetailPP->SetQuery(DetailQR.get());
  KeepLastRowWithFooter = true;
}

TPrDetailForm::~TPrDetailForm() { qDeleteAll(findChildren<TPrintPanel*>(Qt::FindDirectChildrenOnly)); }
