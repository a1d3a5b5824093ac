/*
 * Sets up the application object and brings exceptions that escape event handlers to one display.
 * Events pass through notify, which hands a caught failure to HandleException; that rethrows it to
 * learn its type and calls the installed handler or, without one, ShowException. The main form,
 * the handler and the raw arguments are globals of the process behind static accessors.
 */
#include "AmbApplication.h"

#include "FormPlacement.h"

#include <QtCore/QPointer>

#include "AmbAppStyle.h"
#include "AmbError.h"
#include "AmbHooks.h"
#include "Prompter.h"
#include "QueryException.h"

#include <QtCore/QLibraryInfo>
#include <QtCore/QLocale>
#include <QtCore/QThread>
#include <QtCore/QTranslator>

namespace {

// Turns null by itself when the form is destroyed, so MainForm never returns a dangling pointer.
QPointer<QWidget> GMainForm;
std::function<void(const std::exception&)> GExceptionHandler;
QStringList GRawArguments;

// Runs before QApplication's constructor sees argv.
int& RecordArguments(int& argc, char** argv) {
  QStringList args;
  for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  GRawArguments = args;
  // The same reference goes on to QApplication, which keeps it and lowers argc as it removes its
  // own options.
  return argc;
}

void ShowErrorText(const QString& text) {
  AppMessageBox(text, QGuiApplication::applicationDisplayName(), MB_OK | MB_ICONERROR);
}

}  // namespace

TAmbApplication::TAmbApplication(int& argc, char** argv) : QApplication(RecordArguments(argc, argv), argv) {
  setStyle(new TAmbAppStyle);
  LoadRussianTranslations();
  InstallPrompterHooks();
  // The runner's hourglass while a statement runs; statements on other threads leave the
  // screen's cursor alone.
  AmbHooks::WaitCursor = [](bool On) {
    if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread()) return;
    // Override cursors stack, so each On needs its own Off.
    if (On) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else QGuiApplication::restoreOverrideCursor();
  };
}

bool TAmbApplication::notify(QObject* Receiver, QEvent* Event) {
  // The innermost notify catches, so a failure inside a nested event loop is shown once and
  // the outer handlers carry on.
  try {
    if (Event->type() == QEvent::WindowTitleChange && Receiver->isWidgetType())
      KeepTitleOnOneLine(static_cast<QWidget*>(Receiver));
    // Spontaneous shows come from the window system, such as a restore after minimizing, and must
    // not place the window again.
    if (Event->type() == QEvent::Show && !Event->spontaneous() && Receiver->isWidgetType() &&
        static_cast<QWidget*>(Receiver)->isWindow()) {
      // After every show handler, a restored placement included: the size before them is the
      // designed one, taken when the window would not stand wholly on its screen.
      QPointer<QWidget> window(static_cast<QWidget*>(Receiver));
      const QSize designed = window->size();
      const bool result = QApplication::notify(Receiver, Event);
      // Null when a show handler deleted the window during delivery.
      if (window) PlaceWindowOnScreen(window, designed);
      return result;
    }
    return QApplication::notify(Receiver, Event);
  } catch (...) {
    HandleException(std::current_exception());
    return false;
  }
}

void TAmbApplication::HandleException(std::exception_ptr Error) {
  try {
    std::rethrow_exception(Error);
  } catch (const std::exception& e) {
    if (GExceptionHandler) GExceptionHandler(e);
    else ShowException(e);
  } catch (...) {
    ShowErrorText(QStringLiteral("Неизвестная ошибка"));
  }
}

void TAmbApplication::ShowException(const std::exception& Error) {
  // Must come before the other branches, or a silent abort would end in a message box.
  if (dynamic_cast<const EAbort*>(&Error)) return;
  if (const auto* query = dynamic_cast<const EQueryException*>(&Error)) {
    if (query->ErrorNumber() < 60000 && AmbHooks::ShowDatabaseError) AmbHooks::ShowDatabaseError(*query);
    else ShowErrorText(query->Message());
    return;
  }
  if (const auto* amb = dynamic_cast<const EAmbError*>(&Error)) {
    ShowErrorText(amb->Message());
    return;
  }
  ShowErrorText(QString::fromUtf8(Error.what()));
}

bool TAmbApplication::LoadRussianTranslations() {
  // Runs before the early return, so the default locale becomes Russian on each call, even when no
  // translation is found.
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  // Set only on success: a failed load is tried again by the next call, while a loaded translator
  // is not installed twice.
  static bool loaded = false;
  if (loaded) return true;
  // Owned by the application, so one must exist by now; the constructor calls this after its
  // QApplication base is built.
  auto* translator = new QTranslator(qApp);
  if (!translator->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  loaded = true;
  return true;
}

QWidget* TAmbApplication::MainForm() { return GMainForm; }

void TAmbApplication::SetMainForm(QWidget* Form) { GMainForm = Form; }

void TAmbApplication::SetExceptionHandler(std::function<void(const std::exception&)> Handler) {
  GExceptionHandler = std::move(Handler);
}

QStringList TAmbApplication::RawArguments() { return GRawArguments; }
void TAmbApplication::SetRawArguments(const QStringList& Arguments) { GRawArguments = Arguments; }
