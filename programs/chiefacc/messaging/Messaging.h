#pragma once

// Fills chiefacc's messaging hooks: the section "MesSection", the pending messages at the first
// activation, the message items of the main window, the delivery of instant messages to popups
// and the monitor's entry among the object inspectors.
void InstallMessaging();
