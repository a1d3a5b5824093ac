#pragma once

// The numbers of the references the asset windows look up by FindRefByNumber.
constexpr int kFirmRefNo = 1;
constexpr int kEmployeeRefNo = 3;
constexpr int kNomRefNo = 5;
constexpr int kTaxRefNo = 6;
constexpr int kCardRefNo = 8;
constexpr int kPlaceRefNo = 9;
constexpr int kSbdRefNo = 10;
constexpr int kMolRefNo = 23;
constexpr int kBudgetRefNo = 31;
constexpr int kBillTypeRefNo = 101;
constexpr int kChartRefNo = 110;
constexpr int kAnlRefNo = 151;
constexpr int kEqpRefNo = 153;
constexpr int kAmrShifrRefNo = 154;
constexpr int kAvTypeRefNo = 156;
constexpr int kAvGroupRefNo = 157;
constexpr int kAmrGroupRefNo = 158;
constexpr int kCouRefNo = 799;
