#pragma once
// Frontiers of objects: the list (a page of the object window or a list of its own) and the
// window of one frontier.
#include "ChildFormAvto.h"
#include "GridTools.h"
#include "TableRec.h"

class QPushButton;
class TAmbPageControl;
class TDateEdit;
class TFldEdit;

class TEngObjFrnRec : public TDblKeyRec {
public:
  explicit TEngObjFrnRec(const QString& DatabaseName = QString());
};

// The name of the default frontier (reference 611, code FrnCode of the settings record
// "Default"); empty without one.
QString DefaultFrontierName();

class TformEngFrn : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TformEngFrn(QWidget* Parent = nullptr);
  TFldEdit* eNumber;
  TFldEdit* eName;
  TFldEdit* eComm;
  TDateEdit* eBegDate;
  TDateEdit* eEndDate;
  QPushButton* btnAgr;
  QWidget* pMain;
  QWidget* pBeg;
  QWidget* pEnd;
  // "Ключи": the keys of the frontier.
  TAmbPageControl* Pages;
  QWidget* PageKeys;
  // The list action that opened the window: 1 install, 8 removal, other.
  int ListAction = 0;
  void SetRecord(TFldsRec* Rec) override;
  TFormClass GetPageFormClass(int Index) override;
  void GetPageKeyFields(int Index, QString& Names) override;
};

class TgridEngoFrn : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TgridEngoFrn(QWidget* Parent = nullptr);
  QWidget* pTop;
  QPushButton* BtnZoomIn;
  QPushButton* BtnZoomOut;
  // The owning object; 0 standalone.
  int ObjCode = 0;
  int ObjKind = 0;

  bool Embedded() const { return ObjCode != 0 || MasterRecord != nullptr; }
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  bool ExecuteAction(int Action) override;
  TFldsRec* CreateRecord() override;

private:
  bool Open(int Action, TEngObjFrnRec& Rec, int FormMode);
};
