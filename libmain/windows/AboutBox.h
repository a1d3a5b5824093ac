#pragma once
#include "AmbForm.h"

class QFontMetrics;
class QLabel;
class QPushButton;
class QWidget;

// The support address the about box links to; empty leaves the link inert.
extern QString AboutSupportMail;

// "О программе ...": the program's name, version, copyright and comments, the machine's memory
// and the support link.
class TAboutBox : public TAmbForm {
  Q_OBJECT
public:
  explicit TAboutBox(QWidget* Parent = nullptr);

  QLabel* lName;
  QWidget* pInfo;
  QLabel* lVersion;
  QLabel* lCopyright;
  QLabel* lComments;
  QLabel* lMem;
  QLabel* lPhysMem;
  QLabel* lUse;
  QLabel* lUsePerc;
  QLabel* lMail;
  QLabel* Image;
  QLabel* LId;
  QPushButton* BtnOk;

  // Fills the labels from the workstation (or the program file) and the memory figures.
  void FormShow();

protected:
  void showEvent(QShowEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
};

// Total and used memory of the system from a /proc/meminfo text, in kilobytes; false when the
// text lacks them.
bool ParseMemInfo(const QByteArray& Text, qint64& TotalKb, int& LoadPercent);
// The program name in lines of at most Width pixels: each line ends after the last of
// " -/.,\\:;?!~&*=+)" that keeps it within the width, or one character short of the width when
// none does.
QStringList BreakNameLines(const QString& Name, const QFontMetrics& Metrics, int Width);
void ShowAboutBox();
// Fills the main window's "О программе" hook.
void InstallAboutBoxHook();
