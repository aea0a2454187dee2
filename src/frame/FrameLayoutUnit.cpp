// The layout of the work frame: the upload bar, the pager and the controls of
// the Information, Parameter and Advance pages, with their layout texts
// (English, and the Chinese item texts of some lists) until ApplyLanguage
// replaces them. Every control carries its component name as object name.

#include "ZAN64ConfigFrameUnit.h"

#include "AccessDevicePageUnit.h"
#include "AccessFilePageUnit.h"
#include "DebugPageUnit.h"
#include "LanguageStringsUnit.h"
#include "ParamSpinBoxUnit.h"
#include "RoomTablePageUnit.h"
#include "TracePageUnit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{

// Sets the object name that the language code looks up and returns the same pointer with its own
// type, so a control can be created and named in one expression.
template <typename TWidget> TWidget *Named(TWidget *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The label has no parent until a layout takes it.
QLabel *NewLabel(const char *name, const QString &text)
{
    return Named(new QLabel(text), name);
}

QPushButton *NewButton(const char *name, const QString &text)
{
    return Named(new QPushButton(text), name);
}

// Creates a TParamSpinBox and hands it out as a QSpinBox. Typed values outside the range are
// pulled to the nearest bound, so 700 in a 6..600 box becomes 600.
QSpinBox *NewSpinBox(const char *name, int minimum, int maximum)
{
    auto *spin = Named(new TParamSpinBox, name);
    spin->setRange(minimum, maximum);
    spin->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    spin->setMinimumWidth(90);
    return spin;
}

// Items keep the order given, and that index order is what ListItems in the language code relies
// on. The list widens to fit its items, but is never narrower than 160 pixels.
QComboBox *NewList(const char *name, const QStringList &items)
{
    auto *list = Named(new QComboBox, name);
    list->addItems(items);
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    list->setMinimumWidth(160);
    return list;
}

// Read-only fields only display values, such as the address and the three counters in Part 2.
QLineEdit *NewEdit(const char *name, bool readOnly = false)
{
    auto *edit = Named(new QLineEdit, name);
    edit->setReadOnly(readOnly);
    edit->setMinimumWidth(160);
    return edit;
}

// One parameter row: caption, control, explanation.
void AddParamRow(QGridLayout *grid, QLabel *caption, QWidget *control, QLabel *help)
{
    // Each call appends its row below the last one used, so the rows appear in call order.
    const int row = grid->rowCount();
    // The caption's mnemonic moves focus to its control.
    caption->setBuddy(control);
    // The explanation wraps inside column 2, which NewParamGrid makes the only stretching column.
    help->setWordWrap(true);
    grid->addWidget(caption, row, 0);
    grid->addWidget(control, row, 1);
    grid->addWidget(help, row, 2);
}

QGridLayout *NewParamGrid(QWidget *parent)
{
    auto *grid = new QGridLayout(parent);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    // Only the explanation column takes spare width, so captions and controls keep their natural
    // size.
    grid->setColumnStretch(2, 1);
    return grid;
}

// The two page buttons with their explanations: download, then restore.
QWidget *NewButtonPanel(QPushButton *download, QLabel *downloadText, QPushButton *restore,
                        QLabel *restoreText)
{
    auto *panel = new QWidget;
    auto *grid = new QGridLayout(panel);
    // With no margins, the panel lines up with the group box above it. Column 1, which holds the
    // texts, takes the spare width.
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(1, 1);
    for (QPushButton *button : {download, restore})
        button->setMinimumWidth(170);
    grid->addWidget(download, 0, 0);
    grid->addWidget(downloadText, 0, 1);
    grid->addWidget(restore, 1, 0);
    grid->addWidget(restoreText, 1, 1);
    return panel;
}

// The picture beside the link texts: a door station with a green light.
QPixmap DeviceOnlinePicture()
{
    // Draws on a 32x32 transparent pixmap: a grey rounded body 18x28 at (7,2), and a green 8x8
    // light near its top.
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::darkGray, 2));
    painter.setBrush(QColor(0xE8, 0xE8, 0xE8));
    painter.drawRoundedRect(QRectF(7, 2, 18, 28), 3, 3);
    painter.setBrush(QColor(0x2E, 0xA0, 0x43));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(12, 7, 8, 8));
    return picture;
}

} // namespace

void TDefDeviceWorkFrame::BuildLayout()
{
    auto *layout = new QVBoxLayout(this);
    // The upload bar sits above the pager, and the pager takes all the extra height.
    layout->addWidget(BuildUploadBar());

    // The order of addTab fixes the indexes that currentChanged passes to WorkPageChange:
    // Information 0, Parameter 1, Advance 2, Access Control 3, Room Table 4, Debug 5, Trace 6.
    FWorkPage = Named(new QTabWidget, "WorkPage");
    FWorkPage->addTab(BuildInfoPage(), QStringLiteral("Information"));
    FWorkPage->addTab(BuildParamPage(), QStringLiteral("Parameter"));
    FWorkPage->addTab(BuildAdvParamPage(), QStringLiteral("Advance"));
    FWorkPage->addTab(BuildAccessPage(), QStringLiteral("Access Control"));
    // These pages take the frame by reference and build their own content. addTab makes the pager
    // their parent.
    FRoomTablePage = new TRoomTablePage(*this);
    FWorkPage->addTab(FRoomTablePage, QStringLiteral("Room Table"));
    FDebugPage = new TDebugPage(*this);
    FWorkPage->addTab(FDebugPage, QStringLiteral("Debug"));
    FTracePage = new TTracePage(*this);
    FWorkPage->addTab(FTracePage, QStringLiteral("Trace"));
    layout->addWidget(FWorkPage, 1);
}

QWidget *TDefDeviceWorkFrame::BuildAccessPage()
{
    auto *page = Named(new QWidget, "Page_Access");
    auto *pager = Named(new QTabWidget, "AccessPager");
    FAccessDevicePage = new TAccessDevicePage(*this);
    FAccessFilePage = new TAccessFilePage(*this);
    pager->addTab(FAccessDevicePage, QStringLiteral("Device Operation"));
    pager->addTab(FAccessFilePage, QStringLiteral("File Operation"));
    // The file page is handed the pager it sits in, after both tabs have been added.
    FAccessFilePage->WatchPager(pager);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(pager);
    return page;
}

QWidget *TDefDeviceWorkFrame::BuildUploadBar()
{
    auto *bar = Named(new QWidget, "UploadBar");
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    FBtn_Upload = NewButton("Btn_Upload", QStringLiteral("Upload"));
    // ApplyLanguage replaces this tooltip with Texts::Btn_UploadHint.
    FBtn_Upload->setToolTip(QStringLiteral("To upload all informations from device and display"));
    FBtn_Upload->setMinimumWidth(120);
    FLabel_UploadTip = NewLabel("Label_UploadTip", QString());
    // The tip label takes the spare width and is right-aligned, so its text ends next to the
    // progress bar.
    FLabel_UploadTip->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FProgressBar = Named(new QProgressBar, "ProgressBar");
    FProgressBar->setMinimumWidth(260);
    // The progress bar and the cancel button both start hidden.
    FProgressBar->hide();
    FBtn_CancelProgress = NewButton("Btn_CancelProgress", QStringLiteral("Cancel"));
    FBtn_CancelProgress->hide();
    layout->addWidget(FBtn_Upload);
    layout->addWidget(FLabel_UploadTip, 1);
    layout->addWidget(FProgressBar);
    layout->addWidget(FBtn_CancelProgress);
    return bar;
}

QWidget *TDefDeviceWorkFrame::BuildInfoPage()
{
    auto *page = Named(new QWidget, "Page_Info");
    auto *layout = new QHBoxLayout(page);

    FGB_DeviceInfo = Named(new QGroupBox(QStringLiteral("Device Information")), "GB_DeviceInfo");
    auto *info = new QGridLayout(FGB_DeviceInfo);
    info->setHorizontalSpacing(16);
    info->setVerticalSpacing(10);
    info->setColumnStretch(1, 1);
    // Appends a caption and its value on the next row. Values can be selected with the mouse.
    const auto addInfoRow = [info](QLabel *caption, QLabel *value) {
        const int row = info->rowCount();
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        info->addWidget(caption, row, 0);
        info->addWidget(value, row, 1);
    };
    // The value labels start empty.
    FLabel_Model = NewLabel("Label_Model", QString());
    FLabel_HDVer = NewLabel("Label_HDVer", QString());
    FLabel_SoftVer = NewLabel("Label_SoftVer", QString());
    FLabel_WorkVoltage = NewLabel("Label_WorkVoltage", QString());
    FLabel_AccessControl = NewLabel("Label_AccessControl", QString());
    FLabel_AccessCardNumber = NewLabel("Label_AccessCardNumber", QString());
    addInfoRow(NewLabel("Label_PModel", QStringLiteral("Model")), FLabel_Model);
    addInfoRow(NewLabel("Label_PHardVersion", QStringLiteral("Hardware Version")), FLabel_HDVer);
    addInfoRow(NewLabel("Label_PSoftVersion", QStringLiteral("Software Version")), FLabel_SoftVer);
    addInfoRow(NewLabel("Label_PWorkVoltage", QStringLiteral("Work Voltage")), FLabel_WorkVoltage);
    addInfoRow(NewLabel("Label_PAccessControl", QStringLiteral("Access Control")), FLabel_AccessControl);
    addInfoRow(NewLabel("Label_PAccessCardNumber", QStringLiteral("Access Card Number")),
               FLabel_AccessCardNumber);

    FImage_DeviceOnline = NewLabel("Image_DeviceOnline", QString());
    FImage_DeviceOnline->setPixmap(DeviceOnlinePicture());
    FLabel_PDevLink = NewLabel("Label_PDevLink", QStringLiteral("Device connected"));
    FLabel_PDevUnLink = NewLabel("Label_PDevUnLink", QStringLiteral("Please connect device"));
    // At first only the "not connected" text is shown next to the picture.
    FLabel_PDevLink->hide();
    auto *linkRow = new QHBoxLayout;
    linkRow->addWidget(FImage_DeviceOnline);
    linkRow->addWidget(FLabel_PDevLink);
    linkRow->addWidget(FLabel_PDevUnLink);
    linkRow->addStretch(1);
    // The link row spans both columns below the last info row. The empty row after it takes the
    // spare height, which keeps the rows at the top.
    info->addLayout(linkRow, info->rowCount(), 0, 1, 2);
    info->setRowStretch(info->rowCount(), 1);

    auto *tags = Named(new QGroupBox(QStringLiteral("Installer’s Information Tags")), "GB_InstallInfo");
    auto *tagGrid = new QGridLayout(tags);
    tagGrid->setHorizontalSpacing(16);
    tagGrid->setVerticalSpacing(10);
    tagGrid->setColumnStretch(1, 1);
    FEdit_ProjectName = NewEdit("Edit_ProjectName");
    FEdit_DeviceName = NewEdit("Edit_DeviceName");
    for (QLineEdit *edit : {FEdit_ProjectName, FEdit_DeviceName})
        edit->setMaxLength(20);
    tagGrid->addWidget(NewLabel("Label_PProjectName", QStringLiteral("Project Name")), 0, 0);
    tagGrid->addWidget(FEdit_ProjectName, 0, 1);
    tagGrid->addWidget(NewLabel("Label_PBlockName", QStringLiteral("Block Name")), 1, 0);
    tagGrid->addWidget(FEdit_DeviceName, 1, 1);
    auto *tagButtons = new QHBoxLayout;
    tagButtons->setSpacing(8);
    auto *downloadTags = NewButton("Btn_DownloadTags", QStringLiteral("Download Tags"));
    auto *clearTags = NewButton("Btn_ClearTags", QStringLiteral("Clear Tags"));
    // The tag buttons are connected here, on the frame's own handlers.
    connect(downloadTags, &QPushButton::clicked, this, [this] { Btn_DownloadTagsClick(); });
    connect(clearTags, &QPushButton::clicked, this, [this] { Btn_ClearTagsClick(); });
    tagButtons->addStretch(1);
    tagButtons->addWidget(downloadTags);
    tagButtons->addWidget(clearTags);
    // The buttons span both columns at row 2, pushed right by the leading stretch. Row 3 is empty
    // and takes the spare height.
    tagGrid->addLayout(tagButtons, 2, 0, 1, 2);
    tagGrid->setRowStretch(3, 1);

    layout->addWidget(FGB_DeviceInfo, 1);
    layout->addWidget(tags, 1);
    return page;
}

QWidget *TDefDeviceWorkFrame::BuildParamPage()
{
    auto *page = Named(new QWidget, "Page_Param");
    auto *layout = new QVBoxLayout(page);
    auto *group = Named(new QGroupBox(QStringLiteral("Device Parameter")), "GB_DevParam");
    auto *grid = NewParamGrid(group);

    // The timing ranges are: monitor 6..600, wait and talk 10..600, unlock 1..99.
    FEdit_MonTime = NewSpinBox("Edit_MonTime", 6, 600);
    FEdit_WaitTime = NewSpinBox("Edit_WaitTime", 10, 600);
    FEdit_TalkTime = NewSpinBox("Edit_TalkTime", 10, 600);
    FEdit_UnlockTime = NewSpinBox("Edit_UnlockTime", 1, 99);
    // Each list's items are listed in index order, and ApplyLanguage's ListItems table gives the
    // same number of texts for each list.
    FCB_MonSpeak = NewList("CB_MonSpeak", {QStringLiteral("Disabled"), QStringLiteral("Enabled")});
    FCB_MonUnlock = NewList("CB_MonUnlock",
                            {QStringLiteral("Disable"), QStringLiteral("Enable"),
                             QStringLiteral("Enable and Close"), QStringLiteral("Enable and Close in 5s")});
    FCB_UnlockRelay =
        NewList("CB_UnlockRelay", {QStringLiteral("Normally Open"), QStringLiteral("Normally Close")});

    AddParamRow(
        grid, NewLabel("Label_PMonitorTiming", QStringLiteral("Monitor Timing ")), FEdit_MonTime,
        NewLabel("Label_FMonitorTiming", QStringLiteral("To set Limitation of Monitoring operation.")));
    AddParamRow(grid, NewLabel("Label_PWaitTiming", QStringLiteral("Wait Timing ")), FEdit_WaitTime,
                NewLabel("Label_FWaitTiming", QStringLiteral("To set called Monitor’s wait and ring time.")));
    AddParamRow(
        grid, NewLabel("Label_PTalkTiming", QStringLiteral("Talk Timing ")), FEdit_TalkTime,
        NewLabel("Label_FTalkTiming", QStringLiteral("To set Limitation of Monitor’s talking operation.")));
    AddParamRow(
        grid, NewLabel("Label_PUnLockTiming", QStringLiteral("Unlock Timing")), FEdit_UnlockTime,
        NewLabel("Label_FUnLockTiming", QStringLiteral("To set how long the door keeps open after unlock.")));
    AddParamRow(grid, NewLabel("Label_PMonSpeak", QStringLiteral("Mon Speak")), FCB_MonSpeak,
                NewLabel("Label_FMonSpeak",
                         QStringLiteral("To enable Monitor speak to Door Station in Monitoring.")));
    AddParamRow(
        grid, NewLabel("Label_PMonUnlock", QStringLiteral("Mon Unlock")), FCB_MonUnlock,
        NewLabel("Label_FMonUnlock", QStringLiteral("To enable Monitor open the door in Monitoring.")));
    AddParamRow(
        grid, NewLabel("Label_PUnLockRelay", QStringLiteral("Unlock Relay")), FCB_UnlockRelay,
        NewLabel("Label_FUnLockRelay", QStringLiteral("To select the unlock relay dry contact type.")));
    // An empty last row takes the spare height, so the parameter rows stay packed at the top of
    // the group.
    grid->setRowStretch(grid->rowCount(), 1);

    auto *download = NewButton("Btn_ParameterDownload", QStringLiteral("Download Parameter"));
    auto *restore = NewButton("Btn_ResetParams", QStringLiteral("Restore To Default"));
    // These two buttons are connected to the frame's parameter handlers. NewButtonPanel places
    // them below the group.
    connect(download, &QPushButton::clicked, this, [this] { Btn_ParameterDownloadClick(); });
    connect(restore, &QPushButton::clicked, this, [this] { Btn_ResetParamsClick(); });
    layout->addWidget(group, 1);
    layout->addWidget(NewButtonPanel(
        download,
        NewLabel("Label_PDownLoadParam", QStringLiteral("Download all listed parameters to online Device")),
        restore,
        NewLabel("Label_PRestoreToDefault", QStringLiteral("Retrieve default value of listed parameters"))));
    return page;
}

QWidget *TDefDeviceWorkFrame::BuildAdvParamPage()
{
    auto *page = Named(new QWidget, "Page_AdvParam");
    auto *layout = new QVBoxLayout(page);
    // The two inner pages' tab texts are replaced in ApplyLanguage by the Advance caption followed
    // by a number.
    auto *pager = Named(new QTabWidget, "AdvParamPager");
    pager->addTab(BuildAdvPart1(), QStringLiteral("Part 1"));
    pager->addTab(BuildAdvPart2(), QStringLiteral("Part 2"));

    // These names differ from the parameter page's buttons, so OtherKeyCaptions gives them the
    // same texts, while the handlers here are separate.
    auto *download = NewButton("Btn_AdvParameterDownload", QStringLiteral("Download Parameter"));
    auto *restore = NewButton("Btn_ResetAdvParams", QStringLiteral("Restore To Default"));
    connect(download, &QPushButton::clicked, this, [this] { Btn_AdvParameterDownloadClick(); });
    connect(restore, &QPushButton::clicked, this, [this] { Btn_ResetAdvParamsClick(); });
    layout->addWidget(pager, 1);
    layout->addWidget(
        NewButtonPanel(download,
                       NewLabel("Label_PDownLoadAdvParam",
                                QStringLiteral("Download all listed parameters to online Device")),
                       restore,
                       NewLabel("Label_PAdvRestoreToDefault",
                                QStringLiteral("Retrieve default value of listed parameters"))));
    return page;
}

QWidget *TDefDeviceWorkFrame::BuildAdvPart1()
{
    auto *part = Named(new QWidget, "AdvParamPager_Part1");
    auto *grid = NewParamGrid(part);
    // These two items are shown until ApplyLanguage sets the Label_DoorplateMode texts by index.
    FCB_DoorplateMode = NewList("CB_DoorplateMode", {QStringLiteral("输入两位数后自动启动呼叫"),
                                                     QStringLiteral("输入两位数后,需按#键启动呼叫")});
    // The tone and language lists start with no items, and ListItems has no entry for either.
    FCB_ToneSelect = NewList("CB_ToneSelect", {});
    // The tone volume range is 1..15.
    FEdit_ToneVolume = NewSpinBox("Edit_ToneVolume", 1, 15);
    FCB_DateMode = NewList("CB_DateMode", {QStringLiteral("日-月-年"), QStringLiteral("月-日-年")});
    FCB_TimeMode = NewList("CB_TimeMode", {QStringLiteral("24-Hour"), QStringLiteral("12-Hour")});
    FCB_WorkingMode = NewList("CB_WorkingMode",
                              {QStringLiteral("Normal"), QStringLiteral("DJ"), QStringLiteral("BDU_Router"),
                               QStringLiteral("BDU_Gateway"), QStringLiteral("IPG")});
    FCB_Language = NewList("CB_Language", {});

    AddParamRow(grid, NewLabel("Label_PDoorplateMode", QStringLiteral("Doorplate Mode")), FCB_DoorplateMode,
                NewLabel("Label_FDoorplateMode", QStringLiteral("To set Doorplate Mode")));
    AddParamRow(grid, NewLabel("Label_PToneSelect", QStringLiteral("Tone Select")), FCB_ToneSelect,
                NewLabel("Label_FToneSelect", QStringLiteral("To set Tone")));
    AddParamRow(grid, NewLabel("Label_PToneVolume", QStringLiteral("Tone Volume")), FEdit_ToneVolume,
                NewLabel("Label_FToneVolume", QStringLiteral("To set Tone volume")));
    AddParamRow(grid, NewLabel("Label_PDateMode", QStringLiteral("Date Mode")), FCB_DateMode,
                NewLabel("Label_FDateMode", QStringLiteral("To set date mode")));
    AddParamRow(grid, NewLabel("Label_PTimeMode", QStringLiteral("Time Mode")), FCB_TimeMode,
                NewLabel("Label_FTimeMode", QStringLiteral("To set time mode")));
    AddParamRow(grid, NewLabel("Label_PWorkingMode", QStringLiteral("Working Mode")), FCB_WorkingMode,
                NewLabel("Label_FWorkingMode", QStringLiteral("To set working mode")));
    AddParamRow(grid, NewLabel("Label_PLanguage", QStringLiteral("Language")), FCB_Language,
                NewLabel("Label_FLanguage", QStringLiteral("The interface language")));
    grid->setRowStretch(grid->rowCount(), 1);
    return part;
}

QWidget *TDefDeviceWorkFrame::BuildAdvPart2()
{
    auto *part = Named(new QWidget, "AdvParamPager_Part2");
    auto *grid = NewParamGrid(part);
    // The address and the three counters below are read-only. Their textChanged signals are not
    // connected in ConnectChangeHandlers.
    FEdit_Address = NewEdit("Edit_Address", true);
    FEdit_UnlockCode1 = NewEdit("Edit_UnlockCode1");
    FEdit_UnlockCode2 = NewEdit("Edit_UnlockCode2");
    FEdit_InputMode = NewEdit("Edit_InputMode");
    FEdit_RoomTableMode =
        NewList("Edit_RoomTableMode", {QStringLiteral("对照表+默认规则"), QStringLiteral("仅使用对照表")});
    // The list is editable, so a value can be typed. NoInsert keeps typed text out of the item
    // list, so the two items stay at indexes 0 and 1 for ApplyLanguage.
    FEdit_RoomTableMode->setEditable(true);
    FEdit_RoomTableMode->setInsertPolicy(QComboBox::NoInsert);
    FEdit_CallCount = NewEdit("Edit_CallCount", true);
    FEdit_SuccCallCount = NewEdit("Edit_SuccCallCount", true);
    FEdit_UnlockCount = NewEdit("Edit_UnlockCount", true);
    FCB_QP_DCC = NewList("CB_QP_DCC", {QStringLiteral("Disable"), QStringLiteral("Enable")});

    AddParamRow(grid, NewLabel("Label_PAddress", QStringLiteral("Address")), FEdit_Address,
                NewLabel("Label_FAddress", QStringLiteral("The DS address")));
    AddParamRow(grid, NewLabel("Label_PUnlockCode1", QStringLiteral("Unlock Code 1")), FEdit_UnlockCode1,
                NewLabel("Label_FUnlockCode1", QStringLiteral("To set unlock code 1")));
    AddParamRow(grid, NewLabel("Label_PUnlockCode2", QStringLiteral("Unlock Code 2")), FEdit_UnlockCode2,
                NewLabel("Label_FUnlockCode2", QStringLiteral("To set unlock code 2")));
    AddParamRow(grid, NewLabel("Label_PInputMode", QStringLiteral("Input Mode")), FEdit_InputMode,
                NewLabel("Label_FInputMode", QStringLiteral("To set input mode")));
    AddParamRow(grid, NewLabel("Label_PRoomTableMode", QStringLiteral("Room Table Mode")),
                FEdit_RoomTableMode,
                NewLabel("Label_FRoomTableMode", QStringLiteral("To set roome table mode")));
    AddParamRow(grid, NewLabel("Label_PCallCount", QStringLiteral("Call Count")), FEdit_CallCount,
                NewLabel("Label_FCallCount", QStringLiteral("the total count of call")));
    AddParamRow(grid, NewLabel("Label_PSuccCallCount", QStringLiteral("Succeed Call Count")),
                FEdit_SuccCallCount,
                NewLabel("Label_FSuccCallCount", QStringLiteral("the total count of succeed call")));
    AddParamRow(grid, NewLabel("Label_PUnlockCount", QStringLiteral("Unlock Count")), FEdit_UnlockCount,
                NewLabel("Label_FUnlockCount", QStringLiteral("the total count of unlock")));
    AddParamRow(grid, NewLabel("Label_PQP_DCC", QStringLiteral("QP-DCC")), FCB_QP_DCC,
                NewLabel("Label_FQP_DCC", QStringLiteral("To set QP-DCC")));
    grid->setRowStretch(grid->rowCount(), 1);
    return part;
}

// This has to run after BuildLayout, because it uses the control pointers set there without
// checks.
void TDefDeviceWorkFrame::ConnectChangeHandlers()
{
    // One handler serves every editor, and any change marks the frame's data as changed.
    const auto changed = [this] { SetDataChanged(); };
    // valueChanged also fires when code sets a value, not only when the user edits it.
    for (QSpinBox *spin : {FEdit_MonTime, FEdit_WaitTime, FEdit_TalkTime, FEdit_UnlockTime, FEdit_ToneVolume})
        connect(spin, &QSpinBox::valueChanged, this, changed);
    for (QComboBox *list :
         {FCB_MonSpeak, FCB_MonUnlock, FCB_UnlockRelay, FCB_DoorplateMode, FCB_ToneSelect, FCB_DateMode,
          FCB_TimeMode, FCB_QP_DCC, FCB_WorkingMode, FCB_Language, FEdit_RoomTableMode})
        connect(list, &QComboBox::currentIndexChanged, this, changed);
    // textChanged also fires on setText, unlike the textEdited signal used for the mode list
    // below.
    for (QLineEdit *edit :
         {FEdit_UnlockCode1, FEdit_UnlockCode2, FEdit_InputMode, FEdit_ProjectName, FEdit_DeviceName})
        connect(edit, &QLineEdit::textChanged, this, changed);
    // Text typed into the mode list; a new item text (a language switch) is no change.
    connect(FEdit_RoomTableMode->lineEdit(), &QLineEdit::textEdited, this, changed);
    connect(FBtn_Upload, &QPushButton::clicked, this, [this] { Btn_UploadClick(); });
    // currentChanged passes the new tab index, whose numbering follows the addTab order in
    // BuildLayout.
    connect(FWorkPage, &QTabWidget::currentChanged, this, [this](int index) { WorkPageChange(index); });
}
