#pragma once
// For readers that only take a file name: the fuzzer's input written as a
// file of the given name in a temporary folder kept for the whole run.

#include <QString>

#include <cstddef>
#include <cstdint>

QString FuzzInputFile(const uint8_t *data, size_t size, const QString &fileName);
