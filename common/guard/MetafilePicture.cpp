/*
 * Turns the bytes of a stored picture into an image, metafiles included. A metafile is first drawn
 * by PlayMetafile; only if that gives nothing is it wrapped in a one-picture text document,
 * converted to HTML by LibreOffice and taken back out of the page as a PNG. PictureFromBytes tries
 * Qt's own formats before any of this.
 */
#include "MetafilePicture.h"

#include "MetafilePlayer.h"

#include "OfficeConvert.h"
#include "OfficeSession.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>

namespace {

// The page is far larger than any scheme, so the picture keeps its own size; the frame has no
// size of its own for the same reason.
QByteArray FlatDocument(const QByteArray& Bytes) {
  return QByteArrayLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
             " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
             " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
             " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
             " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
             " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
             " xmlns:xlink=\"http://www.w3.org/1999/xlink\" office:version=\"1.3\""
             " office:mimetype=\"application/vnd.oasis.opendocument.text\">"
             "<office:automatic-styles><style:page-layout style:name=\"pm1\"><style:page-layout-properties"
             " fo:page-width=\"45in\" fo:page-height=\"45in\" fo:margin-top=\"0in\" fo:margin-bottom=\"0in\""
             " fo:margin-left=\"0in\" fo:margin-right=\"0in\"/></style:page-layout></office:automatic-styles>"
             "<office:master-styles><style:master-page style:name=\"Standard\" style:page-layout-name=\"pm1\"/>"
             "</office:master-styles><office:body><office:text><text:p>"
             "<draw:frame draw:name=\"picture\" text:anchor-type=\"as-char\"><draw:image><office:binary-data>") +
         Bytes.toBase64() +
         QByteArrayLiteral("</office:binary-data></draw:image></draw:frame></text:p></office:text></office:body></office:document>\n");
}

}  // namespace

// Never returns a null image: each way that ends without a picture throws, so callers need to
// catch and not to test.
QImage DrawMetafile(const QByteArray& Bytes) {
  // What the suite draws itself needs no office program and no seconds of waiting.
  const QImage own = PlayMetafile(Bytes);
  if (!own.isNull()) return own;
  // Bytes of no metafile are refused as they are, whether the office program is there or not.
  if (!IsMetafile(Bytes)) throw EOfficeConvert(QStringLiteral("Данные не являются метафайлом"));
  const QString program = RequireOfficeProgram(QStringLiteral("показ метафайла (EMF, WMF)"));
  // A folder of its own for each call, removed with all its contents when the function ends, also
  // by an exception.
  QTemporaryDir work(QDir::tempPath() + QStringLiteral("/ambrel-metafile-XXXXXX"));
  if (!work.isValid()) throw EOfficeConvert(QStringLiteral("Не удалось создать временную папку: ") + work.errorString());
  const QString input = work.filePath(QStringLiteral("picture.fodt"));
  {
    // The inner block closes the file, and so flushes it, before the office program opens it.
    QFile f(input);
    const QByteArray text = FlatDocument(Bytes);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
      throw EOfficeConvert(QStringLiteral("Cannot create file \"%1\". %2").arg(input, f.errorString()));
  }
  const QString outDir = work.filePath(QStringLiteral("out"));
  QDir().mkpath(outDir);
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.setWorkingDirectory(work.path());
  // The profile lies in the temporary folder, so the conversion neither touches the user's
  // settings nor runs into an office program that is already open.
  RunOfficeProgram(process, program,
                   {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(work.filePath(QStringLiteral("profile"))).toString(),
                    QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nologo"),
                    QStringLiteral("--convert-to"), QStringLiteral("html:XHTML Writer File:UTF8"), QStringLiteral("--outdir"), outDir,
                    input},
                   QStringLiteral("LibreOffice не нарисовал метафайл"));
  // The converter names its result after the input: picture.fodt becomes picture.html.
  QFile page(outDir + QStringLiteral("/picture.html"));
  QByteArray html;
  // A page that cannot be opened leaves html empty, and the check at the end reports it.
  if (page.open(QIODevice::ReadOnly)) html = page.readAll();
  static const QByteArray kData = QByteArrayLiteral("data:image/png;base64,");
  const qsizetype from = html.indexOf(kData);
  // The quote that closes the attribute ends the data. With the 22-character prefix at 100 and the
  // quote at 1122, the 1000 characters from 122 on are decoded. Without a prefix or a quote this
  // is -1 and nothing is decoded.
  const qsizetype to = from < 0 ? -1 : html.indexOf('"', from);
  QImage image;
  if (to > from) image.loadFromData(QByteArray::fromBase64(html.mid(from + kData.size(), to - from - kData.size())), "PNG");
  if (image.isNull())
    throw EOfficeConvert(QStringLiteral("LibreOffice не нарисовал метафайл: %1")
                             .arg(QString::fromLocal8Bit(process.readAll()).simplified()));
  return image;
}

bool IsMetafile(const QByteArray& Bytes) {
  // Reads four bytes, lowest first: 20 45 4D 46 gives 0x464D4520. The quint8 casts stop bytes
  // above 7F from being sign-extended. Past the end it gives 0, which matches none of the marks
  // below, so short input needs no check of its own.
  const auto word = [&](int At) {
    return At + 4 <= Bytes.size() ? quint32(quint8(Bytes[At])) | quint32(quint8(Bytes[At + 1])) << 8 |
                                        quint32(quint8(Bytes[At + 2])) << 16 | quint32(quint8(Bytes[At + 3])) << 24
                                  : 0u;
  };
  // An enhanced one: record 1 first and " EMF" at 40; a placeable one its key; a bare one its
  // header kind 1 or 2 with a header of 9 words.
  if (word(0) == 1 && word(40) == 0x464D4520) return true;
  if (word(0) == 0x9AC6CDD7) return true;
  // Nine words are 18 bytes, the least a bare header takes. The low half of the number is the
  // kind, the high half the header's length in words, so the file starts 01 00 09 00 or 02 00 09
  // 00.
  return Bytes.size() >= 18 && (word(0) == 0x00090001 || word(0) == 0x00090002);
}

QImage PictureFromBytes(const QByteArray& Bytes) {
  QImage image;
  if (image.loadFromData(Bytes)) return image;
  // Bytes of no known kind give a null image, but a metafile that cannot be drawn throws out of
  // here.
  return IsMetafile(Bytes) ? DrawMetafile(Bytes) : QImage();
}
