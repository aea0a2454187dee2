#pragma once
// One room of the room table as the name-list record that commands 0x33 and
// 0x36 (frame type '3') carry. The layout follows the device's parameter
// version:
//
// Layout A, parameter version '0': 32 bytes of 8-bit text.
//   0  1  room address, offset byte
//   1  8  user code, blank-padded, cut to 8 bytes
//   9 20  name in the PC's ANSI code page, blank-padded, cut to 20 bytes
//  29  1  router ID, offset byte
//  30  2  gateway ID, packed decimal
// Layout B, any other version: 74 bytes, every field UTF-16 LE text.
//   0  6  room address, 3 decimal digits with leading zeros
//   6 16  user code, blank-padded, cut to 8 characters
//  22 40  name, blank-padded, cut to 20 characters
//  62  6  router ID, 3 digits
//  68  6  gateway ID, 3 digits

#include "DeviceDataUnit.h"

#include <QByteArray>

enum class TNameListLayout { A, B };

inline constexpr int NameListRecordSizeA = 32;
inline constexpr int NameListRecordSizeB = 74;
inline constexpr int RoomUserCodeLength = 8;
inline constexpr int RoomNameLength = 20;
// The ranges the room table allows for router and gateway IDs.
inline constexpr int MaxRoomRouterID = 8;
inline constexpr int MaxRoomGatewayID = 255;

// Layout A for parameter version '0', layout B for any other.
TNameListLayout NameListLayoutOf(char paramVer);
// The largest room address the layout carries: 207 in A (one offset byte up
// to 0xFF), 999 in B (three digits).
int MaxRoomAddress(TNameListLayout layout);

// The record of one room. Numbers outside their field are written as the
// encodings give (A wraps the offset byte; B writes every digit); callers
// check the addresses first (CheckRoomAddresses).
QByteArray PackNameListRecord(const TNameListItem &room, TNameListLayout layout);
// Reads a record into `room` (its room number is left alone). Layout A trims
// the user code and name; layout B keeps their blanks. Throws EConvertError
// when a number field is not decimal or the record is too short.
void ParseNameListRecord(const QByteArray &record, TNameListLayout layout, TNameListItem &room);
