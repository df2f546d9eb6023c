/*
 * Declares the operation reporter and the codes it reports. A caller passes one of the
 * AnchorOperationCode texts, with optional extra data, to anchorStatistics, which sends it only
 * when a user is signed in. Each code is a five-digit text. In the list here the first digit
 * groups them: 0 for tab bar buttons, 1 for the task board and QR sharing, 2 for workbench
 * screens, 3 for creating works, 4 for the home page, 5 for the personal centre and account
 * statistics, and 6 for dismissed popups.
 */
#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

// Reports a user operation to the server by its five-digit code, fire and forget.
class LVAnchorStatistics
{
public:
    // Returns nothing and reports no outcome. Omitted extra data is sent as an empty object.
    static void anchorStatistics(const QString &code, const std::optional<QVariantMap> &externData = std::nullopt);
};

// The operation codes, in the order of their definition.
namespace AnchorOperationCode {
// The five tab bar buttons take codes 00001 to 00005, one for each button index 0 to 4.
inline constexpr char TabBarButton0[] = "00001";
inline constexpr char TabBarButton1[] = "00002";
inline constexpr char TabBarButton2[] = "00003";
inline constexpr char TabBarButton3[] = "00004";
inline constexpr char TabBarButton4[] = "00005";
inline constexpr char TaskBoardHelp[] = "10001";
inline constexpr char WechatQRShare[] = "11001";
// The six workbench entries run in sequence from 20001 to 20006.
inline constexpr char WorkbenchPersonalInformation[] = "20001";
inline constexpr char WorkbenchWallet[] = "20002";
inline constexpr char WorkbenchOrders[] = "20003";
inline constexpr char WorkbenchWorks[] = "20004";
inline constexpr char WorkbenchSchedule[] = "20005";
inline constexpr char WorkbenchSets[] = "20006";
inline constexpr char WalletIncomeHelp[] = "21012";
inline constexpr char WalletTrades[] = "21014";
inline constexpr char OrderListHelp[] = "21017";
inline constexpr char OrderListFirstPage[] = "21019";
inline constexpr char OrderDetailsEdit[] = "22024";
inline constexpr char OrderDetailsCustomer[] = "22025";
// Listing order is not numeric order: the schedule codes from 21022 follow the order-details codes
// from 22024.
inline constexpr char ScheduleDaySelected[] = "21022";
inline constexpr char ScheduleAdvancedSettings[] = "21023";
inline constexpr char ScheduleSetWithOrders[] = "21029";
inline constexpr char ScheduleSetWithoutOrders[] = "21030";
inline constexpr char ScheduleSet[] = "21034";
// The two work list pages take 21035 and 21036, and the list's help takes 21037.
inline constexpr char WorksListPage0[] = "21035";
inline constexpr char WorksListPage1[] = "21036";
inline constexpr char WorksListHelp[] = "21037";
inline constexpr char WorkPreviewMore[] = "22100";
inline constexpr char WorkPreviewEdit[] = "22101";
inline constexpr char WorkPreviewProperties[] = "22102";
inline constexpr char WorkPreviewStatistics[] = "22105";
inline constexpr char WorkPreviewPlay[] = "22106";
inline constexpr char WorkPreviewFavourers[] = "22107";
// Work statistics use 23001 for hourly and 23002 for weekly. Account statistics below use 51012
// for hourly and 51013 for weekly, with weekly listed first.
inline constexpr char WorkStatisticsHourly[] = "23001";
inline constexpr char WorkStatisticsWeekly[] = "23002";
inline constexpr char NewOrderOrSetsHelp[] = "21041";
inline constexpr char SetPriceOpened[] = "24001";
inline constexpr char SetPriceHelp[] = "24002";
inline constexpr char SetDepositHelp[] = "24003";
inline constexpr char CreateWorkOnPC[] = "30001";
inline constexpr char CreateWorkFromAlbum[] = "30002";
inline constexpr char HomePageFollow[] = "40001";
inline constexpr char HomePageShare[] = "40005";
inline constexpr char ShareSheetBindWechat[] = "41001";
inline constexpr char WechatBindingShare[] = "41002";
inline constexpr char AccountStatisticsWeekly[] = "51013";
inline constexpr char AccountStatisticsHourly[] = "51012";
// The personal centre codes are listed from high to low, 51011 down to 50007; the numbers 50008
// and 50010 to 51010 are not all used.
inline constexpr char PersonalCentreMessages[] = "51011";
inline constexpr char PersonalCentreEditInformation[] = "50013";
inline constexpr char PersonalCentreSettings[] = "50012";
inline constexpr char PersonalCentreFeedback[] = "50011";
inline constexpr char PersonalCentreHelp[] = "50010";
inline constexpr char PersonalCentreRecommend[] = "50009";
inline constexpr char PersonalCentrePoints[] = "50007";
// Popups dismissed take 61001 to 61008 by type number. 61007 is taken by WechatBindingDismissed in
// place of a help popup of type 7.
inline constexpr char HelpPopupType1Dismissed[] = "61001";
inline constexpr char HelpPopupType2Dismissed[] = "61002";
inline constexpr char HelpPopupType3Dismissed[] = "61003";
inline constexpr char HelpPopupType4Dismissed[] = "61004";
inline constexpr char HelpPopupType5Dismissed[] = "61005";
inline constexpr char HelpPopupType6Dismissed[] = "61006";
inline constexpr char WechatBindingDismissed[] = "61007";
inline constexpr char HelpPopupType8Dismissed[] = "61008";
} // namespace AnchorOperationCode
