/*
 * Builds the bands of a printed invoice journal from one table of columns. The constructor takes
 * the outgoing or the incoming set and makes a heading cell and a row cell of each entry, plus a
 * total cell for money. SetJournal then gives DetailQR its query text. While printing, the band
 * callbacks fill the row cells from the current record and the footer from the form's sums.
 */
#include "PrJrnForm.h"

#include "AmbQuery.h"
#include "AmbDatabase.h"
#include "BandLabel.h"
#include "DataSet.h"
#include "DisplayFormats.h"
#include "PrintPanel.h"

namespace {

QString U(const char* Text) { return QString::fromUtf8(Text); }

const TAmbFrameTypes kBox = AmbFrLeft | AmbFrRight | AmbFrTop | AmbFrBottom;
const char* const kSums[3] = {"SumAll", "SumTax", "SumVT"};

// Sums with two decimals, the rest as any band shows them.
QString FieldText(TDataSet* D, const QString& Name) {
  // Only a non-null money field of an open data set gets the fixed two decimals; other cases go on
  // to BandFieldText.
  TField* f = D && D->Active() ? D->FindField(Name) : nullptr;
  if (f && !f->IsNull() && (f->DataType() == ftCurrency || f->DataType() == ftBCD || f->DataType() == ftFMTBcd))
    return FormatCurr(QStringLiteral("#,##0.00"), f->AsCurrency());
  return BandFieldText(D, Name);
}

// Fields are stacked in one cell, a line each. Money aligns the cell to the right and gives the
// column a total in the footer.
struct TJrnColumn {
  const char* Head;
  int Width;
  QStringList Fields;
  bool Money;
};

}  // namespace

TprJrnOutForm::TprJrnOutForm() : TprJrnOutForm(false) {}

TprJrnOutForm::TprJrnOutForm(bool Incoming) : FIncoming(Incoming) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(10);
  QFont bold = font;
  bold.setBold(true);
  bold.setPixelSize(14);
  std::vector<TJrnColumn> columns;
  if (Incoming)
    columns = {{"Дата и №\nдокумента", 80, {"DateTrb", "NumTrb"}, false},
               {"Рег. дата и\nномер", 80, {"DateReg", "NumReg"}, false},
               {"Дата\nпоступ.", 65, {"DateCom"}, false},
               {"Наименование организации", 170, {"Name"}, false},
               {"Сумма", 75, {"SumAll"}, true},
               {"Налог\nc продаж", 65, {"SumTax"}, true},
               {"Всего", 75, {"SumVT"}, true},
               {"Примечание", 110, {"Comm"}, false}};
  else
    columns = {{"Номер", 65, {"NumReg"}, false},
               {"Дата", 65, {"DateReg"}, false},
               {"Дата\nотгрузки", 65, {"DateCom"}, false},
               {"Наименование организации", 190, {"Name"}, false},
               {"Сумма", 75, {"SumAll"}, true},
               {"Налог\nc продаж", 65, {"SumTax"}, true},
               {"Всего", 75, {"SumVT"}, true},
               {"Примечание", 120, {"Comm"}, false}};
  // Both column sets add up to 720, so the two journals are equally wide.
  int width = 0;
  for (const TJrnColumn& c : columns) width += c.Width;
  for (TPrintPanel* band : {TitlePP, PageHeaderPP, DetailPP, PageFooterPP, FooterPP}) {
    band->setFont(font);
    band->resize(width, band->height());
  }

  TPrintPanel* t = TitlePP;
  auto* title = BandLabel(t, 0, 0, width, 22,
                    Incoming ? U("Журнал учета Счет-Фактур (входящих).") : U("Журнал учета Счет-Фактур (исходящих)."), 0, taCenter);
  title->setFont(bold);
  BandLabel(t, 150, 26, 100, 16, U("За период с"), 0, taRightJustify);
  BDate = BandLabel(t, 255, 26, 130, 16, QString());
  BandLabel(t, 385, 26, 30, 16, U("по"), 0, taCenter);
  EDate = BandLabel(t, 415, 26, 130, 16, QString());
  t->resize(width, 48);

  const int headH = 32, rowH = 30;
  int x = 0;
  for (const TJrnColumn& c : columns) {
    BandLabel(PageHeaderPP, x, 0, c.Width, headH, U(c.Head), kBox, taCenter);
    TprLabel* cell = BandLabel(DetailPP, x, 0, c.Width, rowH, QString(), kBox, c.Money ? taRightJustify : taLeftJustify);
    // Keeping the label with its field names lets FillRow serve both journals without knowing
    // their columns.
    FCells.emplace_back(cell, c.Fields);
    x += c.Width;
  }
  PageHeaderPP->resize(width, headH);
  DetailPP->resize(width, rowH);
  DetailPP->BeforePrint = [this](TPrintPanel&) { FillRow(); };

  x = 0;
  int money = 0;
  for (const TJrnColumn& c : columns) {
    // The counter ties the money columns to kSums by position: the first shows SumAll, then
    // SumTax, then SumVT. FTotals has room for just these three, so money columns must keep that
    // order and number.
    if (c.Money) FTotals[money++] = BandLabel(FooterPP, x, 0, c.Width, 18, QString(), kBox, taRightJustify);
    else if (money == 0 && x == 0) BandLabel(FooterPP, 0, 0, 120, 18, U("Итого:"));
    x += c.Width;
  }
  FooterPP->resize(width, 22);
  FooterPP->BeforePrint = [this](TPrintPanel&) { FillFooter(); };
  PageFooterPP->resize(width, 0);
  PageFooterPP->hide();
  SetSumFields({QLatin1String(kSums[0]), QLatin1String(kSums[1]), QLatin1String(kSums[2])});
  DetailQR->SetDatabaseName(CurrentDatabaseName());
  DetailQR->SetParamCheck(false);
}

TprJrnOutForm::~TprJrnOutForm() = default;

TprJrnInForm::TprJrnInForm() : TprJrnOutForm(true) {}

// Table and Order go into the SQL as given. The query is only prepared here, not opened.
void TprJrnOutForm::SetJournal(const QString& Table, const QString& Order) {
  DetailQR->Close();
  DetailQR->SQL().Assign({QStringLiteral("SELECT * FROM ") + Table, Order});
}

void TprJrnOutForm::FillRow() {
  for (auto& [cell, fields] : FCells) {
    QStringList lines;
    // Blank lines are cut from the end only. A missing date above the number 15 leaves an empty
    // first line, so the number keeps its place; a missing number leaves just the date.
    for (const QString& name : fields) lines << FieldText(DetailQR.get(), name);
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    cell->SetCaption(lines.join(QLatin1Char('\n')));
  }
}

void TprJrnOutForm::FillFooter() {
  for (int i = 0; i < 3; ++i) FTotals[i]->SetCaption(FormatFloat(QStringLiteral("#,##0.00"), GetSum(QLatin1String(kSums[i]))));
}
