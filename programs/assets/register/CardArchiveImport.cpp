/*
 * Imports asset cards from a zip archive whose Exp.xml holds reference tables and card tables.
 * ImportCardArchiveFile validates the header, reads the tables into memory, asks the user, and
 * then in one transaction fills the staging tables, collects the archive's codes in ConvShz and
 * matches the staged references. The source branch number from the archive goes with the rows
 * through all these steps. Problems found while reading are reported before anything is written.
 */
#include "CardArchiveImport.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "QueryUtils.h"
#include "CardArchive.h"
#include "CustomRef.h"
#include "Prompter.h"
#include "RefDepend.h"
#include "SqlUtils.h"
#include "ZipPackage.h"

namespace {

// Describes where the codes of one type live. Two types share mfRefs, and Spr tells their rows
// apart; 0 means the table holds a single type.
struct TCodeType {
  int RefNo;
  const char* Table;
  const char* CodeField;
  const char* AccField;
  int Spr;  // mfRefs rows: the reference number minus 141
};

// Indexed by type code minus 1, so the order must agree with the captions and with the TypeCode
// values stored in ConvShz.
const TCodeType kCodeTypes[5] = {{135, "BuhShz", "Code", "Account", 0},
                                 {154, "MfAmrShifr", "Id", "Shifr", 0},
                                 {158, "MfAmrGroups", "Id", "Shifr", 0},
                                 {151, "mfRefs", "Code", "Code", 10},
                                 {153, "mfRefs", "Code", "Code", 12}};

// The reference tables of an archive and their staging keys, in loading order.
const char* const kRefTables[][2] = {{"Reference", "code"}, {"Nomenclature", "keynom"}, {"subdivision", "ikey"},
                                     {"Employee", "keyemp"}, {"BuhSrcFin", "id"},       {"buhplan", "code"}};
// Card tables are read from the Doc element, unlike the reference tables, which come from Ref.
const char* const kDocTables[][2] = {{"MFCard", "i_key"}, {"MFCardLst", "id"}, {"MFDragMet", "id"}};

// Accepts a bare integer only; NULL, quoted text or an out-of-range number throws with the table
// and row named in Where.
int IntLiteral(const QString& Literal, const QString& Where) {
  bool ok = false;
  const int v = Literal.toInt(&ok);
  if (!ok) throw EAmbError(Where + QStringLiteral(": недопустимый код ") + Literal);
  return v;
}

// A parsed table waiting in memory for the transaction, with its staging table and key.
struct TStaged {
  TArchiveTable Table;
  QString Staging, Key;
};

// Returns false so that a check can report and leave in one statement.
bool Fail(const QString& Text) {
  ShowMessage(Text);
  return false;
}

}  // namespace

// Type 6, the card file, has a caption but no entry in the code table, so it gives null here like
// any unknown type.
TCustomRef* CodeTypeRef(int TypeCode) { return TypeCode >= 1 && TypeCode <= 5 ? FindRefByNumber(kCodeTypes[TypeCode - 1].RefNo) : nullptr; }

QString CodeTypeCaption(int TypeCode) {
  static const char* const captions[6] = {"Шифры затрат", "Шифры норм амортизации", "Амортизационные группы",
                                          "Шифры аналитического учета", "Шифры оборудования", "Картотека"};
  return TypeCode >= 1 && TypeCode <= 6 ? QString::fromUtf8(captions[TypeCode - 1]) : QString();
}

// Adds one type's codes to ConvShz and links them to local codes. An absent table, one without
// rows or one without its code column is no error and returns true; malformed numbers throw.
bool ImportArchiveCodes(TAmbQuery& Q, const TArchiveNode& Ref, int TypeCode, int Cou) {
  if (TypeCode < 1 || TypeCode > 5) return true;
  const TCodeType& t = kCodeTypes[TypeCode - 1];
  const QString table = QString::fromLatin1(t.Table);
  const TArchiveNode* e = Ref.Child(table);
  // The first child is not a data row, so at least two are needed for one record.
  if (!e || e->Children.size() < 2) return true;
  TArchiveTable rows;
  ReadArchiveTable(*e, {}, rows);
  // Finds a column by name in any letter case; -1 marks it absent. Only the code column is
  // required.
  auto at = [&](const char* Name) {
    for (int i = 0; i < rows.Fields.size(); ++i)
      if (rows.Fields[i].compare(QLatin1String(Name), Qt::CaseInsensitive) == 0) return i;
    return -1;
  };
  const int code = at(t.CodeField), name = at("Name"), acc = at(t.AccField), spr = at("Spr");
  if (code < 0) return true;
  const QString reg = SqlIntLiteral(Cou), type = SqlIntLiteral(TypeCode);
  int n = 0;
  for (const QStringList& r : rows.Rows) {
    // Counted before rows are filtered out, so the number in an error message is the row's
    // position in the archive.
    ++n;
    const QString where = QStringLiteral("В таблице ") + table + QStringLiteral(", строка ") + QString::number(n);
    // A missing column or NULL counts as 0, meaning the row names no particular reference.
    const int rowSpr = spr >= 0 && r[spr] != QLatin1String("NULL") ? IntLiteral(r[spr], where) : 0;
    // For type 4, whose Spr is 10, rows with 0 or 10 pass and a row with 12 is left to type 5.
    // Types without an Spr accept only 0.
    if (!(rowSpr == 0 || (t.Spr != 0 && rowSpr == t.Spr))) continue;
    const QString c = SqlIntLiteral(IntLiteral(r[code], where));
    // Texts are compared as the archive wrote them: a number shifr becomes its text.
    auto text = [&](int i) {
      // Yields a ready SQL literal: an absent column becomes NULL, quoted text passes unchanged
      // and a bare 123 becomes '123'.
      if (i < 0 || r[i] == QLatin1String("NULL")) return QStringLiteral("NULL");
      return r[i].startsWith(QLatin1Char('\'')) ? r[i] : SqlStrLiteral(r[i]);
    };
    const QString nm = text(name), ac = text(acc);
    Q.Close();
    // IS NOT DISTINCT FROM treats two NULLs as equal. With plain equality, a code without a name
    // or account would be inserted again on each import.
    RunQueryLines(&Q, false,
                  {QStringLiteral("INSERT INTO ConvShz(Reg,TypeCode,Code,Name,Acc) SELECT ") + reg + QLatin1Char(',') + type + QLatin1Char(',') +
                       c + QLatin1Char(',') + nm + QLatin1Char(',') + ac,
                   QStringLiteral("WHERE NOT EXISTS (SELECT 1 FROM ConvShz Cv WHERE Cv.Reg=") + reg + QStringLiteral(" AND Cv.TypeCode=") + type +
                       QStringLiteral(" AND Cv.Code=") + c + QStringLiteral(" AND Cv.Name IS NOT DISTINCT FROM ") + nm +
                       QStringLiteral(" AND Cv.Acc IS NOT DISTINCT FROM ") + ac + QLatin1Char(')')});
  }
  Q.Close();
  // Sets NewCode to the local code whose name and account both equal the archive's. Plain equality
  // leaves rows with a NULL in either one unmatched. The cast lets a numeric account be compared
  // with the stored text, and the Spr condition keeps the types in mfRefs apart. It covers all
  // rows of this branch and type, including those from earlier imports.
  RunQueryLines(&Q, false,
                {QStringLiteral("UPDATE ConvShz Dst SET NewCode=Src.") + QLatin1String(t.CodeField) + QStringLiteral(" FROM ") + table +
                     QStringLiteral(" Src WHERE Dst.Reg=") + reg + QStringLiteral(" AND Dst.TypeCode=") + type +
                     QStringLiteral(" AND Dst.Name=Src.Name AND Dst.Acc=Src.") + QLatin1String(t.AccField) + QStringLiteral("::text") +
                     (t.Spr ? QStringLiteral(" AND Src.Spr=") + SqlIntLiteral(t.Spr) : QString())});
  return true;
}

bool ImportCardArchive() {
  QString file;
  return SelectCardArchive(file) && ImportCardArchiveFile(file);
}

bool ImportCardArchiveFile(const QString& FileName) {
  TZipParts parts;
  if (!ReadCardArchiveParts(FileName, parts)) return false;
  // Points into parts, which therefore has to stay alive until the XML is parsed.
  const QByteArray* xml = nullptr;
  for (const auto& p : parts)
    if (QString::fromUtf8(p.first).compare(QStringLiteral("Exp.xml"), Qt::CaseInsensitive) == 0) xml = &p.second;
  TArchiveNode doc;
  if (!xml || !ParseArchiveXml(*xml, doc)) return Fail(QStringLiteral("Архив не содержит информации об импорте"));
  if (doc.Name.compare(QStringLiteral("Assets_card"), Qt::CaseInsensitive) != 0) return Fail(QStringLiteral("Неверный формат"));
  const TArchiveNode* info = doc.Find(QStringLiteral("Info"));
  if (!info) return Fail(QStringLiteral("Файл не содержит системную информацию"));
  if (info->ChildText(QStringLiteral("Version")).trimmed().compare(QStringLiteral("1.0"), Qt::CaseInsensitive) != 0)
    return Fail(QStringLiteral("Неверная версия файла"));
  if (info->ChildInt(QStringLiteral("DocCount"), 0) <= 0) return Fail(QStringLiteral("Отсутствует информация о количестве документов"));
  // The number of the branch that produced the archive, not the current centre; it marks the
  // staged rows and the ConvShz codes.
  const int cou = info->ChildInt(QStringLiteral("Region"), 0);
  if (cou <= 0) return Fail(QStringLiteral("Отсутствует информация о филиале"));
  const TArchiveNode* docs = doc.Find(QStringLiteral("Doc"));
  if (!docs || docs->Children.empty()) return Fail(QStringLiteral("Архив не содержит документов"));
  const TArchiveNode* cards = docs->Find(QStringLiteral("MFCard"));
  if (!cards || cards->Children.empty()) return Fail(QStringLiteral("Архив не содержит карточек"));
  const TArchiveNode* ref = doc.Find(QStringLiteral("Ref"));
  // An empty Ref element is treated like a missing one, so the later steps test only the pointer.
  if (ref && ref->Children.empty()) ref = nullptr;

  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // Every table is read and checked before anything is written.
  std::vector<TStaged> staged;
  try {
    // Skips a table that is absent or has no data rows. Otherwise its staging table is "Cou" plus
    // the name, such as CouMFCard; if that has no columns in the database, the whole import stops.
    auto read = [&](const TArchiveNode& Under, const char* Name, const char* Key) {
      const TArchiveNode* e = Under.Find(QLatin1String(Name));
      if (!e || e->Children.size() < 2) return;
      const QString staging = QStringLiteral("Cou") + QLatin1String(Name);
      const QStringList cols = TableColumns(q, staging);
      if (cols.isEmpty()) throw EAmbError(QStringLiteral("SQL-объект \"") + staging + QStringLiteral("\" не найден"));
      TStaged s{{}, staging, QLatin1String(Key)};
      ReadArchiveTable(*e, cols, s.Table);
      staged.push_back(std::move(s));
    };
    if (ref)
      for (const auto& t : kRefTables) read(*ref, t[0], t[1]);
    for (const auto& t : kDocTables) read(*docs, t[0], t[1]);
    if (ref)
      for (int t = 1; t <= 5; ++t) {
        // The code elements are checked here as well; they are written inside the transaction.
        if (const TArchiveNode* e = ref->Child(QLatin1String(kCodeTypes[t - 1].Table))) {
          // The parsed rows are dropped; the read is done for its errors, so bad code data is
          // reported before the question is asked.
          TArchiveTable check;
          ReadArchiveTable(*e, {}, check);
        }
      }
  } catch (const EAmbError& e) {
    return Fail(e.Message());
  }

  // The first child is not a card: 13 children mean 12 cards.
  const int count = static_cast<int>(cards->Children.size()) - 1;
  // Asked before the transaction begins, so none stays open while the user decides.
  if (!AskYesNo(QStringLiteral("Импортировать %1 карточек?").arg(count), QStringLiteral("Импорт"), true)) return false;
  try {
    RunInTransaction(&q, [&] {
      // Staging comes first and matching last, because MatchStagedReferences works on the rows and
      // codes the two earlier steps have written.
      for (const TStaged& s : staged) LoadStagingTable(q, s.Table, s.Staging, s.Key, cou);
      if (ref)
        for (int t = 1; t <= 5; ++t) ImportArchiveCodes(q, *ref, t, cou);
      MatchStagedReferences(q, cou, true);
    });
  } catch (const EAmbError& e) {
    // An EAmbError leaves the transaction block before it is shown, so the message does not hold
    // the transaction open.
    return Fail(e.Message());
  }
  ShowMessage(QStringLiteral("Импорт прошел успешно"));
  return true;
}
