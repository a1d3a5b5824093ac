#pragma once
#include "CorrectRef.h"
#include "GridFirm.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;

// The search condition of the legal entities' correction window for Row and the criteria:
// name (as a LIKE pattern by NameOpt), INN, KPP and account, joined by AND.
QString FirmFindCondition(const TFldsRec& Criteria, const TFldsRec& Row);

// "Сведение юр.лиц".
class TFormCorrectFirm : public TFormCorrectRef {
  Q_OBJECT
public:
  explicit TFormCorrectFirm(QWidget* Parent = nullptr);
  ~TFormCorrectFirm() override;

  QAction* BtnRegister = nullptr;

  const QMetaObject* GetGridClass(bool IsSource) override;
  void CreateCandidateList() override;
  TChildFormAvto* CreateFindForm() override;
  TFormMergeRef* CreateMergeForm() override;
  void GetFindCondition(QString& Where) override;
  void DeclareCriteria() override;
  // "Регистрация": the current candidate gets a GuidID.
  void RegisterCandidate();
};

// "Критерии нахождения юр.лица".
class TFormFindFirm : public TFormFindRef {
  Q_OBJECT
public:
  explicit TFormFindFirm(QWidget* Parent = nullptr);
  ~TFormFindFirm() override;

  QCheckBox* eName;
  QCheckBox* eInn;
  QCheckBox* eAccount;
  QCheckBox* eKPP;
  QGroupBox* eNameOpt;
  QButtonGroup* NameOptGroup;

  void SetRecord(TFldsRec* Rec) override;

protected:
  bool ValidateRecord() override;
};

class TGridFirmSrc : public TGridFirm, public TRefSourceCodes {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridFirmSrc(QWidget* Parent = nullptr);
  ~TGridFirmSrc() override;

  void EnsureFilterFields() override;
  void GetWhere(QString& Text) override;
};

class TGridFirmDst : public TGridRefDst {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridFirmDst(QWidget* Parent = nullptr);
  ~TGridFirmDst() override;

  QAction* BtnRegister = nullptr;

  void GetSelectList(QString& List) override;
  void AddJoins(QStringList& Sql) override;
  void GetColumns(QStringList& List) override;
  TGridSpr* CreateSelectWindow() override;
  void UpdateCommands() override;

private:
  void DrawCell(int Col, int Row, QPainter* Painter, const QRect& Rect, unsigned State);
};

class TFormMergeFirm : public TFormMergeRef {
  Q_OBJECT
public:
  explicit TFormMergeFirm(QWidget* Parent = nullptr) : TFormMergeRef(Parent) {}
  void GetFieldCaptions(QStringList& List) override;
};

// "Сведение справочника" of the legal entities' list over the given keys; true when rows were
// merged.
bool RunCorrectFirm(TCustomRef* Ref, const QString& Keys);
