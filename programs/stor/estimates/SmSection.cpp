/*
 * Holds the settings that estimates work with: one section takes its access sets from the database
 * rights and its input defaults from the user's ini file, the other reads shared values from a
 * database table. RegisterEstimateSections has to run before the free functions at the end, since
 * they look the sections up by name in the current virtual arm. Open subscribes ApplyRights to the
 * rights, and Close or the destructor takes the subscription back. The per-section lists are
 * filled by ParseSectionValues as "number=value" lines, which the two getters search on each call.
 */
#include "SmSection.h"

#include "AmbDatabase.h"
#include "AmbHooks.h"
#include "AmbIniFile.h"
#include "AmbUtils.h"
#include "BfpSection.h"
#include "Firm.h"
#include "LiveRights.h"
#include "QueryUtils.h"
#include "ShellSettings.h"
#include "SmFlt.h"

#include <cmath>

bool WorkWithStock = false;

namespace {

const QString kGroup = QStringLiteral("Сметы");
const QString kIssueSet = QStringLiteral("IssueSet");

TActionSet ViewOnly() {
  TActionSet s;
  s.set(4);
  return s;
}

QString ValueText(double V) {
  QString t = QString::number(V, 'f', 4);
  while (t.endsWith(QLatin1Char('0'))) t.chop(1);
  if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

// The value of section IssNum's line, or a null string.
QString LineValue(const QStringList& List, int IssNum) {
  // The "=" belongs to the prefix, otherwise section 1 would also match the line of section 12.
  const QString prefix = QString::number(IssNum) + QLatin1Char('=');
  for (const QString& l : List)
    if (l.startsWith(prefix)) return l.mid(prefix.size());
  return QString();
}

bool Registered(const QString& Name) {
  for (const TRegSection& s : RegSections())
    if (s.Name.compare(Name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

TCustomArmSection* SectionOf(const QString& Name) {
  TVirtualArm* arm = CurrentVirtualArm();
  // Without a current arm there is nothing to search, so the caller gets an exception here rather
  // than a null pointer.
  if (!arm) throw EAmbError(QStringLiteral("Секция ") + Name + QStringLiteral(" не найдена"));
  return arm->SectionByName(Name);
}

}  // namespace

// ---- Smeta ----

TSmSection::TSmSection() : CntRights(ViewOnly()), SmRights(ViewOnly()), ActRights(ViewOnly()), TmplRights(ViewOnly()) {
  RegisterEstimateFilterDefs();
  LoadCurrentFirmCode();
}

TSmSection::~TSmSection() {
  // FRights points into a database object that this section does not own, so it is tested before
  // use in case the database went first.
  if (RightsOfALiveDatabase(FRights)) FRights->RemoveNotify(RightsNotifyOf<TSmSection, &TSmSection::ApplyRights>, this);
}

bool TSmSection::Open() {
  if (!TCustomArmSection::Open()) return false;
  // A pointer already set means the subscription exists; the test keeps a second Open from adding
  // another one.
  if (!FRights)
    if (TAmbDatabase* db = CurrentDatabase()) {
      FRights = &db->Rights();
      FRights->AddNotify(RightsNotifyOf<TSmSection, &TSmSection::ApplyRights>, this);
    }
  if (TAmbIniFile* usr = ShellUserSettingsFile()) {
    IssueWrkSet = usr->ReadInteger(kIssueSet, QStringLiteral("IssueWrkSet"), 0);
    IssueNomSet = usr->ReadInteger(kIssueSet, QStringLiteral("IssueNomSet"), 0);
    IssueLstSet = usr->ReadInteger(kIssueSet, QStringLiteral("IssueLstSet"), 0);
    DefaultWrkCft = usr->ReadFloatDot(kIssueSet, QStringLiteral("DefaultWrkCft"), 1);
    // Report is off, so a malformed saved text shows no message and leaves the list as it was.
    ParseSectionValues(ListWrkCft, usr->ReadString(kIssueSet, QStringLiteral("ListWrkCft"), QString()), false, true);
    ParseSectionValues(ListWrkType, usr->ReadString(kIssueSet, QStringLiteral("ListWrkType"), QString()), false, true);
  }
  if (TAmbIniFile* store = ShellSettingsStore())
    if (TCustomArm* arm = CurrentArm()) {
      arm->HeadName = store->ReadString(QStringLiteral("Boot"), QStringLiteral("Boss"), QString());
      arm->ChiefAccName = store->ReadString(QStringLiteral("Boot"), QStringLiteral("GlBuh"), QString());
    }
  return true;
}

void TSmSection::Close() {
  if (FRights) FRights->RemoveNotify(RightsNotifyOf<TSmSection, &TSmSection::ApplyRights>, this);
  FRights = nullptr;
  TCustomArmSection::Close();
}

void TSmSection::ApplyRights(TUsrRights& Rights) {
  const struct {
    const char* Name;
    TActionSet* Set;
  } sets[] = {{"Договора", &CntRights}, {"Сметы", &SmRights}, {"Акты", &ActRights}, {"Типовые сметы", &TmplRights}};
  for (const auto& s : sets) {
    // Clearing first also removes the view-only bit set by the constructor and whatever an earlier
    // call granted.
    s.Set->reset();
    // A missing right gives no access.
    if (const TUsrRight* r = Rights.FindRight(kGroup, QString::fromUtf8(s.Name))) RightToAccessSet(r, *s.Set);
  }
  if (const TUsrRight* r = Rights.FindRight(kGroup, QStringLiteral("Работаем с stor"))) {
    WorkWithStock = r->GetAsBoolean();
    // The table is looked up only when the right is on; both conditions must hold for the flag to
    // stay true.
    if (WorkWithStock) WorkWithStock = ::TableExists(QStringLiteral("storcard"));
  }
}

// Three outcomes: no line for the section gives DefaultWrkCft, a numeric line gives its number,
// and a line that is not a number gives 0. With "4=0.5" in the list, section 4 yields 0.5 and an
// unlisted section 7 yields the default.
double TSmSection::GetWorkCoefficient(int IssNum) const {
  const QString v = LineValue(ListWrkCft, IssNum);
  if (v.isNull()) return DefaultWrkCft;
  bool ok = false;
  const double d = v.toDouble(&ok);
  return ok ? d : 0;
}

// A missing line and a value that is not a whole number both end as type 1, because toInt fails on
// a null string and on "2.5" alike.
int TSmSection::GetWorkType(int IssNum) const {
  const QString v = LineValue(ListWrkType, IssNum);
  bool ok = false;
  const int n = v.toInt(&ok);
  return ok ? n : 1;
}

// Tells the lists apart by address, not by content, so callers must pass the member itself; a copy
// of ListWrkType would get the key of the coefficients.
QString TSmSection::KeyOf(const QStringList& List) const {
  return &List == &ListWrkType ? QStringLiteral("ListWrkType") : QStringLiteral("ListWrkCft");
}

// Works in one pass over groups of "sections-value": "1,2-1;4-0.5" gives the lines "1=1", "2=1"
// and "4=0.5". Empty text is valid and, with Apply, clears the list and deletes its key. With
// Apply off the call is a pure syntax check.
bool TSmSection::ParseSectionValues(QStringList& List, const QString& Text, bool Report, bool Apply) {
  const QString text = Text.trimmed();
  TAmbIniFile* usr = ShellUserSettingsFile();
  if (text.isEmpty()) {
    if (Apply) {
      List.clear();
      if (usr) usr->DeleteKey(kIssueSet, KeyOf(List));
    }
    return true;
  }
  // Changes go to a copy, so a bad group late in the text leaves List untouched. Sections that the
  // text does not name keep their present lines.
  QStringList copy = List;
  QStringList groups = text.split(QLatin1Char(';'));
  // One closing ";" is accepted: "1-1;" splits into "1-1" and an empty group, which is dropped. An
  // empty group elsewhere has no dash and is refused.
  if (groups.size() > 1 && groups.last().isEmpty()) groups.removeLast();
  auto bad = [&] {
    if (Report)
      AmbHooks::Message(QStringLiteral("Используйте при вводе: номеров разделов \",\", значений \"-\", разделении групп \";\"\r\n"
                                       "Например 1,2-1;4-0.5 или 4-0.5"));
    return false;
  };
  for (const QString& g : groups) {
    // The first dash separates numbers from value, so a second one is read as a minus: "4--2" sets
    // section 4 to -2.
    const qsizetype dash = g.indexOf(QLatin1Char('-'));
    if (dash < 0) return bad();
    QList<int> numbers;
    for (const QString& part : g.left(dash).trimmed().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
      bool ok = false;
      const int n = part.trimmed().toInt(&ok);
      if (!ok) return bad();
      numbers << n;
    }
    bool ok = false;
    const double v = g.mid(dash + 1).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return bad();
    for (int n : numbers) {
      const QString line = QString::number(n) + QLatin1Char('=') + ValueText(v);
      const QString prefix = QString::number(n) + QLatin1Char('=');
      // Replacing in place keeps one line per section; when a text names a section twice, as in
      // "1-1;1-2", the later value stays.
      auto at = std::find_if(copy.begin(), copy.end(), [&](const QString& l) { return l.startsWith(prefix); });
      if (at != copy.end())
        *at = line;
      else
        copy << line;
    }
  }
  if (Apply) {
    List = copy;
    if (usr) usr->WriteStringUnlessDefault(kIssueSet, KeyOf(List), text, QString());
  }
  return true;
}

// ---- Estimate ----

TSMSqlSection::TSMSqlSection() {
  SectionColumn = QStringLiteral("Section");
  NameColumn = QStringLiteral("Name");
  ValueColumns = QStringLiteral("Value");
  Record()->SetRecName(QStringLiteral("AmbIniFile"));
  DeclareFields();
}

void TSMSqlSection::DeclareFields() {
  // Makes repeated calls harmless: the fields are declared once, while the record is still empty.
  if (Record()->FieldCount() > 0) return;
  Record()->DeclareFields({"SMWithMach INT", "DEFTYPECODE INT", "WRKPLACE VARCHAR(100)", "NSPRate FLOAT"});
}

// Loading is not an edit, so the modified flag is put back to its earlier state after a successful
// load. The global TableExists is called because the class's own override answers true without
// looking.
bool TSMSqlSection::LoadSettings() {
  const bool modified = Modified();
  // Without the table the settings keep their empty values.
  if (::TableExists(Record()->RecName(), Record()->DatabaseName()) && !TRecArmSection::LoadSettings()) return false;
  SetModified(modified);
  return true;
}

// May be called again: "Smeta" and "Estimate" are registered only if their names, compared without
// case, are not yet taken.
void RegisterEstimateSections() {
  if (!Registered(kSmSectionName)) RegisterArmSection(ArmSectionClass<TSmSection>(), kSmSectionName, QStringLiteral("Сметы"));
  RegisterBfpSection();
  if (!Registered(kSmSqlSectionName))
    RegisterArmSection(ArmSectionClass<TSMSqlSection>(), kSmSqlSectionName, QStringLiteral("Сметы: общие настройки"));
}

// dynamic_cast gives null when the section found under this name is of another class.
TSmSection* EstimateSection() { return dynamic_cast<TSmSection*>(SectionOf(kSmSectionName)); }
TSMSqlSection* EstimateSqlSection() { return dynamic_cast<TSMSqlSection*>(SectionOf(kSmSqlSectionName)); }
bool SmWithMachines() { return EstimateSqlSection()->FieldByName(QStringLiteral("SMWithMach"))->GetAsInteger() != 0; }
int SmDefTypeCode() { return EstimateSqlSection()->FieldByName(QStringLiteral("DEFTYPECODE"))->GetAsInteger(); }
void SmWorkPlace(QString& Text) { Text = EstimateSqlSection()->FieldByName(QStringLiteral("WRKPLACE"))->GetAsString(); }
double SmNspRate() { return EstimateSqlSection()->FieldByName(QStringLiteral("NSPRate"))->GetAsFloat(); }
