#pragma once
#include <QtCore/QString>

class TStorApDefRec;

// One attribute (a reference, such as 8 fixed assets) of a document type with the flags of
// its two editors: side 0 destination, 1 source; bit 0 filled in, bit 1 required, required
// only together with filled in. All instances share one row record.
class TStorApDef {
public:
  TStorApDef();
  ~TStorApDef();
  TStorApDef(const TStorApDef&) = delete;
  TStorApDef& operator=(const TStorApDef&) = delete;

  int DefCode = 0;
  int ApType() const { return FApType; }
  // The reference's caption, empty when no reference has the number.
  QString Caption() const { return FCaption; }
  void SetApType(int N);

  int Flags(int Side) const { return FFlags[Side & 1]; }
  void SetFlags(int Side, int Value);
  bool Filled(int Side) const { return (Flags(Side) & 1) != 0; }
  bool Required(int Side) const { return (Flags(Side) & 2) != 0; }
  // Clears required with the bit.
  void SetFilled(int Side, bool Value);
  // Sets required only on a filled-in side.
  void SetRequired(int Side, bool Value);

  // The row of DefCode and ApType; false when there is none.
  bool Load();
  bool Insert();
  bool Update();
  bool Delete();

  // Instances alive, and whether the shared record exists (tests).
  static int InstanceCount();
  static bool SharedRecordExists();

private:
  TStorApDefRec& Rec();
  void PrepareRow();
  int FApType = 0;
  QString FCaption;
  int FFlags[2] = {0, 0};
};
