/*
 * Binds actions and buttons to named print points and runs the report the user picks there. The
 * registry returned by XLReportPoints holds the points; a point must be registered before a
 * control is bound to it. LoadReports reads a point's reports from the database and hands copies
 * to its bindings, where ApplyReports rebuilds menus and click handlers. A click goes through
 * ChooseAndRun or ItemClicked to RunReport, which fills the shared XLObject with the report and
 * its print settings. From there either the binding's OnRun takes over or MakeReport begins,
 * executes and ends the report.
 */
#include "XLReportPoints.h"

#include "AmbApplication.h"
#include "AmbDatabase.h"
#include "AmbIniFile.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "CustomArm.h"
#include "DBFlt.h"
#include "DMBmp.h"
#include "FormXLReport.h"
#include "LzhPack.h"
#include "OfficeAutomation.h"
#include "Prompter.h"
#include "ShellSettings.h"
#include "XLObject.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

// Empty unless set. Its result is compared with QDialog::Accepted, and Form.ReportID must be
// filled as well, for example through Form.Choose, or nothing runs.
std::function<int(TFormSelReport& Form)> XLSelReportExecHook;

namespace {

// An action can sit in several menus and bars at once; one toolbar among them is enough to give
// its menu toolbar items and report icons.
bool InToolBar(QAction* A) {
  for (QObject* W : A->associatedObjects())
    if (qobject_cast<QToolBar*>(W)) return true;
  return false;
}

// A report that fails is shown as every failure is, and never unwinds through the signal
// that started it.
void Guarded(const std::function<void()>& Handler) {
  try {
    Handler();
  } catch (...) {
    TAmbApplication::HandleException(std::current_exception());
  }
}

// Click remembers the one connection made here, so binding again replaces the handler instead of
// running the report twice. An empty Handler just disconnects. The control is also the context
// object, so the connection ends with it.
void SetClick(QObject* Control, QMetaObject::Connection& Click, const std::function<void()>& Handler) {
  QObject::disconnect(Click);
  Click = {};
  if (!Handler) return;
  if (auto* A = qobject_cast<QAction*>(Control))
    Click = QObject::connect(A, &QAction::triggered, A, [Handler] { Guarded(Handler); });
  else if (auto* B = qobject_cast<QAbstractButton*>(Control))
    Click = QObject::connect(B, &QAbstractButton::clicked, B, [Handler] { Guarded(Handler); });
}

void SetControlVisible(QObject* Control, bool Visible) {
  if (auto* A = qobject_cast<QAction*>(Control))
    A->setVisible(Visible);
  else if (auto* W = qobject_cast<QWidget*>(Control))
    W->setVisible(Visible);
}

// A control bound to a point without reports has nothing to run: it is disabled, and enabled
// again once the point has reports (unless something else had disabled it).
void SetRunnable(QObject* Control, bool Runnable) {
  // The mark is a dynamic property of the control itself, so it stays with the control even when
  // its binding is deleted and made again.
  static const char* const kDisabledHere = "XLPointDisabled";
  auto* A = qobject_cast<QAction*>(Control);
  auto* W = qobject_cast<QWidget*>(Control);
  if (!A && !W) return;
  const bool enabled = A ? A->isEnabled() : W->isEnabled();
  const auto set = [&](bool Value) { A ? A->setEnabled(Value) : W->setEnabled(Value); };
  // A control that is already disabled gets no mark, so the branch below will not enable it when
  // reports appear.
  if (!Runnable && enabled) {
    set(false);
    Control->setProperty(kDisabledHere, true);
  } else if (Runnable && Control->property(kDisabledHere).toBool()) {
    set(true);
    Control->setProperty(kDisabledHere, false);
  }
}

// Finds what owns the control: the window for a widget, the parent for an action. Returns its
// object name and puts its class into Class; without an owner the result is empty and Class stays
// as it was. BindControl keeps both for the error text in ApplyReports.
QString TopOwner(QObject* Control, QString& Class) {
  QObject* O = Control->parent();
  if (auto* W = qobject_cast<QWidget*>(Control)) O = W->window();
  if (!O) return {};
  Class = QString::fromLatin1(O->metaObject()->className());
  return O->objectName();
}

}  // namespace

// ---- Reports of a point ----

TXLReportObjectData::TXLReportObjectData() : TDataCollection([] { return std::make_unique<TXLReportObjectItem>(); }) {
  Sorted = false;
}

TXLReportObjectItem* TXLReportObjectData::FindReport(int ReportID) const {
  for (int i = 0; i < Count(); ++i)
    if (Report(i)->ReportID == ReportID) return Report(i);
  return nullptr;
}

// Options is a list such as "Copies=3;Separated=1", which gives three copies and a separate Excel.
// Keys ignore case, unknown keys are skipped, and a missing key leaves one copy or the
// program-wide default for Separated.
TXLReportObjectItem* TXLReportObjectData::AddReport(int ReportID, const QString& Name, const QString& Options) {
  auto Item = std::make_unique<TXLReportObjectItem>();
  Item->ReportID = ReportID;
  Item->Name = Name;
  Item->Separated = XLReportSwitches::SeparateByDefault;
  for (const QString& Pair : Options.split(u';', Qt::SkipEmptyParts)) {
    const QString Key = Pair.section(u'=', 0, 0).trimmed();
    // Takes everything after the first "=", so a value may itself contain that sign; a pair
    // without "=" has an empty value.
    const QString Value = Pair.section(u'=', 1).trimmed();
    // Text that is not a number converts to 0, and the lower bound turns it, like zero and
    // negative counts, into 1.
    if (Key.compare(QStringLiteral("Copies"), Qt::CaseInsensitive) == 0)
      Item->Copies = std::max(1, Value.toInt());
    else if (Key.compare(QStringLiteral("Separated"), Qt::CaseInsensitive) == 0)
      Item->Separated = Value == QStringLiteral("1") || Value.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
  }
  return static_cast<TXLReportObjectItem*>(Add(std::move(Item)));
}

// Source must be another collection, because this one is cleared first. Icons and items are copied
// together, since each ImageIndex is a position in Images.
void TXLReportObjectData::CopyFrom(const TXLReportObjectData& Source) {
  Clear();
  Images = Source.Images;
  for (int i = 0; i < Source.Count(); ++i) {
    auto Item = std::make_unique<TXLReportObjectItem>(*Source.Report(i));
    Add(std::move(Item));
  }
}

// ---- Points ----

void TXLReportPointItem::LoadReports(bool SkipAccess) {
  // The list is rebuilt from nothing. Images is emptied too, because the new icon indexes count
  // from 0 again.
  Reports.Clear();
  Reports.Images.clear();
  // Access is checked when the program-wide switch asks for it and the caller does not waive it;
  // the join, the condition and the :usr parameter below all depend on this one flag.
  const bool Access = XLReportSwitches::CheckAccess && !SkipAccess;
  TAmbQuery Q;
  Q.SetParamCheck(true);
  // The column order matters: the loop below reads ID, name, options and picture by the positions
  // 0 to 3.
  QStringList Sql = {QStringLiteral("SELECT Hdr.ID, Hdr.Name, Pnt.Options, Hdr.Picture"), QStringLiteral("FROM XLReportHdr Hdr"),
                     QStringLiteral("  JOIN XLReportPoint Pnt ON Pnt.RepCode = Hdr.ID")};
  if (Access)
    Sql << QStringLiteral("  LEFT OUTER JOIN TblToTbl Lnk ON Lnk.SrcTbl = 'usrlist' AND Lnk.SrcID = :usr AND")
        << QStringLiteral("    Lnk.DstTbl = 'xlreporthdr' AND Lnk.DstID = Hdr.ID");
  // Both sides ignore case. A point row without Arm matches a program without a label, as both
  // become ''; a program with a label does not get such rows.
  Sql << QStringLiteral("WHERE upper(COALESCE(Pnt.Arm, '')) = upper(COALESCE(:arm, '')) AND upper(Pnt.PointID) = upper(:point)");
  // The outer join leaves DstID null for a report not linked to the user, and this condition drops
  // those rows.
  if (Access) Sql << QStringLiteral("  AND COALESCE(Lnk.DstID, 0) <> 0");
  Sql << QStringLiteral("ORDER BY Hdr.Name");
  Q.SQL().Assign(Sql);
  TVirtualArm* Arm = CurrentVirtualArm();
  Q.SetParamValue(QStringLiteral("arm"), Variant(Arm ? Arm->GetArmLabel() : QString()));
  Q.SetParamValue(QStringLiteral("point"), Variant(PointID));
  // The :usr parameter exists in the text only when the access join was added, so it is set under
  // the same condition. A connection of another class gives user code 0.
  if (Access) {
    TAmbDatabase* Db = dynamic_cast<TAmbDatabase*>(Q.Connection());
    Q.SetParamValue(QStringLiteral("usr"), Variant(Db ? Db->GetUserCode() : 0));
  }
  RunQuery(&Q, true);
  for (Q.First(); !Q.Eof(); Q.Next()) {
    TXLReportObjectItem* R =
        Reports.AddReport(Q.Fields(0)->AsInteger(), Q.Fields(1)->AsString(), Q.Fields(2)->AsString());
    QByteArray Blob = Q.Fields(3)->AsBytes();
    // The picture may be stored packed or plain. If unpacking fails, the bytes stay as they were
    // and are tried as an image anyway.
    if (IsPackedData(Blob)) {
      QByteArray Plain;
      if (UnpackStream(Blob, Plain) >= 0) Blob = Plain;
    }
    QPixmap Picture;
    // Bytes that are no readable image leave ImageIndex at -1, and the report is still listed.
    // Otherwise the index is the size before the icon is added, so the first picture gets 0.
    if (!Blob.isEmpty() && Picture.loadFromData(Blob) && !Picture.isNull()) {
      R->ImageIndex = int(Reports.Images.size());
      Reports.Images.emplace_back(Picture);
    }
  }
  for (int i = 0; i < Controls.Count(); ++i) Controls.Binding(i)->ApplyReports(Reports, true);
}

TXLReportPointData::TXLReportPointData() : TDataCollection([] { return std::make_unique<TXLReportPointItem>(); }) {
  Sorted = false;
}

TXLReportPointItem* TXLReportPointData::RegisterPoint(const QString& PointID, const QString& Caption, bool Direct,
                                                      const QStringList& ParamNames, const QList<int>& ParamKinds) {
  // Registering the same point again, in any letter case, returns the existing one unchanged: the
  // new caption, kind and parameters are ignored.
  if (TXLReportPointItem* P = FindPoint(PointID)) return P;
  auto Item = std::make_unique<TXLReportPointItem>();
  Item->Name = PointID;
  Item->PointID = PointID;
  Item->Caption = Caption;
  Item->Direct = Direct;
  // The two lists run in parallel; a name without a matching kind gets kind 0.
  for (int i = 0; i < ParamNames.size(); ++i) Item->ParamDefs.AddParam(ParamNames[i], ParamKinds.value(i, 0));
  return static_cast<TXLReportPointItem*>(Add(std::move(Item)));
}

TXLReportPointItem* TXLReportPointData::FindPoint(const QString& PointID) const {
  for (int i = 0; i < Count(); ++i)
    if (Point(i)->PointID.compare(PointID, Qt::CaseInsensitive) == 0) return Point(i);
  return nullptr;
}

// Returns null for a null control, missing report tables or an unregistered point. In the last two
// cases the control has already lost its click handlers and may have been hidden.
TXLPointControlItem* TXLReportPointData::BindControl(const QString& PointID, QObject* Control, TXLPointParamsEvent OnParams,
                                                     TXLPointNotify OnRun, bool AsMenu, TXLPointNotify OnChoose,
                                                     bool HideIfEmpty) {
  if (!Control) return nullptr;
  if (auto* A = qobject_cast<QAction*>(Control)) {
    // Drops every handler of the signal, including those connected elsewhere, so that a click does
    // just what the point provides.
    A->disconnect(A, &QAction::triggered, nullptr, nullptr);
    // Hidden in advance, and ApplyReports shows it again if the point has reports. An action whose
    // menu already has entries stays visible.
    if (HideIfEmpty && (!A->menu() || A->menu()->actions().isEmpty())) A->setVisible(false);
  } else if (auto* B = qobject_cast<QAbstractButton*>(Control)) {
    B->disconnect(B, &QAbstractButton::clicked, nullptr, nullptr);
    if (HideIfEmpty) B->setVisible(false);
  }
  if (!XLReportTablesExist()) return nullptr;
  TXLReportPointItem* P = FindPoint(PointID);
  if (!P) return nullptr;
  // A control already bound to this point keeps its binding; the handlers and modes below are then
  // replaced.
  TXLPointControlItem* B = P->Controls.FindControl(Control);
  if (!B) {
    auto Item = std::make_unique<TXLPointControlItem>();
    B = static_cast<TXLPointControlItem*>(P->Controls.Add(std::move(Item)));
    B->Control = Control;
    B->ControlName = Control->objectName();
    // ApplyReports compares this class name with the live control's before touching it.
    B->ControlClass = QString::fromLatin1(Control->metaObject()->className());
    B->OwnerName = TopOwner(Control, B->OwnerClass);
  }
  B->PointID = P->PointID;
  B->PointCaption = P->Caption;
  B->OnParams = std::move(OnParams);
  B->OnRun = std::move(OnRun);
  B->OnChoose = std::move(OnChoose);
  B->AsMenu = AsMenu;
  B->Direct = P->Direct;
  // The binding gets its own parameters, so the values OnParams fills in for one control do not
  // reach the point's definitions or other controls.
  B->Params.CopyFrom(P->ParamDefs);
  // The first successful binding loads the reports of every registered point, and LoadReports then
  // applies them to this binding too. Later bindings use what is in memory. A point registered
  // after the load stays empty until the next ReloadReports.
  if (Loaded)
    B->ApplyReports(P->Reports, HideIfEmpty);
  else
    ReloadReports(false);
  return B;
}

// Returns the point even if the control was not bound to it; null means that the point is unknown.
TXLReportPointItem* TXLReportPointData::UnbindControl(const QString& PointID, QObject* Control) {
  TXLReportPointItem* P = FindPoint(PointID);
  if (!P) return nullptr;
  for (int i = 0; i < P->Controls.Count(); ++i)
    if (P->Controls.Binding(i)->Control == Control) {
      // The loop ends right after the deletion, since the count and the positions have changed.
      P->Controls.Delete(i);
      break;
    }
  return P;
}

void TXLReportPointData::ReloadReports(bool SkipAccess) {
  // Without the tables Loaded stays false, so a later call can still load the reports.
  if (!XLReportTablesExist()) return;
  for (int i = 0; i < Count(); ++i) Point(i)->LoadReports(SkipAccess);
  Loaded = true;
}

namespace {
// The reference to the static pointer lets FreeXLReportPoints empty it and XLReportPoints fill it
// again.
std::unique_ptr<TXLReportPointData>& PointsHolder() {
  static std::unique_ptr<TXLReportPointData> Points;
  return Points;
}
}  // namespace

TXLReportPointData* XLReportPoints() {
  auto& P = PointsHolder();
  if (!P) {
    P = std::make_unique<TXLReportPointData>();
    // At program end the registry goes first, then the office the reports ran in.
    static bool Finalizing = false;
    // The static flag keeps the exit handler single even when the registry is freed and made
    // again. Without an application object nothing is connected, and the next creation tries
    // again.
    if (QCoreApplication* App = QCoreApplication::instance(); App && !Finalizing) {
      Finalizing = true;
      QObject::connect(App, &QCoreApplication::aboutToQuit, App, [] {
        FreeXLReportPoints();
        CloseSharedExcel();
        QuitIdleExcel();
        FreeXLEventer();
      });
    }
  }
  return P.get();
}

// Points and bindings handed out before become invalid. The next XLReportPoints call starts an
// empty registry, where points must be registered anew.
void FreeXLReportPoints() { PointsHolder().reset(); }

// ---- Bindings ----

TXLPointControlItem::TXLPointControlItem() : FPopup(std::make_unique<QMenu>()) {}

TXLPointControlItem::~TXLPointControlItem() {
  // The click handlers hold this binding's address while the control may live longer, so the
  // connection must go first.
  QObject::disconnect(FClick);
  delete ReportForm;
}

TXLPointControlData::TXLPointControlData() : TDataCollection([] { return std::make_unique<TXLPointControlItem>(); }) {
  Sorted = false;
}

TXLPointControlItem* TXLPointControlData::FindControl(QObject* Control) const {
  for (int i = 0; i < Count(); ++i)
    if (Binding(i)->Control == Control) return Binding(i);
  return nullptr;
}

// A direct point gets one entry per report. Any other point gets a submenu per report with show,
// print and set-up, so two reports give two submenus of three entries.
void TXLPointControlItem::FillMenu(QMenu* Menu, bool Toolbar) {
  for (int i = 0; i < Reports.Count(); ++i) {
    const TXLReportObjectItem* R = Reports.Report(i);
    auto Make = [&](QObject* Parent, const QString& Caption, int Kind) {
      TXLMenuItem* Item = Toolbar ? new TXLTBItem(Caption, Parent) : new TXLMenuItem(Caption, Parent);
      Item->Kind = Kind;
      Item->ReportID = R->ReportID;
      // The item carries its own report number and copies, so a click does not depend on a
      // position in Reports, which ApplyReports replaces.
      Item->Copies = R->Copies;
      QObject::connect(Item, &QAction::triggered, Item, [this, Item] { Guarded([this, Item] { ItemClicked(Item); }); });
      return Item;
    };
    if (Direct) {
      Menu->addAction(Make(Menu, R->Name, 1));
      continue;
    }
    QMenu* Sub = Menu->addMenu(R->Name);
    if (Toolbar && R->ImageIndex >= 0) Sub->setIcon(Reports.Images[size_t(R->ImageIndex)]);
    const struct {
      const char* Caption;
      int Kind;
      int Picture;
    } Kinds[] = {{"Показ", 1, 39}, {"Печать", 2, 7}, {"Настройка", 3, 10}};
    for (const auto& K : Kinds) {
      TXLMenuItem* Item = Make(Sub, QString::fromUtf8(K.Caption), K.Kind);
      if (DMBmp) DMBmp->AssignItemImage(Item, K.Picture, false);
      Sub->addAction(Item);
    }
  }
}

// Kind 3 opens the dialog for that one report; kinds 1 and 2 run at once with the stored copies,
// and 2 prints.
void TXLPointControlItem::ItemClicked(TXLMenuItem* Item) {
  if (Item->Kind == 3)
    ChooseAndRun(Item->ReportID);
  else
    RunReport(Item->ReportID, Item->Kind == 2, Item->Copies, false);
}

void TXLPointControlItem::ApplyReports(const TXLReportObjectData& Source, bool Hide) {
  QObject* C = Control.data();
  // A destroyed control leaves the pointer null. The message is built from the names saved at
  // binding, because the control can no longer be asked for them.
  if (!C || QString::fromLatin1(C->metaObject()->className()) != ControlClass) {
    AppMessageBox(QStringLiteral("Не освобожден компонент ") + ControlName + QStringLiteral(": ") + ControlClass +
                      QStringLiteral(" принадлежащий ") + OwnerName + QStringLiteral(": ") + OwnerClass,
                  QStringLiteral("Ошибка регистрации"), MB_ICONERROR);
    return;
  }
  Reports.CopyFrom(Source);
  FPopup->clear();
  const bool Has = Reports.Count() > 0;
  if (auto* A = qobject_cast<QAction*>(C)) {
    // The old handler goes first, so an action left without reports does not keep running the
    // previous choice.
    SetClick(C, FClick, nullptr);
    if (AsMenu) {
      QMenu* M = A->menu();
      // The menu is made once and then refilled on each load; an action that brought its own menu
      // has that menu cleared and used.
      if (!M) {
        M = new QMenu(qobject_cast<QWidget*>(A->parent()));
        A->setMenu(M);
      }
      M->clear();
      if (!OnChoose) FillMenu(M, InToolBar(A));
      // With OnChoose the menu stays empty and the click goes to the handler, which makes the
      // choice itself.
      if (OnChoose) SetClick(C, FClick, [this] { OnChoose(this); });
    } else if (Has) {
      SetClick(C, FClick, [this] { ChooseAndRun(); });
    }
  } else if (auto* B = qobject_cast<QAbstractButton*>(C)) {
    SetClick(C, FClick, nullptr);
    if (AsMenu && Has) {
      // A button's menu is built at the click and not here, so it shows the reports held at that
      // moment.
      SetClick(C, FClick, [this, B] {
        // While a report of this binding is running, further clicks are ignored.
        if (Begun) return;
        if (!CheckExcel()) return;
        if (OnChoose) {
          OnChoose(this);
          return;
        }
        FPopup->clear();
        FillMenu(FPopup.get(), true);
        QPoint At = B->mapToGlobal(QPoint(0, B->height()));
        // The menu opens above the button when less than one button height is left below it. With
        // a screen height of 1080 and a button 24 high at 1040, 1040 + 48 = 1088 exceeds 1080, so
        // it goes up.
        const QScreen* S = B->screen();
        if (S && S->geometry().height() < B->mapToGlobal(QPoint(0, 0)).y() + 2 * B->height())
          At = B->mapToGlobal(QPoint(0, -FPopup->sizeHint().height()));
        FPopup->popup(At);
      });
    } else if (!AsMenu && Has) {
      SetClick(C, FClick, [this] { ChooseAndRun(); });
    }
  }
  // An action that opens a menu keeps its enabled state; buttons and plain actions are disabled
  // while there is nothing to run.
  if (!AsMenu || qobject_cast<QAbstractButton*>(C)) SetRunnable(C, Has);
  if (Hide) SetControlVisible(C, Has);
}

void TXLPointControlItem::ChooseAndRun() { ChooseAndRun(0); }

// OnlyReportID 0 offers all reports of the binding. OnChoose comes before everything else and then
// has to start the run itself.
void TXLPointControlItem::ChooseAndRun(int OnlyReportID) {
  if (Begun) return;
  if (!CheckExcel()) return;
  if (OnChoose) {
    OnChoose(this);
    return;
  }
  // With one report at a direct point there is nothing to choose, so the dialog is skipped.
  if (!OnlyReportID && Direct && Reports.Count() == 1) {
    RunReport(Reports.Report(0)->ReportID, false, Reports.Report(0)->Copies, false);
    return;
  }
  // The dialog keeps a reference to this list, so the list must be declared before the form and
  // outlive it.
  TXLReportObjectData List;
  if (OnlyReportID) {
    if (const TXLReportObjectItem* R = Reports.FindReport(OnlyReportID))
      List.Add(std::make_unique<TXLReportObjectItem>(*R));
  } else {
    List.CopyFrom(Reports);
  }
  TFormSelReport Form(List, PointID, Direct);
  if (OnlyReportID) Form.setWindowTitle(QStringLiteral("Настройка"));
  const int Result = XLSelReportExecHook ? XLSelReportExecHook(Form) : Form.exec();
  // An empty list leaves ReportID at 0, so accepting the dialog then runs nothing.
  if (Result != QDialog::Accepted || !Form.ReportID) return;
  RunReport(Form.ReportID, Form.PrintFlag, Form.Copies, Form.DialogFlag);
}

void TXLPointControlItem::RunReport(int ReportID, bool Print, int Copies, bool Dialog) {
  if (!CheckExcel()) return;
  // Just the reports currently applied to this binding can run; another number ends the call
  // silently.
  const TXLReportObjectItem* R = Reports.FindReport(ReportID);
  if (!R) return;
  // XLObject is shared: BeginReport and ExecuteReport fetch it again and read what is set here, so
  // these settings must be complete before OnRun or MakeReport.
  TXLObject* X = XLObject();
  X->SetHdrCode(ReportID);
  if (!X->Hdr().ReadByKey(Variant(ReportID)) || !X->LoadDefinition()) return;
  X->ReportID = ReportID;
  X->PrintReport = Print;
  X->PrintDialog = Dialog;
  X->SeparateExcel = R->Separated;
  X->Copies = std::max(1, Copies);
  X->PointID = PointID;
  X->PointCaption = PointCaption;
  // A handler of its own must carry the run through, by MakeReport or by BeginReport,
  // ExecuteReport and EndReport.
  if (OnRun) {
    OnRun(this);
    return;
  }
  // Without a handler of its own the point runs the report itself: a direct point in the window
  // shown to the clerk, any other one built at once as the clerk chose to show or print it.
  MakeReport(1, QString());
}

void TXLPointControlItem::MakeReport(int Mode, const QString& FileName) {
  // The destructor runs on return and on an exception alike. If Begun stayed set, every later
  // click on the control would be ignored.
  struct TEnd {
    TXLPointControlItem* B;
    ~TEnd() { B->EndReport(); }
  } End{this};
  BeginReport();
  ExecuteReport(Mode, FileName);
}

void TXLPointControlItem::BeginReport() {
  if (!CheckExcel()) return;
  // A direct point needs no form here; ExecuteReport opens the report window for it.
  if (Direct) {
    Begun = true;
    return;
  }
  TXLObject* X = XLObject();
  // The filter belongs to the shared object, so it is cleared before the form for the new run is
  // created.
  if (TDBFlt* F = X->Filters.Filter()) F->ClearFields(true);
  // A refused mode ends the begin without a word.
  try {
    ReportForm = TChildFormAvto::CreateForRecord<TFormXLReport>(nullptr, actChange, &X->Hdr());
  } catch (const EAbort&) {
    // Begun stays false and ReportForm null, which makes ExecuteReport stop after asking the
    // parameters.
    return;
  }
  Begun = true;
}

void TXLPointControlItem::AskParams() {
  // Reset before each run, so a refusal by OnParams, which clears it, holds for one run.
  Proceed = true;
  if (OnParams) OnParams(this, Params);
}

void TXLPointControlItem::ExecuteReport(int Mode, const QString& FileName) {
  // The parameters are asked before anything is shown, so a refusal opens no report window and
  // builds nothing.
  AskParams();
  if (!Proceed) return;
  if (Direct) {
    ShowReportWindow(&Params);
    return;
  }
  if (!Begun || !ReportForm) return;
  // The form gets a pointer to the binding's own parameters, so the binding must stay alive while
  // the form runs.
  ReportForm->SetPointParams(&Params);
  ReportForm->Copies = XLObject()->Copies;
  ReportForm->Run(Mode == 1, FileName, XLObject()->PrintDialog, XLObject()->PrintReport);
}

void TXLPointControlItem::EndReport() {
  // Deleting null does nothing, so this also suits a run that never got its form.
  delete ReportForm;
  ReportForm = nullptr;
  Begun = false;
}

// ---- Selection dialog ----

TFormSelReport::TFormSelReport(const TXLReportObjectData& Reports, const QString& PointID, bool Direct, QWidget* Parent)
    : QDialog(Parent), FReports(Reports), FPointID(PointID) {
  setObjectName(QStringLiteral("FormSelReport"));
  setWindowTitle(QStringLiteral("Выбор отчета"));
  auto* Main = new QVBoxLayout(this);
  eReport = new QComboBox(this);
  eReport->setObjectName(QStringLiteral("eReport"));
  for (int i = 0; i < Reports.Count(); ++i) eReport->addItem(Reports.Report(i)->Name, Reports.Report(i)->ReportID);
  // A single report is shown but cannot be changed.
  eReport->setEnabled(Reports.Count() > 1);
  Main->addWidget(eReport);
  PrintPanel = new QWidget(this);
  auto* PL = new QFormLayout(PrintPanel);
  eCopyCount = new QSpinBox(PrintPanel);
  eCopyCount->setObjectName(QStringLiteral("eCopyCount"));
  eCopyCount->setRange(0, 1000);
  PL->addRow(QStringLiteral("Копий"), eCopyCount);
  Main->addWidget(PrintPanel);
  auto* Buttons = new QHBoxLayout;
  BtnOk = new QPushButton(Direct ? QStringLiteral("Выбрать") : QStringLiteral("Показать"), this);
  BtnOk->setObjectName(QStringLiteral("BtnOk"));
  BtnPrint = new QPushButton(QStringLiteral("Печать"), this);
  BtnPrint->setObjectName(QStringLiteral("BtnPrint"));
  BtnDialog = new QPushButton(QStringLiteral("Расширенная печать"), this);
  BtnDialog->setObjectName(QStringLiteral("BtnDialog"));
  BtnCancel = new QPushButton(QStringLiteral("Отказ"), this);
  BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
  for (QPushButton* B : {BtnOk, BtnPrint, BtnDialog, BtnCancel}) Buttons->addWidget(B);
  Main->addLayout(Buttons);
  if (Direct) {
    PrintPanel->hide();
    BtnPrint->hide();
    BtnDialog->hide();
  }
  // The last choice is kept per user and point. A stored report that is no longer offered is not
  // found, and the first one stays selected.
  if (Reports.Count() > 1)
    if (TAmbIniFile* Usr = ShellUserSettingsFile()) {
      const int Last = Usr->ReadInteger(QStringLiteral("FormSelReport"), PointID + QStringLiteral("_Last_Report"), 0);
      const int At = eReport->findData(Last);
      if (At >= 0) eReport->setCurrentIndex(At);
    }
  // Shows the copies of the selected report until the user types a number. With 2 copies for one
  // report and 3 for another, switching shows 3; after 5 is typed, switching keeps 5.
  auto Refresh = [this] {
    if (FCopiesEdited) return;
    const TXLReportObjectItem* R = FReports.FindReport(eReport->currentData().toInt());
    // Without the blocker setting the value here would count as an edit by the user and stop later
    // updates.
    const QSignalBlocker Block(eCopyCount);
    eCopyCount->setValue(R ? std::max(1, R->Copies) : 1);
  };
  Refresh();
  connect(eReport, &QComboBox::currentIndexChanged, this, Refresh);
  connect(eCopyCount, &QSpinBox::valueChanged, this, [this] { FCopiesEdited = true; });
  for (QPushButton* B : {BtnOk, BtnPrint, BtnDialog}) connect(B, &QPushButton::clicked, this, [this, B] { Choose(B); });
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormSelReport::Choose(QPushButton* Sender) {
  ReportID = eReport->count() ? eReport->currentData().toInt() : 0;
  // The box allows 0, which is raised to one copy here.
  Copies = std::max(1, eCopyCount->value());
  PrintFlag = Sender == BtnPrint;
  DialogFlag = Sender == BtnDialog;
  if (TAmbIniFile* Usr = ShellUserSettingsFile())
    Usr->WriteInteger(QStringLiteral("FormSelReport"), FPointID + QStringLiteral("_Last_Report"), ReportID);
  accept();
}
