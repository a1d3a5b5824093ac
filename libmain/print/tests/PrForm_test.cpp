/*
 * Prints small band forms into a recording preview printer and reads the recorded pages back as
 * lists of drawn texts and lines. A test fills a form, calls one of the print entry points, then
 * checks page count, text order and base lines through Page(), Texts() and FindText(). Expected
 * positions are worked out in screen pixels and converted to printer pixels, so the figures depend
 * on the 600 dpi geometry and on 40 pixel bands. The fixture swaps its own box's printer in for
 * the global preview printer and gives the old one back afterwards. The last test uses the real
 * preview window instead.
 */
#include "AmbPreviewBox.h"
#include "AmbQuery.h"
#include "PrintTestTools.h"
#include "TestDatabase.h"
#include "GuiTest.h"
#include "MTable.h"
#include "PrForm.h"
#include "PreviewForm.h"
#include "PrintTestSupport.h"

#include <QtCore/QPointer>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStatusBar>

using namespace prtest;

namespace {

// An invoice: a title, a page header, one framed row per line of an in-memory table, a page
// footer and a footer with the total of "Sum". Every band is 40 screen pixels high.
class TInvoiceForm : public TPrDetailForm {
public:
  // The title band gets no query and the detail band runs over the in-memory table, so the form
  // prints without a database. The fields are created before the table is opened, and the table
  // starts empty; AddRows() fills it.
  explicit TInvoiceForm(int Tag = 0) : TPrDetailForm(nullptr, Tag) {
    Rows.CreateField(QStringLiteral("Name"), ftString, 60);
    Rows.CreateField(QStringLiteral("Sum"), ftFloat);
    Rows.Open();
    TitlePP->SetQuery(nullptr);
    DetailPP->SetQuery(&Rows);
    Label(TitlePP, QStringLiteral("Счет на оплату № 15 от 17.12.2026"), 10, 10, 500);
    // The two heads share the edge at x = 590: the first covers 10 to 590, the second 590 to 760.
    // Field() below uses the same figures, so the column frames line up with the rows.
    for (auto [caption, x, width] : {std::tuple(QStringLiteral("Наименование"), 10, 580), std::tuple(QStringLiteral("Сумма"), 590, 170)}) {
      TprLabel* head = Label(PageHeaderPP, caption, x, 20, width);
      head->SetFrameType(AmbFrTop | AmbFrLeft | AmbFrRight);
      head->SetAlignment(taCenter);
      head->SetTransparent(true);
    }
    Field(QStringLiteral("Name"), 10, 580, taLeftJustify);
    Field(QStringLiteral("Sum"), 590, 170, taRightJustify);
    Label(PageFooterPP, QStringLiteral("Подвал страницы"), 10, 10, 300);
    Label(FooterPP, QStringLiteral("Итого:"), 400, 10, 180)->SetAlignment(taRightJustify);
    // The width is 167, not the column's 170: the right edge falls at 757, where a right-aligned
    // sum in a framed field also ends, 3 pixels inside its frame at 760.
    Total = Label(FooterPP, QString(), 590, 10, 167);
    Total->SetAlignment(taRightJustify);
    // The caption is set just before the footer band prints, when the rows have been added up. Set
    // any earlier, it would show a sum that is not complete.
    FooterPP->BeforePrint = [this](TPrintPanel&) { Total->SetCaption(QString::number(GetSum(QStringLiteral("Sum")))); };
    SetSumFields({QStringLiteral("Sum")});
  }
  void AddRows(int Count) {
    for (int i = 1; i <= Count; ++i)
      Rows.AppendRecord({Variant(QStringLiteral("Строка %1").arg(i)), Variant(double(100 * i))});
  }
  void BeforePrint() override { ++BeforePrints; }
  TprLabel* Label(TPrintPanel* Band, const QString& Caption, int X, int Y, int Width) {
    auto* label = new TprLabel(Band, Caption);
    // Automatic sizing goes off before the rectangle is set, so that the label keeps the given
    // width. Centred and right-aligned captions are placed by that width.
    label->SetAutoSize(false);
    label->setGeometry(X, Y, Width, 20);
    return label;
  }
  void Field(const QString& Name, int X, int Width, TAlignment Alignment) {
    prtest::FramedField(DetailPP, &RowsDS, Name, X, Width, 40, Alignment);
  }
  TMTable Rows;
  // Declared after Rows, so the table is constructed before the data source receives its address
  // and is destroyed after it.
  TDataSource RowsDS{&Rows};
  TprLabel* Total;
  int BeforePrints = 0;
};

// A base line within a printer pixel (a picture keeps a fraction of its own).
bool NearY(qreal A, qreal B) { return qAbs(A - B) <= 1; }

// Counts detail rows by their name text; the sums, heads and footers of the invoice do not begin
// with this word, so a row counts once.
int CountRows(const QStringList& Texts) {
  int n = 0;
  for (const QString& t : Texts)
    n += t.startsWith(QStringLiteral("Строка")) ? 1 : 0;
  return n;
}

// At the default 600 dpi geometry the printable height is 1079 screen pixels; the default bottom
// margin of 1000 layout units takes 38 of them.
class PrFormTest : public ::testing::Test {
protected:
  // Printer selection and orientation are global state, so each test starts by setting both.
  void SetUp() override {
    SystemPrinter().SelectPrinter(-1);
    SystemPrinter().SetOrientation(QPageLayout::Portrait);
    // From here on a form prints into Box, where the test can read the pages. The printer that was
    // global before is kept for TearDown().
    FPrevious = ReplacePreviewPrinter(Box.Printer());
    Box.OnBeforeOpenPreview = [this] { ++Previews; };
  }
  // Runs before the fixture's members are destroyed, so the global printer does not stay pointed
  // at the one that belongs to Box.
  void TearDown() override { ReplacePreviewPrinter(FPrevious); }
  TPrinterPreview& P() { return *Box.Printer(); }
  QList<TDrawn> Page(int Index) { return Walk(P().GetPagePicture(Index)); }
  // The base line of a label's text whose top lies Y screen pixels down the page.
  static int BaseLine(int Y) { return ScreenToPrinterY(Y) + Ascent(); }
  // The ascent is measured on the printing version of a 13 pixel Times New Roman, the font the
  // labels are expected to print in. BaseLine(40), for instance, is 250 printer pixels plus this
  // ascent.
  static int Ascent() {
    QFont f(QStringLiteral("Times New Roman"));
    f.setPixelSize(13);
    return QFontMetrics(PrintCanvasFont(f)).ascent();
  }
  // Must stay ahead of Box: members are constructed in this order, so the fake backend is in place
  // before the preview box exists and outlives it.
  TFakePrinterBackend None;
  TAmbPreviewBox Box;
  TPrinterPreview* FPrevious = nullptr;
  int Previews = 0;
};

TEST_F(PrFormTest, BandsFollowOneAnotherWithRowsAndTotal) {
  TInvoiceForm form;
  form.Title = QStringLiteral("Счет\rна оплату");
  form.AddRows(3);
  ASSERT_TRUE(form.PrintDocument());
  EXPECT_EQ(form.BeforePrints, 1);
  EXPECT_EQ(Previews, 1);
  ASSERT_EQ(P().PageCount(), 1);
  EXPECT_TRUE(P().GetTitle().endsWith(QStringLiteral(" - Счет"))) << P().GetTitle().toStdString();
  // Printable height less the bottom margin less the page footer's height: 1001 screen pixels.
  // Rows have to end above this line.
  EXPECT_EQ(form.BodyBottom(), 1079 - 38 - 40);

  const QList<TDrawn> page = Page(0);
  EXPECT_EQ(Texts(page), (QStringList{QStringLiteral("Счет на оплату № 15 от 17.12.2026"), QStringLiteral("Наименование"),
                                      QStringLiteral("Сумма"), QStringLiteral("Строка 1"), QStringLiteral("100"),
                                      QStringLiteral("Строка 2"), QStringLiteral("200"), QStringLiteral("Строка 3"),
                                      QStringLiteral("300"), QStringLiteral("Итого:"), QStringLiteral("600")}))
      << "the page footer is printed at page breaks only";
  // Title at 0, page header at 40, rows from 80 every 40, the footer after them.
  EXPECT_PRED2(NearY, FindText(page, QStringLiteral("Счет на оплату № 15 от 17.12.2026"))->At.y(), BaseLine(10));
  EXPECT_PRED2(NearY, FindText(page, QStringLiteral("Наименование"))->At.y(), BaseLine(60));
  QFont f(QStringLiteral("Times New Roman"));
  f.setPixelSize(13);
  const QFontMetrics fm(PrintCanvasFont(f));
  // A negative leading counts as zero, so the line height does not drop below the font's own
  // height.
  const int lineHeight = fm.height() + qMax(0, fm.leading());
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    const int top = ScreenToPrinterY(80 + 40 * (i - 1));
    // Row text is centred vertically in its band. Row 1 spans screen pixels 80 to 120, which is
    // 500 to 750 on the printer, so its base line is 500 + (250 - lineHeight) / 2 + ascent.
    const int centred = top + (ScreenToPrinterY(80 + 40 * i) - top - lineHeight) / 2 + fm.ascent();
    auto name = FindText(page, QStringLiteral("Строка %1").arg(i));
    // The field starts at x = 10 and its text 3 pixels further in.
    EXPECT_PRED2(Near, name->At, QPointF(ScreenToPrinterX(13), centred));
    const QString sum = QString::number(100 * i);
    // The right edge is fixed at 757 (590 + 170 - 3), so the start of the text moves left with the
    // width of the number.
    EXPECT_PRED2(Near, FindText(page, sum)->At, QPointF(ScreenToPrinterX(757) - fm.horizontalAdvance(sum), centred));
  }
  // Three rows end at 80 + 3 * 40 = 200, the footer band starts there and its label lies 10 pixels
  // down.
  EXPECT_PRED2(NearY, FindText(page, QStringLiteral("Итого:"))->At.y(), BaseLine(210));
  // Field names are matched without regard to case, and a name that is not summed gives 0 instead
  // of an error.
  EXPECT_EQ(form.GetSum(QStringLiteral("sum")), 600);
  EXPECT_EQ(form.GetSum(QStringLiteral("Нет")), 0);
  EXPECT_EQ(form.RowCount, 3);
}

TEST_F(PrFormTest, PageBreaksAndTheLastRowWithTheFooter) {
  // Row n starts at 80 + 40 * (n - 1), so row 23 covers 960 to 1000. A page footer of 41 puts the
  // body bottom at 1000 and the row moves; one of 40 puts it at 1001 and the row stays. The footer
  // band may run past the body bottom, because no page footer prints on the last page: after 23
  // rows a height of 40 ends at 1040 and stays, while 45 ends at 1045 and needs a new page.
  struct Row {
    const char* Name;
    int PageFooterHeight;
    int FooterHeight;
    bool KeepLast;
    int Rows;
    int RowsOnFirst;
    int FooterPage;
  } rows[] = {
      // Body bottom 1000: the row at 960 reaches it exactly and moves on.
      {"a row reaching the body bottom moves", 41, 40, false, 30, 22, 2},
      {"one pixel more keeps it", 40, 40, false, 30, 23, 2},
      {"the last row goes with the footer", 40, 45, true, 23, 22, 2},
      {"without it the footer goes alone", 40, 45, false, 23, 23, 2},
      {"a footer that fits stays", 40, 40, false, 23, 23, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    TInvoiceForm form;
    // The heights are changed before printing, since the body bottom and the page breaks follow
    // from them.
    form.PageFooterPP->resize(768, r.PageFooterHeight);
    form.FooterPP->resize(768, r.FooterHeight);
    form.KeepLastRowWithFooter = r.KeepLast;
    form.AddRows(r.Rows);
    ASSERT_TRUE(form.PrintDocument());
    ASSERT_EQ(P().PageCount(), r.FooterPage);
    const QStringList first = Texts(Page(0));
    const QStringList second = r.FooterPage == 2 ? Texts(Page(1)) : QStringList();
    EXPECT_EQ(CountRows(first), r.RowsOnFirst);
    // No row may be lost or printed twice at the break, whichever page it lands on.
    EXPECT_EQ(CountRows(first) + CountRows(second), r.Rows);
    EXPECT_EQ((r.FooterPage == 1 ? first : second).contains(QStringLiteral("Итого:")), true);
    EXPECT_EQ(first.contains(QStringLiteral("Подвал страницы")), r.FooterPage == 2) << "printed at the break";
    EXPECT_FALSE(second.contains(QStringLiteral("Подвал страницы")));
    EXPECT_EQ(second.contains(QStringLiteral("Наименование")), r.FooterPage == 2) << "the page header repeats";
    EXPECT_FALSE(second.contains(QStringLiteral("Счет на оплату № 15 от 17.12.2026")));
  }
}

TEST_F(PrFormTest, NoRowsStillPrintsTitleHeaderAndFooter) {
  TInvoiceForm form;
  // An empty table is not a failure: the document prints with no detail rows and a total of 0.
  ASSERT_TRUE(form.PrintDocument());
  ASSERT_EQ(P().PageCount(), 1);
  EXPECT_EQ(Texts(Page(0)), (QStringList{QStringLiteral("Счет на оплату № 15 от 17.12.2026"), QStringLiteral("Наименование"),
                                         QStringLiteral("Сумма"), QStringLiteral("Итого:"), QStringLiteral("0")}));
}

TEST_F(PrFormTest, CopiesRepeatTheWholeDocumentWithTotalsFromZero) {
  TInvoiceForm form;
  form.CopyCount = 3;
  form.AddRows(2);
  ASSERT_TRUE(form.PrintDocument());
  // The copies do not share a sheet: each starts on a page of its own, even though two rows leave
  // most of the page free.
  ASSERT_EQ(P().PageCount(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const QStringList texts = Texts(Page(i));
    EXPECT_TRUE(texts.contains(QStringLiteral("Счет на оплату № 15 от 17.12.2026")));
    EXPECT_EQ(CountRows(texts), 2);
    // 100 + 200 for every copy. Sums carried over from the copy before would give 600 on the
    // second page.
    EXPECT_TRUE(texts.contains(QStringLiteral("300")));
  }
  EXPECT_EQ(form.CurrentCopy, 3);
}

TEST_F(PrFormTest, PageNumbersAtTheBottomSkipTheFirstPage) {
  TInvoiceForm form;
  form.Pagination.Enabled = true;  // at the bottom, centred
  form.AddRows(30);
  ASSERT_TRUE(form.PrintDocument());
  // The line of page numbers takes another 15 pixels from the body, which leaves 986. Rows then
  // end at 960 at the latest, so 22 of the 30 fit on the first page.
  EXPECT_EQ(form.BodyBottom(), 1079 - 38 - 15 - 40);
  ASSERT_EQ(P().PageCount(), 2);
  // The list is searched for a whole text equal to "1", so "100" or a row name ending in 1 does
  // not match.
  EXPECT_FALSE(Texts(Page(0)).contains(QStringLiteral("1")));
  const auto number = FindText(Page(1), QStringLiteral("2"));
  ASSERT_TRUE(number);
  const QFontMetrics fm(PrintCanvasFont(form.font()));
  EXPECT_EQ(number->PixelSize, 83);
  // The number is centred on the page width, and its top lies right below the 40 pixel page footer
  // that starts at the body bottom.
  EXPECT_PRED2(Near, number->At,
               QPointF((P().GetPageWidth() - fm.horizontalAdvance(QStringLiteral("2"))) / 2,
                       ScreenToPrinterY(form.BodyBottom() + 40) + fm.ascent()));
}

TEST_F(PrFormTest, TopMarginFromTheFormTag) {
  TInvoiceForm form(500);
  form.PrintDocument();
  // 500 layout units are 19 screen pixels.
  EXPECT_PRED2(NearY, FindText(Page(0), QStringLiteral("Счет на оплату № 15 от 17.12.2026"))->At.y(), BaseLine(19 + 10));
}

TEST_F(PrFormTest, SecondDocumentOnlyInsideABatch) {
  TInvoiceForm form;
  form.AddRows(1);
  // The test opens a job by hand, so the form finds the printer busy. It must refuse before
  // calling BeforePrint().
  P().BeginDoc();
  EXPECT_FALSE(form.PrintDocument()) << "a job is being recorded";
  EXPECT_EQ(form.BeforePrints, 0);
  P().EndDoc();
  // Ending the hand-made job may have counted a preview; the batch below is counted from zero.
  Previews = 0;

  TInvoiceForm other;
  other.AddRows(2);
  // Inside a batch both documents go into one job. The preview waits for EndBatch() and opens
  // once, and the second document still starts on a new page.
  P().BeginBatch();
  EXPECT_TRUE(form.PrintDocument());
  EXPECT_TRUE(other.PrintDocument());
  EXPECT_EQ(Previews, 0);
  P().EndBatch();
  EXPECT_EQ(Previews, 1);
  ASSERT_EQ(P().PageCount(), 2);
  EXPECT_EQ(CountRows(Texts(Page(0))), 1);
  EXPECT_EQ(CountRows(Texts(Page(1))), 2);
}

// A title form of one band: a label at (10, 10).
class TReceiptForm : public TPrTitleForm {
public:
  TReceiptForm() {
    TitlePP->SetQuery(nullptr);
    auto* label = new TprLabel(TitlePP, QStringLiteral("Квитанция"));
    label->SetAutoSize(false);
    label->setGeometry(10, 10, 300, 20);
    ++Alive;
  }
  ~TReceiptForm() override { --Alive; }
  // The base class handles the key first; the override just records it, so that a test can see
  // which keys arrived.
  void SetDocKey(int Key) override {
    TPrTitleForm::SetDocKey(Key);
    Keys << Key;
  }
  void PrepareTitle() override { ++Prepared; }
  // The mode is noted while the print is running, because it is put back before the caller gets
  // control again.
  void BeforePrint() override { ModeSeen = PreviewPrinter()->PreviewMode; }
  // These records are static because the print entry points may create and destroy the form
  // themselves, leaving no object to ask. They keep their values between tests, so a test resets
  // those it relies on.
  static inline int Alive = 0;
  static inline int Prepared = 0;
  static inline QList<int> Keys;
  static inline bool ModeSeen = false;
};

TEST_F(PrFormTest, TwoCopiesOnOneSheetAroundADashedLine) {
  TReceiptForm form;
  form.PrintTwoCopies();
  ASSERT_EQ(P().PageCount(), 1);
  const QList<TDrawn> page = Page(0);
  QList<qreal> ys;
  for (const TDrawn& d : page)
    if (d.Kind == QLatin1String("text"))
      ys << d.At.y();
  // Mid-page 3372 and the gap of 400 layout units (96 printer pixels).
  const int lineY = 6744 / 2 + 96;
  ASSERT_EQ(ys.size(), 2);
  EXPECT_PRED2(NearY, ys[0], BaseLine(10));
  // The second copy is laid out as if the page began at the cut line: printer pixel 3468 is screen
  // pixel 555, so its label lies at 565.
  EXPECT_PRED2(NearY, ys[1], BaseLine(PrinterToScreenY(lineY) + 10));
  int dashes = 0;
  qreal lastEnd = 0;
  for (const TDrawn& d : page)
    if (d.Kind != QLatin1String("text") && d.Bounds.height() == 0) {
      // A dash is a flat horizontal line on the cut line, and the dashes start every 90 printer
      // pixels from the left edge.
      EXPECT_EQ(d.Bounds.top(), lineY);
      EXPECT_EQ(d.PenWidth, 3);
      EXPECT_EQ(d.Bounds.left(), 90 * dashes);
      lastEnd = d.Bounds.right();
      ++dashes;
    }
  // 4675 / 90 gives 51, plus the one at 0 makes 52 dashes. The last starts at 4590 and has to
  // reach at least 4616, so the line crosses the whole sheet.
  EXPECT_EQ(dashes, (4676 - 1) / 90 + 1);
  EXPECT_GE(lastEnd, 4676 - 60);
}

TEST_F(PrFormTest, RunAndPrintByKeySetThePreviewModeForOnePrint) {
  TFakePrinterBackend office({Printer("Office")});
  // The mode starts as false, so the true seen during the print can come only from the argument of
  // RunPrintMode().
  P().PreviewMode = false;
  TReceiptForm::ModeSeen = false;
  EXPECT_TRUE(TPrForm::RunPrintMode([] { return std::make_unique<TReceiptForm>(); }, true));
  EXPECT_TRUE(TReceiptForm::ModeSeen);
  EXPECT_FALSE(P().PreviewMode) << "put back";
  EXPECT_EQ(TReceiptForm::Alive, 0) << "the form made for the print is gone";

  // By key: the program's grid default decides the mode; a key below 1 prints a blank title.
  PrnDefaultShowPreview = [] { return true; };
  TReceiptForm::Keys.clear();
  TReceiptForm::Prepared = 0;
  // The key 0 is still passed to SetDocKey(), and PrepareTitle() runs once to fill the blank
  // title.
  TPrTitleForm::PrintByKey([] { return std::make_unique<TReceiptForm>(); }, 0);
  // The hook is global and is cleared again, so that later prints do not take their mode from it.
  PrnDefaultShowPreview = nullptr;
  EXPECT_TRUE(TReceiptForm::ModeSeen);
  EXPECT_FALSE(P().PreviewMode);
  EXPECT_EQ(TReceiptForm::Keys, QList<int>{0});
  EXPECT_EQ(TReceiptForm::Prepared, 1);
  EXPECT_EQ(Texts(Page(0)), QStringList{QStringLiteral("Квитанция")});
  EXPECT_EQ(TReceiptForm::Alive, 0);

  // A plain title form by key: its band CopyCount times, a page each.
  P().PreviewMode = true;
  TReceiptForm ready;
  ready.CopyCount = 2;
  TPrTitleForm::PrintByKeyEx([] { return std::make_unique<TReceiptForm>(); }, 7, &ready);
  EXPECT_EQ(TReceiptForm::Keys.last(), 7);
  ASSERT_EQ(P().PageCount(), 2);
  EXPECT_EQ(Texts(Page(1)), QStringList{QStringLiteral("Квитанция")});
  EXPECT_EQ(TReceiptForm::Alive, 1) << "a form handed in stays";
}

// A document read by key from the database: its title and detail queries take the parameter Key.
class TActForm : public TPrDetailForm {
public:
  TActForm() {
    // Parameter checking is on before the text is set, so :Key is taken as a parameter, while the
    // double colon stays a PostgreSQL cast.
    TitleQR->SetParamCheck(true);
    TitleQR->SQL().SetText(QStringLiteral("select 'Акт № ' || :Key::text as caption"));
    DetailQR->SetParamCheck(true);
    // The key also sets the number of rows: key 3 gives the numbers 1 to 3 and so three detail
    // rows.
    DetailQR->SQL().SetText(QStringLiteral("select 'Работа ' || n as name from generate_series(1, :Key::int) n"));
    Bind(TitlePP, TitleDS.get(), QStringLiteral("caption"));
    Bind(DetailPP, DetailDS.get(), QStringLiteral("name"));
  }
  static void Bind(TPrintPanel* Band, TDataSource* Source, const QString& Field) {
    auto* text = new TprDBText(Band);
    text->setGeometry(10, 10, 300, 20);
    text->SetDataSource(Source);
    text->SetDataField(Field);
  }
};

// A title form whose query is narrowed by its key field.
class TCardForm : public TPrTitleForm {
public:
  TCardForm() {
    // The query has no parameter and returns both rows. KeyFieldName is what narrows it to the row
    // whose id equals the key, so key 2 prints the second name.
    TitleQR->SQL().SetText(QStringLiteral("select * from (values (1, 'Первый'), (2, 'Второй')) v(id, name)"));
    KeyFieldName = QStringLiteral("id");
    TActForm::Bind(TitlePP, TitleDS.get(), QStringLiteral("name"));
  }
};

TEST_F(PrFormTest, PrintByKeyReadsTheDocumentFromTheDatabase) {
  TFakePrinterBackend office({Printer("Office")});
  amb::test::OpenCurrentOnTest();
  // The form is handed in rather than made by the factory, so its queries can still be examined
  // after the print.
  TActForm act;
  TPrTitleForm::PrintByKeyEx([] { return std::make_unique<TActForm>(); }, 3, &act);
  ASSERT_EQ(P().PageCount(), 1);
  EXPECT_EQ(Texts(Page(0)), (QStringList{QStringLiteral("Акт № 3"), QStringLiteral("Работа 1"), QStringLiteral("Работа 2"),
                                         QStringLiteral("Работа 3")}));
  EXPECT_FALSE(act.TitleQR->Active()) << "the print closes the band query it opened";
  EXPECT_TRUE(act.DetailQR->Active()) << "the detail query stays open";
  // The next key reads the next document.
  TPrTitleForm::PrintByKeyEx([] { return std::make_unique<TActForm>(); }, 1, &act);
  // The detail query was left open with the rows of key 3; a single row here shows that it was
  // read again for the new key.
  EXPECT_EQ(Texts(Page(0)), (QStringList{QStringLiteral("Акт № 1"), QStringLiteral("Работа 1")}));

  TPrTitleForm::PrintByKeyEx([] { return std::make_unique<TCardForm>(); }, 2);
  EXPECT_EQ(Texts(Page(0)), QStringList{QStringLiteral("Второй")});
}

TEST_F(PrFormTest, TitleAndDataLabelFonts) {
  TInvoiceForm form;
  EXPECT_EQ(form.TitleFont(), form.TitlePP->font());
  // The invoice's own labels carry no Tag, so the data font falls back to the font of the form.
  EXPECT_EQ(form.LabelFont(), form.font()) << "no label with a Tag above 0";
  auto* first = form.Label(form.TitlePP, QStringLiteral("Плательщик"), 10, 40, 200);
  auto* last = form.Label(form.FooterPP, QStringLiteral("Получатель"), 10, 20, 200);
  auto* plain = form.Label(form.FooterPP, QStringLiteral("Подпись"), 300, 20, 200);
  first->setProperty("Tag", 1);
  last->setProperty("Tag", 2);
  QFont small(QStringLiteral("Arial"));
  small.setPixelSize(9);
  last->setFont(small);
  // The tagged labels differ at this point, which shows which of them is asked: the one in the
  // footer, not the one in the title.
  EXPECT_EQ(form.LabelFont(), small) << "the last label whose Tag is above 0";

  QFont blank(QStringLiteral("Courier New"));
  blank.setPixelSize(15);
  QFont data(QStringLiteral("Arial"));
  data.setPixelSize(11);
  data.setBold(true);
  form.SetTitleFont(blank);
  form.SetLabelFont(data);
  EXPECT_EQ(form.TitleFont(), blank);
  EXPECT_EQ(form.TitlePP->font(), blank);
  // Setting the data font reaches the tagged labels in both bands, whatever font they had before.
  EXPECT_EQ(first->font(), data);
  EXPECT_EQ(last->font(), data);
  EXPECT_NE(plain->font(), data) << "a label of Tag 0 keeps its font";
  // The data font prints.
  form.AddRows(1);
  ASSERT_TRUE(form.PrintDocument());
  EXPECT_EQ(FindText(Page(0), QStringLiteral("Получатель"))->PixelSize, PrintCanvasFont(data).pixelSize());
}

// Does not use the fixture, so the global printer keeps its own window and PrintDocument() opens
// it as a modal dialog.
TEST(PrFormScreen, PreviewOfABandForm) {
  TFakePrinterBackend office({Printer("Office")});
  SystemPrinter().SelectPrinter(-1);
  SystemPrinter().SetOrientation(QPageLayout::Portrait);
  TPrinterPreview* p = PreviewPrinter();
  p->PreviewMode = true;
  TInvoiceForm form;
  form.Title = QStringLiteral("Счет на оплату");
  form.Pagination.Enabled = true;
  form.AddRows(6);
  bool shown = false;
  // Registered before printing, because PrintDocument() does not return until the window is
  // closed. The handler therefore has to trigger BtnClose itself.
  amb::test::onModal([&](QWidget* Window) {
    auto* f = qobject_cast<TPreviewForm*>(Window);
    ASSERT_TRUE(f);
    shown = true;
    EXPECT_TRUE(f->windowTitle().endsWith(QStringLiteral(" - Счет на оплату")));
    EXPECT_EQ(f->Status->currentMessage(), QStringLiteral("Страница 1 из 1"));
    f->resize(900, 1000);
    f->mniWidth->trigger();
    // Lets the new size and scale take effect before the picture is taken.
    QApplication::processEvents();
    EXPECT_TRUE(amb::test::grabPng(f, amb::test::screensFolder() + QStringLiteral("/band-form.png")));
    f->BtnClose->trigger();
  });
  EXPECT_TRUE(form.PrintDocument());
  // Without this check the test would also pass if the window never opened, since the checks in
  // the handler would not run.
  EXPECT_TRUE(shown);
  // Delivers the deferred deletion of the closed window while the fake printer backend still
  // exists.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
