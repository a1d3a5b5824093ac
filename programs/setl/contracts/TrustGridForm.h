#pragma once
#include "ChildFormAvto.h"
#include "GridTools.h"

class QLabel;
class TFldEdit;

// Which of the later columns AgrTrust has; found once per run from its record's columns.
struct TTrustColumns {
  bool RegAddress = false;
  bool MobilePhone = false;
  bool Relate = false;
};
const TTrustColumns& TrustColumns();
// Forgets the columns found (tests that change the table).
void ResetTrustColumns();

// Family members (kind 1) or trusted persons (kind 2) of one contract; the kind is also the
// list's settings sub-type, so each page keeps its own layout.
class TTrustGridForm : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TTrustGridForm(QWidget* Parent = nullptr);

  int Kind() const { return FKind; }
  void SetKind(int Kind);

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void SetActions(const TActionSet& Set) override;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void ReadRecordForAction(int& Action, const Variant& Key) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;

private:
  int MasterKey();
  int FKind = 1;
};

class TTrustForm : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TTrustForm(QWidget* Parent = nullptr);

  TFldEdit* EName;
  TFldEdit* EMobilePhone;
  TFldEdit* EHomePhone;
  TFldEdit* EWorkPhone;
  TFldEdit* EComm;
  TFldEdit* EAddress;
  TFldEdit* ERegAddress;
  TFldEdit* ERelate;
  QWidget* PRelate;

  void SetKind(int Kind);
  void BindControls() override;

private:
  QWidget* FMobileLine = nullptr;
  QWidget* FRegLine = nullptr;
};
