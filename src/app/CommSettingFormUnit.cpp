#include "CommSettingFormUnit.h"

#include "ConfigFileUnit.h"
#include "LanguageStringsUnit.h"
#include "My485CommUnit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTreeView>

#include <limits>

namespace
{
enum TPortColumn { pcName, pcPath };

// COM1 to COM12 with the device each stands for beside it in the drop-down list.
QStandardItemModel *NewPortModel(QObject *parent)
{
    auto *model = new QStandardItemModel(0, 2, parent);
    for (int port = 1; port <= TCommSettingForm::PortCount; ++port) {
        auto *name = new QStandardItem(QStringLiteral("COM%1").arg(port));
        name->setData(port, Qt::UserRole);
        auto *path = new QStandardItem(ComPortDevicePath(port));
        path->setForeground(QPalette().brush(QPalette::Disabled, QPalette::Text));
        model->appendRow({name, path});
    }
    return model;
}
} // namespace

TCommSettingForm::TCommSettingForm(QWidget *owner)
    : TBaseBoxForm(owner), FLabel_ComPort(new QLabel(ContentPanel())),
      FLabel_BaudRate(new QLabel(ContentPanel())), FEdit_ComPort(new QComboBox(ContentPanel())),
      FEdit_BaudRate(new QSpinBox(ContentPanel())), FLabel_ComPath(new QLabel(ContentPanel()))
{
    FLabel_ComPort->setObjectName(QStringLiteral("Label_ComPort"));
    FLabel_ComPort->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FLabel_BaudRate->setObjectName(QStringLiteral("Label_BaudRate"));
    FLabel_BaudRate->hide();
    FEdit_BaudRate->setObjectName(QStringLiteral("Edit_BaudRate"));
    FEdit_BaudRate->setRange(0, std::numeric_limits<int>::max());
    FEdit_BaudRate->hide();
    FLabel_ComPath->setObjectName(QStringLiteral("Label_ComPath"));
    FLabel_ComPath->setEnabled(false);

    FEdit_ComPort->setObjectName(QStringLiteral("Edit_ComPort"));
    auto *view = new QTreeView(FEdit_ComPort);
    view->setHeaderHidden(true);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setAllColumnsShowFocus(true);
    FEdit_ComPort->setModel(NewPortModel(FEdit_ComPort));
    FEdit_ComPort->setView(view);
    view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view->setMinimumWidth(view->header()->length() + 8);
    FEdit_ComPort->setModelColumn(pcName);
    connect(FEdit_ComPort, &QComboBox::currentIndexChanged, this, &TCommSettingForm::ShowSelectedPath);

    auto *layout = new QGridLayout(ContentPanel());
    layout->addWidget(FLabel_ComPort, 0, 0);
    layout->addWidget(FEdit_ComPort, 0, 1);
    layout->addWidget(FLabel_ComPath, 1, 1);
    layout->addWidget(FLabel_BaudRate, 2, 0);
    layout->addWidget(FEdit_BaudRate, 2, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(3, 1);
    setMinimumSize(247, 126);

    // A port outside COM1 to COM12 (a hand-edited settings file) selects no
    // item; OK then keeps it unless the user picks one.
    FEdit_ComPort->setCurrentIndex(ComPortSetting >= 1 && ComPortSetting <= PortCount ? ComPortSetting - 1
                                                                                      : -1);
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
}

void TCommSettingForm::ShowSelectedPath()
{
    const int index = FEdit_ComPort->currentIndex();
    FLabel_ComPath->setText(index < 0 ? QString() : ComPortDevicePath(index + 1));
}

// The bit rate is fixed at 9615 bit/s: the hidden Edit_BaudRate only carries it.
void TCommSettingForm::Btn_OKClick()
{
    if (FEdit_ComPort->currentIndex() >= 0)
        ComPortSetting = FEdit_ComPort->currentIndex() + 1;
    accept();
}
