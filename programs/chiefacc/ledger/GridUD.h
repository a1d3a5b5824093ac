#pragma once
#include "GridTools.h"

#include <QtCore/QString>
#include <memory>

class TDBFlt;
class TFltCou;
class TFltDate;
class TFltField;
class TPr_SprBuh;
class TUDRec;

// The action that adds a correcting document (run as an add with the correcting flag).
inline constexpr int actAddCorrection = 101;

// The universal documents of the current chart (and budget, when one is chosen): every action
// through the edit window, correcting documents, the entries of the listed documents, the
// sending to the higher body at the head body's workstation and the accounting certificate.
class TGridUD : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridUD(QWidget* Parent = nullptr);
  ~TGridUD() override;

  QAction* BtnAddCor;
  // The send button; only at the head body (centre 100) with the copy right.
  QAction* BtnSend = nullptr;
  QAction* NUDPrv;
  QAction* NBud;
  TPr_SprBuh* PrSprBuh = nullptr;
  TFltDate* FltDateReg = nullptr;
  TFltField* FltFlgType = nullptr;
  TFltCou* FltCou = nullptr;
  // True only while the copy for the higher body runs.
  bool SendMode = false;

  bool HasFlgType();
  QString ListCaption();

  TAmbForm* CreateEditForm(int Action) override;
  void CheckAction(int& Action, const Variant& Key) override;
  bool ShowEditForm(int Action, TAmbForm* Form) override;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void SetActions(const TActionSet& Set) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetRights(const TActionSet& Set) override;
  void GetWhere(QString& Text) override;
  void GetRecordActions(TActionSet& Set) override;
  void AddColumn(QStringList& List, const QString& Title, const QString& FieldName) override;
  void AfterReopen() override;
  void SetupFields(TDataSet* DataSet) override;
  void RefreshActionControls() override;
  bool ExecuteAction(int Action) override;

  // Add and "Коррекция" need a current budget, change and delete a centre the user may change.
  void UpdateButtons();
  void NUDPrvClick();
  void NBudClick();
  // The send button: the current document copied with negated entries, or each marked one sent
  // in a transaction of its own.
  void SendToHigher();

private:
  void SendMarked();
  std::unique_ptr<TUDRec> FRec;
};

// The entries statement of the documents a universal documents list filters: every entry of
// each document, then one total row "Итого по документам".
class TGridUDProv : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridUDProv(QWidget* Parent = nullptr);
  // The filter of the list the statement follows.
  TDBFlt* ListFilter = nullptr;

  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void GetWhere(QString& Text) override;
  void SetQueryActive(bool Active) override;
};

// The name of the higher body in the texts of the sending (an installation setting, the head
// body's short name by default).
QString HigherBodyName();
// The note put in front of the comment of a document sent to the higher body.
QString SendingNote();
