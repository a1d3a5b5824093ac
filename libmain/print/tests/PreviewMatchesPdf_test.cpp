#include "GuiTest.h"
#include "MTable.h"
#include "PrForm.h"
#include "PreviewForm.h"
#include "PrintTestSupport.h"
#include "PrintTestTools.h"
#include "ScriptedPrompter.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QXmlStreamReader>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolBar>

using namespace prtest;

// A clerk reads in the preview what the PDF file holds: every text of each sheet shown legibly,
// at the place the PDF has it, and nothing the PDF has left out of the sheet.
namespace {

constexpr TAmbFrameTypes kBox = AmbFrTop | AmbFrBottom | AmbFrLeft | AmbFrRight;

// Transparent, as the programs' forms have them: no fill goes before the text, so a text that
// comes before any frame line carries no pen of its own in the recorded page.
TprLabel* Label(TPrintPanel* Band, int X, int Y, int W, int H, const QString& Caption, TAmbFrameTypes Frame = 0) {
  auto* label = new TprLabel(Band, Caption);
  label->SetAutoSize(false);
  label->setGeometry(X, Y, W, H);
  label->SetFrameType(Frame);
  label->SetTransparent(true);
  return label;
}

// A payment order's title band: the form's code in a box at the top right is its first text,
// drawn before any frame line has set a pen; two columns of captions and values; texts wrapped
// over lines.
class TOrderForm : public TPrTitleForm {
public:
  TOrderForm() {
    TPrintPanel* b = TitlePP;
    b->SetQuery(nullptr);
    b->resize(760, 330);
    Label(b, 650, 10, 100, 20, QStringLiteral("0401060"), kBox)->SetAlignment(taCenter);
    QFont bold = b->font();
    bold.setBold(true);
    Label(b, 10, 50, 300, 20, QStringLiteral("ПЛАТЕЖНОЕ ПОРУЧЕНИЕ № 15"))->setFont(bold);
    Label(b, 350, 50, 120, 20, QStringLiteral("17.12.2026"), AmbFrBottom)->SetAlignment(taCenter);
    Label(b, 350, 70, 120, 20, QStringLiteral("Дата"))->SetAlignment(taCenter);
    Label(b, 10, 100, 125, 40, QStringLiteral("Сумма прописью"), AmbFrTop | AmbFrBottom);
    TprLabel* words = Label(b, 135, 100, 615, 40,
                            QStringLiteral("Сто пятьдесят две тысячи четыреста рублей 00 копеек, в том числе налог "
                                           "на добавленную стоимость двадцать пять тысяч четыреста рублей"),
                            AmbFrTop | AmbFrBottom);
    words->SetWordWrap(true);
    Label(b, 10, 140, 40, 20, QStringLiteral("ИНН"), AmbFrBottom);
    Label(b, 50, 140, 200, 20, QStringLiteral("5902290123"), AmbFrBottom | AmbFrRight);
    Label(b, 490, 140, 70, 40, QStringLiteral("Сумма"), AmbFrLeft | AmbFrRight | AmbFrBottom);
    Label(b, 560, 140, 190, 40, QStringLiteral("152400-00"), AmbFrBottom)->SetAlignment(taRightJustify);
    Label(b, 10, 160, 480, 40, QStringLiteral("Управление образования администрации города"));
    Label(b, 10, 200, 480, 20, QStringLiteral("Плательщик"), AmbFrBottom);
    Label(b, 490, 180, 70, 40, QStringLiteral("Сч. №"), AmbFrLeft | AmbFrRight | AmbFrBottom);
    Label(b, 560, 180, 190, 40, QStringLiteral("40204810800000000123"), AmbFrBottom);
    TprLabel* purpose = Label(b, 10, 230, 740, 60,
                              QStringLiteral("Оплата электроэнергии за октябрь 2026 г. по договору Э-17/2026 от "
                                             "10.01.2026, счет № 1184 от 31.10.2026, в том числе НДС 20 % - 25400-00"));
    purpose->SetWordWrap(true);
    Label(b, 10, 290, 740, 20, QStringLiteral("Назначение платежа"), AmbFrBottom);
  }
};

// A register on landscape sheets: framed headings wrapped in their cells on every sheet, a row
// per line of an in-memory table, page numbers, the total at the end. Wide, it adds the
// accounts past a sheet's width for a print cut into sheets, which numbers them itself.
class TRegisterForm : public TPrDetailForm {
public:
  explicit TRegisterForm(bool Wide = false) {
    Orientation = 1;
    Pagination.Enabled = !Wide;
    if (Wide)
      BMargin = 0;
    const int width = Wide ? 1510 : 1000;
    Rows.CreateField(QStringLiteral("Name"), ftString, 80);
    Rows.CreateField(QStringLiteral("Sum"), ftFloat);
    Rows.CreateField(QStringLiteral("Deb"), ftString, 40);
    Rows.CreateField(QStringLiteral("Cre"), ftString, 40);
    Rows.Open();
    for (int i = 1; i <= 36; ++i)
      Rows.AppendRecord({Variant(QStringLiteral("Охрана объекта № %1 за декабрь").arg(i)), Variant(1000.0 * i + 0.5),
                         Variant(QStringLiteral("00201040000000000244-302.2%1-221").arg(i % 10)),
                         Variant(QStringLiteral("00201040000000000500-201.1%1-221").arg(i % 10))});
    TitlePP->SetQuery(nullptr);
    DetailPP->SetQuery(&Rows);
    TitlePP->resize(width, 40);
    QFont bold = TitlePP->font();
    bold.setBold(true);
    Label(TitlePP, 10, 10, 600, 20, QStringLiteral("РЕЕСТР СЧЕТОВ ЗА ДЕКАБРЬ 2026 г."))->setFont(bold);
    PageHeaderPP->resize(width, 50);
    DetailPP->resize(width, 24);
    // The accounts begin past the first sheet's printable width (1002 screen pixels).
    const struct {
      const char* Caption;
      const char* Field;
      int X, W;
      TAlignment Alignment;
    } columns[] = {{"№ п/п", nullptr, 10, 50, taLeftJustify},
                   {"Наименование товара (описание выполненных работ, оказанных услуг)", "Name", 60, 500, taLeftJustify},
                   {"Сумма налога, предъявляемая покупателю", nullptr, 560, 150, taLeftJustify},
                   {"Стоимость с налогом - всего", "Sum", 710, 150, taRightJustify},
                   {"Дебет", "Deb", 1010, 250, taLeftJustify},
                   {"Кредит", "Cre", 1260, 250, taLeftJustify}};
    for (const auto& c : columns) {
      if (c.X >= width)
        continue;
      TprLabel* head = Label(PageHeaderPP, c.X, 0, c.W, 50, QString::fromUtf8(c.Caption), kBox);
      head->SetWordWrap(true);
      head->SetAlignment(taCenter);
      head->SetLayout(tlCenter);
      if (c.Field)
        Field(QString::fromLatin1(c.Field), c.X, c.W, c.Alignment);
    }
    PageFooterPP->resize(width, 30);
    Label(PageFooterPP, 10, 5, 300, 20, QStringLiteral("Продолжение на следующем листе"));
    FooterPP->resize(width, 30);
    Label(FooterPP, 400, 5, 300, 20, QStringLiteral("Всего к оплате:"))->SetAlignment(taRightJustify);
    Label(FooterPP, 710, 5, 150, 20, QStringLiteral("666018,00"))->SetAlignment(taRightJustify);
  }

private:
  void Field(const QString& Name, int X, int Width, TAlignment Alignment) {
    prtest::FramedField(DetailPP, &RowsDS, Name, X, Width, 24, Alignment);
  }
  TMTable Rows;
  TDataSource RowsDS{&Rows};
};

// A text as a sheet shows it: where its base line begins, millimetres from the sheet's top-left
// corner, and whether it reads on white paper.
struct TSeenText {
  QString Text;
  QPointF At;
  bool Legible = false;
};

struct TSeenSheet {
  QSizeF Size;  // millimetres
  QList<TSeenText> Texts;
};

// Keeps each text with the pen it is drawn in.
class TSheetEngine final : public TProbeEngine {
public:
  QList<TSeenText> Seen;
  void drawTextItem(const QPointF& At, const QTextItem& Item) override {
    const QPen pen = painter()->pen();
    const QColor color = pen.color();
    const bool legible =
        pen.style() != Qt::NoPen && color.alphaF() * painter()->opacity() >= 0.5 && qGray(color.rgb()) < 160;
    Seen.append({Item.text(), painter()->combinedTransform().map(At), legible});
  }
};

class TSheetDevice final : public TProbeDevice {
public:
  TSheetEngine Sheet;
  QPaintEngine* paintEngine() const override { return const_cast<TSheetEngine*>(&Sheet); }
};

// The sheet of the preview box as its panel paints it on the screen.
TSeenSheet SeenOnSheet(TAmbPreviewBox* Box) {
  QWidget* panel = Box->DrawPanel();
  TSheetDevice device;
  panel->render(&device);
  // The panel shows the whole physical sheet, the printable area at the printer's offsets.
  const TPrinterGeometry g = Box->SheetGeometry();
  const double sheetW = (g.PagePixels.width() + 2.0 * g.OffsetPixels.x()) * 25.4 / g.DpiX;
  const double sheetH = (g.PagePixels.height() + 2.0 * g.OffsetPixels.y()) * 25.4 / g.DpiY;
  TSeenSheet sheet{QSizeF(sheetW, sheetH), {}};
  for (TSeenText t : device.Sheet.Seen) {
    t.At = QPointF(t.At.x() * sheetW / panel->width(), t.At.y() * sheetH / panel->height());
    sheet.Texts << t;
  }
  return sheet;
}

struct TPdfWord {
  QString Text;
  QRectF Box;  // millimetres from the page's top-left corner
  bool Taken = false;
};

struct TPdfSheet {
  QSizeF Size;
  QList<TPdfWord> Words;
};

QList<TPdfSheet> PdfSheets(const QString& File) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), File, QStringLiteral("-")});
  p.waitForFinished(60000);
  QXmlStreamReader xml(p.readAllStandardOutput());
  const double mm = 25.4 / 72;
  QList<TPdfSheet> pages;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement)
      continue;
    const QXmlStreamAttributes a = xml.attributes();
    const auto at = [&](const char* Name) { return a.value(QLatin1String(Name)).toDouble() * mm; };
    if (xml.name() == QLatin1String("page")) {
      pages.append({QSizeF(at("width"), at("height")), {}});
    } else if (xml.name() == QLatin1String("word") && !pages.isEmpty()) {
      const QRectF box(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax")));
      pages.last().Words.append({xml.readElementText(), box});
    }
  }
  return pages;
}

// Within a stroke of a pen on paper.
constexpr double kSlackMm = 1.5;

// The legible texts of the sheet not found in the PDF page at their place, then the PDF's words
// the sheet does not show. A text's first word begins where the text does; each next word is the
// next one on its line.
std::pair<QStringList, QStringList> Differences(const TSeenSheet& Sheet, TPdfSheet Page) {
  QStringList shownOnly;
  for (const TSeenText& t : Sheet.Texts) {
    const QStringList words = t.Text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!t.Legible || words.isEmpty())
      continue;
    QList<qsizetype> taken;
    for (qsizetype i = 0; i < Page.Words.size() && taken.isEmpty(); ++i) {
      const TPdfWord& w = Page.Words[i];
      if (!w.Taken && w.Text == words[0] && qAbs(w.Box.left() - t.At.x()) <= kSlackMm &&
          t.At.y() >= w.Box.top() - kSlackMm / 3 && t.At.y() <= w.Box.bottom() + kSlackMm / 3)
        taken << i;
    }
    for (qsizetype k = 1; k < words.size() && taken.size() == k; ++k) {
      const QRectF previous = Page.Words[taken.last()].Box;
      qsizetype next = -1;
      for (qsizetype i = 0; i < Page.Words.size(); ++i) {
        const TPdfWord& w = Page.Words[i];
        if (w.Taken || taken.contains(i) || qAbs(w.Box.bottom() - previous.bottom()) > kSlackMm / 3 ||
            w.Box.left() < previous.right() - kSlackMm / 3 || w.Box.left() > previous.right() + 2 * kSlackMm)
          continue;
        if (next < 0 || w.Box.left() < Page.Words[next].Box.left())
          next = i;
      }
      if (next >= 0 && Page.Words[next].Text == words[k])
        taken << next;
    }
    if (taken.size() == words.size()) {
      for (qsizetype i : taken)
        Page.Words[i].Taken = true;
    } else {
      shownOnly << QStringLiteral("%1 (%2; %3 mm)").arg(t.Text).arg(t.At.x(), 0, 'f', 1).arg(t.At.y(), 0, 'f', 1);
    }
  }
  QStringList pdfOnly;
  for (const TPdfWord& w : Page.Words)
    if (!w.Taken)
      pdfOnly << QStringLiteral("%1 (%2; %3 mm)").arg(w.Text).arg(w.Box.left(), 0, 'f', 1).arg(w.Box.bottom(), 0, 'f', 1);
  return {shownOnly, pdfOnly};
}

void Click(TPreviewForm* Form, QAction* Button) {
  QWidget* button = Form->ToolBar->widgetForAction(Button);
  ASSERT_TRUE(button && button->isEnabled()) << Button->text().toStdString();
  QTest::mouseClick(button, Qt::LeftButton);
}

TEST(PreviewMatchesPdf, EachSheetShowsWhatItsPdfPageHolds) {
  const struct {
    const char* Name;
    TPrFormClass Make;
    bool Cut;  // the page wider than a sheet, cut into sheets as a table with "Резать столбцы"
    int Sheets;
  } forms[] = {
      {"a payment order", [] { return std::make_unique<TOrderForm>(); }, false, 1},
      {"a register of landscape sheets", [] { return std::make_unique<TRegisterForm>(); }, false, 2},
      {"a wide register cut into sheets", [] { return std::make_unique<TRegisterForm>(true); }, true, 4},
  };
  for (const auto& form : forms) {
    SCOPED_TRACE(form.Name);
    TFakePrinterBackend none;
    amb::test::ScriptedPrompter prompter;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("form.pdf"));
    prompter.AnswerFile(pdf);
    SystemPrinter().SelectPrinter(-1);
    SystemPrinter().SetOrientation(QPageLayout::Portrait);
    if (form.Cut) {
      TPrinterPreview* p = PreviewPrinter();
      p->VirtualWidth = ScreenToPrinterX(1510);
      p->LeftMargin = p->RightMargin = LayoutUnitsToPrinterX(1000);
      p->TopMargin = p->BottomMargin = LayoutUnitsToPrinterY(1000);
      p->CutMode = true;
      TPaginationOptions numbers;
      numbers.Enabled = true;
      p->SetPagination(&numbers);
    }
    QList<TSeenSheet> shown;
    amb::test::onModal([&](QWidget* Window) {
      auto* f = qobject_cast<TPreviewForm*>(Window);
      ASSERT_TRUE(f);
      QApplication::processEvents();
      const int sheets = f->PreviewBox->Printer()->SheetCount();
      for (int i = 1; i <= sheets; ++i) {
        if (i > 1)
          Click(f, f->BtnNext);
        shown << SeenOnSheet(f->PreviewBox);
      }
      none.NextRange = std::make_pair(1, sheets);
      Click(f, f->BtnPrint);
      Click(f, f->BtnClose);
    });
    ASSERT_TRUE(TPrForm::RunPrintMode(form.Make, true));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const QList<TPdfSheet> pages = PdfSheets(pdf);
    ASSERT_EQ(shown.size(), form.Sheets);
    ASSERT_EQ(pages.size(), shown.size());
    for (qsizetype i = 0; i < pages.size(); ++i) {
      SCOPED_TRACE(i + 1);
      EXPECT_NEAR(shown[i].Size.width(), pages[i].Size.width(), 2 * kSlackMm) << "the sheet turned as the page";
      EXPECT_NEAR(shown[i].Size.height(), pages[i].Size.height(), 2 * kSlackMm);
      EXPECT_GT(pages[i].Words.size(), 10);
      const auto [shownOnly, pdfOnly] = Differences(shown[i], pages[i]);
      EXPECT_EQ(shownOnly, QStringList()) << "shown, not in the PDF at its place";
      EXPECT_EQ(pdfOnly, QStringList()) << "in the PDF, not shown legibly";
    }
  }
}

}  // namespace
