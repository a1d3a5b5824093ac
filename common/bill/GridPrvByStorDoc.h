#pragma once
#include "Currency.h"
#include "GridTools.h"

class QLabel;

// The entries of one stock document grouped by what they post: the document, the price
// difference, each line, fee and tax, each group's entries under its bold row. Entries are
// added by hand or by a template to the document's own group only. Its master record is the
// stock document (key keydoc).
class TGridPrvByStorDoc : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPrvByStorDoc(QWidget* Parent = nullptr);
  ~TGridPrvByStorDoc() override;

  QLabel* LStatus = nullptr;
  QAction* BtnGraph = nullptr;
  QAction* BtnTemplate = nullptr;
  QAction* BtnTotal = nullptr;

  // " Кол-во проводок : n на сумму : s"
  static QString StatusText(int Count, Currency Sum);
  bool IsGroupRow();
  bool GroupRowAt(int Row);

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void GetColumns(QStringList& List) override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void SetupFields(TDataSet* DataSet) override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;
  bool RunActionAndLocate(int Action) override;
  void DoAfterReopen() override;
  // What the host allows, narrowed by the user's entry rights of the accounting section.
  void SetRights(const TActionSet& Set) override;

  // Add by template (action 100) on the document's group.
  bool AddByTemplate();
  // "Итого": the document's entries by debit and credit account.
  void ShowEntryTotals();

private:
  int DocKey() const;
  int DocBudCode() const;
  QString FStatus;
};
