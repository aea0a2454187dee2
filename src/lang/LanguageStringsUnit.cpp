/*
 * Holds every user-visible text of the program as a global, changeable QString in the namespace
 * Texts, each initialised with its English wording. KeyedTexts pairs a key string with the address
 * of each text. Anything that walks that table can therefore replace texts by key, and code that
 * reads a variable later sees the new text. Widgets that already copied a text keep the old one
 * until they are set again. DeviceLanguageNames lists the captions of the device's display
 * languages beside fixed English names. WithNumber and WithNumbers fill the "%d" slots some texts
 * carry. Texts that carry "%1"-style slots are left to QString::arg.
 */
#include "LanguageStringsUnit.h"

namespace Texts
{

// Application title and splash screen
QString ApplicationTitle = QStringLiteral("ZAN64-Config");
// Like every text here, this one is a global QString built during this unit's static
// initialisation. Code in other units that runs before main should not rely on it having been
// constructed.
QString App_SplashAppName = QStringLiteral("QP-CONFIG For ZAN64");
QString App_SplashLoading = QStringLiteral("Loading...");

// Messages, status words and progress texts
QString APP_ErrorTitle = QStringLiteral("Error");
QString APP_ConfirmTitle = QStringLiteral("Confirm");
// The key in KeyedTexts is a separate string literal. Renaming a variable leaves its key
// unchanged, and changing a key requires every text file that uses the old key to change with it.
QString APP_Warnning = QStringLiteral("Warnning");
QString APP_UnNamed = QStringLiteral("UnNamed");
QString APP_Unknown = QStringLiteral("Unknown");
QString APP_Com = QStringLiteral("Com");
QString APP_Device = QStringLiteral("Device");
QString APP_ComConnected = QStringLiteral("Com Connected");
QString APP_ComDisConnected = QStringLiteral("Com Disconnected");
QString APP_DeviceConnected = QStringLiteral("Device Connected");
QString APP_DeviceDisConnected = QStringLiteral("Device Disconnected");
QString APP_DeviceOnlineError = QStringLiteral("The device not connected");
QString APP_NotReading = QStringLiteral("Not reading");
QString APP_DownloadSucc = QStringLiteral("Download success!");
QString APP_UploadSucc = QStringLiteral("Upload success!");
QString APP_Download = QStringLiteral("Download");
QString APP_Close = QStringLiteral("Close");
QString APP_Uploading = QStringLiteral("Uploading");
QString APP_Downloading = QStringLiteral("Downloading");
QString APP_DownloadFail = QStringLiteral("Download failed,Please try again!");
QString APP_UploadFail = QStringLiteral("Upload failed,Please try again!");
QString APP_ConfirmFileSave = QStringLiteral("The device data has changed,Do you want save?");
QString APP_ConfirmDeleteCard = QStringLiteral("Will delete this card,Whether to continue?");
QString APP_ConfirmDeleteCards = QStringLiteral("Will delete the selected cards,Whether to continue?");
QString APP_ConfirmClearCards = QStringLiteral("Will clear the list of all cards,Whether to continue?");
QString APP_DeleteComplete = QStringLiteral("Successed delete selected cards from device");
QString APP_NoSelectedCard = QStringLiteral("There no card selected");
QString APP_CardAddToDevice = QStringLiteral("This card is added to device");
QString APP_BackupComplete = QStringLiteral("Backup access data completed");
QString APP_RestoreSucc = QStringLiteral("Restore access data successed");
QString APP_ManageCardAddSucc = QStringLiteral("Successed set this manange card");
QString APP_CommunicationFailure = QStringLiteral("Communication Failure,Please try again!");
QString APP_CommError = QStringLiteral("Communication error!");
QString APP_AlreadyExistsCardType = QStringLiteral("Already Exists Card Type!");
QString APP_AlreadyExistsCardNo = QStringLiteral("This card No. already exist!");
QString APP_ManagementCardCanNotBeDeleted = QStringLiteral("Management Card can not be deleted!");
QString APP_CanNotChangeTheCardType = QStringLiteral("Can not change the card type!");
QString APP_CardNoLengthError = QStringLiteral("Card No. length must be 8!");
QString APP_CardNoMustBeNumber = QStringLiteral("Card No. must be composed of numbers!");
QString APP_CardNoRangeError = QStringLiteral("Card No. outside the normal range!");
QString APP_ConfirmClearAccessData =
    QStringLiteral("Will have to clear the access control data, Whether to continue?");
QString APP_ClearAccessDataSucc = QStringLiteral("The acccess data have been removed!");
QString APP_ClearAccessDataFail = QStringLiteral("Clear Access Data Failure,Please try again!");
QString APP_LoadAccessData = QStringLiteral("Do you want to load access card data?");
QString APP_ClearAccessData = QStringLiteral("Do you want clear current access card data?");
QString APP_InputCardNoPreFix = QStringLiteral("Please input the card No. prefix");
QString APP_CardCountError = QStringLiteral("The card count can't exceed 1000");
QString APP_NotSupportAccess = QStringLiteral("This device not support access");
QString APP_QuerySaveAccessFile = QStringLiteral("The access data changed,Do you want save?");
QString APP_Support = QStringLiteral("Support");
QString APP_NotSupport = QStringLiteral("Not Support");
// The "%d" slot is what WithNumber replaces, here with a count of cards.
QString APP_ImportAccessSucc = QStringLiteral("Import completed, %d cards added");
QString APP_InputCardNo = QStringLiteral("Please input card No.");
QString APP_InputMCard_Add = QStringLiteral("Please input master card(for add use)");
QString APP_MCard_AddLengthError = QStringLiteral("The master card(for add) length must be 8!");
QString APP_MCard_AddMustBeNumber = QStringLiteral("The master card(for add)  must be composed of numbers!");
QString APP_MCard_AddRangeError = QStringLiteral("The master card(for add)  outside the normal range!");
QString APP_InputMCard_Del = QStringLiteral("Please input master card(for del use)");
QString APP_MCard_DelLengthError = QStringLiteral("The master card no. should be 8-digit!");
QString APP_MCard_DelMustBeNumber = QStringLiteral("The master card(for add)  must be composed of numbers!");
QString APP_MCard_DelRangeError = QStringLiteral("The master card(for add)  outside the normal range!");
QString APP_MCardSameError = QStringLiteral("The master card can't be same");
QString APP_MaxCardError = QStringLiteral("The card count must be less than 1000!");
QString APP_UserManageCardSameError = QStringLiteral("The user card can't be same as master card!");
QString APP_InvalidFile = QStringLiteral("Invalid file");
QString APP_UploadingDevProperty = QStringLiteral("Uploading device property....");
QString APP_UploadingProjectName = QStringLiteral("Uploading project name");
QString APP_UploadingDeviceName = QStringLiteral("Uploading device name");
QString APP_UploadingBtnMap = QStringLiteral("Uploading button map");
// One "%d", filled by WithNumber. Any translation must keep the "%d" for the number to appear.
QString APP_UploadingNameList = QStringLiteral("Uploading name list %d");
QString APP_BtnCountExceed = QStringLiteral("Invalid,out of system range (32 flats Max)");
QString APP_Online = QStringLiteral("Online");
QString APP_Offline = QStringLiteral("Offline");
QString APP_ReadError = QStringLiteral("Error");
QString APP_NoneButton = QStringLiteral("Invalid!!! Pre-setting panel is neccessary");
QString APP_BtnPosDuplicate = QStringLiteral("The button position duplicate!");
QString APP_NameRoomNoLengthExceed =
    QStringLiteral("Warning,total length of roomno plus the name can't exceed 18 letters");
QString APP_ReadNewDevice = QStringLiteral("Find a new device,read all info of this device or not?");
// The number goes inside the brackets through WithNumber's "%d" replacement.
QString APP_BtnPosIndex = QStringLiteral("[BUTTON-%d]");
QString APP_Succ = QStringLiteral("Success");
QString APP_Fail = QStringLiteral("Fail");
QString APP_Test = QStringLiteral("Test");
QString APP_None = QStringLiteral("None");
QString APP_StopTraceAgain = QStringLiteral("Stop trace failed,Please try again!");
QString APP_InvalidDeviceLink = QStringLiteral("Invalid device model,Please connect valid device");
QString APP_ConfirmUpdateNameListToFD = QStringLiteral("Do you want update all the device now?");

// Room table page
QString APP_NamelessRoomsNotSent = QStringLiteral("%d rows without a name are not sent");
// One "%d" for the number of rows, filled by WithNumber.
QString APP_ConfirmReplaceRooms =
    QStringLiteral("Replace the %d rows of the room table with the rows of the file?");
// The "%d" takes the number of rows that are not valid.
QString APP_ImportRoomsFailed = QStringLiteral("Nothing was imported, %d rows of the file are not valid:");
// The range 0 to 207 is written into the wording rather than filled in. If the accepted range of
// the mode changes, this text and each translation of it must change as well.
QString APP_RoomTableModeInvalid =
    QStringLiteral("Room Table Mode must be one of its items or a number from 0 to 207");

// Parameter and text checks before anything is sent or opened
QString APP_ParamOutOfRange = QStringLiteral("%1: %2 is out of range (%3 to %4)");
// "%1" is a QString::arg slot. WithNumbers searches only for "%d" and leaves it untouched.
QString APP_ParamListEmpty = QStringLiteral("%1: the device's list is empty");
// Has no slot: the values that could not be shown are not part of this text.
QString APP_FileValuesOutOfRange = QStringLiteral("The file was not opened: it holds values the pages cannot show.");
// Three arg slots in order: a quoted text, a code page number and the characters that page cannot
// carry.
QString APP_TextNotInCodePage = QStringLiteral("\"%1\" holds characters that code page %2 cannot carry: %3");
// Two arg slots: a field caption and a required length.
QString APP_CodeLengthRequired = QStringLiteral("%1 must be %2 characters long; the advanced parameters were not sent.");
QString APP_LanguageNotCarried = QStringLiteral("This door station (parameter version 0) has no language setting: Language cannot be written.");
QString APP_OnlyBasicParamsWritten = QStringLiteral("The basic parameters were written; the advanced parameters were not.");
QString APP_IncompleteParamReply = QStringLiteral("The door station's reply lacked parameters; nothing was written.");

// Access cards
QString APP_CardListNotSent = QStringLiteral("Nothing was sent: the card list has errors.");
// Follows a shortened list; the "%d" takes the number of entries not shown.
QString APP_CardListMoreErrors = QStringLiteral("... and %d more");
// The "%d" counts the rounds of resending, and the text ends in a colon, ready for lines that
// follow it.
QString APP_CardsDoNotMatch =
    QStringLiteral("The device's cards do not match the list after %d rounds of resending:");
// Two "%d" slots, filled left to right by WithNumbers: {12, 15} gives "Read 12 of 15 cards
// announced by the device."
QString APP_CardsReadOfAnnounced = QStringLiteral("Read %d of %d cards announced by the device.");
QString APP_ConfirmClearDeviceCards =
    QStringLiteral("The list holds no cards. Clear all cards of the device?");
QString APP_DeviceKeepsCards = QStringLiteral("Nothing was sent: the device keeps its cards.");
QString APP_DeviceCardsCleared = QStringLiteral("The device's cards were cleared.");
QString APP_CardsNotReadBack = QStringLiteral("The cards written could not be read back to check them:");
// One "%d" for the address being asked, through WithNumber.
QString APP_AskingAddress = QStringLiteral("Asking address %d...");
QString APP_TraceStartRefused = QStringLiteral("The door station did not acknowledge Start Trace.");
// The "%d" takes the number of lines dropped.
QString APP_LogLinesDropped = QStringLiteral("%d older lines were dropped; the log keeps the latest lines.");

// Serial ports, the serial link's self-check and the help file
QString APP_PortPresent = QStringLiteral("present");
QString APP_PortAbsent = QStringLiteral("not present");
// Ends in the single character "…", not three dots, so its length is the number of letters plus
// one.
QString Label_OtherDevice = QStringLiteral("Other device…");
// "%1" is filled by QString::arg, here with a device path or name.
QString APP_NotSerialDevice = QStringLiteral("%1 is not a serial device");
// Ends in a colon, ready for the list of places that follows.
QString APP_HelpFileMissing = QStringLiteral("The help file %1 was not found. It was looked for in:");
QString APP_HelpViewerMissing = QStringLiteral("No program could open the help file %1. Install a PDF viewer.");
QString APP_DoctorPassed = QStringLiteral("OK");
QString APP_DoctorFailed = QStringLiteral("FAILED");
// The two texts share the slot "%1", so one arg call fills either of them.
QString APP_DoctorDeviceExists = QStringLiteral("%1 exists");
QString APP_DoctorDeviceMissing = QStringLiteral("%1 does not exist");
QString APP_DoctorHintPlugIn =
    QStringLiteral("plug in the adapter, or choose its port: zan64ctl ports lists what is plugged in");
QString APP_DoctorMayOpen = QStringLiteral("You may open %1");
// Four arg slots. arg fills the lowest-numbered slot first, so the caller's order of arguments
// decides which value lands in which position inside the parentheses.
QString APP_DoctorMayNotOpen = QStringLiteral("You may not open %1 (%2 %3:%4)");
// "%1" appears twice. QString::arg replaces every occurrence of the lowest-numbered slot at once,
// so a single argument fills both, and the next argument fills "%2".
QString APP_DoctorHintJoinGroup =
    QStringLiteral("join the group %1: sudo usermod -aG %1 %2, then log out and in again");
QString APP_DoctorHintNewSession =
    QStringLiteral("you are in the group %1, but this session is not yet: log out and in again");
QString APP_DoctorHintPermissions =
    QStringLiteral("give your user read and write access to %1 (for example with a udev rule)");
QString APP_DoctorNotHeld = QStringLiteral("No other program holds %1");
QString APP_DoctorHeldBy = QStringLiteral("%1 is held by %2");
QString APP_DoctorHeldUnknown = QStringLiteral("%1 is held by another program");
QString APP_DoctorProcess = QStringLiteral("%1 (process %2)");
QString APP_DoctorHintHeld = QStringLiteral("close that program and try again");
QString APP_DoctorOpenFailed = QStringLiteral("%1 cannot be opened: %2");
// The bit rate 9615 is written into these texts and in the hint below, not filled in, so a change
// of rate has to be made in all three.
QString APP_DoctorBitRate = QStringLiteral("%1 accepts 9615 bit/s");
QString APP_DoctorBitRateRefused = QStringLiteral("%1 does not accept 9615 bit/s");
QString APP_DoctorHintBitRate = QStringLiteral("use an adapter whose driver sets any bit rate (FTDI, CP210x, CH34x)");
QString APP_DoctorLowLatencyOn = QStringLiteral("Low latency is on");
// The 16 ms figure is fixed in the wording.
QString APP_DoctorLowLatencyOff = QStringLiteral("Low latency is off: every reply waits up to 16 ms");
// "%1" is filled with the port name by arg.
QString APP_DoctorHintLowLatency = QStringLiteral("turn it on: sudo setserial %1 low_latency");
QString APP_DoctorLowLatencyNotSupported = QStringLiteral("Low latency: not supported by this driver");
// Two arg slots, the model and the parameter version, in that order.
QString APP_DoctorStation = QStringLiteral("A door station answers: model %1, parameter version %2");
QString APP_DoctorNoModel = QStringLiteral("A door station answers the bus request but does not report its model");
QString APP_DoctorNoStation = QStringLiteral("No door station answers the bus request");
QString APP_DoctorHintNoStation =
    QStringLiteral("check the RS-485 wiring (A to A, B to B) and the door station's power");

// Has the same English wording as Btn_OpenAccessFile but its own key, so the two can be translated
// differently.
QString Btn_OpenTrace = QStringLiteral("Open");
QString Title_OpenTrace = QStringLiteral("Open Trace");
QString Label_PTraceFilter = QStringLiteral("Filter");
QString Label_PTraceStation = QStringLiteral("Station");
QString Field_Query_TraceSrcRooms = QStringLiteral("Source Rooms");
QString Field_Query_TraceDestRooms = QStringLiteral("Destination Rooms");
QString Field_Query_TraceCodeName = QStringLiteral("Code Name");
QString Field_TraceCountAddress = QStringLiteral("Address");
QString Field_TraceCountTransfers = QStringLiteral("Transfers");
QString Field_TraceCountFailed = QStringLiteral("Not Success");

// Dialog titles
QString Title_ComSetting = QStringLiteral("Com Setting");
QString Title_InputCard = QStringLiteral("Input Card");
QString Title_BatchInputCard = QStringLiteral("Batch Input Card");
QString Title_CardView = QStringLiteral("Card View");
QString Title_MCardSetting = QStringLiteral("Setting Manage Card");

// Buttons
QString Btn_OK = QStringLiteral("OK");
// Has one key shared by every dialog that reads this variable. A translation applies to all of
// them at once.
QString Btn_Cancel = QStringLiteral("Cancel");
QString Btn_Delete = QStringLiteral("Delete");
QString Btn_SelAll = QStringLiteral("Select All");
QString Btn_UnSelAll = QStringLiteral("Unselect All");
QString Btn_Insert = QStringLiteral("Insert");
QString Btn_Edit = QStringLiteral("Edit");
QString Btn_ClearTags = QStringLiteral("Clear Tags");
QString Btn_DownloadTags = QStringLiteral("Download Tags");
QString Btn_Upload = QStringLiteral("Upload");
QString Btn_UploadHint = QStringLiteral("To upload all informations from device and display");
QString Btn_ResetParams = QStringLiteral("Restore To Default");
QString Btn_ParameterDownload = QStringLiteral("Download Parameter");
QString Btn_AutoGrid = QStringLiteral("Button Auto Position");
QString Btn_ClearNameList = QStringLiteral("Clear Call Button");
QString Btn_ImportNameList = QStringLiteral("Import Name List");
QString Btn_ExportNameList = QStringLiteral("Export Name List");
QString Btn_SortByRoomNo = QStringLiteral("Sort By RoomNo");
QString Btn_SortByName = QStringLiteral("Sort By Name");
QString Btn_Print = QStringLiteral("Print");
// The run of spaces is part of the text and is kept as written.
QString Btn_DownloadMap = QStringLiteral("Download        Button Positions");
QString Btn_DownloadNameList = QStringLiteral("Download NameList");
QString Btn_BackupAccess = QStringLiteral("Backup to File");
QString Btn_RestoreAccess = QStringLiteral("Restore From File");
QString Btn_AddAccess = QStringLiteral("Add Card");
QString Btn_DeleteAccess = QStringLiteral("Delete Card");
QString Btn_ViewCard = QStringLiteral("View Card");
QString Btn_ClearCard = QStringLiteral("Clear Card");
QString Btn_SettingManangerCard = QStringLiteral("Setup Master Card");
QString Btn_NewAccessFile = QStringLiteral("New");
QString Btn_OpenAccessFile = QStringLiteral("Open");
QString Btn_SaveAccessFile = QStringLiteral("Save");
QString Btn_SaveAsAccessFile = QStringLiteral("Save As");
QString Btn_Importfromdevice = QStringLiteral("Append From Device");
QString Btn_ImportfromFile = QStringLiteral("Append From File");
QString Btn_DownloadFile = QStringLiteral("Download To Device");
QString Btn_AccessFileAdd = QStringLiteral("Add");
QString Btn_AccessFileDelete = QStringLiteral("Delete");
QString Btn_ClearFileCard = QStringLiteral("Clear All");
QString Btn_OnlineCheck = QStringLiteral("Online Check ");
QString Btn_Diagnose = QStringLiteral("Diagnose");
QString Btn_PrintDebug = QStringLiteral("Print");
QString Btn_ExportDebug = QStringLiteral("Export");
QString Btn_StartTrace = QStringLiteral("Start Trace");
QString Btn_StopTrace = QStringLiteral("Stop Trace");
QString Btn_ClearTrace = QStringLiteral("Clear Trace");
QString Btn_PrintTrace = QStringLiteral("Print");
QString Btn_ExportTrace = QStringLiteral("Export");

// Menus, pages, group boxes and panels
QString Label_PageInfo = QStringLiteral("Information");
QString Label_PageParam = QStringLiteral("Parameter");
QString Label_PageNameList = QStringLiteral("NameList");
QString Label_PageAccess = QStringLiteral("Access Control");
QString Label_PageDebug = QStringLiteral("Debug");
QString Label_PageTrace = QStringLiteral("Trace");
QString Label_GBDeviceInfo = QStringLiteral("Device Information");
QString Label_GBInstallInfo = QStringLiteral("Installer’s Information Tags");
QString Label_GBDevParam = QStringLiteral("Device Parameter");
QString Label_GBNameListConfigPanel = QStringLiteral("Panel Config");
QString Label_AccessPager_Device = QStringLiteral("Device Operation");
QString Label_AccessPager_File = QStringLiteral("File Operation");
QString Label_GB_CardList = QStringLiteral("Card List");
// In Qt menu texts, "&" marks the next letter as the keyboard mnemonic; the "&" itself is not
// shown. Translations must keep an "&" before a letter of their own wording.
QString Label_MM_File = QStringLiteral("&File");
QString Label_MM_Setting = QStringLiteral("&Setting");
QString Label_MM_Help = QStringLiteral("&Help");
QString Label_MM_File_New = QStringLiteral("&New");
QString Label_MM_File_Open = QStringLiteral("&Open");
QString Label_MM_File_Save = QStringLiteral("&Save");
// The "..." after the caption is part of the text, not a slot.
QString Label_MM_File_SaveAs = QStringLiteral("&Save As...");
QString Label_MM_File_Exit = QStringLiteral("&Exit");
QString Label_MM_Setting_Com = QStringLiteral("&Com");
QString Label_MM_Setting_Language = QStringLiteral("&Language");
QString Label_MM_Help_Content = QStringLiteral("&Content");
QString Label_MM_Help_ViewLog = QStringLiteral("&View Log");
QString Label_PageAdvParam = QStringLiteral("Advance");

// Field captions and their explanations, and other labels
QString Label_ComPort = QStringLiteral("Com Port:");
QString Label_BaudRate = QStringLiteral("Baud Rate:");
QString Label_CardNo = QStringLiteral("Card No.:");
QString Label_UserCode = QStringLiteral("User Code:");
QString Label_CardNoStart = QStringLiteral("Card No. Start:");
QString Label_CardCount = QStringLiteral("Card Count:");
QString Label_MasterCard_Add = QStringLiteral("Master Card (for Add):");
QString Label_MasterCard_Delete = QStringLiteral("Master Card (for Delete):");
QString Label_TotalCardCount = QStringLiteral("Total Card Count:");
QString Label_MCardAdd = QStringLiteral("Card For Add:");
QString Label_MCardDelete = QStringLiteral("Card For Delete:");
QString Label_PModel = QStringLiteral("Model");
QString Label_PHardVersion = QStringLiteral("Hardware Version");
QString Label_PSoftVersion = QStringLiteral("Software Version");
QString Label_PSerialNo = QStringLiteral("Serial No.");
QString Label_PAccessControl = QStringLiteral("Access Control");
// Each caption keeps its own key, so a language file may correct a caption without touching the
// others.
QString Label_PAccessCardNumber = QStringLiteral("Access Card Numberc");
QString Label_PWorkVoltage = QStringLiteral("Access Card Number");
QString Label_PStandByVoltage = QStringLiteral("Standby Voltage");
QString Label_PProjectName = QStringLiteral("Project Name");
QString Label_PBlockName = QStringLiteral("Block Name");
QString Label_PDevUnLink = QStringLiteral("Please connect device");
QString Label_PDevLink = QStringLiteral("Device connected");
QString Label_PMonitorTiming = QStringLiteral("Monitor Timing");
QString Label_PWaitTiming = QStringLiteral("Wait Timing");
QString Label_PTalkTiming = QStringLiteral("Talk Timing");
QString Label_PUnLockTiming = QStringLiteral("Unlock Timing");
QString Label_PMonSpeak = QStringLiteral("Mon Speak");
QString Label_PMonUnlock = QStringLiteral("Mon Unlock");
QString Label_PUnLockRelay = QStringLiteral("Unlock Relay");
QString Label_FMonitorTiming = QStringLiteral("To set Limitation of Monitoring operation.");
QString Label_FWaitTiming = QStringLiteral("To set called Monitor’s wait and ring time.");
QString Label_FTalkTiming = QStringLiteral("To set Limitation of Monitor’s talking operation.");
QString Label_FUnLockTiming = QStringLiteral("To set how long the door keeps open after unlock.");
QString Label_FMonSpeak = QStringLiteral("To enable Monitor speak to Door Station in Monitoring.");
QString Label_FMonUnlock = QStringLiteral("To enable Monitor open the door in Monitoring.");
QString Label_FUnLockRelay = QStringLiteral("To select the unlock relay dry contact type.");
QString Label_PRestoreToDefault = QStringLiteral("Retrieve default value of listed parameters");
QString Label_PDownLoadParam = QStringLiteral("Download all listed parameters to online Device");
QString Label_PMainPanel = QStringLiteral("Main Panel");
QString Label_PExtendPanel1 = QStringLiteral("Extend Panel 1");
QString Label_PExtendPanel2 = QStringLiteral("Extend Panel 2");
QString Label_PCancelBtn = QStringLiteral("Cancel Button");
QString Label_PManageBtn = QStringLiteral("Manage Button");
QString Label_PUserCodeStart = QStringLiteral("User Code Start");
QString Label_ChkGMButton = QStringLiteral("Control Button");
QString Label_FBackupToFile = QStringLiteral("To upload card data from device and save to a backup file.");
QString Label_FRestoreFromFile =
    QStringLiteral("To select a card data backup file and download, note that old cards will be lost!");
QString Label_FAddCard = QStringLiteral("To add User Cards to device directly.");
QString Label_FDeleteCard = QStringLiteral("To delete User Cards from device directly.");
QString Label_FViewCard = QStringLiteral("To view the User Cards information.");
QString Label_ClearCard = QStringLiteral("To clear User Cards of device, please be careful.");
QString Label_FSetMasterCard = QStringLiteral("To display and change Master Cards of device.");
QString Label_FAccessOperationNote = QStringLiteral("Note:   Device must be connected before operation!");
QString Label_PCurrFileName = QStringLiteral("Current File Name:");
QString Label_PQuickScanInput = QStringLiteral("Quick Scan Input");
QString Label_PUserCode = QStringLiteral("User Code");
QString Label_PCardNo = QStringLiteral("Card No.");
QString Label_PTotalCardCount = QStringLiteral("Total Card Count:");
QString Label_Chk_ScanFromDevice = QStringLiteral("Scan From Device");
QString Label_Chk_Verify = QStringLiteral("Verify");
QString Label_PDebugUserCode = QStringLiteral("User Code");
QString Label_PDoorplateMode = QStringLiteral("Doorplate Mode");
QString Label_PToneSelect = QStringLiteral("Tone Select");
QString Label_PToneVolume = QStringLiteral("Tone Volume");
QString Label_PDateMode = QStringLiteral("Date Mode");
QString Label_PTimeMode = QStringLiteral("Time Mode");
QString Label_PQP_DCC = QStringLiteral("QP-DCC");
QString Label_PWorkingMode = QStringLiteral("Working Mode");
QString Label_FQP_DCC = QStringLiteral("To set QP-DCC");
QString Label_FWorkingMode = QStringLiteral("To set Doorplate Mode");
QString Label_FTimeMode = QStringLiteral("To set DS-NT Talking");
QString Label_FDoorplateMode = QStringLiteral("To set Tone volume");
QString Label_FToneSelect = QStringLiteral("To set NameList display mode");
QString Label_FToneVolume = QStringLiteral("To set working mode");
QString Label_FDateMode = QStringLiteral("To set display mode");
QString Label_PUnlockCode1 = QStringLiteral("Unlock Code 1");
QString Label_PUnlockCode2 = QStringLiteral("Unlock Code 2");
QString Label_PInputMode = QStringLiteral("Input Mode");
QString Label_PRoomTableMode = QStringLiteral("Room Table Mode");
QString Label_PCallCount = QStringLiteral("Call Count");
QString Label_PSuccCallCount = QStringLiteral("Succeed Call Count");
QString Label_PUnlockCount = QStringLiteral("Unlock Count");
QString Label_PAddress = QStringLiteral("Address");
QString Label_PLanguage = QStringLiteral("Language");
QString Label_FUnlockCode1 = QStringLiteral("To set unlock code 1");
QString Label_FUnlockCode2 = QStringLiteral("To set unlock code 2");
QString Label_FInputMode = QStringLiteral("To set input mode");
QString Label_FRoomTableMode = QStringLiteral("To set roome table mode");
QString Label_FCallCount = QStringLiteral("The total count of call");
QString Label_FSuccCallCount = QStringLiteral("The total count of succeed call");
QString Label_FUnlockCount = QStringLiteral("The total count of unlock");
QString Label_FAddress = QStringLiteral("The DS address");
QString Label_FLanguage = QStringLiteral("The interface language");
QString Label_PAdvRestoreToDefault = QStringLiteral("Retrieve default value of listed parameters");
QString Label_PDownLoadAdvParam = QStringLiteral("Download all listed parameters to online device");

// Option texts of combo boxes
QString Label_Disabled = QStringLiteral("Disabled");
QString Label_Enabled = QStringLiteral("Enabled");
// Label_Disable and Label_Enable have the same wording as Label_QP_DCC_0 and Label_QP_DCC_1 below,
// but with separate keys, so each list can be translated on its own.
QString Label_Disable = QStringLiteral("Disable");
QString Label_Enable = QStringLiteral("Enable");
QString Label_EnableAndClose = QStringLiteral("Enable and close");
QString Label_EnableAndCloseIn5s = QStringLiteral("Enable and close in 5s");
QString Label_NormallyOpen = QStringLiteral("Normally Open");
QString Label_NormallyClose = QStringLiteral("Normally Close");
QString Label_RingOnce = QStringLiteral("Ring Once");
QString Label_RingTwice = QStringLiteral("Ring Twice");
QString Label_RingThrice = QStringLiteral("Ring Thrice");
QString Label_CycleRing = QStringLiteral("Cycle Ring");
// The two room table mode items. The position of an item in its list is independent of its
// wording.
QString Label_RoomTableMode1 = QStringLiteral("use room table and default rule");
QString Label_RoomTableMode2 = QStringLiteral("use room table only");
QString Label_DoorplateMode_0 = QStringLiteral("Call on two keys press");
QString Label_DoorplateMode_1 = QStringLiteral("Call on two keys press and \"#\" key press");
QString Label_ToneSelect_1 = QStringLiteral("Tone 1");
QString Label_ToneSelect_2 = QStringLiteral("Tone 2");
QString Label_ToneSelect_3 = QStringLiteral("Tone 3");
QString Label_ToneSelect_4 = QStringLiteral("Tone 4");
QString Label_ToneSelect_5 = QStringLiteral("Tone 5");
QString Label_ToneSelect_6 = QStringLiteral("Tone 6");
QString Label_ToneSelect_7 = QStringLiteral("Tone 7");
QString Label_ToneSelect_8 = QStringLiteral("Tone 8");
QString Label_ToneSelect_9 = QStringLiteral("Tone 9");
QString Label_ToneSelect_10 = QStringLiteral("Tone 10");
QString Label_ToneSelect_11 = QStringLiteral("Tone 11");
QString Label_ToneSelect_12 = QStringLiteral("Tone 12");
QString Label_DateMode_0 = QStringLiteral("D-M-Y");
QString Label_DateMode_1 = QStringLiteral("M-D-Y");
QString Label_TimeMode_0 = QStringLiteral("24-Hour");
QString Label_TimeMode_1 = QStringLiteral("12-Hour");
// Its own key, apart from Label_Disable, with the same English text.
QString Label_QP_DCC_0 = QStringLiteral("Disable");
QString Label_QP_DCC_1 = QStringLiteral("Enable");
QString Label_WorkingMode_0 = QStringLiteral("Normal");
QString Label_WorkingMode_1 = QStringLiteral("DJ");
QString Label_WorkingMode_2 = QStringLiteral("BDU_Router");
QString Label_WorkingMode_3 = QStringLiteral("BDU_Gateway");
QString Label_WorkingMode_4 = QStringLiteral("BDU_IPG");

// Names of the device's display languages
QString Label_Language1;
// The thirteen Label_LanguageN variables have no initializer here. They are default-constructed,
// then get their text only if something assigns them through KeyedTexts.
QString Label_Language2;
QString Label_Language3;
QString Label_Language4;
QString Label_Language5;
QString Label_Language6;
QString Label_Language7;
QString Label_Language8;
QString Label_Language9;
QString Label_Language10;
QString Label_Language11;
QString Label_Language12;
QString Label_Language13;

// Report texts
QString Label_TraceReport_Title = QStringLiteral("Trace");
QString Label_TraceReport_Number = QStringLiteral("Number");
QString Label_TraceReport_Time = QStringLiteral("Time");
QString Label_TraceReport_Statu = QStringLiteral("Statu");
QString Label_TraceReport_SourceAddr = QStringLiteral("Source");
QString Label_TraceReport_DestAddr = QStringLiteral("Destination");
QString Label_TraceReport_Code = QStringLiteral("Code");
QString Label_TraceReport_CmdData = QStringLiteral("Command Data");
QString Label_DiagnoseReport_Title = QStringLiteral("Diagnose");
QString Label_DiagnoseReport_UserCode = QStringLiteral("User Code");
QString Label_DiagnoseReport_RoomNo = QStringLiteral("Room No.");
QString Label_DiagnoseReport_Name = QStringLiteral("Name");
QString Label_DiagnoseReport_Online = QStringLiteral("Online");
QString Label_DiagnoseReport_WorkVoltage = QStringLiteral("Working Voltage");
QString Label_DiagnoseReport_StandByVoltage = QStringLiteral("Standby Voltage");
QString Label_DiagnoseReport_Dip = QStringLiteral("Dip");
QString Label_Report_Title = QStringLiteral("DOOR STATION CONFIGURATION");
QString Label_Report_Device = QStringLiteral("Device");
QString Label_Report_Information = QStringLiteral("Information");
QString Label_Report_Paramter = QStringLiteral("Paramter");
QString Label_Report_ProjectName = QStringLiteral("Project Name");
QString Label_Report_DeviceName = QStringLiteral("Device Name");
QString Label_Report_Model = QStringLiteral("Model");
QString Label_Report_HDVersion = QStringLiteral("Hardware Version");
QString Label_Report_SoftVersion = QStringLiteral("Software Version");
QString Label_Report_SerialNo = QStringLiteral("Serial No.");
QString Label_Report_WorkVoltage = QStringLiteral("Working Voltage");
QString Label_Report_StandByVoltage = QStringLiteral("Standby Voltage");
QString Label_Report_MonitorTiming = QStringLiteral("Monitor Timing");
QString Label_Report_CameraSwitchTiming = QStringLiteral("Camera Switch Timing");
QString Label_Report_WaitTiming = QStringLiteral("Wait Timing");
QString Label_Report_TalkTiming = QStringLiteral("Talk Timing");
QString Label_Report_UnLockTiming = QStringLiteral("UnLock Timing");
QString Label_Report_MonSpeak = QStringLiteral("Mon Speak");
QString Label_Report_MonUnLock = QStringLiteral("Mon UnLock");
QString Label_Report_Title2 = QStringLiteral("USER CODE PROGRAMMING TABLE");
QString Label_Report_UserCode = QStringLiteral("User Code");
QString Label_Report_RoomNo = QStringLiteral("Room No.");
QString Label_Report_NameLabel = QStringLiteral("Name Label");
QString Label_Report_MonitorDip = QStringLiteral("Monitor Dip");
QString Label_Report_CallButton = QStringLiteral("Call Button");
QString Label_OnlineReport_Title = QStringLiteral("Online Check");
QString Label_OnlineReport_UserCode = QStringLiteral("User Code");
QString Label_OnlineReport_RoomNo = QStringLiteral("Room No.");
QString Label_OnlineReport_Name = QStringLiteral("Name");
QString Label_OnlineReport_MonitorDip = QStringLiteral("Monitor Dip");

// Printed reports: page footer, commissioning report, preview and menu item
QString Label_Report_Page = QStringLiteral("Page %d of %d");
QString Label_Report_Date = QStringLiteral("Date");
QString Label_Report_User = QStringLiteral("User");
QString Label_Report_AdvParameter = QStringLiteral("Advanced Parameter");
QString Label_Report_Tags = QStringLiteral("Installer Tags");
QString Label_Report_Cards = QStringLiteral("Access Cards");
QString Label_Report_CardCount = QStringLiteral("Card Count");
QString Label_Report_MCardAdd = QStringLiteral("Manager Card For Add");
QString Label_Report_MCardDel = QStringLiteral("Manager Card For Delete");
QString Label_Report_BusScan = QStringLiteral("Bus Scan");
// A full sentence, with no slot.
QString Label_Report_ScanCancelled = QStringLiteral("The scan was cancelled after the last row shown.");
QString Label_Report_ExportPdf = QStringLiteral("Export PDF");
// Follows the QFileDialog filter form: the words before the parentheses are shown, and the pattern
// inside them selects files. A translation may change the words but must keep "(*.pdf)".
QString Label_Report_PdfFilter = QStringLiteral("PDF File(*.pdf)");
// The "&" before R makes R the mnemonic in the menu.
QString Label_MM_File_PrintReport = QStringLiteral("Print &Report...");

// Grid column titles
QString Field_UserCode = QStringLiteral("User Code");
QString Field_CardNo = QStringLiteral("Card No.");
QString Field_Selected = QStringLiteral("Selected");
QString Field_Query_NameListAddress = QStringLiteral("Address");
QString Field_Query_NameListRoom = QStringLiteral("Room No.");
QString Field_Query_NameListName = QStringLiteral("Name");
QString Field_Query_NameListFDDIP = QStringLiteral("Dip");
QString Field_Query_NameListBtnIndex = QStringLiteral("Button Position");
QString Field_Query_AccessUserCode = QStringLiteral("User Code");
QString Field_Query_AccessCardNo = QStringLiteral("Card No.");
QString Field_Query_DebugAddress = QStringLiteral("User Code");
QString Field_Query_DebugRoomNo = QStringLiteral("Room No.");
QString Field_Query_DebugName = QStringLiteral("Name Lable");
QString Field_Query_DebugFDDip = QStringLiteral("Monitor Dip");
QString Field_Query_DebugWorkVoltage = QStringLiteral("Working Voltage");
QString Field_Query_DebugStandbyVoltage = QStringLiteral("Standby Voltage");
QString Field_Query_DebugOnline = QStringLiteral("Online");
QString Field_Query_TraceNo = QStringLiteral("No.");
QString Field_Query_TraceTraceTime = QStringLiteral("Time");
QString Field_Query_TraceTransSucc = QStringLiteral("Transfer Statu");
QString Field_Query_TraceSrcAddr = QStringLiteral("Source Address");
QString Field_Query_TraceDestAddr = QStringLiteral("Destination Address");
QString Field_Query_TraceTransCode = QStringLiteral("Command Code");
QString Field_Query_TraceTransData = QStringLiteral("Command Data");

// Language menu items
QString Language_English = QStringLiteral("English");
QString Language_French = QStringLiteral("French");
QString Language_German = QStringLiteral("German");
QString Language_Italian = QStringLiteral("Italian");
QString Language_Portuguese = QStringLiteral("Portuguese");
QString Language_Spanish = QStringLiteral("Spanish");
QString Language_Russian = QStringLiteral("Russian");
QString Language_Turkish = QStringLiteral("Turkish");
QString Language_Slovak = QStringLiteral("Slovak");
QString Language_Czech = QStringLiteral("Czech");
QString Language_ChineseSimplified = QStringLiteral("Chinese (Simplified)");
QString Language_ChineseTraditional = QStringLiteral("Chinese (Traditional)");

// Other
QString Tip_InputUserName = QStringLiteral("Please input user name");

// Pairs the address of each Label_LanguageN with a fixed English name. Holding the address rather
// than a copy means that a text assigned to the variable later is seen by anyone reading through
// this table. The order of the rows follows the numbering of the variables.
static const TDeviceLanguageName DeviceLanguageNameList[] = {
    {&Label_Language1, "English"},
    {&Label_Language2, "Frensh"},
    {&Label_Language3, "Spanish"},
    {&Label_Language4, "Italian"},
    {&Label_Language5, "German"},
    {&Label_Language6, "Dutch"},
    {&Label_Language7, "Portuguese"},
    {&Label_Language8, "Simplified Chinese"},
    {&Label_Language9, "Traditional chinese"},
    {&Label_Language10, "Greek"},
    {&Label_Language11, "Turkish"},
    {&Label_Language12, "Polish"},
    {&Label_Language13, "Russian"},
};
// A read-only view over the array, so users get its size and rows without seeing the array itself.
const std::span<const TDeviceLanguageName> DeviceLanguageNames = DeviceLanguageNameList;

// One row per text variable: a key string and the address of the variable it names, listed in the
// order the variables are defined. A lookup compares the key exactly as written, including any
// spaces inside the literal. A variable that is missing here keeps its English default, because
// nothing can reach it by key.
static const TKeyedText KeyedTextList[] = {
    {"ApplicationTitle", &ApplicationTitle},
    {"App_SplashAppName", &App_SplashAppName},
    {"App_SplashLoading", &App_SplashLoading},
    {"APP_ErrorTitle", &APP_ErrorTitle},
    {"APP_ConfirmTitle", &APP_ConfirmTitle},
    {"APP_Warnning", &APP_Warnning},
    {"APP_UnNamed", &APP_UnNamed},
    {"APP_Unknown", &APP_Unknown},
    {"APP_Com", &APP_Com},
    {"APP_Device", &APP_Device},
    {"APP_ComConnected", &APP_ComConnected},
    {"APP_ComDisConnected", &APP_ComDisConnected},
    {"APP_DeviceConnected", &APP_DeviceConnected},
    {"APP_DeviceDisConnected", &APP_DeviceDisConnected},
    {"APP_DeviceOnlineError", &APP_DeviceOnlineError},
    {"APP_NotReading", &APP_NotReading},
    {"APP_DownloadSucc", &APP_DownloadSucc},
    {"APP_UploadSucc", &APP_UploadSucc},
    {"APP_Download", &APP_Download},
    {"APP_Close", &APP_Close},
    {"APP_Uploading ", &APP_Uploading},
    {"APP_Downloading", &APP_Downloading},
    {"APP_DownloadFail", &APP_DownloadFail},
    {"APP_UploadFail", &APP_UploadFail},
    {"APP_ConfirmFileSave", &APP_ConfirmFileSave},
    {"APP_ConfirmDeleteCard", &APP_ConfirmDeleteCard},
    {"APP_ConfirmDeleteCards", &APP_ConfirmDeleteCards},
    {"APP_ConfirmClearCards", &APP_ConfirmClearCards},
    {"APP_DeleteComplete", &APP_DeleteComplete},
    {"APP_NoSelectedCard", &APP_NoSelectedCard},
    {"APP_CardAddToDevice", &APP_CardAddToDevice},
    {"APP_BackupComplete", &APP_BackupComplete},
    {"APP_RestoreSucc", &APP_RestoreSucc},
    {"APP_ManageCardAddSucc", &APP_ManageCardAddSucc},
    {"APP_CommunicationFailure", &APP_CommunicationFailure},
    {"APP_CommError", &APP_CommError},
    {"APP_AlreadyExistsCardType", &APP_AlreadyExistsCardType},
    {"APP_AlreadyExistsCardNo", &APP_AlreadyExistsCardNo},
    {"APP_ManagementCardCanNotBeDeleted", &APP_ManagementCardCanNotBeDeleted},
    {"APP_CanNotChangeTheCardType", &APP_CanNotChangeTheCardType},
    {"APP_CardNoLengthError", &APP_CardNoLengthError},
    {"APP_CardNoMustBeNumber", &APP_CardNoMustBeNumber},
    {"APP_CardNoRangeError", &APP_CardNoRangeError},
    {"APP_ConfirmClearAccessData", &APP_ConfirmClearAccessData},
    {"APP_ClearAccessDataSucc", &APP_ClearAccessDataSucc},
    {"APP_ClearAccessDataFail", &APP_ClearAccessDataFail},
    {"APP_LoadAccessData", &APP_LoadAccessData},
    {"APP_ClearAccessData", &APP_ClearAccessData},
    {"APP_InputCardNoPreFix", &APP_InputCardNoPreFix},
    {"APP_CardCountError", &APP_CardCountError},
    {"APP_NotSupportAccess", &APP_NotSupportAccess},
    {"APP_QuerySaveAccessFile", &APP_QuerySaveAccessFile},
    {"APP_Support", &APP_Support},
    {"APP_NotSupport", &APP_NotSupport},
    {"APP_ImportAccessSucc", &APP_ImportAccessSucc},
    {"APP_InputCardNo", &APP_InputCardNo},
    {"APP_InputMCard_Add", &APP_InputMCard_Add},
    {"APP_MCard_AddLengthError", &APP_MCard_AddLengthError},
    {"APP_MCard_AddMustBeNumber", &APP_MCard_AddMustBeNumber},
    {"APP_MCard_AddRangeError", &APP_MCard_AddRangeError},
    {"APP_InputMCard_Del", &APP_InputMCard_Del},
    {"APP_MCard_DelLengthError", &APP_MCard_DelLengthError},
    {"APP_MCard_DelMustBeNumber", &APP_MCard_DelMustBeNumber},
    {"APP_MCard_DelRangeError", &APP_MCard_DelRangeError},
    {"APP_MCardSameError", &APP_MCardSameError},
    {"APP_MaxCardError", &APP_MaxCardError},
    {"APP_UserManageCardSameError", &APP_UserManageCardSameError},
    {"APP_InvalidFile", &APP_InvalidFile},
    {"APP_UploadingDevProperty", &APP_UploadingDevProperty},
    {"APP_UploadingProjectName", &APP_UploadingProjectName},
    {"APP_UploadingDeviceName", &APP_UploadingDeviceName},
    {"APP_UploadingBtnMap", &APP_UploadingBtnMap},
    {"APP_UploadingNameList", &APP_UploadingNameList},
    {"APP_BtnCountExceed", &APP_BtnCountExceed},
    {"APP_Online", &APP_Online},
    {"APP_Offline", &APP_Offline},
    {"APP_ReadError", &APP_ReadError},
    {"APP_NoneButton", &APP_NoneButton},
    {"APP_BtnPosDuplicate", &APP_BtnPosDuplicate},
    {"APP_NameRoomNoLengthExceed", &APP_NameRoomNoLengthExceed},
    {"APP_ReadNewDevice", &APP_ReadNewDevice},
    {"APP_BtnPosIndex", &APP_BtnPosIndex},
    {"APP_Succ", &APP_Succ},
    {"APP_Fail", &APP_Fail},
    {"APP_Test", &APP_Test},
    {"APP_None", &APP_None},
    {"APP_StopTraceAgain", &APP_StopTraceAgain},
    {"APP_InvalidDeviceLink", &APP_InvalidDeviceLink},
    {"APP_ConfirmUpdateNameListToFD", &APP_ConfirmUpdateNameListToFD},
    {"APP_NamelessRoomsNotSent", &APP_NamelessRoomsNotSent},
    {"APP_ConfirmReplaceRooms", &APP_ConfirmReplaceRooms},
    {"APP_ImportRoomsFailed", &APP_ImportRoomsFailed},
    {"APP_RoomTableModeInvalid", &APP_RoomTableModeInvalid},
    {"APP_ParamOutOfRange", &APP_ParamOutOfRange},
    {"APP_ParamListEmpty", &APP_ParamListEmpty},
    {"APP_FileValuesOutOfRange", &APP_FileValuesOutOfRange},
    {"APP_TextNotInCodePage", &APP_TextNotInCodePage},
    {"APP_CodeLengthRequired", &APP_CodeLengthRequired},
    {"APP_LanguageNotCarried", &APP_LanguageNotCarried},
    {"APP_OnlyBasicParamsWritten", &APP_OnlyBasicParamsWritten},
    {"APP_IncompleteParamReply", &APP_IncompleteParamReply},
    {"APP_CardListNotSent", &APP_CardListNotSent},
    {"APP_CardListMoreErrors", &APP_CardListMoreErrors},
    {"APP_CardsDoNotMatch", &APP_CardsDoNotMatch},
    {"APP_CardsReadOfAnnounced", &APP_CardsReadOfAnnounced},
    {"APP_ConfirmClearDeviceCards", &APP_ConfirmClearDeviceCards},
    {"APP_DeviceKeepsCards", &APP_DeviceKeepsCards},
    {"APP_DeviceCardsCleared", &APP_DeviceCardsCleared},
    {"APP_CardsNotReadBack", &APP_CardsNotReadBack},
    {"APP_AskingAddress", &APP_AskingAddress},
    {"APP_TraceStartRefused", &APP_TraceStartRefused},
    {"APP_LogLinesDropped", &APP_LogLinesDropped},
    {"APP_PortPresent", &APP_PortPresent},
    {"APP_PortAbsent", &APP_PortAbsent},
    {"Label_OtherDevice", &Label_OtherDevice},
    {"APP_NotSerialDevice", &APP_NotSerialDevice},
    {"APP_HelpFileMissing", &APP_HelpFileMissing},
    {"APP_HelpViewerMissing", &APP_HelpViewerMissing},
    {"APP_DoctorPassed", &APP_DoctorPassed},
    {"APP_DoctorFailed", &APP_DoctorFailed},
    {"APP_DoctorDeviceExists", &APP_DoctorDeviceExists},
    {"APP_DoctorDeviceMissing", &APP_DoctorDeviceMissing},
    {"APP_DoctorHintPlugIn", &APP_DoctorHintPlugIn},
    {"APP_DoctorMayOpen", &APP_DoctorMayOpen},
    {"APP_DoctorMayNotOpen", &APP_DoctorMayNotOpen},
    {"APP_DoctorHintJoinGroup", &APP_DoctorHintJoinGroup},
    {"APP_DoctorHintNewSession", &APP_DoctorHintNewSession},
    {"APP_DoctorHintPermissions", &APP_DoctorHintPermissions},
    {"APP_DoctorNotHeld", &APP_DoctorNotHeld},
    {"APP_DoctorHeldBy", &APP_DoctorHeldBy},
    {"APP_DoctorHeldUnknown", &APP_DoctorHeldUnknown},
    {"APP_DoctorProcess", &APP_DoctorProcess},
    {"APP_DoctorHintHeld", &APP_DoctorHintHeld},
    {"APP_DoctorOpenFailed", &APP_DoctorOpenFailed},
    {"APP_DoctorBitRate", &APP_DoctorBitRate},
    {"APP_DoctorBitRateRefused", &APP_DoctorBitRateRefused},
    {"APP_DoctorHintBitRate", &APP_DoctorHintBitRate},
    {"APP_DoctorLowLatencyOn", &APP_DoctorLowLatencyOn},
    {"APP_DoctorLowLatencyOff", &APP_DoctorLowLatencyOff},
    {"APP_DoctorHintLowLatency", &APP_DoctorHintLowLatency},
    {"APP_DoctorLowLatencyNotSupported", &APP_DoctorLowLatencyNotSupported},
    {"APP_DoctorStation", &APP_DoctorStation},
    {"APP_DoctorNoModel", &APP_DoctorNoModel},
    {"APP_DoctorNoStation", &APP_DoctorNoStation},
    {"APP_DoctorHintNoStation", &APP_DoctorHintNoStation},
    {"Btn_OpenTrace", &Btn_OpenTrace},
    {"Title_OpenTrace", &Title_OpenTrace},
    {"Label_PTraceFilter", &Label_PTraceFilter},
    {"Label_PTraceStation", &Label_PTraceStation},
    {"Field_Query_TraceSrcRooms", &Field_Query_TraceSrcRooms},
    {"Field_Query_TraceDestRooms", &Field_Query_TraceDestRooms},
    {"Field_Query_TraceCodeName", &Field_Query_TraceCodeName},
    {"Field_TraceCountAddress", &Field_TraceCountAddress},
    {"Field_TraceCountTransfers", &Field_TraceCountTransfers},
    {"Field_TraceCountFailed", &Field_TraceCountFailed},
    {"Title_ComSetting", &Title_ComSetting},
    {"Title_InputCard", &Title_InputCard},
    {"Title_BatchInputCard", &Title_BatchInputCard},
    {"Title_CardView", &Title_CardView},
    {"Title_MCardSetting", &Title_MCardSetting},
    {"Btn_OK", &Btn_OK},
    {"Btn_Cancel", &Btn_Cancel},
    {"Btn_Delete", &Btn_Delete},
    {"Btn_SelAll", &Btn_SelAll},
    {"Btn_UnSelAll", &Btn_UnSelAll},
    {"Btn_Insert", &Btn_Insert},
    {"Btn_Edit", &Btn_Edit},
    {"Btn_ClearTags", &Btn_ClearTags},
    {"Btn_DownloadTags", &Btn_DownloadTags},
    {"Btn_Upload", &Btn_Upload},
    {"Btn_UploadHint", &Btn_UploadHint},
    {"Btn_ResetParams", &Btn_ResetParams},
    {"Btn_ParameterDownload", &Btn_ParameterDownload},
    {"Btn_AutoGrid", &Btn_AutoGrid},
    {"Btn_ClearNameList", &Btn_ClearNameList},
    {"Btn_ImportNameList", &Btn_ImportNameList},
    {"Btn_ExportNameList", &Btn_ExportNameList},
    {"Btn_SortByRoomNo", &Btn_SortByRoomNo},
    {"Btn_SortByName", &Btn_SortByName},
    {"Btn_Print", &Btn_Print},
    {"Btn_DownloadMap", &Btn_DownloadMap},
    {"Btn_DownloadNameList", &Btn_DownloadNameList},
    {"Btn_BackupAccess", &Btn_BackupAccess},
    {"Btn_RestoreAccess", &Btn_RestoreAccess},
    {"Btn_AddAccess", &Btn_AddAccess},
    {"Btn_DeleteAccess", &Btn_DeleteAccess},
    {"Btn_ViewCard", &Btn_ViewCard},
    {"Btn_ClearCard", &Btn_ClearCard},
    {"Btn_SettingManangerCard", &Btn_SettingManangerCard},
    {"Btn_NewAccessFile", &Btn_NewAccessFile},
    {"Btn_OpenAccessFile", &Btn_OpenAccessFile},
    {"Btn_SaveAccessFile", &Btn_SaveAccessFile},
    {"Btn_SaveAsAccessFile", &Btn_SaveAsAccessFile},
    {"Btn_Importfromdevice", &Btn_Importfromdevice},
    {"Btn_ImportfromFile", &Btn_ImportfromFile},
    {"Btn_DownloadFile", &Btn_DownloadFile},
    {"Btn_AccessFileAdd", &Btn_AccessFileAdd},
    {"Btn_AccessFileDelete", &Btn_AccessFileDelete},
    {"Btn_ClearFileCard", &Btn_ClearFileCard},
    {"Btn_OnlineCheck", &Btn_OnlineCheck},
    {"Btn_Diagnose", &Btn_Diagnose},
    {"Btn_PrintDebug", &Btn_PrintDebug},
    {"Btn_ExportDebug", &Btn_ExportDebug},
    {"Btn_StartTrace", &Btn_StartTrace},
    {"Btn_StopTrace", &Btn_StopTrace},
    {"Btn_ClearTrace", &Btn_ClearTrace},
    {"Btn_PrintTrace", &Btn_PrintTrace},
    {"Btn_ExportTrace", &Btn_ExportTrace},
    {"Label_PageInfo", &Label_PageInfo},
    {"Label_PageParam", &Label_PageParam},
    {"Label_PageNameList", &Label_PageNameList},
    {"Label_PageAccess", &Label_PageAccess},
    {"Label_PageDebug", &Label_PageDebug},
    {"Label_PageTrace", &Label_PageTrace},
    {"Label_GBDeviceInfo", &Label_GBDeviceInfo},
    {"Label_GBInstallInfo", &Label_GBInstallInfo},
    {"Label_GBDevParam", &Label_GBDevParam},
    {"Label_GBNameListConfigPanel", &Label_GBNameListConfigPanel},
    {"Label_AccessPager_Device", &Label_AccessPager_Device},
    {"Label_AccessPager_File", &Label_AccessPager_File},
    {"Label_GB_CardList", &Label_GB_CardList},
    {"Label_MM_File", &Label_MM_File},
    {"Label_MM_Setting", &Label_MM_Setting},
    {"Label_MM_Help", &Label_MM_Help},
    {"Label_MM_File_New", &Label_MM_File_New},
    {"Label_MM_File_Open", &Label_MM_File_Open},
    {"Label_MM_File_Save", &Label_MM_File_Save},
    {"Label_MM_File_SaveAs", &Label_MM_File_SaveAs},
    {"Label_MM_File_Exit", &Label_MM_File_Exit},
    {"Label_MM_Setting_Com", &Label_MM_Setting_Com},
    {"Label_MM_Setting_Language", &Label_MM_Setting_Language},
    {"Label_MM_Help_Content", &Label_MM_Help_Content},
    {"Label_MM_Help_ViewLog", &Label_MM_Help_ViewLog},
    {"Label_PageAdvParam", &Label_PageAdvParam},
    {"Label_ComPort", &Label_ComPort},
    {"Label_BaudRate", &Label_BaudRate},
    {"Label_CardNo", &Label_CardNo},
    {"Label_UserCode", &Label_UserCode},
    {"Label_CardNoStart", &Label_CardNoStart},
    {"Label_CardCount", &Label_CardCount},
    {"Label_MasterCard_Add", &Label_MasterCard_Add},
    {"Label_MasterCard_Delete", &Label_MasterCard_Delete},
    {"Label_TotalCardCount", &Label_TotalCardCount},
    {"Label_MCardAdd", &Label_MCardAdd},
    {"Label_MCardDelete", &Label_MCardDelete},
    {"Label_PModel", &Label_PModel},
    {"Label_PHardVersion", &Label_PHardVersion},
    {"Label_PSoftVersion", &Label_PSoftVersion},
    {"Label_PSerialNo", &Label_PSerialNo},
    {"Label_PAccessControl", &Label_PAccessControl},
    {"Label_PAccessCardNumber", &Label_PAccessCardNumber},
    {"Label_PWorkVoltage", &Label_PWorkVoltage},
    {"Label_PStandByVoltage", &Label_PStandByVoltage},
    {"Label_PProjectName", &Label_PProjectName},
    {"Label_PBlockName", &Label_PBlockName},
    {"Label_PDevUnLink", &Label_PDevUnLink},
    {"Label_PDevLink", &Label_PDevLink},
    {"Label_PMonitorTiming", &Label_PMonitorTiming},
    {"Label_PWaitTiming", &Label_PWaitTiming},
    {"Label_PTalkTiming", &Label_PTalkTiming},
    {"Label_PUnLockTiming", &Label_PUnLockTiming},
    {"Label_PMonSpeak", &Label_PMonSpeak},
    {"Label_PMonUnlock", &Label_PMonUnlock},
    {"Label_PUnLockRelay", &Label_PUnLockRelay},
    {"Label_FMonitorTiming", &Label_FMonitorTiming},
    {"Label_FWaitTiming", &Label_FWaitTiming},
    {"Label_FTalkTiming", &Label_FTalkTiming},
    {"Label_FUnLockTiming", &Label_FUnLockTiming},
    {"Label_FMonSpeak", &Label_FMonSpeak},
    {"Label_FMonUnlock", &Label_FMonUnlock},
    {"Label_FUnLockRelay", &Label_FUnLockRelay},
    {"Label_PRestoreToDefault", &Label_PRestoreToDefault},
    {"Label_PDownLoadParam", &Label_PDownLoadParam},
    {"Label_PMainPanel", &Label_PMainPanel},
    {"Label_PExtendPanel1", &Label_PExtendPanel1},
    {"Label_PExtendPanel2", &Label_PExtendPanel2},
    {"Label_PCancelBtn", &Label_PCancelBtn},
    {"Label_PManageBtn", &Label_PManageBtn},
    {"Label_PUserCodeStart", &Label_PUserCodeStart},
    {"Label_ChkGMButton", &Label_ChkGMButton},
    {"Label_FBackupToFile", &Label_FBackupToFile},
    {"Label_FRestoreFromFile", &Label_FRestoreFromFile},
    {"Label_FAddCard", &Label_FAddCard},
    {"Label_FDeleteCard", &Label_FDeleteCard},
    {"Label_FViewCard", &Label_FViewCard},
    {"Label_ClearCard", &Label_ClearCard},
    {"Label_FSetMasterCard", &Label_FSetMasterCard},
    {"Label_FAccessOperationNote", &Label_FAccessOperationNote},
    {"Label_PCurrFileName", &Label_PCurrFileName},
    {"Label_PQuickScanInput", &Label_PQuickScanInput},
    {"Label_PUserCode", &Label_PUserCode},
    {"Label_PCardNo", &Label_PCardNo},
    {"Label_PTotalCardCount", &Label_PTotalCardCount},
    {"Label_Chk_ScanFromDevice", &Label_Chk_ScanFromDevice},
    {"Label_Chk_Verify", &Label_Chk_Verify},
    {"Label_PDebugUserCode", &Label_PDebugUserCode},
    {"Label_PDoorplateMode", &Label_PDoorplateMode},
    {"Label_PToneSelect", &Label_PToneSelect},
    {"Label_PToneVolume", &Label_PToneVolume},
    {"Label_PDateMode", &Label_PDateMode},
    {"Label_PTimeMode", &Label_PTimeMode},
    {"Label_PQP_DCC", &Label_PQP_DCC},
    {"Label_PWorkingMode", &Label_PWorkingMode},
    {"Label_FQP_DCC", &Label_FQP_DCC},
    {"Label_FWorkingMode", &Label_FWorkingMode},
    {"Label_FTimeMode", &Label_FTimeMode},
    {"Label_FDoorplateMode", &Label_FDoorplateMode},
    {"Label_FToneSelect", &Label_FToneSelect},
    {"Label_FToneVolume", &Label_FToneVolume},
    {"Label_FDateMode", &Label_FDateMode},
    {"Label_PUnlockCode1", &Label_PUnlockCode1},
    {"Label_PUnlockCode2", &Label_PUnlockCode2},
    {"Label_PInputMode", &Label_PInputMode},
    {"Label_PRoomTableMode", &Label_PRoomTableMode},
    {"Label_PCallCount", &Label_PCallCount},
    {"Label_PSuccCallCount", &Label_PSuccCallCount},
    {"Label_PUnlockCount", &Label_PUnlockCount},
    {"Label_PAddress", &Label_PAddress},
    {"Label_PLanguage", &Label_PLanguage},
    {"Label_FUnlockCode1", &Label_FUnlockCode1},
    {"Label_FUnlockCode2", &Label_FUnlockCode2},
    {"Label_FInputMode", &Label_FInputMode},
    {"Label_FRoomTableMode", &Label_FRoomTableMode},
    {"Label_FCallCount", &Label_FCallCount},
    {"Label_FSuccCallCount", &Label_FSuccCallCount},
    {"Label_FUnlockCount", &Label_FUnlockCount},
    {"Label_FAddress", &Label_FAddress},
    {"Label_FLanguage", &Label_FLanguage},
    {"Label_PAdvRestoreToDefault", &Label_PAdvRestoreToDefault},
    {"Label_PDownLoadAdvParam", &Label_PDownLoadAdvParam},
    {"Label_Disabled", &Label_Disabled},
    {"Label_Enabled", &Label_Enabled},
    {"Label_Disable", &Label_Disable},
    {"Label_Enable", &Label_Enable},
    {"Label_EnableAndClose", &Label_EnableAndClose},
    {"Label_EnableAndCloseIn5s", &Label_EnableAndCloseIn5s},
    {"Label_NormallyOpen", &Label_NormallyOpen},
    {"Label_NormallyClose", &Label_NormallyClose},
    {"Label_RingOnce", &Label_RingOnce},
    {"Label_RingTwice", &Label_RingTwice},
    {"Label_RingThrice", &Label_RingThrice},
    {"Label_CycleRing", &Label_CycleRing},
    {"Label_RoomTableMode1", &Label_RoomTableMode1},
    {"Label_RoomTableMode2", &Label_RoomTableMode2},
    {"Label_DoorplateMode_0", &Label_DoorplateMode_0},
    {"Label_DoorplateMode_1", &Label_DoorplateMode_1},
    {"Label_ToneSelect_1", &Label_ToneSelect_1},
    {"Label_ToneSelect_2", &Label_ToneSelect_2},
    {"Label_ToneSelect_3", &Label_ToneSelect_3},
    {"Label_ToneSelect_4", &Label_ToneSelect_4},
    {"Label_ToneSelect_5", &Label_ToneSelect_5},
    {"Label_ToneSelect_6", &Label_ToneSelect_6},
    {"Label_ToneSelect_7", &Label_ToneSelect_7},
    {"Label_ToneSelect_8", &Label_ToneSelect_8},
    {"Label_ToneSelect_9", &Label_ToneSelect_9},
    {"Label_ToneSelect_10", &Label_ToneSelect_10},
    {"Label_ToneSelect_11", &Label_ToneSelect_11},
    {"Label_ToneSelect_12", &Label_ToneSelect_12},
    {"Label_DateMode_0", &Label_DateMode_0},
    {"Label_DateMode_1", &Label_DateMode_1},
    {"Label_TimeMode_0", &Label_TimeMode_0},
    {"Label_TimeMode_1", &Label_TimeMode_1},
    {"Label_QP_DCC_0", &Label_QP_DCC_0},
    {"Label_QP_DCC_1", &Label_QP_DCC_1},
    {"Label_WorkingMode_0", &Label_WorkingMode_0},
    {"Label_WorkingMode_1", &Label_WorkingMode_1},
    {"Label_WorkingMode_2", &Label_WorkingMode_2},
    {"Label_WorkingMode_3", &Label_WorkingMode_3},
    {"Label_WorkingMode_4", &Label_WorkingMode_4},
    {"Label_Language1", &Label_Language1},
    {"Label_Language2", &Label_Language2},
    {"Label_Language3", &Label_Language3},
    {"Label_Language4", &Label_Language4},
    {"Label_Language5", &Label_Language5},
    {"Label_Language6", &Label_Language6},
    {"Label_Language7", &Label_Language7},
    {"Label_Language8", &Label_Language8},
    {"Label_Language9", &Label_Language9},
    {"Label_Language10", &Label_Language10},
    {"Label_Language11", &Label_Language11},
    {"Label_Language12", &Label_Language12},
    {"Label_Language13", &Label_Language13},
    {"Label_TraceReport_Title", &Label_TraceReport_Title},
    {"Label_TraceReport_Number", &Label_TraceReport_Number},
    {"Label_TraceReport_Time", &Label_TraceReport_Time},
    {"Label_TraceReport_Statu", &Label_TraceReport_Statu},
    {"Label_TraceReport_SourceAddr", &Label_TraceReport_SourceAddr},
    {"Label_TraceReport_DestAddr", &Label_TraceReport_DestAddr},
    {"Label_TraceReport_Code", &Label_TraceReport_Code},
    {"Label_TraceReport_CmdData", &Label_TraceReport_CmdData},
    {"Label_DiagnoseReport_Title", &Label_DiagnoseReport_Title},
    {"Label_DiagnoseReport_UserCode", &Label_DiagnoseReport_UserCode},
    {"Label_DiagnoseReport_RoomNo", &Label_DiagnoseReport_RoomNo},
    {"Label_DiagnoseReport_Name", &Label_DiagnoseReport_Name},
    {"Label_DiagnoseReport_Online", &Label_DiagnoseReport_Online},
    {"Label_DiagnoseReport_WorkVoltage", &Label_DiagnoseReport_WorkVoltage},
    {"Label_DiagnoseReport_StandByVoltage", &Label_DiagnoseReport_StandByVoltage},
    {"Label_DiagnoseReport_Dip", &Label_DiagnoseReport_Dip},
    {"Label_Report_Title", &Label_Report_Title},
    {"Label_Report_Device", &Label_Report_Device},
    {"Label_Report_Information", &Label_Report_Information},
    {"Label_Report_Paramter", &Label_Report_Paramter},
    {"Label_Report_ProjectName", &Label_Report_ProjectName},
    {"Label_Report_DeviceName", &Label_Report_DeviceName},
    {"Label_Report_Model", &Label_Report_Model},
    {"Label_Report_HDVersion", &Label_Report_HDVersion},
    {"Label_Report_SoftVersion", &Label_Report_SoftVersion},
    {"Label_Report_SerialNo", &Label_Report_SerialNo},
    {"Label_Report_WorkVoltage", &Label_Report_WorkVoltage},
    {"Label_Report_StandByVoltage", &Label_Report_StandByVoltage},
    {"Label_Report_MonitorTiming", &Label_Report_MonitorTiming},
    {"Label_Report_CameraSwitchTiming", &Label_Report_CameraSwitchTiming},
    {"Label_Report_WaitTiming", &Label_Report_WaitTiming},
    {"Label_Report_TalkTiming", &Label_Report_TalkTiming},
    {"Label_Report_UnLockTiming", &Label_Report_UnLockTiming},
    {"Label_Report_MonSpeak", &Label_Report_MonSpeak},
    {"Label_Report_MonUnLock", &Label_Report_MonUnLock},
    {"Label_Report_Title2", &Label_Report_Title2},
    {"Label_Report_UserCode", &Label_Report_UserCode},
    {"Label_Report_RoomNo", &Label_Report_RoomNo},
    {"Label_Report_NameLabel", &Label_Report_NameLabel},
    {"Label_Report_MonitorDip", &Label_Report_MonitorDip},
    {"Label_Report_CallButton", &Label_Report_CallButton},
    {"Label_OnlineReport_Title", &Label_OnlineReport_Title},
    {"Label_OnlineReport_UserCode", &Label_OnlineReport_UserCode},
    {"Label_OnlineReport_RoomNo", &Label_OnlineReport_RoomNo},
    {"Label_OnlineReport_Name", &Label_OnlineReport_Name},
    {"Label_OnlineReport_MonitorDip", &Label_OnlineReport_MonitorDip},
    {"Label_Report_Page", &Label_Report_Page},
    {"Label_Report_Date", &Label_Report_Date},
    {"Label_Report_User", &Label_Report_User},
    {"Label_Report_AdvParameter", &Label_Report_AdvParameter},
    {"Label_Report_Tags", &Label_Report_Tags},
    {"Label_Report_Cards", &Label_Report_Cards},
    {"Label_Report_CardCount", &Label_Report_CardCount},
    {"Label_Report_MCardAdd", &Label_Report_MCardAdd},
    {"Label_Report_MCardDel", &Label_Report_MCardDel},
    {"Label_Report_BusScan", &Label_Report_BusScan},
    {"Label_Report_ScanCancelled", &Label_Report_ScanCancelled},
    {"Label_Report_ExportPdf", &Label_Report_ExportPdf},
    {"Label_Report_PdfFilter", &Label_Report_PdfFilter},
    {"Label_MM_File_PrintReport", &Label_MM_File_PrintReport},
    {"Field_UserCode", &Field_UserCode},
    {"Field_CardNo", &Field_CardNo},
    {"Field_Selected", &Field_Selected},
    {"Field_Query_NameListAddress", &Field_Query_NameListAddress},
    {"Field_Query_NameListRoom", &Field_Query_NameListRoom},
    {"Field_Query_NameListName", &Field_Query_NameListName},
    {"Field_Query_NameListFDDIP", &Field_Query_NameListFDDIP},
    {"Field_Query_NameListBtnIndex", &Field_Query_NameListBtnIndex},
    {"Field_Query_AccessUserCode", &Field_Query_AccessUserCode},
    {"Field_Query_AccessCardNo", &Field_Query_AccessCardNo},
    {"Field_Query_DebugAddress", &Field_Query_DebugAddress},
    {"Field_Query_DebugRoomNo", &Field_Query_DebugRoomNo},
    {"Field_Query_DebugName", &Field_Query_DebugName},
    {"Field_Query_DebugFDDip", &Field_Query_DebugFDDip},
    {"Field_Query_DebugWorkVoltage", &Field_Query_DebugWorkVoltage},
    {"Field_Query_DebugStandbyVoltage", &Field_Query_DebugStandbyVoltage},
    {"Field_Query_DebugOnline", &Field_Query_DebugOnline},
    {"Field_Query_TraceNo", &Field_Query_TraceNo},
    {"Field_Query_TraceTraceTime", &Field_Query_TraceTraceTime},
    {"Field_Query_TraceTransSucc", &Field_Query_TraceTransSucc},
    {"Field_Query_TraceSrcAddr", &Field_Query_TraceSrcAddr},
    {"Field_Query_TraceDestAddr", &Field_Query_TraceDestAddr},
    {"Field_Query_TraceTransCode", &Field_Query_TraceTransCode},
    {"Field_Query_TraceTransData", &Field_Query_TraceTransData},
    {"Language_English", &Language_English},
    {"Language_French", &Language_French},
    {"Language_German", &Language_German},
    {"Language_Italian", &Language_Italian},
    {"Language_Portuguese", &Language_Portuguese},
    {"Language_Spanish", &Language_Spanish},
    {"Language_Russian", &Language_Russian},
    {"Language_Turkish", &Language_Turkish},
    {"Language_Slovak", &Language_Slovak},
    {"Language_Czech", &Language_Czech},
    {"Language_ChineseSimplified", &Language_ChineseSimplified},
    {"Language_ChineseTraditional", &Language_ChineseTraditional},
    {"Tip_InputUserName ", &Tip_InputUserName},
};
// A read-only view of the key table for other units. The rows cannot be changed through it, but
// the variables they point to can.
const std::span<const TKeyedText> KeyedTexts = KeyedTextList;

// Fills the first "%d" of the text with the number. A text without "%d" comes back unchanged.
QString WithNumber(const QString &text, int number)
{
    // Forwards to WithNumbers with a one-element list, so both functions follow the same rules.
    return WithNumbers(text, {number});
}

// Replaces the "%d" slots of the text one by one, left to right, with the numbers in order. Trace
// for "Page %d of %d" with {3, 12}: the first slot is at 5 and becomes "3", and the search resumes
// at 6. The next slot is found at 10 and becomes "12", giving "Page 3 of 12". Numbers beyond the
// last slot are ignored, and slots beyond the last number stay as "%d".
QString WithNumbers(const QString &text, std::initializer_list<int> numbers)
{
    QString result = text;
    // The search starts after the digits just inserted, so every number goes into the next slot to
    // its right, never into an earlier one.
    qsizetype from = 0;
    for (const int number : numbers) {
        const qsizetype at = result.indexOf(QLatin1String("%d"), from);
        // No slot is left, so any remaining numbers are dropped.
        if (at < 0)
            break;
        // QString::number writes negative numbers with a leading minus sign, so "-5" takes three
        // characters and `from` moves on by three.
        const QString digits = QString::number(number);
        result.replace(at, 2, digits);
        // Points just past the inserted digits. A number longer or shorter than the two characters
        // of "%d" shifts the rest of the text, and this keeps the next search aligned with it.
        from = at + digits.size();
    }
    return result;
}

} // namespace Texts
