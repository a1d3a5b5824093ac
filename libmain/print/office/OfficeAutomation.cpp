/*
 * Decides from a fixed list of ProgIDs which office documents are supported, and moves templates
 * between database blob fields, files and an OLE container. The availability answers are computed
 * once and kept until ResetOfficeAvailability, and the Excel template load and save do nothing
 * when the Excel answer is no. Opening a template runs the container's primary verb with retries.
 * The remaining functions start, find or end the one office session, which Excel and Word ProgIDs
 * share.
 */
#include "OfficeAutomation.h"

#include "AmbError.h"
#include "OfficeSession.h"
#include "OleContainer.h"
#include "Prompter.h"
#include "TableRec.h"
#include "WaitCursor.h"

#include <QtCore/QFileInfo>
#include <QtCore/QThread>
#include <QtGui/QGuiApplication>
#include <optional>

// Milliseconds OpenOleObject blocks its thread after a successful open; zero or less skips the
// pause.
int OleOpenSettleMs = 1000;

namespace {

// An empty optional means not asked yet, which differs from a stored false. The local static is
// created on first use, so it is ready even for calls made during start-up.
std::optional<bool>& ExcelAnswer() {
  static std::optional<bool> answer;
  return answer;
}

std::optional<bool>& WordAnswer() {
  static std::optional<bool> answer;
  return answer;
}

// Matches without regard to case, either the whole name or the name plus a dot and an integer.
// "excel.sheet.8" leaves "8" and gives ocSpreadsheet, while "Excel.Sheet.x" fails the number test
// and gives ocNone.
TOfficeClass ClassOfProgID(const QString& ProgID) {
  struct Known {
    const char* Name;
    TOfficeClass Class;
  };
  static const Known known[] = {{"Excel.Application", ocSpreadsheet},
                                {"Excel.Sheet", ocSpreadsheet},
                                {"Word.Application", ocTextDocument},
                                {"Word.Document", ocTextDocument}};
  for (const Known& k : known) {
    const QString name = QLatin1String(k.Name);
    if (ProgID.compare(name, Qt::CaseInsensitive) == 0) return k.Class;
    // A version suffix: "Excel.Sheet.8", "Word.Document.12".
    if (ProgID.startsWith(name + QLatin1Char('.'), Qt::CaseInsensitive)) {
      bool number = false;
      ProgID.mid(name.size() + 1).toInt(&number);
      if (number) return k.Class;
    }
  }
  return ocNone;
}

// An exception counts as not available, and the callers then cache that false like any other
// answer.
bool AskAvailable(const char* ProgID) {
  try {
    TOfficeClass cls = ocNone;
    return ProgIDRegistered(QLatin1String(ProgID), cls);
  } catch (...) {
    return false;
  }
}

}  // namespace

bool ProgIDRegistered(const QString& ProgID, TOfficeClass& ClassId) {
  ClassId = ClassOfProgID(ProgID);
  // Workbooks and text documents are written and filled by the suite itself; the office program
  // only converts them, and says so where it is missing.
  return ClassId != ocNone;
}

// The ProgID only has to be a known one; it does not select between sessions, so Word and Excel
// names return the same pointer.
TOfficeSession* GetActiveOleObject(const QString& ProgID) {
  if (ClassOfProgID(ProgID) == ocNone) return nullptr;
  return TOfficeSession::Active();
}

bool ExcelAvailable() {
  auto& answer = ExcelAnswer();
  if (!answer) answer = AskAvailable("Excel.Application");
  return *answer;
}

bool CheckExcel() {
  if (ExcelAvailable()) return true;
  ShowMessage(QStringLiteral("В системе не установлен Excel"));
  return false;
}

bool WordAvailable() {
  auto& answer = WordAnswer();
  if (!answer) answer = AskAvailable("Word.Document");
  return *answer;
}

void ResetOfficeAvailability() {
  ExcelAnswer().reset();
  WordAnswer().reset();
}

// Stored bytes win over ProgID, which is used only when the field is empty. With both empty the
// container is left without an object.
void LoadOleFromField(TTableRec* Rec, const QString& FieldName, const QString& ProgID, TOleContainer* Container) {
  TWaitCursor wait;
  QByteArray stream;
  // A failed read must not pass for an empty template: saving would then wipe the stored one.
  if (!Rec->ReadBlob(FieldName, stream))
    throw EAmbError(QStringLiteral("Не удалось прочитать поле ") + FieldName);
  if (!stream.isEmpty()) {
    Container->LoadFromStream(stream);
    return;
  }
  Container->DestroyObject();
  if (!ProgID.isEmpty()) Container->CreateObject(ProgID);
}

// False means Excel is unavailable, which is silent, or the load failed, which the user has
// already been told about. Callers need no message of their own for a failure.
bool LoadOleTemplate(TTableRec* Rec, const QString& FieldName, TOleContainer* Container) {
  if (!ExcelAvailable()) return false;
  try {
    LoadOleFromField(Rec, FieldName, QStringLiteral("Excel.Sheet"), Container);
    return true;
  } catch (const EAmbError& e) {
    AppMessageBox(QStringLiteral("Ошибка при работе с Microsoft Excel\n") + e.Message(),
                  QGuiApplication::applicationDisplayName(), MB_OK | MB_ICONERROR);
  } catch (const std::exception& e) {
    AppMessageBox(QStringLiteral("Ошибка при работе с Microsoft Excel\n") + QString::fromUtf8(e.what()),
                  QGuiApplication::applicationDisplayName(), MB_OK | MB_ICONERROR);
  }
  return false;
}

void SaveOleTemplate(TTableRec* Rec, const QString& FieldName, TOleContainer* Container) {
  if (!ExcelAvailable()) return;
  QByteArray stream;
  Container->SaveToStream(stream);
  Rec->WriteBlob(FieldName, stream);
}

bool OpenOleObject(TOleContainer* Container) {
  if (!Container || Container->State() == osEmpty) return false;
  TWaitCursor wait;
  if (Container->State() == osLoaded) {
    // A fresh object from the saved one, so the application gets the document as stored.
    QByteArray stream;
    // The bytes must be taken before DestroyObject, which discards the object they come from.
    Container->SaveToStream(stream);
    Container->DestroyObject();
    Container->LoadFromStream(stream);
  }
  // Up to three tries: the first two failures are swallowed and the third is rethrown to the
  // caller.
  for (int attempt = 1;; ++attempt) {
    try {
      Container->DoVerb(ovPrimary);
      break;
    } catch (...) {
      if (attempt >= 3) throw;
    }
  }
  if (OleOpenSettleMs > 0) QThread::msleep(static_cast<unsigned long>(OleOpenSettleMs));
  return true;
}

bool EditOleTemplate(TOleContainer* Container) {
  // The desktop's application places and sizes its own window.
  return OpenOleObject(Container);
}

// Returns false with Folder and the container untouched when the user cancels. A file that cannot
// be loaded or is not an Excel one throws, after the previous object has been put back.
bool ChooseOleTemplate(QString& Folder, TOleContainer* Container) {
  QString fileName;
  if (!SelectFileName(fileName, QStringLiteral("Выбор файла шаблона"), Folder, QStringLiteral("xls"),
                      QStringLiteral("Excel файлы *.xls|*.xls;*.xlsx|Все *.*|*.*"), true))
    return false;
  const bool hadObject = Container->State() != osEmpty;
  QByteArray oldStream;
  // Snapshot for the rollback below; it has to precede DestroyObject.
  if (hadObject) Container->SaveToStream(oldStream);
  try {
    TWaitCursor wait;
    Container->DestroyObject();
    Container->CreateObjectFromFile(fileName);
    // The class is known only once the object exists, so a wrong file is rejected after the old
    // object is gone and the catch block restores it.
    if (!Container->OleClassName().contains(QLatin1String("Excel.")))
      throw EAmbError(QStringLiteral("Необходимо выбрать Excel файл"));
  } catch (...) {
    Container->DestroyObject();
    if (hadObject) Container->LoadFromStream(oldStream);
    throw;
  }
  QString dir = QFileInfo(fileName).absolutePath().trimmed();
  while (dir.size() > 1 && dir.endsWith(QLatin1Char('/'))) dir.chop(1);
  // Changed only on success, so the next dialog starts in the folder of the last accepted file.
  Folder = dir;
  return true;
}

// Ends the session only when it holds no documents. Errors are dropped, so a failed quit never
// reaches the caller.
void QuitIdleWord() {
  try {
    TOfficeSession* session = GetActiveOleObject(QStringLiteral("Word.Application"));
    if (session && session->DocumentCount() < 1) session->Quit();
  } catch (...) {
  }
}

TOfficeSession& ExcelApplication() { return TOfficeSession::Start(); }

void CloseSharedExcel() {
  TOfficeSession* session = TOfficeSession::Active();
  if (!session) return;
  // Walks a copy of the list, because removing documents while iterating over the session's own
  // list could invalidate the loop. Unlike the idle variants, this closes the session even with
  // documents open and lets exceptions through.
  for (const QString& document : QStringList(session->Documents())) session->RemoveDocument(document);
  session->Quit();
}

void QuitIdleExcel() {
  try {
    TOfficeSession* session = GetActiveOleObject(QStringLiteral("Excel.Application"));
    if (session && session->DocumentCount() < 1) session->Quit();
  } catch (...) {
  }
}
