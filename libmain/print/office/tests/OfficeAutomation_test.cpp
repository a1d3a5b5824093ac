// The office layer's capability answers, its session, the document container, and templates kept
// in a table's binary column of the real test database.
#include "FakeOfficeProgram.h"
#include "AliasFile.h"
#include "AmbDatabase.h"
#include "OfficeAutomation.h"
#include "OfficeConvert.h"
#include "OfficeSession.h"
#include "OleContainer.h"
#include "ZipPackage.h"
#include "PgConnection.h"
#include "ScriptedPrompter.h"
#include "TableRec.h"
#include "TestDatabase.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <stdexcept>

// googletest finds this overload through the type's own namespace. QString lives in the global
// one, so the function must stay outside the unnamed namespace below, or failures would print the
// string in another form.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

using amb::test::WriteFakeOfficeProgram;

// Returns the data so that a caller can write and remember it in one step. The file is closed when
// f goes out of scope, so a read after the call sees all of it.
QByteArray WriteFile(const QString& Path, const QByteArray& Data) {
  QFile f(Path);
  f.open(QIODevice::WriteOnly);
  f.write(Data);
  return Data;
}

// A file that cannot be opened reads as empty, which fails a comparison with any expected bytes
// that are not empty.
QByteArray ReadFile(const QString& Path) {
  QFile f(Path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The head of a compound file with one directory name in it, enough to tell its kind.
QByteArray CompoundFile(const char* StreamName) {
  // Eight bytes and 504 zeros make 512, so the name starts at offset 512. Each of its characters
  // is followed by a zero byte, as in UTF-16 little-endian: "Book" takes 8 bytes, and with the 256
  // byte values the whole is 776 bytes long.
  QByteArray b("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  b += QByteArray(504, '\0');
  for (const char* p = StreamName; *p; ++p) b += QByteArray(1, *p) + '\0';
  for (int i = 0; i < 256; ++i) b += char(i);  // every byte value, for the round trips
  return b;
}

// Replaces process-wide settings for one test: the program override, the lookup hook, the opener,
// the settle time and PATH. TearDown must put back whatever SetUp or a test changes, since the
// next test runs in the same process. The database tests build on this class.
class Office : public ::testing::Test {
protected:
  void SetUp() override {
    ResetOfficeAvailability();
    OfficeSetup::ProgramOverride = WriteFakeOfficeProgram(Dir.path(), QStringLiteral("soffice"));
    OfficeSetup::FindProgramHook = nullptr;
    OleOpenSettleMs = 0;
    // Stands in for the desktop and opens nothing. The path is noted before a failure is thrown,
    // so Opened counts failed attempts too: with FailOpens at 2, a third attempt succeeds and
    // three paths are listed. The hook holds this, so TearDown has to clear it before the fixture
    // is gone.
    OleContainerHooks::OpenDocument = [this](const QUrl& Url) {
      Opened << Url.toLocalFile();
      if (FailOpens > 0) {
        --FailOpens;
        throw std::runtime_error("not yet");
      }
      return true;
    };
    OldPath = qgetenv("PATH");
  }
  void TearDown() override {
    qputenv("PATH", OldPath);
    OfficeSetup::ProgramOverride.clear();
    OfficeSetup::FindProgramHook = nullptr;
    OleContainerHooks::OpenDocument = nullptr;
    OleOpenSettleMs = 1000;
    ResetOfficeAvailability();
    // A session left by a test would be found as the active one by the next, where some checks
    // start from having none.
    if (TOfficeSession* s = TOfficeSession::Active()) s->Quit();
  }

  QTemporaryDir Dir;
  QByteArray OldPath;
  QStringList Opened;
  // The number of coming open attempts that shall throw; each failure takes one off.
  int FailOpens = 0;
};

// The office program is looked up where it may be; workbooks and documents are the suite's own
// work, so they are there with it and without it.
TEST_F(Office, TheLookupFindsTheProgramAndTheDocumentsNeedNone) {
  // Setup changes the default state for one case. Expected says whether a program is found then.
  struct Row {
    const char* Name;
    std::function<void(const QString& Dir)> Setup;
    bool Expected;
  };
  const Row rows[] = {
      {"program override", [](const QString&) {}, true},
      {"override to a missing program",
       [](const QString& d) { OfficeSetup::ProgramOverride = d + QStringLiteral("/none/soffice"); }, false},
      {"override to a file that does not run",
       [](const QString& d) { OfficeSetup::ProgramOverride = WriteFakeOfficeProgram(d, QStringLiteral("plain"), false); },
       false},
      {"soffice on PATH", [](const QString& d) {
         // The override is cleared first, as the default one would answer before PATH matters.
         // PATH is then set to the single new folder, so an office program installed on the
         // machine cannot stand in for the fake one.
         OfficeSetup::ProgramOverride.clear();
         QDir(d).mkdir(QStringLiteral("p1"));
         WriteFakeOfficeProgram(d + QStringLiteral("/p1"), QStringLiteral("soffice"));
         qputenv("PATH", (d + QStringLiteral("/p1")).toLocal8Bit());
       }, true},
      {"libreoffice on PATH", [](const QString& d) {
         OfficeSetup::ProgramOverride.clear();
         QDir(d).mkdir(QStringLiteral("p2"));
         // Only the second name exists in this folder, so the lookup must try it as well as
         // soffice.
         WriteFakeOfficeProgram(d + QStringLiteral("/p2"), QStringLiteral("libreoffice"));
         qputenv("PATH", (d + QStringLiteral("/p2")).toLocal8Bit());
       }, true},
      {"soffice on PATH, the machine told to run without it", [](const QString& d) {
         OfficeSetup::ProgramOverride.clear();
         QDir(d).mkdir(QStringLiteral("p3"));
         WriteFakeOfficeProgram(d + QStringLiteral("/p3"), QStringLiteral("soffice"));
         qputenv("PATH", (d + QStringLiteral("/p3")).toLocal8Bit());
         // The variable wins over a program that is there to be found on PATH.
         qputenv("AMBREL_NO_OFFICE", "1");
       }, false},
  };
  // A run told the office program is absent stays so after this test.
  const QByteArray noOffice = qgetenv("AMBREL_NO_OFFICE");
  // Each case starts from the same state, because the one before may have changed the variable,
  // the override or PATH. The reset comes after these changes and before Setup, so no earlier
  // answer is carried into the case.
  for (const Row& r : rows) {
    qunsetenv("AMBREL_NO_OFFICE");
    OfficeSetup::ProgramOverride = Dir.filePath(QStringLiteral("soffice"));
    OfficeSetup::FindProgramHook = nullptr;
    qputenv("PATH", OldPath);
    ResetOfficeAvailability();
    r.Setup(Dir.path());
    EXPECT_EQ(!FindOfficeProgram().isEmpty(), r.Expected) << r.Name;
    EXPECT_TRUE(ExcelAvailable()) << r.Name;
    EXPECT_TRUE(WordAvailable()) << r.Name;
    if (r.Expected) {
      EXPECT_FALSE(RequireOfficeProgram(QStringLiteral("печать")).isEmpty()) << r.Name;
    } else {
      // The exception is caught by hand because its text is checked as well: it names the work
      // that needed the program. Getting past the call without an exception is reported as a
      // failure.
      try {
        RequireOfficeProgram(QStringLiteral("печать"));
        ADD_FAILURE() << r.Name << ": no office program passed for one";
      } catch (const EOfficeMissing& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Нужна программа LibreOffice, а она не установлена: печать. Установить её "
                                                 "может администратор.")) << r.Name;
      }
    }
    // Removed after each case too, so the setting of the last one does not stay for later tests.
    qunsetenv("AMBREL_NO_OFFICE");
  }
  if (!noOffice.isEmpty()) qputenv("AMBREL_NO_OFFICE", noOffice);
}

TEST_F(Office, TheDocumentsNeverAskForTheOfficeProgram) {
  int asked = 0;
  // The hook counts lookups and finds nothing. Both answers must be true with the count still at
  // 0, so they do not depend on a lookup.
  OfficeSetup::FindProgramHook = [&asked] {
    ++asked;
    return QString();
  };
  EXPECT_TRUE(ExcelAvailable());
  EXPECT_TRUE(WordAvailable());
  EXPECT_EQ(asked, 0);
}

TEST_F(Office, ProgIDs) {
  struct Row {
    const char* ProgID;
    TOfficeClass Class;
  };
  // Case is ignored and a version number may follow, as in "Excel.Sheet.8". A further letter, a
  // dot with no number after it, an unknown name and an empty one are all refused.
  const Row rows[] = {{"Excel.Application", ocSpreadsheet}, {"excel.sheet", ocSpreadsheet},
                      {"Excel.Sheet.8", ocSpreadsheet},     {"Word.Application", ocTextDocument},
                      {"Word.Document.12", ocTextDocument}, {"Excel.Sheetx", ocNone},
                      {"Excel.Sheet.", ocNone},             {"Paint.Picture", ocNone},
                      {"", ocNone}};
  for (const Row& r : rows) {
    // Starts as a real class, so a refused name passes only if the function sets ocNone itself and
    // does not leave the variable alone.
    TOfficeClass cls = ocTextDocument;
    EXPECT_EQ(ProgIDRegistered(QLatin1String(r.ProgID), cls), r.Class != ocNone) << r.ProgID;
    EXPECT_EQ(cls, r.Class) << r.ProgID;
  }
}

TEST_F(Office, ClassNamesComeFromTheBytes) {
  struct Row {
    const char* Name;
    QByteArray Data;
    const char* Class;
  };
  // One container makes both new documents; the second CreateObject replaces the workbook, whose
  // bytes have been saved by then.
  TOleContainer blank;
  blank.CreateObject(QStringLiteral("Excel.Sheet"));
  QByteArray workbook;
  blank.SaveToStream(workbook);
  blank.CreateObject(QStringLiteral("Word.Document"));
  QByteArray document;
  blank.SaveToStream(document);
  // The class is told from the content alone, as no file name is passed. Both compound names of a
  // workbook lead to the same class, and content that matches nothing becomes "Package". The
  // literals hold no zero byte, so the constructor takes them to their end.
  const Row rows[] = {
      {"new workbook", workbook, "Excel.Sheet.12"},
      {"new text document", document, "Word.Document.12"},
      {"old workbook", CompoundFile("Workbook"), "Excel.Sheet.8"},
      {"older workbook", CompoundFile("Book"), "Excel.Sheet.8"},
      {"old text document", CompoundFile("WordDocument"), "Word.Document.8"},
      {"open spreadsheet", QByteArray("PK\x03\x04....mimetypeapplication/vnd.oasis.opendocument.spreadsheetPK"),
       "Excel.OpenDocumentSpreadsheet.12"},
      {"open text", QByteArray("PK\x03\x04....mimetypeapplication/vnd.oasis.opendocument.textPK"),
       "Word.OpenDocumentText.12"},
      {"any other file", QByteArray("plain text\n"), "Package"},
  };
  for (const Row& r : rows) EXPECT_EQ(TOleContainer::ClassNameOf(r.Data), QLatin1String(r.Class)) << r.Name;
  // The new workbook is unpacked to see that its sheet carries the Russian default name. If the
  // part were missing, book would stay empty and the check would fail.
  QByteArray book;
  for (const auto& [name, data] : UnzipPackage(workbook))
    if (name == "xl/workbook.xml") book = data;
  EXPECT_TRUE(book.contains("<sheet name=\"" + U("Лист1").toUtf8() + "\""));
  EXPECT_THROW(blank.CreateObject(QStringLiteral("Paint.Picture")), EAmbError);
}

TEST_F(Office, ContainerStatesAndByteExactStreams) {
  TOleContainer c;
  EXPECT_EQ(c.State(), osEmpty);
  // The buffer starts filled, so saving an empty container has to clear it; otherwise the caller
  // would keep old bytes for a document that is not there.
  QByteArray s = "x";
  c.SaveToStream(s);
  EXPECT_TRUE(s.isEmpty());

  const QByteArray data = CompoundFile("Workbook");
  c.LoadFromStream(data);
  EXPECT_EQ(c.State(), osLoaded);
  EXPECT_EQ(c.OleClassName(), QStringLiteral("Excel.Sheet.8"));
  c.SaveToStream(s);
  EXPECT_EQ(s, data);

  // The same bytes go out to a file and back through a second container, so neither way may change
  // them.
  const QString saved = Dir.filePath(QStringLiteral("copy.xls"));
  c.SaveAsDocument(saved);
  EXPECT_EQ(ReadFile(saved), data);
  TOleContainer fromFile;
  fromFile.CreateObjectFromFile(saved);
  fromFile.SaveToStream(s);
  EXPECT_EQ(s, data);
  EXPECT_THROW(fromFile.CreateObjectFromFile(Dir.filePath(QStringLiteral("none.xls"))), EAmbError);

  // Loading no bytes drops the document and makes the container empty again.
  c.LoadFromStream(QByteArray());
  EXPECT_EQ(c.State(), osEmpty);
}

TEST_F(Office, ActivationHandsACopyToTheDesktopAndTakesChangesBack) {
  // No session exists yet, and asking for the active one must not start it.
  EXPECT_EQ(GetActiveOleObject(QStringLiteral("Excel.Application")), nullptr);
  TOleContainer c;
  // An empty container and a null pointer both give false, and the desktop is not asked in either
  // case.
  EXPECT_FALSE(OpenOleObject(&c));
  EXPECT_FALSE(OpenOleObject(nullptr));
  EXPECT_TRUE(Opened.isEmpty());

  const QByteArray data = CompoundFile("Workbook");
  c.LoadFromStream(data);
  FailOpens = 2;  // the first two attempts fail, the third opens it
  ASSERT_TRUE(EditOleTemplate(&c));
  ASSERT_EQ(Opened.size(), 3);
  EXPECT_EQ(c.State(), osRunning);
  const QString copy = c.DocumentFile();
  EXPECT_EQ(Opened.last(), copy);
  // The extension follows from the class of the bytes, here Excel.Sheet.8, so the desktop can
  // choose a program for the copy.
  EXPECT_TRUE(copy.endsWith(QLatin1String(".xls")));
  EXPECT_EQ(ReadFile(copy), data);

  // A workbook is open, yet the Word name returns a session too: both names lead to the one active
  // session. A name that is neither gives null.
  TOfficeSession* session = GetActiveOleObject(QStringLiteral("Word.Application"));
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(GetActiveOleObject(QStringLiteral("Paint.Application")), nullptr);
  // The copy lies in the session's own folder, which is removed when the session ends.
  EXPECT_TRUE(copy.startsWith(session->WorkDir()));
  EXPECT_EQ(session->DocumentCount(), 1);

  // The application saves the document: the container now holds what it wrote.
  const QByteArray edited = WriteFile(copy, data + "edited");
  QByteArray s;
  c.SaveToStream(s);
  EXPECT_EQ(s, edited);

  // A session with a document open is not idle.
  QuitIdleWord();
  // Asserted and not only expected, because the pointer is used again below and would be unusable
  // had the session ended.
  ASSERT_EQ(TOfficeSession::Active(), session);
  // Destroying the object removes the copy and takes the document off the session, which makes the
  // session idle.
  c.DestroyObject();
  EXPECT_FALSE(QFileInfo::exists(copy));
  EXPECT_EQ(session->DocumentCount(), 0);
  // The path is fetched before the session ends, as the pointer must not be used afterwards.
  const QString workDir = session->WorkDir();
  QuitIdleWord();
  EXPECT_EQ(TOfficeSession::Active(), nullptr);
  EXPECT_FALSE(QFileInfo::exists(workDir));

  // Three failed attempts let the error through.
  c.LoadFromStream(data);
  // Three failures use up all attempts, and the last exception comes out with its own type. The
  // list is cleared so that the count covers this call only.
  FailOpens = 3;
  Opened.clear();
  EXPECT_THROW(OpenOleObject(&c), std::runtime_error);
  EXPECT_EQ(Opened.size(), 3);
}

// Report runs share one session; at program end it gives up its workbooks and ends, and an idle
// one is ended.
TEST_F(Office, TheSharedReportSessionEndsWithTheProgram) {
  TOfficeSession& shared = ExcelApplication();
  EXPECT_EQ(&shared, TOfficeSession::Active());
  EXPECT_EQ(&ExcelApplication(), &shared);
  // Only the path is registered and no file is written; that is enough for the session to count as
  // busy.
  shared.AddDocument(shared.WorkDir() + QStringLiteral("/report.xlsx"));
  QuitIdleExcel();
  ASSERT_EQ(TOfficeSession::Active(), &shared);
  const QString workDir = shared.WorkDir();
  // Unlike QuitIdleExcel, this ends the session although a document is still registered, and
  // removes its folder.
  CloseSharedExcel();
  EXPECT_EQ(TOfficeSession::Active(), nullptr);
  EXPECT_FALSE(QFileInfo::exists(workDir));
  CloseSharedExcel();  // nothing left to close

  // A new session without documents is idle at once, so the same call that left the busy one alone
  // now ends it.
  ExcelApplication();
  QuitIdleExcel();
  EXPECT_EQ(TOfficeSession::Active(), nullptr);
}

TEST_F(Office, ChoosingATemplate) {
  amb::test::ScriptedPrompter prompter;
  TOleContainer maker;
  maker.CreateObject(QStringLiteral("Excel.Sheet"));
  const QString book = Dir.filePath(QStringLiteral("books/Отчет.xlsx"));
  // The folder must exist before the workbook is saved into it.
  QDir(Dir.path()).mkdir(QStringLiteral("books"));
  maker.SaveAsDocument(book);
  maker.CreateObject(QStringLiteral("Word.Document"));
  const QString letter = Dir.filePath(QStringLiteral("letter.docx"));
  maker.SaveAsDocument(letter);

  TOleContainer c;
  const QByteArray old = CompoundFile("Workbook");
  c.LoadFromStream(old);
  // Goes in as the dialog's first folder and comes back as the folder of the chosen file, but only
  // when the choice succeeds.
  QString folder = QStringLiteral("/start");

  // An empty name stands for a cancelled dialog: the result is false and no error is raised.
  prompter.AnswerFile(QString());
  EXPECT_FALSE(ChooseOleTemplate(folder, &c));
  EXPECT_EQ(prompter.Asked().last().Text, U("Выбор файла шаблона"));
  EXPECT_EQ(prompter.LastInitialDir, QStringLiteral("/start"));
  EXPECT_EQ(prompter.LastDefaultExt, QStringLiteral("xls"));
  // The texts stay; the workbooks listed are old and new ones.
  EXPECT_EQ(prompter.LastFilter, U("Excel файлы *.xls|*.xls;*.xlsx|Все *.*|*.*"));

  // A text document is refused and the old template stays.
  prompter.AnswerFile(letter);
  try {
    ChooseOleTemplate(folder, &c);
    ADD_FAILURE() << "no error";
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), U("Необходимо выбрать Excel файл"));
  }
  // The refusal must leave everything as it was: bytes, class and the remembered folder.
  QByteArray s;
  c.SaveToStream(s);
  EXPECT_EQ(s, old);
  EXPECT_EQ(c.OleClassName(), QStringLiteral("Excel.Sheet.8"));
  EXPECT_EQ(folder, QStringLiteral("/start"));

  prompter.AnswerFile(book);
  ASSERT_TRUE(ChooseOleTemplate(folder, &c));
  EXPECT_EQ(c.OleClassName(), QStringLiteral("Excel.Sheet.12"));
  c.SaveToStream(s);
  // The container holds the chosen file byte for byte, and the folder moves on to the one it lies
  // in.
  EXPECT_EQ(s, ReadFile(book));
  EXPECT_EQ(folder, Dir.filePath(QStringLiteral("books")));

  // An empty container stays empty after a refused file.
  TOleContainer empty;
  prompter.AnswerFile(letter);
  EXPECT_THROW(ChooseOleTemplate(folder, &empty), EAmbError);
  EXPECT_EQ(empty.State(), osEmpty);
}

// Adds a table with one row whose template column is null. The table is dropped and made anew
// before each test, so nothing a former run stored can be read.
class OfficeDb : public Office {
protected:
  void SetUp() override {
    Office::SetUp();
    CloseAliasesFile();
    // A connection of its own, apart from the current database, creates the table and later reads
    // the stored value without going through the code under test.
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QStringLiteral("DROP TABLE IF EXISTS t_xltemplate"));
    Admin->Exec(QStringLiteral("CREATE TABLE t_xltemplate(code INT PRIMARY KEY, name VARCHAR(20), template BYTEA)"));
    Admin->Exec(QStringLiteral("INSERT INTO t_xltemplate(code, name) VALUES (1, 'one')"));
    amb::test::OpenCurrentOnTest();
  }
  void TearDown() override {
    // The database is let go first, then the office settings are put back, the reverse of SetUp.
    FreeCurrentDatabase();
    Office::TearDown();
  }
  // Reads the row with code 1. EXPECT is used because ASSERT cannot stand in a function that
  // returns a value.
  std::unique_ptr<TTableRec> Row() {
    auto rec = CreateTableRec(CurrentDatabase()->DatabaseName, QStringLiteral("t_xltemplate"), QStringLiteral("code"),
                              QString());
    EXPECT_TRUE(rec->ReadByKey(Variant(1)));
    return rec;
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
};

TEST_F(OfficeDb, TemplateRoundTripsThroughTheBinaryColumn) {
  auto rec = Row();
  TOleContainer c;
  // An empty column gives a new empty workbook.
  ASSERT_TRUE(LoadOleTemplate(rec.get(), QStringLiteral("template"), &c));
  EXPECT_EQ(c.State(), osLoaded);
  EXPECT_EQ(c.OleClassName(), QStringLiteral("Excel.Sheet.12"));

  const QByteArray data = CompoundFile("Workbook");
  c.LoadFromStream(data);
  SaveOleTemplate(rec.get(), QStringLiteral("template"), &c);
  // Compared as hex text in the server, so the check covers what is really stored, zero bytes and
  // all 256 byte values included.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT encode(template, 'hex') FROM t_xltemplate WHERE code=1")),
            QString::fromLatin1(data.toHex()));

  // Read back in a fresh session: byte for byte the same.
  rec.reset();
  FreeCurrentDatabase();
  amb::test::OpenCurrentOnTest();
  auto again = Row();
  TOleContainer back;
  ASSERT_TRUE(LoadOleTemplate(again.get(), QStringLiteral("template"), &back));
  QByteArray s;
  back.SaveToStream(s);
  EXPECT_EQ(s, data);
  EXPECT_EQ(back.OleClassName(), QStringLiteral("Excel.Sheet.8"));

  // LoadOleFromField without a class leaves an empty column empty.
  Admin->Exec(QStringLiteral("UPDATE t_xltemplate SET template = NULL"));
  // The container still holds a document here, so ending up empty shows that a null column clears
  // it. With LoadOleTemplate the same column would give a new workbook.
  LoadOleFromField(again.get(), QStringLiteral("template"), QString(), &back);
  EXPECT_EQ(back.State(), osEmpty);
}

// A template is bytes the suite keeps: it moves with the office program and without it.
TEST_F(OfficeDb, TemplatesMoveWithoutTheOfficeProgramAndErrorsAreShown) {
  auto rec = Row();
  TOleContainer c;
  const QByteArray data = CompoundFile("Workbook");
  c.LoadFromStream(data);

  amb::test::ScriptedPrompter prompter;
  // The answer is queued before the call, as the error is shown in a message that waits for OK.
  prompter.Answer(IDOK);
  // A text column cannot hold a template: the caller gets false and the user one message naming
  // the field, not an exception.
  EXPECT_FALSE(LoadOleTemplate(rec.get(), QStringLiteral("name"), &c));  // not a binary column
  ASSERT_EQ(prompter.Asked().size(), 1);
  EXPECT_EQ(prompter.Asked()[0].Text, U("Ошибка при работе с Microsoft Excel\nНе удалось прочитать поле name"));
  EXPECT_EQ(prompter.Asked()[0].Flags, MB_OK | MB_ICONERROR);
  QByteArray s;
  c.SaveToStream(s);
  EXPECT_EQ(s, data);  // the container keeps its document

  // The override now points to a file that does not exist, so no program can be found. Saving and
  // loading must still work and return the same bytes.
  OfficeSetup::ProgramOverride = Dir.filePath(QStringLiteral("missing"));
  ResetOfficeAvailability();
  SaveOleTemplate(rec.get(), QStringLiteral("template"), &c);
  TOleContainer back;
  EXPECT_TRUE(LoadOleTemplate(rec.get(), QStringLiteral("template"), &back));
  QByteArray stored;
  back.SaveToStream(stored);
  EXPECT_EQ(stored, data);
}

}  // namespace
