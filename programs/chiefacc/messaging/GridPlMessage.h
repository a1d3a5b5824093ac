#pragma once
#include "GridDBGridView.h"
#include "GridTools.h"

class QAction;
class QPainter;
class QRect;
class TAmbDBGrid;
class TFltField;
class TFltIntSimple;
class TFltSelectValue;
class TPlMessageRec;

// The mail-like messages of one folder of the current user. Every re-read copies the folder's
// messages with their receipt and view counts into the session's work table, shows them with
// markers (bold: unread incoming) and recounts the section's folders. "Ответить", "Переслать"
// and "Копия" make a new draft from the current row; only drafts are changed or deleted.
class TGridPlMessage : public TGridDBGridView {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPlMessage(QWidget* Parent = nullptr);
  ~TGridPlMessage() override;

  int Folder = -1;
  bool Reply = false;
  bool Forward = false;
  // The next re-read shows the newest unread messages one after another.
  bool AutoShow = false;
  TFltIntSimple* FltDays;
  TFltSelectValue* FltRec;
  QAction* BtnReply;
  QAction* BtnForward;

  void SetFolder(int Kind);
  bool IsUnreadIncoming();
  void ShowUnreadOneByOne();
  bool DeleteMarked(TAmbQuery* Query);
  // The filter field's choices: its column's values among the folder's messages.
  void FillFilterChoices(TFltField* Field);

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  TAmbForm* CreateEditForm(int Action) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void GetOrderBy(QString& Text) override;
  void GetWhere(QString& Text) override;
  void PrepareQuery() override;
  void UpdateCommands() override;
  bool RunEditForm(int Action, Variant& Key) override;
  void RebuildColumns() override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;
  void SetupFields(TDataSet* DataSet) override;

  // Each view in ShowUnreadOneByOne; by default the edit window opens modally on the message.
  static std::function<void(TGridPlMessage*, const QString& Key)> ViewHook;

private:
  // The session's work table of the folder under Where, with the counts.
  void FillWorkTable(TAmbQuery* Query, const QString& Where);
  QString SelectText(const QString& Where) const;
  bool RowSent() const;
  void DrawMessageCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned S);
};

// Who read a message, when and where: the read log of the edit window's message.
class TGridPlMessageLog : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPlMessageLog(QWidget* Parent = nullptr);
  ~TGridPlMessageLog() override;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void GetWhere(QString& Text) override;
};
