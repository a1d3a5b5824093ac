#pragma once
#include "ChildFormAvto.h"
#include "FormRef.h"
#include "CorrectRef.h"
#include "GridSpr.h"
#include "GrpRefClass.h"
#include "TableRec.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class TAmbFldRefLookup;
class TFldEdit;

inline constexpr int kFlatRef = 2;

// Reference 2, "Физические лица": individuals with their group tree. A table with FIO names a
// person by it; otherwise by surname, first name and patronymic.
class TFlaTRefClass : public TGrpRefClass {
public:
  TFlaTRefClass(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  QString GetNameText() const override;
  QString GetNameExpr() const override;
  QString NameSelectExpr(const QString& Lead, const QString& Prefix) const override;
  QString QualifyField(const QString& Alias, const QString& Field) const override;
  QString GetNameCaption() const override { return QStringLiteral("Ф.И.О."); }

  bool HasFIO = false;
};

TFlaTRefClass* FlatRef();
void ResetFlatState();

// The name criterion of the searches for similar rows: the typed name with "%" on the side the
// option leaves open (0 from the left, 1 from the right, 2 anywhere, 3 and any other equal), in
// the LIKE helper's pattern mode: "%" and "_" in the name stay wildcards; case is ignored.
QString NameLikeCond(const QString& Column, const QString& Name, int Option);
// "upper(COALESCE(column,'')) = upper('value')": NULL and empty alike, case ignored.
QString EmptyEqualCond(const QString& Column, const QString& Value);
// The search condition of the individuals' correction window for Row and the criteria.
QString FlatFindCondition(const TFldsRec& Criteria, const TFldsRec& Row, bool FIOExists);

// The list window of individuals, with the correction in its "Утилиты".
class TGridFlat : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridFlat(QWidget* Parent = nullptr);
  ~TGridFlat() override;

  QMenu* nUtils = nullptr;
  QAction* nCorrect = nullptr;

  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
  void AddJoins(QStringList& Sql) override;
  void EnsureFilterFields() override;
  void UpdateCommands() override;

  void CorrectClick();

private:
  int FTables = -1;
};

// The person's history page.
class TGridFlatHistory : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridFlatHistory(QWidget* Parent = nullptr);
  ~TGridFlatHistory() override;

  Variant KeyCnt;
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void CheckAction(int& Action, const Variant& Key) override { (void)Key; Action = actNone; }
};

// The edit window of a person: pages "Главная" and "История". With the history table an
// unchanged save writes nothing, so that the database records no empty history step.
class TFormFlat : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormFlat(QWidget* Parent = nullptr);
  ~TFormFlat() override;

  QTabWidget* Pages;
  QWidget* pageMain;
  QWidget* pageHistory;
  QWidget* pExtra;
  QWidget* pNameParts;
  TFldEdit* eFirstName;
  TFldEdit* ePatronymic;
  QWidget* pAddress;
  TFldEdit* eAddress;
  TFldEdit* ePassport;
  TFldEdit* ePhone;
  QWidget* pAccount;
  TFldEdit* eAccount;
  TFldEdit* EKeyCnt;
  QWidget* pRgn;
  QLabel* lRgnCode;
  TAmbFldRefLookup* eRgnCode;
  QWidget* pGisGmp = nullptr;
  QLabel* LGisGmpInn = nullptr;
  TFldEdit* eGisGmpInn = nullptr;
  QPointer<TGridFlatHistory> History;

  bool HistoryOn = false;

  void SetRef(TCustomRef* Ref) override;
  void SetRecord(TFldsRec* Rec) override;
  void ApplyModeToControls() override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  void FormShow() override;

private:
  // The record's values as it was given: name -> text (a null QString for null).
  QHash<QString, QString> FCopy;
};

// The criteria dialog of the individuals' search.
class TFormFindFlat : public TFormFindRef {
  Q_OBJECT
public:
  explicit TFormFindFlat(QWidget* Parent = nullptr);
  ~TFormFindFlat() override;

  QWidget* pFIO;
  QWidget* pParts;
  QCheckBox* eFIO;
  QCheckBox* eFamily;
  QCheckBox* eName;
  QCheckBox* ePatronymic;
  QCheckBox* eAddress;
  QCheckBox* ePassport;
  QCheckBox* ePhone;
  QWidget* eFIOOpt;
  QButtonGroup* FIOOptGroup;

  void SetRecord(TFldsRec* Rec) override;

protected:
  bool ValidateRecord() override;

private:
  void UpdateOpt();
};

class TGridFlatSrc : public TGridFlat, public TRefSourceCodes {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridFlatSrc(QWidget* Parent = nullptr);
  ~TGridFlatSrc() override;

  void EnsureFilterFields() override;
  void GetWhere(QString& Text) override;
};

class TGridFlatDst : public TGridRefDst {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridFlatDst(QWidget* Parent = nullptr);
  ~TGridFlatDst() override;
  void GetSelectList(QString& List) override;
  void GetColumns(QStringList& List) override;
  TGridSpr* CreateSelectWindow() override;
};

class TFormMergeFlat : public TFormMergeRef {
  Q_OBJECT
public:
  explicit TFormMergeFlat(QWidget* Parent = nullptr) : TFormMergeRef(Parent) {}
  void GetFieldCaptions(QStringList& List) override;
};

class TFormCorrectFlat : public TFormCorrectRef {
  Q_OBJECT
public:
  explicit TFormCorrectFlat(QWidget* Parent = nullptr);
  ~TFormCorrectFlat() override;

  const QMetaObject* GetGridClass(bool IsSource) override;
  TChildFormAvto* CreateFindForm() override;
  TFormMergeRef* CreateMergeForm() override;
  void GetFindCondition(QString& Where) override;
  void DeclareCriteria() override;
};

// "Сведение справочника" of a list of individuals over the given keys; true when rows were
// merged.
bool RunCorrectFlat(TCustomRef* Ref, const QString& Keys);
