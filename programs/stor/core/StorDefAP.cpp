/*
 * Reads and writes the attribute rows of document types through one row record that all instances
 * share. An operation first puts its own key into that record with PrepareRow, because another
 * instance may have used it last. The flags live in the instance; Load fills them from the record,
 * and Insert and Update carry them back.
 */
#include "StorDefAP.h"

#include "CustomRef.h"
#include "StorRec.h"

#include <memory>

namespace {

int GInstances = 0;
std::unique_ptr<TStorApDefRec>& SharedRec() {
  static std::unique_ptr<TStorApDefRec> rec;
  return rec;
}

}  // namespace

TStorApDef::TStorApDef() { ++GInstances; }

TStorApDef::~TStorApDef() {
  // The last instance to go frees the shared record; the next call of Rec makes a new one.
  if (--GInstances == 0) SharedRec().reset();
}

int TStorApDef::InstanceCount() { return GInstances; }
bool TStorApDef::SharedRecordExists() { return SharedRec() != nullptr; }

TStorApDefRec& TStorApDef::Rec() {
  if (!SharedRec()) SharedRec() = std::make_unique<TStorApDefRec>();
  return *SharedRec();
}

void TStorApDef::SetApType(int N) {
  FApType = N;
  QString table;
  FCaption.clear();
  if (!GetRefTableAndCaption(N, table, FCaption)) FCaption.clear();
}

// The two low bits count: 5 is stored as 1, 3 as 3, and 2 as 0.
void TStorApDef::SetFlags(int Side, int Value) {
  // Required is kept only with filled in.
  FFlags[Side & 1] = (Value & 1) ? (Value & 3) : 0;
}

void TStorApDef::SetFilled(int Side, bool Value) { FFlags[Side & 1] = Value ? 1 : 0; }

void TStorApDef::SetRequired(int Side, bool Value) {
  if (!Filled(Side)) return;
  FFlags[Side & 1] = Value ? 3 : 1;
}

void TStorApDef::PrepareRow() {
  TStorApDefRec& r = Rec();
  r.ClearValues();
  r.FieldByName(QStringLiteral("defcode"))->SetAsInteger(DefCode);
  r.FieldByName(QStringLiteral("aptype"))->SetAsInteger(FApType);
}

bool TStorApDef::Load() {
  PrepareRow();
  TStorApDefRec& r = Rec();
  if (!r.Read()) return false;
  SetFlags(0, r.FieldByName(QStringLiteral("dst"))->GetAsInteger());
  SetFlags(1, r.FieldByName(QStringLiteral("src"))->GetAsInteger());
  return true;
}

namespace {

void PutFlags(TStorApDefRec& R, int DefCode, int ApType, int Dst, int Src) {
  R.FieldByName(QStringLiteral("defcode"))->SetAsInteger(DefCode);
  R.FieldByName(QStringLiteral("aptype"))->SetAsInteger(ApType);
  R.FieldByName(QStringLiteral("dst"))->SetAsInteger(Dst);
  R.FieldByName(QStringLiteral("src"))->SetAsInteger(Src);
}

}  // namespace

bool TStorApDef::Insert() {
  PrepareRow();
  // The answer of Read is not needed: PutFlags sets the key and both flags again whether or not a
  // row was found.
  Rec().Read();
  PutFlags(Rec(), DefCode, FApType, FFlags[0], FFlags[1]);
  return Rec().Insert();
}

bool TStorApDef::Update() {
  PrepareRow();
  Rec().Read();
  PutFlags(Rec(), DefCode, FApType, FFlags[0], FFlags[1]);
  return Rec().Update();
}

bool TStorApDef::Delete() {
  PrepareRow();
  Rec().Read();
  return Rec().Delete();
}
