#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>

class QFont;
class QMessageBox;
class QWidget;

// Message box flags and answers, numbered as the platform numbered them, because callers pass
// and compare these numbers.
inline constexpr int MB_OK = 0x0;
inline constexpr int MB_OKCANCEL = 0x1;
inline constexpr int MB_ABORTRETRYIGNORE = 0x2;
inline constexpr int MB_YESNOCANCEL = 0x3;
inline constexpr int MB_YESNO = 0x4;
inline constexpr int MB_RETRYCANCEL = 0x5;
inline constexpr int MB_ICONERROR = 0x10;
inline constexpr int MB_ICONSTOP = MB_ICONERROR;
inline constexpr int MB_ICONQUESTION = 0x20;
inline constexpr int MB_ICONWARNING = 0x30;
inline constexpr int MB_ICONEXCLAMATION = MB_ICONWARNING;
inline constexpr int MB_ICONINFORMATION = 0x40;
inline constexpr int MB_DEFBUTTON1 = 0x0;
inline constexpr int MB_DEFBUTTON2 = 0x100;
inline constexpr int MB_DEFBUTTON3 = 0x200;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Every question the suite puts to the user goes through one replaceable object, so that a
// test can script the answers and read back what was asked.
class TAmbPrompter {
public:
  virtual ~TAmbPrompter() = default;
  // A message box with the platform's flags; answers the pressed button's ID code.
  virtual int MessageBox(const QString& Text, const QString& Caption, int Flags) = 0;
  // Open (Open true) or save dialog; Filter holds "description|mask" pairs joined by "|".
  // True with FileName holding the chosen full path; the save dialog asks before overwriting.
  virtual bool SelectFileName(QString& FileName, const QString& Title, const QString& InitialDir,
                              const QString& DefaultExt, const QString& Filter, bool Open) = 0;
  // The font dialog started on Font; True with Font holding the choice.
  virtual bool ChooseFont(QFont& Font) = 0;
};

// The Qt dialogs: message boxes with Russian buttons, file and font dialogs.
class TQtPrompter : public TAmbPrompter {
public:
  int MessageBox(const QString& Text, const QString& Caption, int Flags) override;
  bool SelectFileName(QString& FileName, const QString& Title, const QString& InitialDir,
                      const QString& DefaultExt, const QString& Filter, bool Open) override;
  bool ChooseFont(QFont& Font) override;

  // The box MessageBox runs, not yet shown; the ID code of a button is its "AmbId" property.
  static QMessageBox* CreateMessageBox(const QString& Text, const QString& Caption, int Flags,
                                       QWidget* Parent = nullptr);
  // "Текстовый файл *.txt|*.txt" as a Qt name filter list ("Текстовый файл *.txt (*.txt)").
  static QStringList NameFilters(const QString& Filter);
};

// The prompter in use (the Qt one unless replaced).
TAmbPrompter* Prompter();
// Replaces the prompter and answers the previous one; null puts the Qt one back.
TAmbPrompter* SetPrompter(TAmbPrompter* NewPrompter);

// The application's message box: the pressed button's ID code.
int AppMessageBox(const QString& Text, const QString& Caption, int Flags);
// Yes and No; with DefaultYes false the second button, No, is the default. True only for Yes.
bool AskYesNo(const QString& Text, const QString& Caption, bool DefaultYes);
// A plain message with an OK button under the application's title.
void ShowMessage(const QString& Text);
bool SelectFileName(QString& FileName, const QString& Title, const QString& InitialDir,
                    const QString& DefaultExt, const QString& Filter, bool Open);

// Points the database layer's question and message hooks at the prompter and its clipboard
// hooks at the system clipboard. Run by the shell's
// start (the application object) and by tests.
void InstallPrompterHooks();
