/*
 * Keeps a document as plain bytes and lets the desktop edit a copy of it. All loading ends in
 * SetData, which drops the previous document, reads the class name from the bytes and makes the
 * container loaded. DoVerb writes the bytes to a file in the shared session's folder and makes it
 * running; from then on UpdateObject brings the file's content back before each save.
 * DestroyObject ends either state and deletes the copy. New empty documents are built here as
 * small zip packages.
 */
#include "OleContainer.h"

#include "AmbError.h"
#include "DocumentViewer.h"
#include "OfficeSession.h"
#include "ZipPackage.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QTemporaryFile>
#include <QtCore/QUrl>
#include <utility>
#include <vector>

namespace OleContainerHooks {
std::function<bool(const QUrl&)> OpenDocument;
}

namespace {

// ---- New empty documents: minimal packages of one sheet or one paragraph ----

const char* const XmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char* const RelsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
// Serves twice: as the prefix of relationship types and as the namespace of r:id in the workbook.
const char* const OfficeDocRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The head declares UTF-8, so the body must be encoded that way; the sheet name "Лист1" is not
// ASCII.
QByteArray Xml(const QString& Body) { return QByteArray(XmlHead) + Body.toUtf8(); }

// The defaults go by extension and call every .xml part plain XML; Overrides names the parts that
// need a type of their own.
QByteArray ContentTypes(const QString& Overrides) {
  return Xml(QStringLiteral("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                            "<Default Extension=\"rels\" "
                            "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>") +
             Overrides + QStringLiteral("</Types>"));
}

// Always one relationship with the id rId1, which workbook.xml refers to. Target is relative to
// the folder of the owning part: "worksheets/sheet1.xml" of xl/workbook.xml means
// xl/worksheets/sheet1.xml.
QByteArray Rels(const QString& Type, const QString& Target) {
  return Xml(QStringLiteral("<Relationships xmlns=\"%1\"><Relationship Id=\"rId1\" Type=\"%2/%3\" Target=\"%4\"/>"
                            "</Relationships>")
                 .arg(QLatin1String(RelsNs), QLatin1String(OfficeDocRel), Type, Target));
}

// A reader follows _rels/.rels to the workbook and the workbook's own rels to the sheet, so part
// names, targets and content types have to be changed together.
QByteArray EmptyWorkbook() {
  return ZipPackage(
      {{"[Content_Types].xml",
        ContentTypes(QStringLiteral(
            "<Override PartName=\"/xl/workbook.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
            "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"))},
       {"_rels/.rels", Rels(QStringLiteral("officeDocument"), QStringLiteral("xl/workbook.xml"))},
       {"xl/workbook.xml",
        Xml(QStringLiteral("<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                           "xmlns:r=\"%1\"><sheets><sheet name=\"Лист1\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
                           "</workbook>")
                .arg(QLatin1String(OfficeDocRel)))},
       {"xl/_rels/workbook.xml.rels", Rels(QStringLiteral("worksheet"), QStringLiteral("worksheets/sheet1.xml"))},
       {"xl/worksheets/sheet1.xml",
        Xml(QStringLiteral(
            "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData/></worksheet>"))}});
}

QByteArray EmptyTextDocument() {
  return ZipPackage(
      {{"[Content_Types].xml",
        ContentTypes(QStringLiteral(
            "<Override PartName=\"/word/document.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"))},
       {"_rels/.rels", Rels(QStringLiteral("officeDocument"), QStringLiteral("word/document.xml"))},
       {"word/document.xml",
        Xml(QStringLiteral("<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                           "<w:body><w:p/></w:body></w:document>"))}});
}

// For the base "Excel.Sheet" both "Excel.Sheet" and "excel.sheet.8" match; "Excel.Sheets" and
// "Excel.Sheet." do not.
bool ClassIs(const QString& Name, const char* Base) {
  const QString base = QLatin1String(Base);
  return Name.compare(base, Qt::CaseInsensitive) == 0 ||
         (Name.startsWith(base + QLatin1Char('.'), Qt::CaseInsensitive) &&
          !Name.mid(base.size() + 1).isEmpty());
}

// Little-endian and for ASCII names only: "Book" becomes the 8 bytes B 0 o 0 o 0 k 0.
QByteArray Utf16Name(const char* Name) {
  QByteArray b;
  for (const char* p = Name; *p; ++p) {
    b += *p;
    b += '\0';
  }
  return b;
}

}  // namespace

TOleContainer::TOleContainer(QObject* Owner) : QObject(Owner) {}

// Deletes a running copy without reading it back: whoever wants the changes saves before the
// container goes.
TOleContainer::~TOleContainer() { DestroyObject(); }

// Searches the raw bytes without unpacking. That works for zip files because entry names are
// stored uncompressed; whatever matches nothing is a "Package".
QString TOleContainer::ClassNameOf(const QByteArray& Data) {
  if (Data.startsWith("PK\x03\x04")) {
    // An OpenDocument package begins with an uncompressed entry "mimetype", so its name and
    // content stand side by side and can be sought as one text.
    if (Data.contains("mimetypeapplication/vnd.oasis.opendocument.spreadsheet"))
      return QStringLiteral("Excel.OpenDocumentSpreadsheet.12");
    if (Data.contains("mimetypeapplication/vnd.oasis.opendocument.text"))
      return QStringLiteral("Word.OpenDocumentText.12");
    // The name stops at the dot, so a workbook part with another extension than .xml matches too.
    if (Data.contains("xl/workbook.")) return QStringLiteral("Excel.Sheet.12");
    if (Data.contains("word/document.xml")) return QStringLiteral("Word.Document.12");
  } else if (Data.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
    // Compound files name their streams in UTF-16 in the directory.
    if (Data.contains(Utf16Name("WordDocument"))) return QStringLiteral("Word.Document.8");
    // Older Excel files call the stream "Book". The search is case-sensitive, so "Workbook" does
    // not contain it and needs its own test.
    if (Data.contains(Utf16Name("Workbook")) || Data.contains(Utf16Name("Book")))
      return QStringLiteral("Excel.Sheet.8");
  }
  return QStringLiteral("Package");
}

// Case does not matter but the version does: "Excel.Sheet" alone gives an empty text.
QString TOleContainer::ExtensionOf(const QString& OleClassName) {
  static const std::pair<const char*, const char*> map[] = {
      {"Excel.Sheet.12", ".xlsx"},
      {"Excel.Sheet.8", ".xls"},
      {"Excel.OpenDocumentSpreadsheet.12", ".ods"},
      {"Word.Document.12", ".docx"},
      {"Word.Document.8", ".doc"},
      {"Word.OpenDocumentText.12", ".odt"}};
  for (const auto& [name, ext] : map)
    if (OleClassName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return QLatin1String(ext);
  return QString();
}

// Data must not be a reference to FData, which DestroyObject clears before Data is read.
void TOleContainer::SetData(const QByteArray& Data, const QString& Suffix) {
  DestroyObject();
  if (Data.isEmpty()) return;
  FData = Data;
  FClassName = ClassNameOf(Data);
  FSuffix = ExtensionOf(FClassName);
  // Content outranks the file's name: a workbook in "a.dat" gets ".xlsx". Unknown content keeps
  // the given suffix, or ".bin" without one.
  if (FSuffix.isEmpty()) FSuffix = Suffix.isEmpty() ? QStringLiteral(".bin") : Suffix;
  FState = osLoaded;
}

// The version asked for is not kept: "Excel.Sheet.8" also makes an .xlsx package, and OleClassName
// then says "Excel.Sheet.12". An unknown class raises before anything is replaced.
void TOleContainer::CreateObject(const QString& OleClassName) {
  if (ClassIs(OleClassName, "Excel.Sheet"))
    SetData(EmptyWorkbook(), QString());
  else if (ClassIs(OleClassName, "Word.Document"))
    SetData(EmptyTextDocument(), QString());
  else
    throw EAmbError(QStringLiteral("Неизвестный класс документа: ") + OleClassName);
}

// Both checks come before SetData, so an unreadable or empty file leaves the present document in
// place.
void TOleContainer::CreateObjectFromFile(const QString& FileName) {
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly))
    throw EAmbError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file.errorString()));
  const QByteArray data = file.readAll();
  if (data.isEmpty()) throw EAmbError(QStringLiteral("Файл ") + FileName + QStringLiteral(" пуст"));
  const QString suffix = QFileInfo(FileName).suffix();
  SetData(data, suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

void TOleContainer::DestroyObject() {
  if (!FDocumentFile.isEmpty()) {
    // Active rather than Start: dropping a document must not bring a session into being.
    if (TOfficeSession* session = TOfficeSession::Active()) session->RemoveDocument(FDocumentFile);
    QFile::remove(FDocumentFile);
    FDocumentFile.clear();
  }
  FData.clear();
  FClassName.clear();
  FSuffix.clear();
  FState = osEmpty;
}

void TOleContainer::LoadFromStream(const QByteArray& Stream) { SetData(Stream, QString()); }

void TOleContainer::SaveToStream(QByteArray& Stream) {
  // Without this a running container would save the bytes it had before it was opened.
  UpdateObject();
  Stream = FData;
}

void TOleContainer::SaveAsDocument(const QString& FileName) {
  if (FState == osEmpty) throw EAmbError(QStringLiteral("Нет документа для сохранения"));
  UpdateObject();
  QSaveFile file(FileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(FData) != FData.size() || !file.commit())
    throw EAmbError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, file.errorString()));
}

void TOleContainer::UpdateObject() {
  if (FState != osRunning || FDocumentFile.isEmpty()) return;
  QFile file(FDocumentFile);
  // A copy the application has removed or is still writing keeps what the container had.
  if (!file.open(QIODevice::ReadOnly)) return;
  const QByteArray data = file.readAll();
  if (data.isEmpty()) return;
  FData = data;
  // Read again, as the application may have saved the copy in another format.
  FClassName = ClassNameOf(data);
}

void TOleContainer::DoVerb(int Verb) {
  (void)Verb;  // every verb opens the document: the desktop has no other way of showing it
  if (FState == osEmpty) throw EAmbError(QStringLiteral("Нет документа для открытия"));
  // A running container skips this and opens its existing copy again, so changes already saved
  // there are not overwritten.
  if (FState == osLoaded) {
    TOfficeSession& session = TOfficeSession::Start();
    // The X's are replaced by a unique part; the suffix stays last so that the desktop can tell
    // the application by it.
    QTemporaryFile file(session.WorkDir() + QStringLiteral("/documentXXXXXX") + FSuffix);
    // The copy has to outlive this object; DestroyObject removes it.
    file.setAutoRemove(false);
    if (!file.open() || file.write(FData) != FData.size())
      throw EAmbError(QStringLiteral("Cannot create file \"%1\". %2").arg(file.fileName(), file.errorString()));
    // Flushes the bytes before another program opens the file.
    file.close();
    FDocumentFile = file.fileName();
    session.AddDocument(FDocumentFile);
    // Set only once the copy is complete: a failed write above leaves the container loaded.
    FState = osRunning;
  }
  // If opening fails the container stays running, and the next DoVerb tries the same copy.
  if (!OpenWrittenDocument(FDocumentFile)) throw EAmbError(QStringLiteral("Не удалось открыть документ ") + FDocumentFile);
}
