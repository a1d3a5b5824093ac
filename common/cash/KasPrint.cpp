/*
 * Supplies what the two printed cash order forms need: their configurations, the shared texts, the
 * SQL for the entry lines and a few formatted strings. The configurations are registered during
 * static initialisation, and the accessors go through the same registration. The texts are one
 * shared object, filled from the settings store on first use after the store appears.
 * BuildOrderPostingsQuery runs a short query to learn the order's state, then only returns the
 * main statement, which the caller has to run.
 */
#include "KasPrint.h"

#include "AmbIniFile.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "FldRec.h"
#include "FormRepCfgKO.h"
#include "KasRecords.h"
#include "MoneyWords.h"
#include "PrKOForm.h"
#include "SqlUtils.h"
#include "StrUtils.h"

#include <memory>

bool KOPrintWithoutDate = false;

namespace {

const QString kTextsSection = QStringLiteral("KOPrintTexts");
const QString kFontPrefix = QStringLiteral("DetailFont");

TRepCfgKO* Register(const QString& Name, const QString& Caption) {
  TPrTitleFormClass form;
  // Any name other than kPriKO gets the outgoing order's form, so a third configuration would need
  // a branch of its own here.
  if (Name == kPriKO)
    form = [] { return std::make_unique<TPrPriKOForm>(); };
  else
    form = [] { return std::make_unique<TPrRasKOForm>(); };
  return RegisterRepCfg<TRepCfgKO>(
      Name, {.Caption = Caption, .FormClass = form, .EditFormClass = [] { return std::make_unique<TFormRepCfgKO>(); }});
}

// The constant exists for its side effect: its initialiser registers both configurations without
// waiting for a first call to an accessor. The names kPriKO and kRasKO are defined earlier,
// through the header, and are therefore ready by then.
const bool kRegistered = [] {
  RegisterKOPrintConfigs();
  return true;
}();

QString Str(const QString& S) { return SqlStrLiteral(S); }

}  // namespace

TRepCfgKO::TRepCfgKO() { PrinterEnabled = true; }

bool TRepCfgKO::Load() {
  TRepCfg::Load();
  TAmbSqlIniFile* ini = SettingsStore();
  // Without a settings store the fields keep their current values and the load still counts as
  // successful.
  if (!ini) return true;
  DetailParentFont = ini->ReadBool(Name(), QStringLiteral("DetailParentFont"), true);
  // The font is read only when the lines do not follow the parent font; otherwise DetailFont keeps
  // what it held and is not meant to be used.
  if (!DetailParentFont) IniReadFont(*ini, DetailFont, Name(), kFontPrefix);
  return true;
}

void TRepCfgKO::Save() {
  TRepCfg::Save();
  WriteSettingBool(Name(), QStringLiteral("DetailParentFont"), DetailParentFont, true);
  // When the parent font is chosen, this method leaves the stored font keys alone and records just
  // the flag.
  if (!DetailParentFont)
    if (TAmbSqlIniFile* ini = SettingsStore()) IniWriteFont(*ini, DetailFont, Name(), kFontPrefix);
}

void RegisterKOPrintConfigs() {
  Register(kPriKO, QStringLiteral("Приходный кассовый ордер"));
  Register(kRasKO, QStringLiteral("Расходный кассовый ордер"));
}

// The caption repeats the one in RegisterKOPrintConfigs. Keep the two equal, since the call that
// creates the configuration decides which one it gets.
TRepCfgKO* PriKOConfig() { return Register(kPriKO, QStringLiteral("Приходный кассовый ордер")); }
TRepCfgKO* RasKOConfig() { return Register(kRasKO, QStringLiteral("Расходный кассовый ордер")); }

void TKOPrintTexts::Load() {
  TAmbSqlIniFile* ini = SettingsStore();
  if (!ini) return;
  // Keys and value types here must match those in Save, or a setting silently falls back to its
  // default.
  CodeBoss = ini->ReadInteger(kTextsSection, QStringLiteral("CodeBoss"), 0);
  BossPost = ini->ReadString(kTextsSection, QStringLiteral("BossPost"), QString());
  GlbPost = ini->ReadString(kTextsSection, QStringLiteral("GlbPost"), QString());
  CodeGlb = ini->ReadInteger(kTextsSection, QStringLiteral("CodeGlb"), 0);
  CodeKas = ini->ReadInteger(kTextsSection, QStringLiteral("CodeKas"), 0);
  WithoutTaxStr = ini->ReadString(kTextsSection, QStringLiteral("WithoutTaxStr"), QString());
  TaxStr = ini->ReadString(kTextsSection, QStringLiteral("TaxStr"), QString());
  NSPStr = ini->ReadString(kTextsSection, QStringLiteral("NSPStr"), QString());
  OutCBCInComm = ini->ReadBool(kTextsSection, QStringLiteral("OutCBCInComm"), false);
}

void TKOPrintTexts::Save() const {
  TAmbSqlIniFile* ini = SettingsStore();
  if (!ini) return;
  ini->WriteInteger(kTextsSection, QStringLiteral("CodeBoss"), CodeBoss);
  ini->WriteString(kTextsSection, QStringLiteral("BossPost"), BossPost);
  ini->WriteString(kTextsSection, QStringLiteral("GlbPost"), GlbPost);
  ini->WriteInteger(kTextsSection, QStringLiteral("CodeGlb"), CodeGlb);
  ini->WriteInteger(kTextsSection, QStringLiteral("CodeKas"), CodeKas);
  ini->WriteString(kTextsSection, QStringLiteral("WithoutTaxStr"), WithoutTaxStr);
  ini->WriteString(kTextsSection, QStringLiteral("TaxStr"), TaxStr);
  ini->WriteString(kTextsSection, QStringLiteral("NSPStr"), NSPStr);
  ini->WriteBool(kTextsSection, QStringLiteral("OutCBCInComm"), OutCBCInComm);
}

TKOPrintTexts& KOPrintTexts() {
  static TKOPrintTexts texts;
  // Read once from the settings store, as soon as there is one.
  static bool loaded = false;
  // A call made before the store exists returns the defaults and leaves the flag clear, so a later
  // call still loads. That load overwrites anything put into the object in the meantime.
  if (!loaded && SettingsStore()) {
    loaded = true;
    texts.Load();
  }
  return texts;
}

QString BuildOrderPostingsQuery(TAmbQuery* Query, int OrderKey, const QString& PlanId) {
  const QString key = SqlIntLiteral(OrderKey);
  Query->Close();
  // A null state is read as 1, unposted. to_regclass yields NULL for an unknown table instead of
  // raising an error, so the fourth column tells whether both statement tables exist in this
  // database.
  RunQueryLines(Query, true,
                {QStringLiteral("SELECT COALESCE(FlgDir, 0), COALESCE(Stat, 1), COALESCE(BudCode, 0),"),
                 QStringLiteral("       to_regclass('rspvedlst') IS NOT NULL AND to_regclass('rspvedhdr') IS NOT NULL"),
                 QStringLiteral("FROM KASSORDER WHERE Code=") + key});
  // With no such order the state defaults to 0, and the statement over posted entries is built.
  const bool found = !Query->IsEmpty();
  const int dir = found ? Query->Fields(0)->AsInteger() : 0;
  const int stat = found ? Query->Fields(1)->AsInteger() : 0;
  const int bud = found ? Query->Fields(2)->AsInteger() : 0;
  const bool statements = found && Query->Fields(3)->AsBoolean();
  Query->Close();
  const QString order = QStringLiteral("ORDER BY Cre, Deb, DebCBC, DebCOSGU, CreCBC, CreCOSGU");
  // Each CBC row first looks for an operation of the order's own budget and then for one of budget
  // 0. For budget 5, a match under 5 wins even if budget 0 has one with a lower Id; within one
  // budget the lowest Id is taken.
  if (found && stat == 1) {
    // Each template line's sum by the rule the posting uses, so the form shows what will be
    // posted; a "/" line without a divisor stops the statement with its error.
    const QString oper = QStringLiteral("(SELECT o.Id FROM KassCBCOper o WHERE o.CBC=c.CBC AND o.COSGU=c.COSGU AND COALESCE(o.BudCode, 0)=%1 ORDER BY o.Id LIMIT 1)");
    // The left joins keep a CBC row that has no template: it prints one line with its full sum and
    // empty accounts. A row whose template has two lines prints two, each with its own sum.
    // Grouping by CBC and COSGU as well keeps lines with equal accounts apart when they come from
    // different classifications.
    QStringList sql{
        QStringLiteral("WITH c AS ("),
        QStringLiteral("  SELECT c.CBC, c.COSGU, c.SumAll, COALESCE(") + oper.arg(bud) + QStringLiteral(", ") + oper.arg(0) +
            QStringLiteral(") AS DefCode"),
        QStringLiteral("  FROM KassCBC c WHERE c.KOCode=") + key + QLatin1Char(')'),
        QStringLiteral("SELECT d.Deb, d.Cre, d.DebCBC, d.DebCOSGU, d.CreCBC, d.CreCOSGU,"),
        QStringLiteral("  SUM(CASE WHEN d.code IS NULL THEN c.SumAll ELSE buhRecalcEntrySum(d.Sign, d.Value, c.SumAll, c.SumAll) END) AS SumPrv,"),
        QStringLiteral("  SUBSTRING(c.CBC, 18, 3) || ' ' || COALESCE(c.COSGU, '') AS TypeName, d.DebCBC AS SbdShifr"),
        QStringLiteral("FROM c"),
        QStringLiteral("LEFT JOIN buhoperref r ON r.Table_Id='kasscbcoper' AND r.Ref_Id=c.DefCode AND r.FlgDir=") + SqlIntLiteral(dir) +
            QStringLiteral(" AND r.Plan_Id=") + Str(PlanId),
        QStringLiteral("LEFT JOIN buhdoper d ON d.hcode=r.Code"),
        QStringLiteral("GROUP BY d.Deb, d.Cre, d.DebCBC, d.DebCOSGU, d.CreCBC, d.CreCOSGU, c.CBC, c.COSGU"),
        order};
    return sql.join(QLatin1Char('\n'));
  }
  // The parentheses keep this pair of conditions together once the OR part is appended.
  QString where = QStringLiteral("(p.Table_Id=") + Str(kKasOrdTable) + QStringLiteral(" AND p.Doc_Id=") + key + QLatin1Char(')');
  // PostgreSQL rejects a whole statement that names an unknown table, so this part is added only
  // when both tables exist. It goes from the order to its statement header, the header's lines,
  // the advance documents made from them and the entries of those documents. IN is used rather
  // than a join so that a document matched more than once does not multiply its sums.
  if (statements)
    where += QStringLiteral(" OR (p.Table_Id='rspdoc' AND p.Doc_Id IN (SELECT r.Code FROM RSPDOC r JOIN rspvedlst l ON l.Id=r.VedLstCode") +
             QStringLiteral(" JOIN rspvedhdr h ON h.Id=l.HdrCode WHERE h.KOCode=") + key + QStringLiteral("))");
  // Entries with the same accounts and classifications merge: 60.00 and 40.00 print as one line of
  // 100.00. TypeName is a blank here, which keeps the columns the same as in the unposted
  // statement.
  QStringList sql{QStringLiteral("SELECT p.Deb, p.Cre, p.DebCBC, p.DebCOSGU, p.CreCBC, p.CreCOSGU, SUM(p.SumPrv) AS SumPrv,"),
                  QStringLiteral("  ' ' AS TypeName, p.DebCBC AS SbdShifr"),
                  QStringLiteral("FROM BUHPROV p WHERE ") + where,
                  QStringLiteral("GROUP BY p.Deb, p.Cre, p.DebCBC, p.DebCOSGU, p.CreCBC, p.CreCOSGU"), order};
  return sql.join(QLatin1Char('\n'));
}

QString CbcListText(TAmbQuery* Query, int OrderKey) {
  Query->Close();
  // Filtering after grouping drops a pair whose rows cancel out, such as 50.00 and -50.00, and not
  // just single zero rows.
  RunQueryLines(Query, true,
                {QStringLiteral("SELECT CBC, COSGU, SUM(SumAll) FROM KassCBC WHERE KOCode=") + SqlIntLiteral(OrderKey),
                 QStringLiteral("GROUP BY CBC, COSGU HAVING SUM(SumAll)<>0 ORDER BY CBC, COSGU")});
  QStringList items;
  // CBC and COSGU are joined without a separator, so codes A and 1 with a sum of 10 give
  // "A1=10.00".
  for (Query->First(); !Query->Eof(); Query->Next())
    items << Query->Fields(0)->AsString() + Query->Fields(1)->AsString() + QLatin1Char('=') +
                 Query->Fields(2)->AsCurrency().ToString(2);
  Query->Close();
  return items.isEmpty() ? QString() : QStringLiteral(" (") + items.join(QLatin1Char(',')) + QLatin1Char(')');
}

int FindGeneralOrder(TAmbQuery* Query, const TFldsRec& Order, bool General, int Except) {
  // An absent field or one with no literal text becomes NULL, which keeps the statement valid.
  auto value = [&Order](const char* Name) {
    const TFldRec* f = Order.FindField(QString::fromLatin1(Name));
    QString text;
    if (f) f->GetSqlLiteral(text);
    return text.isEmpty() ? QStringLiteral("NULL") : text;
  };
  Query->Close();
  // IS NOT DISTINCT FROM treats two nulls as equal; with a plain "=" an order without a budget or
  // registration date would never find its match. A null state counts as unposted and is excluded.
  // If several orders match, the lowest code is returned.
  RunQueryLines(Query, true,
                {QStringLiteral("SELECT Code FROM KASSORDER WHERE COALESCE(Stat, 1)<>1 AND Code<>") + SqlIntLiteral(Except),
                 QStringLiteral("AND COALESCE(General, 0)") + (General ? QStringLiteral("<>0") : QStringLiteral("=0")),
                 QStringLiteral("AND FlgDir IS NOT DISTINCT FROM ") + value("FlgDir"),
                 QStringLiteral("AND BudCode IS NOT DISTINCT FROM ") + value("BudCode"),
                 QStringLiteral("AND SrcFin IS NOT DISTINCT FROM ") + value("SrcFin"),
                 QStringLiteral("AND DateDoc IS NOT DISTINCT FROM ") + value("DateDoc"),
                 QStringLiteral("AND DateReg IS NOT DISTINCT FROM ") + value("DateReg"),
                 QStringLiteral("AND NumDoc IS NOT DISTINCT FROM ") + value("NumDoc"),
                 QStringLiteral("ORDER BY Code LIMIT 1")});
  const int code = Query->IsEmpty() ? 0 : Query->Fields(0)->AsInteger();
  Query->Close();
  return code;
}

QString KOSumText(Currency Sum) { return QLatin1Char(' ') + MoneyRubKopText(Sum); }

QString KOSignatoryText(const QString& FullName) {
  const QString name = ShortenPersonName(FullName);
  // The length is that of the shortened name, dots and spaces included: four characters give an
  // empty string, five are printed. An empty name therefore does not leave a bare pair of slashes
  // on the form.
  return name.size() < 5 ? QString() : QLatin1Char('/') + name + QLatin1Char('/');
}
