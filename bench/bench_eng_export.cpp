// eng's export to the main office on the office data set (50,000 objects and flats) with
// 200,000 alarm triggers: the LZHUF coder's throughput on a body of such rows, and a first
// export (every row changed) beside hand-written queries of the rows it sends, coded the same.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "CouToMainExport.h"
#include "LhcPack.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Verdict.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>

#include <libpq-fe.h>
extern "C" {
#include <lhasa.h>
}

namespace {

// Keeps the export's files in a folder of the caller's choice and notes where the coding of the
// body begins. That point is found by matching one log message exactly: if the text never comes,
// PackFrom stays 0 and the whole run counts as coding.
class TBenchExport : public TCouToMainExportChg {
public:
  QString Folder;
  // Must be started before BuildPackage, since Log reads it during the run.
  QElapsedTimer Clock;
  double PackFrom = 0;  // ms into the run when the body went to the coder
  QString GetTempPath() override { return Folder; }
  void Log(const QString& Text) override {
    if (Text == QString::fromUtf8("Пакуем")) PackFrom = Clock.nsecsElapsed() / 1e6;
  }
  void ShowError(const QString& Text) override { std::fprintf(stderr, "%s\n", qPrintable(Text)); }
};

// Rows as the body holds them: quoted names, keys and dates.
QByteArray BodyLike(int Bytes) {
  QByteArray b;
  // Whole rows are added until the length is reached or passed. Row 301 gets the key
  // 0x000000000000112d (4096 + 301), then 1 (301 % 300) and 10 (301 % 97): the text repeats in
  // part, yet no two rows are equal.
  for (int i = 0; b.size() < Bytes; ++i)
    b += QStringLiteral("0x%1,%2,0,1,0,1,'ул. Ленина, д. %3','%4',15,'03/01/2025',NULL,16,1.5\n")
             .arg(4096 + i, 16, 16, QLatin1Char('0'))
             .arg(i)
             .arg(i % 300)
             .arg(i % 97)
             .toUtf8();
  // Cuts the last row short where needed, so the size is exactly Bytes.
  return b.left(Bytes);
}


// What a body holds: its rows per table and its size.
struct TBodyShape {
  // A table without rows still has an entry of 0, which keeps an empty table apart from an absent
  // one.
  std::map<QString, int> Rows;
  qint64 Size = 0;
};

// The length-prefixed strings of a body, counted per table between <DataSet> and </DataSet>.
TBodyShape ShapeOf(const QByteArray& Body) {
  // One pass with two pieces of state: the last table name seen and whether the walk is between
  // the data markers. A name is looked for outside the data only, so a row that begins with '#'
  // still counts as a row.
  TBodyShape s;
  s.Size = Body.size();
  QString table;
  bool inData = false;
  for (qsizetype at = 0; at + 4 <= Body.size();) {
    const auto* p = reinterpret_cast<const unsigned char*>(Body.constData() + at);
    // The length is little-endian: 0A 00 00 00 is 10, the length of "</DataSet>". The top byte is
    // widened to unsigned before its shift, because shifting it as an int could overflow.
    const qint32 n = qint32(p[0] | p[1] << 8 | p[2] << 16 | quint32(p[3]) << 24);
    const QByteArray v = Body.mid(at + 4, n);
    at += 4 + n;
    if (v == "<DataSet>") {
      inData = true;
      s.Rows[table] = 0;
    } else if (v == "</DataSet>") {
      inData = false;
    } else if (inData) {
      ++s.Rows[table];
    } else if (v.startsWith('#')) {
      table = QString::fromLatin1(v.mid(1));
    }
  }
  return s;
}

// The read position ReadPacked keeps between calls. Data is borrowed, so the array must outlive
// the decoder.
struct TReadState {
  const QByteArray* Data;
  qsizetype Pos;
};

// The decoder's input callback: it hands over at most what is left and moves the position on. At
// the end it returns 0, which tells the decoder that there is no more input.
size_t ReadPacked(void* Buffer, size_t Length, void* User) {
  auto* s = static_cast<TReadState*>(User);
  const size_t n = std::min<size_t>(Length, size_t(s->Data->size() - s->Pos));
  std::memcpy(Buffer, s->Data->constData() + s->Pos, n);
  s->Pos += qsizetype(n);
  return n;
}

// The body of a package: after "BegHeader" and its strings up to "EndHeader", the "@LHC"
// head (size, CRC) and the LZHUF stream, which liblhasa's "-lh1-" decoder reads.
QByteArray UnpackedBody(const QByteArray& Package) {
  const qsizetype at = Package.indexOf("@LHC");
  if (!Package.startsWith("BegHeader") || at < 0) throw std::runtime_error("not a package");
  const auto* h = reinterpret_cast<const unsigned char*>(Package.constData() + at + 4);
  // The size of the body once unpacked, given to the decoder below as the length at which its
  // output stops.
  const size_t size = size_t(h[0] | h[1] << 8 | h[2] << 16 | quint32(h[3]) << 24);
  // The stream starts 12 bytes after the start of the tag: 4 for "@LHC" itself, 4 for the size and
  // 4 for the CRC.
  const QByteArray packed = Package.mid(at + 12);
  TReadState state{&packed, 0};
  LHADecoder* decoder = lha_decoder_new(lha_decoder_for_name(const_cast<char*>("-lh1-")), &ReadPacked, &state, size);
  QByteArray body;
  uint8_t buffer[65536];
  // Each call yields up to one buffer of text; a result of 0 means the body is complete.
  for (size_t got; (got = lha_decoder_read(decoder, buffer, sizeof(buffer))) > 0;)
    body.append(reinterpret_cast<const char*>(buffer), qsizetype(got));
  lha_decoder_free(decoder);
  return body;
}

// The bare side of a first export: the rows it sends read by one hand-written query per body
// table (the file's own text forms of versions, dates and sums made by the server, the text in
// the file's code page through the connection's client encoding), each row its values joined
// by commas, and the body coded by the same LZHUF coder. A package is the product of the export
// and its coder's cost is the file format's, not the system's overhead, so it belongs on both
// sides; the body is checked against the package's before any timing.
const char* const kDay = "'2025-05-06'::timestamp";

struct TBareTable {
  const char* Name;
  int Columns;
  QString Sql;  // empty: a table no first export fills
};

// The order matters: BareBody pairs the tables with the package's heads by index, and main stops
// if the names at an index differ.
std::vector<TBareTable> BareTables() {
  // Wraps a column in the file's date form. A NULL date stays NULL and ends up as an empty value
  // between two commas.
  const QString dt = QStringLiteral("to_char(%1,'MM/DD/YYYY HH24:MI:SS.MS')");
  const auto d = [&](const char* c) { return dt.arg(QLatin1String(c)); };
  // Sixteen upper-case hex digits with leading zeros: a TimeStamp of 43981 becomes
  // 000000000000ABCD. The argument is the table or its alias.
  const QString ver = QStringLiteral("upper(lpad(to_hex(%1.TimeStamp),16,'0'))");
  // Takes the column and the table that use the reference. A code with no reference row yields no
  // row here, unlike the queries below that start from a key list k and LEFT JOIN the names.
  const QString ref = QStringLiteral("SELECT DISTINCT code, del, name FROM reference WHERE code IN (SELECT %1 FROM %2) ORDER BY 1,2");
  const QString refShifr =
      QStringLiteral("SELECT DISTINCT code, del, shifr, name FROM reference WHERE code IN (SELECT %1 FROM %2) ORDER BY 1,2");
  // Firms come from three columns; UNION drops the repeats, and the COALESCE tests drop zero and
  // NULL. Owners and agreement parties count here with Kind=1 only; those of Kind=2 go to ComFlat.
  const QString firmKeys = QStringLiteral(
      "SELECT OwnCode FROM EngObj WHERE COALESCE(OwnCode,0)<>0 AND Kind=1 UNION SELECT WhoSrvCode FROM EngObj"
      " WHERE COALESCE(WhoSrvCode,0)<>0 UNION SELECT CorCode FROM AgrHdr WHERE COALESCE(CorCode,0)<>0 AND Kind=1");
  // The column must be called Id, because codeIzm refers to k.Id.
  const QString mnsKeys = QStringLiteral("SELECT DISTINCT MnsCode AS Id FROM EngSrb WHERE COALESCE(MnsCode,0)<>0");
  // Works only inside a query whose key list has the alias k. MIN settles several links to one
  // value: with DstId 5 and 9 it gives 5. With no link it gives NULL.
  const QString codeIzm = QStringLiteral(
      "(SELECT MIN(l.DstId) FROM TblToTbl l JOIN reference e ON e.code=l.DstId WHERE l.SrcTbl='mnsref' AND l.SrcId=k.Id"
      " AND l.DstTbl='EdIzm')");
  // LEFT JOIN LATERAL with LIMIT 1 takes the latest history row of an object and keeps objects
  // that have none. In the agreement sums, a pending line with SqnStat 10 is left out when
  // ClcAlways is 0 (10 & 10 is not 0), but counts when it is 1: 10 & 3 is 2, 10 & 240 is 0 and 10
  // & 12 is 8.
  return {
      {"ComEngObj", 28,
       QStringLiteral("SELECT %1, o.ObjKey, 0, o.Kind, o.MHIG, o.FlgRoom, o.Name, o.OwnCode, o.WhoSrvCode, o.TwnCode, o.RgnCode,"
                      " o.StrCode, o.PrtCode, o.BldNum, o.FlrNum, o.AprNum, o.EntNum, %2, NULL, %3, %4, o.PcnCode, o.InspNum,"
                      " o.Porsh, o.Penetrate, o.Comm, COALESCE(h.ObjStat,0), ROUND(g.Wgh::numeric,3) FROM EngObj o"
                      " LEFT JOIN LATERAL (SELECT h.ObjStat FROM EngHst h WHERE h.ObjCode=o.ObjKey AND COALESCE(h.CluCode,0)=0"
                      " AND h.HstDate<=%5 ORDER BY h.HstDate DESC, h.HstKey DESC LIMIT 1) h ON true"
                      " LEFT JOIN LATERAL (SELECT g.Wgh FROM EngObjHst g WHERE g.ObjCode=o.ObjKey AND g.GrpCode=g.HstKey"
                      " ORDER BY g.HstDate DESC NULLS LAST, g.HstKey DESC LIMIT 1) g ON true ORDER BY o.TimeStamp, o.ObjKey")
           .arg(ver.arg(QLatin1String("o")), d("o.BegDate"), d("o.MountDate"), d("o.RepairDate"), QLatin1String(kDay))},
      {"ComTcoByAgh", 3,
       QStringLiteral("SELECT m.EngObjCode, o.AgrCode, MAX(o.ObjKey) FROM EngObjCluMns m JOIN EngObj t ON t.ObjKey=m.EngObjCode"
                      " JOIN AgrObj o ON o.ObjKey=m.AgrObjLstCode JOIN AgrHdr h ON h.AgrKey=o.AgrCode"
                      " WHERE COALESCE(m.EngCluCode,0)=0 AND COALESCE(h.CorCode,0)<>0 GROUP BY 1,2 ORDER BY 1,2")},
      // Unsigned agreements sum their pending lines; signed ones take the tax of their history row.
      {"ComAgrHdr", 24,
       QStringLiteral("SELECT %1, h.AgrKey, h.Kind, h.TypeCode, h.AgrNum, h.Account, h.CorCode, %2, %3, %4, h.CurStat, %5,"
                      " ROUND(l.v,2), ROUND(h.Fine::numeric,2), h.FineDay, ROUND(h.ErrFine::numeric,2),"
                      " ROUND(h.CostOrder::numeric,2), ROUND(x.TaxSum::numeric,2), ROUND(x.TaxRate::numeric,3),"
                      " ROUND(COALESCE(l.v,0)+COALESCE(x.TaxSum::numeric,0),2), h.Agreesms, h.Phonesms, h.Agreeemail, h.EmailAddress"
                      " FROM AgrHdr h LEFT JOIN AgrHst s ON COALESCE(h.HstCode,0)<>0 AND s.AgrCode=h.AgrKey AND s.HstKey=h.HstCode"
                      " CROSS JOIN LATERAL (SELECT CASE WHEN s.HstKey IS NULL THEN h.TaxSum ELSE s.TaxSum END AS TaxSum,"
                      " CASE WHEN s.HstKey IS NULL THEN h.TaxRate ELSE s.TaxRate END AS TaxRate) x"
                      " CROSS JOIN LATERAL (SELECT CASE WHEN COALESCE(h.HstCode,0)<>0 THEN h.LstSum::numeric ELSE"
                      " (SELECT SUM(l.LstSum)::numeric FROM AgrObjLst l WHERE l.AgrCode=h.AgrKey AND COALESCE(l.HstCode,0)=0"
                      " AND CASE WHEN COALESCE(l.ClcAlways,0)=0 THEN (l.SqnStat & 10)=0 ELSE (l.SqnStat & 3)<>3"
                      " AND (l.SqnStat & 240)<>48 AND (l.SqnStat & 12)<>12 END) END AS v) l ORDER BY h.TimeStamp, h.AgrKey")
           .arg(ver.arg(QLatin1String("h")), d("h.BegDate"), d("h.SgnDate"), d("h.CurDate"), d("h.EndDate"))},
      {"ComEngSrb", 15,
       QStringLiteral("SELECT %1, SrbKey, %2, Kind, AgrCode, ObjCode, MnsCode, MntCode, SbdCode, DmnCode, LmpCode, CauCode,"
                      " CauComm, SrcComm, FlgDraft FROM EngSrb ORDER BY TimeStamp, SrbKey")
           .arg(ver.arg(QLatin1String("EngSrb")), d("SrbDate"))},
      {"ComAgrType", 3,
       QStringLiteral("SELECT DISTINCT KeyAgrType, 0, Name FROM AgrType WHERE KeyAgrType IN (SELECT TypeCode FROM AgrHdr)"
                      " AND COALESCE(Agr_id,0)=0 ORDER BY 1,2")},
      {"ComCity", 3, ref.arg(QStringLiteral("TwnCode"), QStringLiteral("EngObj"))},
      {"ComRegion", 3, ref.arg(QStringLiteral("RgnCode"), QStringLiteral("EngObj"))},
      {"ComStreet", 3, ref.arg(QStringLiteral("StrCode"), QStringLiteral("EngObj"))},
      {"ComPcn", 3, ref.arg(QStringLiteral("PcnCode"), QStringLiteral("EngObj"))},
      {"ComLampState", 3, ref.arg(QStringLiteral("LmpCode"), QStringLiteral("EngSrb"))},
      {"ComCauSrb", 4, refShifr.arg(QStringLiteral("CauCode"), QStringLiteral("EngSrb"))},
      {"ComPlot", 3,
       QStringLiteral("SELECT k.Id, r.del, r.name FROM (SELECT PrtCode AS Id FROM EngObj WHERE COALESCE(PrtCode,0)<>0 UNION"
                      " SELECT SbdCode FROM EngSrb WHERE COALESCE(SbdCode,0)<>0) k LEFT JOIN reference r ON r.code=k.Id ORDER BY 1,2")},
      {"ComFlat", 6,
       QStringLiteral("SELECT k.Id, f.del, f.FIO, f.Address, f.Passport, f.Phone FROM (SELECT OwnCode AS Id FROM EngObj"
                      " WHERE COALESCE(OwnCode,0)<>0 AND Kind=2 UNION SELECT CorCode FROM AgrHdr WHERE COALESCE(CorCode,0)<>0"
                      " AND Kind=2) k LEFT JOIN Flat f ON f.keycnt=k.Id ORDER BY 1,2")},
      {"ComEmployee", 7,
       QStringLiteral("SELECT k.Id, e.del, RTRIM(e.Family)||' '||RTRIM(COALESCE(e.Name,''))||' '||RTRIM(COALESCE(e.Patronymic,'')),"
                      " NULL, NULL, NULL, NULL FROM (SELECT MntCode AS Id FROM EngSrb WHERE COALESCE(MntCode,0)<>0 UNION"
                      " SELECT DmnCode FROM EngSrb WHERE COALESCE(DmnCode,0)<>0) k LEFT JOIN Employee e ON e.keyemp=k.Id ORDER BY 1,2")},
      {"ComFirm", 20,
       QStringLiteral("SELECT k.Id, f.del, f.name, f.FullName, f.Country, f.City, f.Account, f.NameBank, f.MFO, f.Kabank, f.Inn,"
                      " f.OKONH, f.OKPO, f.address, f.Phone, f.FIO, f.BranchBank, f.KPP, f.SubAccount, f.Prim FROM (%1) k(Id)"
                      " LEFT JOIN Firm f ON f.code=k.Id ORDER BY 1,2")
           .arg(firmKeys)},
      {"ComWhoSrv", 2,
       QStringLiteral("SELECT DISTINCT FrmCode, FGUP FROM EngWhoSrv WHERE FrmCode IN (%1) ORDER BY 1,2").arg(firmKeys)},
      {"ComMns", 4,
       QStringLiteral("SELECT k.Id, r.del, r.name, %1 FROM (%2) k LEFT JOIN reference r ON r.code=k.Id ORDER BY 1,2")
           .arg(codeIzm, mnsKeys)},
      {"ComEdIzm", 4,
       refShifr.arg(QStringLiteral("CodeIzm"), QStringLiteral("(SELECT %1 AS CodeIzm FROM (%2) k) c").arg(codeIzm, mnsKeys))},
      // The employees' subdivisions are never read, so none is sent.
      {"ComSbd", 3, QString()},
      {"ComDel", 2, QStringLiteral("SELECT DISTINCT RecId, TableId FROM AmbDelRec ORDER BY 1,2")},
  };
}

// Writes the form ShapeOf and HeadsOf read: a four-byte little-endian length, then the bytes with
// no terminator. For N = 300 the prefix is 2C 01 00 00.
void PutBare(QByteArray& Body, const char* S, int N) {
  const char len[4] = {char(N & 0xFF), char((N >> 8) & 0xFF), char((N >> 16) & 0xFF), char((N >> 24) & 0xFF)};
  // The count is passed explicitly because the prefix usually holds zero bytes.
  Body.append(len, 4);
  Body.append(S, N);
}

// The bare body: each table's name, create script and field list as the file has them, then
// its rows.
QByteArray BareBody(PGconn* Conn, const std::vector<TBareTable>& Tables, const QStringList& Heads) {
  QByteArray body;
  QByteArray row;
  for (size_t t = 0; t < Tables.size(); ++t) {
    // Undoes the join made by HeadsOf. The last string of a head is "<DataSet>", so whatever
    // follows it is read back as rows.
    for (const QString& h : Heads[qsizetype(t)].split(QLatin1Char('\n'))) {
      // Latin-1 maps each byte to one character and back, so text in the file's code page passes
      // through HeadsOf and this line unchanged.
      const QByteArray b = h.toLatin1();
      PutBare(body, b.constData(), int(b.size()));
    }
    // A table without a query still gets its head and closing marker, and so counts as present
    // with 0 rows.
    if (!Tables[t].Sql.isEmpty()) {
      // The result is freed on the throw below as well. A null result is covered too: libpq
      // reports it as a fatal error, not as PGRES_TUPLES_OK.
      const std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(Conn, Tables[t].Sql.toUtf8().constData()), &PQclear);
      if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) throw std::runtime_error(PQresultErrorMessage(r.get()));
      const int rows = PQntuples(r.get()), cols = PQnfields(r.get());
      for (int k = 0; k < rows; ++k) {
        row.clear();
        for (int i = 0; i < cols; ++i) {
          if (i) row += ',';
          // A NULL has length 0, so it leaves nothing between its commas and the number of values
          // in a row stays the same.
          row.append(PQgetvalue(r.get(), k, i), PQgetlength(r.get(), k, i));
        }
        PutBare(body, row.constData(), int(row.size()));
      }
    }
    PutBare(body, "</DataSet>", 10);
  }
  return body;
}

// The strings before each table's rows, one a line, taken from the package's body.
QStringList HeadsOf(const QByteArray& Body) {
  QStringList heads;
  QStringList cur;
  for (qsizetype at = 0; at + 4 <= Body.size();) {
    const auto* p = reinterpret_cast<const unsigned char*>(Body.constData() + at);
    const qint32 n = qint32(p[0] | p[1] << 8 | p[2] << 16 | quint32(p[3]) << 24);
    const QByteArray v = Body.mid(at + 4, n);
    at += 4 + n;
    // Has to come before the test below: after a table's rows cur still ends in "<DataSet>", and
    // without this reset the strings of the next table would be skipped as rows.
    if (v == "<TableName>") cur.clear();
    if (!cur.isEmpty() && cur.back() == QLatin1String("<DataSet>")) {
      if (v == "</DataSet>") heads << cur.join(QLatin1Char('\n'));
      continue;
    }
    cur << QString::fromLatin1(v);
  }
  return heads;
}

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunBenchmark<QApplication>(argc, argv, [&] {
    // The coder alone: 8 MB of body-like text.
    const QByteArray source = BodyLike(8 << 20);
    std::vector<double> runs;
    qint64 packed = 0;
    for (int i = 0; i < 3; ++i) {
      // Fresh arrays for each run, so the coder always writes into an empty output.
      QByteArray src = source, dst;
      QBuffer in(&src), out(&dst);
      in.open(QIODevice::ReadOnly);
      out.open(QIODevice::WriteOnly);
      runs.push_back(amb::bench::Ms([&] { PackToLhc(in, out, true); }));
      packed = dst.size();
    }
    const double ms = amb::bench::Median(runs);
    // The size is divided by 1048576, so 8 MB in 4000 ms prints as 2.0 MB/s. The limit of 16000 ms
    // below stands for 0.5 MB/s, at which 30 MB take the minute named there.
    std::printf("LZHUF: %d bytes to %lld bytes in %.0f ms, %.1f MB/s\n", int(source.size()), packed, ms,
                source.size() / 1048576.0 / (ms / 1000.0));
    // The body of a first export of the office data is some 30 MB: a minute at most.
    amb::bench::JudgeAbsolute(QStringLiteral("eng: LZHUF coder, 8 MB of body text"), ms, 16000);

    amb::bench::TBenchCluster cluster;
    amb::pg::PgConnection c(cluster.ConnInfo());
    // Triggers are two minutes apart, so 200,000 of them run from January into October 2024,
    // before the export date. Their objects wrap round at the highest ObjKey. ANALYZE gives the
    // planner statistics that include the new rows.
    c.Exec(QStringLiteral(
        "DELETE FROM ClrRegion; INSERT INTO ClrRegion VALUES (7, 'Филиал');"
        "INSERT INTO EngSrb (SrbDate, Kind, ObjCode, AgrCode, CauCode, CauComm, MntCode, MnsCode)"
        " SELECT TIMESTAMP '2024-01-01' + n * INTERVAL '2 minutes', 1, 1 + n % (SELECT max(ObjKey) FROM EngObj), 0,"
        " n % 7, 'Сработка ' || n, 0, 0 FROM generate_series(1, 200000) n;"
        "ANALYZE EngSrb"));
    const int objects = c.Scalar(QStringLiteral("SELECT count(*) FROM EngObj")).toInt();
    const int triggers = c.Scalar(QStringLiteral("SELECT count(*) FROM EngSrb")).toInt();
    amb::bench::OpenCurrentDatabase(cluster.ConnInfo());
    InstallLibMainHooks();
    QTemporaryDir dir;
    std::printf("first export over %d objects and %d triggers\n", objects, triggers);
    qint64 size = 0;
    std::vector<double> packing;
    QByteArray package;
    // One complete export with a new exporter. It expects the state settle leaves behind, and
    // throws when no package is built.
    const auto exportOnce = [&] {
      TBenchExport e;
      e.Clock.start();
      e.Folder = dir.path();
      // The same day as kDay in the bare queries; the two must change together, or the states
      // would be picked as of different days.
      e.ExportDate = TDateTime::EncodeDate(2025, 5, 6);
      const QString file = QDir(dir.path()).filePath(TCouToMainExport::PackageName(e.ExportDate));
      if (!e.BuildPackage(file)) throw std::runtime_error("no package");
      size = QFileInfo(file).size();
      // The time from the log message to the end of BuildPackage, with the file's size lookup.
      packing.push_back(e.Clock.nsecsElapsed() / 1e6 - e.PackFrom);
      // Only the first package is read back. That happens in the checking run, so the timed runs
      // do not include it.
      if (package.isEmpty()) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("package unreadable");
        package = f.readAll();
      }
    };
    // Emptying AgrExpRec makes the next run a first export again. The date is fixed, so every run
    // uses the same file name, and the old package is removed.
    const auto settle = [&] {
      c.Exec(QStringLiteral("TRUNCATE AgrExpRec"));
      for (const QString& f : QDir(dir.path()).entryList(QDir::Files)) QFile::remove(QDir(dir.path()).filePath(f));
    };
    // A connection of its own, because the client encoding set next holds for the whole session
    // and would also apply to the statements sent through c.
    amb::pg::PgConnection bareConn(cluster.ConnInfo());
    bareConn.Exec(QStringLiteral("SET client_encoding TO 'WIN1251'"));
    const std::vector<TBareTable> tables = BareTables();
    // Filled from the package further down. The bare step captures it by reference and indexes it
    // by table, so it must not run before that.
    QStringList heads;
    qint64 barePacked = 0;
    const auto bare = [&] {
      QByteArray body = BareBody(bareConn.Handle(), tables, heads), dst;
      QBuffer in(&body), out(&dst);
      in.open(QIODevice::ReadOnly);
      out.open(QIODevice::WriteOnly);
      PackToLhc(in, out, true);
      barePacked = dst.size();
    };

    // Both sides must hold the same tables and rows, and bodies of about one size, before any
    // timing: the bare side's values are the server's text, unquoted.
    exportOnce();
    // The package is already in memory, so its file can go; the first timed export then starts
    // from the same state as the later ones.
    settle();
    const QByteArray body = UnpackedBody(package);
    const TBodyShape sent = ShapeOf(body);
    heads = HeadsOf(body);
    // Checked before the loop, which indexes heads by table number.
    if (heads.size() != qsizetype(tables.size())) throw std::runtime_error("the package's tables differ from the bare side's");
    // The newline after the name rules out a longer name that merely starts the same way, and
    // testing index by index checks the order too.
    for (size_t t = 0; t < tables.size(); ++t)
      if (!heads[qsizetype(t)].contains(QLatin1Char('#') + QLatin1String(tables[t].Name) + QLatin1Char('\n')))
        throw std::runtime_error("the package's tables differ from the bare side's");
    const TBodyShape bareShape = ShapeOf(BareBody(bareConn.Handle(), tables, heads));
    // Shows -1 for a table the bare body lacks, then stops at the first difference in rows.
    for (const auto& [table, rows] : sent.Rows) {
      const auto other = bareShape.Rows.find(table);
      std::printf("  %-14s %7d rows, bare %7d\n", qPrintable(table), rows, other == bareShape.Rows.end() ? -1 : other->second);
      if (other == bareShape.Rows.end() || other->second != rows)
        throw std::runtime_error("the bare side reads other rows than the package holds");
    }
    std::printf("  body %lld bytes, bare body %lld bytes\n", sent.Size, bareShape.Size);
    // Equal counts of tables, with each sent table already found, mean the two sets are the same.
    // The sizes may differ by a fifth: for 30,000,000 bytes, 24,000,000 to 36,000,000 pass.
    if (bareShape.Rows.size() != sent.Rows.size() || bareShape.Size < sent.Size * 8 / 10 || bareShape.Size > sent.Size * 12 / 10)
      throw std::runtime_error("the bare body is not the package's body");
    // Drops the checking run, so the median printed at the end covers the judged runs only.
    packing.clear();

    amb::bench::Judge(QStringLiteral("eng: first export of changes to the main office"), amb::bench::kReportGoal, exportOnce,
                      bare, 3, settle);
    std::printf("  package: %lld bytes, its coding %.1f ms of each run (median); bare package %lld bytes\n", size,
                amb::bench::Median(packing), barePacked);
  });
}
