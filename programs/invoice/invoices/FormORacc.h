#pragma once
#include "AmbForm.h"
#include "PostingRules.h"

#include <memory>

class QPushButton;
class TAmbDBGrid;
class TAmbQuery;
class TDataSource;

// The templates of invoices by block type for one direction: each live kind of the invoice kinds
// as a bold row, with its template's rule row below it. Adding on a kind replaces its template;
// delete and "Шаблон" act on rule rows only. The kinds and rules are copied into a temporary
// table for the time the window is shown.
class tformORacc : public TAmbForm {
  Q_OBJECT
public:
  explicit tformORacc(QWidget* Parent = nullptr);
  ~tformORacc() override;

  TAmbDBGrid* Grid;
  QPushButton* BtnAdd;
  QPushButton* BtnDel;
  QPushButton* BtnOper;
  QPushButton* BtnCancel;

  QString Kind;
  int Direction = 0;
  QString TempTable;

  TAmbQuery* ListQuery() const { return FList.get(); }
  TAmbQuery* WorkQuery() const { return FWork; }
  void SetWorkQuery(TAmbQuery* Query) { FWork = Query; }

  // Reads the list again, standing on the remembered row when one was remembered.
  void Refresh();
  void Add();
  void Delete();
  void EditTemplate();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  bool OnRuleRow() const;
  bool Enabled(QPushButton* Button);
  void Remember(const QString& Shifr, int Code, int RowKind, const QString& Account);
  void Run(const QStringList& Lines);
  void NameRuleRow(int Code, int Template);
  TAmbQuery* FWork = nullptr;
  std::unique_ptr<TAmbQuery> FList;
  std::unique_ptr<TDataSource> FSource;
  tORrec FRule;
  bool FRemembered = false;
  QString FShifr;
  int FCode = 0;
  int FRowKind = 0;
  QString FAccount;
};

// The window over a prepared temporary table of kinds (code, shifr, shifrtext, name) on Query's
// connection, shown modally.
void ShowTemplatesWindow(TAmbQuery* Query, const QString& Caption, int Direction, const QString& TempTable, const QString& TableId);
// The templates of the kinds stored under KindsType in the common reference table (live ones).
void ShowBlockTypeTemplates(const QString& Caption, int Direction, const QString& TableId, const QString& KindsType);
