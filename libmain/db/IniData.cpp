#include "IniData.h"

#include "AmbDatabase.h"
#include "AmbHooks.h"
#include "AmbSqlIniFile.h"
#include "DataSet.h"
#include "SqlUtils.h"

const QString TIniData::kSection = QStringLiteral("AWP");
const QString TIniData::kDefaultGroup = QStringLiteral("СТАНДАРТНАЯ");
std::function<bool(const QString&, const QStringList&, int&)> TIniData::SelectFromStringList;
std::function<QString()> TIniData::ArmLabel;

namespace {

const QString kAdvice = QStringLiteral("\r\nОбратитесь к Администратору.");
constexpr int kUserGroupLink = 100;  // UsrSet.SprCode of a work group membership

QString FieldText(const std::vector<TField*>& Fields, size_t Index) {
  return Index < Fields.size() && Fields[Index] ? Fields[Index]->AsString() : QString();
}

// The executable's path as the work groups carry it, as a literal: \name\.
QString ExecutablePathLiteral(const QString& Executable) {
  return SqlStrLiteral(QLatin1Char('\\') + Executable + QLatin1Char('\\'));
}

}  // namespace

void TIniDataItem::LoadFromFields(const std::vector<TField*>& Fields) {
  Sect = FieldText(Fields, 0);
  Name = FieldText(Fields, 1);
  Value = FieldText(Fields, 2);
  Descr = FieldText(Fields, 3);
  LongName = FieldText(Fields, 4);
  SectName = FieldText(Fields, 5);
}

TIniData::TIniData() : TDataCollection([] { return std::make_unique<TIniDataItem>(); }) {
  // Items keep the order of the load (section, then name); names repeat across sections.
  Sorted = false;
  FieldNames = QStringLiteral("Sect;Name;Value;Descr;LongName;SectName");
}

void TIniData::Tell(const QString& Text) const {
  if (ShowMessages) AmbHooks::Message(Text);
}

QString TIniData::UserName() const {
  TAmbDatabase* db = FindAmbDatabase(DatabaseName);
  return db ? db->GetShortUserName() : QString();
}

QString TIniData::StoreKey() const {
  TAmbDatabase* db = FindAmbDatabase(DatabaseName);
  return Executable + QLatin1Char('.') + (db ? db->AliasName() : QString());
}

void TIniData::SetDatabaseName(const QString& Name) {
  if (Name.compare(DatabaseName, Qt::CaseInsensitive) == 0 && DatabaseMode) return;
  Loaded = false;
  DatabaseName = Name;
  DatabaseMode = true;
  Query().SetDatabaseName(Name);
}

void TIniData::SetExecutable(const QString& Name) {
  if (Name.compare(Executable, Qt::CaseInsensitive) == 0) return;
  Loaded = false;
  if (!DatabaseMode) {
    Executable = Name.isEmpty() ? QStringLiteral("Executable") : Name;
    return;
  }
  TAmbQuery& q = Query();
  q.Close();
  q.SQL().SetText(QStringLiteral("SELECT COUNT(*) FROM DefCmp WHERE IsGrp='*' AND upper(rtrim(Name))=upper(") +
                  SqlStrLiteral(Name) + QLatin1Char(')'));
  int count = 0;
  try {
    q.Open();
    count = q.Fields(0)->AsInteger();
    q.Close();
  } catch (const std::exception&) {
    q.Close();
    Tell(QStringLiteral("Невозможно прочитать настройку AWP (таблица DefCmp).") + kAdvice);
    Executable.clear();
    return;
  }
  if (count == 0) {
    Tell(QStringLiteral("AWP: В системе общей настройки отсутствует описание исполняемого кода: '") + Name + "'." +
         kAdvice);
    Executable.clear();
    return;
  }
  Executable = Name;
}

void TIniData::SetWorkGroup(const QString& Name) {
  if (!Name.isEmpty() && Name.compare(WorkGroup, Qt::CaseInsensitive) == 0) return;
  Loaded = false;
  if (!UseWorkGroups) {
    WorkGroup = Name;
    return;
  }
  if (!DatabaseMode) {
    WorkGroup = Name.isEmpty() ? QStringLiteral("LocalAwp") : Name;
    Load();
    return;
  }
  if (Name.isEmpty()) return;
  const QString user = UserName();
  const QString name = SqlStrLiteral(Name);
  TAmbQuery& q = Query();
  q.Close();
  q.SQL().SetText(QStringList{
      QStringLiteral("SELECT"),
      QStringLiteral("(SELECT Count(*) FROM DefCmp WHERE IsGrp IS DISTINCT FROM '*' AND"),
      QStringLiteral("   upper(rtrim(Path))=upper(") + ExecutablePathLiteral(Executable) + QStringLiteral(") AND"),
      QStringLiteral("   upper(rtrim(Name))=upper(") + name + QStringLiteral(")),"),
      QStringLiteral("(SELECT Count(*) FROM UsrSet WHERE SprCode=") + QString::number(kUserGroupLink) +
          QStringLiteral(" AND"),
      QStringLiteral("   upper(UsrName)=upper(") + SqlStrLiteral(user) + QStringLiteral(") AND"),
      QStringLiteral("   AtrCode IN (SELECT CmpKey FROM DefCmp WHERE upper(rtrim(Name))=upper(") + name +
          QStringLiteral(")))")}.join(QLatin1Char('\n')));
  int groups = 0, member = 0;
  try {
    q.Open();
    groups = q.Fields(0)->AsInteger();
    member = q.Fields(1)->AsInteger();
    q.Close();
  } catch (const std::exception&) {
    q.Close();
    Tell(QStringLiteral("Невозможно прочитать настройки AWP (таблицы DefCmp,UsrSet).") + kAdvice);
    return;
  }
  if (groups == 0) return;
  if (member != 0) {
    WorkGroup = Name;
    Load();
  } else {
    Tell(QStringLiteral("AWP: Пользователь ") + user + QStringLiteral(" не является членом рабочей группы: '") + Name +
         "'." + kAdvice);
  }
}

bool TIniData::ChooseWorkGroup() {
  if (!DatabaseMode) return false;
  const QString user = UserName();
  TAmbQuery& q = Query();
  q.Close();
  q.SQL().SetText(QStringList{
      QStringLiteral("SELECT DISTINCT Name, Descr FROM DefCmp"),
      QStringLiteral("JOIN UsrSet ON (AtrCode=CmpKey AND SprCode=") + QString::number(kUserGroupLink) +
          QStringLiteral(" AND"),
      QStringLiteral("                upper(UsrName)=upper(") + SqlStrLiteral(user) + QStringLiteral("))"),
      QStringLiteral("WHERE IsGrp IS DISTINCT FROM '*' AND upper(rtrim(Path))=upper(") +
          ExecutablePathLiteral(Executable) + QLatin1Char(')'),
      QStringLiteral("ORDER BY Name")}.join(QLatin1Char('\n')));
  bool found = false;
  QStringList names;
  try {
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
      const QString name = q.Fields(0)->AsString().trimmed();
      if (!WorkGroup.isEmpty() && WorkGroup.compare(name, Qt::CaseInsensitive) == 0) {
        WorkGroup = name;
        found = true;
        break;
      }
      names << name;
    }
    q.Close();
  } catch (const std::exception&) {
    q.Close();
    Tell(QStringLiteral("Невозможно прочитать настройки AWP (список рабочих групп).") + kAdvice);
    return false;
  }
  if (!found) {
    if (names.size() == 1) {
      WorkGroup = names.first();
      found = true;
    } else if (names.size() > 1) {
      int index = -1;
      if (SelectFromStringList && SelectFromStringList(QStringLiteral("Выберите рабочую группу"), names, index) &&
          index >= 0 && index < names.size()) {
        WorkGroup = names.at(index);
        found = true;
      } else {
        Tell(QStringLiteral("Не определена рабочая группа."));
      }
    } else {
      Tell(QStringLiteral("AWP: Пользователь ") + user + QStringLiteral(" не входит") +
           QStringLiteral(" ни в одну рабочую группу") + kAdvice);
    }
  }
  if (!found) return false;
  Loaded = false;
  return Load();
}

bool TIniData::Resolve(const QString& Name) {
  if (Loaded) return true;
  try {
    if (Executable.isEmpty()) {
      QString name = Name;
      if (name.isEmpty() && ArmLabel) name = ArmLabel();
      if (name.trimmed().isEmpty()) {
        Tell(QStringLiteral("AWP: Не определено имя исполняемого кода."));
        return false;
      }
      SetExecutable(name);
      if (Executable.isEmpty()) return false;
    }
    const QString key = StoreKey();
    TAmbIniFile* store = SettingsStore();
    SetWorkGroup(store ? store->ReadString(kSection, key, kDefaultGroup) : kDefaultGroup);
    if (!WorkGroup.isEmpty()) return true;
    if (!ChooseWorkGroup()) return false;
    if (store) store->WriteStringUnlessDefault(kSection, key, WorkGroup, kDefaultGroup);
    return true;
  } catch (const std::exception&) {
    Clear();
    Loaded = false;
    return true;
  }
}

void TIniData::PrepareQuery() {
  const QString exe = SqlStrLiteral(Executable);
  const QString group = SqlStrLiteral(WorkGroup);
  // ON COMMIT DROP: the text runs as one transaction whose last result is the SELECT.
  Query().SQL().SetText(QStringList{
      QStringLiteral("DROP TABLE IF EXISTS tmp_TmpIni;"),
      QStringLiteral("CREATE TEMP TABLE tmp_TmpIni("),
      QStringLiteral("Sect VARCHAR(30) NULL,"),
      QStringLiteral("Name VARCHAR(30) NULL,"),
      QStringLiteral("Value VARCHAR(150) NULL,"),
      QStringLiteral("Descr VARCHAR(90) NULL,"),
      QStringLiteral("LongName VARCHAR(90) NULL,"),
      QStringLiteral("SectName VARCHAR(255) NULL"),
      QStringLiteral(") ON COMMIT DROP;"),
      QStringLiteral("INSERT INTO tmp_TmpIni("),
      QStringLiteral("Sect,Name,Value,Descr,LongName"),
      QStringLiteral(") SELECT"),
      QStringLiteral("rtrim(substring(Path from 2 for length(rtrim(Path))-2)),rtrim(Name),rtrim(DefVal),"),
      QStringLiteral("Descr,LongName"),
      QStringLiteral("FROM DefIni"),
      QStringLiteral("WHERE IsGrp IS DISTINCT FROM '*' AND length(rtrim(COALESCE(Path,'')))>2"),
      QStringLiteral("AND (upper(rtrim(Path)) IN ("),
      QStringLiteral("SELECT upper('\\'||rtrim(SctName)||'\\')"),
      QStringLiteral("FROM CmpIni"),
      QStringLiteral("WHERE (FlgApp=1) AND (upper(rtrim(AwpName))=upper(") + exe + QStringLiteral("))));"),
      QStringLiteral("UPDATE tmp_TmpIni SET"),
      QStringLiteral("Value=CmpIni.Value"),
      QStringLiteral("FROM CmpIni"),
      QStringLiteral("WHERE CmpIni.FlgApp=2"),
      QStringLiteral("AND upper(tmp_TmpIni.Sect)=upper(rtrim(CmpIni.SctName))"),
      QStringLiteral("AND upper(tmp_TmpIni.Name)=upper(rtrim(CmpIni.ValName))"),
      QStringLiteral("AND upper(rtrim(CmpIni.AwpName))=upper(") + group + QStringLiteral(");"),
      QStringLiteral("UPDATE tmp_TmpIni SET"),
      QStringLiteral("SectName=DefIni.LongName"),
      QStringLiteral("FROM DefIni"),
      QStringLiteral("WHERE DefIni.IsGrp = '*' AND COALESCE(DefIni.Path,'')='\\'"),
      QStringLiteral("AND upper(rtrim(DefIni.Name))=upper(tmp_TmpIni.Sect);"),
      QStringLiteral("SELECT"),
      QStringLiteral("Sect,Name,Value,Descr,LongName,SectName"),
      QStringLiteral("FROM tmp_TmpIni"),
      QStringLiteral("ORDER BY Sect,Name")}.join(QLatin1Char('\n')));
}

bool TIniData::Load() {
  if (Loaded) return true;
  bool result = true;
  if (DatabaseMode) {
    try {
      result = TDataCollection::Load();
    } catch (const std::exception&) {
      Query().Close();
      Tell(QStringLiteral("Невозможно прочитать настройки AWP (таблицы DefIni, CmpIni).") + kAdvice);
      result = false;
    }
  }
  Loaded = result;
  return result;
}
