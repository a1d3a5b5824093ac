#include "StorCardImport.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "CardArchive.h"
#include "CouSection.h"
#include "Prompter.h"
#include "RefDepend.h"
#include "ZipPackage.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <vector>

namespace {

const char* const kRefTables[][2] = {{"Reference", "code"}, {"Nomenclature", "keynom"}, {"subdivision", "ikey"},
                                     {"Employee", "keyemp"}, {"BuhSrcFin", "id"},       {"buhplan", "code"}};
const char* const kDocTables[][2] = {{"storcarddef", "keycard"}, {"storcard", "keycard"}};

QString gLastArchive;

struct TStaged {
  TArchiveTable Table;
  QString Staging, Key;
};

// One entry of the archive read and checked; throws EAmbError with the entry's message.
void ReadCardImportArchive(TAmbQuery& Q, const QByteArray& Data, int& Cou, std::vector<TStaged>& Staged) {
  TArchiveNode root;
  if (!ParseArchiveXml(Data, root) || root.Children.empty())
    throw EAmbError(QStringLiteral("Архив не содержит информации об импорте"));
  const TArchiveNode* info = root.Find(QStringLiteral("Info"));
  if (!info) throw EAmbError(QStringLiteral("Файл не содержит системную информацию"));
  if (info->ChildText(QStringLiteral("Version")).trimmed().compare(QStringLiteral("1.0"), Qt::CaseInsensitive) != 0)
    throw EAmbError(QStringLiteral("Неверная версия файла"));
  const int cou = info->ChildInt(QStringLiteral("COU"), 0);
  if (cou == 0) throw EAmbError(QStringLiteral("Не определен ЦОУ"));
  if (info->ChildInt(QStringLiteral("DocCount"), 0) <= 0) throw EAmbError(QStringLiteral("Отсутствует информация о количестве документов"));
  const TArchiveNode* doc = root.Find(QStringLiteral("Doc"));
  if (!doc || doc->Children.empty()) throw EAmbError(QStringLiteral("Архив не содержит документов"));
  // The finishing works on the own centre's rows: another centre's archive would stay staged for ever.
  if (cou != OwnCouNo()) throw EAmbError(QStringLiteral("ЦОУ архива не совпадает с текущим ЦОУ"));
  Cou = cou;
  auto read = [&](const TArchiveNode& Under, const char* Name, const char* Key) {
    const TArchiveNode* e = Under.Find(QLatin1String(Name));
    if (!e || e->Children.size() < 2) return;
    const QString staging = QStringLiteral("Cou") + QLatin1String(Name);
    const QStringList cols = TableColumns(Q, staging);
    if (cols.isEmpty()) throw EAmbError(QStringLiteral("SQL-объект \"") + staging + QStringLiteral("\" не найден"));
    TStaged s{{}, staging, QLatin1String(Key)};
    ReadArchiveTable(*e, cols, s.Table);
    Staged.push_back(std::move(s));
  };
  const TArchiveNode* ref = root.Find(QStringLiteral("Ref"));
  if (ref && !ref->Children.empty())
    for (const auto& t : kRefTables) read(*ref, t[0], t[1]);
  for (const auto& t : kDocTables) read(*doc, t[0], t[1]);
}

bool Fail(const QString& Text) {
  ShowMessage(Text);
  return false;
}

}  // namespace

bool ImportCardArchive() {
  TAmbIniFile* ini = SettingsStore();
  const QString dir = ini ? ini->ReadString(QStringLiteral("Import"), QStringLiteral("ToCouInitialDir"), QString()) : QString();
  QString file = gLastArchive;
  if (!SelectFileName(file, QString(), dir, QStringLiteral("zip"), QStringLiteral("Файлы импорта|*.zip"), true)) return false;
  gLastArchive = file;
  if (ini) ini->WriteString(QStringLiteral("Import"), QStringLiteral("ToCouInitialDir"), QFileInfo(file).absolutePath());
  return ImportStorCardArchiveFile(file);
}

bool ImportStorCardArchiveFile(const QString& FileName) {
  QFile f(FileName);
  TZipParts parts;
  try {
    if (!f.open(QIODevice::ReadOnly)) return Fail(QStringLiteral("Архив пуст"));
    parts = UnzipPackage(f.readAll());
  } catch (const EAmbError&) {
    return Fail(QStringLiteral("Архив пуст"));
  }
  if (parts.empty()) return Fail(QStringLiteral("Архив пуст"));
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  int cou = 0;
  std::vector<TStaged> staged;
  try {
    // Every entry is read and checked before anything is written.
    for (const auto& p : parts) ReadCardImportArchive(q, p.second, cou, staged);
    RunInTransaction(q, [&] {
      for (const TStaged& s : staged) LoadStagingTable(q, s.Table, s.Staging, s.Key, cou);
      MatchStagedReferences(q, cou, false);
    });
  } catch (const EAmbError& e) {
    return Fail(e.Message());
  }
  ShowMessage(QStringLiteral("Импорт прошел успешно"));
  return true;
}
