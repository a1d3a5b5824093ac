/*
 * Gives a workstation its cash section: the user's rights, the settings record, the numbering rule
 * and probes of optional columns. Open resets the rights, subscribes to rights changes, loads the
 * settings and then probes the tables; Close unsubscribes before the base class closes. The
 * variant fixed at construction picks the settings defaults and the numbering rule. Until Open has
 * loaded the settings, SettingInt answers 0 and SettingText an empty text.
 */
#include "KasSection.h"

#include "AmbDatabase.h"
#include "LiveRights.h"
#include "AmbError.h"
#include "AmbIniFile.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomMainForm.h"
#include "DBFlt.h"
#include "FltField.h"
#include "FltFlags.h"
#include "IniRec.h"
#include "KasRecords.h"
#include "QueryUtils.h"
#include "WindowActions.h"
#include "TemplateLinks.h"
#include "Workplace.h"

#include <algorithm>

namespace {

const QString kGroup = QStringLiteral("Касса");
const QString kSettings = QStringLiteral("KASSA");

// These stay in force for any right that RightsChanged does not find in the group.
TActionSet DefaultRights() { return MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}); }

// Declared widths of the text columns of a table.
int ColumnWidth(TTableRec& Rec, const char* Name) {
  // The cast of a missing column, or of one that is not text, gives null and so a width of 0.
  const auto* f = dynamic_cast<const TFldString*>(Rec.FindField(QLatin1String(Name)));
  return f ? f->Size() : 0;
}

}  // namespace

TKasSection::TKasSection(TKasVariant Variant)
    : OrdersRights(DefaultRights()), UnpostedRights(DefaultRights()), FVariant(Variant) {}

TKasSection::~TKasSection() {
  // Matters for a section destroyed without Close. FRights may then belong to a database that is
  // already gone, so it is checked before use; if the database lives, the subscription must not
  // outlast the section.
  if (RightsOfALiveDatabase(FRights)) FRights->RemoveNotify(RightsNotifyOf<TKasSection, &TKasSection::RightsChanged>, this);
}

bool TKasSection::Open() {
  // A section opened again must not start with the rights of its previous session.
  OrdersRights = DefaultRights();
  UnpostedRights = DefaultRights();
  AdvanceUnposted = AdvancePosted = GeneralSettings = true;
  PayrollExport = false;
  if (!TCustomArmSection::Open()) return false;
  if (MainFormHooks::AddRightGroup) MainFormHooks::AddRightGroup(kGroup);
  // A pointer already set means the section is subscribed, so opening twice does not subscribe
  // twice. The section's own database is preferred to the current one.
  if (!FRights)
    if (TAmbDatabase* db = Database() ? Database() : CurrentDatabase()) {
      FRights = &db->Rights();
      FRights->AddNotify(RightsNotifyOf<TKasSection, &TKasSection::RightsChanged>, this);
    }
  LoadCashSettings();
  TKasOrdRec order(GetDatabaseName());
  FHasTaxPayRate = order.FindField(QStringLiteral("TaxPayRate")) != nullptr;
  // Widths of 200 and 100 give 255, widths of 100 and 80 give 180.
  FKorrTextLength = std::min(255, ColumnWidth(order, "KorrName") + ColumnWidth(order, "KorrRep"));
  // The other variants leave both flags false without looking at KassOst.
  if (FVariant == TKasVariant::Till) {
    TKasOstRec ost(GetDatabaseName());
    FKassOstHasCbc = ost.FindField(QStringLiteral("CBC")) && ost.FindField(QStringLiteral("COSGU"));
    FKassOstHasFondStat = ost.FindField(QStringLiteral("FondStat")) != nullptr;
  }
  return true;
}

void TKasSection::Close() {
  // Unsubscribes while the rights are still at hand. Setting the pointer to null lets the next
  // Open subscribe again and gives the destructor nothing to remove.
  if (FRights) FRights->RemoveNotify(RightsNotifyOf<TKasSection, &TKasSection::RightsChanged>, this);
  FRights = nullptr;
  TCustomArmSection::Close();
}

// The order matters: declare, clear, set defaults, load the stored values over them, then correct.
// A default set after LoadRecord would overwrite what the user stored.
void TKasSection::LoadCashSettings() {
  QStringList decls{"CodeType0 INT", "CodeType1 INT", "KorrSpr0 INT", "KorrSpr1 INT", "CodeDiv0 INT", "CodeDiv1 INT",
                    "CodeComm0 INT", "CodeComm1 INT", "FltPlaceKord VARCHAR(255)", "Arg FLOAT", "TaxPayRate FLOAT",
                    "CodeBoss INT", "CodeGlb INT", "CodeKas INT", "NSPStr VARCHAR(255)", "TaxStr VARCHAR(255)",
                    "WithoutTaxStr VARCHAR(255)", "BossPost VARCHAR(255)", "GlbPost VARCHAR(255)", "KOAccounts VARCHAR(255)",
                    "GenPrvByType INT", "GenPrvByCBC INT", "OutCBCInComm INT"};
  const bool advance = FVariant == TKasVariant::Advance;
  // Just advance declares this field, so in the other programs SettingInt reads it as 0.
  if (advance) decls << QStringLiteral("NewNumDocBySrcFin INT");
  decls << QStringLiteral("KOAddStat INT") << QStringLiteral("KOSumByProv INT");
  tIniRec& records = SettingsRecords();
  FSettings = records.DeclareRecord(kSettings, decls);
  FSettings->ClearValues();
  FSettings->FieldByName(QStringLiteral("TaxStr"))->SetAsString(QStringLiteral("НДС="));
  FSettings->FieldByName(QStringLiteral("WithoutTaxStr"))->SetAsString(QStringLiteral("Без налога (НДС)"));
  FSettings->FieldByName(QStringLiteral("GlbPost"))->SetAsString(QStringLiteral("Главный бухгалтер"));
  // till keeps its cash on the cash account.
  FSettings->FieldByName(QStringLiteral("KOAccounts"))->SetAsString(FVariant == TKasVariant::Till ? CashBaseAccount() : DefaultBaseAccount());
  if (advance) FSettings->FieldByName(QStringLiteral("NewNumDocBySrcFin"))->SetAsInteger(1);
  FSettings->FieldByName(QStringLiteral("KOAddStat"))->SetAsInteger(advance ? 1 : 0);
  FSettings->FieldByName(QStringLiteral("KOSumByProv"))->SetAsInteger(advance ? 0 : 1);
  // A store already given to the records is kept.
  if (!records.IniFile() && SettingsStore()) records.SetIniFile(SettingsStore());
  records.LoadRecord(FSettings);
  // Runs after loading on purpose: in till and stor GenPrvByType 1 forces KOSumByProv to 0,
  // whatever was stored.
  if (!advance && SettingInt(QStringLiteral("GenPrvByType")) == 1) FSettings->FieldByName(QStringLiteral("KOSumByProv"))->SetAsInteger(0);
  TFldRec* places = FSettings->FieldByName(QStringLiteral("FltPlaceKord"));
  // The stored list may be wrapped in apostrophes, so '1,2' becomes 1,2 before it is resolved.
  places->SetAsString(ResolvePlaceList(NormalizePlaceList(places->GetAsString())));
  // The defaults and corrections above are not the user's edits and must not mark the record as
  // changed.
  FSettings->SetModified(false);
}

// A right that is not found leaves its field as it was, so Open has to set the defaults first.
// "Общая настройка" is read from an entry of Kind 2 and passed over otherwise.
void TKasSection::RightsChanged(TUsrRights& Rights) {
  if (const TUsrRight* r = Rights.FindRight(kGroup, QStringLiteral("Ордера"))) RightToAccessSet(r, OrdersRights);
  if (const TUsrRight* r = Rights.FindRight(kGroup, QStringLiteral("Непроведенные ордера"))) RightToAccessSet(r, UnpostedRights);
  if (const TUsrRight* r = Rights.FindRight(kGroup, QStringLiteral("В подотчет"))) {
    AdvanceUnposted = r->IsIn(QStringLiteral("Непроведенные"));
    AdvancePosted = r->IsIn(QStringLiteral("Проведенные"));
  }
  if (const TUsrRight* r = Rights.FindRight(kGroup, QStringLiteral("Общая настройка")); r && r->Kind == 2)
    GeneralSettings = r->GetIntValue() != 0;
  if (!PayrollRightName.isEmpty())
    if (const TUsrRight* r = Rights.FindRight(kGroup, PayrollRightName)) PayrollExport = r->GetAsBoolean();
}

TActionSet TKasSection::OrderRights(int Kind) const {
  if (Kind == 0) return OrdersRights;
  if (Kind == 1) return UnpostedRights;
  return OrdersRights | UnpostedRights;
}

bool TKasSection::AdvanceRight(int Kind) const {
  if (Kind == 0) return AdvancePosted;
  if (Kind == 1) return AdvanceUnposted;
  return AdvancePosted || AdvanceUnposted;
}

// A missing field, a NULL and a stored 0 all give 0, so a caller cannot tell "not set" from zero.
int TKasSection::SettingInt(const QString& Key) const {
  const TFldRec* f = FSettings ? FSettings->FindField(Key) : nullptr;
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

QString TKasSection::SettingText(const QString& Key) const {
  const TFldRec* f = FSettings ? FSettings->FindField(Key) : nullptr;
  return f ? f->GetAsString() : QString();
}

bool TKasSection::HasKassCBCOper() {
  // -1 means not asked yet. The answer is kept for the life of the section, so a table created
  // later goes unnoticed by it.
  if (FHasKassCBCOper < 0) FHasKassCBCOper = TableExists(QStringLiteral("KassCBCOper"), GetDatabaseName()) ? 1 : 0;
  return FHasKassCBCOper == 1;
}

// BySrcFin can be true in advance alone: with the setting at 1 advance gets TillRule false and
// BySrcFin true, while stor gets TillRule true and BySrcFin false.
TKasNumbering TKasSection::Numbering() const {
  TKasNumbering rule;
  rule.TillRule = FVariant != TKasVariant::Advance;
  rule.BySrcFin = !rule.TillRule && SettingInt(QStringLiteral("NewNumDocBySrcFin")) != 0;
  rule.OwnCou = OwnCouNo();
  return rule;
}

// Takes no lock, so two users may be offered the same number. A number that has to be unique is
// assigned during the save, through TKasOrdRec::NumberOnSave.
void TKasSection::AssignNextOrderNumber(TFldsRec* Record) {
  if (!Record) return;
  TAmbQuery q;
  q.SetDatabaseName(GetDatabaseName());
  Record->FieldByName(QStringLiteral("numdoc"))->SetAsInteger(NextOrderNumber(&q, *Record, Numbering()));
}

TArmSectionClass KasSectionClass(TKasVariant Variant) {
  return [Variant] { return static_cast<TCustomArmSection*>(new TKasSection(Variant)); };
}

TKasSection* KasSection() {
  TVirtualArm* arm = CurrentVirtualArm();
  if (!arm) throw EAmbError(QStringLiteral("АРМ не создан"));
  // A missing section and one of another class both end as null here and raise the same error.
  auto* section = dynamic_cast<TKasSection*>(arm->SectionByName(QStringLiteral("KASSA")));
  if (!section) throw EAmbError(QStringLiteral("Секция KASSA другого класса"));
  return section;
}

bool HasFondStat() { return KassOrderHasFondStat(); }

// '1,2' gives 1,2. In '1','2' the first apostrophe left after the leading one is not the last
// character, so the text stays 1','2' with its inner quotes.
QString NormalizePlaceList(const QString& Text) {
  QString s = Text;
  if (s.startsWith(QLatin1Char('\''))) s.remove(0, 1);
  const int quote = s.indexOf(QLatin1Char('\''));
  if (quote >= 0 && quote == s.size() - 1) s.chop(1);
  return s;
}

TFltBoolean* AddPostedFilter(TDBFlt* Flt, const QString& Prefix) {
  // The cast holds because the class asked for by name is TFltBoolean; change one and the other
  // must follow.
  auto* f = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), Flt, nullptr, QStringLiteral("Stat"), Prefix,
                                                      QStringLiteral("Проведенные"), QStringLiteral("FltStat"),
                                                      FltFieldCount(Flt, nullptr)));
  // NULL is posted: only 1 marks an unposted order.
  f->IsNull = true;
  f->EmptyValue = 1;
  return f;
}
