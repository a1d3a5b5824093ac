#pragma once

// Registers the settlement-centre windows with setl's main window.
void RegisterClrSyncOpeners();
