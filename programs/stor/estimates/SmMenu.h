#pragma once

// Brings the estimates module into stor: its sections while the user works with estimates, and
// the windows behind the items of the menu "Сметы".
void InstallEstimatesModule();
