#pragma once
#include "ChildFormAvto.h"
#include "GridTools.h"

#include <QtCore/QList>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TFormBilCorSet;

// The window's list of the reference rows that match the ticked requisites of the invoice.
class TGridBilCorSet_ : public TGridTools {
  Q_OBJECT
public:
  explicit TGridBilCorSet_(TFormBilCorSet* Owner);
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  bool ExecuteAction(int Action) override;

private:
  void DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State);
  TFormBilCorSet* FOwner;
};

// "Поиск/добавление корреспондентов": finds or adds the real correspondent of an invoice stored
// with the bill section's placeholder correspondent, from the requisites that came with it.
// "Установить" gives the invoice the marked row; "Добавить" a new reference row made from the
// requisites. Either writes the row's key into the invoice's correspondent and
// consignee/consignor code columns and updates the invoice.
class TFormBilCorSet : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormBilCorSet(QWidget* Parent = nullptr);
  ~TFormBilCorSet() override;

  // The boxes, in the order of Conditions: "ИНН", "КПП", "Р/Счет", "Имя", "Бик", "Банк", "Кор/Счет".
  QList<QCheckBox*> Boxes;
  QList<QLineEdit*> Received;
  TGridBilCorSet_* _TGrid;
  QPushButton* BtnAdd;

  // 1 legal entities, 2 individuals.
  int RefNumber() const { return FRef; }
  QString RefTable() const { return FRef == 1 ? QStringLiteral("Firm") : QStringLiteral("Flat"); }
  // The trimmed received value of box Index.
  QString ReceivedValue(int Index) const;
  // The reference column compared by box Index.
  static QString RefColumn(int Index);
  // The WHERE of the ticked boxes (empty when none is ticked).
  QString Condition() const;

  void AfterRecordShown() override;
  bool CheckBeforeSave() override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  void GetModeName(QString& Text) override { Text.clear(); }
  void GetOkCaption(QString& Text) override;
  void DoClosed() override;

  void BtnAddClick();

private:
  void BoxToggled(int Index);
  bool SetCorrespondent(int Key);
  int FRef = 1;
  bool FLoading = false;
  bool FAdded = false;
};
