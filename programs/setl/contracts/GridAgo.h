#pragma once
#include "GridTools.h"

class QPainter;
class QRect;
class TAmbDBGrid;
class TFltAghTypeCode;
class TFltBits;
class TFltSelect;
class TFltString;

// "Список объектов" / "Список квартир": every contract object of one contract kind with its
// contract, states, sums with VAT, owner and address, read in one statement on each opening.
// A preliminary object is changed or deleted here; a signed one is only viewed.
class TGridAgo : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridAgo(QWidget* Parent = nullptr);
  ~TGridAgo() override;

  int Kind() const { return FKind; }
  void SetKind(int Kind);

  QAction* BtnChgAgr;
  QAction* BtnViewAgr;
  TFltAghTypeCode* FltTypeCode = nullptr;
  TFltSelect* FltCorCode = nullptr;
  TFltString* FltName = nullptr;
  TFltBits* FltAgrState = nullptr;
  TFltBits* FltObjState = nullptr;

  void GetColumns(QStringList& List) override;
  void AddColumn(QStringList& List, const QString& Title, const QString& FieldName) override;
  void GetWhere(QString& Text) override;
  void BuildQuery() override;
  void SetupFields(TDataSet* DataSet) override;
  bool ExecuteAction(int Action) override;
  // "Изм.дог." (change) and "Просм.дог." (view) of the row's contract.
  void OpenContract(int Mode);

private:
  // The list's rows before the owner's name filter and the order.
  QString ListSql();
  void CreateFilterFields();
  void DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State);
  int FKind = 0;
};
