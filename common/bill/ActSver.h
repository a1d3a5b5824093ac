#pragma once

// The four settings of the reconciliation act, section "ActSver" of the settings store, which
// the act and the correspondent card share. Each is read once per run and then kept; a setter
// writes only a changed value, and a value equal to its default removes the key.
bool ActSverClientVisible();
bool ActSverInnKppVisible();
bool ActSverRecVisible();
bool ActSverEmpVisible();
void SetActSverClientVisible(bool Value);
void SetActSverInnKppVisible(bool Value);
void SetActSverRecVisible(bool Value);
void SetActSverEmpVisible(bool Value);
// Forgets what was read, so the next call reads the store again (a new settings store).
void ForgetActSverSettings();
