#pragma once
#include "FltSelect.h"
#include "FltFlags.h"
#include "FltString.h"

#include <QtCore/QPointer>

class TDBFlt;
class TFltDate;
class TFltReal;

// Filter fields over the entries (BUHPROV) that every list of entries and every accounting
// report builds its filter from. The titles and keys are fixed, so saved filter configurations
// of all programs agree.

// The author of the entries: preset to the login name and compared exactly. Before its list
// drops down it is filled with the authors of the current chart within DateFilter.
class TFltPrvShuser : public TFltString {
  Q_OBJECT
public:
  explicit TFltPrvShuser(QObject* Owner = nullptr);
  QPointer<TFltField> DateFilter;
  QString Table = QStringLiteral("BUHPROV");
  void DoBeforeDropDown() override;
};

// The source of the entries: one choice per registered source table; the condition compares
// the table ids as the entries hold them (lower case).
class TFltPrvTableId : public TFltBits {
  Q_OBJECT
public:
  explicit TFltPrvTableId(QObject* Owner = nullptr);
  QString BuildSql() override;
};

// An account of the chart (no. 110) by its code; a typed comma becomes a point.
class TFltAccSelect : public TFltSelect {
  Q_OBJECT
public:
  explicit TFltAccSelect(QObject* Owner = nullptr);
  void KeyPress(QChar& Key) override;
};

// An account group (no. 316) by its code; a typed comma becomes a point. No condition unless
// the chart uses account groups.
class TFltAccGrpSelect : public TFltSelect {
  Q_OBJECT
public:
  explicit TFltAccGrpSelect(QObject* Owner = nullptr);
  void KeyPress(QChar& Key) override;
  QString BuildSql() override;
};

TFltDate* AddPrvDateRegFilter(TDBFlt* Flt, const QString& FieldName);
TFltDate* AddPrvDateDocFilter(TDBFlt* Flt, const QString& FieldName);
TFltPrvTableId* AddPrvTableIdFilter(TDBFlt* Flt, const QString& FieldName);
TFltReal* AddPrvSumFilter(TDBFlt* Flt, const QString& FieldName);
TFltString* AddPrvNumDocFilter(TDBFlt* Flt, const QString& FieldName);
TFltString* AddPrvCommFilter(TDBFlt* Flt, const QString& FieldName);
// The workplace: preset to the current one and locked unless the user may see other places.
TFltSelect* AddPrvPlaceFilter(TDBFlt* Flt, const QString& FieldName);
// The author: locked on the login name unless the user may see other users' entries.
TFltPrvShuser* AddPrvUserFilter(TDBFlt* Flt, const QString& FieldName);
TFltSelect* AddPrvZhoFilter(TDBFlt* Flt, const QString& FieldName, TFltField* Group = nullptr);
TFltAccSelect* AddAccountFilter(TDBFlt* Flt, TFltField* Group, int Pos, const QString& Key, const QString& Caption,
                                const QString& Prefix, const QString& FieldName, bool MultiSelected);
// Null when the chart has no account groups.
TFltAccGrpSelect* AddAccGrpFilterEx(TDBFlt* Flt, TFltField* Group, int Pos, const QString& Key, const QString& Caption,
                                    const QString& Prefix, const QString& FieldName, bool MultiSelected);
void AddAccGrpFilter(TDBFlt* Flt, int Pos, const QString& FieldName);
TFltSelect* AddCosguFilter(TDBFlt* Flt, TFltField* Group, const QString& Key, const QString& FieldName);
TFltSelect* AddAccCbcFilter(TDBFlt* Flt, TFltField* Group, const QString& FieldName, const QString& Key, const QString& Caption);

// The choice list of StrFilter: the values its column takes in Table for the current chart,
// within DateFilter's range when that is on.
void FillUserChoiceList(TFltField* StrFilter, TFltField* DateFilter, const QString& Table);

// Which column of a turnover statement's pair line names the other account: "cre" when the
// debit filter is set to Base (the chart's base account), "deb" when the credit one is, else
// empty (no base account, or neither side set to it).
QString BaseAccountSide(const QString& Base, TFltField* Deb, TFltField* Cre);
