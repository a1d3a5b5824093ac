#pragma once
#include "AmbControlEventer.h"
#include "GrpRefClass.h"
#include "TableRec.h"

#include <QtCore/QString>

class QWidget;
class TDBFlt;
class TFltField;
class TFltSelect;
class TGridSpr;

inline constexpr int kEmployeeRef = 3;
inline constexpr int kMolRef = 23;

// Cleared when an employee table without a personnel number is met: then employees are found,
// shown and filtered by their names.
extern bool TabnumIsShifr;
// Which employees a program works with, taken by each employee reference when it is made:
// 0 own employees only, 1 outside employees only, 2 or more both.
extern int GlbEmpWhoseTypeMode;
// The caption of responsible-person lookups and filters.
QString MolCaption();

// A row of Employee.
class TEmpRefRec : public TTableRec {
public:
  TEmpRefRec() = default;
};

// Reference 3, "Сотрудники": the organisation's own employees, and employees of outside
// organisations told apart by WhoseType and guarded by the right "Сторонние сотрудники".
// Optional columns switch their features off when the table lacks them.
class TEmpRefClass : public TGrpRefClass {
public:
  TEmpRefClass(TRefListClass* List, const QString& TableName, const QString& Caption);

  bool HasFIO = false;
  bool HasFlgRsp = false;
  bool HasWhoseType = false;
  int WhoseTypeMode = 0;
  TActionSet ExternalRights;
  int OwnRefNo = 1;
  bool IsMol = false;

  // The table has the column (ignoring case).
  bool HasColumn(const QString& Column) const;

  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  void RegisterRights(TUsrRights& Rights) override;
  QString GetNameText() const override;
  QString GetNameExpr() const override;
  QString QualifyField(const QString& Alias, const QString& Field) const override;
  QString GetBaseWhere() const override;
  bool LookupByShifr() const override;
  QObject* CreateFieldEventer(QObject* Owner) override;
  // The table the reference reads.
  virtual QString EmpTableName() const;
};

// Reference 23, "Материально-ответственные лица": employees seen as responsible persons, with
// the rights of the employee reference.
class TMOLRefClass : public TEmpRefClass {
public:
  TMOLRefClass(TRefListClass* List, const QString& TableName, const QString& Caption);
  QString GetListCaption() const override;
  QObject* CreateFieldEventer(QObject* Owner) override;
};

// Employee lookups match from the left when personnel numbers are the codes, else anywhere,
// and show the row at once.
class TAmbFldEmpEventer : public TAmbFldRefEventer {
  Q_OBJECT
public:
  using TAmbFldRefEventer::TAmbFldRefEventer;
  void SetControl(QObject* Control) override;
};

// Responsible-person lookups offer only rows flagged as responsible.
class TAmbFldMOLEventer : public TAmbFldEmpEventer {
  Q_OBJECT
public:
  using TAmbFldEmpEventer::TAmbFldEmpEventer;
  void SetControl(QObject* Control) override;
  void GetLookupWhere(QString& Text) override;
};

// The condition a responsible-person lookup adds: alias + "FlgRsp=1" when the table has it.
QString MolLookupCondition(const TCustomRef* Ref);

TEmpRefClass* EmployeeRef();
TEmpRefClass* MolRef();

TFltSelect* AddSubdivisionFilter(TDBFlt* Filter, TFltField* Parent, int Position, const QString& FieldName,
                                 const QString& Key);
TFltSelect* AddEmployeeFilter(TDBFlt* Filter, TFltField* Parent, int Position, const QString& FieldName,
                              const QString& Title, const QString& Key);
TFltSelect* AddMolFilter(TDBFlt* Filter, TFltField* Parent, int Position, const QString& FieldName,
                         const QString& Key);

// The actions of an employee list window: the employee reference's rights; with the switch
// "Olvar" a plain TFormEmp window gets change; with WhoseType the outside employees' rights
// are added.
TActionSet GetEmployeeRights(TGridSpr* Grid);

// Registers references 10, 3 and 23 in this order (once; later calls do nothing).
void RegisterEmployeeRefs();

// Forgets the cached references and resets the process-wide flags (tests).
void ResetEmployeeState();
