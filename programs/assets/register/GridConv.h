#pragma once
#include "GridTools.h"

class TCustomRef;

// The branch codes of one code type beside the own codes they stand for (ConvShz): the clerk of
// the centre matches by hand what the archive's matching left open. Rows are only changed here;
// the archive load makes and removes them.
class TGridConv : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridConv(QWidget* Parent = nullptr);

  // The centre whose codes are shown; the head centre sees every branch's.
  void SetRegion(int Region) { FRegion = Region; }
  int Region() const { return FRegion; }
  // A new type fetches its centre reference again.
  void SetTypeCode(int TypeCode);
  int TypeCode() const { return FTypeCode; }
  TCustomRef* TypeRef() const { return FRef; }

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void GetWhere(QString& Text) override;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  TFormClass GetEditFormClass(int Action) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;

private:
  int FRegion = 0;
  int FTypeCode = 0;
  TCustomRef* FRef = nullptr;
};

// The mapping list of a code type for centre Region, run until closed.
void ShowCodeMapping(int Region, int TypeCode);
