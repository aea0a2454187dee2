#include "AccessCardOpsUnit.h"

#include "DeviceDataUnit.h"

#include <stdexcept>

TDeviceCards::TDeviceCards() = default;
TDeviceCards::TDeviceCards(TDeviceCards &&) noexcept = default;
TDeviceCards &TDeviceCards::operator=(TDeviceCards &&) noexcept = default;
TDeviceCards::~TDeviceCards() = default;

bool TDeviceCards::Complete() const
{
    return Cards && Cards->Count() >= Announced;
}

static void NotYet()
{
    throw std::logic_error("not yet");
}

void CheckAccessSupport(const TDeviceOps &)
{
    NotYet();
}
TDeviceCards ReadDeviceCards(const TDeviceOps &)
{
    NotYet();
    return {};
}
QString ShortReadNote(const TDeviceCards &)
{
    return {};
}
void ClearDeviceCards(const TDeviceOps &)
{
    NotYet();
}
void DownloadCards(const TDeviceOps &, const TCardList &)
{
    NotYet();
}
void AddDeviceCards(const TDeviceOps &, const TCardList &)
{
    NotYet();
}
void DeleteDeviceCard(const TDeviceOps &, const QString &)
{
    NotYet();
}
void SetManagerCards(const TDeviceOps &, const QString &, const QString &)
{
    NotYet();
}
bool ResetCardScan(const TDeviceOps &)
{
    return false;
}
QString ReadSwipedCard(const TDeviceOps &)
{
    return {};
}
void RestoreCards(const TDeviceOps &, const TCardList &, bool)
{
    NotYet();
}
