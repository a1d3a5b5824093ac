/*
 * Lets the clerk pick a packet identifier from the bills of a period and provides the filter field
 * that uses it. The field's button runs ChoosePacket, which asks the owning list for period and
 * place through OnSelectorRange and passes them to SelectPacket. SelectPacket loads a TGridPacket
 * and shows it when needed. The chosen text returns to the field, which then switches itself on
 * and reports the change.
 */
#include "GridPacket.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "SqlUtils.h"

#include <QtCore/QDate>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

std::function<TModalResult(TGridPacket* Form)> ShowPacketSelector = [](TGridPacket* Form) { return Form->ShowModal(); };

namespace {

// Runs at program start, so that CreateFltField can make the field from its class name.
// AddPacketFilter casts the result to TFltPacket and depends on this entry.
const bool GRegistered = [] {
  FltClassRegistry().emplace(QStringLiteral("TFltPacket"), [](QObject* Owner) -> TFltField* { return new TFltPacket(Owner); });
  return true;
}();

TDateTime BoundOr(TDateTime D, int Year) { return D.IsZero() ? TDateTime::EncodeDate(Year, 1, 1) : D; }

}  // namespace

TGridPacket::TGridPacket(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("GridPacket"));
  setWindowTitle(QStringLiteral("Пакеты "));
  auto* layout = new QVBoxLayout(this);
  DBGrid1 = new QTableWidget(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setColumnCount(2);
  DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Идентификатор"), QStringLiteral("Дата созд.")});
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->verticalHeader()->hide();
  DBGrid1->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(DBGrid1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  BtnSelect = new QPushButton(QStringLiteral("Выбрать"), this);
  BtnSelect->setObjectName(QStringLiteral("BtnSelect"));
  BtnExit = new QPushButton(QStringLiteral("Выход"), this);
  BtnExit->setObjectName(QStringLiteral("BtnExit"));
  buttons->addWidget(BtnSelect);
  buttons->addWidget(BtnExit);
  layout->addLayout(buttons);
  connect(BtnSelect, &QPushButton::clicked, this, [this] { Choose(); });
  SetButtonModalResult(BtnExit, mrCancel);
  connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { Choose(); });
  connect(DBGrid1, &QTableWidget::cellActivated, this, [this] { Choose(); });
  resize(320, 360);
}

bool TGridPacket::Load(const QString& PlaceText, const QString& Packet, TDateTime DateFrom, TDateTime DateTo) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SetParamCheck(false);
  // DISTINCT covers the pair, so a packet whose bills were registered on two dates gives two rows,
  // one for each date.
  QStringList sql{QStringLiteral("SELECT DISTINCT packet,datereg"), QStringLiteral("FROM bill"),
                  QStringLiteral("WHERE datereg BETWEEN ") + SqlDateLiteral(DateFrom) + QStringLiteral(" AND ") + SqlDateLiteral(DateTo) +
                      QStringLiteral(" AND COALESCE(packet,'')<>''") +
                      (PlaceText.trimmed().isEmpty() ? QString() : QStringLiteral(" AND Place=") + SqlStrLiteral(PlaceText.trimmed())),
                  QStringLiteral("ORDER BY datereg")};
  RunQueryLines(&q, true, sql);
  DBGrid1->setRowCount(0);
  int found = -1;
  for (q.First(); !q.Eof(); q.Next()) {
    const int row = DBGrid1->rowCount();
    DBGrid1->insertRow(row);
    const QString packet = q.Fields(0)->AsString();
    DBGrid1->setItem(row, 0, new QTableWidgetItem(packet));
    DBGrid1->setItem(row, 1, new QTableWidgetItem(q.Fields(1)->DisplayText()));
    // The first match stays, so for a packet with several dates the earliest row becomes current.
    // An empty Packet matches nothing.
    if (found < 0 && !Packet.isEmpty() && packet.trimmed().compare(Packet.trimmed(), Qt::CaseInsensitive) == 0) found = row;
  }
  q.Close();
  const int rows = DBGrid1->rowCount();
  // Rows are ordered by date, so without a match the last row is a packet of the latest date.
  if (rows > 0) DBGrid1->setCurrentCell(found >= 0 ? found : rows - 1, 0);
  BtnSelect->setEnabled(rows > 0);
  return found >= 0;
}

QString TGridPacket::CurrentPacket() const {
  const int row = DBGrid1->currentRow();
  const QTableWidgetItem* item = row >= 0 ? DBGrid1->item(row, 0) : nullptr;
  return item ? item->text().trimmed().left(8) : QString();
}

void TGridPacket::Choose() {
  // Double click and row activation also arrive here and are not stopped by the disabled button,
  // so an empty list must not answer mrOk.
  if (DBGrid1->rowCount() == 0 || DBGrid1->currentRow() < 0) return;
  SetModalResult(mrOk);
}

bool SelectPacket(bool Always, const QString& PlaceText, QString& Packet, TDateTime DateFrom, TDateTime DateTo) {
  TGridPacket form;
  // Load runs before any window is shown, so a known packet can be accepted without asking the
  // clerk.
  const bool found = form.Load(PlaceText, Packet, BoundOr(DateFrom, 1900), BoundOr(DateTo, 2079));
  if (found && !Always) return true;
  // A cancel leaves the caller's Packet as it was.
  if (ShowPacketSelector(&form) != mrOk) return false;
  Packet = form.CurrentPacket();
  return true;
}

TFltPacket::TFltPacket(QObject* Owner) : TFltString(Owner) {
  ButtonAlways = true;
  WithSeparator = false;
}

void TFltPacket::FillDropDown(int Index, const QPoint& Position, const QString& Text) {
  (void)Index;
  (void)Position;
  // The text now in the editor becomes the value first, so the window opens on the row that
  // matches it. If the clerk cancels, this text stays as the value.
  Value = Text;
  ChoosePacket();
}

bool TFltPacket::ChoosePacket() {
  TDateTime from, to;
  QString place;
  if (OnSelectorRange) OnSelectorRange(from, to, place);
  // The selector works on a copy, so Value changes only after a choice.
  QString packet = Value;
  if (!SelectPacket(true, place, packet, from, to)) return false;
  Value = packet;
  SetIsOn(true);
  // Comes last, so whoever is told of the change already sees the new value and the field switched
  // on.
  DoChange();
  return true;
}

// Compares for exact equality, while Load ignores case and outer blanks when it looks for the
// current row. Column goes in unquoted and must be a column name set by code; only Value is
// written as a literal.
QString TFltPacket::BuildSql() { return Column + QStringLiteral(" = ") + SqlStrLiteral(Value); }

TFltPacket* AddPacketFilter(TDBFlt* Filter, const QString& Column) {
  auto* f = static_cast<TFltPacket*>(CreateFltField(QStringLiteral("TFltPacket"), Filter, nullptr, Column, QString(),
                                                    QStringLiteral("Идентификатор пакета"), QStringLiteral("Fltpacket"),
                                                    FltFieldCount(Filter, nullptr)));
  f->Column = Column;
  f->SetIsOn(false);
  return f;
}
