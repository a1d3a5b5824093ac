#include "MenuWalk.h"
#include "XLObject.h"

#include "AmbApplication.h"
#include "AmbError.h"
#include "FakePrinterBackend.h"
#include "GuiTest.h"
#include "OfficeConvert.h"
#include "OfficeSession.h"
#include "OleContainer.h"
#include "AmbDBGrid.h"
#include "ChildFormAvto.h"
#include "GridCustomDataSet.h"
#include "PgConnection.h"
#include "PreviewForm.h"
#include "Prompter.h"
#include "SessionSettings.h"
#include "StartTest.h"
#include "SystemPrinter.h"
#include "TableRec.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <algorithm>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <utility>

namespace amb::test {

namespace {

const QString kArrow = QStringLiteral(" → ");

QString Clean(QString Text) {
  Text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  Text.remove(QLatin1Char('&'));
  Text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return Text.trimmed();
}

QString Join(const QString& Path, const QString& Text) { return Path.isEmpty() ? Text : Path + kArrow + Text; }

bool PathMatches(const QString& Pattern, const QString& Path, const QString& ObjectName) {
  if (Pattern.isEmpty()) return true;
  if (!ObjectName.isEmpty() && Pattern == ObjectName) return true;
  // "* → Вниз": that control wherever it is; "* → Поля → *": whatever lies under it.
  if (Pattern.startsWith(QLatin1Char('*') + kArrow) && Pattern.endsWith(kArrow + QLatin1Char('*')))
    return Path.contains(Pattern.mid(1).chopped(1));
  if (Pattern.startsWith(QLatin1Char('*') + kArrow)) return Path.endsWith(Pattern.mid(1));
  if (Pattern.endsWith(kArrow + QLatin1Char('*'))) {
    const QString prefix = Pattern.chopped(1);
    return Path.startsWith(prefix) || Path == prefix.chopped(kArrow.size());
  }
  return Pattern == Path;
}

void Settle(int Ms = 30) {
  QElapsedTimer t;
  t.start();
  do {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  } while (t.elapsed() < Ms);
}

bool Closed(const QPointer<QWidget>& W) { return !W || !W->isVisible(); }

QString Title(QWidget* W) {
  QString t = W->windowTitle();
  if (t.isEmpty()) t = QString::fromLatin1(W->metaObject()->className());
  return t;
}

// The desktop a clerk's windows must fit.
const QRect kScreen(0, 0, 1400, 900);

QString MixedFault(const QString& Text) {
  const QString word = MixedScriptWord(Text);
  return word.isEmpty() ? QString() : QStringLiteral("«%1» mixes Latin and Cyrillic letters").arg(word);
}

// A figure a clerk reads in neither of the suite's forms: a date with slashes, a sum of
// thousands with a decimal point ("14400.00": a chart's "302.11" stays an account), a sum of
// thousands ungrouped with one decimal ("2500,5"), or money with all four of its stored decimals
// ("25,0000"). The forms the windows are given ("0.00", "#,##0.##") pass. Empty when none.
QString FigureFault(const QString& Text, const QStringList& Own = {}) {
  static const QRegularExpression slashed(QStringLiteral("(?<![\\d/])\\d{1,2}/\\d{1,2}/\\d{2,4}(?![\\d/])"));
  static const QRegularExpression pointed(QStringLiteral("(?<![\\d.,])\\d{4,}\\.\\d{1,2}(?![\\d.,])"));
  static const QRegularExpression ungrouped(QStringLiteral("(?<![\\d.,])\\d{4,},\\d(?![\\d.,])"));
  static const QRegularExpression stored(QStringLiteral("(?<![\\d.,])\\d+,\\d{4}(?![\\d.,])"));
  for (const QRegularExpression* rule : {&slashed, &pointed, &ungrouped, &stored})
    for (QRegularExpressionMatchIterator it = rule->globalMatch(Text); it.hasNext();)
      if (const QString figure = it.next().captured(0); !Own.contains(figure)) return figure;
  return {};
}

// What is wrong with a printed file: no page, no text, or a word outside its page
// (pdftotext's boxes, in points); empty when it is sound.
QString PdfFault(const QString& File, const QStringList& OwnFigures) {
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), File, QStringLiteral("-")});
  if (!text.waitForFinished(60000) || text.exitCode() != 0) return QStringLiteral("pdftotext cannot read it");
  static const QRegularExpression page(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\""));
  static const QRegularExpression word(
      QStringLiteral("<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
  int pages = 0;
  int words = 0;
  QRectF sheet;
  for (const QString& line : QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\n'))) {
    if (const QRegularExpressionMatch m = page.match(line); m.hasMatch()) {
      ++pages;
      sheet = QRectF(0, 0, m.captured(1).toDouble(), m.captured(2).toDouble()).adjusted(-1, -1, 1, 1);
      continue;
    }
    const QRegularExpressionMatch m = word.match(line);
    if (!m.hasMatch()) continue;
    ++words;
    const QRectF box(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()), QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
    if (!sheet.contains(box)) return QStringLiteral("«%1» lies outside page %2").arg(m.captured(5)).arg(pages);
    if (const QString mixed = MixedFault(m.captured(5)); !mixed.isEmpty()) return mixed + QStringLiteral(" on page %1").arg(pages);
    if (const QString figure = FigureFault(m.captured(5), OwnFigures); !figure.isEmpty())
      return QStringLiteral("the figure «%1» on page %2 is in neither form").arg(figure).arg(pages);
  }
  if (pages == 0) return QStringLiteral("it has no page");
  if (words == 0) return QStringLiteral("it has no text");
  return {};
}

// The machine's printers while the walk runs: none but the PDF file printer, whose print dialog
// writes to a file of the walk.
class WalkPrinters : public TFakePrinterBackend {
public:
  std::function<QString()> NextFile;
  bool PrintDialog(QWidget* Parent, TPrintJobSettings& Settings, int Min, int Max, int& From, int& To) override {
    (void)Parent;
    (void)Min;
    (void)Max;
    (void)From;
    (void)To;
    Settings.PrinterName = PdfFilePrinterName();
    Settings.OutputFile = NextFile();
    return true;
  }
};

class Walker;

// Answers every question as a clerk who wants nothing changed would, and records it.
class WalkPrompter : public TAmbPrompter {
public:
  explicit WalkPrompter(Walker* Owner) : FOwner(Owner), FPrevious(SetPrompter(this)) {}
  ~WalkPrompter() override { SetPrompter(FPrevious == this ? nullptr : FPrevious); }
  WalkPrompter(const WalkPrompter&) = delete;
  WalkPrompter& operator=(const WalkPrompter&) = delete;
  int MessageBox(const QString& Text, const QString& Caption, int Flags) override;
  bool SelectFileName(QString& FileName, const QString& Title, const QString& InitialDir, const QString& DefaultExt,
                      const QString& Filter, bool Open) override;
  bool ChooseFont(QFont& Font) override;

private:
  Walker* FOwner;
  TAmbPrompter* FPrevious;
};

class Walker {
public:
  Walker(QWidget* Main, QMenuBar* Menus, const WalkOptions& Options) : FMain(Main), FMenus(Menus), O(Options) {
    if (!O.ConnInfo.isEmpty()) FDb = std::make_unique<amb::pg::PgConnection>(O.ConnInfo);
    FPrinters.NextFile = [this] { return NextPdf(); };
    SystemPrinter().Refresh();
    // A workbook or document is shown by the desktop's viewer: the walk takes note of it.
    FOpenDocument = OleContainerHooks::OpenDocument;
    OleContainerHooks::OpenDocument = [this](const QUrl& Url) {
      ++R.Documents;
      std::cerr << "walk   document " << Url.fileName().toStdString() << std::endl;
      return true;
    };
  }
  ~Walker() {
    OleContainerHooks::OpenDocument = FOpenDocument;
    SystemPrinter().Refresh();
  }

  WalkResult R;
  QString Path;
  int Asked = 0;

  void Run() {
    WalkPrompter prompter(this);
    const QList<QAction*> top = FMenus->actions();
    for (QAction* a : top) WalkAction(a, QString());
    for (int i = 0; i < O.OpenFaults.size(); ++i)
      if (!FFaultsSeen.contains(i)) R.Mended << O.OpenFaults[i].Path + QStringLiteral(": ") + O.OpenFaults[i].Fault;
    for (const WalkMessage& r : O.Reach)
      if (std::none_of(FOpenedAt.cbegin(), FOpenedAt.cend(),
                       [&](const QPair<QString, QString>& w) { return PathMatches(r.Path, w.first, QString()) && w.second.startsWith(r.Text); }))
        Fail(r.Path, QStringLiteral("no window «%1» opened there").arg(r.Text));
  }

  void Fail(const QString& Where, const QString& What) {
    const QString line = Where + QStringLiteral(": ") + What;
    for (int i = 0; i < O.OpenFaults.size(); ++i)
      if (What.startsWith(O.OpenFaults[i].Fault) && PathMatches(O.OpenFaults[i].Path, Where, Where == FControl.first ? FControl.second : QString())) {
        FFaultsSeen.insert(i);
        std::cerr << "walk OPEN FAULT " << line.toStdString() << std::endl;
        R.OpenFaults << line;
        return;
      }
    std::cerr << "walk FAILED " << line.toStdString() << std::endl;
    R.Failures << line;
  }

  // Records a message box; true when the listed message is to be answered "Да".
  bool Message(const QString& Text) {
    ++Asked;
    std::cerr << "walk   message at " << Path.toStdString() << ": " << Text.toStdString() << std::endl;
    if (const QString figure = FigureFault(Text, OwnFigures(Path)); !figure.isEmpty())
      Fail(Path, QStringLiteral("the figure «%1» of the message «%2» is in neither form").arg(figure, Text.simplified().left(80)));
    for (const WalkMessage& m : O.Messages)
      if (PathMatches(m.Path, Path, QString()) && Text.startsWith(m.Text)) return m.Yes;
    Fail(Path, QStringLiteral("message «%1»").arg(Text));
    return false;
  }

  // A file for the PDF file printer; it is read once the item that printed it is done.
  QString NextPdf() {
    const QString file = FPdfDir.filePath(QStringLiteral("%1.pdf").arg(FPdfFiles.size() + 1));
    FPdfFiles << file;
    return file;
  }

private:
  // Windows opened from a window's own controls are walked in their turn down to this depth; the
  // windows they open are only closed.
  static constexpr int kDeepest = 1;

  QWidget* FMain;
  QMenuBar* FMenus;
  const WalkOptions& O;
  std::unique_ptr<amb::pg::PgConnection> FDb;
  QList<QWidget*> FHandling;
  WalkPrinters FPrinters;
  QTemporaryDir FPdfDir;
  QStringList FPdfFiles;
  int FPdfRead = 0;
  QSet<QString> FPlaceFaults;
  // The open faults of the options the walk came upon.
  QSet<int> FFaultsSeen;
  // The paths at which a window opened, with its caption, for the windows the walk must reach.
  QList<QPair<QString, QString>> FOpenedAt;
  // The path and object name of the control pressed now: an open fault may name it either way.
  QPair<QString, QString> FControl;
  // Window classes whose controls were walked once: a window of the same class opened from
  // another place is only closed.
  QSet<QString> FWalkedClasses;
  std::function<bool(const QUrl&)> FOpenDocument;

  bool Silent(const QString& ItemPath, const QString& ObjectName) const {
    for (const WalkSkip& s : O.Silent)
      if (PathMatches(s.Path, ItemPath, ObjectName)) return true;
    return false;
  }

  bool Writes(const QString& ItemPath, const QString& ObjectName) const {
    for (const WalkSkip& s : O.Writes)
      if (PathMatches(s.Path, ItemPath, ObjectName)) return true;
    return false;
  }

  const WalkSkip* Skip(const QString& ItemPath, const QString& ObjectName) const {
    for (const WalkSkip& s : O.Skips)
      if (PathMatches(s.Path, ItemPath, ObjectName)) return &s;
    return nullptr;
  }

  bool Skipped(const QString& ItemPath, const QString& ObjectName) {
    const WalkSkip* s = Skip(ItemPath, ObjectName);
    if (!s) return false;
    R.Skipped << ItemPath + QStringLiteral(" (") + s->Reason + QLatin1Char(')');
    return true;
  }

  void WalkAction(QAction* A, const QString& Prefix) {
    if (!A || A->isSeparator() || !A->isVisible()) return;
    const QString path = Join(Prefix, Clean(A->text()));
    if (Skipped(path, A->objectName())) return;
    if (const QString mixed = MixedFault(A->text()); !mixed.isEmpty()) Fail(path, QStringLiteral("the caption ") + mixed);
    if (QMenu* menu = A->menu()) {
      if (!A->isEnabled()) return;
      emit menu->aboutToShow();
      QList<QPointer<QAction>> items;
      bool any = false;
      for (QAction* sub : menu->actions()) {
        items << sub;
        any = any || (!sub->isSeparator() && sub->isVisible());
      }
      if (!any) Fail(path, QStringLiteral("an empty menu"));
      for (const QPointer<QAction>& sub : items)
        if (sub) WalkAction(sub, path);
      return;
    }
    if (!A->isEnabled()) return;
    WalkItem(A, path);
  }

  // The windows open now: visible top-level windows but the main one, and MDI children.
  QList<QPointer<QWidget>> OpenWindows() const {
    QList<QPointer<QWidget>> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w == FMain || !w->isVisible() || qobject_cast<QMenu*>(w)) continue;
      const Qt::WindowType type = w->windowType();
      if (type == Qt::ToolTip || type == Qt::Popup || type == Qt::SplashScreen) continue;
      out << w;
    }
    for (QMdiArea* area : FMain->findChildren<QMdiArea*>())
      for (QMdiSubWindow* sub : area->subWindowList())
        if (sub->isVisible() && sub->widget()) out << sub->widget();
    // Windows a main window shows inside itself.
    for (QDialog* d : FMain->findChildren<QDialog*>())
      if (!d->isWindow() && d->isVisible() && !out.contains(d) && !qobject_cast<QMdiSubWindow*>(d->parentWidget())) out << d;
    return out;
  }

  QList<QPointer<QWidget>> NewWindows(const QList<QPointer<QWidget>>& Before) const {
    QList<QPointer<QWidget>> out;
    for (const QPointer<QWidget>& w : OpenWindows())
      if (!Before.contains(w) && !FHandling.contains(w.data())) out << w;
    return out;
  }

  // Runs Act; every modal window it opens is handed to Handle while it is up (a popup menu is
  // closed). Past the time limit the item is named; the time the walk spends inside the windows
  // it opened does not count.
  void Guarded(const std::function<void()>& Act, const std::function<void(QWidget*)>& Handle) {
    QWidget* outer = QApplication::activeModalWidget();
    bool busy = false;
    qint64 handling = 0;
    QTimer timer;
    timer.setInterval(20);
    const QString path = Path;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (busy) return;
      if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        return;
      }
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || modal == outer || FHandling.contains(modal)) return;
      busy = true;
      QElapsedTimer spent;
      spent.start();
      FHandling << modal;
      QPointer<QWidget> guard(modal);
      // The walk answers this window itself, however long its visit takes on a busy machine.
      modal->setProperty(kWalkHandles, true);
      Settle();
      if (guard) Shielded([&] { Handle(modal); });
      if (guard) guard->setProperty(kWalkHandles, QVariant());
      if (!Closed(guard)) {
        Fail(path, QStringLiteral("window «%1» stays open").arg(Title(guard)));
        ForceClose(guard);
      }
      FHandling.removeAll(modal);
      handling += spent.elapsed();
      busy = false;
    });
    QElapsedTimer t;
    t.start();
    timer.start();
    Shielded(Act);
    timer.stop();
    Settle();
    const qint64 took = t.elapsed() - handling;
    if (took > O.TimeoutMs) Fail(path, QStringLiteral("took %1 s").arg(took / 1000.0, 0, 'f', 1));
  }

  // Past every way a clerk has: the dialog's loop is ended without asking the window.
  // A failure raised through the walk's own calls is shown as the program shows any failure of
  // a command (an abort silently), and the walk goes on.
  static void Shielded(const std::function<void()>& Act) {
    try {
      Act();
    } catch (...) {
      TAmbApplication::HandleException(std::current_exception());
    }
  }

  void ForceClose(const QPointer<QWidget>& W) {
    if (!W) return;
    if (auto* d = qobject_cast<QDialog*>(W.data())) d->QDialog::done(QDialog::Rejected);
    if (W) W->close();
    if (W && W->isVisible()) W->hide();
    if (W) {
      if (auto* sub = qobject_cast<QMdiSubWindow*>(W->parentWidget())) sub->close();
    }
    Settle();
  }

  void Press(QWidget* Window, QAction* A) {
    QWidget* button = nullptr;
    for (QToolBar* bar : Window->findChildren<QToolBar*>())
      if (QWidget* w = bar->widgetForAction(A); w && w->isVisible()) button = w;
    if (auto* tb = qobject_cast<QAbstractButton*>(button)) QTest::mouseClick(tb, Qt::LeftButton);
    else A->trigger();
  }

  bool CloseByEsc(QWidget* W) {
    QPointer<QWidget> guard(W);
    QWidget* target = QApplication::focusWidget();
    if (!target || (target != W && !W->isAncestorOf(target))) {
      target = W->focusWidget();
      if (!target || !W->isAncestorOf(target)) {
        const QList<QAbstractItemView*> views = W->findChildren<QAbstractItemView*>();
        target = W;
        for (QAbstractItemView* v : views)
          if (v->isVisible()) {
            target = v;
            break;
          }
      }
    }
    // Closing may ask in a window of its own: it is closed in its turn.
    QPointer<QWidget> key(target);
    Guarded([key] { if (key) QTest::keyClick(key, Qt::Key_Escape); }, [&](QWidget* M) { CloseAsked(M); });
    return Closed(guard);
  }

  static QStringList CloseTexts() {
    return {QStringLiteral("Выход"), QStringLiteral("Закрыть"), QStringLiteral("Отмена"), QStringLiteral("Отказ"), QStringLiteral("Отменить"),
            QStringLiteral("Cancel")};
  }

  bool CloseByButton(QWidget* W, const QStringList& Texts) {
    QPointer<QWidget> guard(W);
    for (QAbstractButton* b : W->findChildren<QAbstractButton*>()) {
      if (!b->isVisible() || !b->isEnabled()) continue;
      QString text = Clean(b->text());
      if (auto* tb = qobject_cast<QToolButton*>(b); tb && tb->defaultAction() && text.isEmpty())
        text = Clean(tb->defaultAction()->text());
      if (!Texts.contains(text)) continue;
      QPointer<QAbstractButton> button(b);
      Guarded([button] { if (button) QTest::mouseClick(button, Qt::LeftButton); }, [&](QWidget* M) { CloseAsked(M); });
      return Closed(guard);
    }
    return false;
  }

  // A window that a closing window opened to ask something: Esc, else its cancel button.
  void CloseAsked(QWidget* W) {
    ++R.Windows;
    std::cerr << "walk   window «" << Title(W).toStdString() << "» on closing" << std::endl;
    CloseWindow(W, Path);
  }

  // A window that is done with: Esc (twice: the first may only end an editor inside), else its
  // exit or cancel button, else the close button of its frame.
  void CloseWindow(QWidget* W, const QString& Where) {
    QPointer<QWidget> guard(W);
    if (CloseByEsc(W) || !guard || CloseByEsc(W)) return;
    if (guard && CloseByButton(W, CloseTexts())) return;
    if (!guard) return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(W->parentWidget())) sub->close();
    else W->close();
    Settle();
    if (Closed(guard)) return;
    QStringList buttons;
    for (QAbstractButton* b : W->findChildren<QAbstractButton*>())
      if (b->isVisible()) buttons << Clean(b->text());
    Fail(Where, QStringLiteral("window «%1» does not close (%2)").arg(Title(W), buttons.join(QLatin1Char('|'))));
    ForceClose(guard);
  }

  // A window lies wholly on the clerk's screen, and its title bar shows one line of words.
  void CheckPlace(QWidget* W, const QString& Where) {
    QWidget* frame = W;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(W->parentWidget())) frame = sub;
    const QRect at = frame->isWindow() ? frame->frameGeometry() : QRect(frame->mapToGlobal(QPoint(0, 0)), frame->size());
    const QString title = frame->windowTitle().isEmpty() ? W->windowTitle() : frame->windowTitle();
    const QString kind = Title(W);
    if (!kScreen.contains(at) && !FPlaceFaults.contains(QStringLiteral("place|") + kind)) {
      FPlaceFaults << QStringLiteral("place|") + kind;
      Fail(Where, QStringLiteral("window «%1» lies outside a 1400×900 screen (%2,%3 %4×%5)")
                      .arg(kind)
                      .arg(at.x())
                      .arg(at.y())
                      .arg(at.width())
                      .arg(at.height()));
    }
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
    QString fault;
    if (title.contains(QLatin1Char('\n')) || title.contains(QLatin1Char('\r'))) fault = QStringLiteral("a line break");
    else if (identifier.match(title.trimmed()).hasMatch()) fault = QStringLiteral("a raw identifier");
    else if (const QString mixed = MixedScriptWord(title); !mixed.isEmpty()) fault = QStringLiteral("«%1», a word of Latin and Cyrillic letters").arg(mixed);
    if (!fault.isEmpty() && !FPlaceFaults.contains(QStringLiteral("title|") + title)) {
      FPlaceFaults << QStringLiteral("title|") + title;
      Fail(Where, QStringLiteral("the caption «%1» holds %2").arg(QString(title).replace(QLatin1Char('\r'), QStringLiteral("\\r")).replace(QLatin1Char('\n'), QStringLiteral("\\n")), fault));
    }
  }

  // A list opens tall enough for a screenful of its rows, or all of a short one, unless its room
  // (the main window's area or the screen) is no taller.
  void CheckRows(TGridCustomDataSet* List, const QString& Where) {
    QTableView* table = List->DataGrid();
    if (!table || !table->isVisible() || !table->model()) return;
    const int wanted = qMin(table->model()->rowCount(), 12);
    const int shown = table->viewport()->height() / qMax(table->verticalHeader()->defaultSectionSize(), 1);
    if (shown >= wanted) return;
    QWidget* frame = List;
    int room = kScreen.height();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(List->parentWidget())) {
      frame = sub;
      if (sub->mdiArea()) room = sub->mdiArea()->viewport()->height();
    }
    if (frame->height() >= room - 40 || FPlaceFaults.contains(QStringLiteral("rows|") + Title(List))) return;
    FPlaceFaults << QStringLiteral("rows|") + Title(List);
    Fail(Where, QStringLiteral("the list «%1» shows %2 of its rows (%3 px tall)").arg(Title(List)).arg(shown).arg(frame->height()));
  }

  // The figures the options let keep a form of their own at Where.
  QStringList OwnFigures(const QString& Where) const {
    QStringList own;
    for (const WalkMessage& f : O.OwnFigures)
      if (PathMatches(f.Path, Where, QString())) own << f.Text;
    return own;
  }

  // Every figure the window shows a clerk (its caption, labels, edits and the first rows of its
  // grids) is in the suite's forms; each faulty text is told once.
  void CheckFigures(QWidget* W, const QString& Where) {
    QStringList texts{W->windowTitle()};
    for (QLabel* l : W->findChildren<QLabel*>())
      if (l->isVisible()) texts << l->text();
    for (QLineEdit* e : W->findChildren<QLineEdit*>())
      if (e->isVisible()) texts << e->text();
    for (QAbstractItemView* v : W->findChildren<QAbstractItemView*>()) {
      QAbstractItemModel* m = v->model();
      if (!v->isVisible() || !m) continue;
      for (int r = 0; r < qMin(m->rowCount(), 30); ++r)
        for (int c = 0; c < m->columnCount(); ++c) texts << m->index(r, c).data(Qt::DisplayRole).toString();
      // A heading is the name a clerk knows, never the column's name in the query.
      static const QRegularExpression alias(QStringLiteral("\\w_\\w"));
      for (int c = 0; c < m->columnCount(); ++c) {
        if (auto* table = qobject_cast<QTableView*>(v); table && table->isColumnHidden(c)) continue;
        if (auto* tree = qobject_cast<QTreeView*>(v); tree && tree->isColumnHidden(c)) continue;
        const QString heading = m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        if (!alias.match(heading).hasMatch() || FPlaceFaults.contains(QStringLiteral("heading|") + heading)) continue;
        FPlaceFaults << QStringLiteral("heading|") + heading;
        Fail(Where, QStringLiteral("the heading «%1» is a query's column name").arg(heading));
      }
    }
    const QStringList own = OwnFigures(Where);
    for (const QString& text : texts) {
      const QString figure = FigureFault(text, own);
      if (figure.isEmpty() || FPlaceFaults.contains(QStringLiteral("figure|") + text)) continue;
      FPlaceFaults << QStringLiteral("figure|") + text;
      Fail(Where, QStringLiteral("the figure «%1» of «%2» is in neither form").arg(figure, text.simplified().left(80)));
    }
  }

  // The files the PDF file printer wrote since the last look: each must hold a page with text,
  // every word inside its page.
  void ReadPrinted(const QString& Where) {
    for (; FPdfRead < FPdfFiles.size(); ++FPdfRead) {
      const QString file = FPdfFiles[FPdfRead];
      if (!QFileInfo::exists(file)) continue;
      const QString fault = PdfFault(file, OwnFigures(Where));
      if (fault.isEmpty()) {
        ++R.Printed;
        std::cerr << "walk   printed " << QFileInfo(file).fileName().toStdString() << std::endl;
      } else {
        Fail(Where, QStringLiteral("the printed file: ") + fault);
      }
    }
  }

  // The list's table as it stands: rows and a digest of them; empty when it cannot be read.
  QString TableState(TGridCustomDataSet* List) {
    if (!FDb || !List) return {};
    QString table = List->TableName;
    if (table.isEmpty())
      if (TTableRec* rec = List->DataTableRec()) table = rec->GetTableName();
    if (table.isEmpty()) return {};
    QString state = OneTableState(table);
    if (state.isEmpty()) return {};
    state = table + QLatin1Char('=') + state;
    for (const QString& other : O.Tables)
      if (other.compare(table, Qt::CaseInsensitive) != 0) state += QLatin1Char(' ') + other + QLatin1Char('=') + OneTableState(other);
    return state;
  }

  // The tables whose state differs between two of TableState's answers, for the failure's words.
  static QString ChangedTables(const QString& Before, const QString& After) {
    const QStringList before = Before.split(QLatin1Char(' ')), after = After.split(QLatin1Char(' '));
    QStringList changed;
    for (int i = 0; i < before.size() && i < after.size(); ++i)
      if (before[i] != after[i]) changed << before[i].section(QLatin1Char('='), 0, 0);
    return changed.join(QStringLiteral(", "));
  }

  QString OneTableState(const QString& Table) {
    try {
      // A row's version for the main office is the server's count of its writes, not the
      // document: a row put back as it was has a new one.
      const std::vector<QStringList> found =
          FDb->Rows(QStringLiteral("SELECT c::text, EXISTS (SELECT 1 FROM pg_trigger WHERE tgrelid = c AND tgname LIKE '%\\_rowversion')::text"
                                   " FROM to_regclass($1) c WHERE c IS NOT NULL"),
                    {Table});
      if (found.empty()) return {};
      const QString reg = found.front().value(0);
      const bool versioned = found.front().value(1) == QLatin1String("true");
      const QString row = versioned ? QStringLiteral("(to_jsonb(t) - 'timestamp')::text") : QStringLiteral("t::text");
      return FDb->Scalar(QStringLiteral("SELECT count(*)::text || ':' || coalesce(md5(string_agg(md5(%2), '' "
                                        "ORDER BY md5(%2))), '') FROM %1 t")
                             .arg(reg, row));
    } catch (const EAmbError&) {
      return {};
    }
  }

  // A window a control opened: a preview prints its pages to a file; any other has its own
  // controls walked while it is not too deep; then it is closed.
  void VisitWindow(QWidget* W, const QString& Where, int Depth) {
    ++R.Windows;
    std::cerr << "walk   window «" << Title(W).toStdString() << "»" << std::endl;
    FOpenedAt << qMakePair(Where, Title(W));
    QPointer<QWidget> guard(W);
    CheckPlace(W, Where);
    CheckFigures(W, Where);
    if (auto* preview = qobject_cast<TPreviewForm*>(W)) {
      if (preview->BtnPrint && preview->BtnPrint->isVisible() && preview->BtnPrint->isEnabled()) {
        const QString saved = Path;
        Path = Join(Where, Clean(preview->BtnPrint->text()));
        ++R.Buttons;
        Guarded([&] { Press(preview, preview->BtnPrint); }, [&](QWidget* M) { VisitWindow(M, Path, kDeepest + 1); });
        ReadPrinted(Path);
        Path = saved;
      }
    } else if (Depth <= kDeepest && !FWalkedClasses.contains(WalkedKind(W))) {
      FWalkedClasses << WalkedKind(W);
      WalkControls(W, Where, Depth, {});
    }
    if (guard) CloseWindow(W, Where);
  }

  // A copy holds what its original's pages hold, which an empty new window of the same class
  // does not show: it is walked as a kind of its own.
  static QString WalkedKind(QWidget* W) {
    QString kind = QString::fromLatin1(W->metaObject()->className());
    if (auto* edit = qobject_cast<TChildFormAvto*>(W); edit && edit->Mode == actCopy) kind += QStringLiteral(" copy");
    return kind;
  }

  // Buttons the walk never presses: they save, choose or close, which the walk does its own way.
  static bool Closing(QAction* A) {
    static const QStringList names{QStringLiteral("BtnExit"), QStringLiteral("BtnSelect"), QStringLiteral("BtnOk"), QStringLiteral("BtnCancel"),
                                   QStringLiteral("BtnClose")};
    static const QStringList texts = CloseTexts() + QStringList{QStringLiteral("Сохранить"), QStringLiteral("ОК"), QStringLiteral("OK"),
                                                                 QStringLiteral("Ок"), QStringLiteral("Применить"), QStringLiteral("Выбрать"),
                                                                 QStringLiteral("Записать")};
    return names.contains(A->objectName()) || texts.contains(Clean(A->text()));
  }

  static QString ActionName(QAction* A) {
    QString text = Clean(A->text());
    if (text.isEmpty()) text = Clean(A->toolTip());
    if (text.isEmpty()) text = A->objectName();
    return text;
  }

  // Presses one control of Window as Act does; it must open a window (walked one level deeper),
  // ask something listed, print, or be listed as silent. A list's table stays as it was.
  // A switch (a checkable item) shows its work in its own check mark.
  void PressControl(QWidget* Window, const QString& Where, const std::function<void()>& Act, const QString& ObjectName, int Depth,
                    bool Switch = false) {
    const QString saved = Path;
    Path = Where;
    std::cerr << "walk   " << Where.toStdString() << " [" << ObjectName.toStdString() << "]" << std::endl;
    const QPair<QString, QString> control = std::exchange(FControl, {Where, ObjectName});
    QPointer<QWidget> guard(Window);
    QPointer<TGridCustomDataSet> list = qobject_cast<TGridCustomDataSet*>(Window);
    const QString state = TableState(list);
    const int asked = Asked;
    const int windows = R.Windows;
    const int printed = R.Printed + R.Documents;
    const QList<QPointer<QWidget>> before = OpenWindows();
    Guarded(Act, [&](QWidget* M) { VisitWindow(M, Where, Depth + 1); });
    for (const QPointer<QWidget>& w : NewWindows(before))
      if (w) VisitWindow(w, Where, Depth + 1);
    ReadPrinted(Where);
    const bool stays = guard && guard->isVisible();
    if (R.Windows == windows && Asked == asked && R.Printed + R.Documents == printed && stays && !Switch && !Silent(Where, ObjectName))
      Fail(Where, QStringLiteral("opens nothing and says nothing"));
    if (list && !stays) Fail(Where, QStringLiteral("the list closed"));
    if (list && !state.isEmpty() && !Writes(Where, ObjectName))
      if (const QString now = TableState(list); now != state)
        Fail(Where, QStringLiteral("the table changed though the windows were closed without saving: ") + ChangedTables(state, now));
    FControl = control;
    Path = saved;
  }

  void WalkMenu(QWidget* Window, QMenu* Menu, const QString& Where, int Depth, QSet<QObject*>& Done) {
    emit Menu->aboutToShow();
    QList<QPointer<QAction>> items;
    for (QAction* a : Menu->actions()) items << a;
    for (const QPointer<QAction>& a : items)
      if (a) WalkMenuItem(Window, a, Where, Depth, Done);
  }

  void WalkMenuItem(QWidget* Window, QAction* A, const QString& Prefix, int Depth, QSet<QObject*>& Done) {
    if (A->isSeparator() || !A->isVisible() || Done.contains(A)) return;
    Done.insert(A);
    const QString path = Join(Prefix, ActionName(A));
    if (!A->isEnabled() || Closing(A) || Skipped(path, A->objectName())) return;
    if (QMenu* menu = A->menu()) {
      WalkMenu(Window, menu, path, Depth, Done);
      return;
    }
    ++R.MenuItems;
    QPointer<QAction> action(A);
    PressControl(Window, path, [action] { if (action) action->trigger(); }, A->objectName(), Depth, A->isCheckable());
  }

  // The visible toolbar buttons of Window not pressed yet, the drop-down menus of its buttons and
  // its menu bar.
  void PressVisible(QWidget* Window, const QString& Where, int Depth, QSet<QObject*>& Done) {
    QPointer<QWidget> guard(Window);
    QList<QPointer<QToolBar>> bars;
    for (QToolBar* bar : Window->findChildren<QToolBar*>()) bars << bar;
    for (const QPointer<QToolBar>& bar : bars) {
      if (!guard || !guard->isVisible()) return;
      if (!bar || !bar->isVisible()) continue;
      QList<QPointer<QAction>> actions;
      for (QAction* a : bar->actions()) actions << a;
      for (const QPointer<QAction>& a : actions) {
        if (!guard || !guard->isVisible() || !bar) return;
        if (!a || a->isSeparator() || !a->isVisible() || Done.contains(a)) continue;
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
        if (!button || !button->isVisible()) continue;
        Done.insert(a);
        const QString path = Join(Where, ActionName(a));
        if (!a->isEnabled() || Closing(a) || Skipped(path, a->objectName())) continue;
        QMenu* menu = a->menu() ? a->menu() : button->menu();
        if (!menu || button->popupMode() != QToolButton::InstantPopup) {
          ++R.Buttons;
          QPointer<QToolButton> pressed(button);
          QPointer<QAction> action(a);
          PressControl(Window, path, [pressed, action] {
            if (pressed && pressed->isVisible()) QTest::mouseClick(pressed, Qt::LeftButton);
            else if (action) action->trigger();
          }, a->objectName(), Depth, a->isCheckable());
        }
        if (menu && guard && guard->isVisible()) WalkMenu(Window, menu, path, Depth, Done);
      }
    }
    if (!guard || !guard->isVisible()) return;
    for (QAbstractButton* b : Window->findChildren<QAbstractButton*>()) {
      if (Done.contains(b) || !b->isVisible() || !b->isEnabled() || qobject_cast<QToolBar*>(b->parentWidget())) continue;
      QMenu* menu = nullptr;
      if (auto* push = qobject_cast<QPushButton*>(b)) menu = push->menu();
      if (auto* tool = qobject_cast<QToolButton*>(b)) menu = tool->menu() ? tool->menu() : tool->defaultAction() ? tool->defaultAction()->menu() : nullptr;
      if (!menu) continue;
      Done.insert(b);
      WalkMenu(Window, menu, Join(Where, Clean(b->text())), Depth, Done);
      if (!guard || !guard->isVisible()) return;
    }
    for (QMenuBar* bar : Window->findChildren<QMenuBar*>()) {
      if (bar == FMenus || Done.contains(bar) || !bar->isVisible()) continue;
      Done.insert(bar);
      for (QAction* a : bar->actions()) {
        if (!guard || !guard->isVisible()) return;
        WalkMenuItem(Window, a, Where, Depth, Done);
      }
    }
  }

  // Every control of Window a clerk can press, page by page; Done holds those walked already.
  void WalkControls(QWidget* Window, const QString& Where, int Depth, QSet<QObject*> Done) {
    QPointer<QWidget> guard(Window);
    PressVisible(Window, Where, Depth, Done);
    QList<QPointer<QTabBar>> bars;
    for (QTabBar* bar : Window->findChildren<QTabBar*>())
      if (bar->isVisible()) bars << bar;
    for (const QPointer<QTabBar>& bar : bars) {
      for (int i = 0; bar && i < bar->count(); ++i) {
        if (!guard || !guard->isVisible()) return;
        if (!bar->isVisible() || !bar->isTabEnabled(i) || !bar->isTabVisible(i) || i == bar->currentIndex()) continue;
        const QString page = Join(Where, Clean(bar->tabText(i)));
        if (Skipped(page, QString())) continue;
        ++R.Buttons;
        const QString saved = Path;
        Path = page;
        std::cerr << "walk   " << page.toStdString() << std::endl;
        QPointer<QTabBar> tabs(bar);
        const int asked = Asked;
        Guarded([tabs, i] { if (tabs) QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center()); },
                [&](QWidget* M) { VisitWindow(M, page, Depth + 1); });
        Path = saved;
        // A page may refuse to open until the clerk fills what it says.
        if (bar && bar->currentIndex() != i && Asked == asked) Fail(page, QStringLiteral("the page does not open"));
        if (guard && guard->isVisible()) PressVisible(Window, page, Depth, Done);
      }
      if (bar && guard && bar->currentIndex() != 0 && bar->isTabEnabled(0)) QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
      Settle();
    }
  }

  // Presses A on List and visits every window it opens, closing it without saving; answers
  // whether one opened. OnOpen sees each window first. A list that the button closed is a failure.
  bool PressAndClose(TGridCustomDataSet* List, QAction* A, const QString& Where, const std::function<void(QWidget*)>& OnOpen = {}) {
    ++R.Buttons;
    std::cerr << "walk   " << Where.toStdString() << std::endl;
    QPointer<TGridCustomDataSet> guard(List);
    bool opened = false;
    const auto visit = [&](QWidget* W) {
      opened = true;
      if (OnOpen) OnOpen(W);
      VisitWindow(W, Where, 1);
    };
    const QList<QPointer<QWidget>> before = OpenWindows();
    Guarded([&] { Press(List, A); }, visit);
    for (const QPointer<QWidget>& w : NewWindows(before))
      if (w) visit(w);
    ReadPrinted(Where);
    if (!guard || !guard->isVisible()) Fail(Where, QStringLiteral("the list closed"));
    return opened;
  }

  void PressEditButton(TGridCustomDataSet* List, QAction* A, const QString& Where) {
    // A drop-down button does its work through its items.
    if (QMenu* menu = A->menu()) {
      emit menu->aboutToShow();
      for (QAction* item : menu->actions())
        if (!item->isSeparator() && item->isVisible() && item->isEnabled())
          PressEditButton(List, item, Join(Where, Clean(item->text())));
      return;
    }
    const QPair<QString, QString> control = std::exchange(FControl, {Where, A->objectName()});
    const QString saved = Path;
    Path = Where;
    QPointer<TGridCustomDataSet> guard(List);
    const QString state = TableState(List);
    const int asked = Asked;
    // An add or copy window writes nothing before "Сохранить".
    const bool adds = A == List->BtnAdd || A == List->BtnCopy || A->parent() == List->BtnAdd || A->parent() == List->BtnCopy ||
                      (List->BtnAdd && List->BtnAdd->menu() && List->BtnAdd->menu()->actions().contains(A)) ||
                      (List->BtnCopy && List->BtnCopy->menu() && List->BtnCopy->menu()->actions().contains(A));
    const auto opened = [&](QWidget* W) {
      if (adds && guard && !state.isEmpty())
        if (const QString now = TableState(guard); now != state)
          Fail(Where, QStringLiteral("a row is written before «Сохранить»: ") + ChangedTables(state, now));
      QPointer<QWidget> window(W);
      for (const WalkAnswer& a : O.Answers)
        if (window && a.Answer && PathMatches(a.Path, Where, QString())) {
          a.Answer(W);
          Settle();
        }
    };
    if (!PressAndClose(List, A, Where, opened) && guard && guard->isVisible() && Asked == asked && !Silent(Where, A->objectName()))
      Fail(Where, QStringLiteral("opens nothing and says nothing"));
    if (guard && !state.isEmpty())
      if (const QString now = TableState(guard); now != state)
        Fail(Where, QStringLiteral("the table changed though the window was closed without saving: ") + ChangedTables(state, now));
    FControl = control;
    Path = saved;
  }

  void PressFilter(TGridCustomDataSet* List, const QString& Where) {
    const QString saved = Path;
    Path = Where;
    QPointer<TGridCustomDataSet> guard(List);
    if (!PressAndClose(List, List->BtnFilter, Where) && guard && guard->isVisible())
      Fail(Where, QStringLiteral("no filter window opened"));
    Path = saved;
  }

  // A list that asks its filter first: the clerk fills what the item's answers say and applies
  // it, and the list follows. True when the window closed so.
  bool ApplyAskedFilter(QWidget* W, const QString& Where) {
    QPointer<QWidget> guard(W);
    for (const WalkAnswer& a : O.Answers)
      if (guard && a.Answer && PathMatches(a.Path, Where, QString())) {
        a.Answer(W);
        Settle();
      }
    if (!guard || !Title(W).contains(QStringLiteral("Фильтр"))) return Closed(guard);
    for (QAbstractButton* b : W->findChildren<QAbstractButton*>())
      if (b->isVisible() && b->isEnabled() && Clean(b->text()) == QStringLiteral("Применить")) {
        QTest::mouseClick(b, Qt::LeftButton);
        Settle();
        return Closed(guard);
      }
    return false;
  }

  static bool Usable(QAction* A) { return A && A->isVisible() && A->isEnabled(); }

  bool EmptyAllowed(const QString& Where) const {
    for (const QString& p : O.EmptyLists)
      if (PathMatches(p, Where, QString())) return true;
    return false;
  }

  // A window opened by a menu item: a list is walked and closed by Esc; any other has its
  // controls walked and is closed by Esc or its exit button. Answers whether it was a list.
  bool WalkWindow(QWidget* W, const QString& Where) {
    ++R.Windows;
    std::cerr << "walk   window «" << Title(W).toStdString() << "»" << std::endl;
    FOpenedAt << qMakePair(Where, Title(W));
    CheckPlace(W, Where);
    CheckFigures(W, Where);
    auto* list = qobject_cast<TGridCustomDataSet*>(W);
    if (!list) {
      if (ApplyAskedFilter(W, Where)) return true;
      QPointer<QWidget> guard(W);
      if (qobject_cast<TPreviewForm*>(W)) {
        --R.Windows;
        VisitWindow(W, Where, 0);
        return false;
      }
      WalkControls(W, Where, 0, {});
      if (guard) CloseWindow(W, Where);
      return false;
    }
    QPointer<TGridCustomDataSet> guard(list);
    CheckRows(list, Where);
    if (list->GetRecordCount() < 1 && !EmptyAllowed(Where)) {
      QString where;
      list->GetWhereClause(where);
      Fail(Where, QStringLiteral("the list «%1» shows no rows (%2)").arg(Title(W), where.simplified()));
    }
    QSet<QObject*> done;
    for (QAction* a : {list->BtnAdd, list->BtnCopy, list->BtnChange, list->BtnView}) {
      done.insert(a);
      if (a && a->menu())
        for (QAction* item : a->menu()->actions()) done.insert(item);
      if (!guard) break;
      if (Usable(a)) PressEditButton(guard, a, Join(Where, Clean(a->text())));
    }
    done << list->BtnFilter << list->BtnExit << list->BtnSelect;
    if (guard && Usable(guard->BtnFilter)) PressFilter(guard, Join(Where, QStringLiteral("Фильтр")));
    if (guard && guard->isVisible()) WalkControls(guard, Where, 0, done);
    if (!guard || !guard->isVisible()) return true;
    const QString saved = Path;
    Path = Join(Where, QStringLiteral("Esc"));
    if (!CloseByEsc(guard)) {
      Fail(Path, QStringLiteral("the list does not close by Esc"));
      ForceClose(guard.data());
    }
    Path = saved;
    return true;
  }

  void CloseListByButton(QWidget* W, const QString& Where) {
    ++R.Windows;
    auto* list = qobject_cast<TGridCustomDataSet*>(W);
    if (!list) {
      // The list asks its filter again: applied, the list follows and is closed in its turn.
      if (!ApplyAskedFilter(W, Where)) CloseWindow(W, Where);
      return;
    }
    QPointer<QWidget> guard(W);
    ++R.Buttons;
    if (Usable(list->BtnExit)) Press(list, list->BtnExit);
    else if (list->BtnExitPan && list->BtnExitPan->isVisible()) QTest::mouseClick(list->BtnExitPan, Qt::LeftButton);
    Settle();
    if (!Closed(guard)) {
      Fail(Where, QStringLiteral("the list does not close by its close button"));
      ForceClose(guard);
    }
  }

  void WalkItem(QAction* A, const QString& ItemPath) {
    ++R.Items;
    Path = ItemPath;
    std::cerr << "walk " << ItemPath.toStdString() << std::endl;
    QPointer<QAction> action(A);
    FControl = {ItemPath, A->objectName()};
    bool list = false;
    const int asked = Asked;
    const int windows = R.Windows;
    const int printed = R.Printed + R.Documents;
    QList<QPointer<QWidget>> before = OpenWindows();
    Guarded([&] { action->trigger(); }, [&](QWidget* W) { list = WalkWindow(W, ItemPath) || list; });
    for (const QPointer<QWidget>& w : NewWindows(before))
      if (w) list = WalkWindow(w, ItemPath) || list;
    ReadPrinted(ItemPath);
    // A command of the main menu always shows the clerk something: no listing lets one that
    // does nothing pass as silent work.
    if (R.Windows == windows && Asked == asked && R.Printed + R.Documents == printed)
      Fail(ItemPath, QStringLiteral("opens nothing and says nothing"));
    if (list && action && action->isVisible() && action->isEnabled()) {
      Path = Join(ItemPath, QStringLiteral("Закрыть"));
      const QString where = Path;
      before = OpenWindows();
      Guarded([&] { action->trigger(); }, [&](QWidget* W) { CloseListByButton(W, where); });
      for (const QPointer<QWidget>& w : NewWindows(before))
        if (w) CloseListByButton(w, where);
    }
    for (const QPointer<QWidget>& w : NewWindows(before))
      if (w) {
        Fail(ItemPath, QStringLiteral("window «%1» left open").arg(Title(w)));
        ForceClose(w);
      }
    Path.clear();
  }
};

bool WalkPrompter::ChooseFont(QFont& Font) {
  (void)Font;
  ++FOwner->Asked;
  std::cerr << "walk   font dialog at " << FOwner->Path.toStdString() << std::endl;
  return false;
}

int WalkPrompter::MessageBox(const QString& Text, const QString& Caption, int Flags) {
  (void)Caption;
  const bool yes = FOwner->Message(Text);
  switch (Flags & 0xF) {
    case MB_OK: return IDOK;
    case MB_YESNO:
    case MB_YESNOCANCEL: return yes ? IDYES : IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDCANCEL;
  }
}

bool WalkPrompter::SelectFileName(QString& FileName, const QString& Title, const QString& InitialDir,
                                  const QString& DefaultExt, const QString& Filter, bool Open) {
  (void)InitialDir;
  (void)DefaultExt;
  (void)Filter;
  // A job on the PDF file printer goes to a file of the walk; any other file is declined.
  if (!Open && Title == QStringLiteral("Сохранить в файл PDF")) {
    FileName = FOwner->NextPdf();
    return true;
  }
  ++FOwner->Asked;
  std::cerr << "walk   file dialog at " << FOwner->Path.toStdString() << ": " << Title.toStdString() << std::endl;
  return false;
}

}  // namespace

QString WalkResult::Summary() const {
  QString text = QStringLiteral("walked %1 menu items, %2 windows, %3 buttons, %4 window-menu items, %5 printed forms, %6 documents; "
                                "%7 skipped, %8 failures, %9 open faults")
                     .arg(Items)
                     .arg(Windows)
                     .arg(Buttons)
                     .arg(MenuItems)
                     .arg(Printed)
                     .arg(Documents)
                     .arg(Skipped.size())
                     .arg(Failures.size())
                     .arg(OpenFaults.size());
  for (const QString& s : Skipped) text += QStringLiteral("\n  skipped ") + s;
  if (!OpenFaults.isEmpty() || !Mended.isEmpty()) text += QStringLiteral("\nopen faults:");
  for (const QString& s : OpenFaults) text += QStringLiteral("\n  ") + s;
  for (const QString& s : Mended) text += QStringLiteral("\n  mended, take it off the list: ") + s;
  return text;
}

QList<WalkSkip> CommonWalkSkips() {
  return {
      {QStringLiteral("NMFExit"), QStringLiteral("ends the program")},
      {QStringLiteral("NFtpLoadExe"), QStringLiteral("updates the program from its FTP server")},
  };
}

QString MixedScriptWord(const QString& Text) {
  QString word;
  bool latin = false, cyrillic = false;
  const auto done = [&] { return latin && cyrillic; };
  for (const QChar c : Text + QLatin1Char(' ')) {
    if (c.isLetter()) {
      word += c;
      latin = latin || (c.unicode() < 0x80);
      cyrillic = cyrillic || c.script() == QChar::Script_Cyrillic;
      continue;
    }
    if (done()) return word;
    word.clear();
    latin = cyrillic = false;
  }
  return {};
}

WalkResult WalkProgramMenus(QMainWindow* Main, const WalkOptions& Options) { return WalkProgramMenus(Main, Main->menuBar(), Options); }

WalkResult WalkProgramMenus(QWidget* Main, QMenuBar* Menus, const WalkOptions& Options) {
  Walker walker(Main, Menus, Options);
  walker.Run();
  return walker.R;
}

QList<WalkSkip> CommonWalkSilent() {
  const QString marks = QStringLiteral("marks rows or copies them to the clipboard");
  const QString look = QStringLiteral("changes how the table looks");
  const QString order = QStringLiteral("moves or switches a line of the window's own list");
  const QString find = QStringLiteral("sets how the search matches");
  const QString sample = QStringLiteral("a sample of the toolbar's look");
  QList<WalkSkip> silent;
  for (const char* name : {"NSelAll", "nSelAll", "NUnSelAll", "nInvertSel", "nCopyToClip", "NCellCopy", "nSet", "nReset", "BtnArea", "BtnCity"})
    silent << WalkSkip{QString::fromLatin1(name), marks};
  // A window's own "Выделение" menu that runs the list's mark commands under these captions.
  for (const char* path : {"* → Выделение → Отметить все", "* → Выделение → Обратить выделение"}) silent << WalkSkip{QString::fromUtf8(path), marks};
  // The grouped report's view: which columns and totals show, and the grouping kept for next time.
  for (const char* name : {"BtnMark", "BtnAllOn", "BtnAllOff", "BtnAlled", "NSavPath"}) silent << WalkSkip{QString::fromLatin1(name), look};
  // The report designer's filter: each item adds a field of its kind to the filter being designed.
  for (int i = 0; i <= 17; ++i) silent << WalkSkip{QStringLiteral("Std%1").arg(i), QStringLiteral("adds a field to the designed filter")};
  for (const char* name : {"nAutoSize", "nWideCursor", "nDelCol", "nAllCol"}) silent << WalkSkip{QString::fromLatin1(name), look};
  for (const char* name : {"BtnLocator", "BtnBegin", "BtnEnd", "BtnMiddle", "BtnEqual"}) silent << WalkSkip{QString::fromLatin1(name), find};
  for (const char* name : {"BtnNormal", "BtnMaximize", "BtnMinimize"}) silent << WalkSkip{QString::fromLatin1(name), QStringLiteral("sizes the chosen window")};
  for (const char* text : {"Вверх", "Вниз", "Показать все", "Убрать", "Вкл/Выкл"}) silent << WalkSkip{QStringLiteral("* → ") + QString::fromUtf8(text), order};
  for (const char* text : {"Добавить", "Копия", "Изменить", "Просмотр", "Удалить", "Фильтр", "Обновить", "Сортировка"})
    for (const char* bar : {"Панель управления", "Общий стиль...", "Настройка шрифтов...", "Cтиль отображения ..."})
      silent << WalkSkip{QStringLiteral("* → ") + QString::fromUtf8(bar) + QStringLiteral(" → ") + QString::fromUtf8(text), sample};
  silent << WalkSkip{QStringLiteral("BtnRefresh"), QStringLiteral("reads the list again")}
         << WalkSkip{QStringLiteral("* → Обновить"), QStringLiteral("reads the list again")};
  for (const char* text : {"Свернуть все", "Развернуть все", "Крупные значки", "Мелкие значки", "Список", "Таблица"})
    silent << WalkSkip{QStringLiteral("* → ") + QString::fromUtf8(text), QStringLiteral("folds the tree or changes how the pictures show")};
  // The report designer adds a query, a parameter or a field to the report it holds, and marks
  // the access of all.
  const QString designed = QStringLiteral("changes the report being designed");
  for (const char* path : {"* → Новый запрос", "* → Новый параметр", "* → Зарегистрированные в АРМе поля → *"})
    silent << WalkSkip{QString::fromUtf8(path), designed};
  for (const char* name : {"BtnSetAll", "BtnClearAll"}) silent << WalkSkip{QString::fromLatin1(name), designed};
  return silent;
}

QList<WalkMessage> CommonWalkMessages() {
  QList<WalkMessage> messages;
  // Questions of the shared windows before they change data for good; the walk declines them.
  for (const char* text : {
           // every delete, of one row or of the marked ones
           "Удалить", "Действительно удалить", "Вы уверены, что хотите удалить", "Отмечено",
           // the legal entities' utilities
           "Начать пререброску", "Начать проверку используемости", "Начать проверку для очистки",
           // the chart of accounts' service
           "Установить тип счетов в",
           // a window left while what its pages stored waits: "Нет" takes it back
           "Сохранить?"})
    messages << WalkMessage{QString(), QString::fromUtf8(text)};
  // What the shared windows tell when there is nothing to do on the demo rows.
  for (const char* text : {"Нужно выделить фирмы только с одним банком", "Счет:", "Искомая строка", "Нет шаблона",
                           "Запись удалить нельзя", "Сумма проводок по фильтру", "Общее количество",
                           "Неразнесенных остатков по плательщику нет",
                           // the demo start chooses no budget
                           "Не определен бюджет",
                           // the demo chart sets only some accounts of the budget reports
                           "В настройке счетов для отчетов не задан",
                           // a line of a new document before its header's required fields are filled
                           "Обязательный ввод!", "Заполните обязательные поля", "Необходимо определить название!"})
    messages << WalkMessage{QString(), QString::fromUtf8(text)};
  // Without LibreOffice what needs it says so and the rest goes on; with it, the word is a fault.
  if (FindOfficeProgram().isEmpty()) messages << WalkMessage{QString(), OfficeMissingLead};
  return messages;
}

WalkOptions DemoWalkOptions(const QString& ConnInfo) {
  WalkOptions options;
  options.ConnInfo = ConnInfo;
  options.Skips = CommonWalkSkips();
  options.Silent = CommonWalkSilent();
  options.Messages = CommonWalkMessages();
  return options;
}

DemoWalk::DemoWalk(const QByteArray& ExtraIni, const QString& User) {
  ResetStartState();
  FConnInfo = PrepareDemoStart(ExtraIni, User);
}

DemoWalk::~DemoWalk() {
  // The report definitions' queries were bound to this start's database, which goes with it.
  FreeXLObject();
  ResetStartState();
}

void DemoWalk::Start(QWidget* Main) {
  CheckVersionOnStart = false;
  Main->show();
  QApplication::processEvents();
}

void DemoWalk::Finish(QWidget* Main) {
  Main->close();
  QApplication::processEvents();
}

void ExpectWalkPasses(QWidget* Main, QMenuBar* Menus, const WalkOptions& Options) {
  const WalkResult result = WalkProgramMenus(Main, Menus, Options);
  std::cout << result.Summary().toStdString() << std::endl;
  EXPECT_TRUE(result.Failures.isEmpty()) << result.Failures.join(QLatin1Char('\n')).toStdString();
}

void ExpectWalkPasses(QMainWindow* Main, const WalkOptions& Options) { ExpectWalkPasses(Main, Main->menuBar(), Options); }

}  // namespace amb::test
