/*
 * Turns the recorded pages of a preview printer into a Word document with one centred PNG picture
 * per A4 page. PreviewDocx computes one picture size for all pages, renders them and packs the XML
 * parts and pictures into a zip in memory. ExportPreviewToWord writes those bytes to a file in the
 * office session's work folder, registers it with the session and opens it. Failures are reported
 * as EAmbError.
 */
#include "PreviewToWord.h"

#include "AmbError.h"
#include "DocumentViewer.h"
#include "OfficeSession.h"
#include "OleContainer.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "ZipPackage.h"

#include <QtCore/QBuffer>
#include <QtCore/QTemporaryFile>
#include <QtCore/QUrl>

namespace {

// Pages go into the document at this resolution: sharp enough to print, small enough to mail.
constexpr int PictureDpi = 200;
// Drawings are measured in EMU, page sizes and margins in twips, so both scales are needed side by
// side.
constexpr qint64 EmuPerInch = 914400;
constexpr int TwipsPerInch = 1440;
// A4 in twips.
constexpr int A4Short = 11906;
// 297 mm / 25.4 * 1440 rounds to 16838; the short side, 210 mm, gives 11906 the same way.
constexpr int A4Long = 16838;

const char* const XmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// The header promises UTF-8, and the picture names hold Cyrillic letters, so the body must be
// encoded to match. Nothing is escaped here; callers pass finished markup.
QByteArray Xml(const QString& Body) { return QByteArray(XmlHead) + Body.toUtf8(); }

// An image that cannot be encoded raises an error instead of leaving an empty picture in the
// document.
QByteArray Png(const QImage& Image) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  if (!Image.save(&buffer, "PNG"))
    throw EAmbError(QStringLiteral("Не удалось сохранить рисунок страницы"));
  return data;
}

// Cx and Cy are in EMU. The break is put before a page from the second one on, so the document
// does not begin with a blank page. The rIdPage number must match the relationship that
// PreviewDocx writes for the same page.
QString Paragraph(int Index, qint64 Cx, qint64 Cy) {
  const QString n = QString::number(Index);
  return QStringLiteral(
             "<w:p><w:pPr>%1<w:spacing w:before=\"0\" w:after=\"0\"/><w:jc w:val=\"center\"/></w:pPr>"
             "<w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">"
             "<wp:extent cx=\"%2\" cy=\"%3\"/><wp:docPr id=\"%4\" name=\"Страница %4\"/>"
             "<a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
             "<pic:pic xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:nvPicPr><pic:cNvPr id=\"%4\" name=\"page%4.png\"/><pic:cNvPicPr/></pic:nvPicPr>"
             "<pic:blipFill><a:blip r:embed=\"rIdPage%4\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
             "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"%2\" cy=\"%3\"/></a:xfrm>"
             "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
             "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>")
      .arg(Index > 1 ? QStringLiteral("<w:pageBreakBefore/>") : QString())
      .arg(Cx)
      .arg(Cy)
      .arg(n);
}

}  // namespace

// Page size and orientation are read once from the printer and hold for the whole document.
QByteArray PreviewDocx(TPrinterPreview& Printer) {
  const bool landscape = Printer.GetOrientation() == QPageLayout::Landscape;
  const int pageW = landscape ? A4Long : A4Short;
  const int pageH = landscape ? A4Short : A4Long;
  // On a 96 dpi screen 1000 units give 38, taken as points, hence 760 twips; the margin therefore
  // varies with the screen's resolution.
  const int margin = LayoutUnitsToScreen(1000) * 20;  // points to twips

  // The room between the margins, less a little so that a full picture never spills over.
  const double roomW = double(pageW) / TwipsPerInch;
  const double roomH = double(pageH - 2 * margin) / TwipsPerInch * 0.98;
  const TPrinterGeometry g = Printer.Geometry();
  // In cut mode the width is at least VirtualWidth, so the picture's proportions allow for a
  // layout wider than the paper.
  int width = Printer.GetPageWidth();
  if (Printer.CutMode)
    width = qMax(width, Printer.VirtualWidth);
  const double inchesW = double(width) / g.DpiX;
  const double inchesH = double(Printer.GetPageHeight()) / g.DpiY;
  // One factor for both directions keeps the proportions, and the limit of 1 means pages are
  // shrunk but never enlarged. A portrait page of 4960 x 7016 dots at 600 dpi is 8.27 x 11.69
  // inches; with 760 twip margins the room is 10.42 inches high, so the scale is about 0.89.
  const double scale = qMin(1.0, qMin(roomW / inchesW, roomH / inchesH));
  const qint64 cx = qRound64(inchesW * scale * EmuPerInch);
  const qint64 cy = qRound64(inchesH * scale * EmuPerInch);

  TZipParts parts;
  QString body;
  QString rels;
  // The page number ties together the paragraph, the relationship and the picture's file name, so
  // all three have to count from 1; only PageImage takes an index from 0.
  for (int i = 1; i <= Printer.PageCount(); ++i) {
    body += Paragraph(i, cx, cy);
    rels += QStringLiteral(
                "<Relationship Id=\"rIdPage%1\" "
                "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                "Target=\"media/page%1.png\"/>")
                .arg(i);
    // The part name is the full path in the package, while the relationship's target is relative
    // to the word folder.
    parts.push_back({QByteArray("word/media/page") + QByteArray::number(i) + ".png",
                     Png(Printer.PageImage(i - 1, PictureDpi))});
  }
  // Section properties must come last in the body. Width and height are already swapped for
  // landscape, and the orientation attribute is added to agree with them.
  body += QStringLiteral(
              "<w:sectPr><w:pgSz w:w=\"%1\" w:h=\"%2\"%3/>"
              "<w:pgMar w:top=\"%4\" w:right=\"0\" w:bottom=\"%4\" w:left=\"0\" w:header=\"0\" w:footer=\"0\" "
              "w:gutter=\"0\"/></w:sectPr>")
              .arg(pageW)
              .arg(pageH)
              .arg(landscape ? QStringLiteral(" w:orient=\"landscape\"") : QString())
              .arg(margin);

  // The fixed parts can be written only now, since the document and its relationships need the
  // text gathered in the loop.
  TZipParts head{
      {"[Content_Types].xml",
       Xml(QStringLiteral(
           "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           "<Default Extension=\"png\" ContentType=\"image/png\"/>"
           "<Override PartName=\"/word/document.xml\" "
           "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
           "</Types>"))},
      {"_rels/.rels",
       Xml(QStringLiteral(
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" "
           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
           "Target=\"word/document.xml\"/></Relationships>"))},
      {"word/document.xml",
       Xml(QStringLiteral(
               "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
               "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
               "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
               "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
               "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
               "<w:body>%1</w:body></w:document>")
               .arg(body))},
      {"word/_rels/document.xml.rels",
       Xml(QStringLiteral("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">%1"
                          "</Relationships>")
               .arg(rels))},
  };
  head.insert(head.end(), parts.begin(), parts.end());
  return ZipPackage(head);
}

// The document is built before the session is started, so a page that fails to render leaves no
// file behind. Returns the path of the opened file.
QString ExportPreviewToWord(TPrinterPreview& Printer) {
  const QByteArray data = PreviewDocx(Printer);
  TOfficeSession& session = TOfficeSession::Start();
  QTemporaryFile file(session.WorkDir() + QStringLiteral("/previewXXXXXX.docx"));
  // The file has to outlive this object, because the document is opened from it and stays in use
  // after the return.
  file.setAutoRemove(false);
  // Comparing the written size and flushing catches a full disk before the document is opened. The
  // error text is taken before remove, which could overwrite it.
  if (!file.open() || file.write(data) != data.size() || !file.flush()) {
    const QString error = file.errorString();
    file.remove();
    throw EAmbError(QStringLiteral("Cannot create file \"%1\". %2").arg(file.fileName(), error));
  }
  file.close();
  const QString path = file.fileName();
  // Registered before opening, so the session knows the file even when opening fails.
  session.AddDocument(path);
  if (!OpenWrittenDocument(path))
    throw EAmbError(QStringLiteral("Не удалось открыть документ ") + path);
  return path;
}
