#pragma once
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QApplication>
#include <exception>
#include <functional>

// The suite's application object: Fusion style (TAmbAppStyle), Qt's own texts in Russian, and the one place
// where an exception that escaped an event handler is shown, exactly once.
class TAmbApplication : public QApplication {
  Q_OBJECT
public:
  TAmbApplication(int& argc, char** argv);

  bool notify(QObject* Receiver, QEvent* Event) override;

  // Shows an exception as the suite shows failures: a silent abort shows nothing; a query error
  // below 60000 goes to the database error window (a plain message without one); a query error
  // of 60000 and above and every other failure to a message box.
  static void HandleException(std::exception_ptr Error);
  static void ShowException(const std::exception& Error);

  // Loads qtbase_ru from Qt's translations folder and makes Russian the default locale, so the
  // standard buttons and dialogs of Qt read in Russian. True when the translation was found.
  static bool LoadRussianTranslations();

  // The program's main window: its caption titles the progress window.
  static QWidget* MainForm();
  static void SetMainForm(QWidget* Form);

  // Shows exceptions in place of ShowException while set (the workstation installs its own
  // during its start); an empty handler puts the standard display back.
  static void SetExceptionHandler(std::function<void(const std::exception&)> Handler);

  // The program's parameters as they were given, recorded before Qt took its own options out
  // of argv (empty until an application object of this class was made).
  static QStringList RawArguments();
  static void SetRawArguments(const QStringList& Arguments);
};
