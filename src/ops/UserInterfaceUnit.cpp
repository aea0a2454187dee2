/*
 * Implements the abort exception and the boundary that turns exceptions into error boxes.
 */
#include "UserInterfaceUnit.h"

#include "BaseDataUnit.h"

EAbort::EAbort(const QString &message) : FMessage(message), FWhat(message.toUtf8()) {}

const char *EAbort::what() const noexcept
{
    // A silent abort carries no message, so what() falls back to a fixed text.
    return FWhat.isEmpty() ? "Operation abandoned" : FWhat.constData();
}

void ShowErrorAndAbort(const QString &message)
{
    throw EAbort(message);
}

void Abort()
{
    throw EAbort();
}

bool RunUserAction(TUserInterface &ui, const std::function<void()> &body)
{
    try {
        body();
        return true;
    } catch (const EAbort &abort) {
        if (abort.HasMessage())
            ui.ShowError(abort.Message());
    } catch (const EConvertError &error) {
        ui.ShowError(error.Message());
    } catch (const std::exception &error) {
        ui.ShowError(QString::fromUtf8(error.what()));
    } catch (...) {
        ui.ShowError(QStringLiteral("Unexpected error"));
    }
    return false;
}
