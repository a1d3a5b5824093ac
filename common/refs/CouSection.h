#pragma once
#include "AmbControlEventer.h"
#include "FltFlags.h"
#include "RecArmSection.h"
#include "RefClass.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

class QListWidget;
class TAmbFldLookupCustom;
class TDBFlt;
class TField;
class TFltSelect;
class TUsrRights;

// Centre numbers with a fixed meaning: 20 is the city's head centre, 100 the head body.
inline constexpr int kCityHeadCou = 20;
inline constexpr int kHeadBodyCou = 100;
inline constexpr int kLastCou = 123;
inline constexpr int kCouRef = 799;

// The workstation section "Cou": knows the own accounting service centre (CouNo), found from
// the user's rights at the start and again whenever the rights are reloaded.
class TCouSection : public TRecArmSection {
public:
  TCouSection();
  ~TCouSection() override;

  int CouNo = 0;

  void DeclareFields() override;
  bool AcceptField(TFldRec* Field) override { (void)Field; return false; }
  bool TableExists() override { return true; }
  // Raises "У вас в доступах не проставлен текущий ЦОУ..." when no own centre is found.
  bool Open() override;
  void Close() override;
  // The own-centre rule over the user's rights (and ClrRegion when they name none).
  void ApplyRights(TUsrRights& Rights);

private:
  TUsrRights* FRights = nullptr;
};

// The workstation's section "Cou"; nullptr when the workstation has none.
TCouSection* CouSection();
// The own centre number (0 without a section).
int OwnCouNo();
int HeadCouNo();
bool CouTableExists();
QString CouName(int CouNo);
QString CouShortName(int CouNo);
QString CouNumberText(int CouNo);
// A list field of centre numbers shows each as CouNumberText: empty for null or 0.
void ShowCouNumberText(TField* Field);

// The centre restriction of a document query on FieldName: empty when none applies, else the
// condition, led by Conj when one is given.
void CouCondition(const QString& Conj, int CouNo, TFltField* FltField, QString& Sql, const QString& FieldName);

// The user's centre rights: kind 0 own centre, 2 all centres, else the listed ones. Read on
// first use; ResetCouRights makes the next use read them again (after the rights changed).
bool CouAllowed(int CouNo);
int CouRightsKind();
QList<int> CouRightsList();
void ResetCouRights();

// Fills the drop-down lines of a centre lookup ("n - name;n"); an unlisted Value comes first.
QStringList CouDropDownLines(int Value, int FromNo, bool All, bool WithHead, bool ByArea);
void FillCouDropDown(TAmbFldLookupCustom* Lookup, int Value, int FromNo, bool All, bool WithHead, bool ByArea);

// A bit filter over centre numbers in list mode; on the head body's workstation choosing the
// city (20) means every city centre.
class TFltCou : public TFltBits {
  Q_OBJECT
public:
  explicit TFltCou(QObject* Owner = nullptr);
  QString BuildSql() override;
};

TFltCou* AddHeadCouFilter(TDBFlt* Filter, const QString& FieldName, TFltField* Parent = nullptr);
TFltCou* AddCouFilter(TDBFlt* Filter, const QString& FieldName, TFltField* Parent = nullptr);
TFltSelect* AddCouRefFilter(TDBFlt* Filter, const QString& FieldName, TFltField* Parent, const QString& TitleSuffix,
                            const QString& Key);

// A check list of centres (items carry their number as Qt::UserRole) filled from a centre bit
// filter and written back to it; the caption text of its ticked items.
void CouChecksFromBits(QListWidget* Box, TFltBits* Bits);
void CouChecksToBits(QListWidget* Box, TFltBits* Bits);
QString CouChecksText(QListWidget* Box);

// The temporary table of centres (tmp_Cou) on a connection: made once, rebuilt after a
// reconnect.
void EnsureCouTable(TAmbDatabase* Db);

// Centre lookups show the row at once.
class TCouEventer : public TAmbFldRefEventer {
  Q_OBJECT
public:
  using TAmbFldRefEventer::TAmbFldRefEventer;
  void SetControl(QObject* Control) override;
};

// Reference 799: the centres, over the temporary table.
class TCouRef : public TRefClass {
public:
  TCouRef(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  int GetDefaultAccessLevel() const override { return 1; }
  QObject* CreateFieldEventer(QObject* Owner) override { return new TCouEventer(Owner); }
  void GetDefaultRights(TActionSet& Set) const override;
};

TCouRef* CouRef();

// Forgets the process-wide answers (tests switch databases).
void ResetCouCaches();
