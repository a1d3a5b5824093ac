#pragma once
#include "CustomArm.h"

#include <functional>

class THeadRight;

// What chiefacc's start asks of the layers that register its other sections and show messages;
// each is filled by that layer's start-up code, and an empty one is skipped.
namespace ChiefaccHooks {
// Registers the section "MesSection" (the messages between workstations).
extern std::function<void()> RegisterMesSection;
// Registers the section "ZakSection" (procurement).
extern std::function<void()> RegisterZakSection;
// Shows the messages that arrived during the start.
extern std::function<void()> ShowPendingMessages;
// What the messaging section found: instant and mail-like messages, and whether the user may
// send system messages. Without it the main window offers no message items.
struct TMesAvailability {
  bool Instant = false;
  bool Mail = false;
  bool CanSendSystem = false;
};
extern std::function<TMesAvailability()> MesAvailability;
// "Сообщения": the list of mail-like messages (empty until that window is in the program).
extern std::function<void()> OpenMessageList;
// "Системные сообщения": the connected users and system messages.
extern std::function<void()> OpenSystemMessages;
}  // namespace ChiefaccHooks

// The options of the message list that chiefacc sets before anything runs; the messaging layer
// takes them when it is installed.
struct TChiefaccMesOptions {
  // New messages ask before the list opens (the switch "Ambrel").
  bool AskOnNew = false;
  // The list shows the new messages first.
  bool NewFirst = true;
};
TChiefaccMesOptions& ChiefaccMesOptions();

// The program-wide options chiefacc sets before the application object exists.
void SetChiefaccOptions();
// The switch "Ambrel" in any case, with or without a leading "/" or "-".
bool HasAmbrelSwitch(const QStringList& Arguments);

// The chief accountant's workstation: its rights object, the accounting section and, through
// the hooks, the message and procurement sections; the current legal entity with the section
// settings.
class TChiefaccArm : public TCustomArm {
  Q_OBJECT
public:
  explicit TChiefaccArm(QObject* Owner = nullptr);
  ~TChiefaccArm() override;

  THeadRight* Rights() const { return FRights; }

  bool OpenSession() override;
  bool LoadSectionSettings() override;

private:
  THeadRight* FRights;
};
