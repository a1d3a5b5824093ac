/*
 * Builds the bill ("СЧЕТ №") on a print panel from heading, parties, table and signers, and fills
 * it from the title row. The builders put the caller's prefix before most object names and hand
 * the labels back through references, TSchParties and TSchTable; FillSchParties and FillSchTable
 * later write into exactly these labels. Elements made with DBText are bound to the data source
 * and need no fill. Empty party lines are closed with CollapseLine, which depends on a link from
 * each group to the caption below it, stored while the parties are built.
 */
#include "SchBand.h"

#include "ActBand.h"
#include "DataSet.h"
#include "MoneyWords.h"
#include "PSFStdForm.h"
#include "SFInvoiceBand.h"

namespace amb::setl::sf {

namespace {

constexpr TAmbFrameTypes kBox = AmbFrTop | AmbFrBottom | AmbFrLeft | AmbFrRight;
// Columns of the account's table: 1 … 11.
constexpr int kCols[] = {200, 40, 40, 60, 80, 50, 40, 70, 80, 58, 50};
// Left edge of a column: AX(1) is 200 and AX(7) is 510. The widths add up to 768, the same as
// kWidth.
int AX(int I) {
  int x = 0;
  for (int i = 0; i < I; ++i) x += kCols[i];
  return x;
}
constexpr int kRow = 14;
constexpr int kCapW = 190;

QByteArray Named(const char* Prefix, const char* Name) { return QByteArray(Prefix) + Name; }

}  // namespace

int BuildSchHeading(TPrintPanel* Band, const char* Prefix, TprLabel*& NumReg, TprLabel*& DateReg, TprLabel*& NoNds) {
  TPrintPanel* b = Band;
  // The number and date labels get the prefix in lower case, the other two as given: the prefix
  // "Ab" yields "AbDocName" but "abNumReg". Code that looks them up by name has to follow this.
  const QByteArray lower = QByteArray(Prefix).toLower();
  Label(b, Named(Prefix, "DocName").constData(), 120, 0, 250, 20, QStringLiteral("СЧЕТ №"), kPx14, true, taRightJustify);
  // Number and date are plain labels without a data source, so the caller has to set their
  // captions through the references.
  NumReg = Label(b, (lower + "NumReg").constData(), 374, 2, 90, 18, QString(), kPx12, true, taCenter);
  Label(b, nullptr, 466, 4, 20, 16, QStringLiteral("от"), kPx12);
  DateReg = Label(b, (lower + "DateReg").constData(), 488, 4, 150, 16, QString(), kPx12, true);
  NoNds = Label(b, Named(Prefix, "NoNDS").constData(), 640, 4, 128, 16, QStringLiteral("(НДС не облагается)"), kPx8, true);
  NoNds->hide();
  return 26;
}

TprLabel* SchCaption(TPrintPanel* Band, int Y, const char* Name, const QString& Text, int X, int W) {
  return Label(Band, Name, X, Y, W, kRow, Text);
}

// Appends Count labels, named from 1 upwards, and moves Y down by 14 for each. The list must be
// empty beforehand, because FillSchParties picks its lines by fixed index.
void SchNameLines(TPrintPanel* Band, int& Y, QList<TprLabel*>& Lines, const QByteArray& Name, int Count) {
  for (int i = 1; i <= Count; ++i) {
    const QByteArray n = Name + QByteArray::number(i);
    Lines << Label(Band, n.constData(), kCapW, Y, kWidth - kCapW, kRow, QString(), kPx8, true);
    Y += kRow;
  }
}

// Reads the link set by BuildSchParties on the first line of a group. A line without it yields
// null, which CollapseLine cannot measure against, so the parties must come from that function.
QWidget* NextCaptionOf(TprLabel* First) { return qobject_cast<QWidget*>(First->property("NextCaption").value<QObject*>()); }

int BuildSchParties(TPrintPanel* Band, TDataSource* Source, int Y, const char* Prefix, TSchParties& Parties) {
  TPrintPanel* b = Band;
  int y = Y;
  auto caption = [&](const char* Name, const QString& Text, int X = 0, int W = kCapW) {
    // The temporary name lives until the whole call has finished, so its constData() stays valid
    // while the label is being created.
    return SchCaption(b, y, Name ? Named(Prefix, Name).constData() : nullptr, Text, X, W);
  };
  auto lines = [&](QList<TprLabel*>& List, const char* Name, int Count) { SchNameLines(b, y, List, Named(Prefix, Name), Count); };
  // Captions do not advance y and the name lines do, so each caption is placed before its lines
  // and shares the row of the first one.
  caption(nullptr, QStringLiteral("Грузоотправитель и его адрес"));
  lines(Parties.NameSrc, "NameSrc", 2);
  TprLabel* dstCap = caption("DstCap", QStringLiteral("Грузополучатель и его адрес"));
  lines(Parties.NameDst, "NameDst", 3);
  TprLabel* payCap = caption("PayCap", QStringLiteral("Покупатель"));
  lines(Parties.NamePay, "NamePay", 2);
  TprLabel* payAdr = caption("AdrPay", QStringLiteral("Адрес"));
  DBText(b, Source, Named(Prefix, "AddressPay").constData(), "AddressPay", kCapW, y, kWidth - kCapW, kRow);
  y += kRow;
  // INN and KPP share one row as four pieces at 0, 30, 134 and 164; y moves on only after the
  // last.
  caption(nullptr, QStringLiteral("ИНН"), 0, 30);
  DBText(b, Source, Named(Prefix, "InnPay").constData(), "InnPay", 30, y, 100, kRow);
  caption(nullptr, QStringLiteral("КПП"), 134, 30);
  DBText(b, Source, Named(Prefix, "KPPPay").constData(), "KPPPay", 164, y, 80, kRow);
  y += kRow + 4;
  // Each group's first line remembers the caption of the next group, whose position tells how far
  // to move up when the group's last line is empty. It is stored as QObject*, the type
  // NextCaptionOf asks for.
  Parties.NameSrc.first()->setProperty("NextCaption", QVariant::fromValue<QObject*>(dstCap));
  Parties.NameDst.first()->setProperty("NextCaption", QVariant::fromValue<QObject*>(payCap));
  Parties.NamePay.first()->setProperty("NextCaption", QVariant::fromValue<QObject*>(payAdr));
  return y;
}

// Returns Y + 132, the top of the total row: 72 for headings and numbers and 60 for the line. The
// total row itself takes another 16 pixels from there.
int BuildSchTable(TPrintPanel* Band, TDataSource* Source, int Y, const char* Prefix, TSchTable& Table) {
  TPrintPanel* b = Band;
  TDataSource* d = Source;
  int y = Y;
  const int h = 60;
  // Draws the heading of a column and, right under it, the printed number, which here is always
  // the index plus one.
  auto head = [&](int Col, const char* Text) {
    Label(b, nullptr, AX(Col), y, kCols[Col], h, QString::fromUtf8(Text), kPx5, false, taCenter, kBox)->SetLayout(tlCenter);
    Label(b, nullptr, AX(Col), y + h, kCols[Col], 12, QString::number(Col + 1), kPx5, false, taCenter, kBox);
  };
  head(0, "Наименование товара (описание выполненных работ, оказанных услуг), имущественного права");
  head(1, "Едини- ца измере- ния");
  head(2, "Коли- чест- во");
  head(3, "Цена (тариф) за единицу измерения");
  head(4, "Стоимость товаров (работ, услуг), имущественных прав, всего без налога");
  head(5, "В том числе акциз");
  head(6, "Нало- говая ставка");
  head(7, "Сумма налога");
  head(8, "Стоимость товаров (работ, услуг), имущественных прав, всего с учетом налога");
  head(9, "Страна происхож- дения");
  head(10, "Номер таможен- ной декларации");
  y += h + 12;
  const int line = 12;
  // Empty frames first, contents over them. Columns 1, 2, 3, 5 and 10 get no content and print as
  // blank boxes.
  for (int i = 0; i < 11; ++i) Label(b, nullptr, AX(i), y, kCols[i], 5 * line, QString(), kPx8, false, taLeftJustify, kBox);
  for (int i = 0; i < 4; ++i) {
    // The first label has no digit: Nom, Nom1, Nom2, Nom3, and the same for Country.
    const QByteArray n = i == 0 ? Named(Prefix, "Nom") : Named(Prefix, "Nom") + QByteArray::number(i);
    Table.Nom << Label(b, n.constData(), 0, y + i * line, kCols[0], line);
    const QByteArray c = i == 0 ? Named(Prefix, "Country") : Named(Prefix, "Country") + QByteArray::number(i);
    Table.Country << Label(b, c.constData(), AX(9), y + i * line, kCols[9], line, QString(), kPx6);
  }
  Table.ExtCode = Label(b, Named(Prefix, "ExtCode").constData(), 0, y + 4 * line, kCols[0], line);
  DBText(b, d, Named(Prefix, "BaseSum").constData(), "BaseSum", AX(4), y, kCols[4], line, taRightJustify, kPx8, false);
  Table.TaxRate = Label(b, Named(Prefix, "TaxRate").constData(), AX(6), y, kCols[6], line, QString(), kPx8, false, taCenter);
  DBText(b, d, Named(Prefix, "TaxSum").constData(), "TaxSum", AX(7), y, kCols[7], line, taRightJustify, kPx8, false);
  DBText(b, d, Named(Prefix, "AllSum").constData(), "AllSum", AX(8), y, kCols[8], line, taRightJustify, kPx8, false);
  y += 5 * line;
  Label(b, nullptr, 0, y, AX(1), 16, QStringLiteral("Всего к оплате"), kPx8, true, taLeftJustify, kBox);
  // The sum in words runs over columns 1 to 6, 510 - 200 = 310 pixels, so the total row has no
  // cell for the sum without tax.
  Table.SumPropis =
      Label(b, Named(Prefix, "SumPropis").constData(), AX(1), y, AX(7) - AX(1), 16, QString(), kPx6, false, taLeftJustify, kBox);
  // With a single line in the table the totals equal its sums, so they are bound to the same
  // fields.
  DBText(b, d, Named(Prefix, "FTaxSum").constData(), "TaxSum", AX(7), y, kCols[7], 16, taRightJustify)->SetFrameType(kBox);
  DBText(b, d, Named(Prefix, "FAllSum").constData(), "AllSum", AX(8), y, kCols[8], 16, taRightJustify)->SetFrameType(kBox);
  return y;
}

// Returns Y + 12, the top of the row of hints under the signature lines; that row is 10 pixels
// high.
int BuildSchSigners(TPrintPanel* Band, int Y, const char* BossName, const char* GlBuhName, TprLabel*& Boss, TprLabel*& GlBuh) {
  TPrintPanel* b = Band;
  int y = Y;
  Label(b, nullptr, 0, y, 150, 12, QStringLiteral("Руководитель организации"));
  Label(b, nullptr, 150, y, 80, 12, QString(), kPx8, false, taLeftJustify, AmbFrBottom);
  Boss = Label(b, BossName, 235, y, 140, 12, QString(), kPx8, false, taCenter, AmbFrBottom);
  Label(b, nullptr, 395, y, 120, 12, QStringLiteral("Гл. бухгалтер"));
  Label(b, nullptr, 520, y, 80, 12, QString(), kPx8, false, taLeftJustify, AmbFrBottom);
  GlBuh = Label(b, GlBuhName, 605, y, 160, 12, QString(), kPx8, false, taCenter, AmbFrBottom);
  y += 12;
  for (int x : {150, 520}) Label(b, nullptr, x, y, 80, 10, QStringLiteral("(подпись)"), kPx6, false, taCenter);
  Label(b, nullptr, 235, y, 140, 10, QStringLiteral("(ф.и.о.)"), kPx6, false, taCenter);
  Label(b, nullptr, 605, y, 160, 10, QStringLiteral("(ф.и.о.)"), kPx6, false, taCenter);
  return y;
}

// Expects the band in its designed layout: lines hidden by an earlier fill are skipped by
// CollapseLine and would stay hidden even with new text.
void FillSchParties(TPrintPanel* Band, TDataSet* Title, const TSchParties& Parties) {
  using amb::bill::act::Split;
  using amb::bill::act::Trimmed;
  Split(Parties.NameSrc, Trimmed(Title, "NameSrc"));
  CollapseLine(Band, Parties.NameSrc[1], NextCaptionOf(Parties.NameSrc[0]));
  Split(Parties.NameDst, Trimmed(Title, "NameDst"));
  // An empty consignee closes two rows, 28 pixels: the second line is measured against the third,
  // the third against the buyer's caption. The first line keeps its row for the caption beside it.
  CollapseLine(Band, Parties.NameDst[1], Parties.NameDst[2]);
  CollapseLine(Band, Parties.NameDst[2], NextCaptionOf(Parties.NameDst[0]));
  Split(Parties.NamePay, Trimmed(Title, "NamePay"));
  CollapseLine(Band, Parties.NamePay[1], NextCaptionOf(Parties.NamePay[0]));
}

void FillSchTable(TDataSet* Title, const TSchTable& Table, TprLabel* Boss, TprLabel* GlBuh) {
  using amb::bill::act::Money;
  using amb::bill::act::Split;
  using amb::bill::act::Trimmed;
  Split(Table.Nom, Trimmed(Title, "NomName"));
  Table.ExtCode->SetCaption(Trimmed(Title, "ExtCode"));
  Split(Table.Country, Trimmed(Title, "Country"));
  // Rounded before both the test and the words: 10.125 becomes 10.13, while 0.004 becomes zero and
  // leaves the field blank.
  const Currency all = Money(Title, "AllSum").Round(2, TRoundMode::HalfAway);
  Table.SumPropis->SetCaption(all == Currency() ? QString() : MoneyInWords(all));
  Boss->SetCaption(SignerText(Trimmed(Title, "Boss")));
  GlBuh->SetCaption(SignerText(Trimmed(Title, "GlBuh")));
  // A missing or null rate counts as 0. Title itself must not be null here.
  TField* rate = Title->FindField(QStringLiteral("TaxRate"));
  Table.TaxRate->SetCaption(SFRateText(rate && !rate->IsNull() ? rate->AsFloat() : 0.0, QStringLiteral("%"), Money(Title, "TaxSum"),
                                       Money(Title, "BaseSum")));
}

}  // namespace amb::setl::sf
