#pragma once
#include "AmbControlEventer.h"
#include "GridSpr.h"
#include "RefClass.h"
#include "TableRec.h"

class QLabel;
class TAmbFldRefLookup;
class TDBFlt;
class TFltField;
class TFltSelect;

inline constexpr int kMfAnlRef = 151;
inline constexpr int kMfEqpRef = 153;
inline constexpr int kMfAmrShifrRef = 154;
inline constexpr int kMfMoveTypeRef = 155;
inline constexpr int kMfAmrGroupRef = 158;
inline constexpr int kMfRevalRef = 159;
inline constexpr int kMfPayDocTypeRef = 204;

// A row of mfRefs. It keeps the Spr of its reference, also across ClearValues, so that a
// cleared record still belongs to it.
class TMfRefRec : public TTableRec {
public:
  explicit TMfRefRec(int Spr);
  int Spr() const { return FSpr; }
  void SetSpr(int Spr);
  void ClearValues() override;

private:
  int FSpr;
};

// References 151 and 153 over the mfRefs rows of one Spr (the number minus 141).
class TMfRefClass : public TRefClass {
public:
  TMfRefClass(TRefListClass* List, const QString& TableName, const QString& Caption);
  int Spr() const { return FSpr; }
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  void SetNumber(int Number) override;
  QString GetBaseWhere() const override;
  QString GetJoin(const QString& Alias, const QString& KeyExpr) const override;
  bool DuplicateExists(const TFldsRec* Rec) override;

private:
  int FSpr = 0;
};

class TMfAnlRefClass : public TMfRefClass {
public:
  using TMfRefClass::TMfRefClass;
  QObject* CreateFieldEventer(QObject* Owner) override;
};

class TMfEqpRefClass : public TMfRefClass {
public:
  using TMfRefClass::TMfRefClass;
  QObject* CreateFieldEventer(QObject* Owner) override;
};

// Reference 154, the depreciation-norm codes.
class TMfAmrShifrRef : public TRefClass {
public:
  TMfAmrShifrRef(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  QObject* CreateFieldEventer(QObject* Owner) override;
};

// Reference 158, the depreciation groups with their useful lives in years.
class TMfAmrGroupRef : public TRefClass {
public:
  TMfAmrGroupRef(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  QObject* CreateFieldEventer(QObject* Owner) override;
};

// ---- field eventers ----

class TAmbFldEqpEventer : public TAmbFldRefEventer {
  Q_OBJECT
public:
  using TAmbFldRefEventer::TAmbFldRefEventer;
  void SetControl(QObject* Control) override;
};

class TAmbFldAnlEventer : public TAmbFldRefEventer {
  Q_OBJECT
public:
  using TAmbFldRefEventer::TAmbFldRefEventer;
  void SetControl(QObject* Control) override;
};

class TAmbFldAmrShifrEventer : public TAmbFldRefEventer {
  Q_OBJECT
public:
  explicit TAmbFldAmrShifrEventer(QObject* Owner = nullptr);
  void SetControl(QObject* Control) override;
  void AdjustSqlClause(const QString& Clause, QString& Sql) override;
};

class TAmbFldAmrGroupEventer : public TAmbFldRefEventer {
  Q_OBJECT
public:
  explicit TAmbFldAmrGroupEventer(QObject* Owner = nullptr);
  void SetControl(QObject* Control) override;
  void AdjustSqlClause(const QString& Clause, QString& Sql) override;
  void UpdateDisplay() override;
};

// "(5-7) name" when either year is set, else the name alone.
QString AmrGroupDisplayText(int BegYear, int EndYear, const QString& Name);

// ---- list windows ----

class TGridMfRef : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridMfRef(QWidget* Parent = nullptr);
  void InitFromRef() override;
  QString GetSelectFields() override;
  void SetupKeyField() override;
  void CheckAction(int& Action, const Variant& Key) override;
  void ReadRecordForAction(int& Action, const Variant& Key) override;
  void GetRecordKey(int Action, Variant& Key) override;

private:
  int RefSpr() const;
};

class TGridMfAmrShifr : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridMfAmrShifr(QWidget* Parent = nullptr);
  QString GetSelectFields() override;
  void AddJoins(QStringList& Sql) override;
  void GetColumns(QStringList& List) override;
  void SetDefaultOrder(QStringList& List) override;
  void EnsureFilterFields() override;
  void GetWhere(QString& Text) override;
};

class TGridAmrGroup : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridAmrGroup(QWidget* Parent = nullptr);
  QString GetSelectFields() override;
  void GetColumns(QStringList& List) override;
};

// ---- accessors ----
TMfRefClass* MfAnlRef();
TMfRefClass* MfEqpRef();
TMfAmrShifrRef* MfAmrShifrRef();
TCustomRef* MfMoveTypeRef();
TMfAmrGroupRef* MfAmrGroupRef();
void ResetMfRefState();
void RegisterMfRefs();

// Lookup tied to reference Number with a name NameWidth wide, its label Label keeping the window's
// own caption rather than the reference's name; nothing when no such reference is registered.
void SetupAssetLookup(TAmbFldRefLookup* Lookup, int Number, QLabel* Label, int NameWidth);

// ---- filter makers ----
TFltSelect* AddEqpCodeFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Field, const QString& Key);
TFltSelect* AddAnlCodeFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Field, const QString& Key);
TFltSelect* AddAmrCodeFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Field, const QString& Key);
// The workplace field on Field, preset to the workstation's workplace with its name.
TFltSelect* AddPlaceFilter(TDBFlt* Flt, const QString& Field);
TFltSelect* AddAmrGroupFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Field, const QString& Key);
