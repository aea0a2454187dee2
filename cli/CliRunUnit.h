#pragma once
// One run of zan64ctl, from the arguments to the exit status.

#include <QStringList>
#include <QTextStream>

// Exit statuses of the tool.
inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFailure = 1; // the door station or a file failed
inline constexpr int ExitUsage = 2;   // the command line is wrong

// Runs the command line (without the program name): results to out, messages,
// progress and the traffic log (--log) to err. progressBar: err is a terminal,
// so the progress is drawn as a bar. Returns the exit status.
int RunCli(const QStringList &arguments, QTextStream &out, QTextStream &err, bool progressBar);
