#pragma once

// Puts the account reports on the accounting menu's "Отчеты по пров.": the statement of
// operations, the turnover sheet with and without analytics, the daily sheet and the summary
// sheet, each one window through the window list, its filter asked first; the chessboard, the
// journal-order and the statement with their choice loop, and "2005"'s turnover by COSGU.
void RegisterAccountReportOpeners();
