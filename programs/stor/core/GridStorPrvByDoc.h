#pragma once
#include "GridTools.h"

class TFltBoolean;
class TFltString;

// "Проводки по документам": the stock documents of the filter, each followed by its entries, or
// with "Группировать проводки" by its entries summed per debit and credit account. The rows live
// in a temporary table of the window's own, dropped with the window. Edit opens the document.
class TGridStorPrvByDoc : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridStorPrvByDoc(QWidget* Parent = nullptr);
  ~TGridStorPrvByDoc() override;

  QAction* BtnProv = nullptr;
  TFltString* FltDeb = nullptr;
  TFltString* FltCre = nullptr;
  TFltBoolean* FltPrvGrp = nullptr;

  // The window's temporary table.
  const QString& TableName_() const { return FTable; }
  bool GroupEntries() const;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  bool ShowEditForm(int Action, TAmbForm* Form) override;
  void DoAfterReopen() override;

  void BtnProvClick();

private:
  QString FTable;
};

// Opens (or brings forward) the window from the stock menu; nullptr when it closed at once.
TGridStorPrvByDoc* OpenStorPrvByDoc();
