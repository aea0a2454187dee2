#pragma once
// Helpers shared by the command tests.

#include "DeviceCmdsUnit.h"

#include <QByteArray>

#include <memory>

// Bytes from hexadecimal pairs; blanks between pairs are ignored.
inline QByteArray Hex(const char *pairs)
{
    return QByteArray::fromHex(QByteArray(pairs));
}

// A reply object of class T parsed from the payload; DoParse's exceptions pass.
template <typename T> std::unique_ptr<T> Parsed(const QByteArray &payload)
{
    auto reply = std::make_unique<T>();
    reply->SetCmdData(payload);
    reply->DoParse();
    return reply;
}

// The payload a send object packs to.
inline QByteArray Packed(TBaseDeviceCmd &command)
{
    command.DoPacking();
    return command.CmdData();
}
