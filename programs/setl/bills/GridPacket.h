#pragma once
#include "AmbDateTime.h"
#include "AmbForm.h"
#include "FltString.h"

#include <functional>

class QPushButton;
class QTableWidget;

// "Пакеты ": the packet identifiers of bills registered in a period (of one place, or of every
// place when the place text is empty), for the clerk to pick one.
class TGridPacket : public TAmbForm {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPacket(QWidget* Parent = nullptr);

  QTableWidget* DBGrid1;
  QPushButton* BtnSelect;
  QPushButton* BtnExit;

  // Reads the packets of the period and place; the current row goes to Packet (ignoring case),
  // else to the last row. True when Packet was found.
  bool Load(const QString& PlaceText, const QString& Packet, TDateTime DateFrom, TDateTime DateTo);
  // The identifier of the current row, cut to 8 characters.
  QString CurrentPacket() const;

private:
  void Choose();
};

// The packet selector: a packet found in the period is kept at once unless Always (an explicit
// choice) asks for the window; otherwise the window is shown and Packet changes only when the
// clerk chooses one. A bound that is not set counts as 01.01.1900 (from) or 01.01.2079 (to).
bool SelectPacket(bool Always, const QString& PlaceText, QString& Packet, TDateTime DateFrom, TDateTime DateTo);
// The window's showing, replaced by tests; answers the modal result.
extern std::function<TModalResult(TGridPacket* Form)> ShowPacketSelector;

// The packet filter field: its own condition "Bil.Packet = '…'" written through the literal
// writer; its choice opens the packet selector over the period and place the list supplies.
class TFltPacket : public TFltString {
  Q_OBJECT
public:
  explicit TFltPacket(QObject* Owner = nullptr);
  // The column the condition compares ("Bil.Packet" unless set).
  QString Column = QStringLiteral("Bil.Packet");
  // The period and the place of the selector, asked when the choice opens.
  std::function<void(TDateTime& From, TDateTime& To, QString& Place)> OnSelectorRange;

  bool HasChoiceList(int Index) const override { return Index == 0; }
  void FillDropDown(int Index, const QPoint& Position, const QString& Text) override;
  QString BuildSql() override;
  // Runs the selector as an explicit choice; true when a packet was chosen.
  bool ChoosePacket();
};

// A new packet field "Идентификатор пакета" (key "Fltpacket") at the filter's end.
TFltPacket* AddPacketFilter(TDBFlt* Filter, const QString& Column);
