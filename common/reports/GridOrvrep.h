#pragma once
#include "GridTools.h"

#include <QtCore/QStringList>
#include <functional>

// The parameters of one journal-order or statement.
struct TOrvParams {
  bool JournalOrder = true;
  int Detail = 0;
  QStringList Accounts;
  int ZhoCode = 0;
  TDateTime DateBeg;
  TDateTime DateEnd;
  QString Place;
  QString Shuser;
  // With WithReg the entries of the centre RegCode on either side; without, the own centre.
  bool WithReg = false;
  int RegCode = 0;
  // The name of the reference row, empty when the accounts were given by hand.
  QString Name;
};

// The result of a journal-order or a statement: made for one run, shown modally, freed after.
// Rows by the detail level under a heading and "Всего" per chosen account, columns by the
// corresponding accounts (with detail "Счет" the other way round), "Итого" at the bottom.
class TgridOrvrep : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TgridOrvrep(QWidget* Parent = nullptr);
  ~TgridOrvrep() override;

  TOrvParams Params;
  // The column keys of the last build, "Sum<i>" in order.
  const QStringList& Keys() const { return FKeys; }

  void PrepareQuery() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterReopen() override;
  void GetGridTitle(QString& Text) override;

  static QStringList WorkTables();
  // The first segment of a path: the corresponding account.
  static QString KorrExpr(const QString& Column);
  // The first day of the period of Detail 4..8 the date falls in; the date itself otherwise.
  static QString PeriodStartExpr(int Detail, const QString& Column);
  // The last day of the period of Detail 4..8 that begins on Column; NULL otherwise.
  static QString PeriodEndExpr(int Detail, const QString& Column);

private:
  void BuildTable(TAmbQuery* Query);
  QString EntriesWhere() const;
  QStringList FKeys;
};

// The accounting menu's "Журнал-ордер" (JournalOrder) and "Ведомость": the choice dialog, the
// report, the dialog again after it closes, until the choice is cancelled. A build that fails
// shows its error and no report.
void RunOrvReports(bool JournalOrder);

namespace OrvReportHooks {
// When set, called with the built window instead of running it (tests look at it there).
extern std::function<void(TgridOrvrep& Window)> Shown;
// When set, runs the dialog instead of showing it (tests); its answer is the dialog's result.
extern std::function<bool(class TFormFltOrv& Dialog)> Choose;
}  // namespace OrvReportHooks
