/*
 * Builds the template block for one estimate section in three forms, a Word document, HTML and
 * plain text, and puts them on the clipboard together. Titles, DataCells, Heading and Marker
 * supply the wording for both the Word and the HTML builder, so a changed marker shows up in each.
 * DocumentXml assembles the Word markup from the small Run, Para and Cell helpers, and
 * SectionTemplateBlock packs it into a document. PutSectionTemplateBlock takes the plain text from
 * that finished document instead of composing it separately.
 */
#include "SmSectionBlock.h"

#include "DocxTemplate.h"
#include "AmbHooks.h"
#include "ZipPackage.h"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

namespace {

QString Marker(const QString& Name) { return QLatin1Char('[') + Name + QLatin1Char(']'); }

// Column titles in the order of the cells from DataCells; the two lists are matched by position
// alone, so a column has to be added or moved in both. "В т.ч. з/п" stands twice, once after the
// price and once after the total.
const QStringList& Titles() {
  static const QStringList t{QStringLiteral("№"),      QStringLiteral("Наименование"), QStringLiteral("Основание единичных расценок"),
                             QStringLiteral("Коэф."),  QStringLiteral("Ед.изм."),      QStringLiteral("Кол-во"),
                             QStringLiteral("Цена"),   QStringLiteral("В т.ч. з/п"),   QStringLiteral("Всего"),
                             QStringLiteral("В т.ч. з/п")};
  return t;
}

// The markers of the data row; the third cell also opens the list of works.
QStringList DataCells() {
  QStringList cells;
  const QStringList names{QStringLiteral("№"),
                          QStringLiteral("Работы_Наименование"),
                          QStringLiteral("Работы_Ценник"),
                          QStringLiteral("Работы_Коэффициент"),
                          QStringLiteral("Работы_ЕдИзм"),
                          QStringLiteral("Работы_Количество"),
                          QStringLiteral("Работы_Цена"),
                          QStringLiteral("Работы_ЦенаЗП"),
                          QStringLiteral("Работы_Всего"),
                          QStringLiteral("Работы_ВсегоЗП")};
  // Index 2 is the third column, whose cell becomes "[Работы_Ценник][Список работ]"; the other
  // cells hold a single marker. Inserting a name before it means changing this index.
  for (int i = 0; i < names.size(); ++i) cells << Marker(names.at(i)) + (i == 2 ? Marker(QStringLiteral("Список работ")) : QString());
  return cells;
}

// Yields "[Раздел_Номер]. [Раздел_Имя]. ", including a trailing space that Run has to protect.
QString Heading() {
  return Marker(QStringLiteral("Раздел_Номер")) + QStringLiteral(". ") + Marker(QStringLiteral("Раздел_Имя")) + QStringLiteral(". ");
}

// HTML escaping serves for XML too, since the four entities it writes, for <, >, & and the double
// quote, are also predefined in XML.
QString Xml(const QString& Text) { return Text.toHtmlEscaped(); }

// Text size is given in half-points, so 16 means 8 pt; 0 writes no size and leaves it to the
// document's default. Properties must come before the text inside a run, and xml:space="preserve"
// keeps leading and trailing spaces that Word would otherwise drop.
QString Run(const QString& Text, bool Bold, int HalfPoints = 0) {
  QString props;
  if (Bold) props += QStringLiteral("<w:b/>");
  if (HalfPoints > 0) props += QStringLiteral("<w:sz w:val=\"%1\"/>").arg(HalfPoints);
  return QStringLiteral("<w:r>") + (props.isEmpty() ? QString() : QStringLiteral("<w:rPr>") + props + QStringLiteral("</w:rPr>")) +
         QStringLiteral("<w:t xml:space=\"preserve\">") + Xml(Text) + QStringLiteral("</w:t></w:r>");
}

// Runs must already be markup, as made by Run; plain text passed here would go in unescaped. An
// empty string gives an empty paragraph.
QString Para(const QString& Runs, bool Centred = false) {
  return QStringLiteral("<w:p>") + (Centred ? QStringLiteral("<w:pPr><w:jc w:val=\"center\"/></w:pPr>") : QString()) + Runs +
         QStringLiteral("</w:p>");
}

// Takes a whole paragraph and not bare runs, because a Word table cell must contain at least one.
QString Cell(const QString& Paragraph) {
  return QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"0\" w:type=\"auto\"/></w:tcPr>") + Paragraph + QStringLiteral("</w:tc>");
}

// Lays the block out from "[Шаблон раздела]" to "[Конец параметра]", with the heading, the list
// line and the table between these two markers.
QByteArray DocumentXml() {
  QString body;
  body += Para(QString());
  body += Para(Run(Marker(QStringLiteral("Шаблон раздела")), false));
  body += Para(Run(Heading(), true), true);
  body += Para(Run(QStringLiteral("Список работ") + Marker(QStringLiteral("Список работ")), true), true);
  // In percent mode the width counts fiftieths of a percent, so 5000 is the full text width.
  // Border sizes are in eighths of a point, which makes 4 a half-point line.
  QString table = QStringLiteral(
      "<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/><w:tblW w:w=\"5000\" w:type=\"pct\"/><w:tblBorders>"
      "<w:top w:val=\"single\" w:sz=\"4\"/><w:left w:val=\"single\" w:sz=\"4\"/><w:bottom w:val=\"single\" w:sz=\"4\"/>"
      "<w:right w:val=\"single\" w:sz=\"4\"/><w:insideH w:val=\"single\" w:sz=\"4\"/><w:insideV w:val=\"single\" w:sz=\"4\"/>"
      "</w:tblBorders></w:tblPr><w:tblGrid>");
  // Ten grid columns, one for each entry of Titles and DataCells; the number must follow if a
  // column is added.
  for (int i = 0; i < 10; ++i) table += QStringLiteral("<w:gridCol/>");
  table += QStringLiteral("</w:tblGrid><w:tr>");
  for (const QString& t : Titles()) table += Cell(Para(Run(t, false, 16), true));
  table += QStringLiteral("</w:tr><w:tr>");
  for (const QString& c : DataCells()) table += Cell(Para(Run(c, false)));
  table += QStringLiteral("</w:tr></w:tbl>");
  body += table;
  // An empty paragraph keeps the closing marker apart from the table.
  body += Para(QString());
  body += Para(Run(Marker(QStringLiteral("Конец параметра")), false));
  return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                         "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>") +
          body + QStringLiteral("</w:body></w:document>"))
      .toUtf8();
}

}  // namespace

// Packs the three parts a minimal Word package needs: the content types, the root relationship and
// the document itself. The path "word/document.xml" occurs in each of them and has to agree, or
// Word cannot find the main part.
QByteArray SectionTemplateBlock() {
  const TZipParts parts{
      {"[Content_Types].xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
       "<Override PartName=\"/word/document.xml\" "
       "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>"},
      {"_rels/.rels",
       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
       "Target=\"word/document.xml\"/></Relationships>"},
      {"word/document.xml", DocumentXml()}};
  // Read back as the templates are, so that the block is what the text generation will meet.
  TDocxTemplate doc;
  doc.Open(ZipPackage(parts));
  // DocumentXml writes no page settings, so the paper size is set here, between opening and
  // saving.
  doc.SetPaperA4();
  return doc.Save();
}

// Follows the order of DocumentXml paragraph by paragraph, so a change of layout there needs the
// same change here. Texts are escaped piece by piece before they are joined to the tags. The title
// size of 8pt equals the 16 half-points of the Word form.
QString SectionTemplateHtml() {
  QString html = QStringLiteral("<html><body><p>") + Marker(QStringLiteral("Шаблон раздела")).toHtmlEscaped() +
                 QStringLiteral("</p><p align=\"center\"><b>") + Heading().toHtmlEscaped() +
                 QStringLiteral("</b></p><p align=\"center\"><b>") +
                 (QStringLiteral("Список работ") + Marker(QStringLiteral("Список работ"))).toHtmlEscaped() +
                 QStringLiteral("</b></p><table border=\"1\" cellspacing=\"0\" width=\"100%\"><tr>");
  for (const QString& t : Titles()) html += QStringLiteral("<td align=\"center\" style=\"font-size:8pt\">") + t.toHtmlEscaped() + QStringLiteral("</td>");
  html += QStringLiteral("</tr><tr>");
  for (const QString& c : DataCells()) html += QStringLiteral("<td>") + c.toHtmlEscaped() + QStringLiteral("</td>");
  html += QStringLiteral("</tr></table><p></p><p>") + Marker(QStringLiteral("Конец параметра")).toHtmlEscaped() +
          QStringLiteral("</p></body></html>");
  return html;
}

bool PutSectionTemplateBlock() {
  QClipboard* clip = QGuiApplication::clipboard();
  // Leaves before anything is built or shown when the application has no clipboard.
  if (!clip) return false;
  const QByteArray docx = SectionTemplateBlock();
  TDocxTemplate doc;
  doc.Open(docx);
  // Several formats travel in one object so that the receiving program can take the richest it
  // understands. The object is not deleted here, because setMimeData hands its ownership to the
  // clipboard.
  auto* data = new QMimeData;
  data->setData(QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document"), docx);
  data->setHtml(SectionTemplateHtml());
  // Joins the paragraphs of the first main story with line breaks; front() relies on the document
  // having such a story, which the block just built provides.
  data->setText(doc.StoryParagraphs(doc.Stories(dsMain).front()).join(QLatin1Char('\n')));
  clip->setMimeData(data);
  AmbHooks::Message(QStringLiteral("Блок раздела помещен в буфер обмена: вставьте его в шаблон на место раздела."));
  return true;
}
