#pragma once
// The "cards" commands of zan64ctl: the access summary, the card list, backup
// and restore through card list files (.acd) or CSV files, adding, deleting
// and clearing cards, and the two master cards.

#include "CliCommandsUnit.h"

bool IsCardsCommand(TCliCommand command);
// Runs a "cards" command (IsCardsCommand).
void RunCardsCommand(const TCliContext &context);
