#pragma once
#include "XLObjectSimple.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <memory>

class QAction;
class TAmbQuery;
class TGridPlp;

// "Реестр платежных поручений": the workbook of the list's orders not removed, its title naming
// the list's period.
class TDopReport : public TXLObjectSimple {
  Q_OBJECT
public:
  explicit TDopReport(TGridPlp* List, QObject* Owner = nullptr);
  ~TDopReport() override;

  QPointer<TGridPlp> List;
  // The list's rows, removed ones filtered out; the source "Rstr".
  std::unique_ptr<TAmbQuery> Rstr;

  // "Реестр заявок на кассовый расход с <start> по <end>" of the list's date filter.
  QString Title() const;
  // Opens the rows and sets the source and the parameter "NameRstr".
  void Prepare();
};

// The register's menu item of the list window and its clicks.
class TDopMenu : public QObject {
  Q_OBJECT
public:
  explicit TDopMenu(TGridPlp* List);

  QPointer<TGridPlp> List;
  // The item "Реестр платежных поручений" with print, view, print settings and template
  // editing; null without the Excel report tables.
  QAction* Item = nullptr;

  // Kind: 1 print, 2 view in Excel, 6 print settings, 7 template editing.
  void Click(int Kind);
};

// The demo template: the title "{@NameRstr}" and a row per order in the range "Rstr".
QByteArray PlpRegisterDemoTemplate();
