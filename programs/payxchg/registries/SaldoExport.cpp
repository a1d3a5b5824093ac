/*
 * Turns the stored saldo lines into one bar-separated windows-1251 text and leaves it, zipped, in
 * the export folder. ExportSaldoRegistry drives the rest: it reads the server's clock and the
 * exchange settings, takes an export number, builds the names and the text, then packs and renames
 * the archive. One TAmbQuery serves the statements in turn, so a result is read and closed before
 * the next one runs. Once the number is taken, a failure removes the .zip, hands the number back
 * and is raised again.
 */
#include "SaldoExport.h"

#include "AmbError.h"
#include "AmbQuery.h"
#include "CbTpWindows.h"
#include "DataSet.h"
#include "ExchangeConfig.h"
#include "SqlUtils.h"
#include "TextCodec.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <zip.h>

// Null by default, and the export then goes straight to WriteArchive. When set, it is called with
// the .zip path before anything is written, and returning false sends the export through its usual
// failure path.
bool (*SaldoArchiveStepHook)(const QString& ZipPath) = nullptr;

namespace {

bool IsKeptChar(QChar C) {
  const char16_t c = C.unicode();
  if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) return true;
  // In Unicode А to я is one unbroken run, but Ё and ё lie outside it and have to be named.
  if ((c >= u'А' && c <= u'я') || c == u'Ё' || c == u'ё') return true;
  return c == u' ' || c == u',' || c == u'-' || c == u'.' || c == u'/' || c == u'=';
}

// The message is built first, because zip_strerror reads from the archive that zip_discard then
// frees. The caller must not touch the archive afterwards.
[[noreturn]] void ZipFail(const QString& What, zip_t* Archive) {
  const QString text = What + QStringLiteral(": ") + QString::fromLocal8Bit(zip_strerror(Archive));
  zip_discard(Archive);
  throw EAmbError(text);
}

// The archive of one deflated entry, written by libzip to a file of its own that it renames to
// ZipPath only on a complete close.
void WriteArchive(const QString& ZipPath, const QString& EntryName, const QByteArray& Data) {
  int error = 0;
  zip_t* archive = zip_open(QFile::encodeName(ZipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) {
    zip_error_t e;
    zip_error_init_with_code(&e, error);
    const QString text = QStringLiteral("Не удалось создать архив ") + ZipPath + QStringLiteral(": ") + QString::fromLocal8Bit(zip_error_strerror(&e));
    zip_error_fini(&e);
    throw EAmbError(text);
  }
  // The last argument, 0, leaves the bytes with the caller: libzip reads them as late as
  // zip_close, so Data has to stay alive and unchanged until then.
  zip_source_t* source = zip_source_buffer(archive, Data.constData(), zip_uint64_t(Data.size()), 0);
  if (!source) ZipFail(QStringLiteral("Не удалось создать архив ") + ZipPath, archive);
  // A client extension may hold Cyrillic letters: the name goes in UTF-8, marked as such.
  const zip_int64_t index =
      zip_file_add(archive, EntryName.toUtf8().constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    // libzip takes over the source only when the add succeeds, so after a failure it still has to
    // be freed here.
    zip_source_free(source);
    ZipFail(QStringLiteral("Не удалось добавить в архив ") + EntryName, archive);
  }
  if (zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 9) < 0)
    ZipFail(QStringLiteral("Не удалось создать архив ") + ZipPath, archive);
  // A failed zip_close leaves the archive open, so ZipFail can still read its error and discard
  // it.
  if (zip_close(archive) < 0) ZipFail(QStringLiteral("Не удалось записать архив ") + ZipPath, archive);
}

QString TextField(TAmbQuery& Q, const char* Name) { return Q.FieldByName(QString::fromLatin1(Name))->AsString().trimmed(); }

}  // namespace

QString CleanExportText(int MaxLen, const QString& Text) {
  QString out;
  out.reserve(Text.size());
  for (QChar c : Text) {
    if (IsKeptChar(c)) out += c;
    else if (c == QLatin1Char('|')) out += QLatin1Char('/');
    else if (c == QChar(u'№')) out += QLatin1Char('N');
    else out += QLatin1Char(' ');
  }
  return MaxLen > 0 ? out.left(MaxLen) : out;
}

// Day and month are padded to two digits, Number is not: 5 March 2024 with number 0 and Ext "txt"
// gives "TC050340.txt".
QString SaldoRegistryFileName(TDateTime ServerNow, int Number, const QString& Ext) {
  int y = 0, m = 0, d = 0;
  ServerNow.DecodeDate(y, m, d);
  return QStringLiteral("TC%1%2%3%4.").arg(d, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0')).arg(y % 10).arg(Number) + Ext;
}

int NextExportNumber(TAmbQuery* Query) {
  RunQueryLines(Query, true, {QStringLiteral("SELECT AmbNextExportNumber()")});
  const int number = Query->Fields(0)->AsInteger();
  Query->Close();
  return number;
}

void RollBackExportNumber(TAmbQuery* Query, int Number) {
  RunQueryLines(Query, true, {QStringLiteral("SELECT AmbReturnExportNumber(") + SqlIntLiteral(Number) + QLatin1Char(')')});
  Query->Close();
}

TSaldoExportResult ExportSaldoRegistry(TAmbQuery* Query, const QString& Folder) {
  RunQueryLines(Query, true, {QStringLiteral("SELECT LOCALTIMESTAMP")});
  const TDateTime now = Query->Fields(0)->AsDateTime();
  Query->Close();
  const TExchangeConfig config = ReadExchangeConfig(Query);
  TSaldoExportResult result;
  // Taken last before the try block: a failure to read the clock or the settings spends no number,
  // and from here on the handler gives it back.
  result.Number = NextExportNumber(Query);
  QString zipPath;
  try {
    QString folder = Folder;
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\'))) folder += QLatin1Char('/');
    result.EntryName = SaldoRegistryFileName(now, result.Number, config.CbExt);
    const QString base = result.EntryName.left(result.EntryName.lastIndexOf(QLatin1Char('.')));
    // The .zip is built beside its final place, so the later rename stays within one folder.
    zipPath = folder + base + QStringLiteral(".zip");
    result.ArchivePath = folder + base + QLatin1Char('.') + config.CbCode;

    RunQueryLines(Query, true,
                  {QStringLiteral("SELECT Hdr.CodeCou,Hdr.DateReg,Lst.CodePay,Lst.NamePay,Lst.AddressPay,"),
                   QStringLiteral("  Lst.City,Lst.Street,Lst.House,Lst.Apartment,Lst.TipRests,Lst.SumRests"),
                   QStringLiteral("FROM flSaldoSmsHdr Hdr"), QStringLiteral("JOIN flSaldoSmsLst Lst ON Lst.IDHdr=Hdr.Id"),
                   QStringLiteral("ORDER BY Lst.NamePay NULLS FIRST,Lst.Id")});
    const TTextCodec& codec = TTextCodec::Win1251();
    QByteArray text;
    const QString bar = QStringLiteral("|");
    for (Query->First(); !Query->Eof(); Query->Next()) {
      const QString tip = CleanExportText(0, TextField(*Query, "TipRests"));
      // Matched without regard to case; a service other than flat and errflat goes out as 0, while
      // its own text still follows in the next field.
      const int kind = tip.compare(QLatin1String("flat"), Qt::CaseInsensitive) == 0      ? 2
                       : tip.compare(QLatin1String("errflat"), Qt::CaseInsensitive) == 0 ? 4
                                                                                        : 0;
      // Raw() counts ten-thousandths, so dividing by 100 leaves whole kopecks and drops the rest:
      // 123.4567 is 1234567 raw and gives 12345. The total adds these same cut values, so the
      // trailer agrees with the lines.
      const qint64 kopecks =
          GrossUpByCommission(config.PrcExpToCB, Query->FieldByName(QStringLiteral("SumRests"))->AsCurrency()).Raw() / 100;
      const QString address = TextField(*Query, "City") + QLatin1Char(',') + TextField(*Query, "Street") + QLatin1Char(',') +
                              TextField(*Query, "House") + QLatin1Char(',') + TextField(*Query, "Apartment");
      const QString line =
          PayerAccountCode(Query->FieldByName(QStringLiteral("CodeCou"))->AsInteger(), Query->FieldByName(QStringLiteral("CodePay"))->AsInteger()) +
          bar + CleanExportText(60, TextField(*Query, "NamePay")) + bar + CleanExportText(70, address) + bar + QString::number(kind) + bar +
          tip + bar + Query->FieldByName(QStringLiteral("DateReg"))->AsDateTime().ToDate().toString(QStringLiteral("MMyyyy")) + bar + bar +
          QString::number(kopecks) + bar + QStringLiteral("\r\n");
      text += codec.Encode(line);
      result.TotalKopecks += kopecks;
      ++result.LineCount;
    }
    Query->Close();
    // The trailer carries the line count and the total: two lines of 12345 and 500 kopecks end in
    // "=|2|12845".
    text += codec.Encode(QStringLiteral("=|") + QString::number(result.LineCount) + bar + QString::number(result.TotalKopecks) +
                         QStringLiteral("\r\n"));

    if (SaldoArchiveStepHook && !SaldoArchiveStepHook(zipPath)) throw EAmbError(QStringLiteral("Не удалось записать архив ") + zipPath);
    WriteArchive(zipPath, result.EntryName, text);
    // rename() replaces an archive of that name in one step.
    if (std::rename(QFile::encodeName(zipPath).constData(), QFile::encodeName(result.ArchivePath).constData()) != 0)
      throw EAmbError(QStringLiteral("Не удалось переименовать ") + zipPath + QStringLiteral(" в ") + result.ArchivePath + QStringLiteral(": ") +
                      QString::fromLocal8Bit(std::strerror(errno)));
    return result;
  } catch (...) {
    // The query may still stand open on the registry rows, and the number goes back through this
    // same query.
    Query->Close();
    if (!zipPath.isEmpty()) QFile::remove(zipPath);
    try {
      RollBackExportNumber(Query, result.Number);
    } catch (...) {
      // The export's own failure is the one to report.
    }
    throw;
  }
}
