/*
 * Supplies the workplace reference, the bindings of the street, settlement and region references,
 * and the handling of place lists. Reference instances are taken from the current database and
 * cached in one state object that ResetWorkplaceState clears. Place lists travel as
 * comma-separated text: ResolvePlaceList turns a stored condition into such a list by asking the
 * database, and PlaceListCondition turns a list into SQL, which TFltWrpPlace adds to its filter.
 * WorkplaceGroup limits both the reference's rows and the places a condition can select.
 */
#include "Workplace.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "GridWrp.h"
#include "QueryCount.h"
#include "RefRegList.h"
#include "SqlUtils.h"

#include <QtCore/QRegularExpression>

namespace {

// One cache slot for each of the four accessors below; a null slot means the reference has not
// been fetched since the last reset.
struct TWrpState {
  TCustomRef* Region = nullptr;
  TCustomRef* Settlement = nullptr;
  TCustomRef* Street = nullptr;
  TCustomRef* Workplace = nullptr;
};

TWrpState& State() {
  static TWrpState state;
  return state;
}

// The non-empty items of a comma list, trimmed.
QStringList PlaceItems(const QString& Places) {
  // "01, ,02 " gives "01" and "02". Order and repeated items are kept.
  QStringList items;
  for (const QString& item : Places.split(QLatin1Char(',')))
    if (!item.trimmed().isEmpty()) items << item.trimmed();
  return items;
}

}  // namespace

QString WorkplaceGroup() { return QStringLiteral("СЧЕТА"); }

// ---- reference 9 ----

TWrpRefClass::TWrpRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  SetAllowDuplicates(false);
  SelectionTableSupport = true;
}

std::unique_ptr<TTableRec> TWrpRefClass::CreateRecord() {
  return CreateTableRec<TRecPlc>(GetDatabaseName(), QStringLiteral("wrkplace"), QStringLiteral("keyplc"),
                                 QStringLiteral("keyplc"));
}

void TWrpRefClass::DefineFields() {
  MapField(RefRoleShifr, QStringLiteral("place"));
  MapField(RefRoleName, QStringLiteral("name"));
  SetFieldCaption(RefRoleShifr, QStringLiteral("Место"));
  SetFieldCaption(RefRoleName, QStringLiteral("Назначение"));
  SetAlias(QStringLiteral("Wrp"));
  // The prefix must match the alias set just above, or the condition would name an unknown table.
  BaseWhere = QStringLiteral("Wrp.GrpPlace=") + SqlStrLiteral(WorkplaceGroup());
  GridClass = &TGridWrp::staticMetaObject;
}

QObject* TWrpRefClass::CreateFieldEventer(QObject* Owner) { return new TAmbFldWrpEventer(Owner); }

bool TWrpRefClass::DuplicateExists(const TFldsRec* Rec) {
  if (!Rec || GetAllowDuplicates()) return false;
  const TFldRec* place = Rec->FindField(QStringLiteral("place"));
  // A row without a place cannot clash with another, so no query is run.
  if (!place || place->IsNull()) return false;
  const TFldRec* group = Rec->FindField(QStringLiteral("GrpPlace"));
  const TFldRec* key = Rec->FindField(QStringLiteral("keyplc"));
  // IS NOT DISTINCT FROM treats two NULL groups as equal, where "=" would yield NULL and miss the
  // match. The key test leaves out the row itself; for a new row with a NULL key it holds for
  // every stored row that has a key, so all of them are compared.
  QStringList lines{QStringLiteral("SELECT COUNT(Place)"), QStringLiteral("FROM wrkplace"),
                    QStringLiteral("WHERE upper(Place)=upper(") + place->SqlLiteral() + QLatin1Char(')'),
                    QStringLiteral("AND upper(GrpPlace) IS NOT DISTINCT FROM upper(") +
                        (group ? group->SqlLiteral() : QStringLiteral("NULL")) + QLatin1Char(')'),
                    QStringLiteral("AND keyplc IS DISTINCT FROM ") + (key ? key->SqlLiteral() : QStringLiteral("NULL"))};
  return CountsAny(GetQuery(), lines);
}

void TAmbFldWrpEventer::SetControl(QObject* Control) {
  // The base set-up runs first; the place and name settings below are applied to lookup controls
  // only.
  TAmbFldRefEventer::SetControl(Control);
  if (auto* lookup = qobject_cast<TAmbFldRefLookupCustom*>(Control)) {
    lookup->DropDownKeyName = QStringLiteral("place");
    lookup->EditFieldName = QStringLiteral("place");
    lookup->SetDisplayFieldName(QStringLiteral("name"));
    lookup->AutoShow = true;
  }
}

TCustomRef* RegionRef() { return CurrentDatabase()->RefList().GetCachedRef(State().Region, kRegionRef); }
TCustomRef* SettlementRef() { return CurrentDatabase()->RefList().GetCachedRef(State().Settlement, kSettlementRef); }
TCustomRef* StreetRef() { return CurrentDatabase()->RefList().GetCachedRef(State().Street, kStreetRef); }
TCustomRef* WorkplaceRef() { return CurrentDatabase()->RefList().GetCachedRef(State().Workplace, kWorkplaceRef); }

// ---- place lists ----

QString PlaceListCondition(const QString& FieldName, const QString& Places) {
  // Places "01, 02" on field F give F IN ('01','02'), and "01," gives F='01'. A list without items
  // gives an empty string, meaning no condition, and so never an empty IN ().
  const QStringList items = PlaceItems(Places);
  if (FieldName.isEmpty() || items.isEmpty()) return {};
  if (items.size() == 1) return FieldName + QLatin1Char('=') + SqlStrLiteral(items.first());
  QStringList quoted;
  for (const QString& p : items) quoted << SqlStrLiteral(p);
  return FieldName + QStringLiteral(" IN (") + quoted.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString ResolvePlaceList(const QString& Condition) {
  if (Condition.trimmed().isEmpty()) return {};
  // The upper-case copy serves the operator test and the parsing; a plain list is returned from
  // Condition itself, with its letter case intact.
  const QString upper = Condition.toUpper();
  if (!upper.contains(QLatin1Char('=')) && !upper.contains(QLatin1String("<>")) &&
      !upper.contains(QLatin1String("IN ")) && !upper.contains(QLatin1String("IN(")))
    return Condition;
  // The operator and the names after it; the names enter the statement only as literals.
  static const QRegularExpression form(QStringLiteral("^\\s*(<>|=|NOT\\s+IN|IN)\\s*(.*)$"),
                                       QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch m = form.match(upper);
  // Text that contains an operator but does not begin with one selects nothing.
  if (!m.hasMatch()) return {};
  const QString op = m.captured(1);
  QString rest = m.captured(2).trimmed();
  // Brackets are stripped as a pair only, so "('01','02')" becomes "'01','02'" and the bare "03"
  // of "<> 03" passes unchanged.
  if (rest.startsWith(QLatin1Char('(')) && rest.endsWith(QLatin1Char(')'))) rest = rest.mid(1, rest.size() - 2);
  QStringList names;
  for (QString item : rest.split(QLatin1Char(','))) {
    item = item.trimmed();
    // The length test keeps a lone quote from being taken for both ends. Doubled quotes inside are
    // undone here because SqlStrLiteral quotes the item afresh.
    if (item.size() >= 2 && item.startsWith(QLatin1Char('\'')) && item.endsWith(QLatin1Char('\'')))
      item = item.mid(1, item.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    if (!item.isEmpty()) names << SqlStrLiteral(item);
  }
  // Stops before the query, as IN () with nothing inside is not valid SQL.
  if (names.isEmpty()) return {};
  // The pattern lets any run of spaces stand between NOT and IN, hence the test on the beginning
  // only.
  const bool negate = op == QLatin1String("<>") || op.startsWith(QLatin1String("NOT"));
  QStringList places;
  try {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    // With places 01, 02 and 03 in the group, "<> 03" returns "01,02" and "IN ('01','09')" returns
    // "01". Names are in upper case by now, so the column is raised to match.
    q.SQL().Assign({QStringLiteral("SELECT DISTINCT place FROM WrkPlace"),
                    QStringLiteral("WHERE GrpPlace=") + SqlStrLiteral(WorkplaceGroup()),
                    QStringLiteral("AND upper(place)") + (negate ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (")) +
                        names.join(QLatin1Char(',')) + QLatin1Char(')'),
                    QStringLiteral("ORDER BY place")});
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) places << q.Fields(0)->AsString().trimmed();
  } catch (const std::exception&) {
    // The list gathered so far.
  }
  return places.join(QLatin1Char(','));
}

// ---- filter fields ----

TFltWrpPlace::TFltWrpPlace(QObject* Owner) : TFltSelect(Owner) {
  CanRestored = false;
  ByShifr = true;
}

void TFltWrpPlace::SetPlaces(const QString& Text) {
  // A change in letter case alone counts as the same list and leaves the stored text as it was.
  if (Text.compare(FPlaces, Qt::CaseInsensitive) == 0) return;
  FPlaces = Text;
  // Exactly one place passes false, since it leaves nothing to choose; an emptied list or several
  // places pass true.
  SetUsrEdit(PlaceItems(FPlaces).size() != 1);
}

QString TFltWrpPlace::GetFixSQL() const {
  QString sql = TFltSelect::GetFixSQL();
  // The fixed places narrow whatever the base filter already produced rather than replace it.
  AppendAndCond(sql, PlaceListCondition(GetQualifiedColumn(), FPlaces));
  return sql;
}

TFltSelect* AddWorkplaceFilter(TDBFlt* Filter, const QString& FieldName) {
  TFltSelect* f = AddFltSelect(Filter, nullptr, FltFieldCount(Filter, nullptr), QStringLiteral("FltWrp"),
                               QStringLiteral("Рабочее место"), QString(), FieldName, kWorkplaceRef, true);
  f->ByShifr = true;
  return f;
}

// Assigning a fresh object clears all four slots at once; the references themselves are not
// deleted.
void ResetWorkplaceState() { State() = TWrpState(); }

namespace {

const bool GWorkplaceRegistered = [] {
  // Replaces the class of an entry that the registry already has and skips a number it does not
  // know. Reference 9, in contrast, is registered outright below.
  auto bind = [](int Number, TCustomRefClass Class) {
    if (RefRegList().FindByNumber(Number)) RefRegList().SetRefClass(std::move(Class), Number);
  };
  bind(kStreetRef, RefClassOf<TSprRef>());
  bind(kSettlementRef, RefClassOf<TSprRef>());
  bind(kRegionRef, RefClassOf<TRegionRef>());
  RegisterRefClass<TWrpRefClass>(kWorkplaceRef, QStringLiteral("WrkPlace"), QStringLiteral("Рабочие места"));
  return true;
}();

}  // namespace
