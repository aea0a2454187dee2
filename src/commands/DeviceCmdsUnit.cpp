/*
 * Hands AddCmdClass one command class for each pair of a kind text ("S" or "R") and a command
 * code, inside a single call_once. The codes run from 0x30 to 0x40, then 0x82 to 0x85, 0x90 to
 * 0x97 and 0xC0 to 0xC9. Within those runs, some codes have entries under both texts and others
 * under only one. Each class name repeats its code in hexadecimal and its kind letter, so a new
 * entry must keep the name and the arguments in step.
 */
#include "DeviceCmdsUnit.h"

void TDeviceCmdManager::RegisterDeviceCmds()
{
    // std::call_once runs the lambda for the first caller only. Concurrent callers wait until it
    // finishes, and later calls return at once, so calling RegisterDeviceCmds again never adds an
    // entry twice. If the lambda throws, the flag stays unset, and the next call runs the whole
    // list again from the top, including the entries that were already added.
    std::call_once(FRegistered, [this] {
        // The code argument is the one written in the class name: 0x30 goes with TDeviceCmd_30_S.
        // A typo here would pair a class with another command's code.
        AddCmdClass(QStringLiteral("S"), 0x30, DeviceCmdClassOf<TDeviceCmd_30_S>);
        AddCmdClass(QStringLiteral("S"), 0x31, DeviceCmdClassOf<TDeviceCmd_31_S>);
        // One code may be given under both texts: 0x31 appears once with "S" and once with "R",
        // each with its own class.
        AddCmdClass(QStringLiteral("R"), 0x31, DeviceCmdClassOf<TDeviceCmd_31_R>);
        AddCmdClass(QStringLiteral("S"), 0x32, DeviceCmdClassOf<TDeviceCmd_32_S>);
        AddCmdClass(QStringLiteral("S"), 0x33, DeviceCmdClassOf<TDeviceCmd_33_S>);
        AddCmdClass(QStringLiteral("S"), 0x34, DeviceCmdClassOf<TDeviceCmd_34_S>);
        AddCmdClass(QStringLiteral("R"), 0x34, DeviceCmdClassOf<TDeviceCmd_34_R>);
        AddCmdClass(QStringLiteral("S"), 0x35, DeviceCmdClassOf<TDeviceCmd_35_S>);
        AddCmdClass(QStringLiteral("S"), 0x36, DeviceCmdClassOf<TDeviceCmd_36_S>);
        AddCmdClass(QStringLiteral("R"), 0x36, DeviceCmdClassOf<TDeviceCmd_36_R>);
        AddCmdClass(QStringLiteral("S"), 0x37, DeviceCmdClassOf<TDeviceCmd_37_S>);
        AddCmdClass(QStringLiteral("R"), 0x37, DeviceCmdClassOf<TDeviceCmd_37_R>);
        AddCmdClass(QStringLiteral("S"), 0x38, DeviceCmdClassOf<TDeviceCmd_38_S>);
        AddCmdClass(QStringLiteral("S"), 0x39, DeviceCmdClassOf<TDeviceCmd_39_S>);
        AddCmdClass(QStringLiteral("R"), 0x39, DeviceCmdClassOf<TDeviceCmd_39_R>);
        AddCmdClass(QStringLiteral("S"), 0x40, DeviceCmdClassOf<TDeviceCmd_40_S>);
        AddCmdClass(QStringLiteral("S"), 0x82, DeviceCmdClassOf<TDeviceCmd_82_S>);
        AddCmdClass(QStringLiteral("S"), 0x83, DeviceCmdClassOf<TDeviceCmd_83_S>);
        AddCmdClass(QStringLiteral("R"), 0x83, DeviceCmdClassOf<TDeviceCmd_83_R>);
        AddCmdClass(QStringLiteral("S"), 0x84, DeviceCmdClassOf<TDeviceCmd_84_S>);
        AddCmdClass(QStringLiteral("R"), 0x84, DeviceCmdClassOf<TDeviceCmd_84_R>);
        AddCmdClass(QStringLiteral("S"), 0x85, DeviceCmdClassOf<TDeviceCmd_85_S>);
        AddCmdClass(QStringLiteral("S"), 0x90, DeviceCmdClassOf<TDeviceCmd_90_S>);
        // 0x91 is the only code given with "R" alone; its neighbours 0x90, 0x92, 0x93 and 0x94
        // come with "S" only.
        AddCmdClass(QStringLiteral("R"), 0x91, DeviceCmdClassOf<TDeviceCmd_91_R>);
        AddCmdClass(QStringLiteral("S"), 0x92, DeviceCmdClassOf<TDeviceCmd_92_S>);
        AddCmdClass(QStringLiteral("S"), 0x93, DeviceCmdClassOf<TDeviceCmd_93_S>);
        AddCmdClass(QStringLiteral("S"), 0x94, DeviceCmdClassOf<TDeviceCmd_94_S>);
        AddCmdClass(QStringLiteral("S"), 0x95, DeviceCmdClassOf<TDeviceCmd_95_S>);
        AddCmdClass(QStringLiteral("R"), 0x95, DeviceCmdClassOf<TDeviceCmd_95_R>);
        AddCmdClass(QStringLiteral("S"), 0x96, DeviceCmdClassOf<TDeviceCmd_96_S>);
        AddCmdClass(QStringLiteral("R"), 0x96, DeviceCmdClassOf<TDeviceCmd_96_R>);
        AddCmdClass(QStringLiteral("S"), 0x97, DeviceCmdClassOf<TDeviceCmd_97_S>);
        AddCmdClass(QStringLiteral("R"), 0x97, DeviceCmdClassOf<TDeviceCmd_97_R>);
        // From 0xC0 to 0xC9 every code has both entries, "S" first and then "R".
        AddCmdClass(QStringLiteral("S"), 0xC0, DeviceCmdClassOf<TDeviceCmd_C0_S>);
        AddCmdClass(QStringLiteral("R"), 0xC0, DeviceCmdClassOf<TDeviceCmd_C0_R>);
        AddCmdClass(QStringLiteral("S"), 0xC1, DeviceCmdClassOf<TDeviceCmd_C1_S>);
        AddCmdClass(QStringLiteral("R"), 0xC1, DeviceCmdClassOf<TDeviceCmd_C1_R>);
        AddCmdClass(QStringLiteral("S"), 0xC2, DeviceCmdClassOf<TDeviceCmd_C2_S>);
        AddCmdClass(QStringLiteral("R"), 0xC2, DeviceCmdClassOf<TDeviceCmd_C2_R>);
        AddCmdClass(QStringLiteral("S"), 0xC3, DeviceCmdClassOf<TDeviceCmd_C3_S>);
        AddCmdClass(QStringLiteral("R"), 0xC3, DeviceCmdClassOf<TDeviceCmd_C3_R>);
        AddCmdClass(QStringLiteral("S"), 0xC4, DeviceCmdClassOf<TDeviceCmd_C4_S>);
        AddCmdClass(QStringLiteral("R"), 0xC4, DeviceCmdClassOf<TDeviceCmd_C4_R>);
        AddCmdClass(QStringLiteral("S"), 0xC5, DeviceCmdClassOf<TDeviceCmd_C5_S>);
        AddCmdClass(QStringLiteral("R"), 0xC5, DeviceCmdClassOf<TDeviceCmd_C5_R>);
        AddCmdClass(QStringLiteral("S"), 0xC6, DeviceCmdClassOf<TDeviceCmd_C6_S>);
        AddCmdClass(QStringLiteral("R"), 0xC6, DeviceCmdClassOf<TDeviceCmd_C6_R>);
        AddCmdClass(QStringLiteral("S"), 0xC7, DeviceCmdClassOf<TDeviceCmd_C7_S>);
        AddCmdClass(QStringLiteral("R"), 0xC7, DeviceCmdClassOf<TDeviceCmd_C7_R>);
        AddCmdClass(QStringLiteral("S"), 0xC8, DeviceCmdClassOf<TDeviceCmd_C8_S>);
        AddCmdClass(QStringLiteral("R"), 0xC8, DeviceCmdClassOf<TDeviceCmd_C8_R>);
        AddCmdClass(QStringLiteral("S"), 0xC9, DeviceCmdClassOf<TDeviceCmd_C9_S>);
        AddCmdClass(QStringLiteral("R"), 0xC9, DeviceCmdClassOf<TDeviceCmd_C9_R>);
    });
}
