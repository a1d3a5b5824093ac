#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <memory>

class QWidget;
class TMSBlob;
class TOleContainer;

// The program's holder of the text document being edited, generated or shown: it reads the
// document of a row into memory, hands it to the desktop's text application through its
// container, and writes it back to a row. Templates and agreement texts are .docx bytes in BYTEA
// columns; a packed (LZHQ) value is still read. Filling is done on the bytes
// (TDocxTemplate), so no office program is needed for it.
class TWordObject : public QObject {
  Q_OBJECT
public:
  TWordObject();
  ~TWordObject() override;

  // The stored document of the current row.
  QByteArray DocumentStream;
  // The row read or written: table, blob column, key column and key value.
  TMSBlob* Blob;
  bool NewDocument = false;
  bool PaperSet = false;
  QString Caption;

  TOleContainer* Container() const { return FContainer.get(); }
  QWidget* Form() const { return FForm; }
  // The document differs from what was loaded or last shown, or was changed by a filler.
  bool Modified() const;
  void SetModified(bool Value);

  bool PrepareDocument();
  void LoadFromDatabase(int Key, const QString& Table, const QString& KeyField, const QString& BlobField);
  // The blob object's stream into the row of its key; NULL for an empty stream. Statement
  // failures raise.
  void WriteToDatabase(const QString& Table, const QString& BlobField, const QString& KeyField);
  bool LoadDocument();
  bool AttachToForm(QWidget* Form, const QString& Caption);
  // Opens the document in the desktop's application; a new document gets A4 paper once.
  void ShowWord();
  bool CloseDocument();
  bool SaveDocument(const QString& Table, const QString& BlobField, const QString& KeyField);
  virtual void ClearStored();
  bool HasStoredDocument() const { return !DocumentStream.isEmpty(); }
  // The container's current document bytes (what the application saved taken back first).
  QByteArray CurrentDocument() const;
  // The document after a filler changed it; it counts as modified.
  void SetDocument(const QByteArray& Data);

private:
  void SetPaperA4();
  std::unique_ptr<TOleContainer> FContainer;
  QPointer<QWidget> FForm;
  QByteArray FShown;
  bool FModified = false;
};

// The program's one Word object, made on first use.
TWordObject* WordObject();
// Frees it (program end, tests).
void FreeWordObject();

// Opens the agreement text KeyAgrDoc = Key of a list of texts in the desktop's application,
// through Container (made as a child of Grid when null); an empty text opens a new document.
void ShowAgrDocText(QWidget* Grid, TOleContainer*& Container, int Key);
