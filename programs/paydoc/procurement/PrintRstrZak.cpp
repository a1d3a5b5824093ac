/*
 * Builds the printed register's layout in code and fills it row by row. The constructor places the
 * title, heading and detail labels, SetRegister gives the detail band its dataset, and the band's
 * BeforePrint hook calls FillRow, which rewrites the same five labels from the current record. The
 * row at which CurrentRow reaches RowCount is printed as the totals, so the dataset has to deliver
 * its totals row last.
 */
#include "PrintRstrZak.h"

#include "DataSet.h"
#include "DisplayFormats.h"
#include "FramedLabel.h"
#include "PrintPanel.h"

namespace {

const TAmbFrameTypes kBox = AmbFrLeft | AmbFrRight | AmbFrTop | AmbFrBottom;

TprLabel* Lbl(QWidget* Band, int X, int Y, int W, int H, const QString& Text, TAmbFrameTypes Frame = 0,
              TAlignment Align = taLeftJustify) {
  return NewFramedLabel(Band, X, Y, W, H, Text, Frame, Align, true);
}

// A column absent from the dataset and one that is null both give a default Currency, so FillRow
// needs no check of its own.
Currency Money(TDataSet* D, const char* Name) {
  TField* f = D->FindField(QString::fromLatin1(Name));
  return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

QString Text(TDataSet* D, const char* Name) {
  TField* f = D->FindField(QString::fromLatin1(Name));
  return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

}  // namespace

TPrintRstrZak::TPrintRstrZak() {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(11);
  QFont bold = font;
  bold.setBold(true);
  bold.setPixelSize(15);
  const int widths[5] = {40, 230, 250, 90, 80};
  int width = 0;
  for (int w : widths) width += w;
  for (TPrintPanel* band : {TitlePP, PageHeaderPP, DetailPP, PageFooterPP, FooterPP}) {
    band->setFont(font);
    band->resize(width, band->height());
  }
  LTitle = Lbl(TitlePP, 0, 0, width, 22, QString(), 0, taCenter);
  LTitle->setFont(bold);
  LTime = Lbl(TitlePP, 0, 26, width, 16, QString(), 0, taRightJustify);
  LCustomer = Lbl(TitlePP, 0, 44, width, 16, QString());
  TitlePP->resize(width, 64);

  const char* heads[5] = {"№  п/п", "Краткое наименование товаров, работ и услуг",
                          "Наименование и местоположение поставщика, подрядчика и исполнителя", "Цена закупки", "Дата закупки"};
  const int headH = 44, rowH = 32;
  int x = 0;
  // The loop stores each new label in its member through these pointers, so the four arrays must
  // keep one column order: index 3 is the price, 90 wide and aligned right.
  TprLabel** cells[5] = {&LNum, &LComm, &LSupplier, &LPrice, &LDateBeg};
  const TAlignment aligns[5] = {taCenter, taLeftJustify, taLeftJustify, taRightJustify, taCenter};
  for (int i = 0; i < 5; ++i) {
    Lbl(PageHeaderPP, x, 0, widths[i], headH, QString::fromUtf8(heads[i]), kBox, taCenter);
    *cells[i] = Lbl(DetailPP, x, 0, widths[i], rowH, QString(), kBox, aligns[i]);
    x += widths[i];
  }
  PageHeaderPP->resize(width, headH);
  DetailPP->resize(width, rowH);
  FRowHeight = rowH;
  DetailPP->BeforePrint = [this](TPrintPanel&) { FillRow(); };
  for (TPrintPanel* band : {PageFooterPP, FooterPP}) {
    band->resize(width, 0);
    band->hide();
  }
}

TPrintRstrZak::~TPrintRstrZak() = default;

void TPrintRstrZak::SetRegister(TDataSet* Rows) { DetailPP->SetQuery(Rows); }

// With RowCount 4, rows 1 to 3 show their number and Comm, while row 4 gets no number and the
// ИТОГО caption.
void TPrintRstrZak::FillRow() {
  TDataSet* d = DetailPP->Query();
  if (!d) return;
  const bool last = CurrentRow >= RowCount;
  LNum->SetCaption(last ? QString() : QString::number(CurrentRow));
  // An agreement amends a procurement by its own sum, which is not the price: the register prints
  // the price, and its totals row the sum of the prices above it.
  LPrice->SetCaption(FormatCurr(QStringLiteral("#,##0.00"), Money(d, "Cost")));
  const QString sup = Text(d, "SupName");
  const QString address = Text(d, "Address");
  LSupplier->SetCaption(sup.isEmpty() ? address : address.isEmpty() ? sup : sup + QLatin1Char(' ') + address);
  TField* date = d->FindField(QStringLiteral("DateBeg"));
  LDateBeg->SetCaption(date && !date->IsNull() ? date->AsDateTime().ToDate().toString(QStringLiteral("dd.MM.yyyy")) : QString());
  // Both branches set caption and alignment because the label is reused: whatever one row sets
  // stays for the next.
  if (last) {
    LComm->SetCaption(QStringLiteral("ИТОГО"));
    LComm->SetAlignment(taRightJustify);
  } else {
    LComm->SetCaption(Text(d, "Comm"));
    LComm->SetAlignment(taLeftJustify);
  }
  // The totals row is one line high.
  const int height = last ? LTime->height() : FRowHeight;
  for (TprLabel* cell : {LNum, LComm, LSupplier, LPrice, LDateBeg}) cell->resize(cell->width(), height);
  DetailPP->resize(DetailPP->width(), height);
}
