#pragma once
#include "ChildFormAvto.h"
#include "FormRef.h"
#include "GridSpr.h"
#include "RefClass.h"

class TAmbQuery;
class TFldEdit;

inline constexpr int kOrd273Ref = 43;

// Reference 43, the list of order No. 273: the item number is the code, unique among live rows.
class TOrd273Ref : public TRefClass {
public:
  TOrd273Ref(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  bool SelectValue(Variant& Key, QString& Text, bool Full, bool Modal) override;
};

TOrd273Ref* Ord273Ref();
// The field "Ord" of the order chosen in the list opened from Text; nullptr when none is chosen.
const TFldRec* ChooseOrd273(const QString& Text);

// The order number the next OKDP choice is narrowed to (0: not narrowed).
extern int OkdpOrderPreset;

// The order number of a live OKDP code; 0 for an empty, unknown or deleted code.
int OkdpOrderOfCode(TAmbQuery* Query, const QString& Code);
bool OkdpTableExists();
bool OkpdTableExists();

// The order list: a new row proposes the next free number.
class TGridOrd273 : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridOrd273(QWidget* Parent = nullptr);
  void CheckAction(int& Action, const Variant& Key) override;
};

// The edit window of an order item; a copy keeps number and mark. New rows are stored on OK only:
// a row stored before editing would stay behind when the clerk cancels.
class TFormOrd273 : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormOrd273(QWidget* Parent = nullptr);
  void SetRef(TCustomRef* Ref) override;
};

// "Выбор ОКДП": a code typed or chosen from reference 42, with its order number.
class TFormOkdpSel : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormOkdpSel(QWidget* Parent = nullptr);
  TFldEdit* EOKDP;
  TFldEdit* EOrd;
  void EOKDPButtonClick();
  void EOrdButtonClick();

protected:
  void showEvent(QShowEvent* Event) override;
};

// "Выбор ОКПД": a code typed or chosen from reference 44.
class TFormOkpdSel : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormOkpdSel(QWidget* Parent = nullptr);
  TFldEdit* EOKPD;
  void EOKPDButtonClick();
};
