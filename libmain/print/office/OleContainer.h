#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <functional>

class QUrl;

enum TObjectState { osEmpty, osLoaded, osRunning };

// Verbs of DoVerb.
inline constexpr int ovPrimary = 0;

// Opens a document with the desktop's application for it; tests replace it.
namespace OleContainerHooks {
extern std::function<bool(const QUrl&)> OpenDocument;
}

// Holds one embedded document (a workbook, a text document or any other file) as the bytes of
// its file, so that what is loaded from a stream is saved back unchanged. The class name is
// read from the bytes: "Excel.Sheet.12" (.xlsx), "Excel.Sheet.8" (.xls),
// "Excel.OpenDocumentSpreadsheet.12" (.ods), "Word.Document.12" (.docx), "Word.Document.8"
// (.doc), "Word.OpenDocumentText.12" (.odt); other files are a "Package". Activating it hands
// a copy in the office session's folder to the desktop; while it runs, the copy is what the
// container saves, so changes saved by the application come back.
class TOleContainer : public QObject {
  Q_OBJECT
public:
  explicit TOleContainer(QObject* Owner = nullptr);
  ~TOleContainer() override;

  TObjectState State() const { return FState; }
  const QString& OleClassName() const { return FClassName; }
  // The running copy's path; empty unless running.
  const QString& DocumentFile() const { return FDocumentFile; }

  // A new empty object: "Excel.Sheet" (a workbook with one empty sheet) or "Word.Document"
  // (with or without a version suffix).
  void CreateObject(const QString& OleClassName);
  void CreateObjectFromFile(const QString& FileName);
  void DestroyObject();
  // Empty data empties the container.
  void LoadFromStream(const QByteArray& Stream);
  // Nothing for an empty container.
  void SaveToStream(QByteArray& Stream);
  // Writes the document as a file of its own.
  void SaveAsDocument(const QString& FileName);
  // Takes back what the application saved into the running copy.
  void UpdateObject();
  // ovPrimary opens the document with the desktop's application (the container then runs).
  void DoVerb(int Verb);

  // The class name of a document's bytes.
  static QString ClassNameOf(const QByteArray& Data);
  // The file extension (with its dot) of a class name; empty for unknown classes.
  static QString ExtensionOf(const QString& OleClassName);

private:
  void SetData(const QByteArray& Data, const QString& Suffix);

  TObjectState FState = osEmpty;
  QString FClassName;
  QByteArray FData;
  QString FSuffix;  // extension of the running copy
  QString FDocumentFile;
};
