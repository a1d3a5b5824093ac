/*
 * Shows the messages of the shared MessageList() in a table with a preview below, and animates a
 * tray icon while one of them is unread. showEvent refills the table; choosing a row leads through
 * ShowItem to the embedded Popup and sets CurrentItem, which SaveClick writes out. Rows keep bare
 * pointers to the items, so an item must outlive its row. ToggleMessageMonitor opens and closes
 * the one window in GMonitor and keeps MonitorOpen in step, and TrayClick uses that flag to choose
 * between the table and a separate popup.
 */
#include "FormMessageMon.h"

#include "AmbIniFile.h"
#include "AmbSpy.h"
#include "AmbSqlIniFile.h"
#include "DisplayFormats.h"
#include "FormPopupMessage.h"
#include "MessageThread.h"
#include "Prompter.h"
#include "TextCodec.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <cmath>
#include <QtGui/QPixmap>
#include <QtGui/QActionGroup>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QSystemTrayIcon>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("MessageMonitor");
constexpr int kFrames = 8;

QPointer<TFormMessageMon> GMonitor;

// One frame of the circling mark of the tray icon.
QIcon TrayFrame(int Frame) {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 90, 170));
  p.drawRoundedRect(4, 8, 24, 16, 3, 3);
  p.setBrush(QColor(255, 200, 0));
  // Frame 0 puts the mark at (27, 16); frame 2 is a quarter turn and gives (16, 27), the bottom,
  // as y grows downwards. With radius 4 it reaches 31 and stays inside the 32-pixel picture.
  const double angle = Frame * 2 * 3.14159265 / kFrames;
  p.drawEllipse(QPointF(16 + 11 * std::cos(angle), 16 + 11 * std::sin(angle)), 4, 4);
  return QIcon(pm);
}

TMessageItem* ItemOf(QTreeWidgetItem* Row) {
  return Row ? static_cast<TMessageItem*>(Row->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

}  // namespace

bool MonitorOpen = false;

TFormMessageMon::TFormMessageMon(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("FormMessageMon"));
  setWindowTitle(QStringLiteral("Ambrel Монитор сообщений"));
  setWindowFlags(Qt::Window);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  MainMenu = new QMenuBar(this);
  MainMenu->setObjectName(QStringLiteral("MainMenu"));
  root->setMenuBar(MainMenu);
  QMenu* file = MainMenu->addMenu(QStringLiteral("Файл"));
  file->setObjectName(QStringLiteral("nFile"));
  nSave = file->addAction(QStringLiteral("Сохранить ..."), this, [this] { SaveClick(); });
  nSave->setObjectName(QStringLiteral("nSave"));
  nSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  nSaveAll = file->addAction(QStringLiteral("Сохранить все ..."), this, [this] { SaveAllClick(); });
  nSaveAll->setObjectName(QStringLiteral("nSaveAll"));
  nSaveAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  QMenu* modes = MainMenu->addMenu(QStringLiteral("Всплывающие сообщения"));
  modes->setObjectName(QStringLiteral("nShowType"));
  FModes = new QActionGroup(this);
  // Tag is both the action's data and the value SetShowType stores. The handler hangs on
  // triggered, which setChecked() doesn't emit, so LoadSettings can tick an item without writing
  // the setting back.
  const auto mode = [this, modes](const char* Name, const QString& Text, int Tag) {
    QAction* a = modes->addAction(Text);
    a->setObjectName(QLatin1String(Name));
    a->setCheckable(true);
    a->setData(Tag);
    FModes->addAction(a);
    connect(a, &QAction::triggered, this, [this, Tag] { SetShowType(Tag); });
    return a;
  };
  nShowNormal = mode("nShowNormal", QStringLiteral("Показывать как обычно"), 0);
  nShowOnTop = mode("nShowOnTop", QStringLiteral("Всегда наверху"), 1);
  nShowNone = mode("nShowNone", QStringLiteral("Не показывать"), 2);
  nExit = MainMenu->addAction(QStringLiteral("Выход"), this, [this] { close(); });
  nExit->setObjectName(QStringLiteral("nExit"));

  auto* splitter = new QSplitter(Qt::Vertical, this);
  lView = new QTreeWidget(splitter);
  lView->setObjectName(QStringLiteral("lView"));
  lView->setRootIsDecorated(false);
  lView->setSelectionBehavior(QAbstractItemView::SelectRows);
  lView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lView->setHeaderLabels({QStringLiteral("№"), QStringLiteral("АРМ"), QStringLiteral("От кого"), QStringLiteral("Тема"),
                          QStringLiteral("Дата"), QStringLiteral("Время")});
  int col = 0;
  for (int w : {40, 100, 200, 200, 80, 60}) lView->setColumnWidth(col++, w);
  auto* panel = new QWidget(splitter);
  panel->setObjectName(QStringLiteral("PanelMess"));
  Popup = new TFormPopupMessage(this);
  Popup->PanelBtn->hide();
  Popup->Embed(panel);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 1);
  root->addWidget(splitter, 1);
  connect(lView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* Row) {
    ShowItem(ItemOf(Row));
    UpdateTrayIcon();
  });
  // A click on the row that is already current sends no currentItemChanged, so clicks are handled
  // too. The tray is checked after each showing because the unread state may have changed.
  connect(lView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* Row) {
    ShowItem(ItemOf(Row));
    UpdateTrayIcon();
  });

  TrayAnimation = new QTimer(this);
  TrayAnimation->setInterval(100);
  connect(TrayAnimation, &QTimer::timeout, this, [this] {
    FFrame = (FFrame + 1) % kFrames;
    if (TrayIcon) TrayIcon->setIcon(TrayFrame(FFrame));
  });
  if (QSystemTrayIcon::isSystemTrayAvailable()) {
    TrayIcon = new QSystemTrayIcon(TrayFrame(0), this);
    TrayIcon->setToolTip(QStringLiteral("Есть непрочтенные сообщения"));
    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("Последнее непрочтенное сообщение"), this, [this] { TrayClick(); });
    menu->addAction(QStringLiteral("Монитор сообщений"), this, [] { ToggleMessageMonitor(); });
    TrayIcon->setContextMenu(menu);
    connect(TrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason Reason) {
      if (Reason == QSystemTrayIcon::Trigger || Reason == QSystemTrayIcon::DoubleClick) TrayClick();
    });
  }
  resize(700, 480);
}

TFormMessageMon::~TFormMessageMon() {
  if (GMonitor == this) MonitorOpen = false;
}

// Builds the table afresh at every showing, so it takes in messages that came while the window was
// hidden. The last message becomes current; with an empty list the preview gets a null item.
void TFormMessageMon::showEvent(QShowEvent* Event) {
  nShowNone->setVisible(MessageList()->CanSkipPopups);
  lView->clear();
  TMessageList* list = MessageList();
  for (int i = 0; i < list->Count(); ++i) AddListItem(list->GetItem(i));
  if (lView->topLevelItemCount() == 0) {
    ShowItem(nullptr);
  } else {
    QTreeWidgetItem* last = lView->topLevelItem(lView->topLevelItemCount() - 1);
    lView->setCurrentItem(last);
    lView->setFocus();
    ShowItem(ItemOf(last));
  }
  LoadSettings();
  TAmbForm::showEvent(Event);
}

// Remembers the save folder; an empty one removes the key rather than storing an empty value.
// hide() doesn't come this way, so ToggleMessageMonitor clears MonitorOpen itself in that case.
void TFormMessageMon::DoClose(TCloseAction& Action) {
  TAmbForm::DoClose(Action);
  MonitorOpen = false;
  if (TAmbIniFile* ini = UserSettingsFile()) {
    if (SaveDir.isEmpty()) ini->DeleteKey(kSection, QStringLiteral("Dir"));
    else ini->WriteString(kSection, QStringLiteral("Dir"), SaveDir);
  }
}

void TFormMessageMon::LoadSettings() {
  const int mode = GetPopupShowType();
  (mode == 1 ? nShowOnTop : mode == 2 ? nShowNone : nShowNormal)->setChecked(true);
  TAmbIniFile* ini = UserSettingsFile();
  SaveDir = ini ? ini->ReadString(kSection, QStringLiteral("Dir"), QString()) : QString();
}

// Mode 0 is kept as a missing key, the others as text, such as "2" for no popups.
void TFormMessageMon::SetShowType(int Mode) {
  if (TAmbIniFile* ini = UserSettingsFile()) {
    if (Mode == 0) ini->DeleteKey(QStringLiteral("PopupMessage"), QStringLiteral("ShowType"));
    else ini->WriteString(QStringLiteral("PopupMessage"), QStringLiteral("ShowType"), QString::number(Mode));
  }
}

void TFormMessageMon::AddListItem(TMessageItem* Item) {
  auto* row = new QTreeWidgetItem(lView);
  // The number is the item's place in MessageList(), not the row's: index 0 shows as 1. The save
  // commands number messages the same way, so file and table agree.
  row->setText(0, QString::number(MessageList()->IndexOf(Item) + 1));
  row->setText(1, Item->ARM);
  row->setText(2, Item->Sender);
  row->setText(3, Item->Subject);
  row->setText(4, FormatDateTime(QStringLiteral("dd.mm.yyyy"), Item->RegDate));
  // Here nn means minutes, since mm is the month.
  row->setText(5, FormatDateTime(QStringLiteral("hh:nn:ss"), Item->RegDate));
  row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(Item)));
}

void TFormMessageMon::AddAndShow(TMessageItem* Item) {
  AddListItem(Item);
  QTreeWidgetItem* row = lView->topLevelItem(lView->topLevelItemCount() - 1);
  lView->setCurrentItem(row);
  lView->setFocus();
  ShowItem(Item);
}

void TFormMessageMon::ShowItem(TMessageItem* Item) {
  Popup->ShowItem(Item);
  CurrentItem = Item;
}

// Acts only when the unread state changes. Starting a running QTimer restarts its interval, so
// repeated calls without the FTrayActive test could hold the animation back.
void TFormMessageMon::UpdateTrayIcon() {
  if (MessageList()->LastUnread()) {
    if (!FTrayActive) {
      FTrayActive = true;
      if (TrayIcon) TrayIcon->show();
      TrayAnimation->start();
    }
  } else if (FTrayActive) {
    FTrayActive = false;
    TrayAnimation->stop();
    if (TrayIcon) TrayIcon->hide();
  }
}

void TFormMessageMon::TrayClick() {
  TMessageItem* item = MessageList()->LastUnread();
  if (!item) return;
  if (MonitorOpen) AddAndShow(item);
  else ShowPopupMessage(item);
  UpdateTrayIcon();
}

// Item must not be null. The message body is one entry even if it has line breaks; WriteLines
// converts those.
QStringList TFormMessageMon::MessageLines(const TMessageItem* Item, int Number) {
  return {QStringLiteral("Сообщение № ") + QString::number(Number),
          QStringLiteral("АРМ: ") + Item->ARM,
          QStringLiteral("От: ") + Item->Sender,
          QStringLiteral("Дата/Время: ") + FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn:ss:"), Item->RegDate),
          QStringLiteral("Тема: ") + Item->Subject,
          QStringLiteral("--- текст ---"),
          Item->Message,
          QStringLiteral("--- текст ---")};
}

bool TFormMessageMon::WriteLines(const QString& FileName, const QStringList& Lines) {
  QString text;
  for (const QString& line : Lines) {
    // Done in two steps, because replacing \n directly would turn an existing \r\n into \r\r\n.
    // The text "a\r\nb\nc" comes out as "a\r\nb\r\nc".
    QString l = line;
    // A text's own line breaks become the file's.
    l.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    text += l + QLatin1String("\r\n");
  }
  QFile f(FileName);
  // Opened without the Text flag: the line ends are already \r\n, and on Windows that flag would
  // expand them again.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const QByteArray bytes = TTextCodec::Win1251().Encode(text);
  return f.write(bytes) == bytes.size();
}

// Starts from SaveDir and moves it to the chosen file's folder only if the user accepts, so both
// save commands share one folder.
bool TFormMessageMon::AskFile(const QString& Title, QString& FileName) {
  if (!SelectFileName(FileName, Title, SaveDir, QStringLiteral("txt"), QStringLiteral("Текстовый файл *.txt|*.txt"), false)) return false;
  SaveDir = QFileInfo(FileName).absolutePath();
  return true;
}

void TFormMessageMon::SaveClick() {
  if (!CurrentItem) return;
  QString name;
  if (!AskFile(QStringLiteral("Сохранение сообщения"), name)) return;
  if (!WriteLines(name, MessageLines(CurrentItem, MessageList()->IndexOf(CurrentItem) + 1)))
    ShowMessage(QStringLiteral("Не удалось записать файл ") + name);
}

// Writes all rows in table order into one file, with an empty line before each message, the first
// included.
void TFormMessageMon::SaveAllClick() {
  if (lView->topLevelItemCount() == 0) return;
  QString name;
  if (!AskFile(QStringLiteral("Сохранение сообщений"), name)) return;
  QStringList lines;
  for (int i = 0; i < lView->topLevelItemCount(); ++i) {
    const TMessageItem* item = ItemOf(lView->topLevelItem(i));
    lines << QString() << MessageLines(item, MessageList()->IndexOf(item) + 1);
  }
  if (!WriteLines(name, lines)) ShowMessage(QStringLiteral("Не удалось записать файл ") + name);
}

// Created on demand and without a parent. Closing must not delete it, as the object is reused;
// deleteLater at aboutToQuit ends it instead.
TFormMessageMon* MessageMonitor() {
  if (!GMonitor) {
    GMonitor = new TFormMessageMon(nullptr);
    GMonitor->setAttribute(Qt::WA_DeleteOnClose, false);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, GMonitor, &QObject::deleteLater);
    GMonitor->LoadSettings();
  }
  return GMonitor;
}

// An active window is hidden, a hidden one is shown, and one that is visible but not active is
// destroyed and rebuilt. An exception leaves MonitorOpen false.
void ToggleMessageMonitor() {
  try {
    TFormMessageMon* mon = MessageMonitor();
    if (mon->isVisible() && QApplication::activeWindow() == mon) {
      mon->hide();
      MonitorOpen = false;
    } else if (mon->isVisible()) {
      // close() runs DoClose, which saves the folder for the new window to load. Deleting clears
      // GMonitor, so MessageMonitor() builds a new one, and the old destructor resets MonitorOpen,
      // so it is set only after show().
      mon->close();
      delete mon;
      mon = MessageMonitor();
      mon->show();
      MonitorOpen = true;
    } else {
      mon->show();
      mon->raise();
      MonitorOpen = true;
    }
  } catch (const std::exception&) {
    MonitorOpen = false;
  }
}

// Registers once however often it is called. The list has one fixed entry with no object behind
// it; opening it ignores the pointer and toggles the window.
void RegisterMonitorInspector() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  auto* spy = new TSpy_(
      nullptr, [](QList<TSpyEntry>& List) { List << TSpyEntry{QStringLiteral("Message Monitor"), nullptr}; },
      [](void*) { ToggleMessageMonitor(); });
  SpyList()->Register(spy, {Qt::Key_C});
}
