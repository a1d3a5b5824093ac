/*
 * Stores named filter configurations in an ini file and applies them to filters. A filter is
 * matched by its key to a TIniFltItem, which mirrors one section: a list of configuration names
 * and data lines that begin with the name they belong to. The store owns the items and opens the
 * file on first need; the module operations at the end tie filter, store and item together and use
 * the global store when given none. RestoreFilterConfig comes first for a filter, because it
 * creates the item that the other operations merely look up. A last-used state without a name
 * lives apart in its own section.
 */
#include "FltConfig.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbLocalServer.h"
#include "AmbSqlIniFile.h"
#include "CustomDBFlt.h"
#include "DBFlt.h"
#include "FormString.h"
#include "Prompter.h"
#include "SessionSettings.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QWidget>

namespace {

// These texts stand in the file itself, so changing one hides what was stored under it. The header
// keys of a section contain no dot, which keeps IsLineOf from taking a header for a data line.
const QString kVersionKey = QStringLiteral("Filter version");
const QString kDefaultKey = QStringLiteral("Default Configuration");
const QString kListKey = QStringLiteral("Configurations List");
const QString kAutoSaveKey = QStringLiteral("AutoSaveConfig");
const QString kEmptyPrefix = QStringLiteral("Empty_");
const QString kCrLf = QStringLiteral("\r\n");

// The global store lives until static destruction; afterwards every operation refuses.
bool GFinalized = false;
TIniFltList* GList = nullptr;
struct TFinalizer {
  // Deleting the list also destroys its ini file object, whose destructor may still remove an
  // empty file. Without the flag a late GetIniFltList would see a null GList and make a new list
  // that nobody deletes.
  ~TFinalizer() {
    delete GList;
    GList = nullptr;
    GFinalized = true;
  }
} GFinalizer;

// The result is null after static destruction, so callers have to test it.
TIniFltList* ListOrGlobal(TIniFltList* List) { return List ? List : GetIniFltList(); }

// The part of a data line before its first "=".
QString LineKey(const QString& Line) { return Line.section(QLatin1Char('='), 0, 0); }
// Only the first "=" counts: "a=1=2" gives "1=2", and a line without one gives an empty string.
QString LineValue(const QString& Line) {
  const qsizetype eq = Line.indexOf(QLatin1Char('='));
  return eq < 0 ? QString() : Line.mid(eq + 1);
}

// The filter's section as it was while the filter was whole: when its owner control is being
// destroyed, the owner no longer answers its own class name.
const char kKeyProperty[] = "FltConfigKey";
QString KeyOf(TIniFltList* List, TDBFlt* Filter) {
  const QString key = List->GetSectionName(Filter);
  Filter->setProperty(kKeyProperty, key);
  return key;
}

// A section the file can hold: empty and "_" are the keys of filters that cannot be named.
bool IsUsableSection(const QString& Section) { return !Section.isEmpty() && Section != QStringLiteral("_"); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// The file

TFltIniFile::TFltIniFile(const QString& FileName, TCustomIniFltList* Owner) : TAmbIniFile(FileName), FOwner(Owner) {}

// A file whose last section is gone is removed. Writable is set by the store after its write
// probe, so a file that failed the probe is left alone.
TFltIniFile::~TFltIniFile() {
  if (!Writable || !QFileInfo::exists(FileName())) return;
  QStringList sections;
  ReadSections(sections);
  if (sections.isEmpty()) QFile::remove(FileName());
}

// ---------------------------------------------------------------------------------------------
// One section

TIniFltItem::TIniFltItem(TCustomIniFltList* List) : FList(List) {}

// An index out of range is ignored and the former one stays. The value -1 means no configuration
// and is accepted even when the list is empty.
void TIniFltItem::SetCurrentIndex(int Index) {
  if (Index >= -1 && Index < ConfigCount()) FCurrentIndex = Index;
}

void TIniFltItem::SetDefaultIndex(int Index) {
  if (Index >= -1 && Index < ConfigCount()) FDefaultIndex = Index;
}

// Section survives, as it is the key under which the store finds the item. With Loaded unset, the
// next Apply reads the file again.
void TIniFltItem::Clear() {
  FDefaultIndex = -1;
  FCurrentIndex = -1;
  FNames.clear();
  FData.clear();
  Version.clear();
  Loaded = false;
}

QString TIniFltItem::GetConfigName(int Index) const {
  return Index >= 0 && Index < ConfigCount() ? LineKey(FNames.at(Index)) : QString();
}

int TIniFltItem::IndexOfConfig(const QString& Name) const {
  for (int i = 0; i < ConfigCount(); ++i)
    if (GetConfigName(i).compare(Name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// The flag "=0" marks the configuration as not broken. Neither the spelling nor a duplicate is
// checked here, and nothing reaches the file until WriteSection; the caller checks the name first.
int TIniFltItem::AddConfigName(const QString& Name) {
  FNames.append(Name + QStringLiteral("=0"));
  const int index = ConfigCount() - 1;
  if (FList) FList->DoAddConfig(this, Name, index);
  return index;
}

// The name ends at the first dot, which must stand before the first "=". So "Main.F1.C.V=2.5"
// belongs to "Main", while "Main=2.5" is no data line at all.
bool TIniFltItem::IsLineOf(const QString& Line, const QString& Name) const {
  const qsizetype dot = Line.indexOf(QLatin1Char('.'));
  if (dot < 0) return false;
  const qsizetype eq = Line.indexOf(QLatin1Char('='));
  if (eq >= 0 && eq < dot) return false;
  return QStringView(Line).left(dot).compare(Name, Qt::CaseInsensitive) == 0;
}

// Cuts the configuration name off, so "Main.F1.C.V=1" becomes "F1.C.V=1", the form that
// RestoreFieldStates expects.
QStringList TIniFltItem::ConfigLines(int Index) const {
  QStringList lines;
  const QString name = GetConfigName(Index);
  if (Index < 0 || Index >= ConfigCount()) return lines;
  for (const QString& line : FData)
    if (IsLineOf(line, name)) lines << line.mid(line.indexOf(QLatin1Char('.')) + 1);
  return lines;
}

bool TIniFltItem::DeleteConfig(int Index) {
  if (Index < 0 || Index >= ConfigCount()) return false;
  // The name is copied now because its entry is gone by the time the list is told about the
  // deletion.
  const QString name = GetConfigName(Index);
  // A configuration whose name another one shares ignoring case would take its lines along.
  if (IndexOfConfig(name) == Index)
    FData.removeIf([&](const QString& line) { return IsLineOf(line, name); });
  // The entry may leave FNames only after the test above, which looks the name up there.
  FNames.removeAt(Index);
  if (FCurrentIndex >= Index) FCurrentIndex = -1;
  if (FDefaultIndex >= Index) FDefaultIndex = -1;
  if (FList) FList->DoDeleteConfig(this, name, Index);
  return true;
}

// Changes memory only; the caller writes the section.
bool TIniFltItem::RenameConfig(int Index, const QString& NewName) {
  if (Index < 0 || Index >= ConfigCount()) return false;
  const QString name = NewName.trimmed();
  if (!CheckConfigName(name)) return false;
  const int other = IndexOfConfig(name);
  // Finding the configuration itself is allowed, so a rename that changes nothing but the case
  // goes through.
  if (other >= 0 && other != Index) {
    ShowMessage(QStringLiteral("Конфигурация \"") + name + QStringLiteral("\" уже существует."));
    return false;
  }
  const QString old = GetConfigName(Index);
  for (QString& line : FData)
    if (IsLineOf(line, old)) line = name + line.mid(line.indexOf(QLatin1Char('.')));
  // The data lines have taken the new name, for example "Old.F1.C.V=1" became "New.F1.C.V=1"; the
  // broken flag after "=" is carried over.
  FNames[Index] = name + QLatin1Char('=') + LineValue(FNames.at(Index));
  return true;
}

bool TIniFltItem::IsBroken(int Index) const {
  return Index >= 0 && Index < ConfigCount() && LineValue(FNames.at(Index)) != QStringLiteral("0");
}

// The flag lives in memory: WriteSection stores bare names and LoadSection starts each one with
// "=0".
void TIniFltItem::SetBroken(int Index, bool Flag) {
  if (Index < 0 || Index >= ConfigCount()) return;
  FNames[Index] = GetConfigName(Index) + (Flag ? QStringLiteral("=1") : QStringLiteral("=0"));
}

void TIniFltItem::LoadSection() {
  Clear();
  TFltIniFile* ini = FList ? FList->IniFile() : nullptr;
  // Without a file or a usable key the item counts as loaded and empty, so it is not read again on
  // every use.
  if (!ini || !IsUsableSection(Section)) {
    Loaded = true;
    return;
  }
  Version = ini->ReadString(Section, kVersionKey, QString::fromLatin1(kFltConfigVersion));
  const int def = ini->ReadInteger(Section, kDefaultKey, -1);
  for (const QString& name : ini->ReadString(Section, kListKey, QString()).split(QLatin1Char(';'), Qt::SkipEmptyParts))
    FNames.append(name + QStringLiteral("=0"));
  // The stored index refers to the full list, so the default is remembered by name before entries
  // are dropped. With the list "A;B;C", default 2 and no lines for A, the names become B and C and
  // the default is found again at 1.
  const QString defName = GetConfigName(def);

  QStringList values;
  ini->ReadSectionValues(Section, values);
  // Runs backwards because a name without data lines is removed on the way. Lines of one
  // configuration keep their order in FData, though the configurations themselves are collected
  // last to first.
  for (int i = ConfigCount() - 1; i >= 0; --i) {
    const QString name = GetConfigName(i);
    bool found = false;
    for (const QString& line : values)
      if (IsLineOf(line, name)) {
        FData.append(line);
        found = true;
      }
    if (!found) FNames.removeAt(i);
  }
  FDefaultIndex = defName.isEmpty() ? -1 : IndexOfConfig(defName);
  Loaded = true;
}

// Replaces the section as a whole, header first and then the data lines, and stamps it with the
// present version whatever version was read. With no configurations left, the list of lines handed
// over is empty.
void TIniFltItem::WriteSection() {
  if (!FList || !FList->Writable() || !IsUsableSection(Section)) return;
  QStringList lines;
  if (ConfigCount() > 0) {
    QStringList names;
    for (int i = 0; i < ConfigCount(); ++i) names << GetConfigName(i);
    lines << kVersionKey + QLatin1Char('=') + QString::fromLatin1(kFltConfigVersion)
          << kDefaultKey + QLatin1Char('=') + QString::number(FDefaultIndex)
          << kListKey + QLatin1Char('=') + names.join(QLatin1Char(';')) << FData;
  }
  FList->IniFile()->WriteSectionLines(Section, lines);
}

// Reads the section on first use. An index set on the filter wins over the default, and having
// neither is a success with nothing to restore.
bool TIniFltItem::Apply(TDBFlt* Filter) {
  if (!Filter) return false;
  if (!Loaded) LoadSection();
  Filter->ConfigApplied = true;
  const int index = Filter->ConfigIndex != -1 ? Filter->ConfigIndex : FDefaultIndex;
  if (index == -1) return true;
  return ApplyConfig(Filter, index);
}

bool TIniFltItem::ApplyConfig(TDBFlt* Filter, int Index) {
  if (!Filter || Index < 0 || Index >= ConfigCount()) return false;
  const QStringList lines = ConfigLines(Index);
  QStringList errors, partial;
  // A field whose lines it could not read counts as a failure too: the configuration needs
  // to be made again, and the message below says so.
  const bool ok = Filter->RestoreFieldStates(&lines, &errors, Version, &partial) && errors.isEmpty();
  // Partly restored fields do not mark the configuration as broken; they only lead to a milder
  // message.
  SetBroken(Index, !ok);
  if (ok && FList) FList->DoRestoreConfig(this, GetConfigName(Index), Index);
  if (!errors.isEmpty() || !partial.isEmpty()) {
    QString text = QStringLiteral("Конфигурационный файл: ") +
                   (FList && FList->IniFile() ? FList->IniFile()->FileName() : QString()) + kCrLf +
                   QStringLiteral("Секция: ") + Section + kCrLf;
    QStringList parts;
    if (!errors.isEmpty()) parts << QStringLiteral("Поля дающие ошибку при восстановлении: ") + errors.join(kCrLf);
    if (!partial.isEmpty()) parts << QStringLiteral("Поля восстановленные частично: ") + kCrLf + partial.join(kCrLf);
    parts << (!errors.isEmpty() ? QStringLiteral("Необходимо пересоздать данную конфигурацию")
                                : QStringLiteral("Желательно перезаписать данную конфигурацию"));
    ShowMessage(text + parts.join(kCrLf));
  }
  return ok;
}

bool TIniFltItem::SaveToConfig(TDBFlt* Filter, int Index) {
  if (!Filter || Index < 0 || Index >= ConfigCount()) return false;
  QStringList lines;
  // States are collected before anything is removed, so a field that fails to save leaves the
  // stored configuration as it was.
  if (!Filter->SaveFieldStates(&lines)) return false;
  const QString name = GetConfigName(Index);
  FData.removeIf([&](const QString& line) { return IsLineOf(line, name); });
  // With the name "Main", the state line "F1.C.V=1" is kept as "Main.F1.C.V=1".
  for (const QString& line : lines) FData.append(name + QLatin1Char('.') + line);
  WriteSection();
  SetBroken(Index, false);
  if (FList) FList->DoSaveConfig(this, name, Index);
  return true;
}

void TIniFltItem::Assign(const TIniFltItem& Source) {
  FNames = Source.FNames;
  FData = Source.FData;
  Section = Source.Section;
  FDefaultIndex = Source.FDefaultIndex;
  FCurrentIndex = Source.FCurrentIndex;
  Loaded = Source.Loaded;
}

// ---------------------------------------------------------------------------------------------
// The store

TCustomIniFltList::TCustomIniFltList() = default;
TCustomIniFltList::~TCustomIniFltList() = default;

TFltIniFile* TCustomIniFltList::IniFile() {
  if (!FFileMade) {
    // The mark is set before the attempt, so a file that could not be made is not tried again and
    // the store goes on without one.
    FFileMade = true;
    bool writable = false;
    FIniFile.reset(CreateIniFile(writable));
    FWritable = FIniFile && writable;
    if (FIniFile) FIniFile->Writable = FWritable;
  }
  return FIniFile.get();
}

// The answer is known only after the file has been opened and probed, hence the call first.
bool TCustomIniFltList::Writable() {
  IniFile();
  return FWritable;
}

TIniFltItem* TCustomIniFltList::GetItem(int Index) const {
  return Index >= 0 && Index < Count() ? FItems[size_t(Index)].get() : nullptr;
}

// The list owns the item. Items are held by pointer, so an address handed out stays valid when the
// vector grows.
TIniFltItem* TCustomIniFltList::AddItem() {
  FItems.push_back(std::make_unique<TIniFltItem>(this));
  return FItems.back().get();
}

TIniFltItem* TCustomIniFltList::FindItem(const QString& Key) const {
  if (!IsUsableSection(Key)) return nullptr;
  for (const auto& item : FItems)
    if (item->Section.compare(Key, Qt::CaseInsensitive) == 0) return item.get();
  return nullptr;
}

// The section is not read here; Apply and SaveConfigAs load it when they find Loaded unset.
TIniFltItem* TCustomIniFltList::FindOrAddItem(const QString& Key) {
  if (TIniFltItem* item = FindItem(Key)) return item;
  TIniFltItem* item = AddItem();
  item->Section = Key;
  return item;
}

// Saving writes to the file and may throw; callers get false instead of an exception.
bool TCustomIniFltList::SaveToConfigSafe(TDBFlt* Filter, TIniFltItem* Item, int Index) {
  if (!Item) return false;
  try {
    return Item->SaveToConfig(Filter, Index);
  } catch (const std::exception&) {
    return false;
  }
}

// The base store has no file and is therefore not writable; TIniFltList supplies the real one.
TFltIniFile* TCustomIniFltList::CreateIniFile(bool& Writable) {
  Writable = false;
  return nullptr;
}

QString TCustomIniFltList::GetSectionName(TDBFlt*) { return QString(); }

TIniFltList::TIniFltList(const QString& FileName) : FFileName(FileName) {}

void TIniFltList::DoDeleteConfig(TIniFltItem* Item, const QString& Name, int Index) {
  if (OnDeleteConfig) OnDeleteConfig(Item, Name, Index);
}
void TIniFltList::DoAddConfig(TIniFltItem* Item, const QString& Name, int Index) {
  if (OnAddConfig) OnAddConfig(Item, Name, Index);
}
void TIniFltList::DoRestoreConfig(TIniFltItem* Item, const QString& Name, int Index) {
  if (OnRestoreConfig) OnRestoreConfig(Item, Name, Index);
}
void TIniFltList::DoSaveConfig(TIniFltItem* Item, const QString& Name, int Index) {
  if (OnSaveConfig) OnSaveConfig(Item, Name, Index);
}

QString TIniFltList::DefaultFileName() {
  // The filter file sits beside the settings file if there is a settings store, otherwise in the
  // local server's settings folder.
  const QString folder = SettingsStore() ? QFileInfo(SettingsStore()->FileName()).absolutePath()
                                         : TAmbLocalServer::SettingsFolder();
  return QDir(folder).filePath(ProgramBaseName() + QStringLiteral(".flt"));
}

TFltIniFile* TIniFltList::CreateIniFile(bool& Writable) {
  auto* file = new TFltIniFile(FFileName.isEmpty() ? DefaultFileName() : FFileName, this);
  // Erasing a section nobody uses tells at once whether the file can be written.
  try {
    file->EraseSection(QStringLiteral("qwaszx"));
    Writable = true;
  } catch (const std::exception&) {
    // The file object is returned even so, which leaves its contents readable. IniFile takes
    // ownership of it.
    Writable = false;
    ShowMessage(QStringLiteral("Запись конфигурации фильтров невозможна.\r\nВыберите другой носитель"));
  }
  return file;
}

QString TIniFltList::GetSectionName(TDBFlt* Filter) { return FilterKey(Filter); }

// ---------------------------------------------------------------------------------------------
// Module operations

QString FilterKey(const TDBFlt* Filter) {
  if (!Filter) return QString();
  QString key = Filter->Ident();
  if (auto* control = qobject_cast<QWidget*>(Filter->parent())) {
    QString className = QString::fromLatin1(control->metaObject()->className());
    // Qt reports the class with its namespace, so "ns::TOrders" is cut to "TOrders" before
    // ClassNameWithoutT sees it. The key is Ident, "_" and that result; a filter whose parent is
    // not a widget has the bare Ident as its key.
    className = className.mid(className.lastIndexOf(QLatin1Char(':')) + 1);
    key += QLatin1Char('_') + ClassNameWithoutT(className);
  }
  return key;
}

QString FilterSectionName(TDBFlt* Filter, TIniFltList* List) {
  TIniFltList* list = ListOrGlobal(List);
  const QString key = list ? list->GetSectionName(Filter) : FilterKey(Filter);
  TIniFltItem* item = list ? list->FindItem(key) : nullptr;
  // The search ignores case, so the item's own spelling is preferred and the same section name is
  // used each time.
  return item ? item->Section : key;
}

TIniFltList* GetIniFltList() {
  if (GFinalized) return nullptr;
  if (!GList) GList = new TIniFltList();
  return GList;
}

bool ReadAutoSaveConfig(TDBFlt* Filter, TIniFltList* List) {
  if (!Filter) return VarFltDefaultAutoSave;
  TAmbIniFile* usr = UserSettingsFile();
  // The switch is read from the user's settings, not from the filter file. The filter's
  // AutoSaveConfig is the default here and in WriteAutoSaveConfig, and the two must agree for an
  // omitted value to read back correctly.
  return usr ? usr->ReadBool(FilterSectionName(Filter, List), kAutoSaveKey, Filter->AutoSaveConfig)
             : Filter->AutoSaveConfig;
}

void WriteAutoSaveConfig(TDBFlt* Filter, bool Value, TIniFltList* List) {
  TAmbIniFile* usr = UserSettingsFile();
  if (!Filter || !usr) return;
  usr->WriteBoolUnlessDefault(FilterSectionName(Filter, List), kAutoSaveKey, Value, Filter->AutoSaveConfig);
}

QStringList ReadEmptyConfig(TDBFlt* Filter, TIniFltList* List) {
  QStringList lines;
  TIniFltList* list = ListOrGlobal(List);
  if (!Filter || !list || !list->IniFile()) return lines;
  const QString section = FilterSectionName(Filter, list);
  // The unnamed state of section "A_Orders" is kept in "Empty_A_Orders". Its lines carry no
  // configuration name and can go straight to RestoreFieldStates.
  if (IsUsableSection(section)) list->IniFile()->ReadSectionValues(kEmptyPrefix + section, lines);
  return lines;
}

bool SaveEmptyConfig(TDBFlt* Filter, TIniFltList* List) {
  TIniFltList* list = ListOrGlobal(List);
  if (!Filter || !list || !list->Writable()) return false;
  const QString section = FilterSectionName(Filter, list);
  if (!IsUsableSection(section)) return false;
  QStringList lines;
  if (!Filter->SaveFieldStates(&lines)) return false;
  TFltIniFile* ini = list->IniFile();
  // The filter saves on every WHERE it builds: an unchanged state leaves the file alone.
  QStringList stored;
  ini->ReadSectionValues(kEmptyPrefix + section, stored);
  // The comparison includes the order of lines, and an unchanged state counts as saved.
  if (stored == lines) return true;
  try {
    ini->WriteSectionLines(kEmptyPrefix + section, lines);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool RestoreFilterConfig(TDBFlt* Filter, TIniFltList* List) {
  TIniFltList* list = ListOrGlobal(List);
  if (!Filter || !list) return false;
  const QString key = KeyOf(list, Filter);
  // The last-used state is restored first and does not depend on CanSave; a named configuration
  // applied further down goes on top of it.
  if (ReadAutoSaveConfig(Filter, list)) {
    const QStringList lines = ReadEmptyConfig(Filter, list);
    if (!lines.isEmpty()) Filter->RestoreFieldStates(&lines, nullptr, QString(), nullptr);
  }
  if (!Filter->CanSave) return false;
  if (Filter->ConfigApplied) return true;
  // The item is made even when AutoRead is off, because saving and the other operations need to
  // find it later.
  TIniFltItem* item = list->FindOrAddItem(key);
  if (!item) return false;
  if (!Filter->AutoRead) return true;
  QStringList scratch;
  // This snapshot already includes the last-used state, so a failed configuration falls back to
  // that and not to an untouched filter.
  Filter->SaveFieldStates(&scratch);
  const int old = Filter->ConfigIndex;
  // The index remembered from an earlier filter with the same key wins over the default. Before
  // the section is loaded both may be -1, and Apply then picks the default after reading.
  Filter->ConfigIndex = item->CurrentIndex() != -1 ? item->CurrentIndex() : item->DefaultIndex();
  bool ok = false;
  try {
    ok = item->Apply(Filter);
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok) {
    Filter->ConfigIndex = old;
    Filter->RestoreFieldStates(&scratch, nullptr, QString(), nullptr);
  }
  return ok;
}

bool StoreCurrentConfigIndex(TDBFlt* Filter, TIniFltList* List) {
  // Without a list of its own the caller means the global store, but only if it was ever made:
  // a filter that never met the store has nothing to remember there.
  TIniFltList* list = List ? List : (GFinalized ? nullptr : GList);
  if (!Filter || !list) return false;
  // The filter's destructor calls this, so the key remembered by KeyOf is preferred to working it
  // out anew.
  const QVariant remembered = Filter->property(kKeyProperty);
  TIniFltItem* item = list->FindItem(remembered.isValid() ? remembered.toString() : list->GetSectionName(Filter));
  if (!item) return false;
  // An index outside the item's list is ignored. The current index is not written to the file and
  // lasts no longer than the item.
  item->SetCurrentIndex(Filter->ConfigIndex);
  return true;
}

bool SaveConfigAt(TDBFlt* Filter, int Index, TIniFltList* List) {
  TIniFltList* list = ListOrGlobal(List);
  // Only -1 is refused at this point; SaveToConfig rejects other indexes out of range.
  if (!Filter || !Filter->CanSave || !list || Index == -1) return false;
  TIniFltItem* item = list->FindItem(KeyOf(list, Filter));
  if (!item) return false;
  return list->SaveToConfigSafe(Filter, item, Index);
}

bool SaveConfigAs(TDBFlt* Filter, TIniFltList* List) {
  TIniFltList* list = ListOrGlobal(List);
  if (!Filter || !Filter->CanSave || !list) return false;
  TIniFltItem* item = list->FindItem(KeyOf(list, Filter));
  if (!item) return false;
  // The section must be loaded first, or the choices and the duplicate check would miss the
  // configurations in the file.
  if (!item->Loaded) item->LoadSection();
  QString last;
  // A faulty name or the answer No asks again with the text typed last. Cancelling either dialog
  // gives up and returns false; a new name or the answer Yes leaves the loop with ConfigIndex set.
  for (;;) {
    QStringList choices;
    for (int i = 0; i < item->ConfigCount(); ++i) choices << item->GetConfigName(i);
    QString value = last;
    if (!TFormString::InputStringFromList(QStringLiteral("Сохранить как ..."), QStringLiteral("Название"), 2, true,
                                          &choices, value))
      return false;
    last = value;
    const QString name = value.trimmed();
    if (!CheckConfigName(name)) continue;
    const int index = item->IndexOfConfig(name);
    if (index < 0) {
      Filter->ConfigIndex = item->AddConfigName(name);
      break;
    }
    const int answer =
        AppMessageBox(QStringLiteral("Конфигурация \"") + item->GetConfigName(index) +
                          QStringLiteral("\" уже существует. Заменить?"),
                      QGuiApplication::applicationDisplayName(), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES) {
      Filter->ConfigIndex = index;
      break;
    }
    if (answer != IDNO) return false;
  }
  return list->SaveToConfigSafe(Filter, item, Filter->ConfigIndex);
}

bool ApplyConfigAt(TDBFlt* Filter, int Index, TIniFltList* List) {
  TIniFltList* list = ListOrGlobal(List);
  if (!Filter || !list) return false;
  TIniFltItem* item = list->FindItem(KeyOf(list, Filter));
  if (!item) return false;
  const int old = Filter->ConfigIndex;
  Filter->ConfigIndex = Index;
  bool ok = false;
  try {
    ok = item->Apply(Filter);
  } catch (const std::exception&) {
    ok = false;
  }
  // A failed attempt gives the filter its former index back.
  if (!ok) Filter->ConfigIndex = old;
  return ok;
}

bool RenameConfigAt(TDBFlt* Filter, int Index, const QString& NewName, TIniFltList* List) {
  TIniFltList* list = ListOrGlobal(List);
  if (!Filter || !list) return false;
  TIniFltItem* item = list->FindItem(KeyOf(list, Filter));
  if (!item || !item->RenameConfig(Index, NewName)) return false;
  item->WriteSection();
  return true;
}

bool DeleteConfigAt(TDBFlt* Filter, int Index, TIniFltList* List) {
  TIniFltList* list = ListOrGlobal(List);
  if (!Filter || !list) return false;
  TIniFltItem* item = list->FindItem(KeyOf(list, Filter));
  if (!item || !item->DeleteConfig(Index)) return false;
  // Later configurations move down by one: with 2 selected, deleting 1 makes the selection 1,
  // still the same configuration. Deleting 0 while it is selected gives -1, which the next line
  // turns into 0 if any configuration is left.
  if (Filter->ConfigIndex >= Index) --Filter->ConfigIndex;
  if (Filter->ConfigIndex < 0 && item->ConfigCount() > 0) Filter->ConfigIndex = 0;
  item->WriteSection();
  return true;
}

bool ToggleDefaultConfig(TDBFlt* Filter, int Index, TIniFltList* List) {
  TIniFltList* list = ListOrGlobal(List);
  if (!Filter || !list) return false;
  TIniFltItem* item = list->FindItem(KeyOf(list, Filter));
  if (!item || Index < 0 || Index >= item->ConfigCount()) return false;
  // Without automatic reading only the present default may be clicked, to remove it.
  if (!Filter->AutoRead && Index != item->DefaultIndex()) return false;
  // Choosing the present default again clears it to -1; any other index becomes the new default.
  item->SetDefaultIndex(Index == item->DefaultIndex() ? -1 : Index);
  item->WriteSection();
  return true;
}

bool IsValidConfigName(const QString& Name) {
  if (Name.trimmed().isEmpty() || Name != Name.trimmed()) return false;
  // Each of these characters has a meaning in the file: "." ends the name in a data line, "=" ends
  // a key, ";" separates the list of names and brackets enclose a section name.
  for (QChar c : Name)
    if (c.unicode() < 0x20 || QStringLiteral(".;=[]").contains(c)) return false;
  return true;
}

// Tells the user why a name is refused. Callers trim the name beforehand, because
// IsValidConfigName also rejects surrounding spaces.
bool CheckConfigName(const QString& Name) {
  if (Name.trimmed().isEmpty()) {
    ShowMessage(QStringLiteral("Обязательное значение"));
    return false;
  }
  if (!IsValidConfigName(Name)) {
    ShowMessage(QStringLiteral("Название конфигурации не может содержать символы . ; = [ ]"));
    return false;
  }
  return true;
}

void InstallFltConfigHooks() {
  // The hook receives the base type; a filter that is not a TDBFlt has no configurations here and
  // gets false.
  ListFilterHooks::RestoreFilterConfig = [](TCustomDBFlt* Filter) {
    auto* flt = qobject_cast<TDBFlt*>(Filter);
    return flt ? RestoreFilterConfig(flt) : false;
  };
}
