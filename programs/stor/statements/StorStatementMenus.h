#pragma once

// The statements behind the items of stor's menu: the inventory, card and turnover statements,
// the precious-metal reports and the write-off journal.
void RegisterStorStatementMenus();
