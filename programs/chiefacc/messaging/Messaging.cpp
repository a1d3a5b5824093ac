/*
 * Connects the messaging windows and listener to chiefacc by filling static callbacks, so that the
 * section and the main program can reach them without knowing them. InstallMessaging only stores
 * the functions; the hooks look up the current workstation's section when they are called, and
 * cope with there being none.
 */
#include "Messaging.h"

#include "AmbApplication.h"
#include "ChiefaccArm.h"
#include "FormClass.h"
#include "MenuBuh.h"
#include "CustomArm.h"
#include "FormMessageList.h"
#include "FormMessageMon.h"
#include "FormPopupMessage.h"
#include "GridMesSystem.h"
#include "MesSection.h"
#include "MessageThread.h"
#include "RecArmSection.h"

namespace {

TMesSection* FoundMesSection() {
  TVirtualArm* arm = CurrentVirtualArm();
  // Null both without a workstation and when the section found is of another type.
  return arm ? dynamic_cast<TMesSection*>(arm->FindSection(QStringLiteral("MesSection"))) : nullptr;
}

}  // namespace

void InstallMessaging() {
  TMessageThread::Deliver = DeliverInstantMessage;
  TMesSection::OpenMessageList = [](const QString& Question) { return ::OpenMessageList(Question); };
  TMesSection::ShowNewMessages = [] { return ::ShowNewMessages(); };
  ChiefaccHooks::OpenMessageList = [] { ::OpenMessageList(); };
  ChiefaccHooks::RegisterMesSection = [] {
    TMesSection::AskBeforeShowing = ChiefaccMesOptions().AskOnNew;
    TMesSection::AutoShowUnread = ChiefaccMesOptions().NewFirst;
    RegisterArmSection(ArmSectionClass<TMesSection>(), QStringLiteral("MesSection"), QStringLiteral("Сообщения"));
  };
  ChiefaccHooks::ShowPendingMessages = [] {
    TMesSection* s = FoundMesSection();
    if (!s || !s->MailAvailable) return;
    // The options are copied again here, so the notification below uses the values of this moment,
    // not those of registration.
    TMesSection::AskBeforeShowing = ChiefaccMesOptions().AskOnNew;
    TMesSection::AutoShowUnread = ChiefaccMesOptions().NewFirst;
    // The list is made hidden at the start, so that it follows the counts from then on.
    TFormMessageList::Instance(true);
    s->NotifyNewMessages();
  };
  ChiefaccHooks::MesAvailability = [] {
    ChiefaccHooks::TMesAvailability a;
    // Without the section the structure goes back as it was constructed.
    if (TMesSection* s = FoundMesSection()) {
      a.Instant = s->InstantAvailable;
      a.Mail = s->MailAvailable;
      a.CanSendSystem = s->CanSendSystem;
    }
    return a;
  };
  ChiefaccHooks::OpenSystemMessages = [] {
    if (auto* main = qobject_cast<TmenuBuh*>(TAmbApplication::MainForm())) {
      main->OpenWindow(TFormClass::Of<TGridMesSystem>());
      return;
    }
    // Without the main window nothing owns this one, so it deletes itself on closing.
    auto* window = new TGridMesSystem(nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->Execute();
  };
  RegisterMonitorInspector();
}
