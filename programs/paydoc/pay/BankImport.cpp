/*
 * Reads bank sheets from an Excel workbook and brings bank names and correspondent accounts in the
 * database up to date. TBankWorkbook copies the sheets into memory; ImportBanks picks the mapped
 * columns, reduces the rows to one per BIC, loads them into a temporary table and updates Firm
 * and, if present, AmbBank from it with set-based statements. The work runs in a transaction of
 * its own, or joins one that is already open. Database errors end up in the result's Error and are
 * not thrown on.
 */
#include "BankImport.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "OfficeConvert.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "XLWorkbook.h"

#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QTemporaryDir>
#include <libpq-fe.h>

std::function<void()> BankImportStep;

namespace {

// The result is dropped, so this suits only statements whose outcome is not examined; the COMMIT
// below is run directly for that reason.
void Exec(TAmbDatabase* Db, const char* Sql) { PQclear(PQexec(Db->Handle(), Sql)); }

// Any state other than idle counts, including a transaction that has already failed.
bool InTransaction(TAmbDatabase* Db) {
  return Db && Db->Handle() && PQtransactionStatus(Db->Handle()) != PQTRANS_IDLE;
}

void Run(const QString& Sql) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign(QStringList{Sql});
  q.ExecSQL();
}

}  // namespace

void TBankWorkbook::Open(const QString& FileName) {
  // Clearing first means that an Open that throws early leaves an empty workbook and not the
  // sheets of the previous file.
  FNames.clear();
  FSheets.clear();
  QString file = FileName;
  // The directory is deleted when this object goes out of scope, so it is declared outside the if:
  // the converted copy has to last until LoadFromFile has read it.
  QTemporaryDir tmp;
  // The older binary workbooks are read through the office program's conversion.
  if (!QFileInfo(FileName).suffix().startsWith(QLatin1String("xlsx"), Qt::CaseInsensitive)) {
    if (!tmp.isValid()) throw EAmbError(QStringLiteral("Ошибка соединения с файлом Excel"));
    file = tmp.filePath(QStringLiteral("book.xlsx"));
    ConvertOfficeDocument(FileName, file);
  }
  TXLWorkbook book;
  book.LoadFromFile(file);
  for (int i = 0; i < book.SheetCount(); ++i) {
    FNames << book.SheetName(i);
    FSheets << TBankSheet{book.SheetColumnNames(i), book.SheetRecords(i)};
  }
}

TBankSheet TBankWorkbook::Sheet(int Index) const { return Index >= 0 && Index < FSheets.size() ? FSheets[Index] : TBankSheet(); }

const QList<TBankImportColumn>& BankImportColumns() {
  static const QList<TBankImportColumn> list{{"БИК", "MFO"}, {"Наименование", "Name"}, {"Корсчет", "Kabank"}};
  return list;
}

// Returns the sheet's own spelling, blanks included, because ImportBanks looks the column up by
// its exact name.
QString DefaultBankColumn(const QString& Label, const QStringList& SheetColumns) {
  for (const QString& c : SheetColumns)
    if (c.trimmed() == Label.trimmed()) return c;
  return QString();
}

TBankImportResult ImportBanks(const TBankSheet& Sheet, const TBankImportMap& Map,
                              const std::function<void(const QString&)>& Log) {
  TBankImportResult res;
  const auto log = [&](const QString& Text) {
    if (Log) Log(Text);
  };
  // -1 marks a column that is unmapped or absent from the sheet; cell() below then returns empty
  // text, as it does for a row that is too short.
  const auto column = [&](const QString& Name) { return Name.isEmpty() ? -1 : int(Sheet.Columns.indexOf(Name)); };
  const int cMfo = column(Map.MFO), cName = column(Map.Name), cKabank = column(Map.Kabank);
  struct TBank {
    QString Mfo, Name, Kabank;
    bool HasName, HasKabank;
  };
  // One row per BIC, the last in the sheet; rows without a BIC would touch every entity without one.
  QList<TBank> banks;
  QHash<QString, int> byMfo;
  for (const QStringList& row : Sheet.Rows) {
    const auto cell = [&row](int C) { return C >= 0 && C < row.size() ? row[C].trimmed() : QString(); };
    TBank b{cell(cMfo), cell(cName), cell(cKabank), cName >= 0, cKabank >= 0};
    QStringList values;
    for (int c : {cMfo, cName, cKabank})
      if (c >= 0) values << SqlStrLiteral(cell(c));
    // Logged before the BIC test, so skipped rows appear in the log as well.
    log(values.join(QLatin1Char(',')));
    if (b.Mfo.isEmpty()) {
      ++res.Skipped;
      continue;
    }
    // A repeated BIC overwrites the earlier entry in its place. Rows A, B, A leave two banks: the
    // second A at index 0 and B at index 1.
    if (byMfo.contains(b.Mfo)) banks[byMfo.value(b.Mfo)] = b;
    else {
      byMfo.insert(b.Mfo, int(banks.size()));
      banks << b;
    }
  }
  res.Rows = int(banks.size());

  TAmbDatabase* db = CurrentDatabase();
  const bool directory = TableExists(QStringLiteral("AmbBank"), CurrentDatabaseName());
  const QString t = TempTableName(QStringLiteral("#Bnk"));
  db->FinishPending();
  // Inside a caller's transaction nothing is committed or rolled back here; after an error that is
  // left to the caller.
  const bool own = !InTransaction(db);
  if (own) Exec(db, "BEGIN");
  try {
    // A temporary table lives as long as the session, so one left by an earlier run has to go
    // first.
    Run(QStringLiteral("DROP TABLE IF EXISTS ") + t);
    Run(QStringLiteral("CREATE TEMP TABLE ") + t + QStringLiteral("(Name VARCHAR(200) NULL, MFO VARCHAR(20) NULL, Kabank VARCHAR(20) NULL)"));
    // Inserts go in batches of 100: 250 banks make three statements, for rows 0–99, 100–199 and
    // 200–249. With no banks the loop does nothing, and the run still succeeds without changing a
    // row.
    for (int from = 0; from < banks.size(); from += 100) {
      QStringList values;
      for (int i = from; i < qMin(from + 100, int(banks.size())); ++i) {
        const TBank& b = banks[i];
        // An unmapped column is stored as NULL, while a mapped but blank cell is stored as an
        // empty string; the updates below carry either over to the matched rows.
        values << QLatin1Char('(') + (b.HasName ? SqlStrLiteral(b.Name.left(200)) : QStringLiteral("NULL")) + QLatin1Char(',') +
                      SqlStrLiteral(b.Mfo.left(20)) + QLatin1Char(',') +
                      (b.HasKabank ? SqlStrLiteral(b.Kabank.left(20)) : QStringLiteral("NULL")) + QLatin1Char(')');
      }
      Run(QStringLiteral("INSERT INTO ") + t + QStringLiteral("(Name, MFO, Kabank) VALUES ") + values.join(QLatin1Char(',')));
    }
    // One row per BIC matters here: with several matches, UPDATE ... FROM would take an
    // unspecified one.
    Run(QStringLiteral("UPDATE Firm Dst SET NameBank = Tmp.Name, Kabank = Tmp.Kabank FROM ") + t +
        QStringLiteral(" Tmp WHERE Dst.MFO = Tmp.MFO"));
    if (BankImportStep) BankImportStep();
    if (directory) {
      Run(QStringLiteral("UPDATE AmbBank Dst SET Name = LEFT(Tmp.Name, 160), Kabank = Tmp.Kabank FROM ") + t +
          QStringLiteral(" Tmp WHERE Dst.MFO = Tmp.MFO"));
      // New IDs continue from the highest one: with a maximum of 40, two missing banks get 41 and
      // 42.
      Run(QStringLiteral("INSERT INTO AmbBank (ID, Del, Name, MFO, Kabank) SELECT ") +
          QStringLiteral("(SELECT COALESCE(MAX(ID), 0) FROM AmbBank) + ROW_NUMBER() OVER (ORDER BY Tmp.MFO), 0, LEFT(Tmp.Name, 160), ") +
          QStringLiteral("LEFT(Tmp.MFO, 9), Tmp.Kabank FROM ") + t +
          QStringLiteral(" Tmp WHERE NOT EXISTS (SELECT 1 FROM AmbBank Bnk WHERE Bnk.MFO = Tmp.MFO)"));
    }
    Run(QStringLiteral("DROP TABLE ") + t);
    if (own) {
      // COMMIT can itself fail, so Ok is set only after its status has been checked.
      PGresult* r = PQexec(db->Handle(), "COMMIT");
      const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
      PQclear(r);
      if (!ok) throw EAmbError(QStringLiteral("Ошибка записи импорта банков"));
    }
    res.Ok = true;
  } catch (const std::exception& e) {
    // After a failed COMMIT the connection may already be idle, and then there is nothing to roll
    // back.
    if (own && InTransaction(db)) Exec(db, "ROLLBACK");
    res.Error = QString::fromUtf8(e.what());
    // For the library's own exceptions, Message() replaces the text taken from what().
    if (const auto* a = dynamic_cast<const EAmbError*>(&e)) res.Error = a->Message();
  }
  return res;
}
