/*
 * Moves one text document between a database row, memory and the desktop's word processor.
 * LoadFromDatabase fills DocumentStream through Blob, PrepareDocument derives NewDocument from it,
 * AttachToForm puts the document in the container, ShowWord opens it and SaveDocument writes a
 * row. That order matters, since each step reads state left by the one before. The object is
 * shared through WordObject(), while ShowAgrDocText works apart from it with its own blob and the
 * caller's container.
 */
#include "WordObject.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "DocxTemplate.h"
#include "MSBlob.h"
#include "OfficeAutomation.h"
#include "OleContainer.h"
#include "Prompter.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>

namespace {

// Holds null until WordObject() fills it and again after FreeWordObject(), so the next
// WordObject() call makes a fresh object.
std::unique_ptr<TWordObject>& Instance() {
  static std::unique_ptr<TWordObject> instance;
  return instance;
}

QString ErrorText(const std::exception& e) {
  if (const auto* a = dynamic_cast<const EAmbError*>(&e)) return a->Message();
  return QString::fromUtf8(e.what());
}

void ErrorBox(const QString& Text) { AppMessageBox(Text, QGuiApplication::applicationDisplayName(), MB_OK | MB_ICONERROR); }

// QBuffer ignores setData while it is open, so the stream is closed first; without that the old
// bytes would stay.
void SetStream(QBuffer* Stream, const QByteArray& Data) {
  Stream->close();
  Stream->setData(Data);
  Stream->open(QIODevice::ReadWrite);
  Stream->seek(0);
}

// Documents are read unpacked when stored packed (LZHQ) and written as the plain file.
TMSBlob* NewBlob(QObject* Owner, const QString& KeyField, const QString& Field, const QString& Table) {
  return TMSBlob::CreateWith(Owner, true, KeyField, Field, Table, CurrentDatabaseName());
}

}  // namespace

TWordObject::TWordObject() : Blob(NewBlob(this, QString(), QString(), QString())), FContainer(std::make_unique<TOleContainer>()) {}

TWordObject::~TWordObject() {
  // A session that holds none of the user's documents is ended; one that does is left.
  if (WordAvailable()) QuitIdleWord();
}

// A filler's change is known by the flag, an edit in the application only by comparing bytes with
// FShown. The comparison reads the whole document from the container, so this is no cheap getter.
bool TWordObject::Modified() const { return FModified || CurrentDocument() != FShown; }

// False also takes the current bytes as the new baseline; true leaves the baseline alone.
void TWordObject::SetModified(bool Value) {
  FModified = Value;
  if (!Value) FShown = CurrentDocument();
}

QByteArray TWordObject::CurrentDocument() const {
  QByteArray data;
  if (FContainer->State() == osRunning) FContainer->UpdateObject();
  FContainer->SaveToStream(data);
  return data;
}

void TWordObject::SetDocument(const QByteArray& Data) {
  FContainer->LoadFromStream(Data);
  FModified = true;
}

// Call after DocumentStream is loaded or cleared and before AttachToForm, which trusts NewDocument
// and does not look at the stream itself.
bool TWordObject::PrepareDocument() {
  NewDocument = !HasStoredDocument();
  PaperSet = false;
  return true;
}

// KeyField comes before BlobField here, but after it in WriteToDatabase and SaveDocument; all are
// strings, so the compiler accepts a swap. Blob keeps Key for a later write.
void TWordObject::LoadFromDatabase(int Key, const QString& Table, const QString& KeyField, const QString& BlobField) {
  Blob->DatabaseName = CurrentDatabaseName();
  Blob->TableName = Table;
  Blob->FieldName = BlobField;
  Blob->KeyField = KeyField;
  Blob->KeyValue = Variant(Key);
  Blob->IsPacked = true;
  Blob->Load();
  DocumentStream = Blob->Stream()->data();
}

// The key value is not a parameter: the row is whichever Blob->KeyValue names at the time of the
// call.
void TWordObject::WriteToDatabase(const QString& Table, const QString& BlobField, const QString& KeyField) {
  Blob->TableName = Table;
  Blob->FieldName = BlobField;
  Blob->KeyField = KeyField;
  Blob->IsPacked = false;
  Blob->Stream()->seek(0);
  Blob->Save(true);
}

bool TWordObject::LoadDocument() {
  try {
    if (HasStoredDocument()) {
      FContainer->LoadFromStream(DocumentStream);
    } else {
      FContainer->DestroyObject();
      FContainer->CreateObject(QStringLiteral("Word.Document.8"));
    }
    return true;
  } catch (const std::exception& e) {
    ErrorBox(QStringLiteral("Ошибка при работе с Microsoft Word\r\n") + ErrorText(e));
    return false;
  }
}

bool TWordObject::AttachToForm(QWidget* Form, const QString& CaptionText) {
  try {
    Caption = CaptionText;
    FForm = Form;
    if (NewDocument) {
      FContainer->DestroyObject();
      FContainer->CreateObject(QStringLiteral("Word.Document.8"));
    } else {
      FContainer->LoadFromStream(DocumentStream);
    }
    SetModified(false);
    return true;
  } catch (const std::exception& e) {
    ErrorBox(QStringLiteral("Ошибка при запуске Microsoft Word\r\n") + ErrorText(e));
    return false;
  }
}

void TWordObject::ShowWord() {
  for (;;) {
    try {
      // PaperSet keeps a retry from doing this again. The bytes go straight to the container, not
      // through SetDocument, so setting the paper does not raise the modified flag.
      if (NewDocument && !PaperSet && FContainer->State() == osLoaded) {
        TDocxTemplate doc;
        doc.Open(CurrentDocument());
        doc.SetPaperA4();
        FContainer->LoadFromStream(doc.Save());
        PaperSet = true;
      }
      // Each show brings the application up with the document again.
      if (!OpenOleObject(FContainer.get())) throw EAmbError(QStringLiteral("Нет документа для открытия"));
      break;
    } catch (const EAmbError& e) {
      // Any answer but Yes leaves before the baseline is reset below.
      if (AppMessageBox(QStringLiteral("Ошибка при вызове MicrosoftWord: %1. Повторить?").arg(e.Message()),
                        QGuiApplication::applicationDisplayName(), MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;
    }
  }
  SetModified(false);
}

bool TWordObject::CloseDocument() {
  try {
    // What the application saved is taken back; the application itself stays the user's.
    if (FContainer->State() == osRunning) FContainer->UpdateObject();
    return true;
  } catch (...) {
    return false;
  }
}

bool TWordObject::SaveDocument(const QString& Table, const QString& BlobField, const QString& KeyField) {
  try {
    // An unmodified document is written from what Blob's stream already holds, so loaded bytes can
    // go to another key unchanged.
    if (Modified()) SetStream(Blob->Stream(), CurrentDocument());
    WriteToDatabase(Table, BlobField, KeyField);
    return true;
  } catch (const std::exception& e) {
    ErrorBox(QStringLiteral("Ошибка при сохранении документа ") + Caption + QStringLiteral("\r\n") + ErrorText(e));
    return false;
  }
}

void TWordObject::ClearStored() { DocumentStream.clear(); }

TWordObject* WordObject() {
  auto& w = Instance();
  if (!w) {
    w = std::make_unique<TWordObject>();
    // Gone while the program's databases are still there.
    if (QCoreApplication* app = QCoreApplication::instance())
      QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { FreeWordObject(); });
  }
  return w.get();
}

void FreeWordObject() { Instance().reset(); }

// Container is a reference, so the one made here goes back to the caller and serves the next call.
void ShowAgrDocText(QWidget* Grid, TOleContainer*& Container, int Key) {
  if (!WordAvailable()) return;
  if (!Container) Container = new TOleContainer(Grid);
  TMSBlob* blob = NewBlob(nullptr, QStringLiteral("KeyAgrDoc"), QStringLiteral("Doc"), QStringLiteral("AgrDoc"));
  std::unique_ptr<TMSBlob> owner(blob);
  blob->KeyValue = Variant(Key);
  blob->Load();
  if (blob->Size() == 0)
    Container->CreateObject(QStringLiteral("Word.Document.8"));
  else
    Container->LoadFromStream(blob->Stream()->data());
  OpenOleObject(Container);
}
