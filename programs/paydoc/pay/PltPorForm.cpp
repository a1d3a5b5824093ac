/*
 * Builds the printed payment order and keeps its print settings. The form's constructor composes a
 * query over one order and its two parties, then lays captions, fields bound to the query's
 * columns by name and five empty labels on the title band. Just before the band prints, its hook
 * calls FillComputed, which reads the current row and the settings and writes those five labels.
 * The settings object is shared through PltPorCfg, which also ties the form and its edit dialog to
 * the name "PltPor".
 */
#include "PltPorForm.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BankArm.h"
#include "CbSettings.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "DisplayFormats.h"
#include "FormLabel.h"
#include "FormPltPorCfg.h"
#include "FramedLabel.h"
#include "MoneyWords.h"
#include "PrintPanel.h"

namespace {

const QString kName = QStringLiteral("PltPor");

using amb::bill::FormField;

// Returns the label so that the caller can centre it, change its font or keep it for FillComputed;
// text starts out left-justified.
TprLabel* Cap(QWidget* Band, int X, int Y, int W, int H, const QString& Text, TAmbFrameTypes Frame = 0) {
  return NewFramedLabel(Band, X, Y, W, H, Text, Frame, taLeftJustify, false);
}

constexpr TAmbFrameTypes kBox = AmbFrTop | AmbFrBottom | AmbFrLeft | AmbFrRight;

}  // namespace

// ---- settings ----

bool TPltPorRepCfg::Load() {
  // The common settings load first, so that the orientation rule further down has the last word.
  TRepCfg::Load();
  const QString& s = Name();
  PrcNDS = ReadSettingFloat(s, QStringLiteral("PrcNDSString"), 0);
  TAmbSqlIniFile* ini = SettingsStore();
  // Without a settings store both readers hand back the default, so the settings are complete and
  // the form can print all the same.
  auto str = [&](const char* Key, const QString& Default) {
    return ini ? ini->ReadString(s, QString::fromLatin1(Key), Default) : Default;
  };
  auto num = [&](const char* Key, int Default) {
    return ini ? ini->ReadInteger(s, QString::fromLatin1(Key), Default) : Default;
  };
  // The form is portrait unless the user chose otherwise.
  if (!ini || !ini->ValueExists(s, QStringLiteral("Orientation"))) Orientation = 1;
  // The template is kept raw here. Argument 0 is the rate, 1 the roubles and 2 the kopecks, and %%
  // is a literal percent sign: 20, 166 and 67 read "в т.ч. НДС 20% - 166 руб. 67 коп.". The same
  // default stands in Save and in the class, and the three must stay alike.
  NDSString = str("NDSString", QStringLiteral("в т.ч. НДС %0:2d%% - %1:d руб. %2:2d коп."));
  NonNDSString = str("NonNDSString", QStringLiteral("без НДС"));
  NumDocFormat = str("NumDocFormat", QString());
  BCCFixFormat = str("BCCFixFormat", QString());
  KaznaNum = num("KaznaNum", 0) != 0;
  HaveRazdel = num("HaveRazdel", 0);
  // The separator is at most one character: a stored ";;" becomes ";", and Save cuts it the same
  // way.
  Delitel = str("Delitel", QStringLiteral(",")).left(1);
  SpaceNazn = num("SpaceNazn", 0);
  CBCEmpty = num("CBCEmpty", 0) != 0;
  return true;
}

// Writes the keys Load reads. Each default passed here has to equal the one in Load, so change
// them in pairs.
void TPltPorRepCfg::Save() {
  TRepCfg::Save();
  const QString& s = Name();
  WriteSettingFloat(s, QStringLiteral("PrcNDSString"), PrcNDS, 0);
  WriteSettingString(s, QStringLiteral("NDSString"), NDSString, QStringLiteral("в т.ч. НДС %0:2d%% - %1:d руб. %2:2d коп."));
  WriteSettingString(s, QStringLiteral("NonNDSString"), NonNDSString, QStringLiteral("без НДС"));
  // Trimmed because FillComputed takes any non-empty format as a real one, and a format of blanks
  // would replace the number. The CBC format below keeps its spaces, which may be part of the
  // printed text.
  WriteSettingString(s, QStringLiteral("NumDocFormat"), NumDocFormat.trimmed(), QString());
  WriteSettingString(s, QStringLiteral("BCCFixFormat"), BCCFixFormat, QString());
  WriteSettingBool(s, QStringLiteral("KaznaNum"), KaznaNum, false);
  WriteSettingInteger(s, QStringLiteral("HaveRazdel"), HaveRazdel, 0);
  WriteSettingString(s, QStringLiteral("Delitel"), Delitel.left(1), QStringLiteral(","));
  WriteSettingInteger(s, QStringLiteral("SpaceNazn"), SpaceNazn, 0);
  WriteSettingBool(s, QStringLiteral("CBCEmpty"), CBCEmpty, false);
}

// Form and dialog are given as factories, so that neither is built until it is asked for.
TPltPorRepCfg* PltPorCfg() {
  return RegisterRepCfg<TPltPorRepCfg>(kName, {.Caption = QStringLiteral("Платежное поручение"),
                                               .FormClass = [] { return std::make_unique<TprPltPorForm>(); },
                                               .EditFormClass = [] { return std::make_unique<TFormPltPorCfg>(); },
                                               .Setup = [](TRepCfg& Cfg) {
                                                 // Portrait is the starting value, matching the
                                                 // fallback in Load when no orientation has been
                                                 // stored.
                                                 Cfg.Orientation = 1;
                                                 Cfg.DateFmtEnabled = true;
                                                 Cfg.FontsEnabled = true;
                                               }});
}

// ---- the form ----

QString PltPorPurpose(const QString& Fix, bool UseNds, const QString& DopFix, const QString& BccFixFormat,
                      const QString& BccFix) {
  // With Fix "Оплата", DopFix "НДС 20%", format "(%s)" and code 123 the result is "(123) Оплата",
  // then "НДС 20%" on a second line. The VAT line needs both the flag and a text, the code needs
  // both a format and a value.
  QString purpose = Fix;
  if (UseNds && !DopFix.isEmpty()) purpose += QLatin1Char('\n') + DopFix;
  if (!BccFixFormat.isEmpty() && !BccFix.isEmpty()) {
    QString head = BccFixFormat;
    // Only the first %s is replaced, and by plain text substitution, so other percent signs in the
    // format print as they are. A format without %s goes in front unchanged.
    const qsizetype at = head.indexOf(QLatin1String("%s"));
    if (at >= 0) head.replace(at, 2, BccFix);
    purpose = head + QLatin1Char(' ') + purpose;
  }
  return purpose;
}

TprPltPorForm::TprPltPorForm() {
  KeyFieldName = QStringLiteral("KeyPlp");
  // Installations differ in these four columns, so each is looked up before the query is composed;
  // naming a column the table lacks would make the whole query fail.
  const bool fixText = ColumnExists(QStringLiteral("FixText"), QStringLiteral("plp"));
  const bool dopFix = ColumnExists(QStringLiteral("DopFix"), QStringLiteral("plp"));
  const bool bcc = ColumnExists(QStringLiteral("BCCFix"), QStringLiteral("plp"));
  const bool rez = ColumnExists(QStringLiteral("RezField"), QStringLiteral("plp"));
  TitleQR->SetDatabaseName(CurrentDatabaseName());
  // A missing column is selected as NULL under its usual name, so the bound fields and
  // FillComputed see the same set of columns everywhere. UseNDS depends on the DopFix check, as
  // the flag is of use only with that text. f1 is the receiver and f the payer, and both joins are
  // outer, so an order whose party is not in the reference still prints.
  TitleQR->SQL().Assign(QStringList{
      QStringLiteral("SELECT ") + (fixText ? QStringLiteral("p.FixText Fix,") : QStringLiteral("p.Fix Fix,")),
      dopFix ? QStringLiteral("p.DopFix,p.UseNDS,") : QStringLiteral("NULL DopFix, NULL UseNDS,"),
      bcc ? QStringLiteral("p.BCCFix,") : QStringLiteral("NULL BCCFix,"),
      QStringLiteral("p.SumDoc, p.NumDoc, p.DateReg, p.DateExec,"),
      QStringLiteral("p.OperPay,p.FixPay,p.DatePay,p.TurnPay,p.NgBank,p.Post,"),
      rez ? QStringLiteral("p.RezField,") : QStringLiteral("NULL RezField,"),
      QStringLiteral("p.SenderStatus,p.BClasCode,p.MOBCode,p.PayOsn,"),
      QStringLiteral("p.TaxPeriod,p.TrbNum,p.TrbDate,p.PayType,"),
      QStringLiteral("p.NumSed,"),
      QStringLiteral("f1.inn InnRec, f1.KPP KPPRec, f1.name NameRec, f1.account AccountRec,"),
      QStringLiteral("f1.namebank NameBankRec, f1.mfo MfoRec, f1.kabank KaBankRec,"),
      QStringLiteral("f.name NamePay, f.account AccountPay, f.namebank NameBankPay, f.kabank KaBankPay,"),
      QStringLiteral("f.mfo MfoPay, f.inn InnPay, f.KPP KPPPay"),
      QStringLiteral("FROM Plp p"),
      QStringLiteral("LEFT OUTER JOIN firm f1 ON f1.code=p.CodeRec"),
      QStringLiteral("LEFT OUTER JOIN firm f ON f.code=p.CodePay")});

  TPrintPanel* b = TitlePP;
  TDataSource* d = TitleDS.get();
  b->resize(760, 640);
  QFont bold = b->font();
  bold.setBold(true);

  Cap(b, 650, 10, 100, 20, QStringLiteral("0401060"), kBox)->SetAlignment(taCenter);
  // An empty caption with a bottom frame draws a blank line to be filled in by hand; the caption
  // below it names the line.
  Cap(b, 10, 30, 170, 20, QString(), AmbFrBottom);
  Cap(b, 10, 50, 170, 20, QStringLiteral("Поступ. в банк плат."));
  Cap(b, 200, 30, 170, 20, QString(), AmbFrBottom);
  Cap(b, 200, 50, 170, 20, QStringLiteral("Списано со сч. плат."));

  TprLabel* title = Cap(b, 10, 90, 220, 20, QStringLiteral("ПЛАТЕЖНОЕ ПОРУЧЕНИЕ  N"));
  title->setFont(bold);
  // Stays empty until FillComputed runs, like the other labels kept in members.
  LNum = Cap(b, 230, 90, 90, 20, QString());
  LNum->setFont(bold);
  LDate = Cap(b, 330, 90, 120, 20, QString(), AmbFrBottom);
  LDate->SetAlignment(taCenter);
  Cap(b, 330, 110, 120, 20, QStringLiteral("Дата"))->SetAlignment(taCenter);
  FormField(b, d, 470, 90, 130, 20, "Post", AmbFrBottom)->SetAlignment(taCenter);
  Cap(b, 470, 110, 130, 20, QStringLiteral("Вид платежа"))->SetAlignment(taCenter);
  FormField(b, d, 700, 90, 50, 20, "SenderStatus", kBox)->SetAlignment(taCenter);

  Cap(b, 10, 140, 125, 40, QStringLiteral("Сумма прописью"), AmbFrTop | AmbFrBottom);
  LSumWords = Cap(b, 135, 140, 615, 40, QString(), AmbFrTop | AmbFrBottom);
  LSumWords->SetWordWrap(true);

  // The payer. The right-hand column follows the form's rows: the sum beside the ИНН line, the
  // account beside the name's foot, БИК beside the bank's name, its account beside its caption.
  Cap(b, 10, 180, 40, 20, QStringLiteral("ИНН"), AmbFrBottom);
  FormField(b, d, 50, 180, 200, 20, "InnPay", AmbFrBottom | AmbFrRight);
  Cap(b, 250, 180, 40, 20, QStringLiteral("КПП"), AmbFrBottom);
  FormField(b, d, 290, 180, 200, 20, "KPPPay", AmbFrBottom);
  // Caption cells in this column draw the vertical lines on both sides and the value cells beside
  // them only the bottom one, so no line is drawn twice.
  Cap(b, 490, 180, 70, 40, QStringLiteral("Сумма"), AmbFrLeft | AmbFrRight | AmbFrBottom);
  LSum = Cap(b, 560, 180, 190, 40, QString(), AmbFrBottom);
  // The name has no frame of its own. It ends at 240, where the caption starts, and the caption's
  // bottom line closes the whole cell.
  FormField(b, d, 10, 200, 480, 40, "NamePay");
  Cap(b, 10, 240, 480, 20, QStringLiteral("Плательщик"), AmbFrBottom);
  Cap(b, 490, 220, 70, 40, QStringLiteral("Сч. N"), AmbFrLeft | AmbFrRight | AmbFrBottom);
  FormField(b, d, 560, 220, 190, 40, "AccountPay", AmbFrBottom);
  FormField(b, d, 10, 260, 480, 20, "NameBankPay");
  Cap(b, 10, 280, 480, 20, QStringLiteral("Банк плательщика"), AmbFrBottom);
  Cap(b, 490, 260, 70, 20, QStringLiteral("БИК"), AmbFrLeft | AmbFrRight);
  FormField(b, d, 560, 260, 190, 20, "MfoPay");
  Cap(b, 490, 280, 70, 20, QStringLiteral("Сч. N"), AmbFrLeft | AmbFrRight | AmbFrBottom);
  FormField(b, d, 560, 280, 190, 20, "KaBankPay", AmbFrBottom);

  // The receiver: its bank as the payer's, then the account beside the ИНН line and the codes
  // beside the name down to the caption.
  FormField(b, d, 10, 300, 480, 20, "NameBankRec");
  Cap(b, 10, 320, 480, 20, QStringLiteral("Банк получателя"), AmbFrBottom);
  Cap(b, 490, 300, 70, 20, QStringLiteral("БИК"), AmbFrLeft | AmbFrRight);
  FormField(b, d, 560, 300, 190, 20, "MfoRec");
  Cap(b, 490, 320, 70, 20, QStringLiteral("Сч. N"), AmbFrLeft | AmbFrRight | AmbFrBottom);
  FormField(b, d, 560, 320, 190, 20, "KaBankRec", AmbFrBottom);
  Cap(b, 10, 340, 40, 20, QStringLiteral("ИНН"), AmbFrBottom);
  FormField(b, d, 50, 340, 200, 20, "InnRec", AmbFrBottom | AmbFrRight);
  Cap(b, 250, 340, 40, 20, QStringLiteral("КПП"), AmbFrBottom);
  FormField(b, d, 290, 340, 200, 20, "KPPRec", AmbFrBottom);
  Cap(b, 490, 340, 70, 40, QStringLiteral("Сч. N"), AmbFrLeft | AmbFrRight | AmbFrBottom);
  FormField(b, d, 560, 340, 190, 40, "AccountRec", AmbFrBottom);
  // Sixty pixels high, so that the caption beneath starts at 420, level with the last of the three
  // rows of codes on the right.
  FormField(b, d, 10, 360, 480, 60, "NameRec");
  Cap(b, 10, 420, 480, 20, QStringLiteral("Получатель"), AmbFrBottom);
  Cap(b, 490, 380, 70, 20, QStringLiteral("Вид оп."), AmbFrLeft | AmbFrRight);
  FormField(b, d, 560, 380, 70, 20, "OperPay");
  Cap(b, 630, 380, 80, 20, QStringLiteral("Срок плат."), AmbFrLeft | AmbFrRight);
  // The four columns of codes meet without gaps: 490 + 70 = 560, 560 + 70 = 630, 630 + 80 = 710,
  // and 710 + 40 = 750 is the right edge of the form.
  FormField(b, d, 710, 380, 40, 20, "DatePay");
  Cap(b, 490, 400, 70, 20, QStringLiteral("Наз. пл."), AmbFrLeft | AmbFrRight);
  FormField(b, d, 560, 400, 70, 20, "FixPay");
  Cap(b, 630, 400, 80, 20, QStringLiteral("Очер. плат."), AmbFrLeft | AmbFrRight);
  FormField(b, d, 710, 400, 40, 20, "TurnPay");
  Cap(b, 490, 420, 70, 20, QStringLiteral("Код"), AmbFrLeft | AmbFrRight | AmbFrBottom);
  FormField(b, d, 560, 420, 70, 20, "NgBank", AmbFrBottom);
  Cap(b, 630, 420, 80, 20, QStringLiteral("Рез. поле"), AmbFrLeft | AmbFrRight | AmbFrBottom);
  FormField(b, d, 710, 420, 40, 20, "RezField", AmbFrBottom);

  // The tax line.
  const struct {
    const char* Field;
    int X, W;
  } tax[] = {{"BClasCode", 10, 190}, {"MOBCode", 200, 110}, {"PayOsn", 310, 40}, {"TaxPeriod", 350, 120},
             {"TrbNum", 470, 120},   {"TrbDate", 590, 100},  {"PayType", 690, 60}};
  // X and W must keep the cells touching: 10 + 190 = 200, 200 + 110 = 310, and so on up to 690 +
  // 60 = 750. A wider cell means moving those after it.
  for (const auto& t : tax) FormField(b, d, t.X, 440, t.W, 20, t.Field, kBox)->SetAlignment(taCenter);

  LPurpose = Cap(b, 10, 470, 740, 60, QString());
  LPurpose->SetWordWrap(true);
  Cap(b, 10, 530, 740, 20, QStringLiteral("Назначение платежа"), AmbFrBottom);
  Cap(b, 300, 555, 150, 20, QStringLiteral("Подписи"))->SetAlignment(taCenter);
  Cap(b, 560, 555, 190, 20, QStringLiteral("Отметки банка"))->SetAlignment(taCenter);
  Cap(b, 250, 580, 240, 20, QString(), AmbFrBottom);
  Cap(b, 250, 610, 240, 20, QString(), AmbFrBottom);
  Cap(b, 60, 590, 80, 20, QStringLiteral("М.П."));

  // Laid out on a 760-pixel grid, printed narrower so the form fits inside the page margins.
  for (QWidget* w : b->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    w->setGeometry(w->x() * 9 / 10, w->y(), w->width() * 9 / 10, w->height());
  // Only x and width shrink to nine tenths, so a cell at 560 of width 190 moves to 504 with width
  // 171 and ends at 675, inside the 690 band. Widgets must be created before that loop, or they
  // keep the wide grid.
  b->resize(690, 640);
  b->BeforePrint = [this](TPrintPanel&) { FillComputed(); };
}

// Clears the labels before looking at the row, so that a closed or empty query prints blanks and
// not the values of the order before.
void TprPltPorForm::FillComputed() {
  LSum->SetCaption(QString());
  LSumWords->SetCaption(QString());
  LDate->SetCaption(QString());
  LNum->SetCaption(QString());
  LPurpose->SetCaption(QString());
  TDataSet* q = TitleQR.get();
  if (!q->Active() || q->IsEmpty()) return;
  TPltPorRepCfg* cfg = PltPorCfg();
  // A column that is absent or NULL reads as an empty string, which the purpose rule takes as
  // nothing to print.
  const auto text = [&](const char* F) {
    TField* f = q->FindField(QString::fromLatin1(F));
    return f && !f->IsNull() ? f->AsString() : QString();
  };
  const Currency sum = q->FieldByName(QStringLiteral("SumDoc"))->AsCurrency();
  // The look of the sum and its words comes from shared options, not from the settings of this
  // form.
  LSum->SetCaption(PaySumText(CbSeparator, CbZero, sum));
  LSumWords->SetCaption(MoneyInWordsOpt(CbRequired, sum));
  TField* useNds = q->FindField(QStringLiteral("UseNDS"));
  LPurpose->SetCaption(PltPorPurpose(text("Fix"), useNds && !useNds->IsNull() && useNds->AsInteger() != 0,
                                     text("DopFix"), cfg ? cfg->BCCFixFormat : QString(), text("BCCFix")));
  // The treasury switch changes number and date together: NumSed with DateExec in place of NumDoc
  // with DateReg. There is no fallback, so an empty NumSed leaves the number blank.
  const bool kazna = cfg && cfg->KaznaNum;
  // An order without a number prints none. Otherwise a format such as "00000" turns 57 into 00057,
  // and with no format the number prints as stored.
  TField* num = q->FieldByName(QStringLiteral("NumDoc"));
  if (kazna)
    LNum->SetCaption(text("NumSed"));
  else if (!num->IsNull())
    LNum->SetCaption(cfg && !cfg->NumDocFormat.isEmpty() ? FormatFloat(cfg->NumDocFormat, num->AsInteger())
                                                         : num->AsString());
  const TDateTime date = q->FieldByName(kazna ? QStringLiteral("DateExec") : QStringLiteral("DateReg"))->AsDateTime();
  // A zero date leaves the label blank. For 5 March 2024 a DateFmt other than 0 gives "05 марта
  // 2024 г.", and 0 or no settings gives "05.03.2024".
  if (!date.IsZero()) {
    int y = 0, m = 0, dd = 0;
    date.DecodeDate(y, m, dd);
    if (cfg && cfg->DateFmt != 0)
      LDate->SetCaption(QStringLiteral("%1 %2 %3 г.").arg(dd, 2, 10, QLatin1Char('0')).arg(MonthNameGenitive(m)).arg(y));
    else
      LDate->SetCaption(QStringLiteral("%1.%2.%3").arg(dd, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0')).arg(y));
  }
}
