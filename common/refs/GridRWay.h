#pragma once
#include "FormRef.h"
#include "GridSpr.h"
#include "GridTools.h"
#include "RefFormRows.h"

#include <memory>

class TAmbFldRefLookup;
class TCustomRef;
class TFldEdit;
class TFltField;
class TFltSelect;

// The list of countries: the numeric code, filtered on its whole value.
class TGridCountry : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridCountry(QWidget* Parent = nullptr);
  TFltField* FltRefCode = nullptr;
  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
  void EnsureFilterFields() override;
};

// The edit window of a country: the full name follows the name while they were the same.
class TFormCountry : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormCountry(QWidget* Parent = nullptr);
  TFldEdit* EFlName;
  TFldEdit* ECode;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QString FEnteredName;
};

// The list of railways.
class TGridRWay : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridRWay(QWidget* Parent = nullptr);
  TFltField* FltRefCode = nullptr;
  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
  void EnsureFilterFields() override;
};

// The departments of one railway, a page of the railway's edit window. A department added here
// belongs to that railway.
class TGridRWDep_ : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridRWDep_(QWidget* Parent = nullptr);
  ~TGridRWDep_() override;

  // The railway whose departments are listed.
  int RailwayKey();

  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void GetDefaultSortFields(QStringList& List) override;
  TFldsRec* CreateRecord() override;
  TFormClass GetEditFormClass(int Action) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
};

// The edit window of a railway, with its departments on the page "Отделения".
class TFormRWay : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormRWay(QWidget* Parent = nullptr);
  TFldEdit* ECode;
  TAmbPageControl* Pages;
  QWidget* PageDeps;
  TFormClass GetPageFormClass(int Index) override;
  TGridRWDep_* Departments();
};

// The list of railway departments with their railway's name.
class TGridRWDep : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridRWDep(QWidget* Parent = nullptr);
  TFltSelect* FltRWCode = nullptr;
  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
  void AddJoins(QStringList& Sql) override;
  void SetDefaultOrder(QStringList& List) override;
  void EnsureFilterFields() override;
};

// The edit window of a railway department.
class TFormRWDep : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormRWDep(QWidget* Parent = nullptr);
  ~TFormRWDep() override;
  TAmbFldRefLookup* ERWCode;
  void SetRef(TCustomRef* Ref) override;

private:
  TOwnRefList FOwnRefs;
};

// The list of stations with their country, railway and department.
class TGridRWS : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridRWS(QWidget* Parent = nullptr);
  TFltField* FltRefCode = nullptr;
  TFltSelect* FltCountryCode = nullptr;
  TFltSelect* FltRWCode = nullptr;
  TFltSelect* FltRWDepCode = nullptr;
  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
  void AddJoins(QStringList& Sql) override;
  void SetDefaultOrder(QStringList& List) override;
  void EnsureFilterFields() override;
};

// The edit window of a station: a chosen department brings its railway along.
class TFormRWS : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormRWS(QWidget* Parent = nullptr);
  ~TFormRWS() override;
  TFldEdit* ESType;
  TFldEdit* ECode;
  TAmbFldRefLookup* ERWCode;
  TAmbFldRefLookup* ERWDepCode;
  TAmbFldRefLookup* ECountryCode;
  void SetRef(TCustomRef* Ref) override;
  void ERWDepCodeUpdateRecord();

private:
  TOwnRefList FOwnRefs;
};
