#pragma once
#include "XLObjectSimple.h"

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <memory>

class QAction;
class TAmbQuery;
class TDataSet;
class TField;
class TGridJO0511802;
class TMTable;

// The report name of the journal's workbook and of its template.
QString ZhoOperReportName();

// The journal of operations filled into its workbook template from the window's rows: the
// grand total ("Hdr", range "Hdr_Range"), the totals per pair of accounts ("Obor_Range"), the
// account subtotals ("Acc_Range") with their CBC subtotals inside ("Cbc_Range", by :Acc) and the
// entries of each CBC inside those ("Lst_range", by :Acc and :Cbc).
class TRepZhoOper : public TXLObjectSimple {
  Q_OBJECT
public:
  explicit TRepZhoOper(QObject* Owner = nullptr);
  ~TRepZhoOper() override;

  TGridJO0511802* Grid = nullptr;
  QString PeriodCaption;
  QString ZhoShifr;
  QString ZhoName;

  // The sources and parameters over the window's rows; false when no account has a figure.
  bool Prepare();
  // Fills and prints or shows the workbook; an empty journal does nothing.
  void Execute(bool Print, bool Dialog) override;

private:
  // Rows of Source into Dest with the account and document texts the window shows.
  void CopyWithTexts(TDataSet* Source, TMTable* Dest);
  std::unique_ptr<TAmbQuery> FHdr;
  std::unique_ptr<TAmbQuery> FObor;
  std::unique_ptr<TAmbQuery> FAcc;
  std::unique_ptr<TAmbQuery> FCbc;
  std::unique_ptr<TAmbQuery> FLst;
  std::unique_ptr<TMTable> FOborText;
  std::unique_ptr<TMTable> FLstText;
};

// The workbook's report item of a journal window.
class TPr_ZhoOper : public QObject {
  Q_OBJECT
public:
  explicit TPr_ZhoOper(TGridJO0511802* Owner);

  TGridJO0511802* Grid = nullptr;

  // "Журнал операций" with "Печать", "Просмотр", "Настройка", "Редакция шаблона"; none when the
  // database keeps no workbook reports.
  QAction* CreateReportMenuItem();
  // A click on the item of kind Kind (1 print, 2 preview, 6 settings, 7 template).
  void MenuClick(int Kind);
};

// A demo template of the journal's workbook with every range and parameter.
QByteArray ZhoOperDemoTemplate();
