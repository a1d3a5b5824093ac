/*
 * Builds and delivers the export package that carries objects, agreements, triggers, their
 * references and deletions to the main office. A run asks the user, takes one export date, fills
 * temporary work tables inside one transaction and writes each body table as soon as its work
 * table is final. The subclasses differ in the object keys they seed; the shared collection step
 * then widens these to related rows. Marks in AgrExpRec record which version of a row was sent,
 * and they commit only after the package has its final name. The run then sends the packages
 * waiting in the folder.
 */
#include "CouToMainExport.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "BranchRegion.h"
#include "DataSet.h"
#include "ExportSettings.h"
#include "GridMessage.h"
#include "LhcPack.h"
#include "Prompter.h"
#include "SqlUtils.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtCore/QStringConverter>
#include <QtCore/QTime>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>

#include <libpq-fe.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

// How a column's values are written: s text in quotes, i whole number (null 0), c money,
// d date literal, v small whole number (null NULL), r real with at most three decimals,
// b row version as "0x" and 16 hex digits.
struct TBodyColumn {
  // Used three times under the same spelling: as the source column in the query, in the CREATE
  // TABLE text and in the field list. A rename therefore has to be made in Source too.
  const char* Name;
  // Goes only into the CREATE TABLE text of the package; how the value is read and written depends
  // on Kind alone, so the two have to be kept in agreement by hand.
  const char* Type;
  // Read twice for each column: BodySql picks the SQL expression by it and AppendValue the
  // literal's form. A new letter needs a case in both, or it falls to their defaults, which pass
  // the text through and write NULL for null or empty.
  char Kind;
  int Size;  // text columns: the office's width
};

// One table of the package's body. The order of Columns fixes the order of the script lines, of
// the field list and of the values in every row, so the three agree as long as they are all taken
// from here.
struct TBodyTable {
  const char* Name;
  std::vector<TBodyColumn> Columns;
  const char* Source;  // a query giving the columns under their names
};

// The order of the entries is a contract with Collect, which reports tables as ready by count: 1
// covers ComEngObj, 2 adds ComTcoByAgh and 11 reaches ComCauSrb. An entry inserted among the first
// eleven shifts those counts, and a table could then be read before its work table is filled. The
// list is built at the first call and shared afterwards.
const std::vector<TBodyTable>& BodyTables() {
  static const std::vector<TBodyTable> t = {
      {"ComEngObj",
       {{"SrcTimeStamp", "VARBINARY(16)", 'b', 0}, {"Id", "INT", 'i', 0}, {"TcoCode", "INT", 'i', 0},
        {"Kind", "TINYINT", 'v', 0}, {"MHIG", "TINYINT", 'v', 0}, {"FlgRoom", "TINYINT", 'v', 0},
        {"Name", "VARCHAR(60)", 's', 60}, {"OwnCode", "INT", 'i', 0}, {"WhoSrvCode", "INT", 'i', 0},
        {"TwnCode", "INT", 'i', 0}, {"RgnCode", "INT", 'i', 0}, {"StrCode", "INT", 'i', 0}, {"PrtCode", "INT", 'i', 0},
        {"BldNum", "VARCHAR(15)", 's', 15}, {"FlrNum", "VARCHAR(15)", 's', 15}, {"AprNum", "VARCHAR(15)", 's', 15},
        {"EntNum", "VARCHAR(15)", 's', 15}, {"BegDate", "DATETIME", 'd', 0}, {"EndDate", "DATETIME", 'd', 0},
        {"MountDate", "DATETIME", 'd', 0}, {"RepairDate", "DATETIME", 'd', 0}, {"PcnCode", "INT", 'i', 0},
        {"InspNum", "INT", 'i', 0}, {"Porsh", "VARCHAR(255)", 's', 255}, {"Penetrate", "VARCHAR(255)", 's', 255},
        {"Comm", "VARCHAR(255)", 's', 255}, {"CurStat", "INT", 'i', 0}, {"Wgh", "NUMERIC(28,3)", 'r', 0}},
       "SELECT t.*, 0 AS TcoCode0 FROM tmp_tco t"},
      {"ComTcoByAgh",
       {{"TcoCode", "INT", 'i', 0}, {"AghCode", "INT", 'i', 0}, {"AgoCode", "INT", 'i', 0}},
       "SELECT * FROM tmp_tcobyagh"},
      {"ComAgrHdr",
       {{"SrcTimeStamp", "VARBINARY(16)", 'b', 0}, {"Id", "INT", 'i', 0}, {"Kind", "TINYINT", 'v', 0},
        {"TypeCode", "INT", 'i', 0}, {"AgrNum", "VARCHAR(30)", 's', 30}, {"Account", "VARCHAR(20)", 's', 20},
        {"CorCode", "INT", 'i', 0}, {"BegDate", "DATETIME", 'd', 0}, {"SgnDate", "DATETIME", 'd', 0},
        {"CurDate", "DATETIME", 'd', 0}, {"CurStat", "INT", 'i', 0}, {"EndDate", "DATETIME", 'd', 0},
        {"LstSum", "MONEY", 'c', 0}, {"Fine", "MONEY", 'c', 0}, {"FineDay", "TINYINT", 'v', 0},
        {"ErrFine", "MONEY", 'c', 0}, {"CostOrder", "MONEY", 'c', 0}, {"TaxSum", "MONEY", 'c', 0},
        {"TaxRate", "FLOAT", 'r', 0}, {"AllSum", "MONEY", 'c', 0}, {"AgreeSms", "TINYINT", 'v', 0},
        {"PhoneSms", "VARCHAR(30)", 's', 30}, {"AgreeEmail", "TINYINT", 'v', 0},
        {"EmailAddress", "VARCHAR(100)", 's', 100}},
       "SELECT * FROM tmp_agh"},
      {"ComEngSrb",
       {{"SrcTimeStamp", "VARBINARY(16)", 'b', 0}, {"Id", "INT", 'i', 0}, {"SrbDate", "DATETIME", 'd', 0},
        {"Kind", "TINYINT", 'v', 0}, {"AghCode", "INT", 'i', 0}, {"TcoCode", "INT", 'i', 0}, {"MnsCode", "INT", 'i', 0},
        {"MntCode", "INT", 'i', 0}, {"SbdCode", "INT", 'i', 0}, {"DmnCode", "INT", 'i', 0}, {"LmpCode", "INT", 'i', 0},
        {"CauCode", "INT", 'i', 0}, {"CauComm", "VARCHAR(200)", 's', 200}, {"SrcComm", "VARCHAR(200)", 's', 200},
        {"FlgDraft", "TINYINT", 'v', 0}},
       "SELECT * FROM tmp_srb"},
      {"ComAgrType",
       {{"Id", "INT", 'i', 0}, {"Del", "INT", 'i', 0}, {"Name", "VARCHAR(100)", 's', 100}},
       "SELECT DISTINCT KeyAgrType AS Id, 0 AS Del, Name FROM AgrType"
       " WHERE KeyAgrType IN (SELECT TypeCode FROM tmp_agh) AND COALESCE(Agr_id,0)=0"},
      {"ComCity", {{"Id", "INT", 'i', 0}, {"Del", "SMALLINT", 'v', 0}, {"Name", "VARCHAR(100)", 's', 100}},
       "SELECT DISTINCT code AS Id, del AS Del, name AS Name FROM reference WHERE code IN (SELECT TwnCode FROM tmp_tco)"},
      {"ComRegion", {{"Id", "INT", 'i', 0}, {"Del", "SMALLINT", 'v', 0}, {"Name", "VARCHAR(100)", 's', 100}},
       "SELECT DISTINCT code AS Id, del AS Del, name AS Name FROM reference WHERE code IN (SELECT RgnCode FROM tmp_tco)"},
      {"ComStreet", {{"Id", "INT", 'i', 0}, {"Del", "SMALLINT", 'v', 0}, {"Name", "VARCHAR(100)", 's', 100}},
       "SELECT DISTINCT code AS Id, del AS Del, name AS Name FROM reference WHERE code IN (SELECT StrCode FROM tmp_tco)"},
      {"ComPcn", {{"Id", "INT", 'i', 0}, {"Del", "SMALLINT", 'v', 0}, {"Name", "VARCHAR(100)", 's', 100}},
       "SELECT DISTINCT code AS Id, del AS Del, name AS Name FROM reference WHERE code IN (SELECT PcnCode FROM tmp_tco)"},
      {"ComLampState", {{"Id", "INT", 'i', 0}, {"Del", "SMALLINT", 'v', 0}, {"Name", "VARCHAR(100)", 's', 100}},
       "SELECT DISTINCT code AS Id, del AS Del, name AS Name FROM reference WHERE code IN (SELECT LmpCode FROM tmp_srb)"},
      {"ComCauSrb",
       {{"Id", "INT", 'i', 0}, {"Del", "SMALLINT", 'v', 0}, {"Shifr", "VARCHAR(10)", 's', 10},
        {"Name", "VARCHAR(100)", 's', 100}},
       "SELECT DISTINCT code AS Id, del AS Del, shifr AS Shifr, name AS Name FROM reference"
       " WHERE code IN (SELECT CauCode FROM tmp_srb)"},
      {"ComPlot", {{"Id", "INT", 'i', 0}, {"Del", "TINYINT", 'v', 0}, {"Name", "VARCHAR(30)", 's', 30}},
       "SELECT DISTINCT Id, Del, Name FROM tmp_plot"},
      {"ComFlat",
       {{"Id", "INT", 'i', 0}, {"Del", "TINYINT", 'v', 0}, {"FIO", "VARCHAR(100)", 's', 100},
        {"Address", "VARCHAR(70)", 's', 70}, {"Passport", "VARCHAR(140)", 's', 140}, {"Phone", "VARCHAR(30)", 's', 30}},
       "SELECT DISTINCT Id, Del, FIO, Address, Passport, Phone FROM tmp_flat"},
      {"ComEmployee",
       {{"Id", "INT", 'i', 0}, {"Del", "INT", 'i', 0}, {"FIO", "VARCHAR(100)", 's', 100},
        {"Passport", "VARCHAR(140)", 's', 140}, {"Phone", "VARCHAR(30)", 's', 30}, {"SbdCode", "INT", 'i', 0},
        {"FlgRsp", "TINYINT", 'v', 0}},
       "SELECT DISTINCT Id, Del, FIO, Passport, Phone, SbdCode, FlgRsp FROM tmp_emp"},
      {"ComFirm",
       {{"Id", "INT", 'i', 0}, {"Del", "TINYINT", 'v', 0}, {"Name", "VARCHAR(200)", 's', 200},
        {"FullName", "VARCHAR(1024)", 's', 1024}, {"Country", "VARCHAR(20)", 's', 20}, {"City", "VARCHAR(20)", 's', 20},
        {"Account", "VARCHAR(20)", 's', 20}, {"NameBank", "VARCHAR(70)", 's', 70}, {"Mfo", "VARCHAR(10)", 's', 10},
        {"Kabank", "VARCHAR(20)", 's', 20}, {"Inn", "VARCHAR(20)", 's', 20}, {"Okonh", "VARCHAR(30)", 's', 30},
        {"Okpo", "VARCHAR(10)", 's', 10}, {"Address", "VARCHAR(70)", 's', 70}, {"Phone", "VARCHAR(30)", 's', 30},
        {"FIO", "VARCHAR(70)", 's', 70}, {"BranchBank", "VARCHAR(70)", 's', 70}, {"KPP", "VARCHAR(15)", 's', 15},
        {"SubAccount", "VARCHAR(20)", 's', 20}, {"Prim", "VARCHAR(70)", 's', 70}},
       "SELECT DISTINCT Id, Del, Name, FullName, Country, City, Account, NameBank, Mfo, Kabank, Inn, Okonh, Okpo,"
       " Address, Phone, FIO, BranchBank, KPP, SubAccount, Prim FROM tmp_firm"},
      {"ComWhoSrv", {{"FrmCode", "INT", 'i', 0}, {"FGUP", "TINYINT", 'v', 0}},
       "SELECT DISTINCT FrmCode, FGUP FROM EngWhoSrv WHERE FrmCode IN (SELECT Id FROM tmp_firm)"},
      {"ComMns",
       {{"Id", "INT", 'i', 0}, {"Del", "TINYINT", 'v', 0}, {"Name", "VARCHAR(30)", 's', 30}, {"CodeIzm", "INT", 'i', 0}},
       "SELECT DISTINCT Id, Del, Name, CodeIzm FROM tmp_mns"},
      {"ComEdIzm",
       {{"Id", "INT", 'i', 0}, {"Del", "SMALLINT", 'v', 0}, {"Shifr", "VARCHAR(10)", 's', 10},
        {"Name", "VARCHAR(100)", 's', 100}},
       "SELECT DISTINCT code AS Id, del AS Del, shifr AS Shifr, name AS Name FROM reference"
       " WHERE code IN (SELECT CodeIzm FROM tmp_mns)"},
      {"ComSbd", {{"Id", "INT", 'i', 0}, {"Del", "SMALLINT", 'v', 0}, {"Name", "VARCHAR(100)", 's', 100}},
       "SELECT DISTINCT keysbd AS Id, Del, name AS Name FROM subdivision WHERE keysbd IN (SELECT SbdCode FROM tmp_emp)"},
      {"ComDel", {{"RecId", "INT", 'i', 0}, {"TableId", "VARCHAR(30)", 's', 30}},
       "SELECT DISTINCT RecId, TableId FROM tmp_del"},
  };
  return t;
}

// The body table's query: every column as text, in field order, rows in key order.
QString BodySql(const TBodyTable& T) {
  QStringList cols;
  for (const TBodyColumn& c : T.Columns) {
    const QString n = QString::fromLatin1(c.Name);
    QString src = n;
    // The source of ComEngObj selects t.* and so already has a TcoCode column. The constant 0 is
    // added as TcoCode0, because two columns of one name would make s.TcoCode ambiguous, and it is
    // this constant that goes out under the name TcoCode.
    if (n == QLatin1String("TcoCode") && QLatin1String(T.Name) == QLatin1String("ComEngObj")) src = QStringLiteral("TcoCode0");
    switch (c.Kind) {
      // LEFT counts characters, not bytes, so a Cyrillic name in a VARCHAR(60) column keeps 60
      // letters. The cut is made on the server, and AppendValue then quotes without any limit of
      // its own.
      case 's': cols << QStringLiteral("LEFT(s.%1::text,%2)").arg(src).arg(c.Size); break;
      case 'd': cols << QStringLiteral("to_char(s.%1,'MM/DD/YYYY HH24:MI:SS.MS')").arg(src); break;
      case 'c': cols << QStringLiteral("ROUND(s.%1::numeric,2)::text").arg(src); break;
      case 'r': cols << QStringLiteral("ROUND(s.%1::numeric,3)::text").arg(src); break;
      // Upper-case hex padded with zeros to 16 digits: version 255 becomes 00000000000000FF, and
      // AppendValue puts 0x before it.
      case 'b': cols << QStringLiteral("upper(lpad(to_hex(s.%1),16,'0'))").arg(src); break;
      default: cols << QStringLiteral("s.%1::text").arg(src);
    }
  }
  // The source is wrapped as s so that the expressions above can name its columns whatever tables
  // it joins. ORDER BY 1,2 refers to output positions, so every entry of BodyTables has to list at
  // least two columns.
  return QStringLiteral("SELECT ") + cols.join(QLatin1Char(',')) + QStringLiteral(" FROM (") +
         QString::fromLatin1(T.Source) + QStringLiteral(") s ORDER BY 1,2");
}

// A number's text without trailing decimal zeros (and point); "-0" is 0.
void AppendNumber(QByteArray& Row, const char* S, int Len) {
  // Zeros are cut only when there is a decimal point, otherwise 100 would shrink to 1. With a
  // point, 12.50 becomes 12.5 and 3.00 first becomes 3. and then 3.
  if (std::memchr(S, '.', size_t(Len))) {
    while (Len > 0 && S[Len - 1] == '0') --Len;
    if (Len > 0 && S[Len - 1] == '.') --Len;
  }
  // A small negative amount rounds to -0.00 on the server, and the trimming above turns that into
  // -0.
  if (Len == 2 && S[0] == '-' && S[1] == '0')
    Row += '0';
  else
    Row.append(S, Len);
}

// One value as the office reads it, from the server's text of it (UTF-8).
void AppendValue(QByteArray& Row, char Kind, const char* S, int Len, bool Null) {
  switch (Kind) {
    case 's':
      // A null text comes from libpq as a value of length 0 and so is written as two quotes, not
      // as NULL. Inner quotes are doubled: O'K goes out as 'O''K'. Looking at single bytes is
      // enough, because in UTF-8 the quote's byte does not occur inside a longer character.
      Row += '\'';
      for (int i = 0; i < Len; ++i) {
        if (S[i] == '\'') Row += '\'';
        Row += S[i];
      }
      Row += '\'';
      return;
    case 'i':
      if (Null)
        Row += '0';
      else
        Row.append(S, Len);
      return;
    case 'c':
      if (Null)
        Row += '0';
      else
        AppendNumber(Row, S, Len);
      return;
    case 'd':
      // "MM/DD/YYYY HH:MM:SS.mmm": the time only when it is not midnight.
      if (Null) {
        Row += "NULL";
        return;
      }
      Row += '\'';
      // The full text has 23 characters: 10 of date, a space and 12 of time. So 03/05/2024
      // 00:00:00.000 is written as '03/05/2024', while 03/05/2024 07:08:09.000 keeps its time.
      Row.append(S, Len == 23 && std::memcmp(S + 11, "00:00:00.000", 12) == 0 ? 10 : Len);
      Row += '\'';
      return;
    case 'r':
      // Unlike money and whole numbers, where null turns into 0, a missing real stays NULL, so the
      // receiver can tell an unknown weight or rate from a zero one.
      if (Null || Len == 0)
        Row += "NULL";
      else
        AppendNumber(Row, S, Len);
      return;
    case 'b':
      if (Null) {
        Row += "NULL";
        return;
      }
      Row += "0x";
      Row.append(S, Len);
      return;
    default:
      if (Null || Len == 0)
        Row += "NULL";
      else
        Row.append(S, Len);
  }
}

// One encoder serves both the header strings and the body's slow path. It is a shared object that
// encoding may change, so it is meant for use from one thread at a time.
QStringEncoder& Encoder1251() {
  static QStringEncoder enc("windows-1251");
  return enc;
}

// Writes a header string straight to the file, before any coding starts. The length counts encoded
// bytes, not characters, and goes lowest byte first: Ver=1 is 05 00 00 00 and then five bytes.
// TBodyWriter lays out its strings in the same way. A short write throws, so BuildPackage drops
// the package.
void PutString(QIODevice& F, const QString& S) {
  const QByteArray b = Encoder1251().encode(S);
  const qint32 n = static_cast<qint32>(b.size());
  char len[4] = {char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF), char((n >> 24) & 0xFF)};
  if (F.write(len, 4) != 4 || F.write(b) != b.size()) throw EAmbError(U("Ошибка записи в файл ") + F.errorString());
}

// The body's strings, length first, in windows-1251, handed to the coder a megabyte at a time.
// A row is converted from UTF-8 byte by byte through a table the encoder fills one character
// at a time (the code page is a single-byte one), so a body of hundreds of thousands of rows
// makes no string per value; a character the table does not hold sends the row to the encoder.
class TBodyWriter {
public:
  // The reserve leaves 64 KB beyond the flush limit, so the string that crosses the limit normally
  // fits without moving the buffer.
  explicit TBodyWriter(TLhcStreamPacker& Packer) : FPacker(Packer) { FOut.reserve(kChunk + 65536); }
  // Does not flush, so what is still buffered is lost unless Flush was called. It must not touch
  // the packer either: BuildPackage destroys the packer while the writer is still in scope.
  ~TBodyWriter() = default;

  void Put(const QString& S) { PutEncoded(Encoder1251().encode(S)); }

  // Takes one formatted row in UTF-8 and appends it as one string. The four length bytes are
  // reserved first and filled at the end, since the encoded size is known only after the
  // conversion.
  void PutUtf8(const QByteArray& Row) {
    const qsizetype at = FOut.size();
    FOut.append(4, '\0');
    const auto* p = reinterpret_cast<const unsigned char*>(Row.constData());
    const auto* end = p + Row.size();
    while (p < end) {
      if (*p < 0x80) {
        FOut += char(*p++);
        continue;
      }
      char32_t cp;
      int n;
      // A two-byte character gives five and six bits of its code: D0 90 becomes 0x10 shifted by
      // six plus 0x10, which is U+0410. The check on the remaining bytes keeps a sequence cut off
      // at the row's end from being read past it; such a row leaves the loop and takes the slow
      // path.
      if ((*p & 0xE0) == 0xC0 && end - p >= 2) {
        cp = char32_t(*p & 0x1F) << 6 | (p[1] & 0x3F);
        n = 2;
      } else if ((*p & 0xF0) == 0xE0 && end - p >= 3) {
        cp = char32_t(*p & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
        n = 3;
      } else {
        break;
      }
      const int b = Byte(cp);
      if (b < 0) break;
      FOut += char(b);
      p += n;
    }
    // The loop stopped early, so the row is done again as a whole. Truncating to the start also
    // removes the reserved length bytes, because PutEncoded appends its own; leaving them would
    // put a stray empty length before the string.
    if (p < end) {
      FOut.truncate(at);
      PutEncoded(Encoder1251().encode(QString::fromUtf8(Row)));
      return;
    }
    // The size is measured from behind the four length bytes, which are not counted in it.
    SetLength(at, FOut.size() - at - 4);
    if (FOut.size() >= kChunk) Flush();
  }

  // Hands the buffer over by move and starts a new one. It is called only between whole strings,
  // so no length has to be patched in a chunk that has already gone. An empty buffer is skipped.
  void Flush() {
    if (FOut.isEmpty()) return;
    FPacker.Put(std::move(FOut));
    FOut = QByteArray();
    FOut.reserve(kChunk + 65536);
  }

private:
  static constexpr qsizetype kChunk = 1 << 20;

  void PutEncoded(const QByteArray& B) {
    const qsizetype at = FOut.size();
    FOut.append(4, '\0');
    FOut += B;
    SetLength(at, B.size());
    if (FOut.size() >= kChunk) Flush();
  }

  void SetLength(qsizetype At, qsizetype Size) {
    const qint32 n = static_cast<qint32>(Size);
    char* d = FOut.data() + At;
    for (int i = 0; i < 4; ++i) d[i] = char((n >> (8 * i)) & 0xFF);
  }

  // The code page's byte of a BMP character, or -1 when the encoder must see the row.
  int Byte(char32_t Cp) {
    // ASCII is copied by the caller and does not come here. Surrogates and codes above 0xFFFF have
    // no place in the table, and the range check is what keeps the index inside its 65536 entries.
    if (Cp < 0x80 || Cp > 0xFFFF || (Cp >= 0xD800 && Cp <= 0xDFFF)) return -1;
    std::int16_t& b = FTable[Cp];
    if (b == kUnknown) {
      // A fresh encoder for each new character, so no state is carried over from another one. The
      // result is remembered, so this cost comes once per distinct character and not once per
      // occurrence.
      QStringEncoder enc("windows-1251");
      const QByteArray e = enc.encode(QString(QChar(char16_t(Cp))));
      // The byte goes through an unsigned type first. U+0410 is 0xC0 in this code page: as
      // unsigned it is stored as 192, while a signed char would give -64 and PutUtf8 would take it
      // for a failure.
      b = e.size() == 1 ? std::int16_t(std::uint8_t(e[0])) : std::int16_t(-1);
    }
    return b;
  }

  // Differs from -1, which is a remembered answer: -2 means the character has not been asked for
  // yet.
  static constexpr std::int16_t kUnknown = -2;
  TLhcStreamPacker& FPacker;
  QByteArray FOut;
  std::vector<std::int16_t> FTable = std::vector<std::int16_t>(0x10000, kUnknown);
};

// Gives one column as name, type and NULL separated by tabs, such as Id, INT, NULL and a comma.
// The last column gets no comma, because the closing bracket follows as the next string.
QString CreateScriptLine(const TBodyTable& T, int I) {
  const TBodyColumn& c = T.Columns[static_cast<size_t>(I)];
  return QStringLiteral("  ") + QLatin1String(c.Name) + QLatin1Char('\t') + QLatin1String(c.Type) + QStringLiteral("\tNULL") +
         (I + 1 < int(T.Columns.size()) ? QStringLiteral(",") : QString());
}

// The tables live in the session and vanish with the transaction, so either outcome clears them
// and the next run can create them again. Nn holds the collection step that brought a key in; it
// steers the gathering and is not sent. The indexes on Id serve the checks for keys already held;
// the tables that later replace tmp_tco and tmp_agh are made with a plain LIKE, which copies no
// indexes.
const char* const kWorkTables =
    "CREATE TEMP TABLE tmp_tco (Nn INT, SrcTimeStamp BIGINT, Id INT, TcoCode INT, Kind INT, MHIG INT, FlgRoom INT,"
    " Name TEXT, OwnCode INT, WhoSrvCode INT, TwnCode INT, RgnCode INT, StrCode INT, PrtCode INT, BldNum TEXT,"
    " FlrNum TEXT, AprNum TEXT, EntNum TEXT, BegDate TIMESTAMP(3), EndDate TIMESTAMP(3), MountDate TIMESTAMP(3),"
    " RepairDate TIMESTAMP(3), PcnCode INT, InspNum INT, Porsh TEXT, Penetrate TEXT, Comm TEXT, CurStat INT,"
    " Wgh NUMERIC(28,3)) ON COMMIT DROP;"
    "CREATE INDEX ON tmp_tco (Id);"
    "CREATE TEMP TABLE tmp_tcobyagh (Nn INT, TcoCode INT, AghCode INT, AgoCode INT) ON COMMIT DROP;"
    "CREATE TEMP TABLE tmp_agh (Nn INT, SrcTimeStamp BIGINT, Id INT, HstCode INT, Kind INT, TypeCode INT,"
    " AgrNum TEXT, Account TEXT, CorCode INT, BegDate TIMESTAMP(3), SgnDate TIMESTAMP(3), CurDate TIMESTAMP(3),"
    " CurStat INT, EndDate TIMESTAMP(3), LstSum NUMERIC(19,4), TaxSum NUMERIC(19,4), TaxRate FLOAT, AllSum NUMERIC(19,4),"
    " Fine NUMERIC(19,4), FineDay INT, ErrFine NUMERIC(19,4), CostOrder NUMERIC(19,4), AgreeSms INT, PhoneSms TEXT,"
    " AgreeEmail INT, EmailAddress TEXT) ON COMMIT DROP;"
    "CREATE INDEX ON tmp_agh (Id);"
    "CREATE TEMP TABLE tmp_srb (Nn INT, SrcTimeStamp BIGINT, Id INT, SrbDate TIMESTAMP(3), Kind INT, AghCode INT,"
    " TcoCode INT, MnsCode INT, MntCode INT, SbdCode INT, DmnCode INT, LmpCode INT, CauCode INT, CauComm TEXT,"
    " SrcComm TEXT, FlgDraft INT) ON COMMIT DROP;"
    "CREATE TEMP TABLE tmp_plot (Nn INT, Id INT, Del INT, Name TEXT) ON COMMIT DROP;"
    "CREATE TEMP TABLE tmp_flat (Nn INT, Id INT, Del INT, FIO TEXT, Address TEXT, Passport TEXT, Phone TEXT) ON COMMIT DROP;"
    "CREATE TEMP TABLE tmp_emp (Nn INT, Id INT, Del INT, FIO TEXT, Passport TEXT, Phone TEXT, SbdCode INT, FlgRsp INT)"
    " ON COMMIT DROP;"
    "CREATE TEMP TABLE tmp_firm (Nn INT, Id INT, Del INT, Name TEXT, FullName TEXT, Country TEXT, City TEXT,"
    " Account TEXT, NameBank TEXT, Mfo TEXT, Kabank TEXT, Inn TEXT, Okonh TEXT, Okpo TEXT, Address TEXT, Phone TEXT,"
    " FIO TEXT, BranchBank TEXT, KPP TEXT, SubAccount TEXT, Prim TEXT) ON COMMIT DROP;"
    "CREATE TEMP TABLE tmp_mns (Nn INT, Id INT, Del INT, Name TEXT, CodeIzm INT) ON COMMIT DROP;"
    "CREATE TEMP TABLE tmp_del (Inc INT, RecId INT, TableId TEXT, DelDate TIMESTAMP(3)) ON COMMIT DROP;";

// Path + the key right-aligned in 8: the Path of the row's children.
const char* const kChildPath = "RTRIM(COALESCE(%1.Path,''))||lpad(%1.ObjKey::text,8)";

}  // namespace

// Gives the names in the order in which the tables stand in the package, without the # that the
// package puts before them.
QStringList CouBodyTableNames() {
  QStringList r;
  for (const TBodyTable& t : BodyTables()) r << QString::fromLatin1(t.Name);
  return r;
}

TCouToMainExport::TCouToMainExport() : Query(std::make_unique<TAmbQuery>()) {}
TCouToMainExport::~TCouToMainExport() = default;

// The settings are read again at each call and not kept, so Run sees a path entered in the
// settings window as soon as that window closes.
QString TCouToMainExport::GetTargetPath() { return ReadExportSettings().Target; }
QString TCouToMainExport::GetProxy() { return ReadExportSettings().Proxy; }
QString TCouToMainExport::GetOptions() { return ReadExportSettings().Options; }
QString TCouToMainExport::GetTempPath() { return ReadExportSettings().TempPath; }
void TCouToMainExport::ShowError(const QString& Text) { ShowMessage(Text); }
// Puts the time before the text; an empty text becomes a blank line without a time.
void TCouToMainExport::Log(const QString& Text) {
  TGridMessage::AddLine(Text.isEmpty() ? Text : QLatin1Char(' ') + QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') + Text);
}

QString TCouToMainExport::TempFolder() {
  const QString s = GetTempPath().trimmed();
  if (!s.isEmpty()) return s;
  // Never the working folder: a package there is never delivered while its rows count as sent.
  return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/CouExport");
}

// Zero-padded parts from year to second make the name order the time order, which Run relies on
// when it sends by name. 5 March 2024, 07:08:09 gives 2024_03_05_070809_CouToMain.Tco. Two exports
// within one second share a name, and BuildPackage then asks before replacing the file.
QString TCouToMainExport::PackageName(TDateTime Date) {
  int y, m, d, h, n, s, ms;
  Date.DecodeDateTime(y, m, d, h, n, s, ms);
  return QString::asprintf("%.4d_%.2d_%.2d_%.2d%.2d%.2d", y, m, d, h, n, s) + QStringLiteral("_CouToMain.Tco");
}

// Runs SQL whose rows nobody reads; one text may hold several statements. Parameter checking is
// off because the texts contain colons that are not parameters, as in ::timestamp or in the time
// of DateSql.
void TCouToMainExport::Exec(const QString& Sql) {
  Query->Close();
  Query->SetParamCheck(false);
  RunQueryLines(Query.get(), false, {Sql});
}

// Reads the first column of the first row, so the query has to return one, as COUNT does. The
// query is closed again so that the next Exec starts from a closed one.
int TCouToMainExport::Count(const QString& Sql) {
  Query->Close();
  Query->SetParamCheck(false);
  RunQueryLines(Query.get(), true, {Sql});
  const int n = Query->Fields(0)->AsInteger();
  Query->Close();
  return n;
}

// The export date as an SQL literal with milliseconds, such as '2024-03-05
// 07:08:09.000'::timestamp. The marks and the status lookup of the objects both use it, and the
// file name and header take the same date, so ExportDate must be set before BuildPackage runs.
QString TCouToMainExport::DateSql() const {
  int y, m, d, h, n, s, ms;
  ExportDate.DecodeDateTime(y, m, d, h, n, s, ms);
  return QString::asprintf("'%.4d-%.2d-%.2d %.2d:%.2d:%.2d.%.3d'::timestamp", y, m, d, h, n, s, ms);
}

// True for a row that has no mark of this kind with the same or a newer version. A mark at 500
// hides a row at version 500 and lets 501 through. A mark without a version hides nothing, and a
// row without a TimeStamp counts as changed. Kind keeps the key spaces apart: 1 objects, 2
// triggers, 4 agreements; deletions use 3 and are compared by date.
QString TCouToMainExport::ChangedCond(const QString& Alias, const QString& KeyColumn, int Kind) {
  return QStringLiteral("NOT EXISTS (SELECT 1 FROM AgrExpRec Exp WHERE Exp.Kind=%1 AND Exp.Id=%2.%3"
                        " AND Exp.SrcTimeStamp IS NOT NULL AND Exp.SrcTimeStamp>=%2.TimeStamp)")
      .arg(Kind)
      .arg(Alias, KeyColumn);
}

// Adds the keys that Expr yields from From, tagged with Step. From may carry its own joins and
// WHERE, since it is pasted at the end of a SELECT. Step 0 inserts without looking at what the
// table holds, so it belongs first. Later steps skip keys held under another step: with 5 held
// from step 1, a step 3 that finds 5 and 7 adds only 7. Returns the next step number.
int TCouToMainExport::AddKeys(const QString& Table, const QString& Key, int Step, const QString& Expr, const QString& From) {
  if (Step == 0) {
    Exec(QStringLiteral("INSERT INTO %1 (Nn,%2) SELECT DISTINCT 0,%3 FROM %4").arg(Table, Key, Expr, From));
    return 1;
  }
  // A key held already is never written: on a first export nearly every key of a later step
  // is, and writing then deleting them costs more than the step's own rows.
  Exec(QStringLiteral("INSERT INTO %1 (Nn,%2) SELECT %3,k.Id FROM (SELECT DISTINCT %4 AS Id FROM %5) k"
                      " WHERE NOT EXISTS (SELECT 1 FROM %1 b WHERE b.%2=k.Id AND b.Nn<>%3)")
           .arg(Table, Key)
           .arg(Step)
           .arg(Expr, From));
  return Step + 1;
}

void TCouToMainExport::MarkExported(int Kind, const QString& Table, bool Versioned) {
  // Marks held already are updated and the rest inserted in key order: an upsert pays a
  // speculative insertion per row, a first export has hundreds of thousands of rows, and one
  // export runs at a time (its point), so no other run inserts a mark meanwhile. Both
  // statements read the work table itself, whose keys the planner knows once analysed: a key set
  // without statistics makes it expect millions of matches and hash them to disk.
  const QString key = Kind == 3 ? QStringLiteral("Inc") : QStringLiteral("Id");
  // The version stored is the one copied into the work table, not the row's current one. If a row
  // changes after it was gathered, its TimeStamp is above the mark and the next export takes it.
  const QString version = Versioned ? QStringLiteral("s.SrcTimeStamp") : QStringLiteral("NULL::bigint");
  Exec(QStringLiteral("ANALYZE %1 (%2%3)").arg(Table, key, Versioned ? QStringLiteral(", SrcTimeStamp") : QString()));
  // The two statements share one text and run in this order: the update handles marks that exist,
  // the insert then adds those that do not. The insert's DISTINCT lets a key stand more than once
  // in the work table, and null keys are left out. Without a version the update changes only
  // ExpDate.
  Exec(QStringLiteral("UPDATE AgrExpRec e SET ExpDate=%4%5 FROM %3 s WHERE e.Kind=%6 AND e.Id=s.%1;"
                      "INSERT INTO AgrExpRec (Id, Kind, ExpDate, SrcTimeStamp) SELECT DISTINCT s.%1, %6, %4, %2 FROM %3 s"
                      " WHERE s.%1 IS NOT NULL AND NOT EXISTS (SELECT 1 FROM AgrExpRec e WHERE e.Kind=%6 AND e.Id=s.%1) ORDER BY 1")
           .arg(key, version, Table, DateSql(), Versioned ? QStringLiteral(", SrcTimeStamp=s.SrcTimeStamp") : QString())
           .arg(Kind));
}

void TCouToMainExportChg::CollectObjects() {
  Log(U("Зачитываем измененные"));
  // Seeds with objects that are new or changed themselves, then with objects that have a changed
  // trigger, so that such a trigger travels together with its object. Triggers without an object
  // are picked up later by Collect.
  AddKeys(QStringLiteral("tmp_tco"), QStringLiteral("Id"), 0, QStringLiteral("Src.ObjKey"),
          QStringLiteral("EngObj Src WHERE ") + ChangedCond(QStringLiteral("Src"), QStringLiteral("ObjKey"), 1));
  AddKeys(QStringLiteral("tmp_tco"), QStringLiteral("Id"), 1, QStringLiteral("Src.ObjCode"),
          QStringLiteral("EngSrb Src WHERE COALESCE(Src.ObjCode,0)<>0 AND ") +
              ChangedCond(QStringLiteral("Src"), QStringLiteral("SrbKey"), 2));
}

// LinkedOnly keeps Collect to the triggers and agreements tied to the chosen objects; without it
// every changed trigger and agreement would join a package meant for a few marked rows. The grid
// is only pointed to, so it has to outlive the export.
TCouToMainExportGrid::TCouToMainExportGrid(TDataSet* Grid, QList<int> Marked) : FGrid(Grid), FMarked(std::move(Marked)) {
  LinkedOnly = true;
}

void TCouToMainExportGrid::CollectObjects() {
  Log(U("Зачитываем отмеченные"));
  QList<int> keys = FMarked;
  // With nothing marked, the grid's current row is taken. With no row either, nothing is seeded,
  // but the export still goes on: deletions are gathered regardless of the objects and can fill a
  // package alone.
  if (keys.isEmpty() && FGrid && !FGrid->IsEmpty()) keys << FGrid->FieldByName(QStringLiteral("ObjKey"))->AsInteger();
  QStringList values;
  for (int k : keys) values << QStringLiteral("(0,%1)").arg(k);
  if (!values.isEmpty()) Exec(QStringLiteral("INSERT INTO tmp_tco (Nn, Id) VALUES ") + values.join(QLatin1Char(',')));
}

// Widens the seeded tmp_tco to all that belongs with it and fills the other work tables from it.
// BodyReady(n) promises that the first n entries of BodyTables will not change any more, so a work
// table must not be written after the call that covers it. The sections depend on each other in
// order: links need objects, agreements need links and triggers, and the references need all of
// these.
void TCouToMainExport::Collect(const std::function<void(size_t)>& BodyReady) {
  const QString tco = QStringLiteral("tmp_tco");
  const QString child = QString::fromLatin1(kChildPath);
  Log(U("Зачитываем тех.объекты"));
  // Up to the roots, then every descendant of what was gathered (siblings under an ancestor
  // already held included).
  int a = 0;
  // Each pass adds the parents of the keys found by the pass before. The last eight characters of
  // a Path are the parent's key: a child of root 12 has six spaces and 12, which gives 12. The
  // whole path is compared as well, so a key that merely looks right is not followed. An empty
  // Path yields null and ends the climb.
  for (;; ++a) {
    AddKeys(tco, QStringLiteral("Id"), a + 1, QStringLiteral("p.ObjKey"),
            QStringLiteral("tmp_tco t JOIN EngObj c ON c.ObjKey=t.Id"
                           " JOIN EngObj p ON p.ObjKey=NULLIF(btrim(right(c.Path,8)),'')::int AND %1=c.Path WHERE t.Nn=%2")
                .arg(child.arg(QStringLiteral("p")))
                .arg(a));
    // Nothing was added under a+1, so that number is still free and the descendants' step below
    // reuses it.
    if (Count(QStringLiteral("SELECT COUNT(*) FROM tmp_tco WHERE Nn=%1").arg(a + 1)) == 0) break;
  }
  // The path of an object's children is a prefix of the path of everything deeper, so one range
  // from the prefix up to the prefix with ~ takes all depths at once. Below root 12, the children
  // of 345 have a path that starts with the children's path of 12 and goes on with 345 padded to
  // eight.
  AddKeys(tco, QStringLiteral("Id"), a + 1, QStringLiteral("c.ObjKey"),
          QStringLiteral("(SELECT DISTINCT p.ObjKey, %1 AS Pre FROM tmp_tco t JOIN EngObj p ON p.ObjKey=t.Id) p"
                         " JOIN EngObj c ON c.Path>=p.Pre AND c.Path<p.Pre||'~'")
              .arg(child.arg(QStringLiteral("p"))));
  // The objects' rows are written once, from the keys gathered, rather than updated in place:
  // a first export holds every object. A marked key that names no object goes nowhere.
  Exec(QStringLiteral(
           "CREATE TEMP TABLE tmp_tco_rows (LIKE tmp_tco) ON COMMIT DROP;"
           "INSERT INTO tmp_tco_rows (Nn, Id, SrcTimeStamp, Kind, MHIG, FlgRoom, Name, OwnCode, WhoSrvCode, TwnCode, RgnCode, StrCode,"
           " PrtCode, BldNum, FlrNum, AprNum, EntNum, BegDate, MountDate, RepairDate, PcnCode, InspNum, Porsh, Penetrate, Comm,"
           " CurStat, Wgh)"
           " SELECT t.Nn, t.Id, o.TimeStamp, o.Kind, o.MHIG, o.FlgRoom, o.Name, o.OwnCode, o.WhoSrvCode, o.TwnCode, o.RgnCode,"
           " o.StrCode, o.PrtCode, o.BldNum, o.FlrNum, o.AprNum, o.EntNum, o.BegDate, o.MountDate, o.RepairDate, o.PcnCode,"
           " o.InspNum, o.Porsh, o.Penetrate, o.Comm,"
           " COALESCE((SELECT h.ObjStat FROM EngHst h WHERE h.ObjCode=t.Id AND COALESCE(h.CluCode,0)=0"
           " AND h.HstDate<=%1 ORDER BY h.HstDate DESC, h.HstKey DESC LIMIT 1),0),"
           " (SELECT g.Wgh FROM EngObjHst g WHERE g.ObjCode=t.Id AND g.GrpCode=g.HstKey"
           " ORDER BY g.HstDate DESC NULLS LAST, g.HstKey DESC LIMIT 1)"
           " FROM tmp_tco t JOIN EngObj o ON o.ObjKey=t.Id;"
           "DROP TABLE tmp_tco;"
           "ALTER TABLE tmp_tco_rows RENAME TO tmp_tco")
           .arg(DateSql()));
  // Comes after the swap of the tables, so only keys that name an existing object get a mark and
  // the versions are already in place.
  MarkExported(1, tco, true);
  BodyReady(1);

  Log(U("Зачитываем связки тех.объектов и договоров"));
  // One row for each pair of object and agreement. If several agreement lines tie the same pair
  // together, the highest line key stands for them. Agreements without a CorCode are left out, and
  // so do not enter tmp_agh by this way.
  Exec(QStringLiteral("INSERT INTO tmp_tcobyagh (Nn, TcoCode, AghCode, AgoCode) SELECT 0, t.Id, o.AgrCode, MAX(o.ObjKey)"
                      " FROM tmp_tco t JOIN EngObjCluMns m ON m.EngObjCode=t.Id AND COALESCE(m.EngCluCode,0)=0"
                      " JOIN AgrObj o ON o.ObjKey=m.AgrObjLstCode JOIN AgrHdr h ON h.AgrKey=o.AgrCode"
                      " WHERE COALESCE(h.CorCode,0)<>0 GROUP BY t.Id, o.AgrCode"));
  BodyReady(2);

  Log(U("Зачитываем сработки"));
  const QString srb = QStringLiteral("tmp_srb");
  // The triggers of the objects held (step 0) and, unless only those are wanted, the changed
  // ones (step 1), each once and with its columns: a year holds hundreds of thousands of them.
  const QString linked = QStringLiteral("EXISTS (SELECT 1 FROM tmp_tco t WHERE t.Id=Src.ObjCode)");
  // One pass over EngSrb instead of two AddKeys steps. A trigger that is both linked and changed
  // meets one row of the scan and is written once, with step 0. Linked triggers are taken whether
  // or not they were sent before, so an object goes out with its full set.
  Exec(QStringLiteral("INSERT INTO tmp_srb (Nn, Id, SrcTimeStamp, SrbDate, Kind, AghCode, TcoCode, MnsCode, MntCode, SbdCode, DmnCode,"
                      " LmpCode, CauCode, CauComm, SrcComm, FlgDraft) SELECT CASE WHEN %1 THEN 0 ELSE 1 END, Src.SrbKey, Src.TimeStamp,"
                      " Src.SrbDate, Src.Kind, Src.AgrCode, Src.ObjCode, Src.MnsCode, Src.MntCode, Src.SbdCode, Src.DmnCode, Src.LmpCode,"
                      " Src.CauCode, Src.CauComm, Src.SrcComm, Src.FlgDraft FROM EngSrb Src WHERE %1%2")
           .arg(linked, LinkedOnly ? QString() : QStringLiteral(" OR ") + ChangedCond(QStringLiteral("Src"), QStringLiteral("SrbKey"), 2)));
  MarkExported(2, srb, true);

  Log(U("Зачитываем договоры"));
  const QString agh = QStringLiteral("tmp_agh");
  // Agreements come from three sides: those tied to the objects, those named by the triggers and,
  // unless only linked rows are wanted, those changed since their last export. The first two are
  // taken even if already sent.
  AddKeys(agh, QStringLiteral("Id"), 0, QStringLiteral("AghCode"), QStringLiteral("tmp_tcobyagh WHERE COALESCE(AghCode,0)<>0"));
  AddKeys(agh, QStringLiteral("Id"), 1, QStringLiteral("AghCode"), QStringLiteral("tmp_srb WHERE COALESCE(AghCode,0)<>0"));
  if (!LinkedOnly)
    AddKeys(agh, QStringLiteral("Id"), 2, QStringLiteral("Src.AgrKey"),
            QStringLiteral("AgrHdr Src WHERE ") + ChangedCond(QStringLiteral("Src"), QStringLiteral("AgrKey"), 4));
  // The agreements' rows are written once, from the keys gathered: a key that names no agreement
  // goes nowhere. Not signed yet: the sum of the pending lines that count; signed: the tax of
  // its history row. The total adds the sums as the work columns hold them, to four decimals.
  Exec(QStringLiteral(
      "CREATE TEMP TABLE tmp_agh_rows (LIKE tmp_agh) ON COMMIT DROP;"
      "INSERT INTO tmp_agh_rows (Nn, Id, SrcTimeStamp, HstCode, Kind, TypeCode, AgrNum, Account, CorCode, BegDate, SgnDate,"
      " CurDate, CurStat, EndDate, LstSum, TaxSum, TaxRate, AllSum, Fine, FineDay, ErrFine, CostOrder, AgreeSms, PhoneSms,"
      " AgreeEmail, EmailAddress)"
      " SELECT t.Nn, t.Id, h.TimeStamp, h.HstCode, h.Kind, h.TypeCode, h.AgrNum, h.Account, h.CorCode, h.BegDate, h.SgnDate,"
      " h.CurDate, h.CurStat, h.EndDate, v.LstSum, x.TaxSum, x.TaxRate, COALESCE(v.LstSum,0)+COALESCE(x.TaxSum,0), h.Fine,"
      " h.FineDay, h.ErrFine, h.CostOrder, h.Agreesms, h.Phonesms, h.Agreeemail, h.EmailAddress"
      " FROM tmp_agh t JOIN AgrHdr h ON h.AgrKey=t.Id"
      " LEFT JOIN AgrHst s ON COALESCE(h.HstCode,0)<>0 AND s.AgrCode=t.Id AND s.HstKey=h.HstCode"
      " CROSS JOIN LATERAL (SELECT CASE WHEN COALESCE(h.HstCode,0)<>0 THEN h.LstSum ELSE"
      " (SELECT SUM(l.LstSum) FROM AgrObjLst l WHERE l.AgrCode=t.Id AND COALESCE(l.HstCode,0)=0"
      " AND CASE WHEN COALESCE(l.ClcAlways,0)=0 THEN (l.SqnStat & 10)=0"
      " ELSE (l.SqnStat & 3)<>3 AND (l.SqnStat & 240)<>48 AND (l.SqnStat & 12)<>12 END)::NUMERIC(19,4) END AS LstSum) v"
      " CROSS JOIN LATERAL (SELECT CASE WHEN s.HstKey IS NULL THEN h.TaxSum ELSE s.TaxSum END::NUMERIC(19,4) AS TaxSum,"
      " CASE WHEN s.HstKey IS NULL THEN h.TaxRate ELSE s.TaxRate END AS TaxRate) x;"
      "DROP TABLE tmp_agh;"
      "ALTER TABLE tmp_agh_rows RENAME TO tmp_agh"));
  // Has to follow the rebuild of tmp_agh: before it the table holds bare keys without versions,
  // some of which may name no agreement.
  MarkExported(4, agh, true);
  // The agreements, the triggers and the references of the objects and triggers.
  BodyReady(11);

  Log(U("Зачитываем участки"));
  // A null or zero code means no reference. Dropping this filter would put a key 0 into the
  // reference tables.
  const QString nz = QStringLiteral(" WHERE COALESCE(%1,0)<>0");
  AddKeys(QStringLiteral("tmp_plot"), QStringLiteral("Id"), 0, QStringLiteral("PrtCode"), tco + nz.arg(QStringLiteral("PrtCode")));
  AddKeys(QStringLiteral("tmp_plot"), QStringLiteral("Id"), 1, QStringLiteral("SbdCode"), srb + nz.arg(QStringLiteral("SbdCode")));
  // The keys were inserted first and the names are filled in now. A key without a row in reference
  // stays in the table and is sent with an empty name and a NULL Del.
  Exec(QStringLiteral("UPDATE tmp_plot t SET Del=r.del, Name=r.name FROM reference r WHERE r.code=t.Id"));

  Log(U("Зачитываем физ.лица"));
  // What OwnCode and CorCode point to depends on Kind: with 2 the key belongs to Flat, with 1 to
  // Firm. Without the condition a firm's key would be looked up among the persons, where the same
  // number may be somebody else.
  AddKeys(QStringLiteral("tmp_flat"), QStringLiteral("Id"), 0, QStringLiteral("OwnCode"), tco + nz.arg(QStringLiteral("OwnCode")) + QStringLiteral(" AND Kind=2"));
  AddKeys(QStringLiteral("tmp_flat"), QStringLiteral("Id"), 1, QStringLiteral("CorCode"), agh + nz.arg(QStringLiteral("CorCode")) + QStringLiteral(" AND Kind=2"));
  Exec(QStringLiteral("UPDATE tmp_flat t SET Del=f.del, FIO=f.FIO, Address=f.Address, Passport=f.Passport, Phone=f.Phone"
                      " FROM Flat f WHERE f.keycnt=t.Id"));

  Log(U("Зачитываем сотрудников"));
  AddKeys(QStringLiteral("tmp_emp"), QStringLiteral("Id"), 0, QStringLiteral("MntCode"), srb + nz.arg(QStringLiteral("MntCode")));
  AddKeys(QStringLiteral("tmp_emp"), QStringLiteral("Id"), 1, QStringLiteral("DmnCode"), srb + nz.arg(QStringLiteral("DmnCode")));
  // The name is put together by an SQL expression over the columns of e, hence the alias passed
  // with its dot. Passport and phone are cut to the widths that ComEmployee declares.
  Exec(QStringLiteral("UPDATE tmp_emp t SET Del=e.del, FIO=") + SqlPersonNameExpr(QStringLiteral("e.")) +
       QStringLiteral(", Passport=left(e.Passport,140), Phone=left(e.Phone,30), SbdCode=e.SbdCode, FlgRsp=e.FlgRsp"
                      " FROM Employee e WHERE e.keyemp=t.Id"));

  Log(U("Зачитываем юр.лица"));
  AddKeys(QStringLiteral("tmp_firm"), QStringLiteral("Id"), 0, QStringLiteral("OwnCode"), tco + nz.arg(QStringLiteral("OwnCode")) + QStringLiteral(" AND Kind=1"));
  // No condition on Kind here, unlike the owner's key: WhoSrvCode is looked up in Firm whatever
  // the object is. ComWhoSrv is later limited to the firms gathered in this table.
  AddKeys(QStringLiteral("tmp_firm"), QStringLiteral("Id"), 1, QStringLiteral("WhoSrvCode"), tco + nz.arg(QStringLiteral("WhoSrvCode")));
  AddKeys(QStringLiteral("tmp_firm"), QStringLiteral("Id"), 2, QStringLiteral("CorCode"), agh + nz.arg(QStringLiteral("CorCode")) + QStringLiteral(" AND Kind=1"));
  Exec(QStringLiteral("UPDATE tmp_firm t SET Del=f.del, Name=f.name, FullName=f.FullName, Country=f.Country, City=f.City,"
                      " Account=f.Account, NameBank=f.NameBank, Mfo=f.MFO, Kabank=f.Kabank, Inn=f.Inn, Okonh=f.OKONH,"
                      " Okpo=f.OKPO, Address=f.address, Phone=f.Phone, FIO=f.FIO, BranchBank=f.BranchBank, KPP=f.KPP,"
                      " SubAccount=f.SubAccount, Prim=f.Prim FROM Firm f WHERE f.code=t.Id"));

  Log(U("Зачитываем виды охраны"));
  AddKeys(QStringLiteral("tmp_mns"), QStringLiteral("Id"), 0, QStringLiteral("MnsCode"), srb + nz.arg(QStringLiteral("MnsCode")));
  // A kind may be linked to several units; MIN picks one, so the single CodeIzm column has a
  // definite value. Links to units absent from reference are ignored. ComEdIzm then takes its rows
  // from these codes.
  Exec(QStringLiteral("UPDATE tmp_mns t SET Del=r.del, Name=r.name,"
                      " CodeIzm=(SELECT MIN(l.DstId) FROM TblToTbl l JOIN reference e ON e.code=l.DstId"
                      " WHERE l.SrcTbl='mnsref' AND l.SrcId=t.Id AND l.DstTbl='EdIzm') FROM reference r WHERE r.code=t.Id"));

  Log(U("Зачитываем удаленные"));
  // A deletion is sent if it has no mark or if it is dated after the export that marked it. Marks
  // of kind 3 are keyed by Inc, the number of the deletion record, and not by RecId, which can
  // repeat between tables.
  Exec(QStringLiteral("INSERT INTO tmp_del (Inc, RecId, TableId, DelDate) SELECT d.Inc, d.RecId, d.TableId, d.DelDate"
                      " FROM AmbDelRec d LEFT JOIN AgrExpRec e ON e.Kind=3 AND e.Id=d.Inc"
                      " WHERE e.Id IS NULL OR e.ExpDate<d.DelDate"));
  MarkExported(3, QStringLiteral("tmp_del"), false);
}

// Returns false without an exception in three cases: the folder cannot be created, the user keeps
// an existing file, or there is nothing to send. Other failures throw after the work file is
// removed and the transaction, if still open, is rolled back.
bool TCouToMainExport::BuildPackage(const QString& FileName) {
  if (Query->DatabaseName().isEmpty()) Query->SetDatabaseName(CurrentDatabaseName());
  // The package speaks for one district: known before anything is gathered or asked.
  const int branch = BranchRegionCode(Query.get());
  const QFileInfo info(FileName);
  const QString folder = info.path();
  if (!folder.isEmpty() && folder != QLatin1String(".") && !QDir().mkpath(folder)) {
    ShowError(U("Невозможно создать папку \"%1\".").arg(folder));
    return false;
  }
  if (QFile::exists(FileName)) {
    if (!AskYesNo(U("Файл \"%1\" существует! Переписать?").arg(FileName), QString(), true)) return false;
    // QFile::rename does not overwrite, so an existing file has to be gone before the finished
    // package can take its name.
    QFile::remove(FileName);
  }
  // The marks, the body and the package stand or fall together: the marks are committed only
  // once the package is in place under its own name, and one export runs at a time.
  const QString part = FileName + QStringLiteral(".part");
  HasData = false;
  bool open = false;
  std::unique_ptr<QFile> pkg;
  std::unique_ptr<TLhcStreamPacker> packer;
  try {
    Exec(QStringLiteral("BEGIN"));
    open = true;
    // Stands before the first reading of the marks, since they decide what is gathered; two runs
    // reading them side by side would pick the same rows.
    Exec(QStringLiteral("SELECT AmbSerialize('AgrExpRec export')"));
    // A first export sorts and hashes hundreds of thousands of work rows: in memory, not on disk.
    // Its statements are few, large and plain: compiling them takes longer than running them.
    Exec(QStringLiteral("SET LOCAL work_mem='64MB'; SET LOCAL jit=off"));
    Exec(QString::fromLatin1(kWorkTables));
    // The package's head, then its body, each table read once its work table is final and
    // coded while the server gathers the next ones.
    pkg = std::make_unique<QFile>(part);
    if (!pkg->open(QIODevice::WriteOnly | QIODevice::Truncate)) throw EAmbError(U("Невозможно создать файл ") + part);
    int y, m, d, h, n, s, ms;
    ExportDate.DecodeDateTime(y, m, d, h, n, s, ms);
    // The opening word is written bare, nine bytes without a length; the strings after it carry
    // one. The header stays uncoded, and the packer is attached to the file only behind EndHeader.
    if (pkg->write("BegHeader", 9) != 9) throw EAmbError(U("Ошибка записи в файл ") + part);
    PutString(*pkg, QStringLiteral("Ver=1"));
    PutString(*pkg, QString::asprintf("Date=%.2d.%.2d.%.4d", d, m, y));
    PutString(*pkg, QString::asprintf("Time=%.2d:%.2d:%.2d", h, n, s));
    PutString(*pkg, QStringLiteral("Branch=") + QString::number(branch));
    PutString(*pkg, QStringLiteral("EndHeader"));
    packer = std::make_unique<TLhcStreamPacker>(*pkg);
    TBodyWriter out(*packer);
    QByteArray row;
    // Counts the tables already in the package and keeps its value between calls of writeBody.
    // Each call goes on from there up to Upto, not including it: after calls with 1 and 2, a call
    // with 11 writes entries 2 to 10.
    size_t written = 0;
    const auto writeBody = [&](size_t Upto) {
      // The body's rows come as the server's text straight from the session's connection (its
      // work tables live there), each formatted into one byte string.
      Query->Close();
      TAmbVirtualDatabase* db = Query->Connection();
      if (!db || !db->Handle()) throw EAmbError(U("Нет соединения с базой ") + Query->DatabaseName());
      // The query below goes directly to libpq, whose PQexec throws away unread results of an
      // earlier asynchronous command. Anything still pending on the connection is therefore
      // completed first.
      db->FinishPending();
      PGconn* conn = db->Handle();
      for (; written < Upto; ++written) {
        const TBodyTable& t = BodyTables()[written];
        const QString name = QString::fromLatin1(t.Name);
        Log(U("Зачитываем ") + name);
        const std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(conn, BodySql(t).toUtf8().constData()), &PQclear);
        // A null result means that libpq could not make one at all, so the message then comes from
        // the connection; otherwise the result holds its own. The smart pointer clears the result
        // in both cases and also when a later write throws.
        if (!r || PQresultStatus(r.get()) != PGRES_TUPLES_OK)
          throw EAmbError(QString::fromUtf8(r ? PQresultErrorMessage(r.get()) : PQerrorMessage(conn)).trimmed());
        const int rows = PQntuples(r.get());
        Log(U("Сохраняем ") + QString::number(rows) + U(" записей таблицы ") + name);
        // Each table goes out as four framed sections: name, CREATE text, field list and rows.
        // Every tag, script line and row is a length-prefixed string of its own. A table without
        // rows still gets all its sections, so the package keeps the same set of tables.
        out.Put(QStringLiteral("<TableName>"));
        out.Put(QLatin1Char('#') + name);
        out.Put(QStringLiteral("</TableName>"));
        out.Put(QStringLiteral("<TableCreate>"));
        out.Put(QStringLiteral("CREATE TABLE #") + name + QLatin1Char('('));
        for (int i = 0; i < int(t.Columns.size()); ++i) out.Put(CreateScriptLine(t, i));
        out.Put(QStringLiteral(")"));
        out.Put(QStringLiteral("</TableCreate>"));
        out.Put(QStringLiteral("<Fields>"));
        QStringList names;
        for (const TBodyColumn& c : t.Columns) names << QString::fromLatin1(c.Name);
        out.Put(names.join(QLatin1Char(',')));
        out.Put(QStringLiteral("</Fields>"));
        out.Put(QStringLiteral("<DataSet>"));
        const int cols = int(t.Columns.size());
        for (int k = 0; k < rows; ++k) {
          row.clear();
          for (int i = 0; i < cols; ++i) {
            if (i) row += ',';
            AppendValue(row, t.Columns[size_t(i)].Kind, PQgetvalue(r.get(), k, i), PQgetlength(r.get(), k, i),
                        PQgetisnull(r.get(), k, i));
          }
          out.PutUtf8(row);
        }
        if (rows > 0) HasData = true;
        out.Put(QStringLiteral("</DataSet>"));
      }
      // The tail of the buffer goes to the packer at the end of each call; after the last call
      // nothing else would push it out.
      out.Flush();
    };
    CollectObjects();
    Collect(writeBody);
    // Writes the entries that Collect did not report as ready: the plots, persons, staff, firms,
    // kinds, units and deletions, final only when it has returned.
    writeBody(BodyTables().size());
    // Table frames without rows do not count as data. The rollback also undoes the marks, although
    // with no rows there is little to undo.
    if (!HasData) {
      Log(U("Нет данных для отправки"));
      packer.reset();
      pkg.reset();
      QFile::remove(part);
      Exec(QStringLiteral("ROLLBACK"));
      return false;
    }
    Log(U("Пакуем"));
    // Finish ends the coded stream and needs the file open, so it comes before the flush. The
    // packer works on the file by reference and is destroyed before it.
    packer->Finish();
    packer.reset();
    if (!pkg->flush()) throw EAmbError(U("Ошибка записи в файл ") + part);
    pkg->close();
    if (!QFile::rename(part, FileName)) throw EAmbError(U("Невозможно переименовать файл ") + part);
    // Cleared before the commit, so that a commit that fails is not answered with a rollback. The
    // removal in the handler then finds no .part file, because the package already has its final
    // name.
    open = false;
    // A failed commit leaves the package to be delivered and its rows to be sent again.
    Exec(QStringLiteral("COMMIT"));
    return true;
  } catch (...) {
    // The packer goes before the file it writes to, and the file is closed before it is removed.
    Query->Close();
    packer.reset();
    pkg.reset();
    QFile::remove(part);
    if (open) {
      try {
        // A rollback can fail as well, for instance on a lost connection. That error is swallowed
        // so that the rethrow below reports the first one.
        Exec(QStringLiteral("ROLLBACK"));
      } catch (...) {
      }
    }
    throw;
  }
}

// Returns false only when the user declines or no target path is set. True means that the run went
// through, even if a delivery failed; ResultText and Error tell these apart. The text starts as
// the failure message and is replaced on the way.
bool TCouToMainExport::Run(QString& ResultText) {
  Error = false;
  ResultText = U("Были ошибки");
  if (!AskYesNo(U("Экспортируем данные?"), QString(), true)) return false;
  if (GetTargetPath().trimmed().isEmpty()) {
    if (!ShowExportSettings()) return false;
    if (GetTargetPath().trimmed().isEmpty()) {
      ResultText = U("Не настроен путь экспорта!");
      ShowError(ResultText);
      return false;
    }
  }
  TGridMessage* log = TGridMessage::Start(U("Экспорт данных"), true, false, true);
  if (log) {
    log->EClose->setChecked(false);
    log->EClose->setVisible(false);
    log->BtnBreak->setText(U("Закрыть"));
  }
  try {
    if (Query->DatabaseName().isEmpty()) Query->SetDatabaseName(CurrentDatabaseName());
    // A Clock that is set replaces the server's time. Otherwise the server is asked for its local
    // time in whole seconds, which is also as fine as the package name goes.
    if (Clock) {
      ExportDate = Clock();
    } else {
      Query->Close();
      RunQueryLines(Query.get(), true, {QStringLiteral("SELECT LOCALTIMESTAMP(0)")});
      ExportDate = Query->Fields(0)->AsDateTime();
      Query->Close();
    }
    const QString folder = TempFolder();
    // The result is left aside on purpose of the next step: packages from earlier runs may still
    // lie in the folder and are sent even if this run produced none.
    BuildPackage(QDir(folder).filePath(PackageName(ExportDate)));
    // Sorted by name, which means oldest first. An unfinished package ends in .part and does not
    // match the mask.
    QStringList files = QDir(folder).entryList({QStringLiteral("*.Tco")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
      ResultText = U("Нет файлов для отправки");
      Log(ResultText);
      return true;
    }
    TCopyFileCou_ copier(this);
    copier.SourceFolder = folder;
    copier.Destination = GetTargetPath();
    copier.ConnectionParams = GetOptions();
    copier.ProxyParams = GetProxy();
    copier.WriteMd5 = true;
    copier.DeleteAfterSend = true;
    for (const QString& f : files) {
      copier.FileName = f;
      // The first failure ends the loop, so no later package overtakes the one that failed. Files
      // not reached stay in the folder and are found again by the next run.
      if (!copier.Send()) {
        Log(U("Ошибка"));
        Error = true;
        break;
      }
    }
    if (!Error) ResultText = U("Полный успех");
    Log(ResultText);
    TGridMessage::Finish();
    return true;
  } catch (...) {
    TGridMessage::FreeLog();
    throw;
  }
}

// A warning sets Error without stopping the loop: the remaining files are still sent, but the run
// no longer reports full success.
void TCopyFileCou_::ReportWarning(const QString& Text) {
  FExport->Log(Text);
  FExport->Error = true;
}
void TCopyFileCou_::ReportInfo(const QString& Text) { FExport->Log(Text); }

// The result text is dropped here, because Run has already logged it or shown it where the user
// needs it. The returned flag does not say that every package was delivered.
bool ExportChangedToMain() {
  TCouToMainExportChg e;
  QString result;
  return e.Run(result);
}

// The keys are copied into the export, while the grid is read only if Keys is empty, to find its
// current row.
bool ExportMarkedToMain(TDataSet* Grid, const QList<int>& Keys) {
  TCouToMainExportGrid e(Grid, Keys);
  QString result;
  return e.Run(result);
}
