#pragma once
#include "ChildFormAvto.h"

class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class TAmbPageControl;
class TGridPlMessage;

// "Список сообщений": the user's mailbox, the folder tree with its counts on the left and the
// messages of the chosen folder on the right. Made once and kept (closing hides it) for the
// program's life; it follows every count of the messaging section, also while hidden, and opens
// on the unread folder when new messages arrive.
class TFormMessageList : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormMessageList(QWidget* Parent = nullptr);
  ~TFormMessageList() override;

  TAmbPageControl* Pages;
  QTreeWidget* FolderTree;
  QSplitter* Splitter;
  TGridPlMessage* List;
  int DefaultFolder = 1;

  void GetCaptionText(QString& Text) override { Text = QStringLiteral("Список сообщений"); }
  void GetModeName(QString& Text) override { Text.clear(); }
  void UpdateButtons() override;
  void FormShow() override;

  void RefreshFolders();
  void BuildFolderTree();
  void ApplyFolderNode(QTreeWidgetItem* Node);
  void RefreshList();
  void ShowUnreadFolder();
  void evUpdateEvent(const QString& Param);

  // The window of the program, made on first use.
  static TFormMessageList* Instance(bool Create);

protected:
  void FormClose(TCloseAction& Action) override;

private:
  void Bind();
  bool FApplying = false;
  bool FListOpened = false;
};

bool OpenMessageList(const QString& Question = QString());
bool ShowNewMessages();
// The node of the unread folder in Node's subtree, depth first; nullptr when none.
QTreeWidgetItem* FindUnreadNode(QTreeWidgetItem* Node);
// The kind a tree node stands for.
int FolderKindOf(const QTreeWidgetItem* Node);
