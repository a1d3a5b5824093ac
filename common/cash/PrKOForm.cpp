/*
 * Prints cash orders on the forms KO-1 (receipt) and KO-2 (expense). The Print functions pick a
 * report configuration, which runs a form; SetDocKey loads the order into TitleQR and its postings
 * into DetailQR, and the bands' BeforePrint handlers copy both into labels. The labels are laid
 * out once by the Build methods in the constructors, so these must run before anything is filled.
 * The base class holds the queries and the filling common to both forms, while each derived form
 * adds its own layout and title query. Whether dates appear depends on the global
 * KOPrintWithoutDate, set just before each print.
 */
#include "PrKOForm.h"


#include "RankRefs.h"

#include "ActBand.h"
#include "AmbDatabase.h"
#include "AmbFormat.h"
#include "AmbQuery.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CustomArm.h"
#include "CustomRef.h"
#include "DateTexts.h"
#include "FldRec.h"
#include "Firm.h"
#include "FramedLabel.h"
#include "KasRecords.h"
#include "MoneyWords.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "SqlUtils.h"
#include "StrUtils.h"

#include <QtCore/QRegularExpression>

using amb::bill::act::HasField;
using amb::bill::act::Money;
using amb::bill::act::Text;
using amb::bill::act::Trimmed;

namespace {

// Pixel sizes at 96 dpi of the data, captions, hints and headings.
constexpr int kPx = 10;
constexpr int kPxCap = 9;
constexpr int kPxHint = 7;
constexpr int kPxHead = 12;
// kRow is the height of one line of text, kLineH that of a table line and of the number and date
// cells.
constexpr int kRow = 12;
constexpr int kLineH = 14;
constexpr TAmbFrameTypes kBox = AmbFrTop | AmbFrBottom | AmbFrLeft | AmbFrRight;

// The order part as designed, before KO-1 widens its columns, and the receipt right of it.
constexpr int kOrderW = 400;
// The order ends at 400 and the receipt starts at 415, with the tear-off line between them at 407.
// KO-1's bands are therefore 415 + 210 = 625 wide before any widening.
constexpr int kReceiptX = 415;
constexpr int kReceiptW = 210;

// Appended to a sum in words by the callers of SplitFilled, which cuts it where the last line
// ends.
const QString kFiller = QString(500, QLatin1Char('='));

struct TColumn {
  int X, W;
};

// Every label of both forms is made through this function, directly or by way of Head, Hint and
// Lines. Coordinates are relative to the band, and without a Frame argument the label has no
// border.
TprLabel* L(QWidget* Band, int X, int Y, int W, int H, const QString& Text = QString(), TAlignment Align = taLeftJustify,
            int Px = kPx, bool Bold = false, TAmbFrameTypes Frame = 0) {
  TprLabel* l = NewFramedLabel(Band, X, Y, W, H, Text, Frame, Align, false, 1);
  SetLabelFont(l, QStringLiteral("Arial"), Px, Bold);
  return l;
}

// A caption over several lines in a framed header cell.
TprLabel* Head(QWidget* Band, int X, int Y, int W, int H, const QString& Text) {
  TprLabel* l = L(Band, X, Y, W, H, Text, taCenter, kPxHint, false, kBox);
  l->SetWordWrap(true);
  l->SetLayout(tlCenter);
  return l;
}

TprLabel* Hint(QWidget* Band, int X, int Y, int W, const QString& Text) { return L(Band, X, Y, W, 9, Text, taCenter, kPxHint); }

// Lines of a text spread over labels: the first after a caption, the others the full width.
QList<TprLabel*> Lines(QWidget* Band, int X, int Y, int W, int CaptionW, const QString& Caption, int Count,
                       TAlignment Align = taLeftJustify) {
  // Only the first line gives up room to the caption. "Принято от" on KO-1 (X 0, W 400, CaptionW
  // 60, two lines) gets a first label at x 60, 340 wide, and a second at x 0, 400 wide and 12
  // lower.
  QList<TprLabel*> out;
  if (!Caption.isEmpty()) L(Band, X, Y, CaptionW, kRow, Caption, taLeftJustify, kPxCap);
  for (int i = 0; i < Count; ++i) {
    const int x = i == 0 ? X + CaptionW : X;
    out << L(Band, x, Y + i * kRow, W - (x - X), kRow, QString(), Align, kPx, false, AmbFrBottom);
    // The text is split at the label's whole width.
    out.last()->SetHMargin(0);
  }
  return out;
}

// Text spread over Labels, the last label cut to what fits it: a filler of "=" ends at the
// line's end instead of running on.
void SplitFilled(const QList<TprLabel*>& Labels, const QString& Value) {
  // Cleared first, so that a shorter text leaves nothing of the previous one in the lower lines.
  for (TprLabel* l : Labels) l->SetCaption(QString());
  if (Labels.isEmpty()) return;
  SplitTextToLabels(Labels, Value);
  TprLabel* last = Labels.last();
  // The fit is measured with the preview printer's canvas and font, and the label's width is
  // converted to printer units to match. Measured in screen pixels, the filler could end short of
  // the line or run past it.
  QPainter* canvas = PreviewPrinter()->GetCanvas();
  canvas->setFont(PrintCanvasFont(last->font()));
  QString rest = last->Caption(), line;
  // Takes from rest the part that fits into line; what remains in rest is dropped.
  TakeFittingText(canvas, rest, ScreenToPrinterX(last->width() - 2 * last->HMargin()), line);
  last->SetCaption(line);
}

// For ordinary texts: unlike SplitFilled it does not cut the last label to its width.
void Split(const QList<TprLabel*>& Labels, const QString& Value) {
  for (TprLabel* l : Labels) l->SetCaption(QString());
  SplitTextToLabels(Labels, Value);
}

// Tells how many lines a text took after Split. The firm name's alignment and the place of the
// subdivision on the receipt depend on it.
int FilledCount(const QList<TprLabel*>& Labels) {
  int n = 0;
  for (TprLabel* l : Labels)
    if (!l->Caption().trimmed().isEmpty()) ++n;
  return n;
}

// Builds the SQL for a full name from the table alias A. Each part has its own COALESCE because ||
// with a NULL gives NULL, and one missing patronymic would blank the whole name. An employee that
// was not joined comes out as two spaces, which the callers trim.
QString EmpName(const QString& A) {
  return QStringLiteral("RTRIM(COALESCE(") + A + QStringLiteral(".Family,''))||' '||RTRIM(COALESCE(") + A +
         QStringLiteral(".Name,''))||' '||RTRIM(COALESCE(") + A + QStringLiteral(".Patronymic,''))");
}

// Rounds halves away from zero: 0.125 prints as 0.13 with the decimal separator of the settings.
QString Money2(Currency Value) { return Value.Round(2, TRoundMode::HalfAway).ToString(2, FormatSettings().DecimalSeparator); }

// Ranks and services are advance's own references; a program without them prints no rank.
TCustomRef* OptionalRef(int Number) { return RefRegList().FindByNumber(Number) ? FindRefByNumber(Number) : nullptr; }

// Unlike KasSection(), gives null instead of raising, so an order can be printed from a
// workstation that has no cash section.
TKasSection* FindKasSection() {
  TVirtualArm* arm = CurrentVirtualArm();
  return arm ? dynamic_cast<TKasSection*>(arm->SectionByName(QStringLiteral("KASSA"))) : nullptr;
}

// A zero date, or Show false, leaves y, m and d at 0 and all three captions empty.
// KOPrintWithoutDate hides the labels altogether, which also removes the lines under them.
void SetDateLabels(bool Show, TDateTime Date, TprLabel* Day, TprLabel* Month, TprLabel* Year) {
  int y = 0, m = 0, d = 0;
  if (Show && !Date.IsZero()) Date.DecodeDate(y, m, d);
  Day->SetCaption(d ? QString::number(d) : QString());
  Month->SetCaption(m ? MonthNameGenitive(m) : QString());
  Year->SetCaption(y ? QString::number(y) : QString());
  for (TprLabel* l : {Day, Month, Year}) l->setVisible(!KOPrintWithoutDate);
}

}  // namespace

TKOPrintTexts KOFormTexts() {
  // "Настройка печати ордеров" decides; what it leaves empty comes from the cash settings.
  TKOPrintTexts t = KOPrintTexts();
  // Without a cash section or its settings the print texts are returned as they are.
  if (TKasSection* s = FindKasSection(); s && s->Settings()) {
    // For the codes 0 counts as left empty; for the texts below, so does one made of blanks.
    const auto number = [s](int& Value, const char* Name) {
      if (Value == 0) Value = s->SettingInt(QLatin1String(Name));
    };
    const auto text = [s](QString& Value, const char* Name) {
      if (Value.trimmed().isEmpty()) Value = s->SettingText(QLatin1String(Name));
    };
    number(t.CodeBoss, "CodeBoss");
    number(t.CodeGlb, "CodeGlb");
    number(t.CodeKas, "CodeKas");
    text(t.BossPost, "BossPost");
    text(t.GlbPost, "GlbPost");
    text(t.WithoutTaxStr, "WithoutTaxStr");
    text(t.TaxStr, "TaxStr");
    text(t.NSPStr, "NSPStr");
    // Either setting can switch the list of codes on. A true from the print settings is never
    // turned off by the cash settings.
    if (!t.OutCBCInComm) t.OutCBCInComm = s->SettingInt(QStringLiteral("OutCBCInComm")) != 0;
  }
  return t;
}

TKasVariant KOFormVariant() {
  // Without a cash section the order is printed by advance's rules.
  TKasSection* s = FindKasSection();
  return s ? s->Variant() : TKasVariant::Advance;
}

// ---- the common part ----

TPrKOForm::TPrKOForm(TKasVariant Variant, bool Incoming) : FVariant(Variant), FIncoming(Incoming), FTexts(KOFormTexts()) {
  TitleQR->SetDatabaseName(CurrentDatabaseName());
  DetailQR->SetDatabaseName(CurrentDatabaseName());
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(kPx);
  setFont(font);
  for (TPrintPanel* band : {TitlePP, PageHeaderPP, DetailPP, PageFooterPP, FooterPP}) band->setFont(font);
  // Neither band is used on these forms; at zero size and hidden they take no room from the order.
  PageHeaderPP->resize(0, 0);
  PageHeaderPP->hide();
  PageFooterPP->resize(0, 0);
  PageFooterPP->hide();
  KeepLastRowWithFooter = false;
}

TPrKOForm::~TPrKOForm() = default;

// Only a Stat of 1 is unposted; a NULL or empty one counts as posted.
bool TPrKOForm::Unposted() const { return Text(TitleQR.get(), "Stat").toInt() == 1 && !Text(TitleQR.get(), "Stat").isEmpty(); }

// Governs the number too: FillTitleCommon and FillReceipt leave both number and date blank for an
// unposted order.
bool TPrKOForm::ShowDate() const { return !Unposted(); }

// The aliases Ko, f, S, Kas and Glb must match those in CommonTitleJoins. The rank columns are
// selected in every variant, as empty texts where a reference is absent, so the result has the
// same columns everywhere.
QString TPrKOForm::CommonTitleColumns() const {
  QString rank = QStringLiteral("''::varchar AS RankName, ''::varchar AS RankTypeName");
  if (FVariant == TKasVariant::Advance) {
    TCustomRef* r = OptionalRef(kRankRef);
    TCustomRef* t = OptionalRef(kRankTypeRef);
    rank = (r ? r->NameSelectItem(QStringLiteral("Rank")) : QStringLiteral("''::varchar AS RankName")) + QStringLiteral(", ") +
           (t ? t->NameSelectItem(QStringLiteral("RankType")) : QStringLiteral("''::varchar AS RankTypeName"));
  }
  return QStringLiteral("Ko.Stat, COALESCE(Ko.DateDoc, Ko.DateReg) AS DateReg, Ko.NumDoc, Ko.SumDoc,"
                        " COALESCE(Ko.KorrName,'')||' '||COALESCE(Ko.KorrRep,'') AS KorrName, Ko.Osnov, Ko.Comm,"
                        " f.Name AS FirmName, f.OKPO, S.Shifr AS SbdShifr, S.Name AS SbdName, ") +
         EmpName(QStringLiteral("Kas")) + QStringLiteral(" AS KasName, ") + EmpName(QStringLiteral("Glb")) +
         QStringLiteral(" AS GlbName, ") + rank;
}

// The joins are LEFT ones, so an order without a subdivision, cashier or accountant still gives
// its title row. The firm is joined by the current firm's code, not by anything in the order.
QString TPrKOForm::CommonTitleJoins() const {
  QString joins = QStringLiteral(" LEFT JOIN SubDivision S ON S.KeySbd=Ko.CodeDiv LEFT JOIN Employee Kas ON Kas.KeyEmp=Ko.CodeKas"
                                 " LEFT JOIN Employee Glb ON Glb.KeyEmp=Ko.CodeGlb LEFT JOIN Firm f ON f.Code=") +
                  SqlIntLiteral(CurrentFirmCode());
  // The conditions must stay the same as in CommonTitleColumns: a rank column selected without its
  // join would make the query fail.
  if (FVariant == TKasVariant::Advance) {
    if (TCustomRef* r = OptionalRef(kRankRef)) joins += QLatin1Char(' ') + r->GetJoin(QStringLiteral("Rank"), QStringLiteral("Ko.RankCode"));
    if (TCustomRef* t = OptionalRef(kRankTypeRef))
      joins += QLatin1Char(' ') + t->GetJoin(QStringLiteral("RankType"), QStringLiteral("Ko.RankTypeCode"));
  }
  return joins;
}

// Wraps the posting lines in the CTE d and adds one line made from the order itself when d is
// empty. Both halves of the UNION ALL match by position, so they need the same nine columns in the
// same order: Deb, Cre, DebCBC, DebCOSGU, CreCBC, CreCOSGU, SumPrv, TypeName, SbdShifr. A column
// added to one half has to be added to the other.
QString TPrKOForm::DetailSql(int Key) {
  const QString order = QStringLiteral("ORDER BY Cre, Deb, DebCBC, DebCOSGU, CreCBC, CreCOSGU");
  QString lines;
  if (FVariant == TKasVariant::Advance) {
    // The postings query of advance must also yield these nine columns, as it lands in the same
    // CTE.
    lines = BuildOrderPostingsQuery(DetailQR.get(), Key, CurrentPlanId());
  } else {
    // till and stor print what is posted, whatever the state, with the order's purpose and
    // subdivision on every line.
    lines = QStringList{QStringLiteral("SELECT p.Deb, p.Cre, p.DebCBC, p.DebCOSGU, p.CreCBC, p.CreCOSGU, SUM(p.SumPrv) AS SumPrv,"),
                        QStringLiteral("  MAX(t.Shifr) AS TypeName, MAX(s.Shifr) AS SbdShifr"),
                        QStringLiteral("FROM BUHPROV p JOIN KASSORDER Ko ON Ko.Code=p.Doc_Id"),
                        QStringLiteral("LEFT JOIN reference t ON t.Code=Ko.CodeType LEFT JOIN SubDivision s ON s.KeySbd=Ko.CodeDiv"),
                        QStringLiteral("WHERE p.Table_Id=") + SqlStrLiteral(kKasOrdTable) + QStringLiteral(" AND p.Doc_Id=") +
                            SqlIntLiteral(Key),
                        QStringLiteral("GROUP BY p.Deb, p.Cre, p.DebCBC, p.DebCOSGU, p.CreCBC, p.CreCOSGU"), order}
                .join(QLatin1Char('\n'));
  }
  // An order without lines prints one line of what it knows itself: the cash account on its
  // side, its sum, its purpose and its subdivision.
  TKasSection* section = FindKasSection();
  QString cash = section ? section->SettingText(QStringLiteral("KOAccounts")) : QString();
  if (cash.trimmed().isEmpty()) cash = FVariant == TKasVariant::Till ? CashBaseAccount() : DefaultBaseAccount();
  // KOAccounts may list several accounts and the first one is printed: "50.1; 50.2" gives 50.1.
  const QString account = SqlStrLiteral(cash.section(QRegularExpression(QStringLiteral("[,;]")), 0, 0).trimmed());
  // FlgDir 0 puts the cash account in debit, any other value in credit. The two COALESCE defaults
  // differ on purpose: for a NULL FlgDir the first test compares 1 with 0 and the second 0 with 0,
  // so neither side gets the account. Starting from (SELECT 1) keeps one line even when the order
  // is not found.
  return QStringLiteral("WITH d AS (\n") + lines +
         QStringLiteral("\n)\nSELECT * FROM d UNION ALL SELECT CASE WHEN COALESCE(Ko.FlgDir, 1)=0 THEN ") + account +
         QStringLiteral(" END, CASE WHEN COALESCE(Ko.FlgDir, 0)<>0 THEN ") + account +
         QStringLiteral(" END, NULL, NULL, NULL, NULL, Ko.SumDoc, t.Shifr, s.Shifr"
                        " FROM (SELECT 1) one LEFT JOIN KASSORDER Ko ON Ko.Code=") +
         SqlIntLiteral(Key) +
         QStringLiteral(" LEFT JOIN reference t ON t.Code=Ko.CodeType LEFT JOIN SubDivision s ON s.KeySbd=Ko.CodeDiv"
                        " WHERE NOT EXISTS (SELECT 1 FROM d)\n") +
         order;
}

void TPrKOForm::SetDocKey(int Key) {
  TPrDetailForm::SetDocKey(Key);
  FDocKey = Key;
  FTexts = KOFormTexts();
  // The configuration's detail font replaces the designed one on the table line's labels, unless
  // it says to keep the parent's font.
  if (auto* cfg = dynamic_cast<TRepCfgKO*>(RepCfgList().FindCfg(FIncoming ? kPriKO : kRasKO)); cfg && !cfg->DetailParentFont) {
    const QFont detail = FontToQFont(cfg->DetailFont);
    for (TprLabel* l : DetailPP->findChildren<TprLabel*>()) l->setFont(detail);
  }
  TitleQR->Close();
  TitleQR->SQL().Assign(QStringList{TitleSql(Key)});
  RunQuery(TitleQR.get(), true);
  // BuildOrderPostingsQuery is handed DetailQR itself, so the text is finished before that query
  // is closed and given its own SQL.
  const QString detail = DetailSql(Key);
  DetailQR->Close();
  DetailQR->SQL().Assign(QStringList{detail});
  RunQuery(DetailQR.get(), true);
}

// Empty parts are removed before joining, so a person without a rank does not get leading or
// double blanks.
QString TPrKOForm::CorrespondentText() const {
  TDataSet* q = TitleQR.get();
  QStringList parts;
  if (FVariant == TKasVariant::Advance) parts << Trimmed(q, "RankName") << Trimmed(q, "RankTypeName");
  parts << Trimmed(q, "KorrName");
  parts.removeAll(QString());
  return parts.join(QLatin1Char(' '));
}

// The designed caption stays when the setting differs from it in letter case alone. FDesignGlbPost
// must be set by BuildFooter before this is called.
void TPrKOForm::ApplyGlbPost(TprLabel* Label) const {
  if (FTexts.GlbPost.compare(FDesignGlbPost, Qt::CaseInsensitive) != 0) Label->SetCaption(FTexts.GlbPost);
}

// Number and date cells are emptied for an unposted order, while KOPrintWithoutDate hides the date
// cell together with its frame.
void TPrKOForm::FillTitleCommon() {
  TDataSet* q = TitleQR.get();
  const bool show = ShowDate();
  LNumDoc->SetCaption(show ? Trimmed(q, "NumDoc") : QString());
  LDateReg->SetCaption(show ? DateToStrDmy(amb::bill::act::Date(q, "DateReg")) : QString());
  LDateReg->setVisible(!KOPrintWithoutDate);
  LSubdivision->SetCaption(Trimmed(q, "SbdName"));
}

// Uses labels that the derived form's BuildFooter must have created. The number of lines in each
// list is the form's choice, as Split spreads a text over however many there are.
void TPrKOForm::FillFooterCommon() {
  TDataSet* q = TitleQR.get();
  Split(LKorr, CorrespondentText());
  Split(LOsnov, Trimmed(q, "Osnov"));
  QString comm = Trimmed(q, "Comm");
  if (FTexts.OutCBCInComm) {
    // A query of its own, because TitleQR is still needed for the sum and the names below.
    TAmbQuery tmp;
    tmp.SetDatabaseName(CurrentDatabaseName());
    comm += CbcListText(&tmp, FDocKey);
  }
  Split(LComm, comm);
  const Currency sum = Money(q, "SumDoc");
  // The words and the filler are split as one text, so the "=" signs start right after the words
  // and end with the last line.
  SplitFilled(LSumWords, MoneyInWords(sum) + QLatin1Char(' ') + kFiller);
  LSumField->SetCaption(KOSumText(sum));
  ApplyGlbPost(LGlbPost);
  LGlbName->SetCaption(KOSignatoryText(Trimmed(q, "GlbName")));
  LKasName->SetCaption(KOSignatoryText(Trimmed(q, "KasName")));
}

// Serves both forms, since each BuildDetail creates the same seven labels at its own columns.
// CAnalytic and CBlank get a frame but no text.
void TPrKOForm::FillLine() {
  TDataSet* q = DetailQR.get();
  CDeb->SetCaption(FullAccountText(QString(), Trimmed(q, "Deb"), Trimmed(q, "DebCOSGU")));
  CCre->SetCaption(FullAccountText(QString(), Trimmed(q, "Cre"), Trimmed(q, "CreCOSGU")));
  const Currency sum = Money(q, "SumPrv");
  // A zero sum leaves the cell empty.
  CSum->SetCaption(sum.IsZero() ? QString() : PaySumText(QLatin1Char('-'), QStringLiteral("-00"), sum));
  CSbd->SetCaption(Trimmed(q, "SbdShifr"));
  CType->SetCaption(Trimmed(q, "TypeName"));
  // The lines form one box without rules between them. With three lines the first gets the top
  // edge, the second just the sides and the third the bottom edge; a single line gets all four.
  TAmbFrameTypes frame = AmbFrLeft | AmbFrRight;
  if (CurrentRow == 1) frame |= AmbFrTop;
  if (CurrentRow >= RowCount) frame |= AmbFrBottom;
  for (TprLabel* l : {CDeb, CSbd, CCre, CAnalytic, CSum, CType, CBlank}) l->SetFrameType(frame);
}

// ---- KO-1 ----

namespace {
// Columns of KO-1 as designed: debit, subdivision code, credit (correspondent account),
// analytic code, sum, purpose, blank.
constexpr TColumn kP1Deb{0, 45}, kP1Sbd{45, 45}, kP1Cre{90, 55}, kP1An{145, 58}, kP1Sum{203, 80}, kP1Typ{283, 65},
    kP1Blk{348, 52};
}  // namespace

// The order of the calls matters. BuildReceipt uses FDesignGlbPost, which BuildFooter sets, and
// WidenColumns moves labels that exist already, so it comes last. The receipt is a band of its own
// with Part rpOther, printed from the footer's AfterPrint.
TPrPriKOForm::TPrPriKOForm(TKasVariant Variant) : TPrKOForm(Variant, true), ReceiptPP(new TPrintPanel(this)) {
  Title = QStringLiteral("Приходный кассовый ордер");
  ReceiptPP->setObjectName(QStringLiteral("ReceiptPP"));
  ReceiptPP->Part = rpOther;
  ReceiptPP->setFont(font());
  BuildTitle();
  BuildDetail();
  BuildFooter();
  BuildReceipt();
  if (Variant == TKasVariant::Advance) WidenColumns();
  TitlePP->BeforePrint = [this](TPrintPanel&) { FillTitle(); };
  DetailPP->BeforePrint = [this](TPrintPanel&) { FillLine(); };
  FooterPP->BeforePrint = [this](TPrintPanel&) { FillFooter(); };
  // The receipt goes beside the order, from the top of the page.
  FooterPP->AfterPrint = [this](TPrintPanel&) { ReceiptPP->PrintAt(TopY(), LeftX()); };
  ReceiptPP->BeforePrint = [this](TPrintPanel&) { FillReceipt(); };
}

TPrPriKOForm::~TPrPriKOForm() = default;

// Selects optional columns only where the database has them. TaxPaySum follows the section's probe
// for TaxPayRate, and TaxLine tests for the column again before reading it. till always gets a
// FondStat column, a typed NULL if the table has none, so FillTitle can read it without asking.
QString TPrPriKOForm::TitleSql(int Key) const {
  QString extra = QStringLiteral(", Ko.SumTax");
  TKasSection* s = FindKasSection();
  if (s && s->HasTaxPayRate()) extra += QStringLiteral(", Ko.TaxPaySum");
  if (FVariant == TKasVariant::Till) extra += HasFondStat() ? QStringLiteral(", Ko.FondStat") : QStringLiteral(", NULL::smallint AS FondStat");
  return QStringLiteral("SELECT ") + CommonTitleColumns() + extra + QStringLiteral(" FROM KASSORDER Ko") + CommonTitleJoins() +
         QStringLiteral(" WHERE Ko.Code=") + SqlIntLiteral(Key);
}

void TPrPriKOForm::BuildTitle() {
  TPrintPanel* b = TitlePP;
  L(b, 150, 0, 250, 10, QStringLiteral("Унифицированная форма № КО-1"), taRightJustify, kPxHint);
  L(b, 100, 10, 300, 10, QStringLiteral("Утверждена постановлением Госкомстата России от 18.08.98 № 88"), taRightJustify, kPxHint);
  L(b, 340, 22, 60, kRow, QStringLiteral("Код"), taCenter, kPxCap, false, kBox);
  L(b, 230, 34, 108, kRow, QStringLiteral("Форма по ОКУД"), taRightJustify, kPxCap);
  L(b, 340, 34, 60, kRow, QStringLiteral("0310001"), taCenter, kPx, true, kBox);
  L(b, 262, 46, 76, kRow, QStringLiteral("по ОКПО"), taRightJustify, kPxCap);
  auto* okpo = L(b, 340, 46, 60, kRow, QString(), taCenter, kPx, false, kBox);
  // Not kept in a member: FillTitle finds the label by this name.
  okpo->setObjectName(QStringLiteral("LOKPO"));
  // The first line is 260 wide because "по ОКПО" starts at 262 in the same row. The two below it
  // are clear of that caption and run the full 330.
  for (int i = 0; i < 3; ++i) LFirm << L(b, 0, 46 + i * kRow, i == 0 ? 260 : 330, kRow, QString(), taLeftJustify, kPx, false, AmbFrBottom);
  Hint(b, 0, 82, 330, QStringLiteral("(организация)"));
  LSubdivision = L(b, 0, 92, 330, kRow, QString(), taCenter, kPx, false, AmbFrBottom);
  Hint(b, 0, 104, 330, QStringLiteral("(структурное подразделение)"));
  L(b, 0, 130, 220, 16, QStringLiteral("ПРИХОДНЫЙ КАССОВЫЙ ОРДЕР"), taCenter, kPxHead, true);
  LFond = L(b, 0, 146, 220, kRow, QStringLiteral("ФОНДОВЫЙ"), taCenter, kPx, true);
  LFond->setObjectName(QStringLiteral("LFond"));
  // Stays hidden unless FillTitle finds a positive FondStat on a till order.
  LFond->hide();
  Head(b, 220, 118, 90, 22, QStringLiteral("Номер документа"));
  Head(b, 310, 118, 90, 22, QStringLiteral("Дата составления"));
  LNumDoc = L(b, 220, 140, 90, kLineH, QString(), taCenter, kPx, true, kBox);
  LDateReg = L(b, 310, 140, 90, kLineH, QString(), taCenter, kPx, true, kBox);
  const int y = 164;
  Head(b, kP1Deb.X, y, kP1Deb.W, 66, QStringLiteral("Дебет"));
  // Spans the three credit columns, 45 + 55 + 58 = 158. Its 14 plus the 52 of the cells below
  // equal the 66 of the cells that are not split.
  Head(b, kP1Sbd.X, y, kP1Sbd.W + kP1Cre.W + kP1An.W, 14, QStringLiteral("Кредит"));
  Head(b, kP1Sbd.X, y + 14, kP1Sbd.W, 52, QStringLiteral("код структурного подразделения"));
  Head(b, kP1Cre.X, y + 14, kP1Cre.W, 52, QStringLiteral("корреспондирующий счет, субсчет"));
  Head(b, kP1An.X, y + 14, kP1An.W, 52, QStringLiteral("код аналитического учета"));
  Head(b, kP1Sum.X, y, kP1Sum.W, 66, QStringLiteral("Сумма, руб. коп."));
  Head(b, kP1Typ.X, y, kP1Typ.W, 66, QStringLiteral("Код целевого назначения"));
  Head(b, kP1Blk.X, y, kP1Blk.W, 66, QString());
  // The band is as wide as order and receipt together, although its own labels end at 400.
  b->resize(kReceiptX + kReceiptW, y + 66);
}

// Uses the same column constants as the heading in BuildTitle, so cells and headings line up. The
// seven columns touch one another and end at 348 + 52 = 400.
void TPrPriKOForm::BuildDetail() {
  TPrintPanel* d = DetailPP;
  CDeb = L(d, kP1Deb.X, 0, kP1Deb.W, kLineH, QString(), taCenter);
  CSbd = L(d, kP1Sbd.X, 0, kP1Sbd.W, kLineH, QString(), taCenter);
  CCre = L(d, kP1Cre.X, 0, kP1Cre.W, kLineH, QString(), taCenter);
  CAnalytic = L(d, kP1An.X, 0, kP1An.W, kLineH);
  CSum = L(d, kP1Sum.X, 0, kP1Sum.W, kLineH, QString(), taRightJustify);
  CType = L(d, kP1Typ.X, 0, kP1Typ.W, kLineH, QString(), taCenter);
  CBlank = L(d, kP1Blk.X, 0, kP1Blk.W, kLineH);
  for (TprLabel* l : {CDeb, CSbd, CCre, CAnalytic, CSum, CType, CBlank}) l->SetLayout(tlCenter);
  d->resize(kReceiptX + kReceiptW, kLineH);
}

// y walks down the band: "Принято от" starts at 6, "Основание:" at 6 + 24 + 2 = 32, the sum in
// words at 32 + 36 + 2 = 70 and its hint at 94. Changing a line count means changing the step
// after it as well.
void TPrPriKOForm::BuildFooter() {
  TPrintPanel* f = FooterPP;
  int y = 6;
  LKorr = Lines(f, 0, y, kOrderW, 60, QStringLiteral("Принято от"), 2);
  y += 2 * kRow + 2;
  LOsnov = Lines(f, 0, y, kOrderW, 60, QStringLiteral("Основание:"), 3);
  y += 3 * kRow + 2;
  LSumWords = Lines(f, 0, y, kOrderW, 40, QStringLiteral("Сумма"), 2);
  y += 2 * kRow;
  Hint(f, 40, y, 200, QStringLiteral("(прописью)"));
  LSumField = L(f, 250, y, 150, kRow, QString(), taLeftJustify, kPx, true);
  LSumField->setObjectName(QStringLiteral("LSumField"));
  y += kRow + 2;
  L(f, 0, y, 60, kRow, QStringLiteral("В том числе"), taLeftJustify, kPxCap);
  LTax = L(f, 60, y, kOrderW - 60, kRow, QString(), taLeftJustify, kPx, false, AmbFrBottom);
  y += kRow + 2;
  LComm = Lines(f, 0, y, kOrderW, 60, QStringLiteral("Приложение"), 3);
  y += 3 * kRow + 10;
  LGlbPost = L(f, 0, y, 100, kRow, QStringLiteral("Главный бухгалтер"), taLeftJustify, kPxCap, true);
  // Remembers the designed caption before any setting replaces it; BuildReceipt and ApplyGlbPost
  // depend on it.
  FDesignGlbPost = LGlbPost->Caption();
  L(f, 100, y, 90, kRow, QString(), taLeftJustify, kPx, false, AmbFrBottom);
  LGlbName = L(f, 195, y, 135, kRow, QString(), taCenter, kPx, false, AmbFrBottom);
  y += kRow;
  Hint(f, 100, y, 90, QStringLiteral("(подпись)"));
  Hint(f, 195, y, 135, QStringLiteral("(расшифровка подписи)"));
  y += 14;
  L(f, 0, y, 100, kRow, QStringLiteral("Получил кассир"), taLeftJustify, kPxCap, true);
  L(f, 100, y, 90, kRow, QString(), taLeftJustify, kPx, false, AmbFrBottom);
  LKasName = L(f, 195, y, 135, kRow, QString(), taCenter, kPx, false, AmbFrBottom);
  y += kRow;
  Hint(f, 100, y, 90, QStringLiteral("(подпись)"));
  Hint(f, 195, y, 135, QStringLiteral("(расшифровка подписи)"));
  f->resize(kReceiptX + kReceiptW, y + 12);
}

// The band is printed at the page's left edge, so the receipt's place to the right of the order
// comes from adding kReceiptX to each label's x.
void TPrPriKOForm::BuildReceipt() {
  TPrintPanel* r = ReceiptPP;
  const int x = kReceiptX, w = kReceiptW;
  // The tear-off line between the order and its receipt.
  auto* cut = new TPrShape(r);
  // The height is provisional; it is set again at the end, once the receipt's height is known.
  cut->setGeometry(x - 8, 0, 2, 470);
  cut->FrameType = AmbFrLeft;
  cut->Pen = QPen(Qt::black, 1, Qt::DashLine);
  for (int i = 0; i < 3; ++i) LRFirm << L(r, x, i * kRow, w, kRow, QString(), taLeftJustify, kPx, false, AmbFrBottom);
  Hint(r, x, 36, w, QStringLiteral("(организация)"));
  L(r, x, 50, w, 16, QStringLiteral("КВИТАНЦИЯ"), taCenter, kPxHead, true);
  L(r, x, 68, 150, kRow, QStringLiteral("к приходному кассовому ордеру №"), taLeftJustify, kPxCap);
  LRNumDoc = L(r, x + 150, 68, w - 150, kRow, QString(), taCenter, kPx, true, AmbFrBottom);
  int y = 82;
  L(r, x, y, 15, kRow, QStringLiteral("от"), taLeftJustify, kPxCap);
  L(r, x + 15, y, 6, kRow, QStringLiteral("«"), taLeftJustify, kPxCap);
  LRDay = L(r, x + 21, y, 20, kRow, QString(), taCenter, kPx, false, AmbFrBottom);
  L(r, x + 41, y, 6, kRow, QStringLiteral("»"), taLeftJustify, kPxCap);
  LRMonth = L(r, x + 50, y, 85, kRow, QString(), taCenter, kPx, false, AmbFrBottom);
  LRYear = L(r, x + 140, y, 35, kRow, QString(), taCenter, kPx, false, AmbFrBottom);
  L(r, x + 177, y, 15, kRow, QStringLiteral("г."), taLeftJustify, kPxCap);
  y += kRow + 6;
  LRKorr = Lines(r, x, y, w, 55, QStringLiteral("Принято от"), 3);
  y += 3 * kRow + 4;
  LROsnov = Lines(r, x, y, w, 55, QStringLiteral("Основание:"), 5);
  y += 5 * kRow + 6;
  L(r, x, y, 35, kRow, QStringLiteral("Сумма"), taLeftJustify, kPxCap);
  LRRub = L(r, x + 35, y, 80, kRow, QString(), taRightJustify, kPx, true, AmbFrBottom);
  L(r, x + 115, y, 28, kRow, QStringLiteral(" руб."), taLeftJustify, kPxCap);
  LRKop = L(r, x + 143, y, 25, kRow, QString(), taCenter, kPx, true, AmbFrBottom);
  L(r, x + 170, y, 30, kRow, QStringLiteral("коп."), taLeftJustify, kPxCap);
  y += kRow + 2;
  // A caption width of 0 makes all three lines full width.
  LRSumWords = Lines(r, x, y, w, 0, QString(), 3);
  y += 3 * kRow;
  Hint(r, x, y, w, QStringLiteral("(прописью)"));
  y += 12;
  L(r, x, y, 55, kRow, QStringLiteral("В том числе"), taLeftJustify, kPxCap);
  LRTax = L(r, x + 55, y, w - 55, kRow, QString(), taLeftJustify, kPx, false, AmbFrBottom);
  y += kRow + 12;
  L(r, x, y, 80, kRow, QStringLiteral("М. П. (штампа)"), taLeftJustify, kPxCap);
  y += kRow + 12;
  LRGlbPost = L(r, x, y, w, kRow, FDesignGlbPost, taLeftJustify, kPxCap, true);
  y += kRow;
  L(r, x, y, 65, kRow, QString(), taLeftJustify, kPx, false, AmbFrBottom);
  LRGlbName = L(r, x + 70, y, w - 70, kRow, QString(), taCenter, kPx, false, AmbFrBottom);
  y += kRow;
  Hint(r, x, y, 65, QStringLiteral("(подпись)"));
  Hint(r, x + 70, y, w - 70, QStringLiteral("(расшифровка подписи)"));
  y += 16;
  L(r, x, y, w, kRow, QStringLiteral("Кассир"), taLeftJustify, kPxCap, true);
  y += kRow;
  L(r, x, y, 65, kRow, QString(), taLeftJustify, kPx, false, AmbFrBottom);
  LRKasName = L(r, x + 70, y, w - 70, kRow, QString(), taCenter, kPx, false, AmbFrBottom);
  y += kRow;
  Hint(r, x, y, 65, QStringLiteral("(подпись)"));
  Hint(r, x + 70, y, w - 70, QStringLiteral("(расшифровка подписи)"));
  r->resize(x + w, y + 12);
  cut->resize(2, y + 12);
}

void TPrPriKOForm::WidenColumns() {
  // From the right, so that the edges of the columns left of a widened one stay where they were.
  const struct {
    TColumn Col;
    int By;
  } columns[] = {{kP1Cre, kAccountWiden}, {kP1Sbd, kSbdWiden}, {kP1Deb, kAccountWiden}};
  for (const auto& c : columns) {
    const int left = c.Col.X, right = c.Col.X + c.Col.W;
    // The four bands change together, or the table lines would no longer stand under their
    // headings and the receipt would overlap the order.
    for (TPrintPanel* band : {TitlePP, DetailPP, FooterPP, ReceiptPP}) {
      // Direct children only: a nested widget moves with its parent and would otherwise be shifted
      // twice.
      for (QWidget* w : band->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // For the credit column (left 90, right 145) a cell at 145 or beyond moves, the receipt
        // included. The "Кредит" heading from 45 to 203 starts at or before the left edge and
        // reaches the right one, so it is stretched. A label starting inside the column and
        // reaching its edge moves, and one ending before 145 stays.
        if (w->x() >= right)
          w->move(w->x() + c.By, w->y());
        else if (w->x() + w->width() >= right) {
          if (w->x() <= left)
            w->resize(w->width() + c.By, w->height());
          else
            w->move(w->x() + c.By, w->y());
        }
      }
      band->resize(band->width() + c.By, band->height());
    }
  }
}

// With a tax of 18 and the default text the line reads "НДС=" followed by 18 with two decimals; a
// tax under 0.01 gives the "without tax" text instead. A positive TaxPaySum is added after a
// comma, but only when NSPStr provides a caption for it.
QString TPrPriKOForm::TaxLine() const {
  TDataSet* q = TitleQR.get();
  const Currency tax = Money(q, "SumTax");
  QString s = tax < Currency::Parse(QStringLiteral("0.01")) ? FTexts.WithoutTaxStr : FTexts.TaxStr + Money2(tax);
  if (HasField(q, "TaxPaySum")) {
    const Currency pay = Money(q, "TaxPaySum");
    if (pay > Currency() && !FTexts.NSPStr.isEmpty()) s += QLatin1Char(',') + FTexts.NSPStr + Money2(pay);
  }
  return s;
}

void TPrPriKOForm::FillTitle() {
  TDataSet* q = TitleQR.get();
  FillTitleCommon();
  if (auto* okpo = TitlePP->findChild<TprLabel*>(QStringLiteral("LOKPO"))) okpo->SetCaption(Trimmed(q, "OKPO"));
  const QString firm = Trimmed(q, "FirmName");
  Split(LFirm, firm);
  // A name that fits its first line stands in the middle of it.
  LFirm.first()->SetAlignment(FilledCount(LFirm) <= 1 ? taCenter : taLeftJustify);
  LFond->setVisible(FVariant == TKasVariant::Till && Text(q, "FondStat").toInt() > 0);
}

void TPrPriKOForm::FillFooter() {
  FillFooterCommon();
  LTax->SetCaption(TaxLine());
}

// Firm and subdivision share three lines. A firm on one line leaves two for the subdivision, a
// firm on two leaves the third, and a firm that fills all three is joined with the subdivision
// into one text and split afresh.
void TPrPriKOForm::FillReceipt() {
  TDataSet* q = TitleQR.get();
  const QString firm = Trimmed(q, "FirmName"), sbd = Trimmed(q, "SbdName");
  Split(LRFirm, firm);
  const int used = FilledCount(LRFirm);
  // Undoes the centring that the two-line case may have left from an earlier print.
  LRFirm[2]->SetAlignment(taLeftJustify);
  if (!sbd.isEmpty()) {
    if (used <= 1) {
      Split({LRFirm[1], LRFirm[2]}, sbd);
    } else if (used == 2) {
      LRFirm[2]->SetCaption(sbd);
      LRFirm[2]->SetAlignment(taCenter);
    } else {
      Split(LRFirm, firm + QLatin1Char(' ') + sbd);
    }
  }
  const bool show = ShowDate();
  LRNumDoc->SetCaption(show ? Trimmed(q, "NumDoc") : QString());
  SetDateLabels(show, amb::bill::act::Date(q, "DateReg"), LRDay, LRMonth, LRYear);
  Split(LRKorr, CorrespondentText());
  Split(LROsnov, Trimmed(q, "Osnov"));
  // Rounded before it is taken apart, so that 99.996 becomes 100 roubles 00 kopecks and both
  // fields agree with the words.
  const Currency sum = Money(q, "SumDoc").Round(2, TRoundMode::HalfAway);
  LRRub->SetCaption(QString::number(sum.IntPart()));
  // FracPart counts ten-thousandths: 5.05 gives 500, divided by 100 is 5, padded to "05". Abs
  // keeps a minus sign out of the kopecks.
  LRKop->SetCaption(QStringLiteral("%1").arg(sum.Abs().FracPart() / 100, 2, 10, QLatin1Char('0')));
  SplitFilled(LRSumWords, MoneyInWordsEx(QStringLiteral("Ноль"), false, false, sum) + QLatin1Char(' ') + kFiller);
  LRTax->SetCaption(TaxLine());
  // ApplyGlbPost does nothing when the setting equals the design, so the designed caption is put
  // back first in case an earlier print replaced it.
  LRGlbPost->SetCaption(FDesignGlbPost);
  ApplyGlbPost(LRGlbPost);
  LRGlbName->SetCaption(KOSignatoryText(Trimmed(q, "GlbName")));
  LRKasName->SetCaption(KOSignatoryText(Trimmed(q, "KasName")));
}

// ---- KO-2 ----

namespace {
// Columns of KO-2: subdivision code, debit (correspondent account), analytic code, credit, sum,
// purpose, blank.
constexpr TColumn kR2Sbd{0, 60}, kR2Deb{60, 75}, kR2An{135, 55}, kR2Cre{190, 65}, kR2Sum{255, 90}, kR2Typ{345, 75},
    kR2Blk{420, 60};
// The sum of the seven column widths, 60 + 75 + 55 + 65 + 90 + 75 + 60; a wider column has to be
// added here too.
constexpr int kR2W = 480;
}  // namespace

// KO-2 has no receipt, and its columns keep their designed widths in every variant.
TPrRasKOForm::TPrRasKOForm(TKasVariant Variant) : TPrKOForm(Variant, false) {
  Title = QStringLiteral("Расходный кассовый ордер");
  BuildTitle();
  BuildDetail();
  BuildFooter();
  TitlePP->BeforePrint = [this](TPrintPanel&) { FillTitle(); };
  DetailPP->BeforePrint = [this](TPrintPanel&) { FillLine(); };
  FooterPP->BeforePrint = [this](TPrintPanel&) { FillFooter(); };
}

TPrRasKOForm::~TPrRasKOForm() = default;

// The head of the organisation comes from the settings (FTexts.CodeBoss), not from the order as
// the accountant and cashier do. SetDocKey must therefore have refreshed FTexts first. The join is
// a LEFT one, so an unknown code leaves the name blank and keeps the row.
QString TPrRasKOForm::TitleSql(int Key) const {
  QString extra = QStringLiteral(", ''::varchar AS Tabnum, Ko.Pasport, ") + EmpName(QStringLiteral("Boss")) + QStringLiteral(" AS BossName");
  if (FVariant == TKasVariant::Till) extra += HasFondStat() ? QStringLiteral(", Ko.FondStat") : QStringLiteral(", NULL::smallint AS FondStat");
  return QStringLiteral("SELECT ") + CommonTitleColumns() + extra + QStringLiteral(" FROM KASSORDER Ko") + CommonTitleJoins() +
         QStringLiteral(" LEFT JOIN Employee Boss ON Boss.KeyEmp=") + SqlIntLiteral(FTexts.CodeBoss) + QStringLiteral(" WHERE Ko.Code=") +
         SqlIntLiteral(Key);
}

void TPrRasKOForm::BuildTitle() {
  TPrintPanel* b = TitlePP;
  L(b, 230, 0, 250, 10, QStringLiteral("Унифицированная форма № КО-2"), taRightJustify, kPxHint);
  L(b, 180, 10, 300, 10, QStringLiteral("Утверждена постановлением Госкомстата России от 18.08.98 № 88"), taRightJustify, kPxHint);
  L(b, 410, 22, 70, kRow, QStringLiteral("Код"), taCenter, kPxCap, false, kBox);
  L(b, 300, 34, 108, kRow, QStringLiteral("Форма по ОКУД"), taRightJustify, kPxCap);
  L(b, 410, 34, 70, kRow, QStringLiteral("0310002"), taCenter, kPx, true, kBox);
  L(b, 330, 46, 78, kRow, QStringLiteral("по ОКПО"), taRightJustify, kPxCap);
  auto* okpo = L(b, 410, 46, 70, kRow, QString(), taCenter, kPx, false, kBox);
  okpo->setObjectName(QStringLiteral("LOKPO"));
  // One line is enough for this form, but LFirm stays a list because KO-1 uses three.
  LFirm << L(b, 0, 46, 330, kRow, QString(), taCenter, kPx, false, AmbFrBottom);
  Hint(b, 0, 58, 330, QStringLiteral("(организация)"));
  LSubdivision = L(b, 0, 68, 400, kRow, QString(), taCenter, kPx, false, AmbFrBottom);
  Hint(b, 0, 80, 400, QStringLiteral("(структурное подразделение)"));
  L(b, 0, 106, 280, 16, QStringLiteral("РАСХОДНЫЙ КАССОВЫЙ ОРДЕР"), taCenter, kPxHead, true);
  Head(b, 290, 94, 95, 22, QStringLiteral("Номер документа"));
  Head(b, 385, 94, 95, 22, QStringLiteral("Дата составления"));
  LNumDoc = L(b, 290, 116, 95, kLineH, QString(), taCenter, kPx, true, kBox);
  LDateReg = L(b, 385, 116, 95, kLineH, QString(), taCenter, kPx, true, kBox);
  const int y = 138;
  // Here the three split columns belong to the debit, 60 + 75 + 55 = 190, where the credit column
  // starts. The heights 14 + 40 match the 54 of the undivided cells.
  Head(b, kR2Sbd.X, y, kR2Sbd.W + kR2Deb.W + kR2An.W, 14, QStringLiteral("Дебет"));
  Head(b, kR2Sbd.X, y + 14, kR2Sbd.W, 40, QStringLiteral("код структурного подразделения"));
  Head(b, kR2Deb.X, y + 14, kR2Deb.W, 40, QStringLiteral("корреспондирующий счет, субсчет"));
  Head(b, kR2An.X, y + 14, kR2An.W, 40, QStringLiteral("код аналитического учета"));
  Head(b, kR2Cre.X, y, kR2Cre.W, 54, QStringLiteral("Кредит"));
  Head(b, kR2Sum.X, y, kR2Sum.W, 54, QStringLiteral("Сумма, руб. коп."));
  Head(b, kR2Typ.X, y, kR2Typ.W, 54, QStringLiteral("Код целевого назначения"));
  Head(b, kR2Blk.X, y, kR2Blk.W, 54, QString());
  b->resize(kR2W, y + 54);
}

// The correspondent account is the debit on this form, so CDeb takes the wide second column and
// CCre the one after the analytic code. FillLine needs no change, as it fills by label and not by
// position.
void TPrRasKOForm::BuildDetail() {
  TPrintPanel* d = DetailPP;
  CSbd = L(d, kR2Sbd.X, 0, kR2Sbd.W, kLineH, QString(), taCenter);
  CDeb = L(d, kR2Deb.X, 0, kR2Deb.W, kLineH, QString(), taCenter);
  CAnalytic = L(d, kR2An.X, 0, kR2An.W, kLineH);
  CCre = L(d, kR2Cre.X, 0, kR2Cre.W, kLineH, QString(), taCenter);
  CSum = L(d, kR2Sum.X, 0, kR2Sum.W, kLineH, QString(), taRightJustify);
  CType = L(d, kR2Typ.X, 0, kR2Typ.W, kLineH);
  CBlank = L(d, kR2Blk.X, 0, kR2Blk.W, kLineH);
  for (TprLabel* l : {CDeb, CSbd, CCre, CAnalytic, CSum, CType, CBlank}) l->SetLayout(tlCenter);
  d->resize(kR2W, kLineH);
}

// The rows follow y as on KO-1, but across the full 480. Labels that FillFooterCommon fills must
// all be created here, or it would use a null pointer.
void TPrRasKOForm::BuildFooter() {
  TPrintPanel* f = FooterPP;
  int y = 6;
  LKorr = Lines(f, 0, y, 330, 40, QStringLiteral("Выдать"), 1);
  L(f, 335, y, 85, kRow, QStringLiteral("Табельный номер"), taRightJustify, kPxCap);
  LTabnum = L(f, 420, y, 60, kRow, QString(), taCenter, kPx, false, AmbFrBottom);
  y += kRow + 2;
  LOsnov = Lines(f, 0, y, kR2W, 60, QStringLiteral("Основание:"), 2);
  y += 2 * kRow + 2;
  LSumWords = Lines(f, 0, y, kR2W, 40, QStringLiteral("Сумма"), 2);
  y += 2 * kRow;
  Hint(f, 40, y, 240, QStringLiteral("(прописью)"));
  LSumField = L(f, 300, y, 180, kRow, QString(), taLeftJustify, kPx, true);
  LSumField->setObjectName(QStringLiteral("LSumField"));
  y += kRow + 2;
  LComm = Lines(f, 0, y, kR2W, 60, QStringLiteral("Приложение"), 2);
  y += 2 * kRow + 10;
  // Two rows high, since the post may wrap. The signature line and the name sit on the second row,
  // at y + kRow, so they stand level with the end of the post.
  LBossPost = L(f, 0, y, 110, 2 * kRow, QStringLiteral("Руководитель организации"), taLeftJustify, kPxCap, true);
  LBossPost->SetWordWrap(true);
  L(f, 115, y + kRow, 110, kRow, QString(), taLeftJustify, kPx, false, AmbFrBottom);
  LBossName = L(f, 230, y + kRow, 150, kRow, QString(), taCenter, kPx, false, AmbFrBottom);
  y += 2 * kRow;
  Hint(f, 115, y, 110, QStringLiteral("(подпись)"));
  Hint(f, 230, y, 150, QStringLiteral("(расшифровка подписи)"));
  y += 14;
  LGlbPost = L(f, 0, y, 110, kRow, QStringLiteral("Главный бухгалтер"), taLeftJustify, kPxCap, true);
  FDesignGlbPost = LGlbPost->Caption();
  L(f, 115, y, 110, kRow, QString(), taLeftJustify, kPx, false, AmbFrBottom);
  LGlbName = L(f, 230, y, 150, kRow, QString(), taCenter, kPx, false, AmbFrBottom);
  y += kRow;
  Hint(f, 115, y, 110, QStringLiteral("(подпись)"));
  Hint(f, 230, y, 150, QStringLiteral("(расшифровка подписи)"));
  y += 14;
  L(f, 0, y, 40, kRow, QStringLiteral("Получил"), taLeftJustify, kPxCap);
  LRecvWords = Lines(f, 40, y, kR2W - 40, 0, QString(), 1);
  y += kRow;
  Hint(f, 40, y, 300, QStringLiteral("(сумма прописью)"));
  y += 12;
  // The date is made of separate labels between fixed quotation marks and "г."; SetDateLabels
  // fills or hides the three variable ones and the fixed marks stay.
  L(f, 0, y, 8, kRow, QStringLiteral("«"), taLeftJustify, kPxCap);
  LDay = L(f, 8, y, 22, kRow, QString(), taCenter, kPx, false, AmbFrBottom);
  L(f, 30, y, 8, kRow, QStringLiteral("»"), taLeftJustify, kPxCap);
  LMonth = L(f, 40, y, 90, kRow, QString(), taCenter, kPx, false, AmbFrBottom);
  LYear = L(f, 135, y, 35, kRow, QString(), taCenter, kPx, false, AmbFrBottom);
  L(f, 172, y, 15, kRow, QStringLiteral("г."), taLeftJustify, kPxCap);
  L(f, 300, y, 50, kRow, QStringLiteral("Подпись"), taRightJustify, kPxCap);
  L(f, 355, y, 125, kRow, QString(), taLeftJustify, kPx, false, AmbFrBottom);
  y += kRow + 4;
  LPasport = Lines(f, 0, y, kR2W, 20, QStringLiteral("По"), 2);
  y += 2 * kRow;
  Hint(f, 0, y, kR2W, QStringLiteral("(наименование, номер, дата и место выдачи документа, удостоверяющего личность)"));
  y += 14;
  L(f, 0, y, 80, kRow, QStringLiteral("Выдал кассир"), taLeftJustify, kPxCap, true);
  L(f, 115, y, 110, kRow, QString(), taLeftJustify, kPx, false, AmbFrBottom);
  LKasName = L(f, 230, y, 150, kRow, QString(), taCenter, kPx, false, AmbFrBottom);
  y += kRow;
  Hint(f, 115, y, 110, QStringLiteral("(подпись)"));
  Hint(f, 230, y, 150, QStringLiteral("(расшифровка подписи)"));
  f->resize(kR2W, y + 12);
}

void TPrRasKOForm::FillTitle() {
  TDataSet* q = TitleQR.get();
  FillTitleCommon();
  if (auto* okpo = TitlePP->findChild<TprLabel*>(QStringLiteral("LOKPO"))) okpo->SetCaption(Trimmed(q, "OKPO"));
  // Set directly: the single label takes the whole name, and no splitting is needed.
  LFirm.first()->SetCaption(Trimmed(q, "FirmName"));
}

void TPrRasKOForm::FillFooter() {
  TDataSet* q = TitleQR.get();
  FillFooterCommon();
  LTabnum->SetCaption(QString());
  Split(LPasport, Trimmed(q, "Pasport"));
  // Taken straight from the settings, without the comparison with a designed caption that
  // ApplyGlbPost makes.
  LBossPost->SetCaption(FTexts.BossPost);
  LBossName->SetCaption(KOSignatoryText(Trimmed(q, "BossName")));
  // The received amount in words is left blank on the printout, above its hint.
  LRecvWords.first()->SetCaption(QString());
  // The order's own date serves as the date of receipt, and it is blank for an unposted order.
  SetDateLabels(ShowDate(), amb::bill::act::Date(q, "DateReg"), LDay, LMonth, LYear);
}

// ---- printing an order ----

namespace {

// Answers false when there is no configuration to print with. The flag is global and outlives the
// print, so it is set on every call, before PrintReport makes the form read it.
bool PrintWith(TRepCfgKO* Cfg, int Key, bool Preview, bool WithoutDate) {
  if (!Cfg) return false;
  KOPrintWithoutDate = WithoutDate;
  // The configuration's own form class: KO-1 for "PriKO", KO-2 for "RasKO".
  return Cfg->PrintReport(TPrTitleFormClass(), Key, Preview, true);
}

}  // namespace

bool PrintPriKO(int Key, bool Preview, bool WithoutDate) { return PrintWith(PriKOConfig(), Key, Preview, WithoutDate); }

bool PrintRasKO(int Key, bool Preview, bool WithoutDate) { return PrintWith(RasKOConfig(), Key, Preview, WithoutDate); }

// FlgDir 0 is a receipt and any other value an expense, the same division as in DetailSql and in
// the advance document of an order.
bool PrintKassOrder(int Key, int FlgDir, bool Preview, bool WithoutDate) {
  return FlgDir == 0 ? PrintPriKO(Key, Preview, WithoutDate) : PrintRasKO(Key, Preview, WithoutDate);
}
