#pragma once
// The parameters as arguments of the command line: NAME=VALUE assignments of
// "params set" and the help lines with each parameter's range.

#include "ParamTableUnit.h"

// One NAME=VALUE of "params set".
struct TParamAssignment {
    const TParamDef *Param = nullptr;
    int Number = 0;  // every kind but Code
    QByteArray Code; // Code
};

// Reads NAME=VALUE arguments. Throws ECliUsageError for an unknown or
// read-only name, a name given twice, a value that is no whole number or is
// outside a fixed range, or a code of the wrong length. Indexes into the
// device's tone and language lists are checked by CheckDeviceListRange.
QList<TParamAssignment> ParseParamAssignments(const QStringList &arguments);
// Throws ECliUsageError when an index is not one of the device's list.
void CheckDeviceListRange(const TParamAssignment &assignment, const TDeviceLists &lists);
// Stores the value in the record.
void ApplyParamAssignment(const TParamAssignment &assignment, TDevice_ZAN64S &device);

// Help text lines: one per writable parameter with its range.
QStringList ParamHelpLines();
