#pragma once
#include "AmbForm.h"
#include "GridTools.h"
#include "PostingRules.h"
#include "TableRec.h"

class QAbstractButton;
class QLabel;
class QPushButton;
class TAmbFldRefLookup;
class TCustomRef;

// Mode routines of plain dialogs: every control but labels enabled or not.
void SetFormControlsEnabled(QWidget* Form, bool Enabled);
// Delete (3) and view (4) disable all controls but the cancel button, which reads "Выйти"; then
// the caption and the ok button by mode.
void ApplyEditMode(QWidget* Form, int Mode, QAbstractButton* OkButton, const QString& Caption, QAbstractButton* CancelButton);
// Caption plus " (Добавление)", " (Изменение)", " (Удаление)", " (Просмотр)" or " (Копирование)";
// the ok button "Сохранить", "Удалить" or, hidden in view mode, "Выйти".
void ApplyEditModeCaption(QWidget* Form, int Mode, QAbstractButton* OkButton, const QString& Caption);

// "Проводка": the template of one tax or fee for one block type. Change keeps the two keys and
// edits only the template; OK stores it (add, change, copy) or deletes the rule (delete).
class TFormORspr : public TAmbForm {
  Q_OBJECT
public:
  explicit TFormORspr(QWidget* Parent = nullptr);
  ~TFormORspr() override;

  QLabel* LSpr1;
  TAmbFldRefLookup* ESpr1;
  QLabel* LSpr2;
  TAmbFldRefLookup* ESpr2;
  QLabel* Label1;
  TAmbFldRefLookup* EOper;
  QPushButton* ok;
  QPushButton* BtnCancel;

  int Mode = 0;
  tORrec* Rule = nullptr;
  // The rule's block type, line and template as edited.
  TTableRec Values;

  void Prepare(int AMode, tORrec* ARule, TCustomRef* KindRef, TCustomRef* LineRef);

private:
  void okClick();
  class QHBoxLayout* FRow1 = nullptr;
  class QHBoxLayout* FRow2 = nullptr;
};

// The rule dialog in Mode over a prepared rule; true when confirmed (and stored or deleted).
bool ShowRuleDialog(int Mode, tORrec& Rule, TCustomRef* KindRef, TCustomRef* LineRef);

// The templates of taxes or fees by block type for one direction: a bold head row per tax or
// fee that has rules, its rules below with the block type and the template.
class TGridORSpr : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridORSpr(QWidget* Parent = nullptr);

  int Direction = 0;
  QString Kind;
  QString DKind;
  TCustomRef* KindRef = nullptr;
  TCustomRef* LineRef = nullptr;

  // The current row is a tax's or fee's head row.
  bool IsHeadRow();

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void SetQueryActive(bool Active) override;
  void DoBeforeAction(int& Action) override;
  bool RunActionAndLocate(int Action) override;
  bool ExecuteAction(int Action) override;

private:
  tORrec FRule;
};

// Shows the line-templates grid modally.
void ShowLineTemplates(const QString& Caption, int Direction, const QString& TableId, TCustomRef* LineRef, TCustomRef* KindRef,
                       const QString& DTableId);
