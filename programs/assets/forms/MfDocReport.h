#pragma once
#include "AmbDateTime.h"
#include "AmbVariant.h"
#include "XLObjectSimple.h"

#include <QtCore/QStringList>
#include <QtWidgets/QDialog>
#include <functional>
#include <memory>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TAmbQuery;
class TDataSet;

// The report object of an asset document's Excel form: the template of the program key
// "Assets" by report name, the document key, and the queries of one request.
// Opens Lines on the current database in a query that Held keeps for the report's life.
TAmbQuery* OpenHeldQuery(std::vector<std::unique_ptr<TAmbQuery>>& Held, const QStringList& Lines);

class TMfDocReport : public TXLObjectSimple {
  Q_OBJECT
public:
  TMfDocReport(const QString& ReportName, const QString& Title, QObject* Owner = nullptr);
  ~TMfDocReport() override;

  int DocKey = 0;
  QString Title() const { return Comm; }
  // Replaces the report name (with its saved copies) and the title.
  void SetNameAndTitle(const QString& ReportName, const QString& Title);

  void AddParam(const QString& Name, const QString& Value);
  void AddSignParam(const QString& Name, const QString& Value);
  // Fills the parameters and sources of the document into Report(); Execute runs it.
  virtual void Prepare() = 0;
  void Execute(bool Print, bool Dialog) override;

protected:
  // A query of this request on the current database, opened.
  TAmbQuery* OpenQuery(const QStringList& Lines);
  void AddSource(const QString& Alias, TDataSet* DataSet, const QString& RangeName, bool DisplayTexts = false);
  void ClearAll();

private:
  std::vector<std::unique_ptr<TAmbQuery>> FQueries;
};

// The signatory window of a form: its record title above, panels of edits, "Печать" and
// "Отмена" below; its height fits the panels shown.
class TFormMfAct : public QDialog {
  Q_OBJECT
public:
  explicit TFormMfAct(const QString& Caption, QWidget* Parent = nullptr);

  QLabel* LRecordTitle;
  QPushButton* BtnOk;
  QPushButton* BtnCancel;

  void SetRecordTitle(const QString& Title);
  // The saved texts into the edits, and back (trimmed) on OK.
  virtual void ReadTexts() = 0;
  virtual void WriteTexts() = 0;

protected:
  // A panel with a caption and edits named Names (each with its label, or none).
  QFrame* AddPanel(const QString& ObjectName, const QString& Caption, const QList<std::pair<QString, QString>>& Edits,
                   QList<QLineEdit*>& Made);
  QVBoxLayout* FPanels;
};

// Runs the window modally; tests script it.
extern std::function<int(TFormMfAct& Form)> MfActExecHook;

// The dispatch of an asset document's Excel form by the kind of the print-menu item: 1 print,
// 2 show (the workbook in the desktop's application), 6 print settings, 7 the template; other
// kinds do nothing. Without a template kinds 1 and 2 say "Нет шаблона".
void RunMfDocReport(TMfDocReport& Report, int Kind, int DocKey, const std::function<std::unique_ptr<TFormMfAct>()>& MakeForm);

// Texts of the document's values for the parameters.
QString DateTextDmy(const Variant& V);          // dd.MM.yyyy, empty for none

// The characteristics and precious metals of the document's cards as one list: the joined
// Name1 ("Name1, Name2, …" of the non-empty ones up to Name6) and Columns of the list; the
// characteristic lines first, in their order, then the metals (Name8 name, Name10 code,
// Name11 weight).
QStringList CharacteristicListSql(int DocKey, const QString& Columns);
// The subdivision's name of a subdivision key expression; NULL when it is none.
QString SubdivisionNameOf(const QString& KeyExpr);

// A column of a set's current row: null, 0 or the zero date without a row or column.
Variant RowValue(TDataSet* D, const QString& Field);
int RowInt(TDataSet* D, const QString& Field);
TDateTime RowDate(TDataSet* D, const QString& Field);

// The own legal entity: the current one, read from the settings when none is chosen yet.
int OwnFirmCode();
