#pragma once
#include "AmbDateTime.h"
#include "XLObjectSimple.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <memory>

class TAmbQuery;
class TGridTools;

// The print component of "PayInform" that lives with a journal: the period and recipient of the
// notice being made, and the number proposed for every notice of that journal (the first
// document's number of the first notice).
class TpPayInform : public QObject {
  Q_OBJECT
public:
  explicit TpPayInform(TGridTools* Journal);
  QPointer<TGridTools> Journal;
  TDateTime Period;
  QString Num;
  QString RecName;
  int BudCode = 0;
  QString BudName;
  // The documents of the notice, in marking order (the current one when none is marked).
  QList<int> Docs;

  // The journal's component, made on first use.
  static TpPayInform* Of(TGridTools* Journal);
};

// "Извещение": the entries of stock documents of one month and one recipient, one row per
// material, document and pair of accounts, filled into the template "Извещение".
class TRepPayInform : public TXLObjectSimple {
  Q_OBJECT
public:
  explicit TRepPayInform(QObject* Owner = nullptr);
  ~TRepPayInform() override;

  TDateTime Period;
  TDateTime RegDate;
  QString Templ;
  QString RecName;
  QString BudName;
  QString Num;
  QList<int> Docs;

  // The dialog with the per-user values; false when closed with "Выход" (nothing stored).
  bool AskParameters();
  // Parameters and the data source "QDet" of the documents.
  void Prepare();
  void Execute(bool Print, bool Dialog) override;

private:
  std::unique_ptr<TAmbQuery> FDet;
};

// Gathers the marked documents of the component's journal (the current one when none is marked)
// into its Docs: one month ("Даты документов попадают в разные периоды") and one recipient
// ("Разные получатели"); the first sets the period, the recipient, the budget and, when none is
// proposed yet, the number. On a refusal the journal stays on the offending row.
bool CollectNoticeDocs(TpPayInform& Component);

// The click of the report item "Извещение" of a journal (Sender: the item).
void PayInformItemClick(QObject* Sender);

// Registers "PayInform" and the journals' item factory (once).
void InstallPayInform();
