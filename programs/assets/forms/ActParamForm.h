#pragma once
#include <QtWidgets/QDialog>
#include <functional>

class QLineEdit;
class QPlainTextEdit;

// "Параметры акта о приеме-передаче": the commission, the chief accountant and the two texts of
// the OS-1b act.
class TActParamForm : public QDialog {
  Q_OBJECT
public:
  explicit TActParamForm(QWidget* Parent = nullptr);

  QLineEdit *eBossMemCom, *eBossMemJob, *eFirstMemCom, *eFirstMemJob, *eSecondMemCom, *eSecondMemJob, *eChiefacc, *eChiefaccJob;
  QPlainTextEdit *eCelPered, *eZaklCom;

  void FormShow();
  // Every edit exactly as typed.
  void WriteBack();
};

// Runs the window modally; tests script it.
extern std::function<int(TActParamForm& Form)> ActParamExecHook;

// The window over the saved texts; they are written back only on OK.
void EditActParams();
