/*
 * Holds every language-dependent text as a mutable global QString, plus a few English constants
 * that no language file can touch. TKeyedText pairs a language-file key with a pointer to its
 * variable, and the KeyedTexts span lists those pairs so a loader can walk a file and write
 * through each pointer. TDeviceLanguageName does the same for the 13 device display-language names
 * and adds each one's English name. WithNumber and WithNumbers fill the "%d" slots of a text once
 * it has been read. Because both spans point at the variables themselves, a write through a span
 * is seen by every later reader of that variable.
 */
#pragma once
// The keyed texts: every text the program shows is one of these variables, named
// by its key in the language files. Each starts with its English text (the 13
// names of the device's display languages start empty) and is replaced by
// LoadLanguageStrings (LanguageUnit.h). Read them at the moment a text is shown,
// so a language switch reaches every later message.

#include <QString>

#include <initializer_list>

#include <span>

namespace Texts
{

// Application title and splash screen
extern QString ApplicationTitle;
// Each variable here is defined once in a source file. Reading one from another file's static
// initializer falls under C++'s unspecified initialization order across translation units, so the
// variable may not be constructed yet at that point; read them from running code only.
extern QString App_SplashAppName;
// QString has value semantics. A message or widget built from one of these keeps the text it had
// at that moment, and a later language load changes only what is read afterwards.
extern QString App_SplashLoading;

// Messages, status words and progress texts
extern QString APP_ErrorTitle;
// Nothing in the type stops other code from assigning these variables. A text written from
// elsewhere lasts only until a language load writes that key again through KeyedTexts.
extern QString APP_ConfirmTitle;
extern QString APP_Warnning;
extern QString APP_UnNamed;
extern QString APP_Unknown;
extern QString APP_Com;
extern QString APP_Device;
extern QString APP_ComConnected;
extern QString APP_ComDisConnected;
extern QString APP_DeviceConnected;
extern QString APP_DeviceDisConnected;
extern QString APP_DeviceOnlineError;
extern QString APP_NotReading;
extern QString APP_DownloadSucc;
extern QString APP_UploadSucc;
extern QString APP_Download;
extern QString APP_Close;
// These are plain objects with no locking. A language load on one thread while another thread
// reads a text is a data race, so switch languages only while no other thread is using them.
extern QString APP_Uploading;
extern QString APP_Downloading;
extern QString APP_DownloadFail;
extern QString APP_UploadFail;
extern QString APP_ConfirmFileSave;
extern QString APP_ConfirmDeleteCard;
extern QString APP_ConfirmDeleteCards;
extern QString APP_ConfirmClearCards;
extern QString APP_DeleteComplete;
extern QString APP_NoSelectedCard;
extern QString APP_CardAddToDevice;
extern QString APP_BackupComplete;
extern QString APP_RestoreSucc;
extern QString APP_ManageCardAddSucc;
extern QString APP_CommunicationFailure;
extern QString APP_CommError;
extern QString APP_AlreadyExistsCardType;
extern QString APP_AlreadyExistsCardNo;
extern QString APP_ManagementCardCanNotBeDeleted;
extern QString APP_CanNotChangeTheCardType;
extern QString APP_CardNoLengthError;
extern QString APP_CardNoMustBeNumber;
extern QString APP_CardNoRangeError;
extern QString APP_ConfirmClearAccessData;
extern QString APP_ClearAccessDataSucc;
extern QString APP_ClearAccessDataFail;
extern QString APP_LoadAccessData;
extern QString APP_ClearAccessData;
extern QString APP_InputCardNoPreFix;
extern QString APP_CardCountError;
extern QString APP_NotSupportAccess;
extern QString APP_QuerySaveAccessFile;
extern QString APP_Support;
extern QString APP_NotSupport;
extern QString APP_ImportAccessSucc;
extern QString APP_InputCardNo;
extern QString APP_InputMCard_Add;
extern QString APP_MCard_AddLengthError;
extern QString APP_MCard_AddMustBeNumber;
extern QString APP_MCard_AddRangeError;
extern QString APP_InputMCard_Del;
extern QString APP_MCard_DelLengthError;
extern QString APP_MCard_DelMustBeNumber;
extern QString APP_MCard_DelRangeError;
extern QString APP_MCardSameError;
extern QString APP_MaxCardError;
extern QString APP_UserManageCardSameError;
extern QString APP_InvalidFile;
extern QString APP_UploadingDevProperty;
extern QString APP_UploadingProjectName;
extern QString APP_UploadingDeviceName;
extern QString APP_UploadingBtnMap;
extern QString APP_UploadingNameList;
extern QString APP_BtnCountExceed;
extern QString APP_Online;
extern QString APP_Offline;
extern QString APP_ReadError;
extern QString APP_NoneButton;
extern QString APP_BtnPosDuplicate;
extern QString APP_NameRoomNoLengthExceed;
extern QString APP_ReadNewDevice;
extern QString APP_BtnPosIndex;
extern QString APP_Succ;
extern QString APP_Fail;
extern QString APP_Test;
extern QString APP_None;
extern QString APP_StopTraceAgain;
extern QString APP_InvalidDeviceLink;
extern QString APP_ConfirmUpdateNameListToFD;

// Room table page
extern QString APP_NamelessRoomsNotSent;
extern QString APP_ConfirmReplaceRooms;
extern QString APP_ImportRoomsFailed;
extern QString APP_RoomTableModeInvalid;

// Parameter and text checks before anything is sent or opened
extern QString APP_ParamOutOfRange;
extern QString APP_ParamListEmpty;
extern QString APP_FileValuesOutOfRange;
extern QString APP_TextNotInCodePage;
extern QString APP_CodeLengthRequired;
extern QString APP_LanguageNotCarried;
extern QString APP_OnlyBasicParamsWritten;
extern QString APP_IncompleteParamReply;

// Access cards
extern QString APP_CardListNotSent;
extern QString APP_CardListMoreErrors;
extern QString APP_CardsDoNotMatch;
// Where a text carries more than one "%d", WithNumbers fills the slots strictly from left to
// right. For example, WithNumbers on "%d of %d" with {3, 5} gives "3 of 5". A translation
// therefore cannot move the second number ahead of the first, and keeping the same count of "%d"
// in every translation keeps each number in its place.
extern QString APP_CardsReadOfAnnounced;
extern QString APP_ConfirmClearDeviceCards;
extern QString APP_DeviceKeepsCards;
extern QString APP_DeviceCardsCleared;
extern QString APP_CardsNotReadBack;

// Debug and trace pages
extern QString APP_AskingAddress;
extern QString APP_TraceStartRefused;
extern QString APP_LogLinesDropped;

// Serial ports, the serial link's self-check and the help file
extern QString APP_PortPresent;
extern QString APP_PortAbsent;
extern QString Label_OtherDevice;
extern QString APP_NotSerialDevice;
extern QString APP_HelpFileMissing;
extern QString APP_HelpViewerMissing;
extern QString APP_DoctorPassed;
extern QString APP_DoctorFailed;
extern QString APP_DoctorDeviceExists;
extern QString APP_DoctorDeviceMissing;
extern QString APP_DoctorHintPlugIn;
extern QString APP_DoctorMayOpen;
extern QString APP_DoctorMayNotOpen;
extern QString APP_DoctorHintJoinGroup;
extern QString APP_DoctorHintNewSession;
extern QString APP_DoctorHintPermissions;
extern QString APP_DoctorNotHeld;
extern QString APP_DoctorHeldBy;
extern QString APP_DoctorHeldUnknown;
extern QString APP_DoctorProcess;
extern QString APP_DoctorHintHeld;
extern QString APP_DoctorOpenFailed;
extern QString APP_DoctorBitRate;
extern QString APP_DoctorBitRateRefused;
extern QString APP_DoctorHintBitRate;
extern QString APP_DoctorLowLatencyOn;
extern QString APP_DoctorLowLatencyOff;
extern QString APP_DoctorHintLowLatency;
extern QString APP_DoctorLowLatencyNotSupported;
extern QString APP_DoctorStation;
extern QString APP_DoctorNoModel;
extern QString APP_DoctorNoStation;
extern QString APP_DoctorHintNoStation;
extern QString Btn_OpenTrace;
extern QString Title_OpenTrace;
extern QString Label_PTraceFilter;
extern QString Label_PTraceStation;
extern QString Field_Query_TraceSrcRooms;
extern QString Field_Query_TraceDestRooms;
extern QString Field_Query_TraceCodeName;
extern QString Field_TraceCountAddress;
extern QString Field_TraceCountTransfers;
extern QString Field_TraceCountFailed;

// Dialog titles
extern QString Title_ComSetting;
extern QString Title_InputCard;
extern QString Title_BatchInputCard;
extern QString Title_CardView;
extern QString Title_MCardSetting;

// Buttons
extern QString Btn_OK;
// A button keeps its own copy of a caption set from one of these, so captions already on screen
// need setting again after a language load before they show the new language.
extern QString Btn_Cancel;
extern QString Btn_Delete;
extern QString Btn_SelAll;
extern QString Btn_UnSelAll;
extern QString Btn_Insert;
extern QString Btn_Edit;
extern QString Btn_ClearTags;
extern QString Btn_DownloadTags;
extern QString Btn_Upload;
extern QString Btn_UploadHint;
extern QString Btn_ResetParams;
extern QString Btn_ParameterDownload;
extern QString Btn_AutoGrid;
extern QString Btn_ClearNameList;
extern QString Btn_ImportNameList;
extern QString Btn_ExportNameList;
extern QString Btn_SortByRoomNo;
extern QString Btn_SortByName;
extern QString Btn_Print;
extern QString Btn_DownloadMap;
extern QString Btn_DownloadNameList;
extern QString Btn_BackupAccess;
extern QString Btn_RestoreAccess;
extern QString Btn_AddAccess;
extern QString Btn_DeleteAccess;
extern QString Btn_ViewCard;
extern QString Btn_ClearCard;
extern QString Btn_SettingManangerCard;
extern QString Btn_NewAccessFile;
extern QString Btn_OpenAccessFile;
extern QString Btn_SaveAccessFile;
extern QString Btn_SaveAsAccessFile;
extern QString Btn_Importfromdevice;
extern QString Btn_ImportfromFile;
extern QString Btn_DownloadFile;
extern QString Btn_AccessFileAdd;
extern QString Btn_AccessFileDelete;
extern QString Btn_ClearFileCard;
extern QString Btn_OnlineCheck;
extern QString Btn_Diagnose;
extern QString Btn_PrintDebug;
extern QString Btn_ExportDebug;
extern QString Btn_StartTrace;
extern QString Btn_StopTrace;
extern QString Btn_ClearTrace;
extern QString Btn_PrintTrace;
extern QString Btn_ExportTrace;

// Menus, pages, group boxes and panels
extern QString Label_PageInfo;
extern QString Label_PageParam;
extern QString Label_PageNameList;
extern QString Label_PageAccess;
extern QString Label_PageDebug;
extern QString Label_PageTrace;
extern QString Label_GBDeviceInfo;
extern QString Label_GBInstallInfo;
extern QString Label_GBDevParam;
extern QString Label_GBNameListConfigPanel;
extern QString Label_AccessPager_Device;
extern QString Label_AccessPager_File;
extern QString Label_GB_CardList;
extern QString Label_MM_File;
extern QString Label_MM_Setting;
extern QString Label_MM_Help;
extern QString Label_MM_File_New;
extern QString Label_MM_File_Open;
extern QString Label_MM_File_Save;
extern QString Label_MM_File_SaveAs;
extern QString Label_MM_File_Exit;
extern QString Label_MM_Setting_Com;
extern QString Label_MM_Setting_Language;
extern QString Label_MM_Help_Content;
extern QString Label_MM_Help_ViewLog;
extern QString Label_PageAdvParam;

// Field captions and their explanations, and other labels
extern QString Label_ComPort;
// Most captions below come as a Label_P and a Label_F variable that share the rest of the name,
// such as Label_PMonitorTiming and Label_FMonitorTiming. Each is a separate keyed text with its
// own key, so a language file translates them independently.
extern QString Label_BaudRate;
extern QString Label_CardNo;
extern QString Label_UserCode;
extern QString Label_CardNoStart;
extern QString Label_CardCount;
extern QString Label_MasterCard_Add;
extern QString Label_MasterCard_Delete;
extern QString Label_TotalCardCount;
extern QString Label_MCardAdd;
extern QString Label_MCardDelete;
extern QString Label_PModel;
extern QString Label_PHardVersion;
extern QString Label_PSoftVersion;
extern QString Label_PSerialNo;
extern QString Label_PAccessControl;
extern QString Label_PAccessCardNumber;
extern QString Label_PWorkVoltage;
extern QString Label_PStandByVoltage;
extern QString Label_PProjectName;
extern QString Label_PBlockName;
extern QString Label_PDevUnLink;
extern QString Label_PDevLink;
extern QString Label_PMonitorTiming;
extern QString Label_PWaitTiming;
extern QString Label_PTalkTiming;
extern QString Label_PUnLockTiming;
extern QString Label_PMonSpeak;
extern QString Label_PMonUnlock;
extern QString Label_PUnLockRelay;
extern QString Label_FMonitorTiming;
extern QString Label_FWaitTiming;
extern QString Label_FTalkTiming;
extern QString Label_FUnLockTiming;
extern QString Label_FMonSpeak;
extern QString Label_FMonUnlock;
extern QString Label_FUnLockRelay;
extern QString Label_PRestoreToDefault;
extern QString Label_PDownLoadParam;
extern QString Label_PMainPanel;
extern QString Label_PExtendPanel1;
extern QString Label_PExtendPanel2;
extern QString Label_PCancelBtn;
extern QString Label_PManageBtn;
extern QString Label_PUserCodeStart;
extern QString Label_ChkGMButton;
extern QString Label_FBackupToFile;
extern QString Label_FRestoreFromFile;
extern QString Label_FAddCard;
extern QString Label_FDeleteCard;
extern QString Label_FViewCard;
extern QString Label_ClearCard;
extern QString Label_FSetMasterCard;
extern QString Label_FAccessOperationNote;
extern QString Label_PCurrFileName;
extern QString Label_PQuickScanInput;
extern QString Label_PUserCode;
extern QString Label_PCardNo;
extern QString Label_PTotalCardCount;
extern QString Label_Chk_ScanFromDevice;
// "Verify" of both access sub-pages: card writes are read back and compared.
extern QString Label_Chk_Verify;
extern QString Label_PDebugUserCode;
extern QString Label_PDoorplateMode;
extern QString Label_PToneSelect;
extern QString Label_PToneVolume;
extern QString Label_PDateMode;
extern QString Label_PTimeMode;
extern QString Label_PQP_DCC;
extern QString Label_PWorkingMode;
extern QString Label_FQP_DCC;
extern QString Label_FWorkingMode;
extern QString Label_FTimeMode;
extern QString Label_FDoorplateMode;
extern QString Label_FToneSelect;
extern QString Label_FToneVolume;
extern QString Label_FDateMode;
extern QString Label_PUnlockCode1;
extern QString Label_PUnlockCode2;
extern QString Label_PInputMode;
extern QString Label_PRoomTableMode;
extern QString Label_PCallCount;
extern QString Label_PSuccCallCount;
extern QString Label_PUnlockCount;
extern QString Label_PAddress;
extern QString Label_PLanguage;
extern QString Label_FUnlockCode1;
extern QString Label_FUnlockCode2;
extern QString Label_FInputMode;
extern QString Label_FRoomTableMode;
extern QString Label_FCallCount;
extern QString Label_FSuccCallCount;
extern QString Label_FUnlockCount;
extern QString Label_FAddress;
extern QString Label_FLanguage;
extern QString Label_PAdvRestoreToDefault;
extern QString Label_PDownLoadAdvParam;

// Option texts of combo boxes
extern QString Label_Disabled;
// Label_Disabled, Label_Enabled, Label_Disable and Label_Enable are four separate keyed texts, so
// a translation may word each pair differently even where the English is close.
extern QString Label_Enabled;
extern QString Label_Disable;
extern QString Label_Enable;
extern QString Label_EnableAndClose;
extern QString Label_EnableAndCloseIn5s;
extern QString Label_NormallyOpen;
extern QString Label_NormallyClose;
extern QString Label_RingOnce;
extern QString Label_RingTwice;
extern QString Label_RingThrice;
extern QString Label_CycleRing;
extern QString Label_RoomTableMode1;
extern QString Label_RoomTableMode2;
extern QString Label_DoorplateMode_0;
extern QString Label_DoorplateMode_1;
// The tone options are numbered from 1, while the DoorplateMode, DateMode, TimeMode, QP_DCC and
// WorkingMode options start at 0. If the options are listed in order, combo index 0 matches
// Label_ToneSelect_1 but Label_DateMode_0.
extern QString Label_ToneSelect_1;
extern QString Label_ToneSelect_2;
extern QString Label_ToneSelect_3;
extern QString Label_ToneSelect_4;
extern QString Label_ToneSelect_5;
extern QString Label_ToneSelect_6;
extern QString Label_ToneSelect_7;
extern QString Label_ToneSelect_8;
extern QString Label_ToneSelect_9;
extern QString Label_ToneSelect_10;
extern QString Label_ToneSelect_11;
extern QString Label_ToneSelect_12;
extern QString Label_DateMode_0;
extern QString Label_DateMode_1;
extern QString Label_TimeMode_0;
extern QString Label_TimeMode_1;
extern QString Label_QP_DCC_0;
extern QString Label_QP_DCC_1;
extern QString Label_WorkingMode_0;
extern QString Label_WorkingMode_1;
extern QString Label_WorkingMode_2;
extern QString Label_WorkingMode_3;
extern QString Label_WorkingMode_4;

// Names of the device's display languages
extern QString Label_Language1;
// Separate variables cannot be indexed by number. DeviceLanguageNames is the way to reach slot n,
// at position n minus 1; for example, slot 5 is element 4.
extern QString Label_Language2;
extern QString Label_Language3;
extern QString Label_Language4;
extern QString Label_Language5;
extern QString Label_Language6;
extern QString Label_Language7;
extern QString Label_Language8;
extern QString Label_Language9;
extern QString Label_Language10;
extern QString Label_Language11;
extern QString Label_Language12;
extern QString Label_Language13;

// Report texts
extern QString Label_TraceReport_Title;
// Report headings are read when a report is built, so a report printed after a language switch
// uses the new texts. The Fixed_ report headings further down do not follow the switch.
extern QString Label_TraceReport_Number;
extern QString Label_TraceReport_Time;
extern QString Label_TraceReport_Statu;
extern QString Label_TraceReport_SourceAddr;
extern QString Label_TraceReport_DestAddr;
extern QString Label_TraceReport_Code;
extern QString Label_TraceReport_CmdData;
extern QString Label_DiagnoseReport_Title;
extern QString Label_DiagnoseReport_UserCode;
extern QString Label_DiagnoseReport_RoomNo;
extern QString Label_DiagnoseReport_Name;
extern QString Label_DiagnoseReport_Online;
extern QString Label_DiagnoseReport_WorkVoltage;
extern QString Label_DiagnoseReport_StandByVoltage;
extern QString Label_DiagnoseReport_Dip;
extern QString Label_Report_Title;
extern QString Label_Report_Device;
extern QString Label_Report_Information;
extern QString Label_Report_Paramter;
extern QString Label_Report_ProjectName;
extern QString Label_Report_DeviceName;
extern QString Label_Report_Model;
extern QString Label_Report_HDVersion;
extern QString Label_Report_SoftVersion;
extern QString Label_Report_SerialNo;
extern QString Label_Report_WorkVoltage;
extern QString Label_Report_StandByVoltage;
extern QString Label_Report_MonitorTiming;
extern QString Label_Report_CameraSwitchTiming;
extern QString Label_Report_WaitTiming;
extern QString Label_Report_TalkTiming;
extern QString Label_Report_UnLockTiming;
extern QString Label_Report_MonSpeak;
extern QString Label_Report_MonUnLock;
extern QString Label_Report_Title2;
extern QString Label_Report_UserCode;
extern QString Label_Report_RoomNo;
extern QString Label_Report_NameLabel;
extern QString Label_Report_MonitorDip;
extern QString Label_Report_CallButton;
extern QString Label_OnlineReport_Title;
extern QString Label_OnlineReport_UserCode;
extern QString Label_OnlineReport_RoomNo;
extern QString Label_OnlineReport_Name;
extern QString Label_OnlineReport_MonitorDip;

// Printed reports: page footer, commissioning report, preview and menu item
extern QString Label_Report_Page;
extern QString Label_Report_Date;
extern QString Label_Report_User;
extern QString Label_Report_AdvParameter;
extern QString Label_Report_Tags;
extern QString Label_Report_Cards;
extern QString Label_Report_CardCount;
extern QString Label_Report_MCardAdd;
extern QString Label_Report_MCardDel;
extern QString Label_Report_BusScan;
extern QString Label_Report_ScanCancelled;
extern QString Label_Report_ExportPdf;
extern QString Label_Report_PdfFilter;
extern QString Label_MM_File_PrintReport;

// Grid column titles
extern QString Field_UserCode;
// Unlike the Fixed_ titles further down, these column titles change with the language. Code that
// finds a grid column by comparing its header text would stop matching after a switch, so finding
// columns by position holds across languages.
extern QString Field_CardNo;
extern QString Field_Selected;
extern QString Field_Query_NameListAddress;
extern QString Field_Query_NameListRoom;
extern QString Field_Query_NameListName;
extern QString Field_Query_NameListFDDIP;
extern QString Field_Query_NameListBtnIndex;
extern QString Field_Query_AccessUserCode;
extern QString Field_Query_AccessCardNo;
extern QString Field_Query_DebugAddress;
extern QString Field_Query_DebugRoomNo;
extern QString Field_Query_DebugName;
extern QString Field_Query_DebugFDDip;
extern QString Field_Query_DebugWorkVoltage;
extern QString Field_Query_DebugStandbyVoltage;
extern QString Field_Query_DebugOnline;
extern QString Field_Query_TraceNo;
extern QString Field_Query_TraceTraceTime;
extern QString Field_Query_TraceTransSucc;
extern QString Field_Query_TraceSrcAddr;
extern QString Field_Query_TraceDestAddr;
extern QString Field_Query_TraceTransCode;
extern QString Field_Query_TraceTransData;

// Language menu items
extern QString Language_English;
// These twelve menu names are keyed texts like the rest, so the language menu itself shows names
// in the loaded language. They are separate variables from the 13 device display-language names,
// Label_Language1 to Label_Language13.
extern QString Language_French;
extern QString Language_German;
extern QString Language_Italian;
extern QString Language_Portuguese;
extern QString Language_Spanish;
extern QString Language_Russian;
extern QString Language_Turkish;
extern QString Language_Slovak;
extern QString Language_Czech;
extern QString Language_ChineseSimplified;
extern QString Language_ChineseTraditional;

// Other
extern QString Tip_InputUserName;

// Column titles of the room table that have no key and always stay English.
inline const QString Fixed_UserCode = QStringLiteral("User Code");
// inline const gives one object shared by every translation unit that includes this header. A
// plain namespace-scope const would instead give each unit its own internal copy. QStringLiteral
// builds the string data at compile time.
inline const QString Fixed_Router = QStringLiteral("Router");
inline const QString Fixed_Gateway = QStringLiteral("Gateway");
// Report headings that stay English in every language.
inline const QString Fixed_ReportOnline = QStringLiteral("Online");
// These are const, so their addresses cannot be stored as the QString pointer that TKeyedText and
// TDeviceLanguageName hold without casting away const. No language load can replace them through
// those tables.
inline const QString Fixed_ReportWorkVoltage = QStringLiteral("Working Voltage");
inline const QString Fixed_ReportStandbyVoltage = QStringLiteral("Standby Voltage");
// The state texts of the debug grid's Online column, which the printed
// reports repeat; the exports and the command line use APP_Online and its kin.
inline const QString Fixed_StateOnline = QStringLiteral("Online");
// Fixed_StateOnline has the same text as Fixed_ReportOnline but is a separate constant, so editing
// one leaves the other unchanged. Code that compares a grid cell against a state text must use the
// Fixed_State constant that filled that cell.
inline const QString Fixed_StateOffline = QStringLiteral("Offline");
inline const QString Fixed_StateError = QStringLiteral("Error");

// A keyed text with its "%d" replaced by the number.
QString WithNumber(const QString &text, int number);
// A keyed text with each "%d" in turn replaced by the next number.
QString WithNumbers(const QString &text, std::initializer_list<int> numbers);

// The names of the device's display languages, Label_Language1 to
// Label_Language13, with their English names.
struct TDeviceLanguageName {
    // Points at one of the Label_LanguageN variables. A write through it replaces that variable's
    // text, the same as assigning the variable directly.
    QString *Text;
    // A plain C string, not a QString. Showing it needs a conversion such as QString::fromUtf8,
    // and it is available even while the slot's own Text is still empty.
    const char *EnglishName;
};
// extern gives this const span external linkage, which a namespace-scope const would otherwise
// lack. A span does not own its elements: it views a table defined elsewhere and carries that
// table's size. Loops should therefore use size() rather than a literal 13, and reading it from
// another file's static initializer has the same ordering rule as the texts.
extern const std::span<const TDeviceLanguageName> DeviceLanguageNames;

// One keyed text: its key as written in a language file and its variable.
struct TKeyedText {
    // Matching a language file against this table goes by this string, not by the C++ identifier
    // of the variable. Renaming a variable therefore leaves the file keys working as long as this
    // string is kept.
    const char *Key;
    // Writing through this pointer replaces the variable's text for every later reader. The loader
    // reaches each keyed text only through this pointer, so every entry must point at a variable
    // declared above.
    QString *Text;
};

// Every keyed text, in the order in which a language file is applied.
extern const std::span<const TKeyedText> KeyedTexts;

} // namespace Texts
