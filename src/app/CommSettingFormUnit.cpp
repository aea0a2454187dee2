/*
 * Builds the serial-port dialog around a combo box. Its model rows each carry exactly one role
 * that marks what the row chooses: a COM number, an adapter's link path, or the "Other device"
 * flag. The constructor lays out the widgets, selects the row matching the ComPortSetting and
 * ComDeviceSetting globals, and fills the path label. Each selection change shows the path editor
 * only for "Other device" and refreshes the label from the row's path and note columns. OK checks
 * a typed path, writes the chosen global and accepts the dialog.
 */
#include "CommSettingFormUnit.h"

#include "ConfigFileUnit.h"
#include "LanguageStringsUnit.h"
#include "PortDiscoveryUnit.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTreeView>

#include <limits>

namespace
{

// Column order of every row: the closed combo shows pcName, while the popup tree and the path
// label use pcPath and pcNote.
enum TPortColumn { pcName, pcPath, pcNote };

// What an item of the list chooses: a COM port by number, a device by path,
// or the device typed into Edit_DevicePath.
constexpr int ComPortRole = Qt::UserRole;
// Rows are told apart by which role holds data. findData on a role therefore finds a row of that
// kind wherever it sits.
constexpr int DevicePathRole = Qt::UserRole + 1;
constexpr int OtherDeviceRole = Qt::UserRole + 2;

QStandardItem *NoteItem(const QString &text)
{
    auto *item = new QStandardItem(text);
    // The text colour dims these columns; the items themselves stay enabled.
    item->setForeground(QPalette().brush(QPalette::Disabled, QPalette::Text));
    return item;
}

// COM1 to COM12, then the adapters plugged in, then "Other device…".
QStandardItemModel *NewPortModel(QObject *parent)
{
    auto *model = new QStandardItemModel(0, 3, parent);
    for (const TComPortEntry &port : ListComPorts()) {
        auto *name = new QStandardItem(QStringLiteral("COM%1").arg(port.ComPort));
        name->setData(port.ComPort, ComPortRole);
        model->appendRow({name, NoteItem(port.DevicePath),
                          NoteItem(port.Present ? Texts::APP_PortPresent : Texts::APP_PortAbsent)});
    }
    for (const TSerialAdapter &adapter : ListSerialAdapters()) {
        auto *name = new QStandardItem(adapter.Name);
        // The role keeps the adapter's link path while the path column shows the device it
        // resolves to. SelectCurrentSetting matches the saved path against the role.
        name->setData(adapter.LinkPath, DevicePathRole);
        model->appendRow(
            {name, NoteItem(adapter.DevicePath),
             NoteItem(adapter.ComPort > 0 ? QStringLiteral("COM%1").arg(adapter.ComPort) : QString())});
    }
    auto *other = new QStandardItem;
    other->setData(true, OtherDeviceRole);
    // This row has a single empty item; ApplyLanguage gives it its text.
    model->appendRow(other);
    return model;
}

} // namespace

TCommSettingForm::TCommSettingForm(QWidget *owner)
    : TBaseBoxForm(owner), FLabel_ComPort(new QLabel(ContentPanel())),
      FLabel_BaudRate(new QLabel(ContentPanel())), FEdit_ComPort(new QComboBox(ContentPanel())),
      FEdit_BaudRate(new QSpinBox(ContentPanel())), FLabel_ComPath(new QLabel(ContentPanel())),
      FEdit_DevicePath(new QLineEdit(ContentPanel()))
{
    FLabel_ComPort->setObjectName(QStringLiteral("Label_ComPort"));
    FLabel_ComPort->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FLabel_BaudRate->setObjectName(QStringLiteral("Label_BaudRate"));
    FLabel_BaudRate->hide();
    FEdit_BaudRate->setObjectName(QStringLiteral("Edit_BaudRate"));
    // The wide range keeps setValue from clamping whatever rate BaudRateSetting holds.
    FEdit_BaudRate->setRange(0, std::numeric_limits<int>::max());
    FEdit_BaudRate->hide();
    FLabel_ComPath->setObjectName(QStringLiteral("Label_ComPath"));
    FLabel_ComPath->setWordWrap(true);
    FEdit_DevicePath->setObjectName(QStringLiteral("Edit_DevicePath"));
    FEdit_DevicePath->setPlaceholderText(QStringLiteral("/dev/serial/by-id/..."));

    FEdit_ComPort->setObjectName(QStringLiteral("Edit_ComPort"));
    auto *view = new QTreeView(FEdit_ComPort);
    view->setHeaderHidden(true);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setAllColumnsShowFocus(true);
    FEdit_ComPort->setModel(NewPortModel(FEdit_ComPort));
    FEdit_ComPort->setView(view);
    view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Columns are sized to their contents first, so the popup is at least as wide as all three
    // plus a small margin.
    view->setMinimumWidth(view->header()->length() + 8);
    FEdit_ComPort->setModelColumn(pcName);
    connect(FEdit_ComPort, &QComboBox::currentIndexChanged, this, &TCommSettingForm::ShowSelectedPath);

    auto *layout = new QGridLayout(ContentPanel());
    layout->addWidget(FLabel_ComPort, 0, 0);
    layout->addWidget(FEdit_ComPort, 0, 1);
    layout->addWidget(FEdit_DevicePath, 1, 1);
    layout->addWidget(FLabel_ComPath, 2, 1);
    layout->addWidget(FLabel_BaudRate, 3, 0);
    layout->addWidget(FEdit_BaudRate, 3, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(4, 1);
    setMinimumSize(247, 126);

    SelectCurrentSetting();
    // Called directly as well, because a selection that stays at -1 emits no change signal.
    ShowSelectedPath();
    FEdit_BaudRate->setValue(BaudRateSetting);
    connect(Btn_OK(), &QPushButton::clicked, this, &TCommSettingForm::Btn_OKClick);
}

void TCommSettingForm::ApplyLanguage()
{
    TBaseBoxForm::ApplyLanguage();
    setWindowTitle(Texts::Title_ComSetting);
    FLabel_ComPort->setText(Texts::Label_ComPort);
    FLabel_BaudRate->setText(Texts::Label_BaudRate);
    // The row is looked up by role, since its position depends on how many adapters are plugged
    // in.
    const int other = FEdit_ComPort->findData(true, OtherDeviceRole);
    FEdit_ComPort->setItemText(other, Texts::Label_OtherDevice);
}

// A device path selects its adapter, or "Other device…" with the path typed
// in. A port outside COM1 to COM12 (a hand-edited settings file) selects no
// item; OK then keeps it unless the user picks one.
void TCommSettingForm::SelectCurrentSetting()
{
    if (ComDeviceSetting.isEmpty()) {
        // A port not in the list makes findData return -1, which leaves the combo with no
        // selection.
        FEdit_ComPort->setCurrentIndex(FEdit_ComPort->findData(ComPortSetting, ComPortRole));
        return;
    }
    const int adapter = FEdit_ComPort->findData(ComDeviceSetting, DevicePathRole);
    if (adapter >= 0) {
        FEdit_ComPort->setCurrentIndex(adapter);
        return;
    }
    FEdit_DevicePath->setText(ComDeviceSetting);
    FEdit_ComPort->setCurrentIndex(FEdit_ComPort->findData(true, OtherDeviceRole));
}

bool TCommSettingForm::OtherDeviceSelected() const
{
    return FEdit_ComPort->currentData(OtherDeviceRole).toBool();
}

void TCommSettingForm::ShowSelectedPath()
{
    FEdit_DevicePath->setVisible(OtherDeviceSelected());
    // The label is normally greyed as a note; Btn_OKClick enables it only to show an error.
    FLabel_ComPath->setEnabled(false);
    const int index = FEdit_ComPort->currentIndex();
    if (index < 0 || OtherDeviceSelected()) {
        FLabel_ComPath->clear();
        return;
    }
    const QAbstractItemModel *model = FEdit_ComPort->model();
    const QString note = model->index(index, pcNote).data().toString();
    const QString path = model->index(index, pcPath).data().toString();
    // For example a COM row shows its device path followed by the present or absent text in
    // brackets, and an adapter row with no COM port shows its path alone.
    FLabel_ComPath->setText(note.isEmpty() ? path : QStringLiteral("%1 (%2)").arg(path, note));
}

// The bit rate is fixed at 9615 bit/s: the hidden Edit_BaudRate only carries it.
void TCommSettingForm::Btn_OKClick()
{
    if (OtherDeviceSelected()) {
        const QString typed = FEdit_DevicePath->text().trimmed();
        // An empty entry and anything that is not a character device keep the dialog open with the
        // typed text quoted in the label.
        if (typed.isEmpty() || DevicePathKind(typed) != TDevicePathKind::CharacterDevice) {
            FLabel_ComPath->setEnabled(true);
            FLabel_ComPath->setText(Texts::APP_NotSerialDevice.arg(typed));
            FEdit_DevicePath->setFocus();
            return;
        }
        // A relative path is stored resolved against the current directory.
        ComDeviceSetting = QFileInfo(typed).absoluteFilePath();
    } else if (const QVariant device = FEdit_ComPort->currentData(DevicePathRole); device.isValid()) {
        ComDeviceSetting = device.toString();
    } else if (FEdit_ComPort->currentIndex() >= 0) {
        ComPortSetting = FEdit_ComPort->currentData(ComPortRole).toInt();
        ComDeviceSetting.clear();
    }
    accept();
}
