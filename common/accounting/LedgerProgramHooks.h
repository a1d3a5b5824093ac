#pragma once

// The start every program that posts to the ledger shares: the hooks of the framework layers
// (prompter, references, database tools, printing) and of the entries windows.
void InstallLedgerProgramHooks();
