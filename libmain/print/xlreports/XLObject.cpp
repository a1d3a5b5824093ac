/*
 * Loads, holds and saves a report definition: queries, filter fields and parameters, three lists
 * tied to one header by HdrCode. TXLObject gives the code to the lists, loads them in turn and
 * saves them in a single transaction. Saving deletes a list's rows and inserts them again in Ord
 * order, so database keys are new each time and a parent must be written before its children.
 * Filter items also point at live field objects, built after the rows are loaded and turned back
 * into option lines before they are saved. The statements of a save go through XLExec, which binds
 * the values as parameters.
 */
#include "XLObject.h"

#include "AmbDatabase.h"
#include "AmbIniFile.h"
#include "AmbQuery.h"
#include "AmbLocalServer.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltDef.h"
#include "FltField.h"
#include "FltFlags.h"
#include "FltLook.h"
#include "FltNumeric.h"
#include "FltString.h"
#include "QueryUtils.h"
#include "SavedGridReports.h"
#include "ShellSettings.h"
#include "SqlUtils.h"
#include "StrUtils.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <algorithm>
#include <optional>
#include <libpq-fe.h>

namespace XLReportSwitches {
bool CheckAccess = true;
// When set, filters load and save the Points column, but only if the table really has it.
bool UsePointsColumn = false;
bool ReplaceOnImport = false;
bool SeparateByDefault = false;
// While this is true, DefaultReportDir answers with the settings folder and does not look at
// ReportsDir.
bool ReportsInCurrentDir = true;
bool EmployeeNames = false;
bool HideAccessPage = false;
}  // namespace XLReportSwitches

namespace {

const QString kSection = QStringLiteral("XLReportSection");
const QString kLastDir = QStringLiteral("LastDir");

// A position beyond the list or a null field gives an empty text, so an optional column may simply
// be absent from the field list.
QString FieldText(const std::vector<TField*>& F, size_t I) { return I < F.size() && F[I] ? F[I]->AsString() : QString(); }
// NULL reads as 0. For ParentID this means no parent, the counterpart of IntOrNull on writing.
int FieldInt(const std::vector<TField*>& F, size_t I) {
  return I < F.size() && F[I] && !F[I]->IsNull() ? F[I]->AsInteger() : 0;
}
bool FieldFlag(const std::vector<TField*>& F, size_t I) { return FieldInt(F, I) != 0; }
// An empty text gives no lines at all, where split alone would give one empty line. Windows line
// ends are reduced to "\n" first, so "a\r\nb" becomes "a" and "b" with no stray "\r".
QStringList TextLines(const QString& S) {
  if (S.isEmpty()) return {};
  QString t = S;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return t.split(QLatin1Char('\n'));
}


Variant TextOrNull(const QString& S) { return S.isEmpty() ? Variant::Null() : Variant(S); }
// Zero is stored as NULL, so a top-level row has no ParentID.
Variant IntOrNull(int N) { return N ? Variant(N) : Variant::Null(); }

// The keys WriteFltOptions adds after the field's own lines.
const QStringList kOptionKeys = {QStringLiteral("UsrIsOn"),     QStringLiteral("EditMask"),  QStringLiteral("MaxLength"),
                                 QStringLiteral("Separator"),   QStringLiteral("ChoiceStrings"), QStringLiteral("WithTime"),
                                 QStringLiteral("WithSeconds"), QStringLiteral("Round"),     QStringLiteral("SQLType"),
                                 QStringLiteral("DropDownSQL")};

// The first line with the key wins, in any letter case. The value is everything after the first
// "=", untrimmed: "EditMask=a=b" gives "a=b". Found tells an empty value from a missing key.
QString ValueOf(const QStringList& Lines, const QString& Key, bool& Found) {
  Found = false;
  for (const QString& l : Lines) {
    const int eq = l.indexOf(QLatin1Char('='));
    if (eq > 0 && l.left(eq).trimmed().compare(Key, Qt::CaseInsensitive) == 0) {
      Found = true;
      return l.mid(eq + 1);
    }
  }
  return {};
}

// The platform's comma text: an item holding a blank, comma or quote is quoted, quotes doubled.
QString JoinCommaText(const QStringList& Items) {
  QStringList out;
  for (const QString& i : Items) {
    // An empty item is quoted as well, so that it is still an item when read back. The items a, b
    // c and d"e become a,"b c","d""e".
    const bool quote = i.isEmpty() || i.contains(QLatin1Char(' ')) || i.contains(QLatin1Char(',')) || i.contains(QLatin1Char('"'));
    out << (quote ? QLatin1Char('"') + QString(i).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"') : i);
  }
  return out.join(QLatin1Char(','));
}

// Reads back what JoinCommaText writes. Only commas separate items: blanks before an item are
// skipped, but an unquoted b c stays one item. "a,,b" gives three items with an empty middle one,
// while a comma at the very end adds none.
QStringList SplitCommaText(const QString& S) {
  QStringList out;
  int i = 0;
  const int n = int(S.size());
  while (i < n) {
    while (i < n && S[i] == QLatin1Char(' ')) ++i;
    if (i >= n) break;
    QString item;
    if (S[i] == QLatin1Char('"')) {
      ++i;
      while (i < n) {
        if (S[i] == QLatin1Char('"')) {
          // Inside quotes a doubled quote stands for one, so "d""e" reads as d"e; a single quote
          // ends the item. Without a closing quote the item runs to the end of the text.
          if (i + 1 < n && S[i + 1] == QLatin1Char('"')) {
            item += QLatin1Char('"');
            i += 2;
            continue;
          }
          // Whatever stands between the closing quote and the next comma is skipped below.
          ++i;
          break;
        }
        item += S[i++];
      }
      while (i < n && S[i] != QLatin1Char(',')) ++i;
    } else {
      while (i < n && S[i] != QLatin1Char(',')) item += S[i++];
    }
    out << item;
    if (i < n && S[i] == QLatin1Char(',')) ++i;
  }
  return out;
}

// Empty means that the database has not been asked yet, which differs from a stored false.
std::optional<bool> gTablesExist;
// The connection and session the answer is of: another database or a new session asks again.
const TAmbVirtualDatabase* gTablesDb = nullptr;
int gTablesSession = 0;
// Becomes null by itself when the application deletes the object, so XLObject and FreeXLObject can
// test it at any time.
QPointer<TXLObject> gXLObject;

}  // namespace

// ---- records ----

TXLHdrRec::TXLHdrRec(const QString& DatabaseName) {
  SetDatabaseName(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  SetRecName(QStringLiteral("XLReportHdr"));
  Reopen();
  SetKeyFields(QStringLiteral("ID"), QString());
  StampChanges = true;
}

TXLQueryRec::TXLQueryRec(const QString& DatabaseName) {
  SetDatabaseName(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  SetRecName(QStringLiteral("XLReportQry"));
  Reopen();
  SetKeyFields(QStringLiteral("ID"), QString());
}

TXLFltRec::TXLFltRec(const QString& DatabaseName) {
  SetDatabaseName(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  SetRecName(QStringLiteral("XLReportFlt"));
  Reopen();
  SetKeyFields(QStringLiteral("ID"), QString());
}

// ---- items ----

void TXLQueryItem::LoadFromFields(const std::vector<TField*>& F) {
  // The positions follow the order of FieldNames in the TXLQueryData constructor; a new column
  // must be added in both places.
  ID = FieldInt(F, 0);
  ParentID = FieldInt(F, 1);
  Ord = FieldInt(F, 2);
  Name = FieldText(F, 3);
  RangeName = FieldText(F, 4);
  MasterAlias = FieldText(F, 5);
  MacroBefore = FieldText(F, 6);
  MacroAfter = FieldText(F, 7);
  Disabled = FieldFlag(F, 8);
  Lines = TextLines(FieldText(F, 9));
}

void TXLFltItem::LoadFromFields(const std::vector<TField*>& F) {
  // The positions follow the name list in TXLFltData::Load. Position 12 exists only when Points
  // was asked for; otherwise FieldText leaves Points empty.
  ID = FieldInt(F, 0);
  ParentID = FieldInt(F, 1);
  Ord = FieldInt(F, 2);
  Name = FieldText(F, 3);
  Title = FieldText(F, 4);
  FieldName = FieldText(F, 5);
  FltType = FieldInt(F, 6);
  ToSql = FieldFlag(F, 7);
  Required = FieldFlag(F, 8);
  RegSection = FieldText(F, 9);
  RegName = FieldText(F, 10);
  Lines = TextLines(FieldText(F, 11));
  Points = FieldText(F, 12);
}

void TXLParamItem::LoadFromFields(const std::vector<TField*>& F) {
  Ord = FieldInt(F, 0);
  // Parameters are read without a key of their own, so Ord doubles as the ID that FindById looks
  // for.
  ID = Ord;
  Name = FieldText(F, 1);
  ParType = FieldInt(F, 2);
  DefValue = FieldText(F, 3);
  FltName = FieldText(F, 4);
  Required = FieldFlag(F, 5);
  // Comes after ParType and DefValue are set, because the value is converted from them.
  MakeValue();
}

// Turns the default text into a typed value. Text that does not convert leaves Value unset for a
// date or a real number, but gives 0 for an integer. A parameter type outside 0 to 4 also leaves
// it unset.
void TXLParamItem::MakeValue() {
  Value = Variant();
  switch (ParType) {
    case 0:
      Value = Variant(DefValue);
      break;
    case 1: {
      const TDateTime d = StrToDateDmy(DefValue);
      if (d.Value() != 0) Value = Variant(d);
      break;
    }
    case 2: {
      bool ok = false;
      const int n = DefValue.trimmed().toInt(&ok);
      Value = Variant(ok ? n : 0);
      break;
    }
    case 3: {
      bool ok = false;
      const double v = DefValue.trimmed().toDouble(&ok);
      if (ok) Value = Variant(v);
      break;
    }
    case 4:
      // Exactly "1" is true; every other text, an empty one included, is false.
      Value = Variant(DefValue == QLatin1String("1"));
      break;
    default:
      break;
  }
}

// ---- collections ----

TXLTreeData::TXLTreeData(const QString& TableName, TItemFactory ItemClass)
    : TDataCollection(ItemClass), FTableName(TableName), FFactory(std::move(ItemClass)) {
  Sorted = false;
}

void TXLTreeData::PrepareQuery() {
  // The header code is written into the SQL as a literal, so there are no parameters to look for.
  Query().SetParamCheck(false);
  // Selecting all columns lets TXLFltData::Load find out from the result whether Points exists.
  Query().SQL().Assign({QStringLiteral("SELECT * FROM ") + FTableName, QStringLiteral("WHERE HdrCode=") + SqlIntLiteral(HdrCode),
                        QStringLiteral("ORDER BY Ord")});
}

// The new ID is one above the highest in the list: 8 after 3 and 7, or 1 in an empty list. It only
// links items in memory; the database key comes with Save. Ord is not set here, so the list must
// be renumbered before it is saved.
TXLTreeItem* TXLTreeData::AddItem() {
  int maxId = 0;
  for (int i = 0; i < Count(); ++i) maxId = std::max(maxId, Item(i)->ID);
  auto* item = static_cast<TXLTreeItem*>(Add(FFactory()));
  item->ID = maxId + 1;
  return item;
}

TXLTreeItem* TXLTreeData::FindById(int ID) const {
  for (int i = 0; i < Count(); ++i)
    if (Item(i)->ID == ID) return Item(i);
  return nullptr;
}

TXLTreeItem* TXLTreeData::FindByOrd(int Ord) const {
  for (int i = 0; i < Count(); ++i)
    if (Item(i)->Ord == Ord) return Item(i);
  return nullptr;
}

TXLTreeItem* TXLTreeData::ItemByName(const QString& Name) const {
  for (int i = 0; i < Count(); ++i)
    if (Item(i)->Name.compare(Name, Qt::CaseInsensitive) == 0) return Item(i);
  return nullptr;
}

// Tries Base, then Base1, Base2 and so on, ignoring letter case. With "Flt" and "flt1" taken, the
// base "Flt" gives "Flt2".
QString TXLTreeData::UniqueName(const QString& Base) const {
  if (!ItemByName(Base)) return Base;
  for (int n = 1;; ++n)
    if (!ItemByName(Base + QString::number(n))) return Base + QString::number(n);
}

bool TXLTreeData::IsReservedName(const QString& Name) const {
  for (const QString& n : XLTemplateFunctionNames())
    if (n.compare(Name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Looks up Ord 0, 1, 2 up to Count() - 1 and takes the first item found for each. An item outside
// that range, or a second one with the same Ord, is not in the result, so Ord must run without
// gaps or duplicates before a save.
std::vector<TXLTreeItem*> TXLTreeData::SaveOrder() const {
  std::vector<TXLTreeItem*> out;
  for (int k = 0; k < Count(); ++k)
    if (TXLTreeItem* item = FindByOrd(k)) out.push_back(item);
  return out;
}

// Replaces all rows of this header. The DELETE and the INSERTs belong together, so it should run
// inside a transaction, as SaveDefinition arranges.
bool TXLTreeData::Save() {
  Query().Close();
  Query().SQL().Clear();
  TAmbQuery q;
  XLExec(q, {QStringLiteral("DELETE FROM ") + FTableName + QStringLiteral(" WHERE HdrCode=$1")}, {Variant(HdrCode)});
  int ord = 0;
  for (TXLTreeItem* item : SaveOrder()) {
    // ParentID holds the in-memory ID and has to be translated into the new database key. If item
    // 5 was just stored as 101, its child with ParentID 5 is inserted with 101. This works only
    // when the parent stands earlier in the order, since its SavedID is set in this same loop.
    const TXLTreeItem* parent = item->ParentID ? FindById(item->ParentID) : nullptr;
    item->SavedID = InsertItem(item, ord, parent ? parent->SavedID : 0);
    item->Ord = ord++;
  }
  return true;
}

// The base stores nothing. Lists saved by TXLTreeData::Save override it; TXLParamData has its own
// Save instead.
int TXLTreeData::InsertItem(TXLTreeItem*, int, int) { return 0; }

// The rows go through $n parameters, one INSERT ... RETURNING per row.
int TXLQueryData::InsertItem(TXLTreeItem* Item, int Ord, int ParentSavedID) {
  auto* q = static_cast<TXLQueryItem*>(Item);
  TAmbQuery ins;
  XLExec(ins,
       {QStringLiteral("INSERT INTO XLReportQry (ParentID, HdrCode, Ord, AliasName, RangeName, MasterAlias, MacroBefore, "
                       "MacroAfter, Disabled, Body)"),
        QStringLiteral("VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10) RETURNING ID")},
       {IntOrNull(ParentSavedID), Variant(HdrCode), Variant(Ord), TextOrNull(q->Name), TextOrNull(q->RangeName),
        TextOrNull(q->MasterAlias), TextOrNull(q->MacroBefore), TextOrNull(q->MacroAfter), Variant(q->Disabled ? 1 : 0),
        TextOrNull(q->Lines.join(QLatin1Char('\n')).trimmed().isEmpty() ? QString() : q->Lines.join(QLatin1Char('\n')))});
  // XLExec opens the statement because its last line contains RETURNING, so the new key is waiting
  // in the first field.
  return ins.Fields(0)->AsInteger();
}

TXLQueryData::TXLQueryData()
    : TXLTreeData(QStringLiteral("XLReportQry"), [] { return std::make_unique<TXLQueryItem>(); }) {
  FieldNames = QStringLiteral("ID;ParentID;Ord;AliasName;RangeName;MasterAlias;MacroBefore;MacroAfter;Disabled;Body");
}

TXLFltData::TXLFltData()
    : TXLTreeData(QStringLiteral("XLReportFlt"), [] { return std::make_unique<TXLFltItem>(); }),
      FFilter(std::make_unique<TDBFlt>()) {
  FieldNames = QStringLiteral("ID;ParentID;Ord;Name;Title;FieldName;FltType;ToSql;Required;RegSection;RegName;Options");
}

// Defined here, where DBFlt.h is included, because unique_ptr needs the complete TDBFlt type to
// delete it.
TXLFltData::~TXLFltData() = default;

void TXLFltData::PrepareQuery() { TXLTreeData::PrepareQuery(); }

bool TXLFltData::Load() {
  // The items go before the fields, since each item may hold a plain pointer to one of them.
  Clear();
  FFilter->ClearFields(true);
  FFilter->SetIdent(QString::number(HdrCode));
  PointsColumn = false;
  try {
    Query().Close();
    PrepareQuery();
    RunQuery(&Query(), true);
    QString names = QStringLiteral("ID;ParentID;Ord;Name;Title;FieldName;FltType;ToSql;Required;RegSection;RegName;Options");
    // Asked after the query has run, because only the opened result shows whether the column is
    // there. Points must remain the last name, to match position 12 in LoadFromFields.
    if (XLReportSwitches::UsePointsColumn && Query().FindField(QStringLiteral("Points"))) {
      names += QStringLiteral(";Points");
      PointsColumn = true;
    }
    const std::vector<TField*> fields = Query().GetFieldList(names);
    for (Query().First(); !Query().Eof(); Query().Next()) {
      auto item = std::make_unique<TXLFltItem>();
      item->LoadFromFields(fields);
      Add(std::move(item));
    }
    Query().Close();
  } catch (const EAbort&) {
    // An abort goes on to the caller, while other standard errors close the query and come back as
    // false.
    throw;
  } catch (const std::exception&) {
    Query().Close();
    return false;
  }
  // Fields are made once all rows are loaded. The rows came in Ord order, so with parents numbered
  // first a parent's field exists when its child asks for it.
  for (int i = 0; i < Count(); ++i) MakeField(Flt(i));
  return true;
}

// Builds the live field of an item in one of two ways: from a registered definition if RegName is
// set, otherwise from the type code. An unknown definition or code leaves Field null, and the item
// then keeps its stored settings as plain data. A parent without a field counts as no parent.
void TXLFltData::MakeField(TXLFltItem* Item) {
  TFltField* parent = nullptr;
  if (Item->ParentID)
    if (auto* p = static_cast<TXLFltItem*>(FindById(Item->ParentID))) parent = p->Field;
  TDBFlt* filter = FFilter.get();
  // The number of fields already under the parent serves as the index, so the new one goes to the
  // end.
  const int index = FltFieldCount(filter, parent);
  if (!Item->RegName.trimmed().isEmpty()) {
    TFltDefItem* def = FindFltDef(FltDefList(), Item->RegSection, Item->RegName);
    if (!def) return;
    def->CreateField(filter, parent, Item->FieldName, QString(), Item->Title,
                     UniqueComponentName(filter, def->FieldClass()), index);
    Item->Field = FltDefList().LastCreatedField();
    if (!Item->Field) return;
    Item->Field->FieldName = Item->FieldName;
    Item->Field->SetTitle(Item->Title);
    Item->Field->ToSQL = Item->ToSql;
    return;
  }
  const QString cls = XLFltClassName(Item->FltType);
  if (cls.isEmpty()) return;
  TFltField* f = CreateFltField(cls, filter, parent, Item->FieldName, QString(), Item->Title,
                                UniqueComponentName(filter, cls), index);
  if (qobject_cast<TFltLook*>(f)) f->Visible = true;
  f->FieldName = Item->FieldName;
  f->SetTitle(Item->Title);
  f->ToSQL = Item->ToSql;
  ReadFltOptions(f, Item->Lines);
  bool found = false;
  // ReadFltOptions recognises this key but does not apply it, so the value is kept on the item,
  // and CollectFieldSettings writes it back.
  const QString dd = ValueOf(Item->Lines, QStringLiteral("DropDownSQL"), found);
  Item->DropDownSQL = found ? SplitCommaText(dd) : QStringList();
  Item->Field = f;
}

// Gives the message for the first required field that is switched off; an empty text means that
// nothing is missing. Items without a field are passed over.
QString TXLFltData::CheckRequiredField() const {
  for (int i = 0; i < Count(); ++i) {
    const TXLFltItem* item = Flt(i);
    if (item->Required && item->Field && !item->Field->GetIsOn())
      return QStringLiteral("Поле \"") + item->Title + QStringLiteral("\" должно быть включено");
  }
  return {};
}

// Copies the field's present settings into the item before it is stored. An item without a field
// keeps what was loaded, so saving does not lose its options; the old lines also stay if
// WriteFltOptions answers false.
void TXLFltData::CollectFieldSettings(TXLFltItem* Item) const {
  if (!Item->Field) return;
  Item->FieldName = Item->Field->FieldName;
  Item->Title = Item->Field->Title;
  Item->ToSql = Item->Field->ToSQL;
  QStringList lines;
  if (WriteFltOptions(Item->Field, lines)) {
    if (!Item->DropDownSQL.join(QString()).trimmed().isEmpty())
      lines << QStringLiteral("DropDownSQL=") + JoinCommaText(Item->DropDownSQL);
    Item->Lines = lines;
  }
}

int TXLFltData::InsertItem(TXLTreeItem* Item, int Ord, int ParentSavedID) {
  auto* f = static_cast<TXLFltItem*>(Item);
  // Has to come before the parameters are gathered, because it updates the title, field name and
  // lines they are taken from.
  CollectFieldSettings(f);
  QString cols = QStringLiteral("ParentID, HdrCode, Ord, Name, Title, FieldName, FltType, ToSql, Required, RegSection, RegName, Options");
  QString vals = QStringLiteral("$1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12");
  std::vector<Variant> params{IntOrNull(ParentSavedID), Variant(HdrCode),       Variant(Ord),
                              TextOrNull(f->Name),      TextOrNull(f->Title),   TextOrNull(f->FieldName),
                              Variant(f->FltType),      Variant(f->ToSql ? 1 : 0), Variant(f->Required ? 1 : 0),
                              TextOrNull(f->RegSection), TextOrNull(f->RegName),
                              TextOrNull(f->Lines.join(QLatin1Char('\n')).trimmed().isEmpty() ? QString()
                                                                                              : f->Lines.join(QLatin1Char('\n')))};
  // The column name, the placeholder $13 and the thirteenth value are added together; their
  // numbers must stay in step with the twelve fixed ones.
  if (XLReportSwitches::UsePointsColumn && ColumnExists(QString(), QStringLiteral("XLReportFlt"), QStringLiteral("Points"))) {
    cols += QStringLiteral(", Points");
    vals += QStringLiteral(", $13");
    params.push_back(TextOrNull(f->Points));
  }
  TAmbQuery ins;
  XLExec(ins, {QStringLiteral("INSERT INTO XLReportFlt (") + cols + QLatin1Char(')'),
             QStringLiteral("VALUES (") + vals + QStringLiteral(") RETURNING ID")},
       params);
  return ins.Fields(0)->AsInteger();
}

TXLParamData::TXLParamData()
    : TXLTreeData(QStringLiteral("XLReportPar"), [] { return std::make_unique<TXLParamItem>(); }) {
  FieldNames = QStringLiteral("Ord;Name;ParType;DefValue;FltName;Required");
}

bool TXLParamData::Load() {
  try {
    return TXLTreeData::Load();
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception&) {
    return false;
  }
}

// One DELETE and one INSERT per parameter with bound values, inside the caller's transaction.
bool TXLParamData::Save() {
  Query().Close();
  Query().SQL().Clear();
  TAmbQuery q;
  XLExec(q, {QStringLiteral("DELETE FROM XLReportPar WHERE HdrCode=$1")}, {Variant(HdrCode)});
  for (TXLTreeItem* it : SaveOrder()) {
    auto* p = static_cast<TXLParamItem*>(it);
    // No key is returned here, since parameters have no parent links. Ord is stored as it stands,
    // and empty texts are bound as empty strings, not as NULL as in the other two lists.
    XLExec(q,
         {QStringLiteral("INSERT INTO XLReportPar (HdrCode, Ord, Name, ParType, DefValue, FltName, Required)"),
          QStringLiteral("VALUES ($1, $2, $3, $4, $5, $6, $7)")},
         {Variant(HdrCode), Variant(p->Ord), Variant(p->Name), Variant(p->ParType), Variant(p->DefValue), Variant(p->FltName),
          Variant(p->Required ? 1 : 0)});
  }
  return true;
}

// ---- the definition ----

TXLHdrRec& TXLObject::Hdr() {
  // The header record is opened on first use, so an object used just for its lists does not open
  // that table.
  if (!FHdr) FHdr = std::make_unique<TXLHdrRec>();
  return *FHdr;
}

TXLObject::TXLObject(QObject* Owner) : QObject(Owner) {
  if (TAmbIniFile* usr = ShellUserSettingsFile()) LastDir = usr->ReadString(kSection, kLastDir, QString());
}

TXLObject::~TXLObject() {
  // The shared object is left out because its folder is saved earlier, on aboutToQuit or in
  // FreeXLObject.
  if (!FGlobal) SaveLastDir();
}

void TXLObject::SaveLastDir() {
  if (TAmbIniFile* usr = ShellUserSettingsFile()) usr->WriteString(kSection, kLastDir, LastDir);
}

// Must be called before loading or saving: the SELECT, DELETE and INSERT of each list use its own
// HdrCode, and the three have to agree.
void TXLObject::SetHdrCode(int ID) {
  ReportID = ID;
  Queries.HdrCode = ID;
  Filters.HdrCode = ID;
  Params.HdrCode = ID;
}

// Stops at the first list that fails. Errors of the query list are caught here, while the filter
// and parameter lists turn their own into false.
bool TXLObject::LoadDefinition() {
  try {
    if (!Queries.Load()) return false;
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception&) {
    return false;
  }
  return Filters.Load() && Params.Load();
}

bool TXLObject::SaveDefinition() {
  TAmbQuery q;
  // A caller's open transaction is used as it is: the caller commits or rolls back the whole.
  TAmbDatabase* db = CurrentDatabase();
  if (db && db->Handle() && PQtransactionStatus(db->Handle()) != PQTRANS_IDLE)
    return Queries.Save() && Filters.Save() && Params.Save();
  XLExec(q, {QStringLiteral("BEGIN")});
  try {
    // The lists are saved one after another, and the first refusal undoes the rows already written
    // by those before it.
    if (!Queries.Save() || !Filters.Save() || !Params.Save()) {
      XLExec(q, {QStringLiteral("ROLLBACK")});
      return false;
    }
    XLExec(q, {QStringLiteral("COMMIT")});
  } catch (...) {
    // A rollback is possible only while the connection lives; the server drops the open
    // transaction of a lost one itself. An error from the rollback is swallowed so that the caller
    // gets the original exception.
    if (!q.IsConnectionLost()) {
      try {
        XLExec(q, {QStringLiteral("ROLLBACK")});
      } catch (...) {
      }
    }
    throw;
  }
  return true;
}

TXLObject* XLObject() {
  // Made on first request and made again if it has been freed. The application object is its
  // parent, when there is one.
  if (!gXLObject) {
    gXLObject = new TXLObject(QCoreApplication::instance());
    // The application outlives the settings files; the folder is written while they are open.
    gXLObject->FGlobal = true;
    if (QCoreApplication::instance())
      QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, gXLObject.data(), [] { gXLObject->SaveLastDir(); });
  }
  return gXLObject.data();
}

void FreeXLObject() {
  if (!gXLObject) return;
  // Saved explicitly, because the destructor skips the shared object. Deleting it also clears the
  // pointer, so the next XLObject() call makes a new one.
  gXLObject->SaveLastDir();
  delete gXLObject.data();
}

// Asks the database once and keeps the answer until the database or its session number changes, or
// until ResetXLReportTablesExist clears it.
bool XLReportTablesExist() {
  const TAmbVirtualDatabase* db = DatabaseList().FindDatabase(CurrentDatabaseName());
  const int session = db ? db->SessionNumber() : 0;
  if (!gTablesExist || gTablesDb != db || gTablesSession != session) {
    gTablesExist = TableExists(QStringLiteral("XLReportHdr"));
    gTablesDb = db;
    gTablesSession = session;
  }
  return *gTablesExist;
}

void ResetXLReportTablesExist() { gTablesExist.reset(); }

// ---- filter options ----

bool WriteFltOptions(TFltField* Field, QStringList& Lines) {
  // The field writes its own lines first and the extra keys follow. If it answers false, none of
  // those keys is added. Each key written here needs its reader in ReadFltOptions, under the same
  // type test.
  if (!Field->SaveToStrings(&Lines)) return false;
  auto put = [&](const QString& Key, const QString& Value) { Lines << Key + QLatin1Char('=') + Value; };
  put(QStringLiteral("UsrIsOn"), Field->UsrIsOn ? QStringLiteral("1") : QStringLiteral("0"));
  if (auto* s = qobject_cast<TFltString*>(Field)) {
    put(QStringLiteral("EditMask"), s->EditMask);
    put(QStringLiteral("MaxLength"), QString::number(s->MaxLength));
    put(QStringLiteral("Separator"), s->Separator);
  }
  if (qobject_cast<TFltString*>(Field) || qobject_cast<TFltSelectValue*>(Field) || qobject_cast<TFltBits*>(Field))
    put(QStringLiteral("ChoiceStrings"), JoinCommaText(Field->ChoiceList));
  // Period fields are left out even when they pass the date cast; the reader applies the same pair
  // of tests.
  if (auto* d = qobject_cast<TCustomFltDate*>(Field); d && !qobject_cast<TCustomFltPeriod*>(Field))
    put(QStringLiteral("WithTime"), d->WithTime ? QStringLiteral("1") : QStringLiteral("0"));
  if (auto* t = qobject_cast<TCustomFltTime*>(Field))
    put(QStringLiteral("WithSeconds"), t->WithSeconds ? QStringLiteral("1") : QStringLiteral("0"));
  if (auto* r = qobject_cast<TCustomFltReal*>(Field)) put(QStringLiteral("Round"), QString::number(r->Round));
  if (auto* sv = qobject_cast<TFltSelectValue*>(Field)) put(QStringLiteral("SQLType"), QString::number(int(sv->SQLType)));
  return true;
}

bool ReadFltOptions(TFltField* Field, const QStringList& Lines) {
  // The field's own lines are those before the first key of ours.
  QStringList own;
  for (const QString& l : Lines) {
    const QString key = l.section(QLatin1Char('='), 0, 0).trimmed();
    // Lines are separated by key and not by position, so the field gets its own lines even if they
    // are mixed with these keys.
    if (kOptionKeys.contains(key, Qt::CaseInsensitive)) continue;
    own << l;
  }
  bool partial = false;
  if (!own.isEmpty() && !Field->LoadFromStrings(own, partial)) return false;
  bool found = false;
  const QString on = ValueOf(Lines, QStringLiteral("UsrIsOn"), found);
  // A missing key counts as on; only "0" switches it off.
  Field->UsrIsOn = !found || on.trimmed() != QLatin1String("0");
  if (auto* s = qobject_cast<TFltString*>(Field)) {
    const QString mask = ValueOf(Lines, QStringLiteral("EditMask"), found);
    if (found) s->EditMask = mask;
    // A missing or non-numeric length becomes 0, whereas the mask and the separator keep their
    // present value when their key is missing.
    s->MaxLength = ValueOf(Lines, QStringLiteral("MaxLength"), found).trimmed().toInt();
    const QString sep = ValueOf(Lines, QStringLiteral("Separator"), found);
    if (found) s->Separator = sep;
  }
  if (qobject_cast<TFltString*>(Field) || qobject_cast<TFltSelectValue*>(Field) || qobject_cast<TFltBits*>(Field)) {
    const QString choice = ValueOf(Lines, QStringLiteral("ChoiceStrings"), found);
    if (found) {
      const QStringList list = SplitCommaText(choice);
      Field->SetChoiceList(&list);
    }
  }
  if (auto* d = qobject_cast<TCustomFltDate*>(Field); d && !qobject_cast<TCustomFltPeriod*>(Field))
    d->WithTime = ValueOf(Lines, QStringLiteral("WithTime"), found).trimmed() == QLatin1String("1");
  if (auto* t = qobject_cast<TCustomFltTime*>(Field))
    t->WithSeconds = ValueOf(Lines, QStringLiteral("WithSeconds"), found).trimmed() == QLatin1String("1");
  if (auto* r = qobject_cast<TCustomFltReal*>(Field)) r->Round = ValueOf(Lines, QStringLiteral("Round"), found).trimmed().toInt();
  if (auto* sv = qobject_cast<TFltSelectValue*>(Field)) {
    int t = ValueOf(Lines, QStringLiteral("SQLType"), found).trimmed().toInt();
    // Numbers above 4 fall back to 1, so "7" gives 1; a missing key gives 0.
    if (t > 4) t = 1;
    sv->SQLType = TVariantType(t);
  }
  // Start values of a run.
  const QDate today = QDate::currentDate();
  const QDate first(today.year(), today.month(), 1);
  // Runs after the stored lines are loaded and so replaces bounds they may have set. On 15
  // February 2024 a period starts with 1 February at both ends, while a TFltDate covers 1 to 29
  // February, the end being one month on and one day back.
  if (auto* n = qobject_cast<TFltNumeric*>(Field)) {
    if (qobject_cast<TCustomFltPeriod*>(Field)) {
      n->SetMinValue(TDateTime::FromDate(first).Value());
      n->SetMaxValue(TDateTime::FromDate(first).Value());
    } else if (qobject_cast<TFltDateSimple*>(Field)) {
      n->SetMinValue(TDateTime::Today().Value());
    } else if (qobject_cast<TFltDate*>(Field)) {
      n->SetMinValue(TDateTime::FromDate(first).Value());
      n->SetMaxValue(TDateTime::FromDate(first.addMonths(1).addDays(-1)).Value());
    } else if (qobject_cast<TFltTimeSimple*>(Field)) {
      const double now = TDateTime::Now().Value();
      // The fraction of a date value is the time of day, so 45000.75 leaves 0.75, which is 18:00.
      n->SetMinValue(now - std::floor(now));
    } else if (qobject_cast<TFltTime*>(Field)) {
      n->SetMinValue(0);
      n->SetMaxValue(TDateTime::EncodeTime(23, 59, 0, 0).Value());
    } else if (!qobject_cast<TFltCustomDateList*>(Field)) {
      // Other numeric fields start from 0 to 0; date lists are excluded by the test above and keep
      // what they have.
      n->SetMinValue(0);
      n->SetMaxValue(0);
    }
  }
  return true;
}

// Programs never change their working folder: what was the current folder is the settings
// folder; the program's own folder setting is the reports folder of the settings store.
QString DefaultReportDir() {
  // The switch comes first, then ReportsDir, which is read only while it is empty. The settings
  // folder is also the answer when no reports folder is configured.
  if (XLReportSwitches::ReportsInCurrentDir) return TAmbLocalServer::SettingsFolder();
  if (ReportsDir.isEmpty()) ReadReportsDir();
  return ReportsDir.isEmpty() ? TAmbLocalServer::SettingsFolder() : ReportsDir;
}

// Maps the stored FltType to a class name by position, 0 being TFltString and 17
// TFltDateListSimple. The order is thus part of the saved data: new classes go at the end, and the
// limit below has to grow with them. Other codes give an empty name, for which MakeField makes no
// field.
QString XLFltClassName(int Code) {
  static const char* const kClasses[] = {"TFltString",   "TFltDate",         "TFltDateSimple",    "TFltBoolean",
                                         "TFltInteger",  "TFltIntSimple",    "TFltReal",          "TFltRealSimple",
                                         "TFltSelectValue", "TFltTime",      "TFltTimeSimple",    "TFltPeriod",
                                         "TFltPeriodSimple", "TFltBits",     "TFltLook",          "TFltLast",
                                         "TFltDateList", "TFltDateListSimple"};
  if (Code < 0 || Code > 17) return {};
  return QString::fromLatin1(kClasses[Code]);
}

// IsReservedName answers from this list alone, comparing without regard to letter case.
const QStringList& XLTemplateFunctionNames() {
  static const QStringList kNames = {
      // query functions
      QStringLiteral("GetPointName"), QStringLiteral("FilterSQL"), QStringLiteral("FilterOn"), QStringLiteral("FltOn"),
      QStringLiteral("FltMinOn"), QStringLiteral("FltMaxOn"), QStringLiteral("FltValue"), QStringLiteral("FltMinValue"),
      QStringLiteral("FltMaxValue"), QStringLiteral("FltSqlValue"), QStringLiteral("ParValue"), QStringLiteral("ParSqlValue"),
      QStringLiteral("IsNullSqlValue"), QStringLiteral("IsNullValue"),
      // result-field functions
      QStringLiteral("Дата_прописью"), QStringLiteral("Дата_прописью_Доп"), QStringLiteral("Дата_прописью_Год"),
      QStringLiteral("Период_прописью"), QStringLiteral("Число_прописью"), QStringLiteral("Вес_прописью"),
      QStringLiteral("Сумма_прописью"), QStringLiteral("Сумма_прописью_без_копеек"), QStringLiteral("Сумма_центробанка"),
      QStringLiteral("Сумма_центробанка_прописью"), QStringLiteral("Месяц_прописью"),
      QStringLiteral("Месяц_короткий_прописью"), QStringLiteral("ФИО_Инициалы"), QStringLiteral("РубКоп")};
  return kNames;
}

// Runs a statement written with $1, $2 and so on. Params[0] belongs to $1, and Lines must not be
// empty, because its last line is examined.
void XLExec(TAmbQuery& Q, const QStringList& Lines, const std::vector<Variant>& Params, bool Open) {
  static const QRegularExpression kParam(QStringLiteral("\\$(\\d+)"));
  Q.Close();
  // Without parameters the check is off, so a colon in the SQL is not taken for the start of a
  // name.
  Q.SetParamCheck(!Params.empty());
  QStringList lines = Lines;
  // Takes all digits of the number, so "$1, $12" becomes ":p1, :p12".
  for (QString& l : lines) l.replace(kParam, QStringLiteral(":p\\1"));
  Q.SQL().Assign(lines);
  for (size_t i = 0; i < Params.size(); ++i) Q.SetParamValue(QStringLiteral("p%1").arg(i + 1), Params[i]);
  // The statement is opened as a query if the caller asks for it or if the last line contains
  // RETURNING in capitals with a blank on each side; a RETURNING placed on an earlier line would
  // not be noticed.
  RunQuery(&Q, Open || lines.last().contains(QLatin1String(" RETURNING ")));
}
