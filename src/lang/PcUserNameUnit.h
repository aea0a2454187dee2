#pragma once
// The name of the user logged in on this PC, as the printed reports sign
// them.

#include <QString>

// $USER, else $LOGNAME, else the account's name; empty when none is known.
QString PcUserName();
