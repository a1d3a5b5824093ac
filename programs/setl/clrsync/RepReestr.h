#pragma once
#include "XLObjectSimple.h"

#include <QtCore/QStringList>
#include <functional>
#include <memory>

class QAction;
class QWidget;
class TAmbQuery;

// "Реестр выписок": the marked statement lines as one workbook, by date, number and purpose.
class TRepReestr : public TXLObjectSimple {
  Q_OBJECT
public:
  explicit TRepReestr(QObject* Owner = nullptr);
  ~TRepReestr() override;

  // Reads the lines into the data source "Lst".
  void Prepare(const QStringList& Ids);

private:
  std::unique_ptr<TAmbQuery> QLst;
};

// The menu "Печать реестра" with the report kinds 1 (print), 2 (show), 6 (print settings) and
// 7 (template); null when the report tables are missing. Ids gives the keys of the marked lines.
QAction* AddReestrPrintMenu(QWidget* Owner, const std::function<QStringList()>& Ids);
// Runs one report kind over the lines Ids.
void ReestrPrintAction(int Kind, const QStringList& Ids);
