// The device configuration file (.ddx) of TDevice_ZAN64S.

#include "DataFileUnit.h"
#include "DeviceDataUnit.h"

#include <QDateTime>
#include <QSysInfo>

#include <span>
#include <vector>

namespace
{
// LoadFromFile requires the Device element's DeviceType attribute to equal this text exactly,
// letter case included; any other value throws EInvalidFile.
const QString DeviceTypeName = QStringLiteral("ZAN64");
// Written as the XMLFileVer attribute; LoadFromFile does not check it.
const QString FileVersion = QStringLiteral("V1.0");
} // namespace

// Pairs each attribute name with the member it carries. Save and load both walk this table, so one
// row adds a number to both directions. Save writes the rows in this order.
const TDevice_ZAN64S::TFileIntField TDevice_ZAN64S::BasicFileFields[] = {
    {"MonTime", &TDevice_ZAN64S::FMonTime},       {"CamSwitchTime", &TDevice_ZAN64S::FCamSwitchTime},
    {"UnLockTime", &TDevice_ZAN64S::FUnLockTime}, {"WaitTime", &TDevice_ZAN64S::FWaitTime},
    {"TalkTime", &TDevice_ZAN64S::FTalkTime},     {"MonSpeak", &TDevice_ZAN64S::FMonSpeak},
    {"MonUnLock", &TDevice_ZAN64S::FMonUnLock},   {"UnLockRelay", &TDevice_ZAN64S::FUnLockRelay},
};

// These rows are written after WorkVoltage, StandbyVoltage and Model.
const TDevice_ZAN64S::TFileIntField TDevice_ZAN64S::AdvancedFileFields[] = {
    {"QP_DCC", &TDevice_ZAN64S::FQP_DCC},           {"DoorplateMode", &TDevice_ZAN64S::FDoorplateMode},
    {"DateMode", &TDevice_ZAN64S::FDateMode},       {"ToneVoluem", &TDevice_ZAN64S::FToneVoluem},
    {"WorkingMode", &TDevice_ZAN64S::FWorkingMode}, {"ToneSelect", &TDevice_ZAN64S::FToneSelect},
    {"TimeMode", &TDevice_ZAN64S::FTimeMode},
};

// Writes Root, which holds FileInfo, then Device, whose attributes hold the settings and whose
// NameLists child holds one NameList element per room.
void TDevice_ZAN64S::SaveToFile(const QString &FileName)
{
    TXmlTextWriter writer;
    writer.StartElement(QStringLiteral("Root"));

    writer.StartElement(QStringLiteral("FileInfo"));
    // FileInfo only describes the export. Loading checks that the element exists but reads none of
    // its attributes.
    writer.Attribute(QStringLiteral("PCName"), QSysInfo::machineHostName());
    writer.Attribute(QStringLiteral("ExportTime"),
                     QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    writer.Attribute(QStringLiteral("XMLFileVer"), FileVersion);
    writer.EndElement();

    // Reads each field through its member pointer on this record and writes it as a decimal
    // attribute.
    const auto writeInts = [&](std::span<const TFileIntField> fields) {
        for (const TFileIntField &field : fields)
            writer.Attribute(QLatin1String(field.Name), QString::number(this->*field.Field));
    };
    writer.StartElement(QStringLiteral("Device"));
    writer.Attribute(QStringLiteral("DeviceType"), DeviceTypeName);
    writer.Attribute(QStringLiteral("DevProjectName"), FProjectName);
    writer.Attribute(QStringLiteral("DeviceName"), FDeviceName);
    writeInts(BasicFileFields);
    // QString::number writes -1 (not measured) as "-1".
    writer.Attribute(QStringLiteral("WorkVoltage"), QString::number(FWorkVoltage));
    writer.Attribute(QStringLiteral("StandbyVoltage"), QString::number(FStandbyVoltage));
    writer.Attribute(QStringLiteral("Model"), FModel);
    writeInts(AdvancedFileFields);

    writer.StartElement(QStringLiteral("NameLists"));
    // Rooms are written in list order. RoomNo is written even when it is empty.
    for (int i = 0; i < FNameList.Count(); ++i) {
        const TNameListItem &room = *FNameList.Objects(i);
        writer.StartElement(QStringLiteral("NameList"));
        writer.Attribute(QStringLiteral("RoomAddr"), QString::number(room.RoomAddr()));
        writer.Attribute(QStringLiteral("RoomNo"), room.RoomNo());
        writer.Attribute(QStringLiteral("UserCode"), room.UserCode());
        writer.Attribute(QStringLiteral("OwnerName"), room.OwnerName());
        writer.Attribute(QStringLiteral("RouterID"), QString::number(room.RouterID()));
        writer.Attribute(QStringLiteral("GatewayID"), QString::number(room.GatewayID()));
        writer.EndElement();
    }

    // WriteDataFile throws on failure before the next line runs, so DeviceFile changes only after
    // a successful write.
    WriteDataFile(writer, FileName);
    FDeviceFile = FileName;
}

void TDevice_ZAN64S::LoadFromFile(const QString &FileName)
{
    // A missing file leaves the record unchanged and raises no error.
    if (!DataFileExists(FileName))
        return;
    // The checks run in this order: readable XML, then Root, FileInfo and Device elements, then
    // the DeviceType value. The first that fails throws.
    const QDomDocument doc = ReadDataFile(FileName);
    const QDomElement root = RequiredElement(doc, QStringLiteral("Root"));
    RequiredElement(root, QStringLiteral("FileInfo"));
    const QDomElement device = RequiredElement(root, QStringLiteral("Device"));
    if (device.attribute(QStringLiteral("DeviceType")) != DeviceTypeName)
        throw EInvalidFile();

    // Everything is read before the record changes, so a file that fails
    // half-way leaves the record as it was.
    std::vector<std::pair<int TDevice_ZAN64S::*, int>> numbers;
    using TFields = std::span<const TFileIntField>;
    // Both tables are read in order. IntAttribute throws at the first missing or non-decimal
    // attribute, before anything has been assigned.
    for (TFields fields : {TFields(BasicFileFields), TFields(AdvancedFileFields)})
        for (const TFileIntField &field : fields)
            numbers.emplace_back(field.Field, IntAttribute(device, QLatin1String(field.Name)));

    const QDomElement nameLists = device.firstChildElement(QStringLiteral("NameLists"));
    // A missing NameLists throws EConvertError, not EInvalidFile. An empty NameLists gives an
    // empty room list.
    if (nameLists.isNull())
        throw EConvertError(QStringLiteral("Element \"NameLists\" is missing in element \"Device\""));
    TNameList rooms;
    // Every child element counts as a room, whatever its tag name.
    for (QDomElement row = nameLists.firstChildElement(); !row.isNull(); row = row.nextSiblingElement()) {
        auto room = std::make_unique<TNameListItem>();
        room->SetRoomAddr(IntAttribute(row, QStringLiteral("RoomAddr")));
        // Missing text attributes read as empty strings. Only the three numbers are required.
        room->SetRoomNo(row.attribute(QStringLiteral("RoomNo")));
        room->SetOwnerName(row.attribute(QStringLiteral("OwnerName")));
        room->SetUserCode(row.attribute(QStringLiteral("UserCode")));
        room->SetGatewayID(IntAttribute(row, QStringLiteral("GatewayID")));
        room->SetRouterID(IntAttribute(row, QStringLiteral("RouterID")));
        // Rooms are added with an empty key, in file order.
        rooms.AddObject(QString(), std::move(room));
    }

    // From here on nothing can throw a parse error: every value was read above, so the record
    // changes all at once.
    FDeviceFile = FileName;
    FModel = device.attribute(QStringLiteral("Model"));
    FProjectName = device.attribute(QStringLiteral("DevProjectName"));
    FDeviceName = device.attribute(QStringLiteral("DeviceName"));
    for (const auto &[field, value] : numbers)
        this->*field = value;
    // SetNameList moves the parsed rooms into the record, replacing the old list.
    SetNameList(rooms);
}
