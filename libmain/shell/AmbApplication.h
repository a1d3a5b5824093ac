#pragma once
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <exception>

// The suite's application object: Fusion style, Qt's own texts in Russian, and the one place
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
};
