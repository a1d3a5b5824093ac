/*
 * Works out which service centre the workstation belongs to and derives from that number the SQL
 * conditions, filters, drop-downs and check lists that depend on it. TCouSection finds the number
 * in the user's rights when it opens and at each reload, and the other functions read it through
 * OwnCouNo, where 0 means no centre. Table checks, centre rights and prepared connections are
 * cached in the single State object until they are reset. Reference 799 reads tmp_Cou, so
 * EnsureCouTable has to run on a connection before a record is created there.
 */
#include "CouSection.h"
#include "LiveRights.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "DBFlt.h"
#include "FormCouRef.h"
#include "GridCouRef.h"
#include "FltSelect.h"
#include "QueryUtils.h"
#include "RefRegList.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "UsrRights.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QListWidget>
#include <map>
#include <optional>

namespace {

// The centres this installation serves: full and short names. The short names are what the
// administrators enter in the rights "ЦОУ"/"Текущий" and "Филиал"/"Текущий".
struct TCouNames {
  const char* Name;
  const char* Short;
};

// Built on the first call, so it can be used during static initialization too. The numbering has
// gaps, such as 12 to 19 and 21 to 99, so loops over a range must skip numbers whose name comes
// back empty.
const std::map<int, TCouNames>& CouNames() {
  static const std::map<int, TCouNames> names{
      {1, {"ЦОУ Центрального района", "Центральный"}},
      {2, {"ЦОУ Северного района", "Северный"}},
      {3, {"ЦОУ Южного района", "Южный"}},
      {4, {"ЦОУ Западного района", "Западный"}},
      {5, {"ЦОУ Восточного района", "Восточный"}},
      {6, {"ЦОУ Заречного района", "Заречный"}},
      {7, {"ЦОУ Нагорного района", "Нагорный"}},
      {8, {"ЦОУ Приморского района", "Приморский"}},
      {9, {"ЦОУ Садового района", "Садовый"}},
      {10, {"ЦОУ Заводского района", "Заводской"}},
      {11, {"ЦОУ Лесного района", "Лесной"}},
      {20, {"Городской ЦОУ", "Город"}},
      {100, {"Головное управление", "Управление"}},
      {101, {"ЦОУ Березовского района", "Березовский"}},
      {102, {"ЦОУ Васильевского района", "Васильевский"}},
      {103, {"ЦОУ Горного района", "Горный"}},
      {104, {"ЦОУ Дубравного района", "Дубравный"}},
      {105, {"ЦОУ Еловского района", "Еловский"}},
      {106, {"ЦОУ Жуковского района", "Жуковский"}},
      {107, {"ЦОУ Зеленого района", "Зеленый"}},
      {108, {"ЦОУ Ивановского района", "Ивановский"}},
      {109, {"ЦОУ Каменского района", "Каменский"}},
      {110, {"ЦОУ Луговского района", "Луговской"}},
      {111, {"ЦОУ Медведевского района", "Медведевский"}},
      {112, {"ЦОУ Никольского района", "Никольский"}},
      {113, {"ЦОУ Озерного района", "Озерный"}},
      {114, {"ЦОУ Петровского района", "Петровский"}},
      {115, {"ЦОУ Речного района", "Речной"}},
      {116, {"ЦОУ Сосновского района", "Сосновский"}},
      {117, {"ЦОУ Троицкого района", "Троицкий"}},
      {118, {"ЦОУ Ульяновского района", "Ульяновский"}},
      {119, {"ЦОУ Федоровского района", "Федоровский"}},
      {120, {"ЦОУ Холмского района", "Холмский"}},
      {121, {"ЦОУ Черемховского района", "Черемховский"}},
      {122, {"ЦОУ Шиловского района", "Шиловский"}},
      {123, {"ЦОУ Яблоневского района", "Яблоневский"}},
  };
  return names;
}

QString RightsMessage() {
  return QStringLiteral("У вас в доступах не проставлен текущий ЦОУ.\r\nОбратитесь к сисадмину!");
}

// Loaded tells rights not read yet from rights that were read and gave kind 0 with an empty list.
struct TCouRights {
  bool Loaded = false;
  int Kind = 0;
  QList<int> List;
};

// An empty TableExists means the question has not been asked yet. The keys of Tables are plain
// addresses that may outlive their connections, so they must be checked before they are
// dereferenced.
struct TCouState {
  std::optional<bool> TableExists;
  TCouRights Rights;
  TCouRef* Ref = nullptr;
  // Connections whose tmp_Cou is made, with their rebuild callback's id.
  QHash<TAmbVirtualDatabase*, int> Tables;
};

TCouState& State() {
  static TCouState state;
  return state;
}

TAmbDatabase* SectionDatabase(const TCustomArmSection* Section) {
  return Section && Section->Database() ? Section->Database() : CurrentDatabase();
}

// The first number of From..To whose short name is one of the right's values; 0 when none.
int CouFromRight(const TUsrRight* Right, int From, int To) {
  // A missing right counts as no centre. The search goes upwards, so with both "Южный" and
  // "Северный" among the values the result is 2, not 3.
  if (!Right) return 0;
  for (int n = From; n <= To; ++n) {
    const QString name = CouShortName(n);
    // Numbers in the gaps have no short name and must not be matched against the right with an
    // empty string.
    if (!name.isEmpty() && Right->IsIn(name)) return n;
  }
  return 0;
}

// Serves both the first build and the rebuild after a reconnect, so it drops an existing table
// before creating it.
void FillCouTable(TAmbVirtualDatabase& Db) {
  TAmbQuery q;
  q.SetDatabaseName(Db.DatabaseName);
  QStringList lines;
  lines << QStringLiteral("DROP TABLE IF EXISTS tmp_Cou;")
        << QStringLiteral("CREATE TEMP TABLE tmp_Cou (Id INT NULL, Shifr VARCHAR(10) NULL, Del SMALLINT NULL,"
                          " Name VARCHAR(70) NULL, FirmCode INT NULL, IsClose SMALLINT NULL);")
        << QStringLiteral("CREATE UNIQUE INDEX ON tmp_Cou (Id);");
  // The database's own list of centres takes precedence over the built-in names, and rows marked
  // as deleted are left out. The check is made on this connection, not through the cached
  // CouTableExists.
  if (::TableExists(QStringLiteral("AmbReg"), Db.DatabaseName)) {
    lines << QStringLiteral("INSERT INTO tmp_Cou (Id,Shifr,Del,Name,FirmCode,IsClose)")
          << QStringLiteral("SELECT Id,Shifr,Del,Name,FirmCode,IsClose FROM AmbReg WHERE COALESCE(Del,0)=0;");
  } else {
    QStringList rows;
    // Shifr is the number padded to three digits, so centre 1 gives the code 001 and centre 20
    // gives 020. FirmCode and IsClose stay NULL for these rows.
    for (const auto& [number, names] : CouNames())
      rows << QLatin1Char('(') + SqlIntLiteral(number) + QLatin1Char(',')
                  + SqlStrLiteral(QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'))) + QStringLiteral(",0,")
                  + SqlStrLiteral(QString::fromUtf8(names.Name)) + QLatin1Char(')');
    lines << QStringLiteral("INSERT INTO tmp_Cou (Id,Shifr,Del,Name) VALUES") << rows.join(QLatin1Char(','))
          + QLatin1Char(';');
  }
  q.SQL().Assign(lines);
  RunQuery(&q, false);
}

}  // namespace

// ---- section ----

TCouSection::TCouSection() {
  SectionColumn = QStringLiteral("Section");
  NameColumn = QStringLiteral("Name");
  ValueColumns = QStringLiteral("Value");
  Record()->SetRecName(QStringLiteral("AmbIniFile"));
}

TCouSection::~TCouSection() {
  // The database that owns the rights may be gone before the section is, so FRights is used only
  // after the check that it belongs to a live one. Removing the handler keeps a later reload from
  // calling a destroyed section.
  if (RightsOfALiveDatabase(FRights)) FRights->RemoveNotify(RightsNotifyOf<TCouSection, &TCouSection::ApplyRights>, this);
}

void TCouSection::DeclareFields() { Record()->DeclareFields({"CouNo INT"}); }

bool TCouSection::Open() {
  if (!TRecArmSection::Open()) return false;
  TAmbDatabase* db = SectionDatabase(this);
  // Opening again without a Close in between must not register the handler a second time.
  if (!FRights) {
    FRights = &db->Rights();
    // Called again at every reload of the rights.
    FRights->AddNotify(RightsNotifyOf<TCouSection, &TCouSection::ApplyRights>, this);
  }
  // The handler runs only at later reloads, so the rule is applied once here before the result is
  // tested.
  ApplyRights(*FRights);
  if (CouNo == 0) throw EAmbError(RightsMessage());
  return true;
}

void TCouSection::Close() {
  if (FRights) FRights->RemoveNotify(RightsNotifyOf<TCouSection, &TCouSection::ApplyRights>, this);
  // A null pointer makes the next Open fetch the rights again and register anew.
  FRights = nullptr;
}

// Tries three sources in order: the branch right over 100 to 123, the centre right over 0 to 99,
// then ClrRegion. A user with "Горный" in the first and "Северный" in the second therefore gets
// 103. Finding nothing leaves 0 without an error here; it is Open that refuses to continue.
void TCouSection::ApplyRights(TUsrRights& Rights) {
  CouNo = 0;
  // The handlers run while the tree is loaded but before it counts as active: a tree that is
  // not loaded is empty and names no centre.
  CouNo = CouFromRight(Rights.FindRight(QStringLiteral("Филиал"), QStringLiteral("Текущий")), kHeadBodyCou, kLastCou);
  if (CouNo == 0) CouNo = CouFromRight(Rights.FindRight(QStringLiteral("ЦОУ"), QStringLiteral("Текущий")), 0, 99);
  TAmbDatabase* db = SectionDatabase(this);
  if (CouNo == 0 && ::TableExists(QStringLiteral("ClrRegion"), db->DatabaseName)) {
    TAmbQuery q;
    q.SetDatabaseName(db->DatabaseName);
    q.SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Code"), QStringLiteral("FROM ClrRegion")});
    RunQuery(&q, true);
    q.Last();
    // One single row identifies the centre. With no rows or several there is no unambiguous
    // answer, and CouNo stays 0.
    if (q.RecordCount() == 1) CouNo = q.Fields(0)->AsInteger();
    q.Close();
  }
  // Keeps the section's record in step with the member, after a reload as well.
  if (TFldRec* f = Record()->FindField(QStringLiteral("CouNo"))) f->SetAsInteger(CouNo);
}

TCouSection* CouSection() {
  TVirtualArm* arm = CurrentVirtualArm();
  // A section registered under this name but of another type also gives nullptr.
  return arm ? dynamic_cast<TCouSection*>(arm->FindSection(QStringLiteral("Cou"))) : nullptr;
}

int OwnCouNo() {
  const TCouSection* s = CouSection();
  return s ? s->CouNo : 0;
}

// Own centres 5 and 20 give 20, while 100 and 103 give 100. Without an own centre the result is
// 20, so comparing it with OwnCouNo holds for 20 and 100 only.
int HeadCouNo() { return OwnCouNo() < kHeadBodyCou ? kCityHeadCou : kHeadBodyCou; }

bool CouTableExists() {
  // The answer is kept for the life of the process, so a table created later goes unnoticed until
  // ResetCouCaches.
  TCouState& s = State();
  if (!s.TableExists) s.TableExists = ::TableExists(QStringLiteral("AmbReg"));
  return *s.TableExists;
}

QString CouName(int CouNo) {
  // Callers take an empty result to mean that no such centre exists.
  const auto it = CouNames().find(CouNo);
  return it == CouNames().end() ? QString() : QString::fromUtf8(it->second.Name);
}

QString CouShortName(int CouNo) {
  const auto it = CouNames().find(CouNo);
  return it == CouNames().end() ? QString() : QString::fromUtf8(it->second.Short);
}

QString CouNumberText(int CouNo) {
  // Centre 5 gives "5 - ЦОУ Восточного района". A number without a name keeps its number and dash.
  if (CouNo == 0) return {};
  return QString::number(CouNo) + QStringLiteral(" - ") + CouName(CouNo);
}

void ShowCouNumberText(TField* Field) {
  if (Field) Field->OnGetText = [](TField& F, QString& Text, bool) { Text = CouNumberText(F.AsInteger()); };
}

// ---- the condition ----

void CouCondition(const QString& Conj, int CouNo, TFltField* FltField, QString& Sql, const QString& FieldName) {
  // A given FltField decides alone and CouNo is then ignored. The caller's text in Sql is
  // replaced, not extended, so conditions already collected must be kept in another string.
  const int own = OwnCouNo();
  const QString cityHead = QStringLiteral("<=") + SqlIntLiteral(kCityHeadCou);
  Sql.clear();
  if (FltField) {
    // The filter field is borrowed: its column is swapped for the query's own one while the SQL is
    // built. It must be put back on both the normal and the exception path, or the filter would go
    // on working with the wrong column.
    const QString saved = FltField->FieldName;
    FltField->FieldName = FieldName;
    try {
      // A filter that is off still restricts the city head to numbers up to 20. For other centres
      // it leaves Sql empty, which means no restriction.
      if (FltField->GetIsOn())
        Sql = FltField->GetSql();
      else if (own == kCityHeadCou)
        Sql = QStringLiteral("COALESCE(") + FltField->GetQualifiedColumn() + QStringLiteral(",0)") + cityHead;
    } catch (...) {
      FltField->FieldName = saved;
      throw;
    }
    FltField->FieldName = saved;
  } else if (CouNo != 0) {
    // For the head body, 20 stands for the whole city, so the condition is <=20, and COALESCE lets
    // rows with a null number count as city rows. With own centre 100 and CouNo 103 the result is
    // plain equality with 103.
    if (own == kHeadBodyCou && CouNo == kCityHeadCou)
      Sql = QStringLiteral("COALESCE(") + FieldName + QStringLiteral(",0)") + cityHead;
    else
      Sql = FieldName + QLatin1Char('=') + SqlIntLiteral(CouNo);
  } else if (own == kCityHeadCou) {
    Sql = QStringLiteral("COALESCE(") + FieldName + QStringLiteral(",0)") + cityHead;
  }
  // The conjunction is added only to a real condition, so a caller can append the result without
  // leaving a dangling AND.
  if (!Sql.isEmpty() && !Conj.isEmpty()) Sql = Conj + QLatin1Char(' ') + Sql;
}

// ---- rights ----

namespace {

// Loaded is set last, so a query that throws leaves the rights unread and the next call starts
// again from an empty record. Without the table or without rows for the user, kind stays 0 and
// only the own centre is allowed.
TCouRights& LoadedRights() {
  TCouRights& r = State().Rights;
  if (r.Loaded) return r;
  r = TCouRights();
  TAmbDatabase* db = CurrentDatabase();
  if (::TableExists(QStringLiteral("CouHdrRights"), db->DatabaseName)) {
    TAmbQuery q;
    q.SetDatabaseName(db->DatabaseName);
    // The outer join keeps a header that has no centres listed, which would otherwise lose its
    // kind. NULLS FIRST puts such a header in front, and the first row sets the kind: rows (2,
    // null) and (1, 101) give kind 2 with 101 in the list.
    q.SQL().Assign({QStringLiteral("SELECT DISTINCT"), QStringLiteral("Hdr.Kind,Lst.CouCode"),
                    QStringLiteral("FROM CouHdrRights Hdr"),
                    QStringLiteral("LEFT OUTER JOIN CouLstRights Lst ON Lst.HdrCode=Hdr.Id"),
                    QStringLiteral("WHERE Hdr.UsrCode=") + SqlIntLiteral(db->GetUserCode()),
                    QStringLiteral("ORDER BY Lst.CouCode NULLS FIRST")});
    RunQuery(&q, true);
    bool first = true;
    for (q.First(); !q.Eof(); q.Next()) {
      if (first) r.Kind = q.Fields(0)->AsInteger();
      first = false;
      const int code = q.Fields(1)->AsInteger();
      // A null centre code comes from a header without list rows and is not a centre.
      if (code != 0) r.List << code;
    }
    q.Close();
  }
  r.Loaded = true;
  return r;
}

}  // namespace

bool CouAllowed(int CouNo) {
  const TCouRights& r = LoadedRights();
  if (r.Kind == 2) return true;
  if (r.Kind == 0) return CouNo == OwnCouNo();
  // The own centre gets no special treatment here: with 101 and 103 listed, a user of 102 is
  // refused 102.
  return r.List.contains(CouNo);
}

int CouRightsKind() { return LoadedRights().Kind; }
QList<int> CouRightsList() { return LoadedRights().List; }
void ResetCouRights() { State().Rights = TCouRights(); }

// ---- drop-downs ----

QStringList CouDropDownLines(int Value, int FromNo, bool All, bool WithHead, bool ByArea) {
  // All overrides ByArea, and ByArea overrides the short list of Value, own centre and head. By
  // area, own centre 5 sees numbers up to 20, 103 sees 101 and above, and 100 is not limited by
  // area.
  const int own = OwnCouNo();
  QStringList lines;
  bool valueListed = false;
  for (int n = FromNo; n <= kLastCou; ++n) {
    bool listed;
    if (All)
      listed = true;
    else if (ByArea)
      listed = own <= kCityHeadCou ? n <= kCityHeadCou : own >= 101 ? n >= 101 : true;
    else
      listed = n == Value || n == own || (WithHead && n == HeadCouNo());
    // The head body sees the city as the single entry 20. Own centre 100 with ByArea from 0
    // therefore gets 0, 20 and 100 to 123.
    if (!All && own == kHeadBodyCou && n >= 1 && n <= 99 && n != kCityHeadCou) listed = false;
    if (!listed) continue;
    if (n == 0) {
      // An empty caption with code 0 is the choice of no centre.
      lines << QStringLiteral(";0");
    } else {
      const QString name = CouName(n);
      if (name.isEmpty()) continue;
      lines << QString::number(n) + QStringLiteral(" - ") + name + QLatin1Char(';') + QString::number(n);
    }
    if (n == Value) valueListed = true;
  }
  // The current value must stay selectable even when the rules leave it out. On the head body's
  // workstation, value 3 goes in front as "3 - ЦОУ Южного района;3"; a number without a name, such
  // as 15, becomes ";15".
  if (!valueListed) {
    const QString name = CouName(Value);
    lines.prepend(Value == 0 || name.isEmpty()
                      ? QLatin1Char(';') + QString::number(Value)
                      : QString::number(Value) + QStringLiteral(" - ") + name + QLatin1Char(';') + QString::number(Value));
  }
  return lines;
}

void FillCouDropDown(TAmbFldLookupCustom* Lookup, int Value, int FromNo, bool All, bool WithHead, bool ByArea) {
  const QStringList lines = CouDropDownLines(Value, FromNo, All, WithHead, ByArea);
  Lookup->SetDropDownStrings(lines);
  Lookup->DropDownCount = int(lines.size());
}

// ---- filter fields ----

TFltCou::TFltCou(QObject* Owner) : TFltBits(Owner) { AsList = true; }

QString TFltCou::BuildSql() {
  // For the head body, F=20 becomes F BETWEEN 1 AND 20. The lookahead leaves longer numbers such
  // as 201 alone. Rows with a null number do not match BETWEEN, unlike the COALESCE form in
  // CouCondition.
  QString sql = TFltBits::BuildSql();
  if (OwnCouNo() == kHeadBodyCou) {
    static const QRegularExpression city(QStringLiteral("=\\s*20(?!\\d)"), QRegularExpression::CaseInsensitiveOption);
    sql.replace(city, QStringLiteral(" BETWEEN 1 AND 20"));
  }
  return sql;
}

namespace {

// True for own centres 20 and 100 only.
bool IsHeadWorkstation() { return OwnCouNo() == HeadCouNo(); }

TFltCou* NewCouFilter(TDBFlt* Filter, const QString& FieldName, TFltField* Parent) {
  auto* f = new TFltCou(Filter);
  f->setObjectName(QStringLiteral("FltCou"));
  f->SetTitle(QStringLiteral("ЦОУ"));
  f->FieldName = FieldName;
  f->SetFilter(Filter);
  if (Parent) f->SetParentField(Parent);
  // The field has already been added to the filter, so the last position is the count minus one.
  // AddCouRefFilter passes the full count because its field does not exist yet at that point.
  f->SetIndex(FltFieldCount(Filter, Parent) - 1);
  const int own = OwnCouNo();
  QStringList lines;
  // Own centres up to 20 are offered 1 to 20; higher ones are offered 20 to 123, where 20 stands
  // for the city.
  for (int n = own > kCityHeadCou ? kCityHeadCou : 1; n <= (own > kCityHeadCou ? kLastCou : kCityHeadCou); ++n) {
    const QString name = CouName(n);
    if (!name.isEmpty()) lines << QString::number(n) + QStringLiteral(" - ") + name + QLatin1Char(';') + QString::number(n);
  }
  f->SetChoiceList(&lines);
  // Ticks the own centre only if it is among the choices; SetItemChecked takes the centre number,
  // not the position. With own centre 0 nothing is ticked.
  for (int i = 0; i < f->GetItemCount(); ++i)
    if (f->GetItem(i).Code == own) f->SetItemChecked(own, true);
  return f;
}

}  // namespace

TFltCou* AddHeadCouFilter(TDBFlt* Filter, const QString& FieldName, TFltField* Parent) {
  // Other workstations get no filter at all, so callers must be ready for nullptr.
  return IsHeadWorkstation() ? NewCouFilter(Filter, FieldName, Parent) : nullptr;
}

TFltCou* AddCouFilter(TDBFlt* Filter, const QString& FieldName, TFltField* Parent) {
  TFltCou* f = NewCouFilter(Filter, FieldName, Parent);
  // Outside a head centre the filter is still created, but closed to user editing, so it holds the
  // own centre ticked in NewCouFilter.
  if (!IsHeadWorkstation()) {
    f->SetUsrEdit(false);
    f->CanRestored = false;
  }
  return f;
}

TFltSelect* AddCouRefFilter(TDBFlt* Filter, const QString& FieldName, TFltField* Parent, const QString& TitleSuffix,
                            const QString& Key) {
  TFltSelect* f = AddFltSelect(Filter, Parent, FltFieldCount(Filter, Parent), Key,
                               QStringLiteral("ЦОУ") + TitleSuffix, QString(), FieldName, kCouRef, true);
  // Starts on the own centre, which stays fixed where the workstation is not a head one.
  f->SetValue(Variant(OwnCouNo()));
  if (!IsHeadWorkstation()) {
    f->SetUsrEdit(false);
    f->CanRestored = false;
  }
  return f;
}

// ---- check lists ----

namespace {
void AddCheckItem(QListWidget* Box, const QString& Text, int Number, bool Ticked) {
  // Passing Box to the constructor adds the item to the list, which then owns and deletes it.
  auto* item = new QListWidgetItem(Text, Box);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setData(Qt::UserRole, Number);
  item->setCheckState(Ticked ? Qt::Checked : Qt::Unchecked);
}
}  // namespace

void CouChecksFromBits(QListWidget* Box, TFltBits* Bits) {
  Box->clear();
  // Without a filter there is nothing to choose from, so the list shows just the own centre,
  // ticked.
  if (!Bits) {
    AddCheckItem(Box, CouNumberText(OwnCouNo()), OwnCouNo(), true);
    return;
  }
  for (int i = 0; i < Bits->GetItemCount(); ++i)
    AddCheckItem(Box, Bits->GetItemTitle(i), Bits->GetItem(i).Code, Bits->GetItem(i).Checked);
}

// Bits must not be null here, although CouChecksFromBits accepts that.
void CouChecksToBits(QListWidget* Box, TFltBits* Bits) {
  QStringList lines;
  QList<int> ticked;
  for (int i = 0; i < Box->count(); ++i) {
    const QListWidgetItem* item = Box->item(i);
    const int number = item->data(Qt::UserRole).toInt();
    lines << item->text() + QLatin1Char(';') + QString::number(number);
    if (item->checkState() == Qt::Checked) ticked << number;
  }
  // The choices must be in place before items are ticked by number. The filter is switched off in
  // between, so a list with no ticks leaves it off.
  Bits->SetChoiceList(&lines);
  Bits->SetIsOn(false);
  for (int number : ticked) Bits->SetItemChecked(number, true);
}

QString CouChecksText(QListWidget* Box) {
  QList<int> ticked;
  for (int i = 0; i < Box->count(); ++i)
    if (Box->item(i)->checkState() == Qt::Checked) ticked << Box->item(i)->data(Qt::UserRole).toInt();
  // A single centre gets its full name; several get short ones, as in "2 - Северный,5 -
  // Восточный". No ticks give an empty text.
  if (ticked.size() == 1) return QString::number(ticked.first()) + QStringLiteral(" - ") + CouName(ticked.first());
  QStringList parts;
  for (int n : ticked) parts << QString::number(n) + QStringLiteral(" - ") + CouShortName(n);
  return parts.join(QLatin1Char(','));
}

// ---- the temporary table and reference 799 ----

void EnsureCouTable(TAmbDatabase* Db) {
  TCouState& s = State();
  if (s.Tables.contains(Db)) {
    // Another connection may live where a closed one was.
    if (::TableExists(QStringLiteral("#Cou"), Db->DatabaseName)) return;
    // The old entry's callback is removed before a new one is added, so that one connection does
    // not rebuild the table twice.
    Db->RemoveSessionRebuilt(s.Tables.take(Db));
  }
  // The connection is recorded only after the table is filled; if filling throws, the next call
  // tries again.
  FillCouTable(*Db);
  s.Tables.insert(Db, Db->AddSessionRebuilt([](TAmbVirtualDatabase& D) { FillCouTable(D); }));
}

void TCouEventer::SetControl(QObject* Control) {
  TAmbFldRefEventer::SetControl(Control);
  if (auto* lookup = qobject_cast<TAmbFldRefLookupCustom*>(Control)) lookup->AutoShow = true;
}

TCouRef::TCouRef(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  // Several centres at once in filters.
  SelectionTableSupport = true;
}

std::unique_ptr<TTableRec> TCouRef::CreateRecord() {
  TAmbDatabase* db = FindAmbDatabase(GetDatabaseName());
  // The record is opened over tmp_Cou, so the table has to exist first. An unknown database name
  // falls back to the current database.
  EnsureCouTable(db ? db : CurrentDatabase());
  return CreateTableRec(GetDatabaseName(), QStringLiteral("tmp_Cou"), QStringLiteral("Id"), QStringLiteral("Id"));
}

void TCouRef::DefineFields() {
  MapField(RefRoleName, QStringLiteral("name"));
  // The code shown for a centre is its number, 5, and not the padded 005 in the Shifr column.
  MapField(RefRoleShifr, QStringLiteral("Id"));
  MapField(RefRoleDel, QStringLiteral("Del"));
  SetAlias(QStringLiteral("cou"));
  SetAllowDuplicates(false);
  // The centre grid and edit form are set only where AmbReg exists; with the built-in names the
  // class keeps its defaults.
  if (CouTableExists()) {
    GridClass = &TGridCouRef::staticMetaObject;
    EditFormClass = &TFormCouRef::staticMetaObject;
  }
}

void TCouRef::GetDefaultRights(TActionSet& Set) const {
  TRefClass::GetDefaultRights(Set);
  // The mask can only take rights away: actions 2 and 4 remain if the base class granted them, and
  // the rest are cleared.
  TActionSet keep;
  keep.set(2);
  keep.set(4);
  Set &= keep;
}

TCouRef* CouRef() {
  TCouState& s = State();
  return CurrentDatabase()->RefList().GetCachedRef(s.Ref, kCouRef);
}

void ResetCouCaches() {
  TCouState& s = State();
  s.TableExists.reset();
  s.Rights = TCouRights();
  // The pointer came from the reference list of the database that was current then, so it must not
  // survive a switch.
  s.Ref = nullptr;
  for (auto it = s.Tables.begin(); it != s.Tables.end(); ++it) {
    bool alive = false;
    // A key is only compared by address until it is found among the open databases; a closed
    // connection is never dereferenced.
    for (int i = 0; i < DatabaseList().Count(); ++i) alive = alive || DatabaseList().Items(i) == it.key();
    if (alive) it.key()->RemoveSessionRebuilt(it.value());
  }
  s.Tables.clear();
}

namespace {

// The initializer runs when the program loads, which makes the reference and the section known
// without an explicit call.
const bool GCouRegistered = [] {
  RegisterRefClass<TCouRef>(kCouRef, QStringLiteral("799"), QStringLiteral("ЦОУ"));
  RegisterArmSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou"), QStringLiteral("ЦОУ"));
  return true;
}();

}  // namespace
