/*
 * Supplies the e-payment settings section under two names and the commission arithmetic that
 * depends on it. Static initialisers register the section class and fill the contract layer's
 * commission hook before the program's windows open. The same outgoing gross-up exists twice, as
 * C++ arithmetic for single sums and as SQL text for whole columns, and the two have to stay in
 * step. The accessors look the section up in the current workstation at each call and raise when
 * it is not there.
 */
#include "SetlSection.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "AgrTypeRef.h"
#include "AmbUtils.h"
#include "BilPlace.h"
#include "DisplayFormats.h"
#include "FltField.h"
#include "FormIniSetl.h"

namespace {

const bool GRegistered = [] {
  RegisterArmSection(ArmSectionClass<TSetlSection>(), kSetlSectionName, QStringLiteral("Электронные платежи"));
  RegisterArmSection(ArmSectionClass<TSetlSection>(), kAllSetlSectionName, QStringLiteral("Электронные платежи(Все)"));
  return true;
}();

constexpr int kDefaultTimeOut = 50000;
constexpr int kIndividualsRef = 2;

TSetlSection* SectionNamed(const QString& Name) {
  TVirtualArm* arm = CurrentVirtualArm();
  if (!arm) throw EAmbError(QStringLiteral("Нет рабочего места"));
  auto* s = dynamic_cast<TSetlSection*>(arm->SectionByName(Name));
  if (!s) throw EAmbError(QStringLiteral("Invalid class typecast"));
  return s;
}

// The percent takes part unless it is 0 or 100.
bool Effective(double Percent) { return !FloatsNear(1e-10, Percent, 0) && !FloatsNear(1e-10, Percent, 100); }

Currency Round2(double X) { return Currency::FromDouble(RoundToDecimals(2, false, X)); }

QString Money(Currency Value) { return FormatFloat(QStringLiteral("#,##0.##"), Value.ToDouble()); }

// "." and up to three decimals, whatever the locale.
QString PercentLiteral(double Percent) {
  // The number always has a dot here, so only zeros after it can be cut: 2.5 goes from "2.500" to
  // "2.5", and 10 goes from "10.000" through "10." to "10".
  QString s = QString::number(RoundToDecimals(3, false, Percent), 'f', 3);
  while (s.endsWith(QLatin1Char('0'))) s.chop(1);
  if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  return s;
}

// The table's structure read afresh; an error while probing counts as no.
bool TableHasField(const QString& Database, const QString& Table, const QString& Field) {
  try {
    TTableRec rec;
    rec.ReReading = true;
    rec.SetRecName(Table);
    rec.CreateOn(Database.isEmpty() ? CurrentDatabaseName() : Database);
    return rec.FindField(Field) != nullptr;
  } catch (const std::exception&) {
    return false;
  }
}

bool ParseExample(const QString& Text, Currency& Sum) {
  if (!Currency::TryParse(Text.trimmed(), Sum)) return false;
  // Halves go away from zero, so an example of 10.005 is worked out as 10.01.
  Sum = Sum.Round(2, TRoundMode::HalfAway);
  return true;
}

}  // namespace

TSetlSection::TSetlSection() {
  SectionColumn = QStringLiteral("Section");
  NameColumn = QStringLiteral("Name");
  ValueColumns = QStringLiteral("Value");
  Record()->SetRecName(QStringLiteral("AgrParStr"));
  // Virtual dispatch stops at this class during construction, so this version of DeclareFields
  // runs even for a derived object.
  DeclareFields();
}

void TSetlSection::DeclareFields() {
  Record()->DeclareFields({"Type INT", "Service INT", "TypeDel INT", "Export VARCHAR(100)", "Import VARCHAR(100)",
                           "PayType INT", "ExtLoad VARCHAR(4)", "WinFormat INT", "Analitic INT", "PayTypeErrFlat INT",
                           "InPrcFGUP FLOAT", "InPrcTown FLOAT", "OuPrcFGUP FLOAT", "OuPrcTown FLOAT", "WinOut INT",
                           "ZeroSum INT", "Host VARCHAR(100)", "Port INT", "CallBackPort INT", "TimeOut INT"});
}

bool TSetlSection::AcceptField(TFldRec* Field) {
  const QString name = Field->FieldName();
  return name.compare(QStringLiteral("Export"), Qt::CaseInsensitive) == 0 ||
         name.compare(QStringLiteral("Import"), Qt::CaseInsensitive) == 0;
}

bool TSetlSection::LoadSettings() {
  const bool loaded = TRecArmSection::LoadSettings();
  // Fills gaps after the stored values are in: a blank extension becomes "txt" and a timeout of
  // zero or less becomes 50000.
  if (TextField(QStringLiteral("ExtLoad")).trimmed().isEmpty()) FieldByName(QStringLiteral("ExtLoad"))->SetAsText(QStringLiteral("txt"));
  if (IntField(QStringLiteral("TimeOut")) <= 0) FieldByName(QStringLiteral("TimeOut"))->SetAsInteger(kDefaultTimeOut);
  FHasPlace = TableHasField(GetDatabaseName(), QStringLiteral("AgrBnk"), QStringLiteral("Place"));
  // Analitic is forced off without the Place column, whatever was stored, so the readers of the
  // setting need not probe the table themselves.
  if (!FHasPlace) FieldByName(QStringLiteral("Analitic"))->SetAsInteger(0);
  // The defaults filled in above are no edits by the user, so the section must not look changed
  // after a mere load.
  SetModified(false);
  return loaded;
}

bool TSetlSection::HasSysKind() {
  // Unlike FHasPlace this answer lives as long as the object, so a column added later is not
  // noticed by a reload of the settings.
  if (!FHasSysKind) FHasSysKind = TableHasField(GetDatabaseName(), QStringLiteral("AgrBnkHdr"), QStringLiteral("SysKind"));
  return *FHasSysKind;
}

bool TSetlSection::EditSettings() { return EditSetlSettings(this); }

int TSetlSection::IntField(const QString& Name) const { return FieldByName(Name)->GetAsInteger(); }
double TSetlSection::FloatField(const QString& Name) const { return FieldByName(Name)->GetAsFloat(); }
QString TSetlSection::TextField(const QString& Name) const { return FieldByName(Name)->GetAsText(); }

TSetlSection* SetlSection() { return SectionNamed(kSetlSectionName); }
TSetlSection* AllSetlSection() { return SectionNamed(kAllSetlSectionName); }

TOutgoingCommission OutgoingCommission(Currency S, double OuPrcFGUP, double OuPrcTown) {
  if (S.IsZero()) return {};
  const long double s = S.ToDouble();
  // A gross-up, not a plain surcharge: the percent is taken of the raised sum. With S=1000,
  // OuPrcFGUP=2 and OuPrcTown=3, s1 is 1000+1000*2/98=1020.41 and s2 is 1020.41*100/97=1051.97,
  // which gives increments of 20.41 and 31.56. The second step starts from the rounded s1, so the
  // order of the two matters.
  const Currency s1 = Effective(OuPrcFGUP) ? Round2(double(s + s * OuPrcFGUP / (100.0L - OuPrcFGUP))) : S;
  const Currency s2 = Effective(OuPrcTown) ? Round2(double((long double)s1.ToDouble() * 100.0L / (100.0L - OuPrcTown))) : s1;
  return {s1 - S, s2 - s1};
}

TIncomingCommission IncomingCommission(Currency S, double InPrcTown, double InPrcFGUP) {
  TIncomingCommission r;
  // Plain percentages taken one after the other, the second from what the first left: 1000 with
  // InPrcTown=2 and InPrcFGUP=3 gives a transfer fee of 20, a servicing fee of 3% of 980=29.40 and
  // a net of 950.60. Here a zero percent alone is skipped; 100 takes the whole sum.
  if (!FloatsNear(1e-10, InPrcTown, 0)) r.Transfer = Round2(double((long double)S.ToDouble() * InPrcTown / 100.0L));
  const Currency rest = S - r.Transfer;
  if (!FloatsNear(1e-10, InPrcFGUP, 0)) r.Servicing = Round2(double((long double)rest.ToDouble() * InPrcFGUP / 100.0L));
  // The net comes from subtraction, so both rounded fees and the net add up to S exactly.
  r.Net = rest - r.Servicing;
  return r;
}

QString OutgoingExampleText(const QString& Text, double OuPrcFGUP, double OuPrcTown) {
  Currency s;
  if (!ParseExample(Text, s)) return {};
  const TOutgoingCommission c = OutgoingCommission(s, OuPrcFGUP, OuPrcTown);
  return Money(s) + QLatin1Char('+') + Money(c.Servicing) + QLatin1Char('+') + Money(c.Transfer) + QLatin1Char('=') +
         Money(s + c.Servicing + c.Transfer);
}

QString IncomingExampleText(const QString& Text, double InPrcTown, double InPrcFGUP) {
  Currency s;
  if (!ParseExample(Text, s)) return {};
  const TIncomingCommission c = IncomingCommission(s, InPrcTown, InPrcFGUP);
  return Money(s) + QLatin1Char('-') + Money(c.Transfer) + QLatin1Char('-') + Money(c.Servicing) + QLatin1Char('=') +
         Money(c.Net);
}

QStringList OutgoingCommissionSql(const QString& Table, const QString& Column, double OuPrcFGUP, double OuPrcTown) {
  // Repeats OutgoingCommission in SQL: the servicing statement comes first and the transfer
  // statement works on the column it has already rounded and stored. Running the list twice would
  // gross the column up twice.
  QStringList sql;
  if (Effective(OuPrcFGUP)) {
    const QString p = PercentLiteral(OuPrcFGUP);
    sql << QStringLiteral("UPDATE %1 SET %2=ROUND(%2+(%2*%3/(100.0-%3)),2);").arg(Table, Column, p);
  }
  if (Effective(OuPrcTown)) {
    const QString p = PercentLiteral(OuPrcTown);
    sql << QStringLiteral("UPDATE %1 SET %2=ROUND(%2*100.0/(100.0-%3),2);").arg(Table, Column, p);
  }
  return sql;
}

void AddOutgoingCommissionSql(TAmbQuery* Query, const QString& Table, const QString& Column) {
  TSetlSection* s = SetlSection();
  const QStringList sql = OutgoingCommissionSql(Table, Column, s->FloatField(QStringLiteral("OuPrcFGUP")),
                                                s->FloatField(QStringLiteral("OuPrcTown")));
  // With nothing to add the query is left as it was, even if it is open.
  if (sql.isEmpty()) return;
  Query->Close();
  RunQueryLines(Query, false, sql);
}

void FillPlaceFilter(TFltField* Filter) {
  if (!Filter) return;
  QStringList lines;
  if (SetlSection()->HasPlace()) {
    for (int i = 0; i < PlaceList().Count(); ++i) {
      TBilPlace* p = PlaceList().Places(i);
      if (p->PayerRef() == kIndividualsRef) lines << p->Caption() + QLatin1Char('=') + p->Id();
    }
  }
  Filter->SetChoiceList(&lines);
  // An empty list, from a missing column or from no matching place, leaves the user nothing to
  // pick, so the field is closed to editing.
  if (lines.isEmpty()) Filter->UsrEdit = false;
}

namespace {

// The texts of a contract reach the outgoing commission of "Setl" through the contract layer's
// hook; a workstation without the section gives empty texts.
const bool kCommissionHookFilled = [] {
  AgrCommissionHook = [](Currency Sum, TAgrCommissionSums& Sums) {
    TSetlSection* s = nullptr;
    try {
      s = SetlSection();
    } catch (const EAmbError&) {
      // SectionNamed raises for a workstation without the section; false tells the hook's caller
      // that Sums was not filled.
      return false;
    }
    if (!s) return false;
    Sums.ServicePercent = s->FloatField(QStringLiteral("OuPrcFGUP"));
    Sums.ForwardingPercent = s->FloatField(QStringLiteral("OuPrcTown"));
    const TOutgoingCommission c = OutgoingCommission(Sum, Sums.ServicePercent, Sums.ForwardingPercent);
    // S1 and S2 are running totals, not increments: with the percents 2 and 3 a sum of 1000 gives
    // S1=1020.41 and S2=1051.97.
    Sums.S1 = Sum + c.Servicing;
    Sums.S2 = Sums.S1 + c.Transfer;
    return true;
  };
  return true;
}();

}  // namespace
